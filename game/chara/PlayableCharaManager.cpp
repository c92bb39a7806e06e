// Filling the character list from the table and the owned list; the play-count unlock.
#include "chara/PlayableCharaManager.h"

#include "master/MasterDataHolder.h"

namespace Skirmora {

// Each entry reads its unlocked flag from the saved owned list as it is built, so running this
// again picks up the list as it stands now. Clearing ends the old entries, and pointers to them
// must not be kept across a second run.
void PlayableCharaManager::Initialize() {
    charaList.clear();
    const auto& rows = MasterDataHolder::Instance().CharaMaster();
    charaList.reserve(rows.size());
    for (const CharaMaster::Param& row : rows) charaList.emplace_back(row);
}

void PlayableCharaManager::SetUnlocked(int charaId) {
    for (PlayableCharaData& chara : charaList)
        if (chara.Id() == charaId) {
            chara.SetUnlocked();
            return;
        }
}

// With locked entries due at 5 and 10 plays, a count of 10 unlocks the earlier one in the table;
// the other needs a second call.
const PlayableCharaData* PlayableCharaManager::CheckPlayCountAndUnlock(int playCount) {
    for (PlayableCharaData& chara : charaList) {
        if (chara.IsUnlocked()) continue;
        if (chara.IsUnlockConditionPlayCount() && chara.CharaMaster().UnlockConditionCount() <= playCount) {
            chara.SetUnlocked();
            return &chara;
        }
    }
    return nullptr;
}

void PlayableCharaManager::ResetForTests() {
    if (PlayableCharaManager* m = Instance()) m->Initialize();
}

}  // namespace Skirmora
