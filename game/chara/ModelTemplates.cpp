// Character models from files: primitive parts, their materials and the animator on the model's root.
#include "chara/ModelTemplates.h"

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

// Reads a character model file into a checked, read-only description and builds scene objects from
// it. Parse runs ReadModel once, which reads the animator controller, then the materials, then the
// parts, since each part is checked against the material names. The resulting template keeps the
// description and, for each copy, makes a root with an animator, a fresh set of materials and the
// tree of parts through BuildPart. Meshes and the controller are shared between copies, the
// materials are not. Meshes are also shared between models, through a table guarded by a mutex.
struct PartSpec {
    std::string name;
    std::shared_ptr<const MeshData> mesh;
    std::string material;
    Vec3 position{0};
    Quat rotation = QuatIdentity();
    Vec3 scale{1};
    std::vector<PartSpec> children;
};

// One file's content. After ReadModel it is held as const and shared by every copy's build, so the
// materials here are patterns to copy from and not the ones a renderer gets.
struct ModelSpec {
    std::string name;
    std::shared_ptr<AnimatorController> controller;
    std::map<std::string, Material> materials;
    std::vector<PartSpec> parts;
};

// Parts of equal shape and measures, within a model or across models (feet, heads, the spheres of a
// halo), share one mesh and so one GPU copy; a mesh no model uses any more goes.
std::mutex sharedMeshesMutex;
// Weak pointers, so the table keeps no mesh alive; the parts that use a mesh own it. Touch it only
// with sharedMeshesMutex held.
std::map<std::string, std::weak_ptr<const MeshData>> sharedMeshes;

// Builds the mesh first and looks for an equal one afterwards, so on a match the new one is simply
// dropped. The geometry is made outside the lock, which then covers little more than the table
// lookup and the new entry.
std::shared_ptr<const MeshData> ReadMesh(const Json& j, const std::string& path) {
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
    std::string key = type;
    // The measures are joined in this fixed order and not in the file's, so a capsule listing
    // height before radius still shares. A sphere of radius 0.5 gets the key "sphere radius=0.5";
    // the type in front keeps a capsule and a cylinder of equal measures apart.
    for (const char* measure : {"size", "radius", "height", "eyeRadius", "spacing"})
        if (j.contains(measure)) key += std::string(" ") + measure + "=" + j[measure].dump();
    // Templates may be read on a loading thread.
    const std::lock_guard<std::mutex> lock(sharedMeshesMutex);
    // A new key creates an empty slot and a mesh no longer used leaves an expired one; lock()
    // gives null for both, and the new mesh then fills the slot.
    std::weak_ptr<const MeshData>& slot = sharedMeshes[key];
    if (std::shared_ptr<const MeshData> made = slot.lock()) return made;
    // Nothing changes a model's meshes after this, so the window may free their arrays once uploaded.
    auto made = std::make_shared<MeshData>(std::move(mesh));
    made->AllowRelease();
    slot = made;
    return made;
}

// Only the colour is required; an omitted emission, rim or lit keeps what Material::Solid set.
Material ReadMaterial(const std::string& name, const Json& j, const std::string& path) {
    ContentJson::CheckObject(j, path, {"color", "emission", "rim", "lit"});
    Material m =
        Material::Solid(name, ContentJson::Colour(ContentJson::Member(j, path, "color"), path + "/color"));
    if (j.contains("emission")) m.emission = ContentJson::Colour(j["emission"], path + "/emission");
    if (j.contains("rim")) m.rim = ContentJson::Number(j["rim"], path + "/rim");
    if (j.contains("lit")) m.lit = ContentJson::Bool(j["lit"], path + "/lit");
    return m;
}

// Calls itself for the children and passes the path down, so a fault names its exact place, such
// as /parts/0/children/2/mesh/radius.
PartSpec ReadPart(const Json& j, const std::string& path, const ModelSpec& model) {
    ContentJson::CheckObject(j, path,
                             {"name", "mesh", "material", "position", "rotation", "scale", "children"});
    PartSpec part;
    part.name = ContentJson::String(ContentJson::Member(j, path, "name"), path + "/name");
    if (part.name.empty()) ContentJson::Fail(path + "/name", "a part needs a name");
    part.mesh = ReadMesh(ContentJson::Member(j, path, "mesh"), path + "/mesh");
    part.material = ContentJson::String(ContentJson::Member(j, path, "material"), path + "/material");
    // Checked here so that materials.at in BuildPart finds the name; model.materials must be
    // filled before a part is read.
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
    // Reading and parsing both report through error, so a missing controller file and a malformed
    // one both fail as /controller, while the model is loading and not at the first copy.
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

using MaterialSet = std::map<std::string, std::shared_ptr<Material>>;

// Position, rotation and scale are local to the parent, so moving a part carries its children
// along. Parts naming the same material share one object within a copy, so changing it changes
// them all.
void BuildPart(const PartSpec& partLayout, Transform* parent, const MaterialSet& materials) {
    GameObject* go = GameObject::Create(partLayout.name, parent);
    Transform& tr = go->transform();
    tr.SetLocalPosition(partLayout.position);
    tr.SetLocalRotation(partLayout.rotation);
    tr.SetLocalScale(partLayout.scale);
    // The face's blink is a blend shape, which the character looks for on a skinned renderer.
    MeshRenderer* renderer = partLayout.mesh->blendShapes.empty() ? go->AddComponent<MeshRenderer>()
                                                                  : go->AddComponent<SkinnedMeshRenderer>();
    renderer->mesh = partLayout.mesh;
    renderer->SetMaterial(materials.at(partLayout.material));
    for (const PartSpec& child : partLayout.children) BuildPart(child, &tr, materials);
}

}  // namespace

std::shared_ptr<ObjectTemplate> ModelTemplates::Parse(const std::string& bytes,
                                                      const AssetStore::AssetInfo& info) {
    // The name is the file's stem: models/Fox.json would give copies called Fox. The lambda below
    // holds the model by shared pointer, so the description lives as long as the template can
    // still build.
    auto model =
        std::make_shared<const ModelSpec>(ReadModel(bytes, std::filesystem::path(info.file).stem().string()));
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

// Loads of this kind go through Parse above, so call this before the first model is loaded.
void ModelTemplates::Register() { AssetStore::RegisterKind<ObjectTemplate>(KIND, &ModelTemplates::Parse); }

}  // namespace Skirmora
