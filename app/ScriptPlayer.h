// Timed actions from a script file, one JSON object per line, played at the start of the frame whose game
// time reaches their "at": click, type, touch down/move/up, scroll, stick and button (the virtual gamepad),
// snapshot, debug (a debug panel option by its member name), quit.
#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
}

namespace app {

class ScriptPlayer {
public:
    // A script is a few hundred short lines; anything far beyond is not one.
    static constexpr size_t MAX_FILE_BYTES = 16 << 20;
    static constexpr size_t MAX_LINE_BYTES = 64 << 10;

    // Reads and checks every line; false with `error` naming the line and its problem on a malformed one,
    // or the file's problem when it is not a regular file of at most MAX_FILE_BYTES.
    bool Load(const std::string& file, std::string& error);
    bool LoadText(const std::string& text, const std::string& name, std::string& error);
    // Runs the actions that are due; false with `error` when one names an object that does not exist.
    bool RunDue(double gameTime, std::string& error);
    bool quitRequested() const { return quit_; }
    bool finished() const { return next_ >= actions_.size(); }

private:
    struct Action {
        int line = 0;
        double at = 0;
        nlohmann::json body;
    };
    bool Run(const Action& a, std::string& error);
    // Moves a scroll view's content by "by" canvas units (positive shows what lies further down).
    bool Scroll(const Action& a, std::string& error);
    bool RunDebug(const Action& a, std::string& error);
    std::string name_;
    std::vector<Action> actions_;
    size_t next_ = 0;
    bool quit_ = false;
};

// Finds an object by path: the first part names a root object (or a scene), the rest child names.
class GameObjectPath {
public:
    static eng::GameObject* Find(std::string_view path);
};

}  // namespace app
