// The unlock rule of one list entry, and the owned-list entry made from it.
#include "chara/PlayableCharaData.h"

#include "data/GameManager.h"
#include "master/CharaUnlockCondition.h"

namespace Skirmora {

PlayableCharaData::PlayableCharaData(const CharaMaster::Param& row)
    : charaMaster(&row),
      id(row.Id()),
      isUnlocked(CommonLibrary::GameManager::Instance()->HasChara(row.Id())) {}

bool PlayableCharaData::IsUnlockConditionCoin() const {
    return charaMaster->UnlockCondition() == static_cast<int>(CharaUnlockCondition::Coin);
}

bool PlayableCharaData::IsUnlockConditionPlayCount() const {
    return charaMaster->UnlockCondition() == static_cast<int>(CharaUnlockCondition::PlayCount);
}

std::string PlayableCharaData::GetUnlockCondition() const {
    if (isUnlocked) return {};
    const std::string count = std::to_string(charaMaster->UnlockConditionCount());
    if (IsUnlockConditionPlayCount()) return count + "回プレイで開放";
    if (IsUnlockConditionCoin()) return "コイン" + count + "で開放";
    return {};
}

}  // namespace Skirmora

namespace CommonLibrary {

// Defined with the list entry so that the saved records never include the character list.
OwnedCharaData::OwnedCharaData(const Skirmora::PlayableCharaData& charaData) : charaId(charaData.Id()) {}

}  // namespace CommonLibrary
