// Finished one-shot effects kept switched off for the next time their template is shown, one free list
// per template, so hits in a steady match make and destroy no effect objects.
#pragma once
#include <string>
#include <vector>

#include "chara/EffectAutoDestroy.h"
#include "engine/core/assets/ObjectTemplate.h"
#include "engine/core/scene/Component.h"
#include "engine/core/scene/Math.h"

namespace Skirmora {

class EffectPool : public eng::Component {
public:
    static constexpr const char* OBJECT_NAME = "EffectPool";
    // Effects made ready for each character while the match loads: its bullet's damaged effect lasts
    // about a second, and one bullet rarely lands more than twice within that.
    static constexpr int PREWARM_PER_CHARACTER = 2;

    // The pool kept under `host`: a switched-off child object made on first use, which holds the effects
    // waiting to be shown again and destroys them with itself (and so with the scene).
    static EffectPool& Of(eng::GameObject& host);

    // A copy of `effectTemplate` under `parent` with the template's local placement, active and playing
    // from its start: a waiting one when there is one, else a new copy. A template whose copies do not put
    // themselves away (no EffectAutoDestroy) is simply instantiated. nullptr when it builds nothing.
    eng::GameObject* Take(const eng::ObjectTemplate& effectTemplate, eng::Transform* parent);
    // Switches a finished effect off and keeps it for the next Take of its template.
    void Return(EffectAutoDestroy& effect);
    // Builds `count` more copies of the template and keeps them waiting. Each wakes under `wakeUnder` (the
    // pool's host when none) before it is put away: an object they woke under keeps room in its list of
    // children for the effects shown on it later.
    void Prewarm(const eng::ObjectTemplate& effectTemplate, int count, eng::Transform* wakeUnder = nullptr);
    // Copies of that template waiting to be shown.
    int FreeCount(const eng::ObjectTemplate& effectTemplate) const;

    std::string TypeName() const override { return "Skirmora::EffectPool"; }

private:
    struct FreeList {
        // The template by address and name: a template loaded again later may sit where an old one was,
        // and reads as the same one only when it is the same asset.
        const eng::ObjectTemplate* key = nullptr;
        std::string name;
        eng::Vec3 localPosition{0, 0, 0};
        eng::Quat localRotation{1, 0, 0, 0};
        eng::Vec3 localScale{1, 1, 1};
        std::vector<eng::Ref<EffectAutoDestroy>> effects;
    };
    eng::GameObject* Make(const eng::ObjectTemplate& effectTemplate, eng::Transform* parent);
    int Find(const eng::ObjectTemplate& effectTemplate) const;

    std::vector<FreeList> lists;
};

}  // namespace Skirmora
