// The enemy-strength rule: all weak for the first matches, then drawn 10/50/40 per call.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/base/Random.h"
#include "match/Define.h"

namespace {

using Skirmora::Define;
using Skirmora::EnemyAi;

// Play counts up to and including 3 must give Weak on each of 500 draws, so a rule that drew at
// random here could hardly pass by luck.
TEST(DefineTest, FirstMatchesAreAllWeak) {
    eng::Random::Seed(7);
    for (int playCount : {-1, 0, 1, 3}) {
        for (int i = 0; i < 500; ++i) {
            ASSERT_EQ(Define::GetEnemyAi(playCount), EnemyAi::Weak) << "play count " << playCount;
        }
    }
}

TEST(DefineTest, LaterMatchesDrawEachStrengthWithItsChance) {
    eng::Random::Seed(20240611);
    constexpr int DRAWS = 20000;
    std::map<EnemyAi, int> counts;
    // 4 is the first play count past the all-weak range.
    for (int i = 0; i < DRAWS; ++i) ++counts[Define::GetEnemyAi(4)];

    struct Expected {
        EnemyAi ai;
        double share;
    };
    for (const Expected& e :
         {Expected{EnemyAi::Strong, 0.10}, Expected{EnemyAi::Normal, 0.50}, Expected{EnemyAi::Weak, 0.40}}) {
        const double share = static_cast<double>(counts[e.ai]) / DRAWS;
        // Over 20000 draws the standard deviation of a share is at most about 0.0035, so 0.02
        // leaves ample room.
        EXPECT_NEAR(share, e.share, 0.02) << "ai " << static_cast<int>(e.ai);
    }
    // The lookups above create missing entries, so a size of 3 shows no fourth value was drawn.
    EXPECT_EQ(counts.size(), 3u);
}

}  // namespace
