// Walks every loaded scene and the persistent scene, depth-first.
#include "TreeDump.h"

#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/ui/UiElements.h"

namespace app {
namespace {
// Turns the scenes into text lines, parents before children: Lines() starts Walk at each root
// object, and Walk adds the object's own line, then hands its path down as the prefix for its
// children. An inactive object is marked but not skipped, and its children are still walked.
void Walk(eng::GameObject& go, const std::string& prefix, std::vector<std::string>& out) {
    const std::string path = prefix.empty() ? go.name() : prefix + "/" + go.name();
    std::string line = path + (go.activeInHierarchy() ? " [active]" : " [inactive]");
    std::string comps;
    for (const auto& c : go.components()) {
        std::string name = c->TypeName();
        // Keeps only what follows the last "::", so "a::b::Label" is listed as "Label"; a name
        // without "::" stays whole.
        if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
        comps += (comps.empty() ? "" : ",") + name;
    }
    if (!comps.empty()) line += " " + comps;
    if (auto* text = go.GetComponent<eng::UiText>()) line += " \"" + text->text + "\"";
    if (auto* field = go.GetComponent<eng::UiInputField>()) line += " \"" + field->text() + "\"";
    out.push_back(line);
    for (eng::Transform* child : go.transform().children()) Walk(child->gameObject(), path, out);
}
}  // namespace

std::vector<std::string> TreeDump::Lines() {
    std::vector<std::string> out;
    std::vector<eng::Scene*> scenes = eng::SceneManager::LoadedScenes();
    // Appended last, so its objects close the dump after those of the loaded scenes.
    scenes.push_back(eng::SceneManager::PersistentScene());
    for (eng::Scene* scene : scenes) {
        out.push_back("# scene " + scene->name());
        for (eng::GameObject* root : scene->GetRootGameObjects()) Walk(*root, "", out);
    }
    return out;
}

}  // namespace app
