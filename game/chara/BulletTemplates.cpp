// Reading bullet files and building bullet objects from them.
#include "chara/BulletTemplates.h"

#include <optional>
#include <vector>

#include "chara/BulletController.h"
#include "chara/EffectAutoDestroy.h"
#include "common/GameLayers.h"
#include "common/SettingsTable.h"
#include "engine/core/audio/AudioSource.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/render/Material.h"
#include "engine/core/render/MeshFactory.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/render/ParticleSystem.h"
#include "sound/SoundFiles.h"

namespace Skirmora {
namespace {

using Json = SettingsTable::Json;

struct Orb {
    std::shared_ptr<const eng::MeshData> mesh;
    std::shared_ptr<eng::Material> material;
};

// A bright core and, around it, a see-through halo in the same hue. The halo is a child of the core's
// node, so the charge's scale reaches it twice and it swells faster than the core: the charge reads as
// glow as well as growth.
struct OrbLook {
    Orb core;
    std::optional<Orb> halo;
};

struct Effect {
    std::optional<OrbLook> orb;
    std::vector<eng::ParticleSettings> emitters;
    // 0: the emitter's stream is seeded from the game's generator when a bullet is made. An emitter
    // added for looks alone gives its own seed, so adding it leaves every match as it was.
    std::vector<int> seeds;
};

struct BulletFile {
    float colliderRadius = 0.3f;
    float lifeTime = 10.0f;
    float destroyDuration = 4.0f;
    float lookScaleMax = 1.5f;
    std::shared_ptr<CommonLibrary::SoundData> hitSe;
    Effect charge, projectile, hit, damaged;
};

// Far above any shipped emitter; a bound keeps a mistyped count from reserving memory without end.
constexpr int MAX_PARTICLE_COUNT = 10000;

std::vector<SettingsTable::Row> EmitterRows(eng::ParticleSettings& s, int& seed) {
    using Row = SettingsTable::Row;
    return {
        {"seed", seed, 0, 0, 2147483647},
        {"duration", s.duration},
        {"looping", s.looping},
        {"playOnAwake", s.playOnAwake},
        {"rateOverTime", s.rateOverTime},
        {"burstCount", s.burstCount, 0, MAX_PARTICLE_COUNT},
        Row::Pair("lifetime", s.lifetimeMin, s.lifetimeMax),
        Row::Pair("speed", s.speedMin, s.speedMax),
        Row::Pair("size", s.sizeMin, s.sizeMax),
        {"sizeEndFactor", s.sizeEndFactor},
        {"colorStart", s.colorStart},
        {"colorEnd", s.colorEnd},
        {"gravity", s.gravity},
        {"drag", s.drag},
        Row::Pair("spin", s.spinMin, s.spinMax),
        Row::Choice<eng::EmitterShape>("shape", s.shape,
                                       {{"point", eng::EmitterShape::Point},
                                        {"sphere", eng::EmitterShape::Sphere},
                                        {"cone", eng::EmitterShape::Cone},
                                        {"ring", eng::EmitterShape::Ring}}),
        {"shapeRadius", s.shapeRadius},
        {"coneAngle", s.coneAngle},
        Row::Choice<eng::ParticleSprite>("sprite", s.sprite,
                                         {{"circle", eng::ParticleSprite::Circle},
                                          {"star", eng::ParticleSprite::Star},
                                          {"ring", eng::ParticleSprite::Ring},
                                          {"spark", eng::ParticleSprite::Spark}}),
        {"additive", s.additive},
        {"worldSpace", s.worldSpace},
        {"maxParticles", s.maxParticles, 0, MAX_PARTICLE_COUNT},
    };
}

// Unlit, so the colour drawn is the colour authored: an emission on top of a bright colour would add up
// past 1 and read as white.
Orb ReadOrb(const Json& node, const std::string& path, const char* name, eng::MaterialBlend blend,
            std::vector<SettingsTable::Row> extra = {}) {
    float radius = 0.3f;
    auto material = std::make_shared<eng::Material>();
    material->name = name;
    material->lit = false;
    material->rim = 0.0f;
    material->blend = blend;
    std::vector<SettingsTable::Row> rows{
        {"radius", radius}, {"color", material->color}, {"emission", material->emission}};
    for (SettingsTable::Row& row : extra) rows.push_back(std::move(row));
    SettingsTable::ReadObject(node, path, std::move(rows));
    return Orb{std::make_shared<const eng::MeshData>(eng::MeshFactory::Sphere(radius, 16, 12)), material};
}

OrbLook ReadOrbLook(const Json& node, const std::string& path) {
    OrbLook look;
    const auto halo = [&look](const Json& value, const std::string& at) {
        // The colour's alpha is how much of the halo shows over what lies behind it.
        look.halo = ReadOrb(value, at, "BulletHalo", eng::MaterialBlend::Transparent);
    };
    look.core = ReadOrb(node, path, "BulletOrb", eng::MaterialBlend::Opaque,
                        {SettingsTable::Row::Custom("halo", halo, false)});
    return look;
}

Effect ReadEffect(const Json& node, const std::string& path) {
    using Row = SettingsTable::Row;
    Effect effect;
    const auto orb = [&effect](const Json& value, const std::string& at) {
        effect.orb = ReadOrbLook(value, at);
    };
    const auto emitters = [&effect](const Json& value, const std::string& at) {
        ContentJson::Array(value, at);
        for (size_t i = 0; i < value.size(); ++i) {
            eng::ParticleSettings settings;
            int seed = 0;
            SettingsTable::ReadObject(value[i], at + "/" + std::to_string(i), EmitterRows(settings, seed));
            effect.emitters.push_back(settings);
            effect.seeds.push_back(seed);
        }
    };
    SettingsTable::ReadObject(node, path,
                              {Row::Custom("orb", orb, false), Row::Custom("emitters", emitters, false)});
    return effect;
}

BulletFile ReadFile(const std::string& bytes) {
    using Row = SettingsTable::Row;
    using Range = SettingsTable::Range;
    BulletFile file;
    const auto effect = [](Effect& target) {
        return [&target](const Json& value, const std::string& at) { target = ReadEffect(value, at); };
    };
    // Decoded with the template, so the first hit costs nothing.
    const auto hitSound = [&file](const Json& value, const std::string& at) {
        if (!value.is_string()) ContentJson::Fail(at, "expected a sound name");
        if (const std::string name = value.get<std::string>(); !name.empty()) {
            file.hitSe = CommonLibrary::SoundFiles::Effect(name);
            if (!file.hitSe) ContentJson::Fail(at, "no sound named " + name);
        }
    };
    SettingsTable::ReadObject(ContentJson::Parse(bytes), "",
                              {{"colliderRadius", file.colliderRadius},
                               {"lifeTime", file.lifeTime},
                               {"destroyDuration", file.destroyDuration},
                               {"lookScaleMax", file.lookScaleMax, Range{0.0f, 10.0f, true, false}},
                               Row::Custom("hitSe", hitSound, false),
                               Row::Custom("charge", effect(file.charge), true),
                               Row::Custom("projectile", effect(file.projectile), true),
                               Row::Custom("hit", effect(file.hit), true),
                               Row::Custom("damaged", effect(file.damaged), true)});
    return file;
}

eng::GameObject* BuildEffect(const std::string& name, const Effect& effect, eng::Transform* parent) {
    eng::GameObject* node = eng::GameObject::Create(name, parent);
    const auto draw = [](eng::GameObject& on, const Orb& orb) {
        auto* renderer = on.AddComponent<eng::MeshRenderer>();
        renderer->mesh = orb.mesh;
        renderer->SetMaterial(orb.material);
    };
    if (effect.orb) {
        draw(*node, effect.orb->core);
        if (effect.orb->halo) draw(*eng::GameObject::Create("Halo", &node->transform()), *effect.orb->halo);
    }
    for (size_t i = 0; i < effect.emitters.size(); ++i)
        node->AddComponent<eng::ParticleSystem>(effect.emitters[i],
                                                static_cast<std::uint64_t>(effect.seeds[i]));
    return node;
}

eng::GameObject* BuildBullet(const BulletFile& file, const std::shared_ptr<eng::ObjectTemplate>& damaged,
                             eng::Transform* parent) {
    eng::GameObject* root = eng::GameObject::Create("Bullet", parent);
    // Built switched off, so the controller wakes with its effect nodes and sphere already in place.
    root->SetActive(false);
    root->SetTag("Bullet");
    root->SetLayer(GameLayers::Bullet());
    // Kinematic: it follows its owner or its flight and still meets characters and other bullets.
    auto* body = root->AddComponent<eng::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* sphere = root->AddComponent<eng::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(file.colliderRadius);

    auto* controller = root->AddComponent<BulletController>();
    controller->chargeParticle = BuildEffect("ChargeParticle", file.charge, &root->transform());
    controller->projectileParticle = BuildEffect("ProjectileParticle", file.projectile, &root->transform());
    controller->hitParticle = BuildEffect("HitParticle", file.hit, &root->transform());
    controller->hitSe = file.hitSe;
    // The hit sound's voice comes with the bullet, so a pooled bullet's hits never add one mid-match.
    if (file.hitSe) controller->hitParticle->AddComponent<eng::AudioSource>();
    controller->damagedParticleTemplate = damaged;
    controller->lifeTime = file.lifeTime;
    controller->destroyDuration = file.destroyDuration;
    controller->lookScaleMax = file.lookScaleMax;
    root->SetActive(true);
    return root;
}

}  // namespace

std::shared_ptr<eng::ObjectTemplate> BulletTemplates::Parse(const std::string& bytes,
                                                            const eng::AssetStore::AssetInfo& info) {
    auto file = std::make_shared<const BulletFile>(ReadFile(bytes));
    auto damaged =
        std::make_shared<eng::ObjectTemplate>(info.address + "/Damaged", [file](eng::Transform* parent) {
            eng::GameObject* effect = BuildEffect("DamagedParticle", file->damaged, parent);
            effect->AddComponent<EffectAutoDestroy>();
            return effect;
        });
    return std::make_shared<eng::ObjectTemplate>(info.address, [file, damaged](eng::Transform* parent) {
        return BuildBullet(*file, damaged, parent);
    });
}

void BulletTemplates::Register() { eng::AssetStore::RegisterKind<eng::ObjectTemplate>(KIND, Parse); }

}  // namespace Skirmora
