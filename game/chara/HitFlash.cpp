// The hit flash's fade over the model's renderers.
#include "chara/HitFlash.h"

#include <algorithm>

#include "engine/core/base/Time.h"
#include "engine/core/scene/GameObject.h"

namespace Skirmora {

float HitFlash::StrengthAt(float t) {
    if (t < 0 || t >= DURATION) return 0.0f;
    const float left = 1.0f - t / DURATION;
    return PEAK * left * left;
}

void HitFlash::Play(eng::GameObject& model) {
    // A second hit within the flash starts it again; the model may have been swapped since the last one.
    Apply(0.0f);
    found.clear();
    model.GetComponentsInChildren<eng::MeshRenderer>(found);
    renderers.clear();
    for (eng::MeshRenderer* r : found) renderers.emplace_back(r);
    elapsed = 0.0f;
    Apply(StrengthAt(0.0f));
    SetEnabled(true);
}

void HitFlash::Update() {
    elapsed += eng::Time::deltaTime();
    const float strength = StrengthAt(elapsed);
    Apply(strength);
    if (strength <= 0.0f) SetEnabled(false);
}

void HitFlash::Apply(float alpha) {
    for (const eng::Ref<eng::MeshRenderer>& ref : renderers)
        if (eng::MeshRenderer* r = ref.get()) r->flash = eng::Color{1, 1, 1, alpha};
}

}  // namespace Skirmora
