// A character drawn in the user interface from its own model file: every part of the model seen from
// the front in its material's colour, with a toon outline and a highlight, optionally turning to and fro.
#pragma once
#include <string>
#include <vector>

#include "engine/core/scene/Component.h"
#include "engine/core/scene/Math.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"

namespace Skirmora {

class CharaPortrait : public eng::Component {
public:
    // Degrees the turning portrait swings either side of facing the viewer, and its swings per second.
    static constexpr float TURN_DEGREES = 40.0f;
    static constexpr float TURN_RATE = 0.35f;

    // Builds the portrait of the model at `charaResourceName` ("Chara/Pip") filling `size`; a model that
    // cannot be read gives a plain body-coloured badge so a row never shows a hole.
    static CharaPortrait* Build(const std::string& name, eng::Transform* parent, eng::Vec2 pos,
                                eng::Vec2 size, const std::string& charaResourceName, bool turning);

    // The model's yaw in degrees: 0 faces the viewer.
    void SetYaw(float degrees);
    float Yaw() const { return yaw; }
    bool IsTurning() const { return turning; }
    // Number of model parts shown (outlines and highlights not counted).
    int PartCount() const { return partCount; }

    void Update() override;

private:
    enum class Kind { Ellipse, Capsule, Box, Eye, Glint };
    struct Part {
        Kind kind = Kind::Ellipse;
        eng::Vec3 center{0};  // model units, feet at y = 0, facing +z
        eng::Vec2 size{0};    // front-view width and height, model units
        float rollDegrees = 0;
        float depthBias = 0;  // outlines sit behind their part, highlights in front
        eng::Color color;
    };
    bool Load(const std::string& charaResourceName);
    void Layout();

    std::vector<Part> parts;
    std::vector<eng::Ref<eng::UiImage>> slots;  // one image per part, filled back to front each layout
    std::vector<std::size_t> order;
    float unit = 1;          // canvas units per model unit
    eng::Vec2 origin{0, 0};  // where the model's feet are, in the portrait's local canvas units
    float yaw = 0;
    float turnTime = 0;
    bool turning = false;
    int partCount = 0;
};

}  // namespace Skirmora
