// A path the pilot asks for every frame, looked up once and then held: the screens' objects are built
// with their scenes and only shown or hidden, so the object found stays the answer while it lives.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/scene/Object.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace app {

class KnownPath {
public:
    // `path` as GameObjectPath::Find reads it; kept as a view, so it outlives the holder (a literal).
    explicit KnownPath(std::string_view path);

    // What GameObjectPath::Find(path) answers. The object found last is given again while it lives, still
    // has the path's names from its root down, its root still sits in the same scene, and the scenes
    // loaded and the game's state (which shows and hides the screens) are those it was found with; else
    // the path is looked up again. Finding nothing is never held: objects appear at any time.
    eng::GameObject* Find();

    // The game's state as Find keys it: screens are shown and hidden as the state changes.
    static std::int32_t Screen();

private:
    static constexpr std::size_t MOST_SCENES = 8;
    static constexpr std::size_t MOST_PARTS = 16;  // deeper paths are looked up every time
    struct Scenes {
        std::array<int, MOST_SCENES> handles{};
        std::size_t count = 0;
        bool tooMany = false;
        bool operator==(const Scenes& o) const {
            return count == o.count && !tooMany && !o.tooMany && handles == o.handles;
        }
    };
    static Scenes LoadedNow();
    // Whether `object` is reached by the path's names: from the path's first part (`fromScene` false)
    // or, with the scene named first, from its second; `root` is then the object's root.
    bool NamesMatch(const eng::GameObject& object, bool fromScene, const eng::GameObject** root) const;

    std::string_view path_;
    std::array<std::string_view, MOST_PARTS> parts_{};  // the path's names, empty ones left out
    std::size_t partCount_ = 0;
    bool holdable_ = true;
    eng::Ref<eng::GameObject> found_;
    const eng::Scene* rootScene_ = nullptr;
    bool fromScene_ = false;
    Scenes scenes_;
    std::int32_t screen_ = 0;
};

}  // namespace app
