// Holding a found object is checked against what a fresh look would read first: the object, its names up
// to the root, the root's scene, the scenes loaded and the screen shown.
#include "KnownPath.h"

#include <cstring>
#include <string>

#include "ScriptPlayer.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "match/MainGameModel.h"

namespace app {

namespace {
// Lengths first: most names that differ differ in length, and those that match are compared once.
bool SameName(const std::string& name, std::string_view part) {
    return name.size() == part.size() && std::memcmp(name.data(), part.data(), part.size()) == 0;
}
}  // namespace

KnownPath::KnownPath(std::string_view path) : path_(path) {
    // Split as the look splits it: "a//b" is "a/b".
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        if (const std::string_view part = path.substr(0, slash); !part.empty()) {
            if (partCount_ == MOST_PARTS) {
                holdable_ = false;
                break;
            }
            parts_[partCount_++] = part;
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
}

std::int32_t KnownPath::Screen() {
    return static_cast<std::int32_t>(Skirmora::MainGameModel::Instance()->State());
}

KnownPath::Scenes KnownPath::LoadedNow() {
    Scenes s;
    for (const eng::Scene* scene : eng::SceneManager::LoadedScenes()) {
        if (s.count == MOST_SCENES) {
            s.tooMany = true;
            break;
        }
        s.handles[s.count++] = scene->handle();
    }
    return s;
}

bool KnownPath::NamesMatch(const eng::GameObject& object, bool fromScene,
                           const eng::GameObject** root) const {
    // From the last name up: the object and each parent in turn, the root's name first (or second, after
    // its scene's).
    const std::size_t first = fromScene ? 1 : 0;
    if (partCount_ <= first) return false;
    const eng::GameObject* node = &object;
    for (std::size_t i = partCount_; i-- > first;) {
        if (!SameName(node->name(), parts_[i])) return false;
        const eng::Transform* parent = node->transform().parent();
        if (i == first) {
            if (parent) return false;
            break;
        }
        if (!parent) return false;
        node = &parent->gameObject();
    }
    *root = node;
    if (!fromScene) return true;
    const eng::Scene* scene = node->scene();
    return scene && SameName(scene->name(), parts_[0]);
}

eng::GameObject* KnownPath::Find() {
    const std::int32_t screen = Screen();
    if (eng::GameObject* held = found_.get(); held && screen == screen_) {
        const eng::GameObject* root = nullptr;
        if (NamesMatch(*held, fromScene_, &root) && root->scene() == rootScene_ && LoadedNow() == scenes_)
            return held;
    }
    found_ = nullptr;
    eng::GameObject* hit = GameObjectPath::Find(path_);
    if (!hit || !holdable_) return hit;
    // Which way the look reached it: from a root named first, or from the scene named first.
    const eng::GameObject* root = nullptr;
    if (NamesMatch(*hit, false, &root))
        fromScene_ = false;
    else if (NamesMatch(*hit, true, &root))
        fromScene_ = true;
    else
        return hit;  // not held: it could not be checked the next time
    found_ = hit;
    rootScene_ = root->scene();
    scenes_ = LoadedNow();
    screen_ = screen;
    return hit;
}

}  // namespace app
