// One character's bullet: charges while held, flies straight once fired, and ends on a hit, a timeout or a
// cancel; a while after the end (so the effects can finish) it goes back to its pool, or is destroyed
// when it came from none.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/FrameWait.h"
#include "engine/core/assets/ObjectTemplate.h"
#include "engine/core/physics/Colliders.h"
#include "engine/core/scene/Component.h"
#include "engine/core/scene/Math.h"

namespace eng {
class ParticleSystem;
}

namespace CommonLibrary {
class SoundData;
}

namespace Skirmora {

class BulletPool;

class BulletController : public eng::Component {
public:
    enum class BulletState : std::int32_t {
        Charging = 0,
        Heading = 1,
        Hit = 2,
        Vanished = 3,
    };

    // Set by the template.
    eng::Ref<eng::GameObject> chargeParticle;
    eng::Ref<eng::GameObject> projectileParticle;
    eng::Ref<eng::GameObject> hitParticle;
    // Played as a 3D sound on the hit effect when the bullet ends with a hit; none: the hit is silent.
    std::shared_ptr<CommonLibrary::SoundData> hitSe;
    // The effect handed to the character that is hit, which places it on itself.
    std::shared_ptr<eng::ObjectTemplate> damagedParticleTemplate;
    // Seconds of flight before the bullet vanishes.
    float lifeTime = 10.0f;
    // Seconds between the bullet's end and the removal of its object.
    float destroyDuration = 4.0f;
    // The effects grow with the charge up to this scale and no further, so a full charge never hides a
    // fighter; the reach (the sphere) still grows with the whole charge.
    float lookScaleMax = 1.5f;
    // The scale the effects are drawn at for a charge: the charge itself up to 1, then easing towards
    // `maxScale`.
    static float LookScale(float power, float maxScale);

    // Set by the owner; called when the bullet strikes something while still held and charging.
    std::function<void()> OnDirectHit;

    // Stores the owner's values, shows the charge effect and starts the flight, growth and hit handling
    // (the per-frame work is subscribed once, on waking, and waits while the bullet is unused).
    void Initialize(eng::Transform* globalBulletHolderTr, int ownerId, float basePower, float speed);
    // `value` per second of the current step or frame; the power stays within 0.5 .. BULLET_CHARGE_MAX.
    void ChargeBullet(float value);
    // Fires the bullet level along `moveDir`; ignored unless it is charging.
    void StartHeading(const eng::Vec3& moveDir);
    // The owner was hit or died: effects stop, the bullet leaves it, touches nothing more and goes later.
    void CancelBullet();

    BulletState State() const { return state; }
    bool IsCharging() const { return state == BulletState::Charging; }
    bool IsHeading() const { return state == BulletState::Heading; }
    bool IsHit() const { return state == BulletState::Hit; }
    float ChargingPower() const { return chargingPower; }
    int OwnerCharaId() const { return ownerCharaId; }
    float BasePower() const { return basePower; }
    float Speed() const { return speed; }
    const eng::Vec3& MoveDir() const { return moveDir; }
    // The sphere's radius as authored, before the charge scales it.
    float ColliderBasicRadius() const { return colliderBasicRadius; }
    // The pool it goes back to once finished; nullptr for a bullet made straight from its template.
    BulletPool* Pool() const;

    void Awake() override;
    void OnTriggerEnter(eng::Collider& other) override;
    std::string TypeName() const override { return "Skirmora::BulletController"; }

private:
    friend class BulletPool;

    // An effect node with its particle effects and the looping each was authored with.
    struct EffectParts {
        std::vector<eng::Ref<eng::ParticleSystem>> systems;
        std::vector<bool> looping;
    };

    void EveryFrame();
    // Also switches the per-frame callback, which runs only while the bullet is initialised.
    void SetInitialized(bool on);
    void Grow(float power);
    // Back to how the template built it, for the pool to hand it out again.
    void ResetForReuse();
    // Draws the seeds its effects left pending (ParticleSimulation::DeferSeeds), in the order a bullet
    // built now would draw them: the effect nodes and their systems as the template makes them.
    void DrawDeferredSeeds();
    void Finish();
    void HandleHit(eng::GameObject& other);
    void EndWithHit();
    void Detach();
    void RemoveLater();
    // Looping off on every effect in the node and below, so each finishes its cycle and stops.
    void StopEffect(eng::GameObject* node);
    EffectParts* PartsOf(eng::GameObject* node);
    // Scales the node and each of its descendants by `s` (nested nodes compound it).
    static void ScaleEffect(eng::GameObject* node, float s);
    static void ShowEffect(eng::GameObject* node);

    BulletState state = BulletState::Charging;
    int ownerCharaId = 0;
    float basePower = 1.0f;
    float speed = 0.2f;
    float chargingPower = 0.0f;
    eng::Transform* tr = nullptr;
    eng::Vec3 moveDir{0, 0, 0};
    eng::Ref<eng::SphereCollider> collider;
    float colliderBasicRadius = 1.0f;
    eng::Ref<eng::GameObject> globalBulletHolderTr;
    float lifeTimer = 0.0f;
    // Between Initialize and the end of its removal delay; a waiting pooled bullet does nothing.
    bool initialized = false;
    bool* running = nullptr;  // the per-frame callback's switch
    bool removalScheduled = false;
    CommonLibrary::FrameWait removalWait;
    // The growth reports the power when the bullet is initialised and then each change.
    float lastGrowthPower = 0.0f;

    eng::Ref<BulletPool> pool;
    eng::Ref<BulletController> poolKey;
    // Kept in reserve by its pool, its effects' seeds not drawn yet.
    bool seedsPending = false;
    // Placement and looks as the template built them, restored on reuse.
    eng::Vec3 authoredLocalPosition{0, 0, 0};
    eng::Quat authoredLocalRotation{1, 0, 0, 0};
    eng::Vec3 authoredLocalScale{1, 1, 1};
    std::vector<std::pair<eng::Transform*, eng::Vec3>> authoredEffectScales;
    EffectParts chargeParts, projectileParts, hitParts;
};

}  // namespace Skirmora
