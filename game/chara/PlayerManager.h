// Sets the player up on the field, wires the swipe streams to it once, and starts it with the match.
#pragma once
#include "chara/CharaRig.h"
#include "chara/PlayerController.h"
#include "engine/core/async/Task.h"
#include "engine/core/scene/Component.h"
#include "master/MasterDataManager.h"

namespace Skirmora {

class FieldManager;

class PlayerManager : public eng::Component {
public:
    // Set by Build (what an editor would hold).
    eng::Ref<eng::GameObject> globalBulletHolderTr;
    eng::Ref<PlayerController> playerController;

    // Loads the player onto the field's player start point, counts it into the match and wires the
    // swipes to it; the wiring is made on the first call only.
    eng::Task<> Initialize(FieldManager* fieldManager);
    // Loads the chosen character again and puts the player back on its start point.
    eng::Task<> InitializePlayer();
    // The match has started and the player's record exists: the player runs and gets its name label.
    void StartBattle();

    FieldManager* Field() const { return fieldManager.get(); }
    // Live swipe subscriptions made by this manager (two once initialised).
    int SwipeSubscriptionCount() const { return swipeSubscriptionCount; }

    std::string TypeName() const override { return "Skirmora::PlayerManager"; }

    // A "PlayerManager" object under `parent` with a "GlobalBulletHolder" child and the player character
    // ("Player", built by CharaRig) as another child. Adds a SwipeManager to the manager's object when
    // none exists, so the swipes die with the scene.
    static PlayerManager* Build(eng::Transform* parent, const MasterDataManager* masterData,
                                const CharaRig::Shape& shape = {});

private:
    eng::Ref<FieldManager> fieldManager;
    bool isSwipeWired = false;
    int swipeSubscriptionCount = 0;
};

}  // namespace Skirmora
