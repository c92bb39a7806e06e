// One character's record for one match: who it is, whether it lives, and whom it knocked out.
#pragma once
#include <string>
#include <vector>

namespace Skirmora {

class InGameCharaData {
public:
    InGameCharaData(bool isPlayer, int id, std::string charaName);

    int Id() const { return id; }
    bool IsPlayer() const { return isPlayer; }
    const std::string& CharaName() const { return charaName; }
    bool IsAlive() const { return isAlive; }
    // In the order of the knocked-out characters' deaths.
    const std::vector<int>& BeatCharaIdList() const { return beatCharaIdList; }
    int BeatCharaCount() const { return static_cast<int>(beatCharaIdList.size()); }

    void SetAlive(bool alive);
    void AddBeatCharaId(int charaId);

private:
    int id;
    bool isPlayer;
    std::string charaName;
    bool isAlive = true;
    std::vector<int> beatCharaIdList;
};

}  // namespace Skirmora
