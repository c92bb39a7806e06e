// The "bullet" asset kind: a bullet file (assets/bullet/<Name>.json) made into a template of a bullet
// object with its charge, flight and hit effects and its sphere trigger.
#pragma once
#include <memory>
#include <string>

#include "engine/core/assets/AssetStore.h"
#include "engine/core/assets/ObjectTemplate.h"

namespace Skirmora {

// A bullet file reads
//   {"colliderRadius": 0.3, "lifeTime": 10, "destroyDuration": 4, "hitSe": "Hit",  (an effect of
//    assets/sound/se, or "" for a silent hit)
//    "charge": EFFECT, "projectile": EFFECT, "hit": EFFECT, "damaged": EFFECT}
// where EFFECT is {"orb": {"radius": 0.3, "color": "#9FD0FF", "emission": "#9FD0FF"},  (optional)
//                  "emitters": [{"rateOverTime": 12, "lifetime": [0.3, 0.6], "colorStart": "#FFFFFFFF",
//                  ...}]}.
// An emitter names any of the particle settings (duration, looping, playOnAwake, rateOverTime,
// burstCount, lifetime, speed, size, sizeEndFactor, colorStart, colorEnd, gravity, drag, spin, shape,
// shapeRadius, coneAngle, sprite, additive, worldSpace, maxParticles); the rest keep their defaults.
// Every part of an effect sits on the effect's own node, so scaling the effect by the charge scales each
// part once.
class BulletTemplates {
public:
    static constexpr const char* KIND = "bullet";

    // A malformed file throws std::runtime_error naming the offending key or JSON position; the asset
    // store adds the file's name.
    static std::shared_ptr<eng::ObjectTemplate> Parse(const std::string& bytes,
                                                      const eng::AssetStore::AssetInfo& info);
    // Registering again replaces the parser, so calling it after a store reset (tests) is harmless.
    static void Register();
};

}  // namespace Skirmora
