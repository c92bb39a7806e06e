// The match model's rules: registering characters, the clock, knock-out credit and the final ranking.
#include "match/MainGameModel.h"

#include <algorithm>

#include "engine/core/base/Random.h"
#include "engine/core/base/Time.h"
#include "engine/core/base/Trace.h"
#include "match/Define.h"

namespace Skirmora {

void MainGameModel::Initialize() {
    state = GameState::Title;
    inGameTimer = Define::PLAY_TIME;
    beatCount = 0;
    charaList.clear();
    allCharaCount = 0;
    deadCharaCount = 0;
    isPlayerAlive = true;
}

void MainGameModel::AddEnemyChara(int id, const std::string& charaName) {
    charaList.push_back(std::make_shared<InGameCharaData>(false, id, charaName));
}

void MainGameModel::IncrementAllCharaCount() { ++allCharaCount; }

void MainGameModel::SetGameState(GameState newState) {
    state = newState;
    eng::Trace::Emit("game_state", eng::Json{{"state", GameStateName(newState)}});
}

void MainGameModel::StartGame(const std::string& playerName) {
    // Only an empty name is replaced; a name of blanks is what the player typed and stays.
    std::string name = playerName;
    if (name.empty()) name = "Player" + std::to_string(eng::Random::Range(1, 100));
    charaList.push_back(std::make_shared<InGameCharaData>(true, Define::PLAYER_CHARA_ID, name));
}

void MainGameModel::CountDownTimer() {
    const float remaining = inGameTimer - eng::Time::deltaTime();
    inGameTimer = remaining <= 0.0f ? 0.0f : remaining;
}

void MainGameModel::IncrementDeadCharaCount() { ++deadCharaCount; }

void MainGameModel::AddBeatInfo(int attackerId, int deadCharaId) {
    // A character that fell without being hit since it last stood on the ground credits nobody.
    if (attackerId <= 0) return;
    // With no record to credit, the player's count is left alone too so it keeps matching the record.
    const CharaDataPtr attacker = GetCharaDataById(attackerId);
    if (!attacker) return;
    attacker->AddBeatCharaId(deadCharaId);
    if (attackerId == Define::PLAYER_CHARA_ID) ++beatCount;
}

void MainGameModel::SetPlayerAlive(bool isAlive) {
    // Without the player's record the flag is left as well, so the two never disagree.
    const CharaDataPtr player = GetCharaDataById(Define::PLAYER_CHARA_ID);
    if (!player) return;
    isPlayerAlive = isAlive;
    player->SetAlive(isAlive);
}

const MainGameModel::CharaDataPtr* MainGameModel::EntryById(int id) const {
    for (const CharaDataPtr& data : charaList)
        if (data->Id() == id) return &data;
    return nullptr;
}

InGameCharaData* MainGameModel::FindCharaDataById(int id) const {
    const CharaDataPtr* entry = EntryById(id);
    return entry ? entry->get() : nullptr;
}

MainGameModel::CharaDataPtr MainGameModel::GetCharaDataById(int id) const {
    const CharaDataPtr* entry = EntryById(id);
    return entry ? *entry : nullptr;
}

std::vector<MainGameModel::CharaDataPtr> MainGameModel::RankedCharaDatas() const {
    std::vector<CharaDataPtr> ranked = charaList;
    std::stable_sort(ranked.begin(), ranked.end(), [](const CharaDataPtr& a, const CharaDataPtr& b) {
        if (a->IsAlive() != b->IsAlive()) return a->IsAlive();
        if (a->BeatCharaCount() != b->BeatCharaCount()) return a->BeatCharaCount() > b->BeatCharaCount();
        return a->Id() < b->Id();
    });
    return ranked;
}

bool MainGameModel::IsTimeUp() const { return inGameTimer <= 0.0f; }

bool MainGameModel::IsMoreThanContinueRestTime() const {
    return inGameTimer >= Define::CONTINUE_ABLE_REST_TIME;
}

const char* MainGameModel::GameStateName(GameState gameState) {
    switch (gameState) {
        case GameState::Title:
            return "Title";
        case GameState::ReadyToStart:
            return "ReadyToStart";
        case GameState::InGame:
            return "InGame";
        case GameState::Result:
            return "Result";
    }
    return "Unknown";
}

}  // namespace Skirmora
