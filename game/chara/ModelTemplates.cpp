// Character models from files: primitive parts, their materials and the animator on the model's root.
#include "chara/ModelTemplates.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "common/ContentJson.h"
#include "engine/core/anim/Animator.h"
#include "engine/core/anim/AnimatorController.h"
#include "engine/core/base/AssetPaths.h"
#include "engine/core/render/MeshFactory.h"
#include "engine/core/render/SkinnedMeshRenderer.h"

namespace Skirmora {
using namespace eng;
using Json = ContentJson::Json;

namespace {

struct PartSpec {
    std::string name;
    // What the part draws: its own mesh, the merged mesh of its material's parts (the first of them), or
    // nothing (merged into another part's).
    std::shared_ptr<const MeshData> mesh;
    std::string meshKey;  // the shape and measures, for sharing; empty for a merged mesh
    std::string material;
    Vec3 position{0};
    Quat rotation = QuatIdentity();
    Vec3 scale{1};
    std::vector<PartSpec> children;
};

struct ModelSpec {
    std::string name;
    std::shared_ptr<AnimatorController> controller;
    std::map<std::string, Material> materials;
    std::vector<PartSpec> parts;
};

std::shared_ptr<const MeshData> ReadMesh(const Json& j, const std::string& path, std::string& shareKey) {
    const std::string type = ContentJson::String(ContentJson::Member(j, path, "type"), path + "/type");
    auto positive = [&](const char* key) {
        return ContentJson::Positive(ContentJson::Member(j, path, key), path + "/" + key);
    };
    MeshData mesh;
    if (type == "box") {
        ContentJson::CheckObject(j, path, {"type", "size"});
        const Vec3 size = ContentJson::Vec3(ContentJson::Member(j, path, "size"), path + "/size");
        if (size.x <= 0 || size.y <= 0 || size.z <= 0)
            ContentJson::Fail(path + "/size", "every side must be above 0");
        mesh = MeshFactory::Box(size);
    } else if (type == "sphere") {
        ContentJson::CheckObject(j, path, {"type", "radius"});
        mesh = MeshFactory::Sphere(positive("radius"));
    } else if (type == "capsule" || type == "cylinder" || type == "hexPrism") {
        ContentJson::CheckObject(j, path, {"type", "radius", "height"});
        const float radius = positive("radius"), height = positive("height");
        mesh = type == "capsule"    ? MeshFactory::Capsule(radius, height)
               : type == "cylinder" ? MeshFactory::Cylinder(radius, height)
                                    : MeshFactory::HexPrism(radius, height);
    } else if (type == "eyes") {
        ContentJson::CheckObject(j, path, {"type", "eyeRadius", "spacing"});
        mesh = MeshFactory::Eyes(positive("eyeRadius"), positive("spacing"));
    } else {
        ContentJson::Fail(path + "/type", "unknown mesh type \"" + type + "\"");
    }
    // The measures as read, so equal numbers give equal keys.
    shareKey = type;
    for (const char* measure : {"size", "radius", "height", "eyeRadius", "spacing"})
        if (j.contains(measure)) shareKey += std::string(" ") + measure + "=" + j[measure].dump();
    // Nothing changes a model's meshes after this, so the window may free their arrays once uploaded.
    auto made = std::make_shared<MeshData>(std::move(mesh));
    made->AllowRelease();
    return made;
}

Material ReadMaterial(const std::string& name, const Json& j, const std::string& path) {
    ContentJson::CheckObject(j, path, {"color", "emission", "rim", "lit"});
    Material m =
        Material::Solid(name, ContentJson::Colour(ContentJson::Member(j, path, "color"), path + "/color"));
    if (j.contains("emission")) m.emission = ContentJson::Colour(j["emission"], path + "/emission");
    if (j.contains("rim")) m.rim = ContentJson::Number(j["rim"], path + "/rim");
    if (j.contains("lit")) m.lit = ContentJson::Bool(j["lit"], path + "/lit");
    return m;
}

PartSpec ReadPart(const Json& j, const std::string& path, const ModelSpec& model) {
    ContentJson::CheckObject(j, path,
                             {"name", "mesh", "material", "position", "rotation", "scale", "children"});
    PartSpec part;
    part.name = ContentJson::String(ContentJson::Member(j, path, "name"), path + "/name");
    if (part.name.empty()) ContentJson::Fail(path + "/name", "a part needs a name");
    part.mesh = ReadMesh(ContentJson::Member(j, path, "mesh"), path + "/mesh", part.meshKey);
    part.material = ContentJson::String(ContentJson::Member(j, path, "material"), path + "/material");
    if (!model.materials.count(part.material))
        ContentJson::Fail(path + "/material", "no material named \"" + part.material + "\"");
    if (j.contains("position")) part.position = ContentJson::Vec3(j["position"], path + "/position");
    if (j.contains("rotation")) {
        const Vec3 euler = ContentJson::Vec3(j["rotation"], path + "/rotation");
        part.rotation = QuatFromEulerDegrees(euler.x, euler.y, euler.z);
    }
    if (j.contains("scale")) part.scale = ContentJson::Vec3(j["scale"], path + "/scale");
    if (j.contains("children")) {
        const Json& children = ContentJson::Array(j["children"], path + "/children");
        for (size_t i = 0; i < children.size(); ++i)
            part.children.push_back(ReadPart(children[i], path + "/children/" + std::to_string(i), model));
    }
    return part;
}

ModelSpec ReadModel(const std::string& bytes, const std::string& name) {
    const Json doc = ContentJson::Parse(bytes);
    ContentJson::CheckObject(doc, "", {"controller", "materials", "parts"});
    ModelSpec model;
    model.name = name;

    const std::string controllerFile =
        ContentJson::String(ContentJson::Member(doc, "", "controller"), "/controller");
    std::string text, error;
    if (!AssetPaths::ReadText(controllerFile, text, error)) ContentJson::Fail("/controller", error);
    model.controller = AnimatorController::Parse(text, "assets/" + controllerFile, error);
    if (!model.controller) ContentJson::Fail("/controller", error);

    const Json& materials = ContentJson::Member(doc, "", "materials");
    if (!materials.is_object()) ContentJson::Fail("/materials", "expected an object");
    for (const auto& [key, value] : materials.items())
        model.materials.emplace(key, ReadMaterial(key, value, "/materials/" + key));

    const Json& parts = ContentJson::Array(ContentJson::Member(doc, "", "parts"), "/parts");
    if (parts.empty()) ContentJson::Fail("/parts", "a model needs at least one part");
    for (size_t i = 0; i < parts.size(); ++i)
        model.parts.push_back(ReadPart(parts[i], "/parts/" + std::to_string(i), model));
    return model;
}

// Parts of one material never move against each other (nothing animates a part on its own), so they are
// drawn as one mesh: a fighter of eight parts takes four draws, one with a twelve-sphere halo four instead
// of seventeen. The face keeps its own renderer for its blink. Round parts carry coarser levels, so the
// merged mesh gets levels too: level k joins every part's k-th level and is used only where each part
// alone would already be at level k or coarser (the merge never costs the picture detail).
struct MergePart {
    PartSpec* part;
    Mat4 toFirst;  // the part's space into the first part's
    float radius;  // the part's bounding radius in the first part's space
};

Mat4 LocalMatrix(const PartSpec& p) {
    return glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(p.rotation) *
           glm::scale(Mat4(1.0f), p.scale);
}

// As the renderer measures it: from the middle of the box to the farthest vertex.
float BoundsRadius(const MeshData& m) {
    const Vec3 centre = (m.BoundsMin() + m.BoundsMax()) * 0.5f;
    float radius = 0.0f;
    for (const MeshVertex& v : m.vertices) radius = std::max(radius, glm::length(v.position - centre));
    return radius;
}

float MaxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

const MeshData& LevelOf(const MeshData& mesh, int k) {
    const MeshData* level = &mesh;
    for (int i = 0; i < k && level->Coarser() != nullptr; ++i) level = level->Coarser();
    return *level;
}

int LevelCount(const MeshData& mesh) {
    int count = 0;
    for (const MeshData* level = mesh.Coarser(); level != nullptr; level = level->Coarser()) ++count;
    return count;
}

std::shared_ptr<MeshData> MergeGroup(const std::vector<MergePart>& group) {
    int levels = 0;
    for (const MergePart& g : group) levels = std::max(levels, LevelCount(*g.part->mesh));
    std::vector<std::shared_ptr<MeshData>> merged;
    for (int k = 0; k <= levels; ++k) {
        auto mesh = std::make_shared<MeshData>();
        mesh->name = group.front().part->name;
        for (const MergePart& g : group) mesh->Append(LevelOf(*g.part->mesh, k), g.toFirst);
        merged.push_back(std::move(mesh));
    }
    const float whole = BoundsRadius(*merged.front());
    // Below `below[k]` pixels of the merged radius every part is small enough for its own level k.
    std::vector<float> below(static_cast<std::size_t>(levels) + 1, 0.0f);
    for (int k = 1; k <= levels; ++k) {
        float least = k > 1 ? below[static_cast<std::size_t>(k) - 1] : 1e30f;
        for (const MergePart& g : group) {
            if (LevelCount(*g.part->mesh) < k) continue;
            const float own = LevelOf(*g.part->mesh, k - 1).CoarserBelowPixels();
            least = std::min(least, own * whole / std::max(g.radius, 1e-6f));
        }
        below[static_cast<std::size_t>(k)] = least;
    }
    // Coarsest first, so each level can point at the next coarser one; the levels are only drawn.
    for (int k = levels; k >= 0; --k) {
        MeshData& mesh = *merged[static_cast<std::size_t>(k)];
        if (k < levels)
            mesh.SetCoarser(merged[static_cast<std::size_t>(k) + 1], below[static_cast<std::size_t>(k) + 1]);
        mesh.AllowRelease();
    }
    return merged.front();
}

void CollectMergeable(std::vector<PartSpec>& parts, const Mat4& parent,
                      std::map<std::string, std::vector<std::pair<PartSpec*, Mat4>>>& byMaterial,
                      std::vector<std::string>& order) {
    for (PartSpec& part : parts) {
        const Mat4 toRoot = parent * LocalMatrix(part);
        // A blend shape is the part's own (the blink); a flattened part cannot be placed in another's space.
        if (part.mesh->blendShapes.empty() && std::abs(glm::determinant(glm::mat3(toRoot))) > 1e-12f) {
            auto& group = byMaterial[part.material];
            if (group.empty()) order.push_back(part.material);
            group.emplace_back(&part, toRoot);
        }
        CollectMergeable(part.children, toRoot, byMaterial, order);
    }
}

void MergeParts(ModelSpec& model) {
    std::map<std::string, std::vector<std::pair<PartSpec*, Mat4>>> byMaterial;
    std::vector<std::string> order;
    CollectMergeable(model.parts, Mat4(1.0f), byMaterial, order);
    for (const std::string& material : order) {
        const auto& found = byMaterial[material];
        if (found.size() < 2) continue;
        const Mat4 fromRoot = glm::inverse(found.front().second);
        std::vector<MergePart> group;
        for (const auto& [part, toRoot] : found) {
            const Mat4 toFirst = fromRoot * toRoot;
            group.push_back({part, toFirst, BoundsRadius(*part->mesh) * MaxScale(toFirst)});
        }
        std::shared_ptr<MeshData> merged = MergeGroup(group);
        for (const MergePart& g : group) {
            g.part->mesh = nullptr;
            g.part->meshKey.clear();
        }
        group.front().part->mesh = std::move(merged);
    }
}

// Parts of equal shape and measures that keep a mesh of their own, within a model or across models, share
// one mesh and so one GPU copy; a mesh no model uses any more goes. The merge above reads the parts' own
// fresh meshes: a shared one may have been uploaded and freed in the window.
std::mutex sharedMeshesMutex;
std::map<std::string, std::weak_ptr<const MeshData>> sharedMeshes;

void ShareMeshes(std::vector<PartSpec>& parts) {
    for (PartSpec& part : parts) {
        if (part.mesh && !part.meshKey.empty()) {
            const std::lock_guard<std::mutex> lock(sharedMeshesMutex);
            std::weak_ptr<const MeshData>& slot = sharedMeshes[part.meshKey];
            if (std::shared_ptr<const MeshData> made = slot.lock()) {
                part.mesh = std::move(made);
            } else {
                slot = part.mesh;
            }
        }
        ShareMeshes(part.children);
    }
}

using MaterialSet = std::map<std::string, std::shared_ptr<Material>>;

void BuildPart(const PartSpec& partLayout, Transform* parent, const MaterialSet& materials) {
    GameObject* go = GameObject::Create(partLayout.name, parent);
    Transform& tr = go->transform();
    tr.SetLocalPosition(partLayout.position);
    tr.SetLocalRotation(partLayout.rotation);
    tr.SetLocalScale(partLayout.scale);
    if (partLayout.mesh) {
        // The face's blink is a blend shape, which the character looks for on a skinned renderer.
        MeshRenderer* renderer = partLayout.mesh->blendShapes.empty()
                                     ? go->AddComponent<MeshRenderer>()
                                     : go->AddComponent<SkinnedMeshRenderer>();
        renderer->mesh = partLayout.mesh;
        renderer->SetMaterial(materials.at(partLayout.material));
    }
    for (const PartSpec& child : partLayout.children) BuildPart(child, &tr, materials);
}

}  // namespace

std::shared_ptr<ObjectTemplate> ModelTemplates::Parse(const std::string& bytes,
                                                      const AssetStore::AssetInfo& info) {
    ModelSpec spec = ReadModel(bytes, std::filesystem::path(info.file).stem().string());
    MergeParts(spec);
    ShareMeshes(spec.parts);
    auto model = std::make_shared<const ModelSpec>(std::move(spec));
    return std::make_shared<ObjectTemplate>(info.address, [model](Transform* parent) {
        GameObject* root = GameObject::Create(model->name, parent);
        root->AddComponent<Animator>()->SetController(model->controller);
        // Each copy owns its materials, so a flash or a swap on one fighter leaves the others alone.
        MaterialSet materials;
        for (const auto& [key, m] : model->materials) materials.emplace(key, std::make_shared<Material>(m));
        for (const PartSpec& part : model->parts) BuildPart(part, &root->transform(), materials);
        return root;
    });
}

void ModelTemplates::Register() { AssetStore::RegisterKind<ObjectTemplate>(KIND, &ModelTemplates::Parse); }

}  // namespace Skirmora
