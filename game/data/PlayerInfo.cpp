// Player record operations; sums saturate at the 32-bit limits so a huge bonus cannot wrap the coins
// negative.
#include "data/PlayerInfo.h"

#include <cstdint>
#include <limits>

#include "match/Define.h"

namespace CommonLibrary {
namespace {

// Changes the player record and turns it into JSON and back. Counts and coins grow through
// SaturatedAdd, which sums in 64 bits before it checks the limits, so 2147483647 plus 1 stays
// 2147483647. The display getters pass a copy through ClampForDisplay, and ToJson and ReadJson
// must agree on the seven member names.
int SaturatedAdd(int value, std::int64_t amount) {
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// Works on a copy: with a max of 100, -5 gives 0 and 250 gives 100.
int ClampForDisplay(int value, int max) { return value < 0 ? 0 : (value > max ? max : value); }

}  // namespace

int PlayerInfo::PlayCountForDisplay() const {
    return ClampForDisplay(playCount, Skirmora::Define::MAX_DISPLAY_PLAYCOUNT);
}

int PlayerInfo::WinCountForDisplay() const {
    return ClampForDisplay(winCount, Skirmora::Define::MAX_DISPLAY_WINCOUNT);
}

int PlayerInfo::CoinForDisplay() const { return ClampForDisplay(coin, Skirmora::Define::MAX_DISPLAY_COIN); }

void PlayerInfo::IncrementPlayCount() { playCount = SaturatedAdd(playCount, 1); }

void PlayerInfo::IncrementWinCount() { winCount = SaturatedAdd(winCount, 1); }

// A negative amount is subtracted with no floor at 0: 10 coins and -30 store -20. DecreaseCoin is
// the method that stops at 0.
void PlayerInfo::AddCoin(int amount) { coin = SaturatedAdd(coin, amount); }

void PlayerInfo::DecreaseCoin(int amount) {
    // Clamped to 0 … the old value, lower bound first, so stored negative coins also come back to 0.
    const std::int64_t wanted = static_cast<std::int64_t>(coin) - amount;
    // With 50 coins, an amount of 80 gives -30 and stores 0, while 20 stores 30.
    if (wanted < 0) {
        coin = 0;
    } else if (wanted < coin) {
        // Here wanted lies between 0 and the old coin value, so the cast back to int loses
        // nothing.
        coin = static_cast<int>(wanted);
    }
}

// Assigns instead of adding, so a count above the display limit is lowered to it.
void PlayerInfo::DebugSetPlayCountMax() { playCount = Skirmora::Define::MAX_DISPLAY_PLAYCOUNT; }

Json PlayerInfo::ToJson() const {
    return Json{{"currentCharaId", currentCharaId},
                {"playerName", playerName},
                {"playCount", playCount},
                {"winCount", winCount},
                {"coin", coin},
                {"isReviewRequestShown", isReviewRequestShown},
                {"isAdsRemoved", isAdsRemoved}};
}

RecordRead PlayerInfo::ReadJson(const Json& json) {
    RecordRead read;
    if (!json.is_object()) return read;
    read.isObject = true;
    ReadJsonMember(json, "currentCharaId", currentCharaId, read);
    ReadJsonMember(json, "playerName", playerName, read);
    ReadJsonMember(json, "playCount", playCount, read);
    ReadJsonMember(json, "winCount", winCount, read);
    ReadJsonMember(json, "coin", coin, read);
    ReadJsonMember(json, "isReviewRequestShown", isReviewRequestShown, read);
    ReadJsonMember(json, "isAdsRemoved", isAdsRemoved, read);
    return read;
}

}  // namespace CommonLibrary
