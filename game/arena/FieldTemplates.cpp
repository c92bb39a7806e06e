// Field templates from layout files: tiles with their look and collision, ground groups, start points.
#include "arena/FieldTemplates.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "arena/FieldController.h"
#include "common/ContentJson.h"
#include "common/GameLayers.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/physics/Physics.h"
#include "engine/core/render/MeshFactory.h"
#include "engine/core/render/MeshRenderer.h"

namespace Skirmora {
using namespace eng;
using Json = ContentJson::Json;

namespace {

// The arena's palette.
constexpr Color TILE_TOP = Color::FromRgb(0xF4E3C1);
constexpr Color TILE_SIDE = Color::FromRgb(0xC9A97A);
constexpr float TILE_BEVEL_DARKEN = 0.28f;
constexpr float TILE_BEVEL_WIDTH = 0.04f;  // uv units: about 2 px of a tile at the game's usual zoom
constexpr Color CAUTION = Color::FromRgb(0xFF5A3C, 0.55f);
// Has the same alpha as the caution colour, so the stripes let as much of the tile through as the
// rest of the overlay.
constexpr Color CAUTION_STRIPE = Color::FromRgb(0x5A1206, 0.55f);
constexpr float CAUTION_STRIPE_WIDTH = 0.35f;  // world units
constexpr float CAUTION_BLINKS_PER_SECOND = 4.0f;

// A tile's middle on the ground plane. No height is kept, because BuildField derives it from the
// tile size.
struct TileSpec {
    std::string name;
    float x = 0, z = 0;
};

// A checked layout, read once and then shared unchanged by each copy of the field; tiles are
// referred to by index, so their order must not change after reading.
struct FieldSpec {
    std::string name;
    Vec3 tileSize{1};
    std::shared_ptr<const MeshData> tileMesh;
    Vec3 colliderSize{1};
    std::vector<TileSpec> tiles;
    std::vector<std::vector<size_t>> groups;  // indices into tiles, in dropping order
    std::vector<Vec2> startPoints;            // x, z
};

// Fills `byName` with each tile's index in `field.tiles`. The two stay in step because each pass
// adds exactly one tile or fails, and ReadGroups relies on those indices.
void ReadTiles(const Json& doc, FieldSpec& field, std::map<std::string, size_t>& byName) {
    const Json& tiles = ContentJson::Array(ContentJson::Member(doc, "", "tiles"), "/tiles");
    if (tiles.empty()) ContentJson::Fail("/tiles", "a field needs at least one tile");
    for (size_t i = 0; i < tiles.size(); ++i) {
        const std::string path = "/tiles/" + std::to_string(i);
        ContentJson::CheckObject(tiles[i], path, {"name", "x", "z"});
        TileSpec tile;
        tile.name = ContentJson::String(ContentJson::Member(tiles[i], path, "name"), path + "/name");
        tile.x = ContentJson::Number(ContentJson::Member(tiles[i], path, "x"), path + "/x");
        tile.z = ContentJson::Number(ContentJson::Member(tiles[i], path, "z"), path + "/z");
        if (!byName.emplace(tile.name, i).second)
            ContentJson::Fail(path + "/name", "a second tile named \"" + tile.name + "\"");
        field.tiles.push_back(tile);
    }
}

// Turns tile names into indices, keeping the file's order. A tile that no group names is accepted:
// it is built, but the controller's ground groups do not hold it.
void ReadGroups(const Json& doc, FieldSpec& field, const std::map<std::string, size_t>& byName) {
    const Json& groups = ContentJson::Array(ContentJson::Member(doc, "", "groups"), "/groups");
    if (groups.empty()) ContentJson::Fail("/groups", "a field needs at least one ground group");
    // Maps a tile to the path of the group that took it, so the error can name that place. A name
    // repeated within one group is caught the same way.
    std::map<size_t, std::string> groupOf;
    for (size_t g = 0; g < groups.size(); ++g) {
        const std::string path = "/groups/" + std::to_string(g);
        const Json& names = ContentJson::Array(groups[g], path);
        if (names.empty()) ContentJson::Fail(path, "an empty ground group");
        std::vector<size_t> group;
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string at = path + "/" + std::to_string(i);
            const std::string name = ContentJson::String(names[i], at);
            auto tile = byName.find(name);
            if (tile == byName.end()) ContentJson::Fail(at, "no tile named \"" + name + "\"");
            // A tile in two groups would be warned twice and sink at double speed.
            if (auto [it, fresh] = groupOf.emplace(tile->second, path); !fresh)
                ContentJson::Fail(at, "tile \"" + name + "\" is already in " + it->second);
            group.push_back(tile->second);
        }
        field.groups.push_back(std::move(group));
    }
}

// Keeps each pair as a Vec2 whose y is the world's z; BuildField and StartFacing read it that way.
void ReadStartPoints(const Json& doc, FieldSpec& field) {
    const Json& points = ContentJson::Array(ContentJson::Member(doc, "", "startPoints"), "/startPoints");
    if (points.empty()) ContentJson::Fail("/startPoints", "a field needs at least one start point");
    for (size_t i = 0; i < points.size(); ++i) {
        const std::string path = "/startPoints/" + std::to_string(i);
        if (!points[i].is_array() || points[i].size() != 2) ContentJson::Fail(path, "expected [x, z]");
        field.startPoints.emplace_back(ContentJson::Number(points[i][0], path + "/0"),
                                       ContentJson::Number(points[i][1], path + "/1"));
    }
}

FieldSpec ReadField(const std::string& bytes, const std::string& name) {
    const Json doc = ContentJson::Parse(bytes);
    ContentJson::CheckObject(doc, "", {"tileSize", "shape", "tiles", "groups", "startPoints"});
    FieldSpec field;
    field.name = name;
    field.tileSize = ContentJson::Vec3(ContentJson::Member(doc, "", "tileSize"), "/tileSize");
    // Checked before the mesh is made, so neither the tile nor its collider can come out flat or
    // inside out.
    if (field.tileSize.x <= 0 || field.tileSize.y <= 0 || field.tileSize.z <= 0)
        ContentJson::Fail("/tileSize", "every side must be above 0");

    const std::string shape = ContentJson::String(ContentJson::Member(doc, "", "shape"), "/shape");
    MeshData mesh;
    if (shape == "box") {
        mesh = MeshFactory::Box(field.tileSize);
        field.colliderSize = field.tileSize;
    } else if (shape == "hex") {
        // The largest hexagon (corners along x) that stays inside the tile's cell, collided as its bounds.
        const float radius = std::min(field.tileSize.x * 0.5f, field.tileSize.z / std::sqrt(3.0f));
        // With tileSize [2, 1, 2] the radius is min(1, 2 / 1.732 = 1.155) = 1, so the collider is
        // 2 wide and 1.732 deep. With a depth of 1.5 the depth decides instead: radius 0.866,
        // collider 1.732 by 1.5.
        mesh = MeshFactory::HexPrism(radius, field.tileSize.y);
        field.colliderSize = {2.0f * radius, field.tileSize.y, std::sqrt(3.0f) * radius};
    } else {
        ContentJson::Fail("/shape", "expected \"box\" or \"hex\", not \"" + shape + "\"");
    }
    // The colours go into the mesh before it becomes const; the white ground material leaves them
    // to show as they are.
    mesh.PaintTopAndSides(TILE_TOP, TILE_SIDE);
    field.tileMesh = std::make_shared<const MeshData>(std::move(mesh));

    std::map<std::string, size_t> byName;
    // Tiles come first because the groups look their names up in `byName`.
    ReadTiles(doc, field, byName);
    ReadGroups(doc, field, byName);
    ReadStartPoints(doc, field);
    return field;
}

// Runs for each copy made from the template and only reads `field`. The controller gets its groups
// and start points here, and its Initialize is left to the caller, who needs the finished field
// for it.
GameObject* BuildField(const FieldSpec& field, Transform* parent) {
    GameObject* root = GameObject::Create(field.name, parent);
    auto* controller = root->AddComponent<FieldController>();
    controller->cautionMaterialBase = FieldTemplates::CautionMaterial();

    GameObject* grounds = GameObject::Create("Grounds", &root->transform());
    // One material for all tiles of this copy, so changing it in place would change every tile. A
    // warned tile is told apart by having more than one material.
    auto surface = std::make_shared<Material>(FieldTemplates::GroundMaterial());
    const int fieldLayer = GameLayers::Field();
    std::vector<Ref<GameObject>> tiles;
    for (const TileSpec& tileLayout : field.tiles) {
        GameObject* tile = GameObject::Create(tileLayout.name, &grounds->transform());
        tile->SetTag(FieldTemplates::TILE_TAG);
        tile->SetLayer(fieldLayer);
        // The tile's origin is its middle, so lowering it by half its height puts the top at y =
        // 0: a tile 1 high sits at -0.5. The footing tests measure sinking from that resting
        // height.
        tile->transform().SetLocalPosition({tileLayout.x, -0.5f * field.tileSize.y, tileLayout.z});
        auto* renderer = tile->AddComponent<MeshRenderer>();
        renderer->mesh = field.tileMesh;
        renderer->SetMaterial(surface);
        tile->AddComponent<BoxCollider>()->SetSize(field.colliderSize);
        // Added in layout order, so the indices in `field.groups` fit this list too.
        tiles.emplace_back(tile);
    }
    for (const auto& group : field.groups) {
        FieldController::GroundGroup g;
        for (size_t index : group) g.groundTrs.push_back(tiles[index]);
        controller->groundGroups.push_back(std::move(g));
    }

    // The mean of the tile positions, not the middle of their bounds: tiles at x = 0, 2 and 10
    // give 4, not 5. The division needs at least one tile, which ReadTiles ensures.
    Vec2 centre(0);
    for (const TileSpec& tileLayout : field.tiles) centre += Vec2(tileLayout.x, tileLayout.z);
    centre /= static_cast<float>(field.tiles.size());
    GameObject* points = GameObject::Create("StartPoints", &root->transform());
    for (size_t i = 0; i < field.startPoints.size(); ++i) {
        GameObject* point = GameObject::Create("StartPoint" + std::to_string(i), &points->transform());
        point->transform().SetLocalPosition({field.startPoints[i].x, 0.0f, field.startPoints[i].y});
        point->transform().SetLocalRotation(
            QuatFromEulerDegrees(0, FieldTemplates::StartFacing(field.startPoints[i], centre), 0));
        controller->startPointTrs.emplace_back(point);
    }
    return root;
}

}  // namespace

float FieldTemplates::StartFacing(Vec2 point, Vec2 centre) {
    const Vec2 d = centre - point;
    // Closer than about 0.001 units there is no usable direction, so the point keeps facing +z.
    if (glm::dot(d, d) < 1e-6f) return 0.0f;
    // x is passed first so that the angle counts from +z towards +x. From (5, -4) to a centre at
    // (0, 0), d is (-5, 4), which gives about -51.3 degrees and snaps to -45.
    const float degrees = glm::degrees(std::atan2(d.x, d.y));
    const float snapped = FACING_STEP * std::round(degrees / FACING_STEP);
    // -180 and 180 are the same facing; one name for it keeps the tables' figures alike.
    return snapped <= -180.0f ? 180.0f : snapped;
}

Material FieldTemplates::CautionMaterial() {
    Material m = Material::Overlay("Caution", CAUTION);
    m.stripeColor = CAUTION_STRIPE;
    m.stripeWidth = CAUTION_STRIPE_WIDTH;
    m.blinkFrequency = CAUTION_BLINKS_PER_SECOND;
    return m;
}

Material FieldTemplates::GroundMaterial() {
    Material m = Material::Solid("Ground", Color::White());  // the colours are the mesh's own
    m.edgeDarken = TILE_BEVEL_DARKEN;
    m.edgeWidth = TILE_BEVEL_WIDTH;
    return m;
}

// Reads and checks the whole layout here, so a malformed one fails when parsed and not when a copy
// is made. The root of each copy is named after the file without its folder and extension.
std::shared_ptr<ObjectTemplate> FieldTemplates::Parse(const std::string& bytes,
                                                      const AssetStore::AssetInfo& info) {
    auto field =
        std::make_shared<const FieldSpec>(ReadField(bytes, std::filesystem::path(info.file).stem().string()));
    // The builder holds the spec by shared pointer, so it outlives this call and the bytes it was
    // read from.
    return std::make_shared<ObjectTemplate>(
        info.address, [field](Transform* parent) { return BuildField(*field, parent); });
}

// Ties the kind to Parse; this has to happen before the store is asked for a field.
void FieldTemplates::Register() { AssetStore::RegisterKind<ObjectTemplate>(KIND, &FieldTemplates::Parse); }

}  // namespace Skirmora
