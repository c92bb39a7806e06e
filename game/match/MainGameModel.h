// The one match's state: phase, clock, roster and counters, from which the end and the ranking follow.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/SingletonClass.h"
#include "match/Define.h"
#include "match/InGameCharaData.h"

namespace Skirmora {

class MainGameModel : public CommonLibrary::SingletonClass<MainGameModel> {
public:
    enum class GameState : std::int32_t {
        Title = 0,
        ReadyToStart = 1,
        InGame = 2,
        Result = 3,
    };

    // Records are shared with the character controllers, the name labels and the result rows,
    // which may hold on to them until their scene is gone.
    using CharaDataPtr = std::shared_ptr<InGameCharaData>;

    MainGameModel() = default;

    // Resets everything for a new load of the match scene.
    void Initialize();
    void AddEnemyChara(int id, const std::string& charaName);
    void IncrementAllCharaCount();
    void SetGameState(GameState state);
    // Appends the player's record (id 1); an empty name becomes "Player" with a number from 1 to 99.
    void StartGame(const std::string& playerName);
    // Takes this frame's scaled game time off the clock, stopping at 0.
    void CountDownTimer();
    void IncrementDeadCharaCount();
    // Credits the knock-out of deadCharaId to attackerId; an attacker id of 0 or less is nobody.
    void AddBeatInfo(int attackerId, int deadCharaId);
    void SetPlayerAlive(bool isAlive);
    // The first record with this id, or none.
    CharaDataPtr GetCharaDataById(int id) const;
    // The same record, not shared: for readers that only look at it now.
    InGameCharaData* FindCharaDataById(int id) const;

    GameState State() const { return state; }
    // Seconds of the match left.
    float InGameTimer() const { return inGameTimer; }
    int BeatCount() const { return beatCount; }
    // Computer characters first in creation order; the player's record is appended at the start.
    const std::vector<CharaDataPtr>& CharaList() const { return charaList; }
    int AllCharaCount() const { return allCharaCount; }
    int DeadCharaCount() const { return deadCharaCount; }
    bool IsPlayerAlive() const { return isPlayerAlive; }

    bool IsTitleState() const { return state == GameState::Title; }
    bool IsReadyToStartState() const { return state == GameState::ReadyToStart; }
    bool IsInGameState() const { return state == GameState::InGame; }
    bool IsResultState() const { return state == GameState::Result; }

    // None before StartGame.
    CharaDataPtr PlayerInGameCharaData() const { return GetCharaDataById(Define::PLAYER_CHARA_ID); }
    // Alive before dead, then more knock-outs first, then lower id; rank = position + 1.
    std::vector<CharaDataPtr> RankedCharaDatas() const;

    bool IsTimeUp() const;
    bool IsMoreThanContinueRestTime() const;
    bool IsAliveCharaOne() const { return allCharaCount == deadCharaCount + 1; }
    bool IsAllCharaDead() const { return allCharaCount == deadCharaCount; }
    bool IsGameEnd() const { return IsTimeUp() || IsAliveCharaOne() || IsAllCharaDead(); }

    static const char* GameStateName(GameState state);

private:
    // The list's entry of the first record with this id, or null.
    const CharaDataPtr* EntryById(int id) const;

    GameState state = GameState::Title;
    float inGameTimer = 0.0f;
    int beatCount = 0;
    std::vector<CharaDataPtr> charaList;
    int allCharaCount = 0;
    int deadCharaCount = 0;
    bool isPlayerAlive = true;
};

}  // namespace Skirmora
