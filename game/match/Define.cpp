// The enemy-strength draw: all weak for the first matches, then 10 % strong, 50 % normal, 40 % weak.
#include "match/Define.h"

#include "engine/core/base/Random.h"

namespace Skirmora {

EnemyAi Define::GetEnemyAi(int playCount) {
    if (playCount <= ENEMYAI_ALL_WEAK_PLAYCOUNT) return EnemyAi::Weak;
    const int roll = eng::Random::Range(0, 100);
    if (roll < 10) return EnemyAi::Strong;
    if (roll < 60) return EnemyAi::Normal;
    return EnemyAi::Weak;
}

}  // namespace Skirmora
