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
    // The way the in-game view looks, in degrees about the vertical (0: world +z): the player's start
    // facing. A swipe up the screen runs this way, so the swipe's screen angle is turned by it.
    float ViewYaw() const { return viewYaw; }
    // A swipe's screen angle (0 up the screen, 90 to the right) as the world facing it runs the player.
    static float WorldDegree(float screenDegree, float viewYawDegrees) {
        return screenDegree + viewYawDegrees;
    }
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
    float viewYaw = 0.0f;
    int swipeSubscriptionCount = 0;
};

}  // namespace Skirmora
