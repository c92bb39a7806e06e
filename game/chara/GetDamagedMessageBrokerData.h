// The record every hit publishes on the message broker: who fired, who was hit, and where the hit one is.
#pragma once
#include "engine/core/scene/GameObject.h"
#include "match/Define.h"

namespace Skirmora {

class GetDamagedMessageBrokerData {
public:
    // `damagedCharaTr` may be none (the debug shake sends one without a character).
    GetDamagedMessageBrokerData(int attackerId, int damagedId, eng::Transform* damagedCharaTr)
        : attackerCharaId(attackerId),
          damagedCharaId(damagedId),
          damagedChara(damagedCharaTr ? &damagedCharaTr->gameObject() : nullptr) {}

    int AttackerCharaId() const { return attackerCharaId; }
    int DamagedCharaId() const { return damagedCharaId; }
    // The hit character's node; none when there was none or the character is gone by now.
    eng::Transform* DamagedCharaTr() const {
        eng::GameObject* chara = damagedChara.get();
        return chara ? &chara->transform() : nullptr;
    }
    bool IsAttackerPlayer() const { return attackerCharaId == Define::PLAYER_CHARA_ID; }
    bool IsDamagedPlayer() const { return damagedCharaId == Define::PLAYER_CHARA_ID; }

private:
    int attackerCharaId;
    int damagedCharaId;
    // Held weakly: a subscriber may keep its copy longer than the character lives.
    eng::Ref<eng::GameObject> damagedChara;
};

}  // namespace Skirmora
