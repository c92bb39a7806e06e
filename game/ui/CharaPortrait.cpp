// Reads the model file's parts once and lays them out as UI shapes, back to front for the current yaw.
#include "ui/CharaPortrait.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/core/assets/AssetCatalog.h"
#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/Time.h"
#include "engine/core/scene/GameObject.h"
#include "resource/ContentJson.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;
using Json = ContentJson::Json;

namespace {
// Draws a 3D character model as flat UI shapes that can turn about the vertical axis. Load finds
// the model through the asset catalog and flattens its part tree into parts, adding rims and
// highlights; Build fits those parts into the given size and makes one image slot for each. Layout
// then assigns parts to slots by depth and places them for the current yaw. Update swings the yaw
// when turning is set, and SetYaw lays everything out again, so the file is not read again after
// Build.
constexpr unsigned EYE_INK = 0x2A1A40;
constexpr float OUTLINE = 0.05f;  // model units around each part

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Parsed on the first call and shared by later portraits, so a catalog changed on disk while the
// program runs is not picked up.
const AssetCatalog& Catalog() {
    static const AssetCatalog catalog = [] {
        std::vector<std::string> problems;
        return AssetCatalog::Parse(ReadFile(AssetPaths::Path("catalog.json")), "catalog.json", problems);
    }();
    return catalog;
}

Color Darker(Color c, float f) { return Color{c.r * f, c.g * f, c.b * f, c.a}; }

float Num(const Json& j, const char* key, float fallback) {
    return j.contains(key) && j[key].is_number() ? j[key].get<float>() : fallback;
}
}  // namespace

// Returns false when the address is not in the catalog, the model does not parse or no drawable
// part is found; Build then shows a plain badge.
bool CharaPortrait::Load(const std::string& address) {
    const AssetCatalog::Entry* entry = Catalog().Find(address);
    if (!entry) return false;
    Json model;
    try {
        model = ContentJson::Parse(ReadFile(AssetPaths::Path(entry->file)));
    } catch (const std::exception&) {
        return false;
    }
    std::map<std::string, Color> materials;
    for (const auto& [name, m] : model["materials"].items())
        if (m.contains("color")) materials[name] = ContentJson::Colour(m["color"], "/materials/" + name);

    // Walks the part tree adding parents' offsets and rolls; turns about x or y are left out of the front
    // view (the models use them only on small parts).
    std::function<void(const Json&, Vec3, float)> walk = [&](const Json& list, Vec3 base, float roll) {
        for (const Json& p : list) {
            const Json& mesh = p["mesh"];
            const std::string type = mesh.value("type", "");
            Vec3 local(0);
            if (p.contains("position")) local = ContentJson::Vec3(p["position"], "/position");
            const float r = glm::radians(roll);
            // The parent's summed roll turns the child's offset before it is added: with a roll of
            // 90, an offset of (1, 0) becomes (0, 1). Depth is not touched by roll.
            const Vec3 at = base + Vec3(local.x * std::cos(r) - local.y * std::sin(r),
                                        local.x * std::sin(r) + local.y * std::cos(r), local.z);
            const float partRoll = roll + (p.contains("rotation") ? p["rotation"][2].get<float>() : 0.0f);
            Vec3 scale(1);
            if (p.contains("scale")) scale = ContentJson::Vec3(p["scale"], "/scale");
            const std::string material = p.value("material", "");
            const Color color = materials.count(material) ? materials[material] : Color::White();
            Part part;
            part.center = at;
            part.rollDegrees = partRoll;
            part.color = color;
            if (type == "sphere") {
                const float radius = Num(mesh, "radius", 0.5f);
                part.kind = Kind::Ellipse;
                part.size = Vec2(2 * radius * scale.x, 2 * radius * scale.y);
            } else if (type == "capsule") {
                const float radius = Num(mesh, "radius", 0.5f);
                part.kind = Kind::Capsule;
                // The height includes the round ends, so it can't be less than the diameter:
                // radius 0.5 with height 0.6 gives 1.0 before scaling.
                part.size =
                    Vec2(2 * radius * scale.x, std::max(Num(mesh, "height", 1), 2 * radius) * scale.y);
            } else if (type == "cylinder") {
                part.kind = Kind::Box;
                part.size = Vec2(2 * Num(mesh, "radius", 0.5f) * scale.x, Num(mesh, "height", 1) * scale.y);
            } else if (type == "box") {
                const Vec3 s = mesh.contains("size") ? ContentJson::Vec3(mesh["size"], "/size") : Vec3(1);
                part.kind = Kind::Box;
                part.size = Vec2(s.x * scale.x, s.y * scale.y);
            } else if (type == "eyes") {
                const float eye = Num(mesh, "eyeRadius", 0.08f), spacing = Num(mesh, "spacing", 0.25f);
                // Each eye sits half the spacing from the middle, so 0.25 puts them at -0.125 and
                // 0.125. The pair skips the rim and highlight below and counts as one part.
                for (float side : {-0.5f, 0.5f}) {
                    Part e;
                    e.kind = Kind::Eye;
                    e.center = at + Vec3(side * spacing, 0, 0);
                    e.size = Vec2(eye * 1.6f, eye * 2.3f);
                    e.color = Color::FromRgb(EYE_INK);
                    parts.push_back(e);
                    Part g = e;
                    g.kind = Kind::Glint;
                    g.center += Vec3(eye * 0.3f, eye * 0.45f, 0.001f);
                    g.size = Vec2(eye * 0.7f);
                    g.color = Color::White();
                    parts.push_back(g);
                }
                partCount += 1;
                walk(p.value("children", Json::array()), at, partRoll);
                continue;
            } else {
                // A node of another type draws nothing, but its offset and roll still carry to its
                // children, so it can serve as a group.
                walk(p.value("children", Json::array()), at, partRoll);
                continue;
            }
            ++partCount;
            // A darker rim behind the part and a soft light on its upper front: the toy look of the arena.
            Part rim = part;
            rim.size += Vec2(2 * OUTLINE);
            rim.color = Darker(color, 0.55f);
            // The large bias sends the rim behind neighbouring parts too, not just its own: a rim
            // at depth 0.3 sorts as -0.3, behind a part at 0. Touching parts therefore show no
            // dark line between them.
            rim.depthBias = -0.6f;
            parts.push_back(rim);
            parts.push_back(part);
            if (part.kind != Kind::Box && std::min(part.size.x, part.size.y) > 0.3f) {
                Part light = part;
                light.kind = Kind::Ellipse;
                // A part of 1 by 1 gets a highlight of 0.38 by 0.3, moved 0.18 left and 0.22 up.
                light.size = part.size * Vec2(0.38f, 0.3f);
                light.center += Vec3(-part.size.x * 0.18f, part.size.y * 0.22f, 0);
                light.color = Color{1, 1, 1, 0.28f};
                light.depthBias = 0.01f;
                parts.push_back(light);
            }
            // Only position and roll are handed down; a part's scale affects its own size and not
            // its children.
            walk(p.value("children", Json::array()), at, partRoll);
        }
    };
    walk(model["parts"], Vec3(0), 0);
    return !parts.empty();
}

CharaPortrait* CharaPortrait::Build(const std::string& name, Transform* parent, Vec2 pos, Vec2 size,
                                    const std::string& charaResourceName, bool turning) {
    GameObject* go = UiBuilder::Node(name, parent, pos, size);
    auto* portrait = go->AddComponent<CharaPortrait>();
    portrait->turning = turning;
    // A soft shadow the character stands on.
    auto* shadow =
        UiBuilder::Image("Shadow", &go->transform(), {0, -size.y * 0.42f}, {size.x * 0.6f, size.y * 0.1f},
                         "circle", Color{0.05f, 0.08f, 0.15f, 0.2f});
    shadow->raycastTarget = false;
    if (!portrait->Load(charaResourceName)) {
        UiBuilder::Image("Badge", &go->transform(), {0, 0}, size * 0.7f, "circle", Color::FromRgb(0x90A4AE))
            ->raycastTarget = false;
        return portrait;
    }
    // Fit the whole model, accessories included, with a little room.
    float minY = 1e9f, maxY = -1e9f, maxX = 0;
    for (const Part& p : portrait->parts) {
        minY = std::min(minY, p.center.y - p.size.y / 2);
        maxY = std::max(maxY, p.center.y + p.size.y / 2);
        // Turning carries a centre around a circle, so its distance from the axis is the furthest
        // it can reach sideways. A centre at x 0.3, z 0.4 with width 0.2 gives 0.6, and the scale
        // can stay fixed at every yaw.
        maxX = std::max(maxX, std::hypot(p.center.x, p.center.z) + p.size.x / 2);
    }
    // The tighter direction wins: in 340 by 400, a model 2 high with maxX 0.8 allows 180 by height
    // and 191.25 by width, so unit is 180.
    portrait->unit = std::min(size.y * 0.9f / (maxY - minY), size.x * 0.9f / (2 * maxX));
    portrait->origin = Vec2(0, -(minY + maxY) / 2 * portrait->unit);
    // Puts the shadow where the model's own zero point lands, replacing the guess made before the
    // model was measured.
    shadow->gameObject().GetComponent<UiRect>()->anchoredPosition = portrait->origin;
    for (std::size_t i = 0; i < portrait->parts.size(); ++i) {
        auto* image = UiBuilder::Image("Part" + std::to_string(i), &go->transform(), {0, 0}, {1, 1}, "circle",
                                       Color::White());
        image->raycastTarget = false;
        portrait->slots.emplace_back(image);
    }
    // Layout loops over order and indexes slots and parts with it, so all three must have the same
    // length before the first call.
    portrait->order.resize(portrait->parts.size());
    portrait->Layout();
    return portrait;
}

void CharaPortrait::SetYaw(float degrees) {
    yaw = degrees;
    Layout();
}

void CharaPortrait::Update() {
    if (!turning) return;
    turnTime += Time::deltaTime();
    // The sine starts at the front view and swings equally to both sides; TURN_RATE is in full
    // swings per second.
    SetYaw(TURN_DEGREES * std::sin(turnTime * TURN_RATE * 2.0f * 3.14159265f));
}

void CharaPortrait::Layout() {
    const float r = glm::radians(yaw), c = std::cos(r), s = std::sin(r);
    // Depth after the turn, larger being nearer: at yaw 90 a part at x -0.5 comes to the front
    // with 0.5.
    auto depth = [&](const Part& p) { return -p.center.x * s + p.center.z * c + p.depthBias; };
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Order is reset first and the sort is stable, so parts of equal depth keep the order in which
    // Load added them and do not flicker.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return depth(parts[a]) < depth(parts[b]); });
    for (std::size_t slot = 0; slot < order.size(); ++slot) {
        const Part& p = parts[order[slot]];
        UiImage* image = slots[slot].get();
        if (!image) continue;
        const float x = p.center.x * c + p.center.z * s;
        // Flat things facing the viewer (eyes) narrow as they turn away; round ones keep their width.
        const bool flat = p.kind == Kind::Eye || p.kind == Kind::Glint;
        // The cosine gives half width at 60 degrees; the clamp stops it going negative past 90.
        const float width = p.size.x * (flat ? std::max(0.0f, c) : 1.0f);
        const bool hidden = flat && -p.center.x * s + p.center.z * c < 0.05f;  // turned to the back
        UiRect* rect = image->gameObject().GetComponent<UiRect>();
        rect->anchoredPosition = origin + Vec2(x, p.center.y) * unit;
        rect->sizeDelta = Vec2(width, p.size.y) * unit;
        image->transform().SetLocalRotation(QuatFromEulerDegrees(0, 0, p.rollDegrees));
        image->sprite = p.kind == Kind::Box ? "panel" : p.kind == Kind::Capsule ? "panel" : "circle";
        // Half the shorter side makes the ends fully round: 0.4 by 1.0 at unit 180 gives a radius
        // of 36.
        image->cornerRadius = p.kind == Kind::Capsule ? std::min(width, p.size.y) * unit / 2 : 4;
        image->color = p.color;
        // Hidden through alpha and not by switching the image off, because the slot may hold
        // another part at the next layout, where the colour is set afresh.
        if (hidden) image->color.a = 0;
    }
}

}  // namespace Skirmora
