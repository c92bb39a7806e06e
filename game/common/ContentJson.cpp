// Checked reads of content JSON with the failing value's place in every message.
#include "common/ContentJson.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/base/JsonReader.h"

namespace Skirmora {

ContentJson::Json ContentJson::Parse(const std::string& bytes) { return eng::JsonReader::Parse(bytes); }

// An empty path means the document's root and is printed as "/".
void ContentJson::Fail(const std::string& path, const std::string& message) {
    throw std::runtime_error((path.empty() ? std::string("/") : path) + ": " + message);
}

// The result refers into `object`, which must outlive it. A missing key is reported at the
// object's own path, since the member has no place to name.
const ContentJson::Json& ContentJson::Member(const Json& object, const std::string& path,
                                             const std::string& key) {
    if (!object.is_object()) Fail(path, "expected an object");
    auto it = object.find(key);
    if (it == object.end()) Fail(path, "missing \"" + key + "\"");
    return *it;
}

// Finds only surplus keys: an allowed key that is absent passes here and fails later in Member, if
// it is read through that.
void ContentJson::CheckObject(const Json& value, const std::string& path,
                              std::initializer_list<const char*> allowed) {
    if (!value.is_object()) Fail(path, "expected an object");
    for (const auto& [key, member] : value.items()) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
            Fail(path, "unknown key \"" + key + "\"");
    }
}

const ContentJson::Json& ContentJson::Array(const Json& value, const std::string& path) {
    if (!value.is_array()) Fail(path, "expected an array");
    return value;
}

float ContentJson::Number(const Json& value, const std::string& path) {
    if (!value.is_number()) Fail(path, "expected a number");
    float v = 0.0f;
    if (!eng::JsonReader::Float(value, v)) Fail(path, "expected a finite number, got " + value.dump());
    return v;
}

// Number runs first, so a wrong type is reported as such; zero is refused along with negatives.
float ContentJson::Positive(const Json& value, const std::string& path) {
    const float v = Number(value, path);
    if (v <= 0) Fail(path, "expected a number above 0");
    return v;
}

int ContentJson::Integer(const Json& value, const std::string& path, int min, int max) {
    if (!value.is_number()) Fail(path, "expected a whole number");
    // Read as a double so that 3.0 is accepted as 3, while 2.5 differs from its floor and is
    // refused.
    const double v = value.get<double>();
    if (v != std::floor(v)) Fail(path, "expected a whole number, got " + value.dump());
    // Must come before the cast: 3e9 with a maximum of 100 stops here, whereas converting it to a
    // 32-bit int would be undefined.
    if (v < min || v > max)
        Fail(path, value.dump() + " is out of range, expected " + std::to_string(min) + " to " +
                       std::to_string(max));
    return static_cast<int>(v);
}

std::string ContentJson::String(const Json& value, const std::string& path) {
    if (!value.is_string()) Fail(path, "expected a string");
    return value.get<std::string>();
}

// Each component adds its index to the path, so a bad y in /parts/2/offset is reported at
// /parts/2/offset/1.
eng::Vec3 ContentJson::Vec3(const Json& value, const std::string& path) {
    if (!value.is_array() || value.size() != 3) Fail(path, "expected [x, y, z]");
    return {Number(value[0], path + "/0"), Number(value[1], path + "/1"), Number(value[2], path + "/2")};
}

eng::Color ContentJson::Colour(const Json& value, const std::string& path) {
    const std::string text = String(value, path);
    const auto colour = eng::Color::FromHex(text);
    if (!colour) Fail(path, "\"" + text + "\" is not a #RRGGBB or #RRGGBBAA colour");
    return *colour;
}

// Nothing is converted: 0, 1 and the string "true" all fail.
bool ContentJson::Bool(const Json& value, const std::string& path) {
    if (!value.is_boolean()) Fail(path, "expected true or false");
    return value.get<bool>();
}

}  // namespace Skirmora
