// A short white flash over a fighter's whole model when it is hit, so every hit is seen in its frame.
#pragma once
#include <string>
#include <vector>

#include "engine/core/render/MeshRenderer.h"
#include "engine/core/scene/Component.h"

namespace Skirmora {

class HitFlash : public eng::Component {
public:
    // Seconds of game time from full white back to the model's own colours.
    static constexpr float DURATION = 0.16f;
    static constexpr float PEAK = 0.85f;

    // The flash's strength `elapsed` seconds after the hit: full at once, easing out.
    static float StrengthAt(float elapsed);

    // Finds the meshes under `model` (the character's model node) once it is loaded, so a hit in the
    // match looks nothing up.
    void Prepare(eng::GameObject& model);
    // Flashes every mesh under `model`, from now.
    void Play(eng::GameObject& model);
    // The tint the model wears between flashes (alpha 0: its own colours), applied to `model` now.
    void SetRest(eng::GameObject& model, eng::Color tint);
    const eng::Color& Rest() const { return rest; }

    // Switched off between flashes, so a fighter that is not flashing costs a frame nothing.
    void Update() override;
    std::string TypeName() const override { return "Skirmora::HitFlash"; }

private:
    void Apply(float alpha);
    void Collect(eng::GameObject& model);

    std::vector<eng::Ref<eng::MeshRenderer>> renderers;
    std::vector<eng::MeshRenderer*> found;
    float elapsed = 0.0f;
    eng::Color rest{1, 1, 1, 0};
};

}  // namespace Skirmora
