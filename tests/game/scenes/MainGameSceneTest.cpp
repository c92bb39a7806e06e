// One match through the real scenes: how it starts, how each end condition ends it once, and what is saved.
#include <regex>

#include "data/GameManager.h"
#include "scenes/MainGameScene.h"
#include "scenes/MainGameUiScene.h"
#include "scenes/SequenceManager.h"
#include "support/MatchScreensFixture.h"
#include "ui/ResultUi.h"
#include "ui/TitleUi.h"

using namespace Skirmora;
using testing_support::StepFrames;

namespace {
// Drives whole matches frame by frame through the real scenes and reads the outcome from the
// model, the UI and the trace. A test loads to the title with a given number of opponents, starts
// the match, then forces deaths through Kill or lets the clock run out. Kill only edits the model,
// so frames must be stepped before the ending is checked. Counting trace lines is what shows that
// an ending happened once.
class MainGameFlow : public MatchScreensFixture {
protected:
    static TitleUi* Title() { return MainGameUiScene::Instance()->TitleUi(); }
    // Id 1 is the player and has its own setter. The alive flag, the beat record and the dead
    // count must change together to describe one death.
    static void Kill(int id, int attacker = 0) {
        if (id == 1)
            Model().SetPlayerAlive(false);
        else
            Model().GetCharaDataById(id)->SetAlive(false);
        Model().AddBeatInfo(attacker, id);
        Model().IncrementDeadCharaCount();
    }
};
}  // namespace

TEST_F(MainGameFlow, PlayerDeathEndsAtOnceAndRanksBelowTheLiving) {
    LoadToTitle(3);
    Title()->nameInputField->SetText("Aki");
    StartMatch();
    StepFrames(10);
    Kill(1, 2);
    StepFrames(1);
    EXPECT_TRUE(Model().IsResultState());
    EXPECT_EQ(Count(R"("reason":"player_dead")"), 1);
    // Three opponents are still alive, so the player comes after them: 3 + 1 = rank 4.
    EXPECT_NE(Find(R"("event":"result")").find(R"("rank":4,"coins":22)"), std::string::npos);
    StepFrames(400);
    EXPECT_EQ(Count("rest_time"), 0) << "a match that ends early never plays the rest-time cue";
}

TEST_F(MainGameFlow, LastOpponentOutEndsWithThePlayerFirst) {
    LoadToTitle(1);
    StartMatch();
    Kill(2, 1);
    StepFrames(1);
    EXPECT_EQ(Count(R"("reason":"one_left")"), 1);
    EXPECT_NE(
        Find(R"("event":"result")").find(R"("rank":1,"coins":50,"bonus":100,"playCount":1,"winCount":1)"),
        std::string::npos);
    EXPECT_TRUE(MainGameUiScene::Instance()->ResultUi()->IsWin());
}

TEST_F(MainGameFlow, PlayerAndLastOpponentInOneFrameGiveOneResult) {
    LoadToTitle(1);
    StartMatch();
    Kill(2, 1);
    // No frame is stepped between the two kills, so the player's death and the last opponent's are
    // both in the model before the next frame.
    Kill(1);
    StepFrames(5);
    EXPECT_EQ(Count(R"("event":"match_end")"), 1);
    EXPECT_EQ(Count(R"("event":"result")"), 1);
    EXPECT_EQ(CommonLibrary::GameManager::Instance()->PlayerInfo().PlayCount(), 1);
}

TEST_F(MainGameFlow, TimeUpRanksTiesByIdAndPlaysTheRestTimeCueOnce) {
    LoadToTitle(2);
    StartMatch();
    // The limit is 46 s at 30 frames a second, 1380 frames; the wait stops as soon as the result
    // state is reached.
    ASSERT_TRUE(StepUntil([] { return Model().IsResultState(); }, 46 * 30));
    EXPECT_EQ(Count(R"("reason":"time_up")"), 1);
    EXPECT_EQ(Count("rest_time"), 1);
    EXPECT_EQ(MainGameUiScene::Instance()->InGameUi()->timerText->text, "00:00");
    EXPECT_NE(Find(R"("event":"result")").find(R"("rank":1)"), std::string::npos) << "the player wins ties";
    StepFrames(200);
    EXPECT_EQ(Count("rest_time"), 1);
}

TEST_F(MainGameFlow, EmptyNameIsSavedEmptyAndPlaysAsAGeneratedName) {
    // Stored before the title loads, because the input field takes its first text from the saved
    // name.
    CommonLibrary::GameManager::Instance()->PlayerInfo().SetPlayerName("Old");
    LoadToTitle(1);
    EXPECT_EQ(Title()->NameInputFieldText(), "Old");
    Title()->nameInputField->SetText("");
    StartMatch();
    EXPECT_EQ(CommonLibrary::GameManager::Instance()->PlayerInfo().PlayerName(), "");
    const std::string name = Model().PlayerInGameCharaData()->CharaName();
    // Accepts Player1 to Player99, but not Player0, Player07 or Player100.
    EXPECT_TRUE(std::regex_match(name, std::regex("Player([1-9]|[1-9][0-9])"))) << name;
}

TEST_F(MainGameFlow, StartPressedTwiceWithinThirtyFramesStartsOnce) {
    LoadToTitle(1);
    Title()->startButton->Click();
    Title()->startButton->Click();
    StepFrames(1);
    // This third press comes one frame after the first two, still inside the 30 frames.
    Title()->startButton->Click();
    ASSERT_TRUE(StepUntil([] { return Model().IsInGameState(); }, 90));
    EXPECT_EQ(Count(R"("state":"ReadyToStart")"), 2) << "one game_state and one ui line";
    EXPECT_EQ(Count(R"("event":"match_start")"), 1);
}

TEST_F(MainGameFlow, NextButtonAppearsAndStartsTheNextMatchAtTheTitle) {
    LoadToTitle(1);
    StartMatch();
    Kill(2, 1);
    ResultUi* result = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Fetched again in each frame, and the button is read only once the result state
            // holds.
            result = MainGameUiScene::Instance()->ResultUi();
            return Model().IsResultState() && result->nextButton->gameObject().activeSelf();
        },
        200));
    result->nextButton->Click();
    // The first end line came from loading to the title, the second from this reload.
    ASSERT_TRUE(StepUntil([this] { return Count(R"("phase":"end","scene":"MainGame")") == 2; }, 120));
    EXPECT_TRUE(Model().IsTitleState());
    EXPECT_TRUE(MainGameUiScene::Instance()->TitleUi()->gameObject().activeSelf());
    EXPECT_EQ(MainGameUiScene::Instance()->TitleUi()->playCountText->text, "プレイ回数：1");
    // The win's 50 coins alone; the bonus of 100 in the result line is not included.
    EXPECT_EQ(MainGameUiScene::Instance()->TitleUi()->coinAmountText->text, "50");
}
