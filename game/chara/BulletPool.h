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

    // The pool kept under `host`: a switched-off child object made on first use, which takes the bullets
    // waiting to be reused and destroys them with itself (and so with the scene).
    static BulletPool& Of(eng::GameObject& host);

    // A bullet of the template whose prototype carries `prototype`, placed under `parent` with the
    // template's local placement and active: a waiting one reset to how a new one starts, else a new copy.
    // nullptr when there is no live template.
    BulletController* Take(const BulletController* prototype, eng::Transform* parent);
    // Switches a finished bullet off and keeps it for the next Take of its template.
    void Return(BulletController& bullet);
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
    FreeList* Find(const BulletController* prototype);
    const FreeList* Find(const BulletController* prototype) const;

    std::vector<FreeList> lists;
};

}  // namespace Skirmora
