// Object forms of a list ({"target":[…]}) and of a map ({"keys":[…],"values":[…]}) for storing them as JSON.
#pragma once
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "data/JsonValue.h"

namespace CommonLibrary {

template <class... T>
class JsonSerialization;

// The list wrapper: one saved member, "target", the records in list order.
template <class T>
class JsonSerialization<T> {
public:
    JsonSerialization() = default;
    explicit JsonSerialization(std::vector<T> list) : target(std::move(list)) {}

    const std::vector<T>& ToList() const { return target; }

    Json ToJson() const {
        Json list = Json::array();
        for (const T& item : target) list.push_back(JsonValue<T>::Write(item));
        return Json{{"target", std::move(list)}};
    }

    bool ReadJson(const Json& json) {
        if (!json.is_object()) return false;
        auto it = json.find("target");
        if (it == json.end()) return true;
        if (!it->is_array()) return false;
        std::vector<T> read;
        for (const Json& element : *it) {
            T item{};
            if (!JsonValue<T>::Read(element, item)) return false;
            read.push_back(std::move(item));
        }
        target = std::move(read);
        return true;
    }

private:
    std::vector<T> target;
};

// The map wrapper: "keys" and "values" are saved, the map itself is not; the two hooks move between them.
template <class TKey, class TValue>
class JsonSerialization<TKey, TValue> {
public:
    JsonSerialization() = default;
    explicit JsonSerialization(std::map<TKey, TValue> dictionary) : target(std::move(dictionary)) {}

    const std::map<TKey, TValue>& ToDictionary() const { return target; }

    // Before writing: the lists are filled from the map in its enumeration order.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const auto& [key, value] : target) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    // After reading: pairs up to the shorter list make the map; the surplus is dropped.
    // A key stored twice keeps its first value.
    void OnAfterDeserialize() {
        target.clear();
        const std::size_t n = std::min(keys.size(), values.size());
        for (std::size_t i = 0; i < n; ++i) target.emplace(keys[i], values[i]);
    }

    Json ToJson() const { return Json{{"keys", WriteList(keys)}, {"values", WriteList(values)}}; }

    bool ReadJson(const Json& json) {
        if (!json.is_object() || !ReadList(json, "keys", keys) || !ReadList(json, "values", values))
            return false;
        OnAfterDeserialize();
        return true;
    }

private:
    template <class E>
    static Json WriteList(const std::vector<E>& list) {
        Json out = Json::array();
        for (const E& e : list) out.push_back(JsonValue<E>::Write(e));
        return out;
    }

    template <class E>
    static bool ReadList(const Json& object, const char* name, std::vector<E>& out) {
        auto it = object.find(name);
        if (it == object.end()) return true;
        if (!it->is_array()) return false;
        out.clear();
        for (const Json& element : *it) {
            E e{};
            if (!JsonValue<E>::Read(element, e)) return false;
            out.push_back(std::move(e));
        }
        return true;
    }

    std::vector<TKey> keys;
    std::vector<TValue> values;
    std::map<TKey, TValue> target;
};

}  // namespace CommonLibrary
