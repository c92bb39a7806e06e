// Game manager: first-run defaults, per-record fallback, save and delete, resolution, language, start-up
// event.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/GameManager.h"
#include "data/PrefsUtils.h"
#include "engine/core/base/Trace.h"
#include "support/ProfileTestFolder.h"

using CommonLibrary::GameManager;
using CommonLibrary::OwnedCharaData;

namespace {

// The keys are spelled out here as they stand in a saved profile. A key renamed in the game code
// would leave existing records unread, and these tests would then fail.
const char* const SETTING = "PlayerPrefsKeySetting";
const char* const PLAYER = "PlayerPrefsKeyPlayerInfo";
const char* const OWNED = "PlayerPrefsKeyOwnedCharaList";

class GameManagerTest : public ProfileTestFolder {
protected:
    // A profile as a few matches leave it: saved through one manager, read back by a fresh one.
    void SaveAPlayedProfile() {
        // The saved profile differs from the defaults in each of the three records: 250 coins and
        // a name, volume off, and character 3 next to character 1. It loads first and adds to what
        // is stored, so a second call on a readable profile would leave 500 coins.
        GameManager manager;
        manager.LoadData();
        manager.PlayerInfo().AddCoin(250);
        manager.PlayerInfo().SetPlayerName("Mika");
        manager.SettingInfo().SetVolume(false);
        manager.AddChara(OwnedCharaData(3));
        ASSERT_TRUE(manager.SaveData());
    }
};

TEST_F(GameManagerTest, FirstRunStartsFromDefaultsAndSavesNothing) {
    GameManager manager;
    manager.Initialize("en_US.UTF-8");
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_FALSE(manager.IsJapanese());
    EXPECT_EQ(manager.PlayerInfo().CurrentCharaId(), 1);
    EXPECT_TRUE(manager.PlayerInfo().IsTutorialRequired());
    EXPECT_TRUE(manager.PlayerInfo().IsPlayerNameEmpty());
    EXPECT_FALSE(manager.PlayerInfo().IsAdsRemoved());
    ASSERT_EQ(manager.OwnedCharaList().size(), 1u);
    EXPECT_EQ(manager.OwnedCharaList()[0].CharaId(), 1);
    EXPECT_FLOAT_EQ(manager.SettingInfo().BgmVolume(), 0.5f);
    EXPECT_FLOAT_EQ(manager.SettingInfo().SeVolume(), 0.5f);
    EXPECT_FLOAT_EQ(manager.SettingInfo().VoiceVolume(), 0.0f);
    // The store in memory and the file on disk are checked apart, since a value could be set
    // without having been written yet.
    EXPECT_TRUE(Store().Values().empty());
    EXPECT_FALSE(std::filesystem::exists(Store().FilePath()));
}

TEST_F(GameManagerTest, FirstSaveWritesTheExactStoredTexts) {
    std::vector<nlohmann::json> trace;
    // The sink holds a reference to the local trace vector, so it has to be taken off again before
    // this test returns.
    eng::Trace::SetSink([&](const std::string& line) { trace.push_back(nlohmann::json::parse(line)); });
    GameManager manager;
    manager.LoadData();
    EXPECT_TRUE(manager.SaveData());
    eng::Trace::SetSink(nullptr);

    // A second store opened on the same folder reads the file itself; asking the shared store
    // would only show what is in memory.
    eng::PreferencesStore onDisk;
    ASSERT_EQ(onDisk.Open(dir), eng::PreferencesStore::OpenResult::Loaded);
    EXPECT_EQ(onDisk.Values().size(), 3u);
    // A value that does not decrypt becomes "<missing>", so the comparison fails with a clear text
    // instead of throwing on an empty optional.
    auto plain = [&](const char* key) {
        return CommonLibrary::AesManager::DecryptString(onDisk.Get(key)).value_or("<missing>");
    };
    EXPECT_EQ(plain(SETTING), R"({"bgmVolume":0.5,"seVolume":0.5,"voiceVolume":0.0})");
    EXPECT_EQ(plain(PLAYER), R"({"currentCharaId":1,"playerName":"","playCount":0,"winCount":0,"coin":0,)"
                             R"("isReviewRequestShown":false,"isAdsRemoved":false})");
    EXPECT_EQ(plain(OWNED), R"({"target":[{"charaId":1}]})");

    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0]["event"], "saved");
    // The save is traced as one event that names its keys in the order settings, player, owned
    // characters.
    EXPECT_EQ(trace[0]["keys"], (nlohmann::json{SETTING, PLAYER, OWNED}));
}

TEST_F(GameManagerTest, SavedProfileLoadsBackAndLoadDataRunsOnce) {
    SaveAPlayedProfile();
    GameManager manager;
    manager.LoadData();
    EXPECT_EQ(manager.PlayerInfo().Coin(), 250);
    EXPECT_EQ(manager.PlayerInfo().PlayerName(), "Mika");
    EXPECT_FALSE(manager.SettingInfo().IsVolumeOn());
    EXPECT_TRUE(manager.HasChara(3));

    // The extra coin exists in memory only, and the store is then emptied. If the second LoadData
    // read again, the count would fall to the default 0 instead of staying at 251.
    manager.PlayerInfo().AddCoin(1);
    CommonLibrary::PrefsUtils::DeleteAll();
    manager.LoadData();
    EXPECT_EQ(manager.PlayerInfo().Coin(), 251) << "a second LoadData must not replace the live records";
}

TEST_F(GameManagerTest, EachDamagedRecordFallsBackAlone) {
    // The order of the keys matters, because each round builds on the store the last one left.
    // Round one saves 250 coins. Round two loads them and saves 500, but damages that record and
    // expects 0. Round three therefore starts from 0 again and saves the 250 it expects. With the
    // player record last, the second round would find 500.
    const char* keys[] = {SETTING, PLAYER, OWNED};
    for (const char* damaged : keys) {
        SCOPED_TRACE(damaged);
        SaveAPlayedProfile();
        Store().Set(damaged, "abc");

        GameManager manager;
        manager.LoadData();
        // Each flag tells whether that record should come back as saved. Volume off stands for
        // kept settings, since the default music volume of 0.5 counts as on.
        const bool settingsKept = damaged != SETTING;
        const bool playerKept = damaged != PLAYER;
        const bool ownedKept = damaged != OWNED;
        EXPECT_EQ(!manager.SettingInfo().IsVolumeOn(), settingsKept);
        EXPECT_EQ(manager.PlayerInfo().Coin(), playerKept ? 250 : 0);
        EXPECT_EQ(manager.PlayerInfo().PlayerName(), playerKept ? "Mika" : "");
        // Two entries are the saved characters 1 and 3; one entry is the default list, which is
        // why character 1 is there in both cases.
        EXPECT_EQ(manager.OwnedCharaList().size(), ownedKept ? 2u : 1u);
        EXPECT_EQ(manager.HasChara(3), ownedKept);
        EXPECT_TRUE(manager.HasChara(1));
    }
}

TEST_F(GameManagerTest, DeleteDataThenSaveDataWritesTheLiveRecordsBack) {
    SaveAPlayedProfile();
    GameManager manager;
    manager.LoadData();
    // A copy, taken before the delete, so the stored texts can be compared afterwards.
    const auto before = Store().Values();

    manager.DeleteData();
    EXPECT_TRUE(Store().Values().empty());
    EXPECT_EQ(manager.PlayerInfo().Coin(), 250) << "memory is not touched";
    ASSERT_TRUE(manager.SaveData());

    eng::PreferencesStore onDisk;
    onDisk.Open(dir);
    // Comparing encrypted texts works because the same record always encrypts to the same text;
    // with a random IV the values would differ after each save.
    EXPECT_EQ(onDisk.Values(), before);
}

TEST_F(GameManagerTest, AddCharaKeepsOneEntryPerCharacter) {
    GameManager manager;
    manager.LoadData();
    EXPECT_FALSE(manager.HasChara(5));
    manager.AddChara(OwnedCharaData(5));
    manager.AddChara(OwnedCharaData(5));
    manager.AddChara(OwnedCharaData(1));
    // The list starts with character 1, so of the three calls only the first 5 adds an entry, and
    // it goes to the end.
    ASSERT_EQ(manager.OwnedCharaList().size(), 2u);
    EXPECT_EQ(manager.OwnedCharaList()[1].CharaId(), 5);
    EXPECT_TRUE(manager.HasChara(5));
    EXPECT_TRUE(Store().Values().empty()) << "adding does not save";
}

TEST(GameManagerResolutionTest, LongerSideIsCappedAt1334WithTheAspectKept) {
    using R = GameManager::Resolution;
    // The longer side becomes 1334 and the other shrinks by the same factor, as a whole number:
    // 1335 x 1000 gives 1000 * 1334 / 1335 = 999.25, thus 999, and 1440 x 3200 gives 600.3, thus
    // 600. No value means that the screen is within the limit and needs no change, which includes
    // exactly 1334.
    const struct {
        int w, h;
        std::optional<R> expected;
    } cases[] = {
        {1080, 1920, R{750, 1334}}, {1920, 1080, R{1334, 750}},  {750, 1334, std::nullopt},
        {1334, 750, std::nullopt},  {1440, 1440, R{1334, 1334}}, {1335, 1000, R{1334, 999}},
        {1440, 3200, R{600, 1334}}, {640, 480, std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = GameManager::ScreenResolutionFor(c.w, c.h);
        EXPECT_EQ(got, c.expected) << c.w << "x" << c.h;
    }
}

TEST(GameManagerLanguageTest, RecognisesJapaneseLanguageNames) {
    // Case does not matter, and a region or encoding may follow after a separator. Starting with
    // "ja" is not enough, as "jav" shows, and a region does not count as the language, as "de-JA"
    // shows.
    for (const char* ja : {"ja", "ja_JP.UTF-8", "ja-JP", "JA_jp", "Japanese", "ja@x"}) {
        EXPECT_TRUE(GameManager::IsJapaneseLanguage(ja)) << ja;
    }
    for (const char* other : {"", "en_US.UTF-8", "jav", "C", "j", "de-JA"}) {
        EXPECT_FALSE(GameManager::IsJapaneseLanguage(other)) << other;
    }
    GameManager manager;
    // This test runs without the profile fixture, so it empties the shared store itself before
    // Initialize.
    eng::PreferencesStore::Instance().DeleteAll();
    manager.Initialize("ja_JP.UTF-8");
    manager.Initialize("en");
    EXPECT_TRUE(manager.IsJapanese()) << "Initialize runs once";
}

TEST(GameManagerEventTest, InitializedCallbacksRunOnceInOrder) {
    GameManager manager;
    std::vector<std::string> ran;
    manager.AddInitializedListener([&] { ran.push_back("a"); });
    // Adding returns a handle, and that handle is what removal needs.
    auto removed = manager.AddInitializedListener([&] { ran.push_back("removed"); });
    manager.AddInitializedListener([&] {
        ran.push_back("b");
        // Adds a listener while the event is being raised. It has to wait for the next raise;
        // running it at once would put "late" into the first list.
        manager.AddInitializedListener([&] { ran.push_back("late"); });
    });
    manager.RemoveInitializedListener(removed);

    EXPECT_TRUE(manager.RaiseInitializedEvent());
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    // The first raise used up "a" and "b", so this one runs the late listener alone. The result is
    // true when something ran, and false on the third raise, when nothing is left.
    EXPECT_TRUE(manager.RaiseInitializedEvent());
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "late"}));
    EXPECT_FALSE(manager.RaiseInitializedEvent());
    EXPECT_EQ(ran.size(), 3u);
}

}  // namespace
