// The result screen by rank: coins, bonus, counts, the title, the victory banner, when next appears, and
// the count-up's last value.
#include "data/GameManager.h"
#include "match/Define.h"
#include "scenes/MainGameUiScene.h"
#include "scenes/SequenceManager.h"
#include "support/MatchScreensFixture.h"
#include "ui/ResultUi.h"
#include "ui/TitleUi.h"

using namespace Skirmora;
using testing_support::StepFrames;

namespace {
class ResultByRank : public MatchScreensFixture {
protected:
    // A match where the player finishes at `rank`: rank 1 by outliving everyone, else by dying with
    // rank − 1 opponents alive.
    void PlayTo(int rank, int opponents) {
        SequenceManager::Instance()->ChangeScene(SceneType::MainGame).Forget();
        ASSERT_TRUE(StepUntil([] { return MainGameUiScene::Instance() && Model().IsTitleState(); }, 120));
        StepFrames(30);
        for (int id = 2; id < 2 + opponents; ++id) {
            Model().AddEnemyChara(id, "E" + std::to_string(id));
            Model().IncrementAllCharaCount();
        }
        Model().IncrementAllCharaCount();
        MainGameUiScene::Instance()->TitleUi()->startButton->Click();
        ASSERT_TRUE(StepUntil([] { return Model().IsInGameState(); }, 90));
        StepFrames(5);
        if (rank == 1) {
            for (int id = 2; id < 2 + opponents; ++id) {
                Model().GetCharaDataById(id)->SetAlive(false);
                Model().IncrementDeadCharaCount();
            }
        } else {
            for (int id = 2 + rank - 1; id < 2 + opponents; ++id) {  // keep rank − 1 opponents alive
                Model().GetCharaDataById(id)->SetAlive(false);
                Model().IncrementDeadCharaCount();
            }
            Model().SetPlayerAlive(false);
            Model().IncrementDeadCharaCount();
        }
        StepFrames(1);
        ASSERT_TRUE(Model().IsResultState());
        resultFrame = eng::Time::frameCount();
    }
    static ResultUi* Result() { return MainGameUiScene::Instance()->ResultUi(); }
    std::int64_t resultFrame = 0;
};
}  // namespace

TEST_F(ResultByRank, PaysCountsAndOpensByRank) {
    struct Case {
        int rank;
        int opponents;
    };
    for (const Case& c : {Case{1, 3}, Case{3, 5}, Case{10, 12}, Case{12, 12}}) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        TearDown();
        SetUp();
        auto& info = CommonLibrary::GameManager::Instance()->PlayerInfo();
        const int coinsBefore = info.Coin(), playsBefore = info.PlayCount(), winsBefore = info.WinCount();
        PlayTo(c.rank, c.opponents);
        const int coins = Define::RANK_COIN_AMOUNTS[static_cast<size_t>(c.rank - 1)];
        EXPECT_EQ(Result()->resultTitleText->text, std::to_string(c.rank) + "位");
        EXPECT_EQ(Result()->getCoinAmountText->text, std::to_string(coins));
        EXPECT_EQ(Result()->additionalCoinAmountText->text, std::to_string(coins * Define::REWARD_COIN_RATE));
        EXPECT_EQ(info.Coin(), coinsBefore + coins);
        EXPECT_EQ(info.PlayCount(), playsBefore + 1);
        EXPECT_EQ(info.WinCount(), winsBefore + (c.rank == 1 ? 1 : 0));
        EXPECT_EQ(Result()->IsWin(), c.rank == 1);

        // The banner shows for a winner only; next appears 3 s after the main panel.
        StepFrames(2);
        EXPECT_EQ(Result()->victoryObj->activeSelf(), c.rank == 1);
        const double opensAt = (c.rank == 1 ? 2.0 : 0.0) + 3.0;
        ASSERT_TRUE(StepUntil([] { return Result()->nextButton->gameObject().activeInHierarchy(); }, 300));
        const double seconds = static_cast<double>(eng::Time::frameCount() - resultFrame) / 30.0;
        EXPECT_NEAR(seconds, opensAt, 0.15);
        EXPECT_EQ(Result()->totalCoinAmountText->text, std::to_string(info.CoinForDisplay()))
            << "the count-up ends on the new total";
    }
}

TEST(ResultCountUp, RunsBelowTheNewTotalAndEndsOnIt) {
    EXPECT_EQ(ResultUi::CountUpValue(100, 150, 0.5f), 125);
    EXPECT_EQ(ResultUi::CountUpValue(100, 150, 0.999f), 149);
    EXPECT_EQ(ResultUi::CountUpValue(100, 150, 1.0f), 150);
    EXPECT_EQ(ResultUi::CountUpValue(100, 150, 3.0f), 150);
}
