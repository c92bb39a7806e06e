// The characters of the table in table order with their unlocked flags, for the whole run.
#pragma once
#include <vector>

#include "chara/PlayableCharaData.h"
#include "common/SingletonClass.h"

namespace Skirmora {

class PlayableCharaManager : public CommonLibrary::SingletonClass<PlayableCharaManager> {
public:
    const std::vector<PlayableCharaData>& CharaList() const { return charaList; }
    // Marks the first entry with this id unlocked; the caller updates the owned list.
    void SetUnlocked(int charaId);
    // Unlocks and returns the earliest locked entry whose play-count condition `playCount` meets; at
    // most one per call. nullptr when none is due.
    const PlayableCharaData* CheckPlayCountAndUnlock(int playCount);

    // Reads the owned list again, as a new run would (tests start each case from fresh data).
    static void ResetForTests();

private:
    friend class CommonLibrary::SingletonClass<PlayableCharaManager>;
    PlayableCharaManager() { Initialize(); }
    void Initialize();
    // Filled once; entries never move, so rows and popups keep pointers to them.
    std::vector<PlayableCharaData> charaList;
};

}  // namespace Skirmora
