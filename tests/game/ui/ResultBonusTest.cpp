// The result screen's video bonus over the ad networks: twice the rank's coins, paid and saved only when
// the video was watched to its end, counted up again; otherwise nothing is paid and a popup tells why.
#include "data/GameManager.h"
#include "match/Define.h"
#include "scenes/MainGameUiScene.h"
#include "scenes/SequenceManager.h"
#include "support/ServicesFixture.h"
#include "ui/ResultUi.h"
#include "ui/TitleUi.h"

using namespace Skirmora;
using testing_support::StepFrames;

namespace {
class ResultBonusTest : public ServicesFixture {
protected:
    // A match the player wins against one opponent; the result screen is open afterwards.
    void Win() {
        ASSERT_NO_FATAL_FAILURE(LoadToTitle(1));
        ASSERT_NO_FATAL_FAILURE(StartMatch());
        StepFrames(5);
        Model().GetCharaDataById(2)->SetAlive(false);
        Model().IncrementDeadCharaCount();
        StepFrames(1);
        ASSERT_TRUE(Model().IsResultState());
    }
    static ResultUi* Result() { return MainGameUiScene::Instance()->ResultUi(); }
    static int Coins() { return CommonLibrary::GameManager::Instance()->PlayerInfo().Coin(); }
};
}  // namespace

TEST_F(ResultBonusTest, PaysTwiceTheRankCoinsOnlyForAVideoWatchedToTheEnd) {
    const int bonus = Define::RANK_COIN_AMOUNTS[0] * Define::REWARD_COIN_RATE;
    struct Case {
        const char* name;
        const char* ads;
        bool closeEarly;
        int paid;
        const char* popupMessage;  // nullptr: no popup
    };
    const Case cases[] = {
        {"watched to the end", "{}", false, bonus, nullptr},
        {"closed before the end", "{}", true, 0, nullptr},
        {"nothing fills", R"({"adnet": {"rewarded": {"fill": 0}}, "videonet": {"rewarded": {"fill": 0}}})",
         false, 0, BootServices::AD_NOT_READY_MESSAGE},
        {"the first network fails to show", R"({"adnet": {"rewarded": {"showError": 1}}})", false, 0,
         BootServices::AD_PLAY_ERROR_MESSAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseAds(c.ads);
        StartServices();
        Win();
        const int afterRank = Coins();
        // The main panel with the button opens after the victory banner.
        ASSERT_TRUE(
            StepUntil([] { return Result()->additionalCoinButton->gameObject().activeInHierarchy(); }, 120));
        StepFrames(40);  // the rank's count-up has ended
        Result()->additionalCoinButton->Click();
        EXPECT_FALSE(Result()->additionalCoinButton->gameObject().activeSelf()) << "one offer per match";
        StepFrames(60);
        if (c.closeEarly) Overlay()->GetComponent<eng::AdOverlay>()->Close();
        ASSERT_TRUE(WaitForAdEnd());
        StepFrames(40);
        EXPECT_EQ(Coins(), afterRank + c.paid);
        EXPECT_EQ(Count("bonus_paid"), c.paid ? 1 : 0);
        if (c.popupMessage)
            EXPECT_EQ(OpenPopupMessage(), std::string("エラー|") + c.popupMessage + "|OK");
        else
            EXPECT_EQ(OpenPopupMessage(), "");
        if (c.paid) {
            EXPECT_EQ(Result()->totalCoinAmountText->text, std::to_string(afterRank + c.paid))
                << "counted up again";
            // The bonus is saved: the profile read back from the folder has it.
            eng::PreferencesStore::Instance().Open(dir);
            CommonLibrary::GameManager::Instance()->LoadData();
            EXPECT_EQ(Coins(), afterRank + c.paid);
        }
    }
}
