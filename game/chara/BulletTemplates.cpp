// Reading bullet files and building bullet objects from them.
#include "chara/BulletTemplates.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

#include "chara/BulletController.h"
#include "chara/EffectAutoDestroy.h"
#include "common/GameLayers.h"
#include "engine/core/audio/AudioSource.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/render/Material.h"
#include "engine/core/render/MeshFactory.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/render/ParticleSystem.h"
#include "sound/SoundFiles.h"

namespace Skirmora {
namespace {

using Json = nlohmann::json;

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

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

float Number(const Json& value, const std::string& where) {
    if (!value.is_number()) Fail(where, "expected a number");
    return value.get<float>();
}

bool Flag(const Json& value, const std::string& where) {
    if (!value.is_boolean()) Fail(where, "expected true or false");
    return value.get<bool>();
}

eng::Color ColorOf(const Json& value, const std::string& where) {
    if (!value.is_string()) Fail(where, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    std::optional<eng::Color> color = eng::Color::FromHex(value.get<std::string>());
    if (!color)
        Fail(where, "\"" + value.get<std::string>() + "\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return *color;
}

// [min, max]
void Range(const Json& value, const std::string& where, float& min, float& max) {
    if (!value.is_array() || value.size() != 2) Fail(where, "expected [min, max]");
    min = Number(value[0], where + "[0]");
    max = Number(value[1], where + "[1]");
}

glm::vec3 Vector(const Json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3) Fail(where, "expected [x, y, z]");
    return {Number(value[0], where + "[0]"), Number(value[1], where + "[1]"),
            Number(value[2], where + "[2]")};
}

template <class E>
E Choice(const Json& value, const std::string& where, const std::map<std::string, E>& choices) {
    if (value.is_string())
        if (auto it = choices.find(value.get<std::string>()); it != choices.end()) return it->second;
    std::string names;
    for (const auto& [name, _] : choices) names += (names.empty() ? "" : ", ") + name;
    Fail(where, "expected one of " + names);
}

eng::ParticleSettings ReadEmitter(const Json& node, const std::string& where) {
    if (!node.is_object()) Fail(where, "expected an object");
    eng::ParticleSettings s;
    for (const auto& [key, value] : node.items()) {
        const std::string at = where + "." + key;
        if (key == "duration")
            s.duration = Number(value, at);
        else if (key == "looping")
            s.looping = Flag(value, at);
        else if (key == "playOnAwake")
            s.playOnAwake = Flag(value, at);
        else if (key == "rateOverTime")
            s.rateOverTime = Number(value, at);
        else if (key == "burstCount")
            s.burstCount = static_cast<int>(Number(value, at));
        else if (key == "lifetime")
            Range(value, at, s.lifetimeMin, s.lifetimeMax);
        else if (key == "speed")
            Range(value, at, s.speedMin, s.speedMax);
        else if (key == "size")
            Range(value, at, s.sizeMin, s.sizeMax);
        else if (key == "sizeEndFactor")
            s.sizeEndFactor = Number(value, at);
        else if (key == "colorStart")
            s.colorStart = ColorOf(value, at);
        else if (key == "colorEnd")
            s.colorEnd = ColorOf(value, at);
        else if (key == "gravity")
            s.gravity = Vector(value, at);
        else if (key == "drag")
            s.drag = Number(value, at);
        else if (key == "spin")
            Range(value, at, s.spinMin, s.spinMax);
        else if (key == "shape")
            s.shape = Choice<eng::EmitterShape>(value, at,
                                                {{"point", eng::EmitterShape::Point},
                                                 {"sphere", eng::EmitterShape::Sphere},
                                                 {"cone", eng::EmitterShape::Cone},
                                                 {"ring", eng::EmitterShape::Ring}});
        else if (key == "shapeRadius")
            s.shapeRadius = Number(value, at);
        else if (key == "coneAngle")
            s.coneAngle = Number(value, at);
        else if (key == "sprite")
            s.sprite = Choice<eng::ParticleSprite>(value, at,
                                                   {{"circle", eng::ParticleSprite::Circle},
                                                    {"star", eng::ParticleSprite::Star},
                                                    {"ring", eng::ParticleSprite::Ring},
                                                    {"spark", eng::ParticleSprite::Spark}});
        else if (key == "additive")
            s.additive = Flag(value, at);
        else if (key == "worldSpace")
            s.worldSpace = Flag(value, at);
        else if (key == "maxParticles")
            s.maxParticles = static_cast<int>(Number(value, at));
        else
            Fail(at, "unknown setting");
    }
    return s;
}

Orb ReadOrb(const Json& node, const std::string& where) {
    if (!node.is_object()) Fail(where, "expected an object");
    float radius = 0.3f;
    auto material = std::make_shared<eng::Material>();
    material->name = "BulletOrb";
    material->lit = false;
    material->rim = 0.0f;
    for (const auto& [key, value] : node.items()) {
        const std::string at = where + "." + key;
        if (key == "radius")
            radius = Number(value, at);
        else if (key == "color")
            material->color = ColorOf(value, at);
        else if (key == "emission")
            material->emission = ColorOf(value, at);
        else
            Fail(at, "unknown setting");
    }
    return Orb{std::make_shared<const eng::MeshData>(eng::MeshFactory::Sphere(radius, 16, 12)), material};
}

Effect ReadEffect(const Json& doc, const std::string& key) {
    if (!doc.contains(key)) Fail(key, "missing");
    const Json& node = doc.at(key);
    if (!node.is_object()) Fail(key, "expected an object");
    Effect effect;
    for (const auto& [part, value] : node.items()) {
        const std::string at = key + "." + part;
        if (part == "orb") {
            effect.orb = ReadOrb(value, at);
        } else if (part == "emitters") {
            if (!value.is_array()) Fail(at, "expected a list");
            for (size_t i = 0; i < value.size(); ++i)
                effect.emitters.push_back(ReadEmitter(value[i], at + "[" + std::to_string(i) + "]"));
        } else {
            Fail(at, "unknown part");
        }
    }
    return effect;
}

BulletFile ReadFile(const std::string& bytes) {
    Json doc;
    try {
        doc = Json::parse(bytes);
    } catch (const Json::parse_error& e) {
        throw std::runtime_error(e.what());  // names the byte position
    }
    if (!doc.is_object()) Fail("document", "expected an object");
    BulletFile file;
    for (const auto& [key, value] : doc.items()) {
        if (key == "colliderRadius")
            file.colliderRadius = Number(value, key);
        else if (key == "lifeTime")
            file.lifeTime = Number(value, key);
        else if (key == "destroyDuration")
            file.destroyDuration = Number(value, key);
        else if (key == "hitSe") {
            if (!value.is_string()) Fail(key, "expected a sound name");
            // Decoded with the template, so the first hit costs nothing.
            if (const std::string name = value.get<std::string>(); !name.empty()) {
                file.hitSe = CommonLibrary::SoundFiles::Effect(name);
                if (!file.hitSe) Fail(key, "no sound named " + name);
            }
        } else if (key != "charge" && key != "projectile" && key != "hit" && key != "damaged") {
            Fail(key, "unknown setting");
        }
    }
    file.charge = ReadEffect(doc, "charge");
    file.projectile = ReadEffect(doc, "projectile");
    file.hit = ReadEffect(doc, "hit");
    file.damaged = ReadEffect(doc, "damaged");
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
