// The match model: reset, roster, clock, knock-out credit, end conditions and ranking.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "engine/core/base/Time.h"
#include "engine/core/base/Trace.h"
#include "match/MainGameModel.h"

namespace {

using Skirmora::MainGameModel;
using GameState = MainGameModel::GameState;

// Reduces a list of character records to their ids in the same order, so roster and ranking can be
// compared with a plain list.
std::vector<int> Ids(const std::vector<MainGameModel::CharaDataPtr>& list) {
    std::vector<int> ids;
    for (const auto& data : list) ids.push_back(data->Id());
    return ids;
}

// Gives each test an initialized model in the title state with 45 seconds on the clock. StartMatch
// and Frame make the calls in the order the model needs them.
class MainGameModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time is global, so a time scale set by one test would otherwise carry over into the
        // next.
        eng::Time::Reset();
        model.Initialize();
    }
    void TearDown() override { eng::Time::Reset(); }

    // Registers computer characters in the given order, counts the player, and starts the match.
    void StartMatch(const std::vector<int>& enemyIds, const std::string& playerName = "Aki") {
        for (int id : enemyIds) {
            model.AddEnemyChara(id, "Enemy" + std::to_string(id));
            model.IncrementAllCharaCount();
        }
        // This extra increment is for the player, whose record only joins the roster in StartGame.
        // With enemies {2, 3} the count is 3.
        model.IncrementAllCharaCount();
        model.SetGameState(GameState::InGame);
        model.StartGame(playerName);
    }

    // One frame of `seconds` real time at the current time scale, then the model's countdown.
    void Frame(float seconds) {
        // The frame has to begin first, because the countdown subtracts the scaled length of the
        // current frame.
        eng::Time::BeginFrame(seconds);
        model.CountDownTimer();
    }

    MainGameModel model;
};

// A new instance has 0 on its clock; only Initialize sets the 45 seconds. A model therefore has to
// be initialized before its first match as well as between matches.
TEST_F(MainGameModelTest, NewInstanceIsEmptyAndInitializeResetsAMatch) {
    const MainGameModel fresh;
    EXPECT_TRUE(fresh.CharaList().empty());
    EXPECT_TRUE(fresh.IsPlayerAlive());
    EXPECT_EQ(fresh.InGameTimer(), 0.0f);
    EXPECT_EQ(fresh.AllCharaCount(), 0);

    // Changes the state, clock, counts, roster and the player's alive flag, so the checks after
    // Initialize cannot pass on values that were never touched.
    StartMatch({2, 3});
    model.AddBeatInfo(1, 2);
    model.IncrementDeadCharaCount();
    model.SetPlayerAlive(false);
    model.SetGameState(GameState::Result);
    Frame(3.0f);

    model.Initialize();
    EXPECT_EQ(model.State(), GameState::Title);
    EXPECT_EQ(model.InGameTimer(), 45.0f);
    EXPECT_EQ(model.BeatCount(), 0);
    EXPECT_TRUE(model.CharaList().empty());
    EXPECT_EQ(model.AllCharaCount(), 0);
    EXPECT_EQ(model.DeadCharaCount(), 0);
    EXPECT_TRUE(model.IsPlayerAlive());
}

// The roster and the character count are kept separately: adding an enemy does not raise the
// count, and the count can include the player before the player has a record.
TEST_F(MainGameModelTest, RosterHoldsEnemiesFirstAndThePlayerLast) {
    model.AddEnemyChara(2, "Rin");
    model.AddEnemyChara(3, "Kai");
    model.IncrementAllCharaCount();
    model.IncrementAllCharaCount();
    model.IncrementAllCharaCount();
    // Before the start the roster has only the computer characters while the count includes the player.
    EXPECT_EQ(Ids(model.CharaList()), (std::vector<int>{2, 3}));
    EXPECT_EQ(model.AllCharaCount(), 3);
    // The player has no record until StartGame, so callers must expect null before that.
    EXPECT_EQ(model.PlayerInGameCharaData(), nullptr);

    model.StartGame("Aki");
    // StartGame appends the player with id 1 behind the enemies, whatever the order of the ids.
    EXPECT_EQ(Ids(model.CharaList()), (std::vector<int>{2, 3, 1}));
    const auto player = model.PlayerInGameCharaData();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlayer());
    EXPECT_EQ(player->CharaName(), "Aki");
    const auto rin = model.GetCharaDataById(2);
    ASSERT_NE(rin, nullptr);
    EXPECT_FALSE(rin->IsPlayer());
    EXPECT_EQ(rin->CharaName(), "Rin");
    EXPECT_TRUE(rin->IsAlive());
    EXPECT_TRUE(rin->BeatCharaIdList().empty());
}

// Only an empty name is replaced. A name made of a single space is kept as it is.
TEST_F(MainGameModelTest, EmptyPlayerNameIsNumberedFromOneTo99AndBlanksStay) {
    model.StartGame(" ");
    EXPECT_EQ(model.PlayerInGameCharaData()->CharaName(), " ");

    eng::Random::Seed(99);
    // Both start outside the range 1 to 99, so the first number drawn replaces them both.
    int lowest = 1000, highest = 0;
    // With 3000 draws over 99 numbers, each is expected about 30 times, enough to see both ends of
    // the range. The fixed seed keeps the result repeatable.
    for (int i = 0; i < 3000; ++i) {
        model.Initialize();
        model.StartGame("");
        const std::string name = model.PlayerInGameCharaData()->CharaName();
        // "Player" and the number in plain decimal: no sign, no leading zero, nothing after it.
        const std::string digits = name.substr(std::min<std::size_t>(name.size(), 6));
        // The order matters: digits[0] is only looked at once digits is known not to be empty.
        // Having one or two plain digits also means stoi below cannot throw.
        ASSERT_TRUE(name.starts_with("Player") && !digits.empty() && digits.size() <= 2 && digits[0] != '0' &&
                    digits.find_first_not_of("0123456789") == std::string::npos)
            << name;
        const int n = std::stoi(digits);
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
    }
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, 99);
}

// Each state must make exactly one of the four properties true, and each change must write one
// trace line.
TEST_F(MainGameModelTest, StatesAreReportedByTheirPropertiesAndTraced) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it has to be removed before this test
    // returns.
    eng::Trace::SetSink([&lines](const std::string& line) { lines.push_back(line); });
    struct Case {
        GameState state;
        bool title, ready, inGame, result;
    };
    for (const Case& c : {Case{GameState::Title, true, false, false, false},
                          Case{GameState::ReadyToStart, false, true, false, false},
                          Case{GameState::InGame, false, false, true, false},
                          Case{GameState::Result, false, false, false, true}}) {
        model.SetGameState(c.state);
        EXPECT_EQ(model.State(), c.state);
        EXPECT_EQ(model.IsTitleState(), c.title);
        EXPECT_EQ(model.IsReadyToStartState(), c.ready);
        EXPECT_EQ(model.IsInGameState(), c.inGame);
        EXPECT_EQ(model.IsResultState(), c.result);
    }
    eng::Trace::SetSink(nullptr);
    ASSERT_EQ(lines.size(), 4u);
    // InGame is the third state set, so its line is at index 2.
    EXPECT_NE(lines[2].find(R"("event":"game_state","state":"InGame")"), std::string::npos) << lines[2];
}

TEST_F(MainGameModelTest, TimerFollowsScaledTimeAndStopsAtZero) {
    eng::Time::SetTimeScale(0.5f);
    // 2 seconds at half speed take 1 second off the clock: 45 becomes 44. At scale 0 below, the
    // same frame takes nothing off.
    Frame(2.0f);
    EXPECT_FLOAT_EQ(model.InGameTimer(), 44.0f);
    eng::Time::SetTimeScale(0.0f);
    Frame(2.0f);
    EXPECT_FLOAT_EQ(model.InGameTimer(), 44.0f);
    eng::Time::SetTimeScale(1.0f);

    // Leaves about 0.1 seconds, so the time is not yet up.
    Frame(43.9f);
    EXPECT_FALSE(model.IsTimeUp());
    // A frame longer than the time left lands exactly on 0 and the match is over in that frame.
    Frame(1.0f);
    EXPECT_EQ(model.InGameTimer(), 0.0f);
    EXPECT_TRUE(model.IsTimeUp());
    EXPECT_TRUE(model.IsGameEnd());
    // Further frames leave the clock at 0; it does not go negative.
    Frame(0.1f);
    EXPECT_EQ(model.InGameTimer(), 0.0f);
}

TEST_F(MainGameModelTest, RestTimeCueBoundaryIsTenSecondsInclusive) {
    // 45 - 35 is exactly 10, which still counts as more than the rest time. The next millisecond
    // tips it over.
    Frame(35.0f);
    EXPECT_EQ(model.InGameTimer(), 10.0f);
    EXPECT_TRUE(model.IsMoreThanContinueRestTime());
    Frame(0.001f);
    EXPECT_FALSE(model.IsMoreThanContinueRestTime());
}

// Character 5 is knocked out by a different attacker each time. Ids 0 and -1 credit nobody, and
// only the player's knock-outs raise BeatCount: attacker 3 gets the 5 in its own list while the
// count stays 0.
TEST_F(MainGameModelTest, KnockOutsAreCreditedToTheAttacker) {
    struct Case {
        int attackerId;
        std::vector<int> playerBeats, chara3Beats;
        int beatCount;
    };
    for (const Case& c :
         {Case{0, {}, {}, 0}, Case{-1, {}, {}, 0}, Case{1, {5}, {}, 1}, Case{3, {}, {5}, 0}}) {
        SCOPED_TRACE("attacker " + std::to_string(c.attackerId));
        // Starts each case from an empty roster; without it the characters and credits of the
        // previous case would still be there.
        model.Initialize();
        StartMatch({2, 3, 4, 5});
        model.AddBeatInfo(c.attackerId, 5);
        EXPECT_EQ(model.PlayerInGameCharaData()->BeatCharaIdList(), c.playerBeats);
        EXPECT_EQ(model.GetCharaDataById(3)->BeatCharaIdList(), c.chara3Beats);
        EXPECT_TRUE(model.GetCharaDataById(2)->BeatCharaIdList().empty());
        EXPECT_EQ(model.BeatCount(), c.beatCount);
    }
}

// Before StartGame there is no record for id 1, and id 9 is never added, so credits to either are
// dropped and the player still reads as alive.
TEST_F(MainGameModelTest, UpdatesWithoutTheirRecordChangeNothing) {
    model.AddEnemyChara(2, "Rin");
    model.AddBeatInfo(1, 2);
    model.AddBeatInfo(9, 2);
    model.SetPlayerAlive(false);
    EXPECT_EQ(model.BeatCount(), 0);
    EXPECT_TRUE(model.IsPlayerAlive());
    EXPECT_EQ(model.GetCharaDataById(9), nullptr);
    EXPECT_TRUE(model.GetCharaDataById(2)->BeatCharaIdList().empty());

    model.StartGame("Aki");
    // The same call takes effect now that the player has a record, and the flag on that record
    // changes with it.
    model.SetPlayerAlive(false);
    EXPECT_FALSE(model.IsPlayerAlive());
    EXPECT_FALSE(model.PlayerInGameCharaData()->IsAlive());
}

// The end is decided by the two counters alone; no roster is needed. With 3 characters, 2 dead
// leaves one alive, while 3 dead is the separate case of nobody left, where IsAliveCharaOne is
// false.
TEST_F(MainGameModelTest, MatchEndsWhenOneOrNoCharacterIsLeft) {
    struct Case {
        int all, dead;
        bool aliveOne, allDead;
    };
    // One character alone (a field without enemy start points) ends the match at once.
    for (const Case& c : {Case{1, 0, true, false}, Case{3, 0, false, false}, Case{3, 1, false, false},
                          Case{3, 2, true, false}, Case{3, 3, false, true}}) {
        SCOPED_TRACE(std::to_string(c.all) + " characters, " + std::to_string(c.dead) + " dead");
        model.Initialize();
        for (int i = 0; i < c.all; ++i) model.IncrementAllCharaCount();
        for (int i = 0; i < c.dead; ++i) model.IncrementDeadCharaCount();
        // No time has passed, so IsGameEnd below can only come from the counts.
        EXPECT_FALSE(model.IsTimeUp());
        EXPECT_EQ(model.IsAliveCharaOne(), c.aliveOne);
        EXPECT_EQ(model.IsAllCharaDead(), c.allDead);
        EXPECT_EQ(model.IsGameEnd(), c.aliveOne || c.allDead);
    }
}

// Alive characters come first, then more knock-outs, then the lower id. As the player has id 1,
// the player wins any tie on the first two.
TEST_F(MainGameModelTest, RankingPutsAliveFirstThenKnockOutsThenLowerId) {
    struct Chara {
        int id;
        bool alive;
        int beats;
    };
    struct Case {
        const char* name;
        std::vector<Chara> charas;  // computer characters in creation order, then the player (id 1)
        std::vector<int> ranked;
    };
    // In the mixed case the living are 6, 4 and 1 with 3, 1 and 0 knock-outs. Then come the dead:
    // 2 and 5 tie on 2 knock-outs, so the lower id leads, and 3 with none is last.
    const std::vector<Case> cases = {
        {"player wins a tie", {{2, true, 2}, {1, true, 2}}, {1, 2}},
        {"dead player below the living", {{2, true, 0}, {1, false, 5}}, {2, 1}},
        {"dead tie by id", {{3, false, 1}, {2, false, 1}, {1, true, 0}}, {1, 2, 3}},
        {"mixed",
         {{5, false, 2}, {3, false, 0}, {6, true, 3}, {2, false, 2}, {4, true, 1}, {1, true, 0}},
         {6, 4, 1, 2, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.Initialize();
        std::vector<int> enemyIds;
        for (const Chara& chara : c.charas) {
            // The player is left out because StartMatch adds that record itself; listing it here
            // would put id 1 in the roster twice.
            if (chara.id != 1) enemyIds.push_back(chara.id);
        }
        StartMatch(enemyIds);
        for (const Chara& chara : c.charas) {
            const auto data = model.GetCharaDataById(chara.id);
            // The record is shared with the model, so changes made through this pointer are what
            // the ranking sees.
            data->SetAlive(chara.alive);
            // Ids from 100 up belong to nobody in the roster; only how many there are matters for
            // the ranking.
            for (int i = 0; i < chara.beats; ++i) data->AddBeatCharaId(100 + i);
        }
        const std::vector<int> rosterOrder = Ids(model.CharaList());
        EXPECT_EQ(Ids(model.RankedCharaDatas()), c.ranked);
        // Ranking must return a sorted copy of the list and leave the roster in its creation
        // order.
        EXPECT_EQ(Ids(model.CharaList()), rosterOrder);
    }
}

// Stands outside the fixture because it checks the shared instance, while the other tests use a
// model of their own.
TEST(MainGameModelInstanceTest, OneModelForTheRun) {
    MainGameModel* model = MainGameModel::Instance();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(MainGameModel::Instance(), model);
}

}  // namespace
