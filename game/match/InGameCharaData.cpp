// One character's match record; only its alive flag and knock-out list change after creation.
#include "match/InGameCharaData.h"

#include <utility>

namespace Skirmora {

InGameCharaData::InGameCharaData(bool player, int charaId, std::string name)
    : id(charaId), isPlayer(player), charaName(std::move(name)) {
    // Room for a whole roster's knock-outs (a field has at most 13 enemy start points), so a knock-out
    // never allocates mid-match.
    beatCharaIdList.reserve(16);
}

void InGameCharaData::SetAlive(bool alive) { isAlive = alive; }

void InGameCharaData::AddBeatCharaId(int charaId) { beatCharaIdList.push_back(charaId); }

}  // namespace Skirmora
