// Character selection and unlocking: the first run's list, buying a coin character, what OK and the
// close button report, the unlock texts, one play-count unlock per call, and the title applying a choice.
#include <algorithm>

#include "chara/PlayableCharaManager.h"
#include "data/GameManager.h"
#include "engine/core/app/Application.h"
#include "master/MasterDataHolder.h"
#include "scenes/MainGameUiScene.h"
#include "scenes/SequenceManager.h"
#include "support/MatchScreensFixture.h"
#include "ui/CharaSelectListElement.h"
#include "ui/CharaSelectPopup.h"
#include "ui/PopupManager.h"
#include "ui/TitleUi.h"

using namespace Skirmora;
using testing_support::StepFrames;

namespace {
// The table: 1 Pip (owned from the start), 2 Kuma (300 coins), 3 Usa (3 plays), 4 Tako (500 coins),
// 5 Jet (5 plays), 13 Nova (no way to unlock).
class CharaSelectTest : public MatchScreensFixture {
protected:
    // The table must be loaded before the character manager is reset, because the manager's list
    // comes from it. The reset also drops unlocks left by an earlier test.
    void SetUp() override {
        MatchScreensFixture::SetUp();
        std::string error;
        ASSERT_TRUE(MasterDataHolder::Load(error)) << error;
        PlayableCharaManager::ResetForTests();
    }
    static CommonLibrary::GameManager& Manager() { return *CommonLibrary::GameManager::Instance(); }
    // Opens the list as the title would, with the record's current character.
    CharaSelectPopup* Open() {
        // Emptied on every opening, so reports holds only what the popup opened last has sent.
        reports.clear();
        CharaSelectPopup* popup = PopupManager::Instance()->CharaSelectPopup();
        // The callback captures this fixture and stores the popup's answer: true if the marked
        // character differs from the one passed in here, false if it is the same.
        popup->SetUp(Manager().PlayerInfo().CurrentCharaId(),
                     [this](bool changed) { reports.push_back(changed); });
        // The rows take up their state on a frame, so one has to pass before covers and marks are
        // read.
        StepFrames(1);
        return popup;
    }
    static bool Covered(CharaSelectPopup& popup, int id) { return popup.RowOf(id)->lockedObj->activeSelf(); }
    static bool Marked(CharaSelectPopup& popup, int id) {
        return popup.RowOf(id)->selectedImage->activeSelf();
    }
    // One entry for each report from the popup; empty means that it has not reported at all, which
    // differs from a reported false.
    std::vector<bool> reports;
};
}  // namespace

TEST_F(CharaSelectTest, FirstRunShowsOnlyCharacterOneUnlockedAndMarked) {
    CharaSelectPopup* popup = Open();
    ASSERT_EQ(popup->Rows().size(), 13u);
    // Character 1 is the only one owned and also the current one, so covered and marked must be
    // exact opposites in every row.
    for (const auto& row : popup->Rows()) {
        SCOPED_TRACE(row->CharaId());
        EXPECT_EQ(Covered(*popup, row->CharaId()), row->CharaId() != 1);
        EXPECT_EQ(Marked(*popup, row->CharaId()), row->CharaId() == 1);
    }
}

TEST_F(CharaSelectTest, BuyingWithExactlyThePriceThenMarkingReportsAChange) {
    // Exactly Kuma's price, the lowest amount that buys; the test with 299 coins covers the other
    // side of the limit.
    Manager().PlayerInfo().AddCoin(300);
    CharaSelectPopup* popup = Open();
    CharaSelectListElement* kuma = popup->RowOf(2);
    // A click on a covered row that can be paid for buys at once. Coins, ownership and the save
    // are checked before any frame passes, so all of it happens within the click.
    kuma->button->Click();
    EXPECT_EQ(Manager().PlayerInfo().Coin(), 0);
    EXPECT_TRUE(Manager().HasChara(2));
    EXPECT_EQ(Count("\"saved\""), 1);
    EXPECT_EQ(Count("\"event\":\"chara_unlocked\",\"id\":2,\"by\":\"coin\""), 1);
    EXPECT_EQ(Count("\"event\":\"coins_spent\",\"amount\":300,\"left\":0"), 1);
    EXPECT_EQ(popup->TempSelectCharaId(), 1) << "buying does not mark";
    StepFrames(1);
    EXPECT_FALSE(Covered(*popup, 2));

    StepFrames(30);  // past the row's click thinning
    // The same button now has another effect: the row is owned, so the click marks it instead of
    // buying.
    kuma->button->Click();
    StepFrames(1);
    EXPECT_TRUE(Marked(*popup, 2));
    EXPECT_FALSE(Marked(*popup, 1));
    popup->okButton->Click();
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_EQ(Count("\"saved\""), 1) << "the popup itself saves only the purchase";
}

TEST_F(CharaSelectTest, TapsThatCannotUnlockChangeNothing) {
    Manager().PlayerInfo().AddCoin(299);
    CharaSelectPopup* popup = Open();
    for (int id : {2, 3, 13}) {  // one coin short, locked by plays, no condition
        SCOPED_TRACE(id);
        popup->RowOf(id)->button->Click();
        StepFrames(31);
        EXPECT_TRUE(Covered(*popup, id));
        EXPECT_FALSE(Manager().HasChara(id));
    }
    EXPECT_EQ(Manager().PlayerInfo().Coin(), 299);
    EXPECT_EQ(popup->TempSelectCharaId(), 1);
    // A refused tap must not write the record either, not even with unchanged values.
    EXPECT_EQ(Count("\"saved\""), 0);
}

TEST_F(CharaSelectTest, OkWithoutAChangeReportsFalseAndTheCloseButtonReportsNothing) {
    Open()->okButton->Click();
    EXPECT_EQ(reports, std::vector<bool>{false});

    // The owned list and the character manager keep separate unlock states. The manager exists
    // already here, so it has to be told as well, or the row would stay covered.
    Manager().AddChara(CommonLibrary::OwnedCharaData(3));
    PlayableCharaManager::Instance()->SetUnlocked(3);
    CharaSelectPopup* popup = Open();
    popup->RowOf(3)->button->Click();
    StepFrames(1);
    popup->closeButton->Click();
    // These frames give a late report the time to show up before reports is checked for being
    // empty.
    StepFrames(20);
    EXPECT_TRUE(reports.empty()) << "the marked choice is dropped";
    EXPECT_EQ(Manager().PlayerInfo().CurrentCharaId(), 1);
}

TEST_F(CharaSelectTest, UnlockTexts) {
    // The character is added before the reset, so the rebuilt manager finds Tako owned. Its text
    // is then empty although it has a price; Nova's is empty because it has no condition.
    Manager().AddChara(CommonLibrary::OwnedCharaData(4));
    PlayableCharaManager::ResetForTests();
    struct Case {
        int id;
        std::string text;
    };
    for (const Case& c :
         {Case{2, "コイン300で開放"}, Case{3, "3回プレイで開放"}, Case{4, ""}, Case{13, ""}}) {
        SCOPED_TRACE(c.id);
        const auto& list = PlayableCharaManager::Instance()->CharaList();
        // Searched by id, so the test does not depend on positions in the list; the assertion
        // after it guards the use of the iterator.
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto& d) { return d.Id() == c.id; });
        ASSERT_NE(it, list.end());
        EXPECT_EQ(it->GetUnlockCondition(), c.text);
    }
    CharaSelectPopup* popup = Open();
    EXPECT_EQ(popup->RowOf(3)->unlockConditionText->text, "3回プレイで開放");
}

TEST_F(CharaSelectTest, EachRowShowsSpeedAndPowerInThePlayersLanguage) {
    // Pip runs at 4.0 and hits with 1.0: two pips of five each on the table's ranges.
    for (const auto& [language, line] : {std::pair{eng::SystemLanguage::Japanese, "速さ●●○○○  力●●○○○"},
                                         std::pair{eng::SystemLanguage::English, "SPD ●●○○○  PWR ●●○○○"}}) {
        // Set before the popup opens, because the row's text is checked in the language that holds
        // at that moment.
        eng::Application::SetSystemLanguage(language);
        CharaSelectPopup* popup = Open();
        // The text is found by its child name, so renaming that object in the row breaks this
        // test.
        const eng::Transform* stats = popup->RowOf(1)->transform().Find("StatsText");
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ(stats->gameObject().GetComponent<eng::UiText>()->text, line);
        popup->gameObject().SetActive(false);
    }
    // The language is a global setting, so it is put back for the tests that run later in the same
    // process.
    eng::Application::SetSystemLanguage(eng::SystemLanguage::English);
}

// Two plays are below the lowest condition of 3. Five plays satisfy both Usa (3) and Jet (5): the
// first call unlocks and returns Usa, the second skips her as already unlocked and returns Jet,
// and the third finds nothing left.
TEST_F(CharaSelectTest, TwoDuePlayCountCharactersUnlockOnePerCallInTableOrder) {
    PlayableCharaManager& m = *PlayableCharaManager::Instance();
    EXPECT_EQ(m.CheckPlayCountAndUnlock(2), nullptr);
    const PlayableCharaData* first = m.CheckPlayCountAndUnlock(5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Id(), 3);
    const PlayableCharaData* second = m.CheckPlayCountAndUnlock(5);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Id(), 5);
    EXPECT_EQ(m.CheckPlayCountAndUnlock(5), nullptr);
    EXPECT_FALSE(Manager().HasChara(3)) << "the caller owns the owned list";
}

TEST_F(CharaSelectTest, TheTitleAppliesAndSavesAChangedChoiceOnly) {
    Manager().AddChara(CommonLibrary::OwnedCharaData(5));
    // Rebuilds the manager after the addition, so that Jet's row opens unlocked and a click can
    // mark it.
    PlayableCharaManager::ResetForTests();
    SequenceManager::Instance()->ChangeScene(SceneType::MainGame).Forget();
    // The scene change is not awaited, so frames are stepped until the title is up. The instance
    // is tested first because it may still be null during the load.
    ASSERT_TRUE(StepUntil([] { return MainGameUiScene::Instance() && Model().IsTitleState(); }, 120));
    StepFrames(30);
    // The newest popup is the holder's last child. The result is null if that child is some other
    // popup, hence the assertion after the first call.
    auto openFromTitle = [] {
        MainGameUiScene::Instance()->TitleUi()->charaSelectButton->Click();
        StepFrames(31);
        return static_cast<CharaSelectPopup*>(PopupManager::Instance()
                                                  ->popupHolderTr->transform()
                                                  .children()
                                                  .back()
                                                  ->gameObject()
                                                  .GetComponent<CharaSelectPopup>());
    };
    // Getting to the title may already have saved, so saves are counted from here and not from
    // zero.
    const int savesBefore = Count("\"saved\"");
    CharaSelectPopup* popup = openFromTitle();
    ASSERT_NE(popup, nullptr);
    popup->okButton->Click();
    StepFrames(20);
    EXPECT_EQ(Count("\"saved\""), savesBefore) << "no change, no save";

    popup = openFromTitle();
    popup->RowOf(5)->button->Click();
    StepFrames(1);
    // No frame is stepped before the checks below: the title has to apply the choice, save and
    // trace it within this click.
    popup->okButton->Click();
    EXPECT_EQ(Manager().PlayerInfo().CurrentCharaId(), 5);
    EXPECT_EQ(Count("\"saved\""), savesBefore + 1);
    EXPECT_EQ(Count("\"event\":\"chara_selected\",\"id\":5"), 1);
}
