// How one saved value is written to and read from JSON: records by their own ToJson/ReadJson, plain values
// here.
#pragma once
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/base/JsonReader.h"

namespace CommonLibrary {

// Field order matters in the stored text, so every saved value uses the order-keeping JSON type.
using Json = nlohmann::ordered_json;

// Read returns false when the JSON is not of the value's shape; the caller then drops the whole record.
template <class T>
struct JsonValue {
    static Json Write(const T& value) { return value.ToJson(); }
    static bool Read(const Json& json, T& out) { return out.ReadJson(json); }
};

template <>
struct JsonValue<std::int32_t> {
    static Json Write(std::int32_t value) { return value; }
    static bool Read(const Json& json, std::int32_t& out) {
        if (json.is_number_unsigned()) {
            auto v = json.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
            out = static_cast<std::int32_t>(v);
            return true;
        }
        if (!json.is_number_integer()) return false;
        auto v = json.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<std::int32_t>(v);
        return true;
    }
};

template <>
struct JsonValue<float> {
    // Written by the float's shortest decimal form, so 0.1f is stored as 0.1 rather than 0.10000000149011612.
    static Json Write(float value) {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, value);
        if (ec != std::errc()) return static_cast<double>(value);
        *end = '\0';
        return std::strtod(buf, nullptr);
    }
    static bool Read(const Json& json, float& out) {
        // A number no float holds (1e300) is the wrong shape, not a cast without meaning.
        return eng::JsonReader::Float(json, out);
    }
};

template <>
struct JsonValue<bool> {
    static Json Write(bool value) { return value; }
    static bool Read(const Json& json, bool& out) {
        if (!json.is_boolean()) return false;
        out = json.get<bool>();
        return true;
    }
};

template <>
struct JsonValue<std::string> {
    static Json Write(const std::string& value) { return value; }
    // A null string is the "none" of a name that was never typed.
    static bool Read(const Json& json, std::string& out) {
        if (json.is_null()) {
            out.clear();
            return true;
        }
        if (!json.is_string()) return false;
        out = json.get<std::string>();
        return true;
    }
};

// A member missing from the stored object keeps the record's default; unknown members are never looked at.
template <class T>
bool ReadJsonMember(const Json& object, const char* name, T& field) {
    auto it = object.find(name);
    return it == object.end() || JsonValue<T>::Read(*it, field);
}

}  // namespace CommonLibrary
