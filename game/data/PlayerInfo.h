// The saved player record: chosen character, name, counts, coins and the review and ad flags.
#pragma once
#include <string>

#include "data/JsonValue.h"
#include "match/Define.h"

namespace CommonLibrary {

class PlayerInfo {
public:
    int CurrentCharaId() const { return currentCharaId; }
    const std::string& PlayerName() const { return playerName; }
    int PlayCount() const { return playCount; }
    int WinCount() const { return winCount; }
    int Coin() const { return coin; }
    bool IsReviewRequestShown() const { return isReviewRequestShown; }
    bool IsAdsRemoved() const { return isAdsRemoved; }
    void SetIsAdsRemoved(bool removed) { isAdsRemoved = removed; }

    // The display limits only change what is shown; the stored values are never clamped.
    int PlayCountForDisplay() const;
    int WinCountForDisplay() const;
    int CoinForDisplay() const;

    // From the 10th counted match on; whether it was already shown is the caller's check.
    bool IsReviewRequestRequired() const { return playCount > 9; }
    bool IsTutorialRequired() const { return playCount == 0; }
    bool IsPlayerNameEmpty() const { return playerName.empty(); }

    // No check that the character exists or is owned.
    void SetCurrentCharaId(int charaId) { currentCharaId = charaId; }
    // Kept exactly as typed: no trimming, no length limit.
    void SetPlayerName(const std::string& name) { playerName = name; }
    void IncrementPlayCount();
    void IncrementWinCount();
    void AddCoin(int amount);
    // Never below 0; a negative amount changes nothing.
    void DecreaseCoin(int amount);
    void SetReviewRequestShown() { isReviewRequestShown = true; }
    void DebugSetPlayCountMax();

    Json ToJson() const;
    bool ReadJson(const Json& json);

private:
    int currentCharaId = Skirmora::Define::STARTER_CHARA_ID;
    std::string playerName;
    int playCount = 0;
    int winCount = 0;
    int coin = 0;
    bool isReviewRequestShown = false;
    bool isAdsRemoved = false;
};

}  // namespace CommonLibrary
