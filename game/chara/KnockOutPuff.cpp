// The knock-out puff: a cloud of soft grey-white balls and a ring of sparks, about a second long.
#include "chara/KnockOutPuff.h"

#include "chara/EffectAutoDestroy.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/scene/GameObject.h"

namespace Skirmora {

// Describes a one-shot effect in code: a template whose function builds a root object with two
// particle systems, the cloud and the sparks, and an EffectAutoDestroy component. The template is
// made on the first call and shared afterwards, while the function fills in the settings anew each
// time it runs.
const eng::ObjectTemplate& KnockOutPuff::Template() {
    static const auto made =
        std::make_shared<eng::ObjectTemplate>("KnockOutPuff", [](eng::Transform* parent) {
            eng::GameObject* root = eng::GameObject::Create("KnockOutPuff", parent);
            eng::ParticleSettings cloud;
            cloud.duration = 0.9f;
            cloud.looping = false;
            // Nothing is emitted over time: all 16 balls come from the one burst, and maxParticles
            // must be at least that number to hold them.
            cloud.rateOverTime = 0;
            cloud.burstCount = 16;
            cloud.lifetimeMin = 0.55f;
            cloud.lifetimeMax = 0.9f;
            cloud.speedMin = 1.2f;
            cloud.speedMax = 2.6f;
            cloud.sizeMin = 0.5f;
            cloud.sizeMax = 0.85f;
            cloud.sizeEndFactor = 1.8f;
            cloud.colorStart = eng::Color{1.0f, 0.98f, 0.94f, 0.95f};
            cloud.colorEnd = eng::Color{0.75f, 0.78f, 0.85f, 0.0f};
            // Positive, so the balls drift upwards, while the sparks' -3 pulls them down.
            cloud.gravity = {0, 1.2f, 0};
            cloud.drag = 2.2f;
            cloud.shape = eng::EmitterShape::Sphere;
            cloud.shapeRadius = 0.35f;
            cloud.sprite = eng::ParticleSprite::Circle;
            cloud.additive = false;
            cloud.maxParticles = 16;
            root->AddComponent<eng::ParticleSystem>(cloud, 9101);
            // Starts from the cloud's values, so the duration, the single run, the zero rate, the
            // shape radius and the non-additive blending carry over; changing those above changes
            // the sparks too.
            eng::ParticleSettings sparks = cloud;
            sparks.burstCount = 10;
            sparks.lifetimeMin = 0.35f;
            sparks.lifetimeMax = 0.6f;
            sparks.speedMin = 3.5f;
            sparks.speedMax = 5.0f;
            sparks.sizeMin = 0.16f;
            sparks.sizeMax = 0.24f;
            sparks.sizeEndFactor = 0.3f;
            sparks.colorStart = eng::Color::FromRgb(0xFFE066);
            sparks.colorEnd = eng::Color{1.0f, 0.54f, 0.0f, 0.0f};
            sparks.gravity = {0, -3.0f, 0};
            sparks.drag = 1.0f;
            sparks.shape = eng::EmitterShape::Ring;
            sparks.sprite = eng::ParticleSprite::Star;
            sparks.spinMin = -6;
            sparks.spinMax = 6;
            sparks.maxParticles = 10;
            root->AddComponent<eng::ParticleSystem>(sparks, 9102);
            root->AddComponent<EffectAutoDestroy>();
            return root;
        });
    return *made;
}

}  // namespace Skirmora
