// One pass over JSON text keeps the nesting bound and finds numbers out of range before the parser sees them.
#include "engine/core/base/JsonReader.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace eng {
namespace {

// Walks the text as far as its shape goes, tracking the JSON pointer of the value being read. It never
// judges syntax (the parser does); it only sees what the parser would not bound or would not place.
class Scanner {
public:
    // Called at the start of every value with its pointer and place; returning true stops the walk.
    using OnValue = std::function<bool(const std::string& pointer, int line, int column)>;

    // Holds only a view, so the text must outlive the scanner. A null callback turns the walk into
    // a pure check for problems.
    Scanner(std::string_view text, OnValue onValue) : text_(text), onValue_(std::move(onValue)) {}

    // The first problem found ("" when none).
    std::string Run() {
        // String() and Number() stop on the last character they consumed, so this increment steps
        // just past the token.
        for (pos_ = 0; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            switch (c) {
                case '\n':
                    ++line_;
                    lineStart_ = pos_ + 1;
                    break;
                case '"': {
                    // A string is a key only directly inside an object that still waits for one;
                    // after the colon the same quote opens a value.
                    const bool isKey = !frames_.empty() && !frames_.back().array && frames_.back().expectKey;
                    // Reported before String() moves pos_, so the column is that of the opening
                    // quote.
                    if (!isKey && Value()) return "";
                    const std::string content = String();
                    if (isKey) pendingKey_ = content;
                    break;
                }
                case '{':
                case '[':
                    // Runs before the push, so the pointer names the container itself and not its
                    // first child.
                    if (Value()) return "";
                    // With 64 frames open, the 65th opening bracket is the one refused.
                    if (frames_.size() >= static_cast<size_t>(JsonReader::MAX_DEPTH))
                        return Where() + ": nested deeper than " + std::to_string(JsonReader::MAX_DEPTH) +
                               " levels";
                    // An object starts out waiting for a key, an array at index 0.
                    frames_.push_back({c == '[', c == '{', {}, 0});
                    break;
                case '}':
                case ']':
                    // Stray closers are tolerated and bracket kinds are not matched, since syntax
                    // is left to the parser.
                    if (!frames_.empty()) frames_.pop_back();
                    break;
                case ':':
                    if (!frames_.empty() && !frames_.back().array) {
                        // The key joins the pointer only at the colon; until then the pointer
                        // still names the enclosing object.
                        frames_.back().key = pendingKey_;
                        frames_.back().expectKey = false;
                    }
                    break;
                case ',':
                    if (!frames_.empty()) {
                        // The comma moves to the next element, or drops the finished member's key
                        // from the pointer until the next colon.
                        if (frames_.back().array)
                            ++frames_.back().index;
                        else
                            frames_.back().expectKey = true;
                    }
                    break;
                default:
                    if (c == '-' || (c >= '0' && c <= '9')) {
                        if (Value()) return "";
                        if (std::string problem = Number(); !problem.empty()) return problem;
                    } else if (c == 't' || c == 'f' || c == 'n') {
                        // The first letter stands for the whole literal: the remaining letters of
                        // true, false and null match no case here, so each is reported once.
                        if (Value()) return "";
                    }
                    break;
            }
        }
        return "";
    }

private:
    // One open container: arrays use index, objects use key and expectKey.
    struct Frame {
        bool array;
        bool expectKey;
        std::string key;
        size_t index;
    };

    // Joins one step per open container: at the 1 in {"a":[5,{"b":1}]} the frames give "/a/1/b".
    // The top-level value has the empty pointer.
    std::string Pointer() const {
        std::string pointer;
        for (const Frame& f : frames_) {
            if (f.array)
                pointer += "/" + std::to_string(f.index);
            else if (!f.expectKey)
                pointer += "/" + f.key;
        }
        return pointer;
    }
    // Counts bytes from 1, so a multi-byte UTF-8 character advances it by more than one.
    int Column() const { return static_cast<int>(pos_ - lineStart_) + 1; }
    std::string Where() const {
        std::string where = "line " + std::to_string(line_) + ", column " + std::to_string(Column());
        if (!frames_.empty()) where += " (" + Pointer() + ")";
        return where;
    }
    // True only when a callback exists and asks to stop; Run() then returns "" just as for a clean
    // walk.
    bool Value() { return onValue_ && onValue_(Pointer(), line_, Column()); }

    // Leaves pos_ on the closing quote (or the end); escapes are kept as written.
    std::string String() {
        std::string content;
        for (++pos_; pos_ < text_.size() && text_[pos_] != '"'; ++pos_) {
            // Copies the backslash and steps onto the escaped character, so \" does not end the
            // string.
            if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) content += text_[pos_++];
            // A raw line break inside a string still counts, or every later place would be off.
            if (text_[pos_] == '\n') {
                ++line_;
                lineStart_ = pos_ + 1;
            }
            content += text_[pos_];
        }
        return content;
    }

    // Leaves pos_ on the number's last character.
    std::string Number() {
        const size_t start = pos_;
        size_t end = pos_;
        // Takes any run of number characters, even a malformed one such as 1-2, and leaves its
        // syntax to the parser.
        while (end < text_.size() &&
               (std::isdigit(static_cast<unsigned char>(text_[end])) || text_[end] == '-' ||
                text_[end] == '+' || text_[end] == '.' || text_[end] == 'e' || text_[end] == 'E'))
            ++end;
        // strtod needs a terminated string, which a view into the text does not give.
        const std::string token(text_.substr(start, end - start));
        std::string problem;
        const double value = std::strtod(token.c_str(), nullptr);
        // Only overflow gives infinity; a number too small, such as 1e-400, passes. Where() must
        // run before pos_ moves so that it names the number's start.
        if (std::isinf(value)) problem = Where() + ": the number " + token + " is out of range";
        pos_ = end - 1;
        return problem;
    }

    std::string_view text_;
    OnValue onValue_;
    std::vector<Frame> frames_;
    std::string pendingKey_;
    size_t pos_ = 0;
    size_t lineStart_ = 0;
    int line_ = 1;
};

// Text without a leading bracket, or without "] " after it, comes back unchanged.
std::string WithoutLibraryPrefix(const std::string& what) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." says nothing more to an
    // author after its bracket.
    if (!what.empty() && what.front() == '[')
        if (auto end = what.find("] "); end != std::string::npos) return what.substr(end + 2);
    return what;
}

}  // namespace

void JsonReader::Prescan(std::string_view text) {
    if (std::string problem = Scanner(text, nullptr).Run(); !problem.empty()) throw Error(problem);
}

template <class J>
J JsonReader::ParseAs(std::string_view text) {
    // Must come before the parser, so that excessive depth is refused before any document is
    // built.
    Prescan(text);
    try {
        return J::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Turns the library's exceptions into Error, the only type the Try functions catch.
        throw Error(WithoutLibraryPrefix(e.what()));
    }
}

// Keeps object members in the order written, while ParseUnordered sorts them by key.
nlohmann::ordered_json JsonReader::Parse(std::string_view text) {
    return ParseAs<nlohmann::ordered_json>(text);
}

nlohmann::json JsonReader::ParseUnordered(std::string_view text) { return ParseAs<nlohmann::json>(text); }

bool JsonReader::TryParse(std::string_view text, nlohmann::ordered_json& out, std::string& error) {
    try {
        // Parse throws before the assignment, so on failure `out` keeps its old content.
        out = Parse(text);
        return true;
    } catch (const Error& e) {
        error = e.what();
        return false;
    }
}

bool JsonReader::TryParseUnordered(std::string_view text, nlohmann::json& out, std::string& error) {
    try {
        out = ParseUnordered(text);
        return true;
    } catch (const Error& e) {
        error = e.what();
        return false;
    }
}

std::string JsonReader::Locate(std::string_view text, const std::string& pointer) {
    std::string found;
    // The first match in text order wins, and an empty pointer matches the top-level value.
    // Run()'s own result is dropped: a depth or range problem ahead of the value ends the search
    // with "".
    Scanner(text, [&](const std::string& at, int line, int column) {
        if (at != pointer) return false;
        found = "line " + std::to_string(line) + ", column " + std::to_string(column);
        return true;
    }).Run();
    return found;
}

std::string JsonReader::Place(std::string_view text, const std::string& message) {
    if (message.find("line ") != std::string::npos && message.find(", column ") != std::string::npos)
        return "";
    // Candidates: each word that starts a pointer ("/a/0/b") or a dotted node path ("root.children[1]").
    for (size_t start = 0; start < message.size(); ++start) {
        // A candidate begins only at the start of the message or after a space or quote, so a
        // slash inside a word starts none.
        if (start > 0 && message[start - 1] != ' ' && message[start - 1] != '"') continue;
        size_t end = start;
        while (end < message.size() && message[end] != ' ' && message[end] != ':' && message[end] != '"')
            ++end;
        std::string word = message.substr(start, end - start);
        // "root.children[1]" becomes "/root/children/1": dots and opening brackets turn into
        // slashes and closing brackets vanish.
        if (word.rfind("root", 0) == 0) {
            std::string pointer;
            for (char c : word) {
                if (c == '.' || c == '[')
                    pointer += '/';
                else if (c != ']')
                    pointer += c;
            }
            word = "/" + pointer;
        }
        if (word.size() < 2 || word.front() != '/') continue;
        // A candidate that is not in the text does not end the search; later words still get their
        // turn.
        if (std::string place = Locate(text, word); !place.empty()) return place;
    }
    return "";
}

}  // namespace eng
