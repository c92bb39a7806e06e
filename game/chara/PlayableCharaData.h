// One character of the character list: its table row and whether the player owns it.
#pragma once
#include <string>

#include "master/CharaMaster.h"

namespace Skirmora {

class PlayableCharaData {
public:
    // Owned or not as the saved owned list says now.
    explicit PlayableCharaData(const ::Skirmora::CharaMaster::Param& charaMaster);

    int Id() const { return id; }
    // The table's own row, shared for the whole run.
    const ::Skirmora::CharaMaster::Param& CharaMaster() const { return *charaMaster; }
    bool IsUnlocked() const { return isUnlocked; }
    bool IsUnlockConditionCoin() const;
    bool IsUnlockConditionPlayCount() const;

    void SetUnlocked() { isUnlocked = true; }
    // "{0}回プレイで開放" or "コイン{0}で開放" while locked by plays or coins; empty otherwise.
    std::string GetUnlockCondition() const;

private:
    const ::Skirmora::CharaMaster::Param* charaMaster;
    int id;
    bool isUnlocked;
};

}  // namespace Skirmora
