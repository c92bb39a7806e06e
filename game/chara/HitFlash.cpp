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

void HitFlash::Collect(eng::GameObject& model) {
    found.clear();
    model.GetComponentsInChildren<eng::MeshRenderer>(found);
    renderers.clear();
    for (eng::MeshRenderer* r : found) renderers.emplace_back(r);
}

void HitFlash::SetRest(eng::GameObject& model, eng::Color tint) {
    rest = tint;
    Collect(model);
    if (!enabled()) Apply(0.0f);
}

void HitFlash::Prepare(eng::GameObject& model) { Collect(model); }

void HitFlash::Play(eng::GameObject& model) {
    // A second hit within the flash starts it again.
    Apply(0.0f);
    // Found when the model was loaded; a model never prepared is looked through now.
    if (renderers.empty()) Collect(model);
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
    // Out of the flash the model goes back to its resting tint.
    const eng::Color c = alpha > 0.0f ? eng::Color{1, 1, 1, alpha} : rest;
    for (const eng::Ref<eng::MeshRenderer>& ref : renderers)
        if (eng::MeshRenderer* r = ref.get()) r->flash = c;
}

}  // namespace Skirmora
