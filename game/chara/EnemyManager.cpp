// Templates loaded once per match; enemies created one at a time so ids follow the start points.
#include "chara/EnemyManager.h"

#include "arena/FieldController.h"
#include "chara/PlayerController.h"
#include "chara/bt/EnemyNodes.h"
#include "data/GameManager.h"
#include "engine/core/assets/AssetStore.h"
#include "engine/core/base/Trace.h"
#include "engine/core/rx/MessageBroker.h"
#include "master/MasterDataManager.h"
#include "match/Define.h"
#include "match/HudMessages.h"
#include "match/MainGameModel.h"

namespace Skirmora {

namespace {
// Keeps three loaded levels and turns each of the field's start points into an enemy. Initialize
// loads the templates first and their trees second, then creates and initialises one enemy at a
// time, recording it in enemyList and in the game model; StartBattle later walks that same list.
// An EnemyAi picks its level by its distance from Weak, so Weak, Normal and Strong must be
// consecutive values in the order in which LoadTemplates lists the addresses. The loaded assets
// are held until the next load or the component's destruction gives them back.
int LevelIndex(EnemyAi enemyAi) { return static_cast<int>(enemyAi) - static_cast<int>(EnemyAi::Weak); }

// Used for the enemy_spawned trace; a value outside the three levels falls out of the switch and
// reads Unknown.
const char* LevelName(EnemyAi enemyAi) {
    switch (enemyAi) {
        case EnemyAi::Weak:
            return "Weak";
        case EnemyAi::Normal:
            return "Normal";
        case EnemyAi::Strong:
            return "Strong";
    }
    return "Unknown";
}
}  // namespace

void EnemyManager::RegisterContent() {
    EnemyNodes::Register();
    EnemyTemplate::RegisterAssetKind();
}

eng::Task<> EnemyManager::LoadTemplates() {
    // Tied to this component's game object, so destroying it cancels loads still under way.
    const eng::CancellationToken token = gameObject().GetCancellationTokenOnDestroy();
    // A repeated load first gives back what the previous one took, since the slots below are
    // overwritten.
    ReleaseTemplates();
    const std::array<std::string, 3> addresses{weakEnemyTemplate, normalEnemyTemplate, strongEnemyTemplate};
    // The three loads run side by side; each is awaited in turn.
    std::vector<eng::Task<std::shared_ptr<EnemyTemplate>>> loads;
    for (const std::string& address : addresses)
        loads.push_back(eng::AssetStore::Load<EnemyTemplate>(address, token));
    for (size_t i = 0; i < loads.size(); ++i) {
        auto& load = loads[i];
        levels[i].enemyTemplate = co_await load;
    }
    // The tree addresses are read from the templates, so all three templates must have arrived
    // before this second round starts.
    std::vector<eng::Task<std::shared_ptr<eng::BehaviourTree>>> trees;
    for (const LoadedLevel& level : levels)
        trees.push_back(eng::AssetStore::Load<eng::BehaviourTree>(level.enemyTemplate->treeAddress, token));
    for (size_t i = 0; i < trees.size(); ++i) {
        auto& tree = trees[i];
        levels[i].tree = co_await tree;
    }
}

void EnemyManager::ReleaseTemplates() {
    // Tests each handle because a load that failed part of the way leaves some slots empty.
    // Resetting the slot makes a second call release nothing.
    for (LoadedLevel& level : levels) {
        if (level.tree) eng::AssetStore::Release(level.tree);
        if (level.enemyTemplate) eng::AssetStore::Release(level.enemyTemplate);
        level = LoadedLevel{};
    }
}

const EnemyManager::LoadedLevel& EnemyManager::Level(EnemyAi enemyAi) const {
    return levels[static_cast<size_t>(LevelIndex(enemyAi))];
}

eng::Task<> EnemyManager::Initialize(FieldController* field) {
    fieldController = field;
    int nextId = 2;
    enemyList.clear();
    auto loadTemplates = LoadTemplates();
    co_await loadTemplates;
    // The reference is weak and the load may span frames, so a field destroyed meanwhile ends the
    // task with no enemies made.
    if (!fieldController) co_return;

    MainGameModel& model = *MainGameModel::Instance();
    for (eng::Transform* startPoint : fieldController->EnemyStartPointTrs()) {
        const int playCount = CommonLibrary::GameManager::Instance()->PlayerInfo().PlayCount();
        const EnemyAi drawn = Define::GetEnemyAi(playCount);
        const EnemyAi level = forcedLevel.value_or(drawn);
        const LoadedLevel& loaded = Level(level);
        EnemyController* enemy = loaded.enemyTemplate->Instantiate(&transform(), loaded.tree);
        enemy->gameObject().SetName("Enemy" + std::to_string(nextId));
        enemy->masterDataManager = masterDataManager;
        enemy->field = fieldController.get();
        eng::Transform* bulletHolder = globalBulletHolderTr ? &globalBulletHolderTr->transform() : nullptr;
        auto initialize = enemy->Initialize(nextId, level, startPoint, bulletHolder);
        co_await initialize;

        // Reached only when the enemy's Initialize succeeded, so the list, the character count and
        // the model's entries stay in step. With three start points the ids are 2, 3 and 4.
        enemyList.emplace_back(enemy);
        model.IncrementAllCharaCount();
        const std::string name = masterDataManager ? masterDataManager->GetRandomCharaName() : std::string();
        model.AddEnemyChara(nextId, name);
        eng::Trace::Emit("enemy_spawned", eng::Json{{"id", nextId},
                                                    {"level", LevelName(level)},
                                                    {"chara", enemy->CharaMaster().Id()},
                                                    {"name", name}});
        ++nextId;
    }
}

void EnemyManager::StartBattle() {
    // The player's character as the player loaded it (a saved id without a row plays character 1).
    const int chosen = CommonLibrary::GameManager::Instance()->PlayerInfo().CurrentCharaId();
    // Stays null without master tables, and then no enemy gets the twin tint.
    const CharaMaster::Param* playerRow =
        masterDataManager ? PlayerController::ChosenCharaRow(*masterDataManager, chosen) : nullptr;
    for (const eng::Ref<EnemyController>& ref : enemyList) {
        EnemyController* enemy = ref.get();
        if (!enemy) continue;
        // An opponent drawing the player's own character wears a dusky tint, so the two never look alike.
        if (playerRow && enemy->CharaMaster().Id() == playerRow->Id()) enemy->WearTwinLook();
        enemy->StartBattle();
        eng::MessageBroker::Default().Publish(
            CharaJoinedBattleMessage{enemy->InGameCharaData(), enemy->Tr()});
    }
}

void EnemyManager::OnDestroy() { ReleaseTemplates(); }

}  // namespace Skirmora
