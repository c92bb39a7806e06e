// Player record arithmetic: coin limits, display clamps and the play-count thresholds.
#include <gtest/gtest.h>

#include <limits>

#include "data/PlayerInfo.h"

using CommonLibrary::PlayerInfo;

namespace {

// The trailing underscore keeps these names apart from the INT_MAX and INT_MIN macros, which would
// otherwise replace them.
constexpr int INT_MAX_ = std::numeric_limits<int>::max();
constexpr int INT_MIN_ = std::numeric_limits<int>::min();

// Goes through AddCoin on a fresh record, which starts at 0 coins, so the sum is the amount passed
// in.
PlayerInfo WithCoins(int coins) {
    PlayerInfo info;
    info.AddCoin(coins);
    return info;
}

TEST(PlayerInfoTest, DecreaseCoinNeverGoesBelowZeroNorUp) {
    // Taking 30 from 20 stops at 0, and a negative amount leaves the 20 untouched instead of
    // adding to it. INT_MIN_ is there because its positive counterpart does not fit an int, so
    // code that negates the amount would overflow.
    const struct {
        int coins, amount, expected;
    } cases[] = {{20, 30, 0}, {20, -5, 20}, {20, 20, 0},        {20, 7, 13},
                 {0, 1, 0},   {20, 0, 20},  {20, INT_MIN_, 20}, {INT_MAX_, INT_MAX_, 0}};
    for (const auto& c : cases) {
        PlayerInfo info = WithCoins(c.coins);
        info.DecreaseCoin(c.amount);
        EXPECT_EQ(info.Coin(), c.expected) << c.coins << " - " << c.amount;
    }
}

TEST(PlayerInfoTest, AddCoinHasNoDisplayLimitButSaturatesAtTheIntegerLimit) {
    // Unlike DecreaseCoin, AddCoin accepts a negative amount and may go below zero: 10 and -30
    // leave -20, shown as 0. At the top the sum stops at the largest int, while the display
    // already stops at 99999.
    const struct {
        int coins, amount, expected, shown;
    } cases[] = {
        {99998, 5, 100003, 99999},
        {99994, 5, 99999, 99999},
        {INT_MAX_ - 1, 5, INT_MAX_, 99999},
        {INT_MAX_, INT_MAX_, INT_MAX_, 99999},
        {10, -30, -20, 0},
    };
    for (const auto& c : cases) {
        PlayerInfo info = WithCoins(c.coins);
        info.AddCoin(c.amount);
        EXPECT_EQ(info.Coin(), c.expected) << c.coins << " + " << c.amount;
        EXPECT_EQ(info.CoinForDisplay(), c.shown);
    }
}

TEST(PlayerInfoTest, PlayCountDrivesTutorialReviewAndDisplay) {
    PlayerInfo info;
    EXPECT_TRUE(info.IsTutorialRequired());
    for (int i = 0; i < 9; ++i) info.IncrementPlayCount();
    EXPECT_FALSE(info.IsTutorialRequired());
    EXPECT_FALSE(info.IsReviewRequestRequired()) << "9 matches";
    info.IncrementPlayCount();
    EXPECT_TRUE(info.IsReviewRequestRequired()) << "10 matches";
    info.SetReviewRequestShown();
    EXPECT_TRUE(info.IsReviewRequestRequired()) << "the shown flag is the caller's check";

    // 99999 is a value to set, not a cap on the count: one more match gives 100000, and only the
    // displayed number stays at 99999.
    info.DebugSetPlayCountMax();
    EXPECT_EQ(info.PlayCount(), 99999);
    info.IncrementPlayCount();
    EXPECT_EQ(info.PlayCount(), 100000);
    EXPECT_EQ(info.PlayCountForDisplay(), 99999);
    info.IncrementWinCount();
    EXPECT_EQ(info.WinCount(), 1);
    EXPECT_EQ(info.WinCountForDisplay(), 1);
}

// Nothing is trimmed or looked up here. Two spaces count as a name, and id 999 is accepted without
// any check that such a character exists.
TEST(PlayerInfoTest, NameAndCharacterAreKeptAsGiven) {
    PlayerInfo info;
    EXPECT_TRUE(info.IsPlayerNameEmpty());
    EXPECT_EQ(info.CurrentCharaId(), 1);
    info.SetPlayerName("  ");
    EXPECT_FALSE(info.IsPlayerNameEmpty());
    EXPECT_EQ(info.PlayerName(), "  ");
    info.SetCurrentCharaId(999);
    EXPECT_EQ(info.CurrentCharaId(), 999);
}

}  // namespace
