// Reading authored content and settings files: JSON values checked one by one, each problem named by its
// place in the document.
#pragma once
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/base/Color.h"
#include "engine/core/scene/Math.h"

namespace Skirmora {

class ContentJson {
public:
    using Json = nlohmann::ordered_json;

    // The document; a syntax error, nesting past eng::JsonReader::MAX_DEPTH or a number beyond a double
    // throws with its line and column.
    static Json Parse(const std::string& bytes);
    // Throws std::runtime_error("<path>: <message>"); `path` is a JSON pointer such as /parts/2/mesh.
    [[noreturn]] static void Fail(const std::string& path, const std::string& message);

    // The member `key` of the object at `path`, which must be there.
    static const Json& Member(const Json& object, const std::string& path, const std::string& key);
    // An object whose members are all among `allowed`, so that a misspelt key is not silently ignored.
    static void CheckObject(const Json& value, const std::string& path,
                            std::initializer_list<const char*> allowed);
    static const Json& Array(const Json& value, const std::string& path);
    static float Number(const Json& value, const std::string& path);
    static float Positive(const Json& value, const std::string& path);
    // A whole number within [min, max] (so that a cast to int never overflows).
    static int Integer(const Json& value, const std::string& path, int min, int max);
    static std::string String(const Json& value, const std::string& path);
    static eng::Vec3 Vec3(const Json& value, const std::string& path);
    static eng::Color Colour(const Json& value, const std::string& path);
    static bool Bool(const Json& value, const std::string& path);
};

}  // namespace Skirmora
