// Finished bullets kept switched off for the next shot, one free list per bullet template, so a steady
// match makes and destroys no bullet objects.
#pragma once
#include <vector>

#include "chara/BulletController.h"
#include "engine/core/scene/Component.h"

namespace Skirmora {

class BulletPool : public eng::Component {
public:
    static constexpr const char* OBJECT_NAME = "BulletPool";
    // Bullets made ready for each character while the match loads: enough for one character's shots
    // within a bullet's whole life (charge, flight and the wait after its end), so a match in full swing
    // finds one waiting instead of building it.
    static constexpr int PREWARM_PER_CHARACTER = 8;
    // And as many more kept in reserve, for the busiest character's bursts late in a match: handed out
    // only once every ready one is taken, each then draws its effects' seeds from the game's generator
    // just where building it there would have, so keeping them changes nothing in a match.
    static constexpr int RESERVE_PER_CHARACTER = 4;

    // The pool kept under `host`: a switched-off child object made on first use, which takes the bullets
    // waiting to be reused and destroys them with itself (and so with the scene).
    static BulletPool& Of(eng::GameObject& host);

    // A bullet of the template whose prototype carries `prototype`, placed under `parent` with the
    // template's local placement and active: a waiting one reset to how a new one starts, else a new copy.
    // nullptr when there is no live template.
    BulletController* Take(const BulletController* prototype, eng::Transform* parent);
    // Switches a finished bullet off and keeps it for the next Take of its template.
    void Return(BulletController& bullet);
    // Builds `count` more bullets of that template and keeps them waiting.
    void Prewarm(const BulletController* prototype, int count);
    // Builds `count` bullets of that template whose effects draw their seeds only when first handed out,
    // and keeps them beneath every waiting one, so they come out only where a new copy would be built.
    void Reserve(const BulletController* prototype, int count);
    // Bullets of that template waiting to be reused.
    int FreeCount(const BulletController* prototype) const;
    // Whether the bullet is waiting here.
    bool Holds(const BulletController& bullet) const;

    std::string TypeName() const override { return "Skirmora::BulletPool"; }

private:
    struct FreeList {
        eng::Ref<BulletController> prototype;
        std::vector<eng::Ref<BulletController>> bullets;
    };
    BulletController* Make(const BulletController* prototype, eng::Transform* parent);
    FreeList& ListFor(const BulletController* prototype);
    FreeList* Find(const BulletController* prototype);
    const FreeList* Find(const BulletController* prototype) const;

    std::vector<FreeList> lists;
};

}  // namespace Skirmora
