// The sparkle's template (a short burst of gold stars) and its watch over its particles.
#include "common/TapEffect.h"

#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Resources.h"

namespace CommonLibrary {
using namespace eng;

namespace {
// Far from 0: the effect is not part of the game, so it must not draw from the game's generator.
std::uint64_t gNextSeed = 0x7A9E5EEDull;

ParticleSettings Sparkle() {
    ParticleSettings s;
    s.duration = 0.15f;
    s.looping = false;
    s.rateOverTime = 0;
    s.burstCount = 10;
    s.lifetimeMin = 0.45f;
    s.lifetimeMax = 0.70f;
    s.speedMin = 1.2f;
    s.speedMax = 2.6f;
    s.drag = 3.0f;
    s.sizeMin = 0.40f;
    s.sizeMax = 0.65f;
    s.sizeEndFactor = 0.2f;
    s.spinMin = -6.0f;
    s.spinMax = 6.0f;
    // Gold to orange, drawn over (not added to) the bright sky and panels so it stays gold.
    s.colorStart = Color::FromRgb(0xFFD23F);
    s.colorEnd = Color::FromRgb(0xFF8A00, 0.0f);
    s.shape = EmitterShape::Sphere;
    s.shapeRadius = 0.05f;
    s.sprite = ParticleSprite::Star;
    s.additive = false;
    s.maxParticles = 16;
    return s;
}
}  // namespace

void TapEffect::OnEnable() {
    particles = gameObject().GetComponent<ParticleSystem>();
    watching = true;
}

void TapEffect::Update() {
    if (!watching) return;
    const ParticleSystem* system = particles.get();
    if (system && system->IsPlaying()) return;
    watching = false;
    Release();
}

void TapEffect::RegisterTemplate() {
    Resources::RegisterTemplate(TEMPLATE_NAME, [](Transform* parent) {
        auto* root = GameObject::Create("TapEffect", parent);
        root->SetLayer(LAYER);
        root->AddComponent<ParticleSystem>(Sparkle(), gNextSeed++);
        root->AddComponent<TapEffect>()->copyTemplateName = TEMPLATE_NAME;
        return root;
    });
}

}  // namespace CommonLibrary
