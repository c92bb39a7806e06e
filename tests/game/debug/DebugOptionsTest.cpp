// The debug options: what the panel is handed after the first scene load, and each option's effect on the
// game speed, the swipe threshold, the scene and the saved data.
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "common/SwipeManager.h"
#include "common/TapEffectManager.h"
#include "data/GameManager.h"
#include "data/PrefsUtils.h"
#include "debug/DebugOptions.h"
#include "debug/TapEffectDebugOptions.h"
#include "engine/core/app/Application.h"
#include "engine/core/base/Time.h"
#include "engine/core/debug/DebugPanel.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "master/MasterDataHolder.h"
#include "match/Define.h"
#include "scenes/MainGameUiScene.h"
#include "support/MatchScreensFixture.h"

using namespace Skirmora;
using CommonLibrary::GameManager;
using testing_support::StepFrames;

namespace {
// Builds on the match screens fixture and adds one scene load, since the options are registered by
// the first scene load of a run. The helpers reach options by member name through the panel and
// compare the live player record with the stored one.
class DebugOptionsTest : public MatchScreensFixture {
protected:
    void SetUp() override {
        MatchScreensFixture::SetUp();
        // An empty scene is enough to trigger the registration without starting a match. The frame
        // stepped afterwards lets the load finish.
        eng::SceneManager::RegisterScene("Empty", [](eng::Scene&) {});
        eng::SceneManager::LoadSceneAsync("Empty").Forget();
        StepFrames(1);
    }
    static const eng::DebugOption& Option(const std::string& member) {
        const eng::DebugOption* o = eng::DebugPanel::Find(member);
        // Throwing with the name makes a renamed or missing option fail with a clear message,
        // where a null pointer would crash the whole run.
        if (!o) throw std::runtime_error("no option " + member);
        return *o;
    }
    static void Press(const std::string& member) { eng::DebugPanel::Press(Option(member)); }
    static CommonLibrary::PlayerInfo& Player() { return GameManager::Instance()->PlayerInfo(); }
    // Reads the record from the preferences store and not from the manager, so a test can tell a
    // saved change from one in memory. With nothing stored it returns a fresh record, and a
    // forgotten save shows up as 0 coins.
    static CommonLibrary::PlayerInfo StoredPlayer() {
        return CommonLibrary::PrefsUtils::LoadClass<CommonLibrary::PlayerInfo>(Define::PREFS_KEY_PLAYERINFO)
            .value_or(CommonLibrary::PlayerInfo{});
    }
    // Joins all stored keys and values into one text, so that a comparison before and after
    // catches a change to any of them.
    static std::string StoreText() {
        std::string all;
        for (const auto& [key, value] : eng::PreferencesStore::Instance().Values())
            all += key + "=" + value + ";";
        return all;
    }
};
}  // namespace

TEST_F(DebugOptionsTest, TheFirstSceneLoadRegistersTheOptionsByCategoryInOrder) {
    ASSERT_NE(DebugOptions::Current(), nullptr);
    std::vector<std::string> listed;
    // Flattens the panel into one line per category and option, so one comparison covers grouping,
    // order, labels and limits together.
    for (const auto& category : eng::DebugPanel::ByCategory()) {
        listed.push_back("[" + category.name + "]");
        for (const eng::DebugOption* o : category.options) {
            std::string line = o->member + " \"" + o->displayName + "\" " + std::to_string(o->sortPriority);
            // The range is added for number options alone, as in "0..10 step 0.1"; buttons and
            // switches end with their sort priority.
            if (o->kind == eng::DebugOption::Kind::Number) {
                char range[64];
                std::snprintf(range, sizeof range, " %g..%g step %g", o->minimum, o->maximum, o->increment);
                line += range;
            }
            listed.push_back(line);
        }
    }
    // Options are listed by rising priority within a category. The four in [Data] all have
    // priority 5, so their order cannot come from the priority alone and is pinned here as well.
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "[General]",
                          "TimeScale \"TimeScale\" 0 0..10 step 0.1",
                          "ShowBanner \"バナー表示\" 1",
                          "HideBanner \"バナー非表示\" 2",
                          "TapEffectIsActive \"Tap effects\" 10",
                          "[Debug]",
                          "PrevThreshold \"PrevThreshold\" 0 5..50 step 5",
                          "ResetGame \"シーンリロード\" 11",
                          "ShowDebugReadouts \"Debug read-outs\" 20",
                          "[Data]",
                          "SetCoinMax \"コインMax\" 5",
                          "SetPlayCountMax \"プレイ回数Max\" 5",
                          "ReleaseAllCharas \"全キャラ解放\" 5",
                          "DeleteSaveData \"データ消去\" 5",
                      }));
    // Neither of these category names appears in the list above, as no option uses them at this
    // point; the constants are therefore checked on their own.
    EXPECT_STREQ(DebugOptions::PerformanceCheckCategory, "■パフォーマンスチェック用■");
    EXPECT_STREQ(DebugOptions::DeviceCategory, "Device");
}

TEST_F(DebugOptionsTest, SetCoinMaxAddsUncappedEachTimeAndSaves) {
    // Starting from 5 coins shows that the button adds and does not set: the first press gives
    // 100004 and the second 200003. Only the displayed amount stops at 99999.
    Player().AddCoin(5);
    Press("SetCoinMax");
    EXPECT_EQ(StoredPlayer().Coin(), 5 + 99999);
    Press("SetCoinMax");
    EXPECT_EQ(Player().Coin(), 5 + 2 * 99999);
    EXPECT_EQ(StoredPlayer().Coin(), 5 + 2 * 99999);
    EXPECT_EQ(Player().CoinForDisplay(), 99999);
}

TEST_F(DebugOptionsTest, SetPlayCountMaxSetsExactly99999WhateverTheCount) {
    // Starts from zero, below and above the target. The count 123456 has to come down to 99999,
    // which neither adding nor raising to a minimum would do.
    for (int start : {0, 7, 123456}) {
        CommonLibrary::PlayerInfo record;
        for (int i = 0; i < start; ++i) record.IncrementPlayCount();
        // Assigns through the returned reference, so the manager's live record is replaced as a
        // whole and nothing of the previous round remains.
        Player() = record;
        Press("SetPlayCountMax");
        EXPECT_EQ(Player().PlayCount(), 99999) << "from " << start;
        EXPECT_EQ(StoredPlayer().PlayCount(), 99999) << "from " << start;
    }
}

TEST_F(DebugOptionsTest, ReleaseAllCharasAddsEveryRowInTableOrderAndSavesOnce) {
    CharaMaster charas;
    // The rows are deliberately out of id order, so the result can show whether table order or id
    // order decides.
    for (int id : {1, 4, 2}) {
        CharaMaster::Param row;
        row.SetId(id);
        charas.param.push_back(row);
    }
    MasterDataHolder::Set(MasterDataManager(std::move(charas), CharaNameMaster{}, FieldMaster{}));
    GameManager::Instance()->AddChara(CommonLibrary::OwnedCharaData(2));
    // The trace may already hold saves from earlier steps, so the test compares the count before
    // and after.
    const int savesBefore = Count("\"event\":\"saved\"");

    Press("ReleaseAllCharas");

    std::vector<int> owned;
    for (const auto& o : GameManager::Instance()->OwnedCharaList()) owned.push_back(o.CharaId());
    // Character 1 is owned from the start and 2 was added above, so their rows change nothing, and
    // 4 goes to the end. Had all been added anew in table order, the list would read 1, 4, 2.
    EXPECT_EQ(owned, (std::vector<int>{1, 2, 4}));
    // One save for the whole table, not one for each row.
    EXPECT_EQ(Count("\"event\":\"saved\"") - savesBefore, 1);
    const auto stored =
        CommonLibrary::PrefsUtils::LoadList<CommonLibrary::OwnedCharaData>(Define::PREFS_KEY_OWNEDCHARALIST);
    EXPECT_EQ(stored.size(), 3u);
    // The holder is shared by the whole process, so the small table is replaced by an empty one
    // before another test reads it.
    MasterDataHolder::Set(MasterDataManager{});
}

TEST_F(DebugOptionsTest, DeleteSaveDataEmptiesTheStoreAndTheNextSaveWritesTheRecordsBack) {
    Player().AddCoin(300);
    ASSERT_TRUE(GameManager::Instance()->SaveData());
    // Makes sure there is something to delete; otherwise the check for an empty store below would
    // prove nothing.
    ASSERT_FALSE(eng::PreferencesStore::Instance().Values().empty());

    Press("DeleteSaveData");
    EXPECT_TRUE(eng::PreferencesStore::Instance().Values().empty());
    EXPECT_EQ(Player().Coin(), 300) << "the records in memory stay";

    ASSERT_TRUE(GameManager::Instance()->SaveData());
    // The coins come back from the records in memory, so deleting the data lasts only until the
    // next save of the same run.
    EXPECT_EQ(StoredPlayer().Coin(), 300);
}

TEST_F(DebugOptionsTest, TheBannerButtonsChangeNothing) {
    Player().AddCoin(12);
    GameManager::Instance()->SaveData();
    const std::string store = StoreText();
    const std::string records = Player().ToJson().dump();
    // Marks where the trace stands now, so the loop below looks just at lines written by the two
    // presses and the frames after them.
    const size_t traceLines = trace.size();

    Press("ShowBanner");
    Press("HideBanner");
    StepFrames(3);

    EXPECT_EQ(StoreText(), store);
    EXPECT_EQ(Player().ToJson().dump(), records);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    // Only the two presses themselves are traced: no save, no scene change, no ad.
    std::vector<std::string> others;
    for (size_t i = traceLines; i < trace.size(); ++i)
        if (trace[i].find("\"event\":\"debug\"") == std::string::npos) others.push_back(trace[i]);
    // The streamed message is evaluated only when the check fails, and then the list has a first
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(others.empty()) << others.front();
    EXPECT_EQ(Count("\"event\":\"debug\""), 2);
}

TEST_F(DebugOptionsTest, TimeScaleZeroFreezesScaledTimeWhileRealTimeGoesOn) {
    const eng::DebugOption& speed = Option("TimeScale");
    EXPECT_FLOAT_EQ(speed.getNumber(), 1.0f);
    eng::DebugPanel::SetNumber(speed, 0.0f);
    // Both clocks are read after the speed was set to 0, so the differences below cover the
    // stepped frames alone.
    const float scaled = eng::Time::time(), real = eng::Time::unscaledTime();
    StepFrames(30);
    EXPECT_FLOAT_EQ(eng::Time::time(), scaled);
    // Thirty frames of 1/30 second make one second of real time, while the scaled clock has not
    // moved.
    EXPECT_NEAR(eng::Time::unscaledTime() - real, 1.0f, 1e-3f);

    eng::DebugPanel::SetNumber(speed, 0.5f);
    EXPECT_FLOAT_EQ(speed.getNumber(), 0.5f);
    StepFrames(30);
    // The scaled clock stood still before, so the old reading still serves as the start: one real
    // second at half speed adds 0.5.
    EXPECT_NEAR(eng::Time::time() - scaled, 0.5f, 1e-3f);
}

TEST_F(DebugOptionsTest, PrevThresholdMovesTheMatchSwipeThresholdInStepsOfFive) {
    const eng::DebugOption& threshold = Option("PrevThreshold");
    // With no swipe manager in the scene the getter has no live value to read and falls back to
    // the starting threshold.
    EXPECT_FLOAT_EQ(threshold.getNumber(), 20.0f) << "before a match: the value a match starts with";
    threshold.setNumber(35.0f);  // nothing to change yet, and nothing breaks

    auto* holder = eng::GameObject::Create("Swipe");
    auto* swipe = holder->AddComponent<CommonLibrary::SwipeManager>();
    struct Case {
        float asked, expected;
    };
    // The panel rounds to the nearest step of 5 and keeps the result within 5 to 50: 23 becomes
    // 25, 12.4 becomes 10, and 71 stops at 50.
    for (const Case c : {Case{23, 25}, Case{3, 5}, Case{50, 50}, Case{71, 50}, Case{12.4f, 10}}) {
        eng::DebugPanel::SetNumber(threshold, c.asked);
        EXPECT_FLOAT_EQ(swipe->PrevThresholdTemp(), c.expected) << c.asked;
        // The option must read back the value the swipe manager really uses, not the number that
        // was asked for.
        EXPECT_FLOAT_EQ(threshold.getNumber(), c.expected);
    }
}

TEST_F(DebugOptionsTest, ResetGameChangesToTheMainGameSceneWithoutWaiting) {
    Press("ResetGame");
    // Counted before any frame is stepped, which is what proves that the press itself starts the
    // change. The loading then takes some frames, so the wait below allows up to 120.
    EXPECT_EQ(Count("\"event\":\"scene_change\",\"phase\":\"start\",\"scene\":\"MainGame\""), 1)
        << "the change starts within the press";
    ASSERT_TRUE(StepUntil([] { return MainGameUiScene::Instance() != nullptr; }, 120));
    EXPECT_NE(eng::SceneManager::GetSceneByName("MainGame"), nullptr);
}

TEST_F(DebugOptionsTest, TheReadoutSwitchShowsAndHidesTheUiSceneDebugGroup) {
    const eng::DebugOption& readouts = Option("ShowDebugReadouts");
    // The switch keeps no state of its own that could be shown here: without a UI scene it reads
    // as off, and setting it has no effect to remember.
    EXPECT_FALSE(readouts.getToggle()) << "no UI scene yet";
    readouts.setToggle(true);  // nothing to switch, nothing breaks

    Press("ResetGame");
    // Waits for the UI scene first and asks for the model state second. The order of the two
    // conditions matters, because the model is looked at only once the scene exists.
    ASSERT_TRUE(StepUntil([] { return MainGameUiScene::Instance() && Model().IsTitleState(); }, 120));
    StepFrames(30);  // the title is up once the scene has initialised
    eng::GameObject* group = MainGameUiScene::Instance()->debugObj.get();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->activeSelf()) << "hidden at the start of a match";
    eng::DebugPanel::SetToggle(readouts, true);
    // The group itself is checked as well as the option, so a switch that merely reported the new
    // state would not pass.
    EXPECT_TRUE(group->activeSelf());
    EXPECT_TRUE(readouts.getToggle());
    eng::DebugPanel::SetToggle(readouts, false);
    EXPECT_FALSE(group->activeSelf());
}

TEST_F(DebugOptionsTest, TheRunDirectionReadoutReadsAsPrintfWritesIt) {
    Press("ResetGame");
    ASSERT_TRUE(StepUntil([] { return MainGameUiScene::Instance() && Model().IsTitleState(); }, 120));
    MainGameUiScene* ui = MainGameUiScene::Instance();
    ASSERT_NE(ui->debugRotationText.get(), nullptr);
    // Ties round to even as printf does, a small negative keeps its sign, and huge or odd values too.
    const float values[] = {
        0.0f,     -0.0f,  0.25f, 0.35f,  -0.04f, -0.05f, 359.95f,
        -179.96f, 12.34f, 1e20f, -3e38f, 0.05f,  99.95f, std::numeric_limits<float>::infinity()};
    // Passing v and -v puts each value through both signs. The tie 0.25 must print as 0.2 and not
    // 0.3, while -0.04 must print as -0.0.
    for (float v : values) {
        ui->DebugSetRotationText(v, -v);
        // Large enough for two values near the float limit: 3e38 prints with 39 digits before the
        // point, so both numbers and the slash stay below 90 characters.
        char expected[128];
        std::snprintf(expected, sizeof expected, "%.1f/%.1f", v, -v);
        EXPECT_EQ(ui->debugRotationText->text, expected) << v;
    }
}

TEST_F(DebugOptionsTest, NoOptionRaisesThePropertyChangedNotification) {
    DebugOptions* options = DebugOptions::Current();
    ASSERT_NE(options, nullptr);
    std::vector<std::string> raised;
    const void* sender = nullptr;
    // The returned id is what unsubscribes the listener later. The listener holds references to
    // the local variables above, so it must be removed before they go out of scope.
    const auto id = options->PropertyChanged().Add([&](const void* s, const std::string& name) {
        sender = s;
        raised.push_back(name);
    });
    // Changes two numbers and presses a button with a listener attached; the options are changed
    // through the panel, and the notification stays silent for all three.
    eng::DebugPanel::SetNumber(Option("TimeScale"), 2.0f);
    eng::DebugPanel::SetNumber(Option("PrevThreshold"), 30.0f);
    Press("SetCoinMax");
    EXPECT_TRUE(raised.empty());

    // A viewer that subscribed hears a raised change with the options object as sender, until it leaves.
    options->PropertyChanged().Raise(options, "TimeScale");
    EXPECT_EQ(raised, (std::vector<std::string>{"TimeScale"}));
    EXPECT_EQ(sender, options);
    options->PropertyChanged().Remove(id);
    options->PropertyChanged().Raise(options, "TimeScale");
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(DebugOptionsTest, TheGameManagerStartsThePanelInDevelopmentBuildsOnly) {
    // The build flag is shared by the process, so the original value is kept and put back after
    // the loop; otherwise later tests would run with whatever the last round set.
    const bool built = eng::Application::isDevelopmentBuild();
    for (bool development : {false, true}) {
        eng::Application::SetDevelopmentBuild(development);
        eng::Loop::ResetForTests();  // a new run: no manager, panel not started
        ASSERT_FALSE(eng::DebugPanel::IsStarted());
        // Called for its side effect: after the reset this first access creates the manager, which
        // decides there and then whether to start the panel. The flag must therefore be set before
        // this line.
        GameManager::Instance();
        EXPECT_EQ(eng::DebugPanel::IsStarted(), development);
    }
    eng::Application::SetDevelopmentBuild(built);
}

namespace {
// The panel's tap-effect switch turns the run's sparkles on and off; nothing else does.
TEST_F(DebugOptionsTest, TheTapEffectSwitchTurnsTheSparklesOnAndOff) {
    // The template has to be registered before the manager is first asked for, or there would be
    // nothing to create it from.
    CommonLibrary::TapEffectManager::RegisterTemplate();
    TapEffectDebugOptions::Register();
    const eng::DebugOption& option = Option("TapEffectIsActive");
    CommonLibrary::TapEffectManager* manager = CommonLibrary::TapEffectManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->IsActive()) << "off until a tester switches it on";
    // Switches through the panel, as a tester would, then checks both ends: the manager must have
    // changed, and the option must report the same state.
    eng::DebugPanel::SetToggle(option, true);
    EXPECT_TRUE(manager->IsActive());
    EXPECT_TRUE(option.getToggle());
    eng::DebugPanel::SetToggle(option, false);
    EXPECT_FALSE(manager->IsActive());
}
}  // namespace
