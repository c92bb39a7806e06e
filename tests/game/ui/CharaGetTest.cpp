// The result screen's next button with a character due by plays: the unlock is owned and saved, the
// new-character popup opens, either way of closing it starts the next match, taking it makes it the
// player's character, and a second press of next unlocks nothing more.
#include "chara/PlayableCharaManager.h"
#include "data/GameManager.h"
#include "master/MasterDataHolder.h"
#include "scenes/MainGameUiScene.h"
#include "scenes/SequenceManager.h"
#include "support/MatchScreensFixture.h"
#include "ui/CharaGetPopup.h"
#include "ui/PopupManager.h"
#include "ui/ResultUi.h"
#include "ui/TitleUi.h"

using namespace Skirmora;
using testing_support::StepFrames;

namespace {
class CharaGetTest : public MatchScreensFixture {
protected:
    void SetUp() override {
        MatchScreensFixture::SetUp();
        std::string error;
        ASSERT_TRUE(MasterDataHolder::Load(error)) << error;
        PlayableCharaManager::ResetForTests();
    }
    static CommonLibrary::GameManager& Manager() { return *CommonLibrary::GameManager::Instance(); }
    // Plays one match that the player loses against one opponent and waits for the next button.
    static void PlayToNext() {
        ASSERT_NO_FATAL_FAILURE(LoadToTitle(1));
        ASSERT_NO_FATAL_FAILURE(StartMatch());
        StepFrames(5);
        Model().SetPlayerAlive(false);
        Model().IncrementDeadCharaCount();
        ASSERT_TRUE(StepUntil([] { return NextButton()->gameObject().activeInHierarchy(); }, 300));
    }
    static eng::UiButton* NextButton() { return MainGameUiScene::Instance()->ResultUi()->nextButton.get(); }
    static CharaGetPopup* OpenGetPopup() {
        auto& popups = PopupManager::Instance()->popupHolderTr->transform().children();
        return popups.empty() ? nullptr : popups.back()->gameObject().GetComponent<CharaGetPopup>();
    }
};
}  // namespace

TEST_F(CharaGetTest, EitherWayOfClosingStartsTheNextMatchAndOnlyTakingChangesTheCharacter) {
    for (const bool take : {true, false}) {
        SCOPED_TRACE(take ? "take" : "close");
        TearDown();
        SetUp();
        trace.clear();
        // Two plays already: this match's play makes three, which Usa (3) needs.
        Manager().PlayerInfo().IncrementPlayCount();
        Manager().PlayerInfo().IncrementPlayCount();
        PlayToNext();
        NextButton()->Click();
        EXPECT_TRUE(Manager().HasChara(3));
        EXPECT_EQ(Count("\"event\":\"chara_unlocked\",\"id\":3,\"by\":\"play_count\""), 1);
        CharaGetPopup* popup = OpenGetPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->charaNameText->text, "Usa");
        EXPECT_EQ(Count("\"scene_change\",\"phase\":\"start\""), 1) << "the match waits for the popup";

        StepFrames(31);
        NextButton()->Click();  // behind the popup: a pilot or a script could still press it
        StepFrames(1);
        EXPECT_EQ(Count("\"chara_unlocked\""), 1);
        (take ? popup->changeCharaButton : popup->closeButton)->Click();
        EXPECT_EQ(Count("\"scene_change\",\"phase\":\"start\""), 2);
        EXPECT_EQ(Manager().PlayerInfo().CurrentCharaId(), take ? 3 : 1);
    }
}

TEST_F(CharaGetTest, TwoDueCharactersUnlockAtTwoResultScreens) {
    for (int i = 0; i < 4; ++i) Manager().PlayerInfo().IncrementPlayCount();  // this match makes five
    PlayToNext();
    NextButton()->Click();
    StepFrames(31);
    NextButton()->Click();
    EXPECT_TRUE(Manager().HasChara(3));
    EXPECT_FALSE(Manager().HasChara(5)) << "one per result screen";
    OpenGetPopup()->closeButton->Click();
    ASSERT_TRUE(StepUntil([] { return MainGameUiScene::Instance() && Model().IsTitleState(); }, 200));
    PlayToNext();
    NextButton()->Click();
    EXPECT_TRUE(Manager().HasChara(5));
}
