// Object forms of a list ({"target":[…]}) and of a map ({"keys":[…],"values":[…]}) for storing them as JSON.
#pragma once
#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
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

    // An entry that cannot be read whole is left out and named ("target[2]"); a stored list none of whose
    // entries reads, or an object without "target", is unreadable.
    RecordRead ReadJson(const Json& json) {
        RecordRead read;
        if (!json.is_object()) return read;
        read.isObject = true;
        auto it = json.find("target");
        if (it == json.end()) return read;
        if (!it->is_array()) {
            read.wrongMembers.push_back("target");
            return read;
        }
        std::vector<T> items;
        for (std::size_t i = 0; i < it->size(); ++i) {
            T item{};
            if (JsonValue<T>::Read((*it)[i], item)) {
                items.push_back(std::move(item));
            } else {
                read.wrongMembers.push_back("target[" + std::to_string(i) + "]");
            }
        }
        if (it->empty() || !items.empty()) read.membersRead = 1;
        target = std::move(items);
        return read;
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

    RecordRead ReadJson(const Json& json) {
        RecordRead read;
        if (!json.is_object()) return read;
        read.isObject = true;
        ReadList(json, "keys", keys, read);
        ReadList(json, "values", values, read);
        OnAfterDeserialize();
        return read;
    }

private:
    template <class E>
    static Json WriteList(const std::vector<E>& list) {
        Json out = Json::array();
        for (const E& e : list) out.push_back(JsonValue<E>::Write(e));
        return out;
    }

    // Both lists pair up by position, so one bad element makes its whole list unreadable.
    template <class E>
    static void ReadList(const Json& object, const char* name, std::vector<E>& out, RecordRead& read) {
        auto it = object.find(name);
        if (it == object.end()) return;
        std::vector<E> list;
        bool ok = it->is_array();
        for (std::size_t i = 0; ok && i < it->size(); ++i) {
            E e{};
            ok = JsonValue<E>::Read((*it)[i], e);
            list.push_back(std::move(e));
        }
        if (!ok) {
            read.wrongMembers.push_back(name);
            return;
        }
        out = std::move(list);
        ++read.membersRead;
    }

    std::vector<TKey> keys;
    std::vector<TValue> values;
    std::map<TKey, TValue> target;
};

}  // namespace CommonLibrary
