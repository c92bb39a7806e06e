// "KO!" over the spot where a fighter went over the side; when that spot is off screen, at the edge of
// the screen towards it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/anim/Animator.h"
#include "engine/core/scene/Component.h"
#include "engine/core/scene/Math.h"
#include "engine/core/ui/UiRect.h"

namespace Skirmora {

class InGameUi;

class KnockOutMarks : public eng::Component {
public:
    // Marks built with the HUD; a fifth knock-out within one mark's time takes the oldest.
    static constexpr int POOL_SIZE = 4;
    // Seconds a mark stays (anim/KnockOut.json's "Show").
    static constexpr float SHOW_SECONDS = 1.2f;
    // Half the mark's size in HUD units, for keeping it on screen.
    static constexpr float HALF_WIDTH = 90, HALF_HEIGHT = 50;

    // Where a mark goes for a spot projected to p with `depth`: on it when it is on screen below the top
    // band, else on the nearest point of the screen's edge (the bottom edge for a spot behind the camera).
    static eng::Vec2 Place(eng::Vec2 p, float depth, eng::Vec2 holderSize);

    static KnockOutMarks* Build(eng::Transform& holder, InGameUi& hud);
    void Show(eng::Vec3 worldPoint);
    // Marks on screen now.
    int ShowingCount() const;

    void Update() override;
    std::string TypeName() const override { return "Skirmora::KnockOutMarks"; }

private:
    struct Mark {
        eng::Ref<eng::GameObject> node;
        eng::Ref<eng::UiRect> rect;
        eng::Ref<eng::Animator> animator;
        eng::Vec3 at{0, 0, 0};
        float age = -1;  // below 0: waiting
    };
    void Follow(Mark& mark);

    eng::Ref<InGameUi> hud;
    std::vector<Mark> marks;
};

}  // namespace Skirmora
