// Records, lists and maps as encrypted JSON values: exact stored text, and every unreadable value as missing.
#include <gtest/gtest.h>

#include "data/OwnedCharaData.h"
#include "data/PlayerInfo.h"
#include "data/PrefsUtils.h"
#include "data/SettingInfo.h"
#include "support/ProfileTestFolder.h"

using namespace CommonLibrary;

namespace {

class PrefsUtilsTest : public ProfileTestFolder {};

TEST_F(PrefsUtilsTest, RecordsAreStoredAsCompactJsonInFieldOrder) {
    SettingInfo setting;
    setting.SetBgmVolume(0.5f);
    // 0.1 has no exact float form. The stored text must still be the short 0.1, not the long run
    // of digits that widening the float to a double would print.
    setting.SetSeVolume(0.1f);
    PlayerInfo player;
    player.SetPlayerName("Ren \"R\" \xE3\x83\xAC\xE3\x83\xB3");
    player.AddCoin(120);
    player.SetReviewRequestShown();

    PrefsUtils::SaveClass("s", setting);
    PrefsUtils::SaveClass("p", player);
    PrefsUtils::SaveList("l", std::vector<OwnedCharaData>{OwnedCharaData(1), OwnedCharaData(4)});
    // The map sorts its keys, so "a" comes first in the stored text although "b" is given first.
    // Keys and values go into two lists that belong together by position.
    PrefsUtils::SaveDict("d", std::map<std::string, int>{{"b", 2}, {"a", 1}});
    // An empty list is still stored, as a wrapper around an empty array, and so differs from a key
    // that was not saved at all.
    PrefsUtils::SaveList("empty", std::vector<OwnedCharaData>{});

    EXPECT_EQ(StoredPlain("s"), R"({"bgmVolume":0.5,"seVolume":0.1,"voiceVolume":0.0})");
    EXPECT_EQ(
        StoredPlain("p"),
        "{\"currentCharaId\":1,\"playerName\":\"Ren \\\"R\\\" \xE3\x83\xAC\xE3\x83\xB3\",\"playCount\":0,"
        "\"winCount\":0,\"coin\":120,\"isReviewRequestShown\":true,\"isAdsRemoved\":false}");
    EXPECT_EQ(StoredPlain("l"), R"({"target":[{"charaId":1},{"charaId":4}]})");
    EXPECT_EQ(StoredPlain("d"), R"({"keys":["a","b"],"values":[1,2]})");
    EXPECT_EQ(StoredPlain("empty"), R"({"target":[]})");

    // Kept as a copy, because the second save replaces the stored value it is compared with.
    const std::string first = Store().Get("p");
    PrefsUtils::SaveClass("p", player);
    EXPECT_EQ(Store().Get("p"), first) << "the same record twice is the same stored text";

    auto back = PrefsUtils::LoadClass<PlayerInfo>("p");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->PlayerName(), player.PlayerName());
    EXPECT_EQ(back->Coin(), 120);
    EXPECT_TRUE(back->IsReviewRequestShown());
    EXPECT_FLOAT_EQ(PrefsUtils::LoadClass<SettingInfo>("s")->SeVolume(), 0.1f);
    auto list = PrefsUtils::LoadList<OwnedCharaData>("l");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].CharaId(), 4);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // template brackets.
    EXPECT_EQ((PrefsUtils::LoadDict<std::string, int>("d")),
              (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
}

TEST_F(PrefsUtilsTest, SavesReachTheFileOnlyAtFlush) {
    PrefsUtils::SaveClass("s", SettingInfo());
    // This separate store sees only the file. It finds none after SaveClass, and the same object
    // is opened again after Flush to read what was written.
    eng::PreferencesStore onDisk;
    EXPECT_EQ(onDisk.Open(dir), eng::PreferencesStore::OpenResult::Missing);
    EXPECT_TRUE(PrefsUtils::Flush());
    EXPECT_EQ(onDisk.Open(dir), eng::PreferencesStore::OpenResult::Loaded);
    EXPECT_EQ(onDisk.Get("s"), Store().Get("s"));
}

TEST_F(PrefsUtilsTest, UnreadableValuesLoadAsNoneOrEmpty) {
    // These two are set as raw values and fail at different steps: "abc" is not Base64 at all,
    // while "Zm9vYmFy" decodes to six bytes, which is no whole cipher block.
    Store().Set("abc", "abc");
    Store().Set("notBlocks", "Zm9vYmFy");
    StorePlain("notJson", "{\"target\":[");
    // This value and the two after it are valid JSON, but a record, list or map needs an object at
    // the top, so each loads as none or empty.
    StorePlain("array", "[{\"charaId\":1}]");
    StorePlain("number", "42");
    StorePlain("null", "null");
    for (const char* key : {"missing", "abc", "notBlocks", "notJson", "array", "number", "null"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(PrefsUtils::LoadClass<PlayerInfo>(key).has_value());
        EXPECT_FALSE(PrefsUtils::LoadClass<SettingInfo>(key).has_value());
        EXPECT_TRUE(PrefsUtils::LoadList<OwnedCharaData>(key).empty());
        EXPECT_TRUE((PrefsUtils::LoadDict<std::string, int>(key).empty()));
    }
    EXPECT_EQ(Store().Get("abc"), "abc") << "a bad value stays until the next save overwrites it";
}

TEST_F(PrefsUtilsTest, ObjectsWithMembersOfTheWrongShapeLoadAsNoneOrEmpty) {
    // One member of the wrong type rejects the whole record; there is no conversion from text to
    // number or from 1 to true. 4294967296 is 2 to the power 32 and would turn into 0 if it were
    // cut down to an int.
    const char* records[] = {R"({"coin":"12"})", R"({"coin":4294967296})", R"({"isAdsRemoved":1})",
                             R"({"playerName":5})"};
    for (const char* stored : records) {
        StorePlain("p", stored);
        EXPECT_FALSE(PrefsUtils::LoadClass<PlayerInfo>("p").has_value()) << stored;
    }
    // The valid music volume does not save this record: the caller gets none instead of a
    // half-filled object.
    StorePlain("s", R"({"bgmVolume":0.5,"seVolume":true})");
    EXPECT_FALSE(PrefsUtils::LoadClass<SettingInfo>("s").has_value());

    // A single bad entry empties the whole list, even when the one before it is fine. 2147483648
    // is one more than the largest int.
    const char* lists[] = {R"({"target":{"charaId":1}})", R"({"target":[{"charaId":1},{"charaId":"2"}]})",
                           R"({"target":[{"charaId":2147483648}]})", R"({"target":[1]})"};
    for (const char* stored : lists) {
        StorePlain("l", stored);
        EXPECT_TRUE(PrefsUtils::LoadList<OwnedCharaData>("l").empty()) << stored;
    }
    const char* maps[] = {R"({"keys":"a","values":[1]})", R"({"keys":["a"],"values":["x"]})"};
    for (const char* stored : maps) {
        StorePlain("d", stored);
        EXPECT_TRUE((PrefsUtils::LoadDict<std::string, int>("d").empty())) << stored;
    }
}

TEST_F(PrefsUtilsTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // A null member is treated like a missing one and keeps its default, unlike a member of the
    // wrong type, which rejects the record. Members that the class does not know are skipped.
    StorePlain("p", R"({"coin":7,"somethingNew":[1,2],"playerName":null})");
    auto player = PrefsUtils::LoadClass<PlayerInfo>("p");
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ(player->Coin(), 7);
    EXPECT_EQ(player->CurrentCharaId(), 1);
    EXPECT_TRUE(player->IsPlayerNameEmpty());

    StorePlain("l", R"({"target":[{},{"charaId":3,"extra":true}]})");
    auto list = PrefsUtils::LoadList<OwnedCharaData>("l");
    ASSERT_EQ(list.size(), 2u);
    // An entry without an id gets 0. That differs from the current character of a player record,
    // which falls back to 1.
    EXPECT_EQ(list[0].CharaId(), 0);
    EXPECT_EQ(list[1].CharaId(), 3);
}

TEST_F(PrefsUtilsTest, MapWrapperPairsUpToTheShorterList) {
    // Pairs are made by position until the shorter list ends, so three keys with two values drop
    // "c". When a key comes twice the first pair stays: "a" keeps 1 and does not become 3. Without
    // any keys the result is empty.
    const struct {
        const char* stored;
        std::map<std::string, int> expected;
    } cases[] = {
        {R"({"keys":["a","b","c"],"values":[1,2]})", {{"a", 1}, {"b", 2}}},
        {R"({"keys":["a"],"values":[1,2,3]})", {{"a", 1}}},
        {R"({"keys":["a","b","a"],"values":[1,2,3]})", {{"a", 1}, {"b", 2}}},
        {R"({"values":[1]})", {}},
    };
    for (const auto& c : cases) {
        StorePlain("d", c.stored);
        EXPECT_EQ((PrefsUtils::LoadDict<std::string, int>("d")), c.expected) << c.stored;
    }
}

TEST_F(PrefsUtilsTest, DeleteAndDeleteAllRemoveWhateverIsStored) {
    PrefsUtils::SaveClass("a", SettingInfo());
    PrefsUtils::SaveClass("b", SettingInfo());
    // This value was not written through PrefsUtils, yet DeleteAll removes it too, because it
    // clears the whole store and not just known records.
    Store().Set("foreign", "x");
    PrefsUtils::Delete("a");
    EXPECT_FALSE(PrefsUtils::LoadClass<SettingInfo>("a").has_value());
    EXPECT_TRUE(PrefsUtils::LoadClass<SettingInfo>("b").has_value());
    PrefsUtils::DeleteAll();
    EXPECT_FALSE(PrefsUtils::LoadClass<SettingInfo>("b").has_value());
    EXPECT_FALSE(Store().Has("foreign"));
}

}  // namespace
