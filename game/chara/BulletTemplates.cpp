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

struct Effect {
    std::optional<Orb> orb;
    std::vector<eng::ParticleSettings> emitters;
};

struct BulletFile {
    float colliderRadius = 0.3f;
    float lifeTime = 10.0f;
    float destroyDuration = 4.0f;
    std::shared_ptr<CommonLibrary::SoundData> hitSe;
    Effect charge, projectile, hit, damaged;
};

// Far above any shipped emitter; a bound keeps a mistyped count from reserving memory without end.
constexpr int MAX_PARTICLE_COUNT = 10000;

std::vector<SettingsTable::Row> EmitterRows(eng::ParticleSettings& s) {
    using Row = SettingsTable::Row;
    return {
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

Orb ReadOrb(const Json& node, const std::string& path) {
    float radius = 0.3f;
    auto material = std::make_shared<eng::Material>();
    material->name = "BulletOrb";
    material->lit = false;
    material->rim = 0.0f;
    SettingsTable::ReadObject(
        node, path, {{"radius", radius}, {"color", material->color}, {"emission", material->emission}});
    return Orb{std::make_shared<const eng::MeshData>(eng::MeshFactory::Sphere(radius, 16, 12)), material};
}

Effect ReadEffect(const Json& node, const std::string& path) {
    using Row = SettingsTable::Row;
    Effect effect;
    const auto orb = [&effect](const Json& value, const std::string& at) { effect.orb = ReadOrb(value, at); };
    const auto emitters = [&effect](const Json& value, const std::string& at) {
        ContentJson::Array(value, at);
        for (size_t i = 0; i < value.size(); ++i) {
            eng::ParticleSettings settings;
            SettingsTable::ReadObject(value[i], at + "/" + std::to_string(i), EmitterRows(settings));
            effect.emitters.push_back(settings);
        }
    };
    SettingsTable::ReadObject(node, path,
                              {Row::Custom("orb", orb, false), Row::Custom("emitters", emitters, false)});
    return effect;
}

BulletFile ReadFile(const std::string& bytes) {
    using Row = SettingsTable::Row;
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
                               Row::Custom("hitSe", hitSound, false),
                               Row::Custom("charge", effect(file.charge), true),
                               Row::Custom("projectile", effect(file.projectile), true),
                               Row::Custom("hit", effect(file.hit), true),
                               Row::Custom("damaged", effect(file.damaged), true)});
    return file;
}

eng::GameObject* BuildEffect(const std::string& name, const Effect& effect, eng::Transform* parent) {
    eng::GameObject* node = eng::GameObject::Create(name, parent);
    if (effect.orb) {
        auto* renderer = node->AddComponent<eng::MeshRenderer>();
        renderer->mesh = effect.orb->mesh;
        renderer->SetMaterial(effect.orb->material);
    }
    for (const eng::ParticleSettings& settings : effect.emitters)
        node->AddComponent<eng::ParticleSystem>(settings);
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
    sphere->isTrigger = true;
    sphere->radius = file.colliderRadius;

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
