// One character's match record; only its alive flag and knock-out list change after creation.
#include "match/InGameCharaData.h"

#include <utility>

namespace Skirmora {

InGameCharaData::InGameCharaData(bool isPlayer, int id, std::string charaName)
    : id(id), isPlayer(isPlayer), charaName(std::move(charaName)) {}

void InGameCharaData::SetAlive(bool alive) { isAlive = alive; }

void InGameCharaData::AddBeatCharaId(int charaId) { beatCharaIdList.push_back(charaId); }

}  // namespace Skirmora
