// Parsing JSON text from files and script lines: bounded nesting, numbers a double can hold, one-line errors.
#pragma once
#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

class JsonReader {
public:
    // Far above any authored file or script line (they nest fewer than ten levels), and far below what
    // would exhaust the stack of code that walks or copies a document recursively.
    static constexpr int MAX_DEPTH = 64;

    // Thrown with one line: where ("line L, column C", and the JSON pointer of the value when known)
    // and what is wrong.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // One whole document. Rejects, besides syntax errors, nesting deeper than MAX_DEPTH and numbers
    // beyond a double's range (1e400), naming their place.
    static nlohmann::ordered_json Parse(std::string_view text);
    static nlohmann::json ParseUnordered(std::string_view text);
    // The same without throwing: false and `error` set on any problem.
    static bool TryParse(std::string_view text, nlohmann::ordered_json& out, std::string& error);
    static bool TryParseUnordered(std::string_view text, nlohmann::json& out, std::string& error);

    // A JSON number as a float; false when `value` is no number or lies beyond a float's range (casting
    // such a double would be undefined).
    template <class J>
    static bool Float(const J& value, float& out) {
        if (!value.is_number()) return false;
        const double d = value.template get<double>();
        if (!(std::fabs(d) <= FLT_MAX)) return false;
        out = static_cast<float>(d);
        return true;
    }

    // "line L, column C" of the value at `pointer` (such as "/tiles/3/size") in `text`, or "" when the
    // text has no such value; lets a reader that checks a parsed document point an author at the place.
    static std::string Locate(std::string_view text, const std::string& pointer);
    // "line L, column C" of the place a reader's error `message` about `text` points at: a JSON pointer
    // in it ("/tiles/3/size: ...") or a node path ("node root.children[1] ..."). "" when the message
    // already says its line or names no place found in the text.
    static std::string Place(std::string_view text, const std::string& message);

private:
    // Throws Error for the first place nlohmann's parser would not bound or name.
    static void Prescan(std::string_view text);
    template <class J>
    static J ParseAs(std::string_view text);
};

}  // namespace eng
