// The HUD's clock text, its opening cue and tutorial, and the knock-out notices.
#include "data/GameManager.h"
#include "engine/core/input/Input.h"
#include "engine/core/rx/MessageBroker.h"
#include "match/HudMessages.h"
#include "scenes/MainGameUiScene.h"
#include "scenes/SequenceManager.h"
#include "support/MatchScreensFixture.h"
#include "ui/BeatedCharaUi.h"
#include "ui/InGameUi.h"
#include "ui/KnockOutMarks.h"
#include "ui/TitleUi.h"

using namespace Skirmora;
using testing_support::StepFrames;

TEST(InGameUiTimer, ShowsWholeSecondsTruncated) {
    const std::pair<float, const char*> cases[] = {
        {45.0f, "00:45"}, {44.99f, "00:44"}, {9.5f, "00:09"}, {0.0f, "00:00"}, {75.2f, "01:15"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(InGameUi::FormatTimer(seconds), text) << seconds;
}

// Shares the route into a match. The play count passed to StartHud decides whether the HUD treats
// the match as the first one: 0 shows the tutorial, 1 hides it.
class InGameUiFlow : public MatchScreensFixture {
protected:
    InGameUi* StartHud(int playCount) {
        // The count is raised before the scene loads and the match starts, so the HUD already
        // finds it when it decides on the tutorial.
        for (int i = 0; i < playCount; ++i)
            CommonLibrary::GameManager::Instance()->PlayerInfo().IncrementPlayCount();
        SequenceManager::Instance()->ChangeScene(SceneType::MainGame).Forget();
        // The scene change was not awaited, so its end is polled for, up to 120 frames. EXPECT is
        // used since ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(StepUntil([] { return MainGameUiScene::Instance() && Model().IsTitleState(); }, 120));
        StepFrames(30);
        Model().AddEnemyChara(2, "Rin");
        // Counted twice, once for the player and once for the enemy just added.
        Model().IncrementAllCharaCount();
        Model().IncrementAllCharaCount();
        MainGameUiScene::Instance()->TitleUi()->startButton->Click();
        StepFrames(2);
        return MainGameUiScene::Instance()->InGameUi();
    }
};

TEST_F(InGameUiFlow, CueStartsTheMatchWithTheClockFullAndTheTutorialOnTheFirstPlayOnly) {
    InGameUi* hud = StartHud(0);
    EXPECT_EQ(hud->timerText->text, "00:45");
    EXPECT_EQ(hud->beatedCountText->text, "0");
    EXPECT_TRUE(hud->tutorialObj->activeSelf());
    EXPECT_TRUE(Model().IsReadyToStartState());
    // The cue must give way to the match within 60 frames, two seconds.
    ASSERT_TRUE(StepUntil([] { return Model().IsInGameState(); }, 60));
    EXPECT_TRUE(hud->tutorialObj->activeSelf()) << "the tutorial runs on after the cue";
    // One second of play takes the clock from 45 to 44.
    StepFrames(30);
    EXPECT_EQ(hud->timerText->text, "00:44");
}

TEST_F(InGameUiFlow, ATouchAnywherePutsTheTutorialAwayAtOnce) {
    InGameUi* hud = StartHud(0);
    ASSERT_TRUE(StepUntil([] { return Model().IsInGameState(); }, 60));
    ASSERT_TRUE(hud->tutorialObj->activeSelf());
    // Three idle frames in the match show that the touch below, not passing time, hides the
    // tutorial.
    StepFrames(3);
    EXPECT_TRUE(hud->tutorialObj->activeSelf()) << "it waits while nobody touches";
    eng::Input::SetFinger(0, true, {100, 100});  // far from the tutorial's panel
    eng::Input::BeginFrame();
    StepFrames(1);
    EXPECT_FALSE(hud->tutorialObj->activeSelf());
    // Input is set through static calls, so the finger is lifted again and not left down when the
    // test ends.
    eng::Input::SetFinger(0, false, {100, 100});
    eng::Input::BeginFrame();
    StepFrames(1);
}

TEST_F(InGameUiFlow, TheTutorialKeepsClearOfTheThumbAtTheBottom) {
    InGameUi* hud = StartHud(0);
    auto* panel = hud->tutorialObj->GetComponent<eng::UiRect>();
    ASSERT_NE(panel, nullptr);
    const eng::Rect tutorial = panel->LayoutRect();
    const eng::Rect screen = hud->uiHolderTr->LayoutRect();
    // A rect's y is its lower edge: on a screen 1000 high starting at 0, the panel must begin
    // above 400 and end below 900.
    EXPECT_GT(tutorial.y, screen.y + screen.height * 0.4f) << "in the upper part of the screen";
    // Under the clock and the knock-out badge.
    EXPECT_LT(tutorial.y + tutorial.height, screen.y + screen.height - 100.0f);
}

TEST_F(InGameUiFlow, AKnockOutIsMarkedWhereItHappened) {
    InGameUi* hud = StartHud(1);
    ASSERT_TRUE(StepUntil([] { return Model().IsInGameState(); }, 60));
    InGameCharaData gone(false, 2, "Rin");
    // The knock-out is credited to id 3, not to the player, so it should leave a mark but no
    // notice.
    eng::MessageBroker::Default().Publish(CharaBeatenMessage{3, &gone, eng::Vec3(0, 0, 0)});
    StepFrames(1);
    ASSERT_NE(hud->knockOutMarks.get(), nullptr);
    EXPECT_EQ(hud->knockOutMarks->ShowingCount(), 1);
    std::vector<BeatedCharaUi*> notices;
    hud->uiHolderTr->gameObject().GetComponentsInChildren<BeatedCharaUi>(notices);
    EXPECT_TRUE(notices.empty()) << "a notice is for the player's own knock-outs";
    StepFrames(40);
    EXPECT_EQ(hud->knockOutMarks->ShowingCount(), 0);
}

TEST_F(InGameUiFlow, TutorialStaysHiddenFromTheSecondPlayOn) {
    InGameUi* hud = StartHud(1);
    EXPECT_FALSE(hud->tutorialObj->activeSelf());
}

TEST_F(InGameUiFlow, TwoQuickKnockOutsShowTwoNoticesThatThenGo) {
    InGameUi* hud = StartHud(1);
    ASSERT_TRUE(StepUntil([] { return Model().IsInGameState(); }, 60));
    InGameCharaData a(false, 2, "Rin"), b(false, 3, "Kai");
    hud->ShowBeatedCharaUi(a);
    // The second notice comes a tenth of a second after the first, while that one is still
    // showing.
    StepFrames(3);
    hud->ShowBeatedCharaUi(b);
    StepFrames(1);
    std::vector<BeatedCharaUi*> notices;
    hud->uiHolderTr->gameObject().GetComponentsInChildren<BeatedCharaUi>(notices);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0]->charaNameText->text, "Rin");
    EXPECT_EQ(notices[1]->charaNameText->text, "Kai");
    StepFrames(70);
    // Emptied so that pointers from the first search are not counted again.
    notices.clear();
    hud->uiHolderTr->gameObject().GetComponentsInChildren<BeatedCharaUi>(notices);
    EXPECT_TRUE(notices.empty());
}
