// Saves and loads records, lists and maps as encrypted JSON values of the preferences store.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/JsonSerialization.h"
#include "data/JsonValue.h"
#include "engine/core/storage/PreferencesStore.h"

namespace CommonLibrary {

class PrefsUtils {
public:
    enum class LoadState {
        Missing,     // nothing stored under the key
        Read,        // every stored member read
        PartlyRead,  // some members had the wrong type and kept their defaults
        Unreadable,  // not decryptable, not JSON, not an object, or none of the record's members
    };
    template <class T>
    struct Loaded {
        LoadState state = LoadState::Missing;
        // The record's defaults where nothing could be read.
        T value{};
        // What was wrong, in a few words ("does not decrypt", "wrong type: coin"); empty when whole.
        std::string problem;
    };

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

    // The record under `key` with how it read; members of the wrong type keep T's defaults.
    template <class T>
    static Loaded<T> LoadRecord(const eng::PreferencesStore& store, const std::string& key) {
        Loaded<T> loaded;
        if (!store.Has(key)) return loaded;
        loaded.state = LoadState::Unreadable;
        auto json = LoadJson(store, key, loaded.problem);
        if (!json) return loaded;
        const RecordRead read = JsonValue<T>::ReadRecord(*json, loaded.value);
        if (read.Unreadable()) {
            loaded.value = T{};
            loaded.problem = !read.isObject              ? "is not a JSON object"
                             : read.wrongMembers.empty() ? "has none of the record's members"
                                                         : "has no member of the right type";
            return loaded;
        }
        if (read.wrongMembers.empty()) {
            loaded.state = LoadState::Read;
            return loaded;
        }
        loaded.state = LoadState::PartlyRead;
        loaded.problem = "wrong type: ";
        for (std::size_t i = 0; i < read.wrongMembers.size(); ++i)
            loaded.problem += (i == 0 ? "" : ", ") + read.wrongMembers[i];
        return loaded;
    }

    // None when there is no value or it is unreadable; members of the wrong type keep T's defaults.
    template <class T>
    static std::optional<T> LoadClass(const std::string& key) {
        return LoadClass<T>(Store(), key);
    }
    template <class T>
    static std::optional<T> LoadClass(const eng::PreferencesStore& store, const std::string& key) {
        Loaded<T> loaded = LoadRecord<T>(store, key);
        if (loaded.state == LoadState::Missing || loaded.state == LoadState::Unreadable) return std::nullopt;
        return std::move(loaded.value);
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
    // None with `problem` set when the value does not decrypt or is not JSON.
    static std::optional<Json> LoadJson(const eng::PreferencesStore& store, const std::string& key,
                                        std::string& problem);
};

}  // namespace CommonLibrary
