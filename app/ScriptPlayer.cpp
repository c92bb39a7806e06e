// Script actions act through the same paths as a person: a click on a hidden or disabled button does nothing.
#include "ScriptPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "TreeDump.h"
#include "engine/core/base/JsonReader.h"
#include "engine/core/base/Trace.h"
#include "engine/core/debug/DebugPanel.h"
#include "engine/core/input/Input.h"
#include "engine/core/input/VirtualController.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/storage/RegularFile.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"
#include "engine/core/ui/UiScrollRect.h"

namespace app {
using nlohmann::json;

namespace {
// The parts of a path, as views into it: the pilot looks its buttons up every frame without the heap.
struct PathParts {
    // A fixed array avoids the heap, at the price of a depth limit. The items point into the
    // string given to Split, which must outlive them.
    static constexpr size_t MAX = 32;
    std::array<std::string_view, MAX> items;
    size_t count = 0;
    // Set when a path has more than 32 parts. The items then hold just its first 32, which could
    // name an ancestor of the wanted object, so a lookup must refuse such a path.
    bool tooDeep = false;
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    std::string_view operator[](size_t i) const { return items[i]; }
};

// Empty parts are dropped, so "/A//B/" splits into A and B.
PathParts Split(std::string_view path) {
    PathParts parts;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) {
            // Tested before storing and for non-empty parts alone: a path of exactly 32 parts with
            // a trailing slash still fits.
            if (parts.count == PathParts::MAX) {
                parts.tooDeep = true;
                break;
            }
            parts.items[parts.count++] = part;
        }
        // Leaving here is essential after the last part: npos + 1 wraps to 0, remove_prefix would
        // remove nothing and the loop would never end.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// Walks down one name per level, starting below `node`. With no parts left it returns `node`
// itself; a missing name makes node null, which ends the loop. The first child with a matching
// name is taken and not reconsidered, so a later sibling of the same name is not searched.
eng::GameObject* Descend(eng::GameObject* node, const PathParts& parts, size_t from) {
    for (size_t i = from; node && i < parts.size(); ++i) {
        eng::GameObject* next = nullptr;
        for (eng::Transform* c : node->transform().children())
            if (c->gameObject().name() == parts[i]) {
                next = &c->gameObject();
                break;
            }
        node = next;
    }
    return node;
}

// The caller must make sure parts[from] exists. Roots that share a name are tried in turn until
// one contains the rest of the path, unlike same-named children in Descend.
eng::GameObject* FindUnderRoots(const eng::Scene* scene, const PathParts& parts, size_t from) {
    if (!scene) return nullptr;
    for (eng::GameObject* root : scene->GetRootGameObjects())
        if (root->name() == parts[from])
            if (eng::GameObject* hit = Descend(root, parts, from + 1)) return hit;
    return nullptr;
}

// The byte offset of the first byte that is not part of a well-formed UTF-8 sequence, or npos.
size_t FirstInvalidUtf8(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    // i always stands on the first byte of a sequence, so a bad later byte is reported at the
    // sequence's start.
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // C0 and C1 are left out because they could only begin overlong forms of ASCII.
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;  // no overlong forms
            if (c == 0xED) hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
        } else {
            return i;
        }
        // The length test comes first, so a sequence cut off by the end of the line is refused
        // before its missing bytes are read. With the narrowed ranges, E0 80 80 fails here since
        // its second byte must be at least A0.
        if (i + len > n || s[i + 1] < lo || s[i + 1] > hi) return i;
        // Bytes after the second have no special cases and take the full range 80 to BF.
        for (size_t k = 2; k < len; ++k)
            if (s[i + k] < 0x80 || s[i + k] > 0xBF) return i;
        i += len;
    }
    return std::string::npos;
}

}  // namespace

// Loaded scenes are searched before the persistent one, and a reading of the first part as a scene
// name comes last, so a root object that happens to be named like a scene wins if the rest of the
// path fits. Inactive objects are not filtered out; callers check that themselves.
eng::GameObject* GameObjectPath::Find(std::string_view path) {
    const PathParts parts = Split(path);
    if (parts.empty() || parts.tooDeep) return nullptr;
    for (eng::Scene* scene : eng::SceneManager::LoadedScenes())
        if (eng::GameObject* hit = FindUnderRoots(scene, parts, 0)) return hit;
    if (eng::GameObject* hit = FindUnderRoots(eng::SceneManager::PersistentScene(), parts, 0)) return hit;
    // "SceneName/Root/..." also works.
    if (parts.size() >= 2)
        for (eng::Scene* scene : eng::SceneManager::LoadedScenes())
            if (scene->name() == parts[0])
                if (eng::GameObject* hit = FindUnderRoots(scene, parts, 1)) return hit;
    return nullptr;
}

// The file name doubles as the script's name in later error messages.
bool ScriptPlayer::Load(const std::string& file, std::string& error) {
    std::string text, problem;
    if (eng::RegularFile::Read(file, MAX_FILE_BYTES, text, problem) != eng::RegularFile::Status::Read) {
        error = "cannot read script " + file + ": " + problem;
        return false;
    }
    return LoadText(text, file, error);
}

// Checks the script line by line and stops at the first bad one, so most mistakes show before
// anything runs. Run relies on these checks when it reads fields without testing their types. New
// actions are added to those already held, and lines accepted before an error stay in actions_.
bool ScriptPlayer::LoadText(const std::string& text, const std::string& name, std::string& error) {
    name_ = name;
    std::stringstream ss(text);
    std::string line;
    int number = 0;
    while (std::getline(ss, line)) {
        // Counted before blank lines are skipped, so the reported number matches the line in the
        // file.
        ++number;
        // The \r lets the blank lines of a file with Windows line ends pass, as getline removes
        // only the \n.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto where = [&] { return name + " line " + std::to_string(number) + ": "; };
        if (line.size() > MAX_LINE_BYTES)
            return error = where() + "longer than " + std::to_string(MAX_LINE_BYTES) + " bytes", false;
        // The offset counts from 0 and the message from 1: a bad first byte is reported as byte 1.
        if (const size_t bad = FirstInvalidUtf8(line); bad != std::string::npos)
            return error = where() + "invalid UTF-8 at byte " + std::to_string(bad + 1), false;
        json j;
        std::string why;
        // The bounded reader: a line nested without end would otherwise exhaust the stack when copied.
        if (!eng::JsonReader::TryParseUnordered(line, j, why))
            return error = where() + "not valid JSON: " + why, false;
        if (!j.is_object()) return error = where() + "not a JSON object", false;
        // contains must come first, since operator[] on a non-const json object inserts a null for
        // a missing key.
        if (!j.contains("at") || !j["at"].is_number() || j["at"].get<double>() < 0)
            return error = where() + "\"at\" must be a number of seconds", false;
        const bool click = j.contains("click"), type = j.contains("type"), touch = j.contains("touch"),
                   quit = j.contains("quit"), snap = j.contains("snapshot"), scroll = j.contains("scroll"),
                   debug = j.contains("debug"), stick = j.contains("stick"), button = j.contains("button");
        // The flags add up as 0 or 1. A line with both click and touch gives 2 and one with no
        // action gives 0; both are refused. Run depends on there being exactly one.
        if (click + type + touch + quit + snap + scroll + debug + stick + button != 1)
            return error = where() +
                           "needs exactly one of click, type, touch, scroll, stick, button, snapshot, debug, "
                           "quit",
                   false;
        if (stick) {
            const json& s = j["stick"];
            float x = 0.0f, y = 0.0f;
            // The shape is tested before s[0] and s[1] are read. Each axis is limited on its own,
            // so [1, 1] is accepted.
            if (!s.is_array() || s.size() != 2 || !eng::JsonReader::Float(s[0], x) ||
                !eng::JsonReader::Float(s[1], y) || std::abs(x) > 1.0f || std::abs(y) > 1.0f)
                return error = where() + "\"stick\" needs [x, y], each a number from -1 to 1 (right, up)",
                       false;
        }
        if (button && j["button"] != "A" && j["button"] != "B")
            return error = where() + "\"button\" must be A or B", false;
        if (scroll && (!j["scroll"].is_string() || !j.contains("by") || !j["by"].is_number()))
            return error = where() + "\"scroll\" needs a scroll view's path and a number \"by\"", false;
        if (debug && !j["debug"].is_string())
            return error = where() + "\"debug\" must name a debug option", false;
        // A missing value is fine at this point: whether one is needed depends on the option's
        // kind, which RunDebug looks up when the action runs.
        if (debug && j.contains("value") && !j["value"].is_number() && !j["value"].is_boolean())
            return error = where() + "a debug \"value\" must be a number or true/false", false;
        if (click && !j["click"].is_string())
            return error = where() + "\"click\" must be an object path", false;
        if (type && (!j["type"].is_string() || !j.contains("text") || !j["text"].is_string()))
            return error = where() + "\"type\" needs an object path and a \"text\" string", false;
        if (touch) {
            // A phase that is not a string becomes an empty one, which the next test refuses, so
            // get never sees the wrong type.
            const auto phase = j["touch"].is_string() ? j["touch"].get<std::string>() : "";
            if (phase != "down" && phase != "move" && phase != "up")
                return error = where() + "\"touch\" must be down, move or up", false;
            // x and y are read here just to check them; Run reads them again from the stored line.
            // An "up" needs a position as well.
            float x = 0.0f, y = 0.0f;
            if (!j.contains("x") || !eng::JsonReader::Float(j["x"], x) || !j.contains("y") ||
                !eng::JsonReader::Float(j["y"], y))
                return error = where() + "a touch needs numeric x and y (canvas units)", false;
        }
        // The line number travels with the action because sorting loses the file order, and errors
        // at run time still have to point to the line.
        actions_.push_back({number, j["at"].get<double>(), j});
    }
    // Lines may be written in any order of time. The sort must be stable: a touch down and up both
    // at 2.0 have to run as written.
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const Action& a, const Action& b) { return a.at < b.at; });
    return true;
}

// Runs the due actions in order, several in one call if need be, with next_ marking the first that
// has not run. The 1e-6 absorbs rounding in the summed game time: an action at 1.0 already runs at
// 0.9999995.
bool ScriptPlayer::RunDue(double gameTime, std::string& error) {
    while (next_ < actions_.size() && actions_[next_].at <= gameTime + 1e-6) {
        // The debug options are registered once the first scene has loaded, at the end of the first frame:
        // a debug action due before then waits for them, and the actions after it keep their order.
        if (actions_[next_].body.contains("debug") && eng::DebugPanel::Containers().empty()) return true;
        // On failure next_ stays put, so another call would try the same action again.
        if (!Run(actions_[next_], error)) return false;
        ++next_;
    }
    return true;
}

// LoadText guarantees a single action key, so the order of these tests does not choose between
// actions; click and type come last because they share the object lookup. False means the script
// is wrong, such as a path that finds nothing. A target that can't be used at the moment is traced
// and counts as done.
bool ScriptPlayer::Run(const Action& a, std::string& error) {
    const json& j = a.body;
    auto where = [&] { return name_ + " line " + std::to_string(a.line) + ": "; };
    if (j.contains("quit")) {
        // This sets a flag and nothing more; other actions due in the same RunDue call still run.
        quit_ = true;
        return true;
    }
    if (j.contains("snapshot")) {
        eng::Trace::Emit("tree", {{"lines", TreeDump::Lines()}});
        return true;
    }
    if (j.contains("debug")) return RunDebug(a, error);
    if (j.contains("touch")) {
        const std::string phase = j["touch"];
        const eng::Vec2 canvas(j["x"].get<float>(), j["y"].get<float>());
        // Converted when the action runs, so the canvas position follows the screen fit of that
        // moment.
        const eng::Vec2 screen = eng::CanvasFit::ForScreen().ToScreen(canvas);
        // "down" and "move" send the same thing, finger 0 pressed at a position; the released
        // state comes from "up" alone.
        eng::Input::SetFinger(0, phase != "up", screen);
        return true;
    }
    if (j.contains("scroll")) return Scroll(a, error);
    if (j.contains("stick")) {
        eng::VirtualController::SetStick(eng::Vec2(j["stick"][0].get<float>(), j["stick"][1].get<float>()));
        return true;
    }
    if (j.contains("button")) {
        // Anything but A means B here, which holds because LoadText admits no other name.
        eng::VirtualController::Press(j["button"] == "A" ? eng::PadButton::A : eng::PadButton::B);
        return true;
    }
    const std::string path =
        j.contains("click") ? j["click"].get<std::string>() : j["type"].get<std::string>();
    eng::GameObject* target = GameObjectPath::Find(path);
    if (!target) return error = where() + "no object at path \"" + path + "\"", false;
    // Returns true so that the script goes on, and leaves the line, path and reason in the trace
    // to explain why nothing happened.
    auto skipped = [&](const char* why) {
        eng::Trace::Emit("script_skipped", {{"line", a.line}, {"path", path}, {"reason", why}});
        return true;
    };
    if (j.contains("click")) {
        if (auto* b = target->GetComponent<eng::UiButton>()) {
            // The reason is worked out after Click has refused: an active button must have been
            // refused for not being interactable.
            if (!b->Click()) return skipped(b->isActiveAndEnabled() ? "not interactable" : "inactive");
            return true;
        }
        if (auto* t = target->GetComponent<eng::UiToggle>()) {
            if (!t->Click()) return skipped("inactive");
            return true;
        }
        return error = where() + "\"" + path + "\" is not a button or toggle", false;
    }
    auto* field = target->GetComponent<eng::UiInputField>();
    if (!field) return error = where() + "\"" + path + "\" is not an input field", false;
    // The input field is tested here before its text is touched. Both causes are traced as
    // "inactive", unlike for a button.
    if (!field->isActiveAndEnabled() || !field->interactable) return skipped("inactive");
    field->SetText(j["text"].get<std::string>());
    // Ending the edit has to follow SetText, so that it closes an edit which already holds the new
    // text.
    field->EndEdit();
    return true;
}

bool ScriptPlayer::Scroll(const Action& a, std::string& error) {
    const std::string path = a.body["scroll"];
    eng::GameObject* target = GameObjectPath::Find(path);
    auto* scroll = target ? target->GetComponent<eng::UiScrollRect>() : nullptr;
    // A missing object and an object without a scroll view share this one message, and both stop
    // the script.
    if (!scroll)
        return error =
                   name_ + " line " + std::to_string(a.line) + ": no scroll view at path \"" + path + "\"",
               false;
    // A hidden scroll view is skipped like a hidden button: traced, left alone and not treated as
    // an error.
    if (!scroll->isActiveAndEnabled()) {
        eng::Trace::Emit("script_skipped", {{"line", a.line}, {"path", path}, {"reason", "inactive"}});
        return true;
    }
    scroll->ScrollBy(a.body["by"].get<float>());
    return true;
}

// Looks the option up by name and applies the value rule of its kind. These checks can't be made
// in LoadText, because the options are registered only after the first scene has loaded; a wrong
// name or value therefore stops the run when the action is due.
bool ScriptPlayer::RunDebug(const Action& a, std::string& error) {
    const json& j = a.body;
    auto fail = [&](const std::string& why) {
        error = name_ + " line " + std::to_string(a.line) + ": " + why;
        return false;
    };
    const std::string member = j["debug"].get<std::string>();
    const eng::DebugOption* option = eng::DebugPanel::Find(member);
    if (!option) return fail("no debug option \"" + member + "\"");
    const bool hasValue = j.contains("value");
    switch (option->kind) {
        case eng::DebugOption::Kind::Action:
            // A value given to an action is an error rather than being ignored.
            if (hasValue) return fail("debug option \"" + member + "\" is an action and takes no value");
            eng::DebugPanel::Press(*option);
            return true;
        case eng::DebugOption::Kind::Number:
            // JSON booleans are not numbers, so true is refused here, just as 1 is refused for a
            // toggle below.
            if (!hasValue || !j["value"].is_number())
                return fail("debug option \"" + member + "\" needs a numeric \"value\"");
            eng::DebugPanel::SetNumber(*option, j["value"].get<float>());
            return true;
        case eng::DebugOption::Kind::Toggle:
            if (!hasValue || !j["value"].is_boolean())
                return fail("debug option \"" + member + "\" needs a \"value\" of true or false");
            eng::DebugPanel::SetToggle(*option, j["value"].get<bool>());
            return true;
    }
    // Reached only by a kind outside the three cases, which then does nothing and counts as done.
    return true;
}

}  // namespace app
