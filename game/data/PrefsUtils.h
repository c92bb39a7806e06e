// Saves and loads records, lists and maps as encrypted JSON values of the preferences store.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/JsonSerialization.h"
#include "data/JsonValue.h"
#include "engine/core/storage/PreferencesStore.h"

namespace CommonLibrary {

class PrefsUtils {
public:
    // A save only sets the value in memory; Flush makes it durable.
    template <class T>
    static void SaveClass(const std::string& key, const T& value) {
        SaveJson(key, JsonValue<T>::Write(value));
    }
    template <class T>
    static void SaveList(const std::string& key, const std::vector<T>& value) {
        SaveClass(key, JsonSerialization<T>(value));
    }
    template <class TKey, class TValue>
    static void SaveDict(const std::string& key, const std::map<TKey, TValue>& value) {
        JsonSerialization<TKey, TValue> wrapper(value);
        wrapper.OnBeforeSerialize();
        SaveClass(key, wrapper);
    }

    // False when the store could not be written (the error log says why); memory keeps the values.
    static bool Flush();

    // None when there is no value, it does not decrypt, or it is not JSON of T's shape.
    template <class T>
    static std::optional<T> LoadClass(const std::string& key) {
        return LoadClass<T>(Store(), key);
    }
    template <class T>
    static std::optional<T> LoadClass(const eng::PreferencesStore& store, const std::string& key) {
        auto json = LoadJson(store, key);
        if (!json) return std::nullopt;
        T value{};
        if (!JsonValue<T>::Read(*json, value)) return std::nullopt;
        return value;
    }

    // Never none: an empty list wherever LoadClass would give none.
    template <class T>
    static std::vector<T> LoadList(const std::string& key) {
        return LoadList<T>(Store(), key);
    }
    template <class T>
    static std::vector<T> LoadList(const eng::PreferencesStore& store, const std::string& key) {
        auto wrapper = LoadClass<JsonSerialization<T>>(store, key);
        return wrapper ? wrapper->ToList() : std::vector<T>{};
    }

    template <class TKey, class TValue>
    static std::map<TKey, TValue> LoadDict(const std::string& key) {
        auto wrapper = LoadClass<JsonSerialization<TKey, TValue>>(Store(), key);
        return wrapper ? wrapper->ToDictionary() : std::map<TKey, TValue>{};
    }

    static void Delete(const std::string& key);
    // Removes every key, whoever wrote it.
    static void DeleteAll();

    // The compact text a value is stored as before encryption.
    static std::string ToJsonText(const Json& json);

private:
    static eng::PreferencesStore& Store() { return eng::PreferencesStore::Instance(); }
    static void SaveJson(const std::string& key, const Json& json);
    static std::optional<Json> LoadJson(const eng::PreferencesStore& store, const std::string& key);
};

}  // namespace CommonLibrary
