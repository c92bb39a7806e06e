// How one saved value is written to and read from JSON: records by their own ToJson/ReadJson, plain values
// here.
#pragma once
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace CommonLibrary {

// Field order matters in the stored text, so every saved value uses the order-keeping JSON type.
using Json = nlohmann::ordered_json;

// How a stored record read, member by member: a member of the wrong type keeps its field's default and
// is named here, so one bad member never costs the others.
struct RecordRead {
    bool isObject = false;
    // Members present with the right type.
    int membersRead = 0;
    std::vector<std::string> wrongMembers;

    // Nothing usable: not an object, or none of the record's members could be read.
    bool Unreadable() const { return membersRead == 0; }
    bool Whole() const { return membersRead > 0 && wrongMembers.empty(); }
};

// Records are read by their own ReadJson, which reports member by member; Read is all or nothing.
template <class T>
struct JsonValue {
    static Json Write(const T& value) { return value.ToJson(); }
    static RecordRead ReadRecord(const Json& json, T& out) { return out.ReadJson(json); }
    static bool Read(const Json& json, T& out) {
        T read = out;
        if (!read.ReadJson(json).Whole()) return false;
        out = std::move(read);
        return true;
    }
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
        if (!json.is_number()) return false;
        out = json.get<float>();
        return true;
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

// A member missing from the stored object, or of the wrong type, keeps the record's default; unknown
// members are never looked at. `object` must be an object.
template <class T>
void ReadJsonMember(const Json& object, const char* name, T& field, RecordRead& read) {
    auto it = object.find(name);
    if (it == object.end()) return;
    T value = field;
    if (JsonValue<T>::Read(*it, value)) {
        field = std::move(value);
        ++read.membersRead;
    } else {
        read.wrongMembers.push_back(name);
    }
}

}  // namespace CommonLibrary
