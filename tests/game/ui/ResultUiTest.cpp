// The result screen by rank: coins, bonus, counts, the title, the opening beat, when next appears, the
// list fitted to the roster with its rows sliding in, and the count-up's last value.
#include "data/GameManager.h"
#include "engine/core/anim/Animator.h"
#include "engine/core/ui/UiRect.h"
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
    void PlayTo(int rank, int opponents, bool timeUp = false) {
        ASSERT_NO_FATAL_FAILURE(LoadToTitle(opponents));
        ASSERT_NO_FATAL_FAILURE(StartMatch());
        StepFrames(5);
        if (timeUp) {
            // Opponent 2 knocks opponent 3 out and so ranks above the player when the time runs out.
            Model().AddBeatInfo(2, 3);
            Model().GetCharaDataById(3)->SetAlive(false);
            Model().IncrementDeadCharaCount();
            ASSERT_TRUE(StepUntil([] { return Model().IsResultState(); }, 30 * 50));
        } else if (rank == 1) {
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
        if (!timeUp) StepFrames(1);
        ASSERT_TRUE(Model().IsResultState());
        resultFrame = eng::Time::frameCount();
    }
    static ResultUi* Result() { return MainGameUiScene::Instance()->ResultUi(); }
    static std::vector<eng::UiRect*> Rows() {
        std::vector<eng::UiRect*> rows;
        for (eng::Transform* t : Result()->rankListHolderTr->transform().children())
            rows.push_back(t->gameObject().GetComponent<eng::UiRect>());
        return rows;
    }
    static float PanelHeight() {
        return Result()
            ->mainObj->transform()
            .Find("Panel")
            ->gameObject()
            .GetComponent<eng::UiRect>()
            ->size()
            .y;
    }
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

        // The banner shows for a winner only; next appears 3 s after the match ended for the others, whose
        // "out" beat comes before the panel.
        StepFrames(2);
        EXPECT_EQ(Result()->victoryObj->activeSelf(), c.rank == 1);
        EXPECT_EQ(Result()->outObj->activeSelf(), c.rank != 1);
        EXPECT_FALSE(Result()->mainObj->activeSelf());
        const double opensAt = (c.rank == 1 ? 2.0 : 0.0) + 3.0;
        ASSERT_TRUE(StepUntil([] { return Result()->nextButton->gameObject().activeInHierarchy(); }, 300));
        const double seconds = static_cast<double>(eng::Time::frameCount() - resultFrame) / 30.0;
        EXPECT_NEAR(seconds, opensAt, 0.15);
        EXPECT_EQ(Result()->totalCoinAmountText->text, std::to_string(info.CoinForDisplay()))
            << "the count-up ends on the new total";
    }
}

TEST_F(ResultByRank, OpensWithHowTheMatchEnded) {
    struct Case {
        const char* name;
        int rank;
        int opponents;
        bool timeUp;
        ResultUi::EndBeat beat;
    };
    for (const Case& c : {Case{"won", 1, 3, false, ResultUi::EndBeat::Victory},
                          Case{"fell off", 3, 5, false, ResultUi::EndBeat::Out},
                          Case{"standing at the end of time", 2, 3, true, ResultUi::EndBeat::TimeUp}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PlayTo(c.rank, c.opponents, c.timeUp);
        EXPECT_EQ(Result()->resultTitleText->text, std::to_string(c.rank) + "位");
        EXPECT_EQ(Result()->Beat(), c.beat);
        StepFrames(2);
        EXPECT_EQ(Result()->victoryObj->activeSelf(), c.beat == ResultUi::EndBeat::Victory);
        EXPECT_EQ(Result()->outObj->activeSelf(), c.beat == ResultUi::EndBeat::Out);
        EXPECT_EQ(Result()->timeUpObj->activeSelf(), c.beat == ResultUi::EndBeat::TimeUp);
        // The beat gives way to the panel.
        const float beatSeconds =
            c.beat == ResultUi::EndBeat::Victory ? ResultUi::VICTORY_SECONDS : ResultUi::BEAT_SECONDS;
        StepFrames(static_cast<int>(beatSeconds * 30) + 1);
        EXPECT_TRUE(Result()->mainObj->activeSelf());
        EXPECT_FALSE(Result()->victoryObj->activeSelf() || Result()->outObj->activeSelf() ||
                     Result()->timeUpObj->activeSelf());
    }
}

TEST_F(ResultByRank, TheListFitsTheRosterAndItsRowsSlideInOneAfterAnother) {
    float fewPanel = 0, fullPanel = 0;
    for (int opponents : {3, 13}) {
        SCOPED_TRACE(std::to_string(opponents) + " opponents");
        TearDown();
        SetUp();
        PlayTo(2, opponents);
        const int rows = opponents + 1;
        const float rowHeight = ResultUi::RowHeightFor(rows);
        EXPECT_LE(rowHeight * static_cast<float>(rows), ResultUi::LIST_MAX_HEIGHT + 0.01f);
        // The list is exactly as tall as its rows, and every row is within it.
        const auto list = Result()->rankListHolderTr->LayoutRect();
        EXPECT_NEAR(list.height, rowHeight * static_cast<float>(rows), 0.01f);
        ASSERT_EQ(Rows().size(), static_cast<std::size_t>(rows));
        for (eng::UiRect* row : Rows()) {
            const auto r = row->LayoutRect();
            EXPECT_GE(r.y, list.y - 0.01f);
            EXPECT_LE(r.y + r.height, list.y + list.height + 0.01f);
        }
        (rows == 4 ? fewPanel : fullPanel) = PanelHeight();

        // Once the panel is up, each row is further along its slide than the one below it.
        ASSERT_TRUE(StepUntil([] { return Result()->mainObj->activeInHierarchy(); }, 60));
        StepFrames(9);
        std::vector<float> offsets;
        for (eng::UiRect* row : Rows())
            offsets.push_back(row->gameObject().GetComponent<eng::Animator>()->offset().x);
        EXPECT_LT(offsets.front(), offsets.back());
        for (std::size_t i = 1; i < offsets.size(); ++i) EXPECT_LE(offsets[i - 1], offsets[i]) << "row " << i;
        StepFrames(60);
        for (eng::UiRect* row : Rows()) {
            EXPECT_FLOAT_EQ(row->gameObject().GetComponent<eng::Animator>()->offset().x, 0.0f);
            EXPECT_FLOAT_EQ(row->gameObject().GetComponent<eng::Animator>()->alpha(), 1.0f);
        }
    }
    // A short roster gets a shorter panel, not a gap under its rows.
    EXPECT_LT(fewPanel, fullPanel - 200);
}

TEST(ResultCountUp, RunsBelowTheNewTotalAndEndsOnIt) {
    EXPECT_EQ(ResultUi::CountUpValue(100, 150, 0.5f), 125);
    EXPECT_EQ(ResultUi::CountUpValue(100, 150, 0.999f), 149);
    EXPECT_EQ(ResultUi::CountUpValue(100, 150, 1.0f), 150);
    EXPECT_EQ(ResultUi::CountUpValue(100, 150, 3.0f), 150);
}
