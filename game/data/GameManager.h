// Owns the three saved records for the whole run, loads them once, saves them on request, signals start-up.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/OwnedCharaData.h"
#include "data/PlayerInfo.h"
#include "data/SettingInfo.h"

namespace CommonLibrary {

// The plain logic of the game manager; the scene object, frame rate and resolution calls wrap it.
class GameManager {
public:
    struct Resolution {
        int width = 0;
        int height = 0;
        bool operator==(const Resolution&) const = default;
    };
    using Callback = std::function<void()>;
    using CallbackId = std::uint64_t;

    // The run's manager: on first use a new scene object kept across scene loads carries it; the frame
    // rate, the screen resolution and the saved data are set up before this returns.
    static GameManager* Instance();

    // The longest screen side the game renders at.
    static constexpr int MAX_SCREEN_SIDE = 1334;

    // The size to set so that the longer side is at most 1334 pixels with the aspect kept; none to leave it.
    static std::optional<Resolution> ScreenResolutionFor(int screenWidth, int screenHeight);
    // True for a Japanese system language: "ja", "ja_JP.UTF-8", "ja-JP" or "Japanese", any case.
    static bool IsJapaneseLanguage(const std::string& language);

    // What a first run starts with when nothing (or nothing readable) is stored.
    static CommonLibrary::SettingInfo FirstRunSettingInfo();
    static CommonLibrary::PlayerInfo FirstRunPlayerInfo();
    static std::vector<OwnedCharaData> FirstRunOwnedCharaList();

    // The start-up steps that need no engine: the language flag, then the saved data. Runs once.
    void Initialize(const std::string& systemLanguage);
    bool IsInitialized() const { return isInitialized; }
    bool IsJapanese() const { return isJapanese; }

    // The live records: changes through these are seen by every reader and saved by the next SaveData.
    CommonLibrary::SettingInfo& SettingInfo() { return settingInfo; }
    CommonLibrary::PlayerInfo& PlayerInfo() { return playerInfo; }
    std::vector<OwnedCharaData>& OwnedCharaList() { return ownedCharaList; }

    // Reads the three records from the preferences store; later calls do nothing. Saves nothing.
    void LoadData();
    // Writes all three records, then makes the store durable; false when the store could not be written.
    bool SaveData();
    // Empties the whole store; the records in memory stay, so the next SaveData writes them back.
    void DeleteData();

    // Appends unless an entry for the same character is already there; does not save.
    void AddChara(const OwnedCharaData& chara);
    bool HasChara(int charaId) const;

    // The one-shot start-up notification: callbacks run once, in the order they were added.
    CallbackId AddInitializedListener(Callback callback);
    void RemoveInitializedListener(CallbackId id);
    // Called every frame from the first one after creation: runs and clears the waiting callbacks.
    // A callback added while they run waits for the next call. Returns whether any ran.
    bool RaiseInitializedEvent();

private:
    CommonLibrary::SettingInfo settingInfo;
    CommonLibrary::PlayerInfo playerInfo;
    std::vector<OwnedCharaData> ownedCharaList;
    bool isJapanese = false;
    bool isDataLoaded = false;
    bool isInitialized = false;
    std::vector<std::pair<CallbackId, Callback>> initializedEvent;
    CallbackId nextCallbackId = 1;
};

}  // namespace CommonLibrary
