// What fighters tell the screens, published on the message broker: a fighter never includes a screen.
#pragma once
#include <memory>

#include "engine/core/scene/Math.h"
#include "match/InGameCharaData.h"

namespace eng {
class Transform;
}

namespace Skirmora {

// A character has entered the battle and wants a name label over its node.
struct CharaJoinedBattleMessage {
    std::shared_ptr<InGameCharaData> inGameCharaData;
    eng::Transform* charaTr = nullptr;
};

// A character is out; `attackerCharaId` is whoever hit it last (0 when nobody did).
struct CharaBeatenMessage {
    int attackerCharaId = 0;
    const InGameCharaData* beatenCharaData = nullptr;
    // Where it went over the side, at the field's height (world units).
    eng::Vec3 leftFieldAt{0, 0, 0};
};

// The player's run direction this physics step, in degrees (shown by the debug read-out).
struct PlayerTurnedMessage {
    float degree = 0.0f;
};

}  // namespace Skirmora
