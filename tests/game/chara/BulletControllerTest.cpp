// Bullets: bullet against bullet in both handling orders, charge clamping, cancel, the owner, an uncharged
// bullet, and flight through the physics world.
#include <gmock/gmock.h>

#include "engine/core/rx/Sources.h"
#include "support/CombatFixture.h"

using namespace Skirmora;
using testing_support::CombatTest;
using testing_support::StepFrames;
using testing_support::TestChara;

namespace {
class Bullet : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        auto task = eng::AssetStore::Load<eng::ObjectTemplate>("Bullet/Test");
        StepFrames(1);
        bulletTemplate = task.Result();
    }
    void TearDown() override {
        bulletTemplate.reset();
        CombatTest::TearDown();
    }
    BulletController* Make(int owner, eng::Vec3 at, eng::Transform* parent = nullptr) {
        eng::GameObject* object = bulletTemplate->Instantiate(parent);
        object->transform().SetPosition(at);
        auto* bullet = object->GetComponent<BulletController>();
        bullet->Initialize(&globalBulletHolder->transform(), owner, 1.0f, 6.0f);
        return bullet;
    }
    // Charges from nothing to `power` in one call (a frame of 1/30 s has passed).
    static void ChargeTo(BulletController* bullet, float power) {
        bullet->ChargeBullet(power / eng::Time::deltaTime());
    }
    static eng::Collider& SphereOf(BulletController* bullet) {
        return *bullet->gameObject().GetComponent<eng::SphereCollider>();
    }
    static eng::Collider& BodyOf(TestChara* chara) {
        return *chara->gameObject().GetComponent<eng::SphereCollider>();
    }
    static bool HitShown(BulletController* bullet) {
        return bullet->transform().Find("HitParticle")->gameObject().activeSelf();
    }
    std::shared_ptr<eng::ObjectTemplate> bulletTemplate;
};
}  // namespace

TEST_F(Bullet, BulletAgainstBulletComparesWithTheOthersPowerAtItsOwnTurn) {
    struct Case {
        float a, b;
        bool aFirst;
        float aAfter, bAfter;
        bool aHit, bHit;
    };
    const Case cases[] = {
        {3, 1, true, 2, 1, false, true},           {3, 1, false, 2, 1, false, true},
        {3, 2, true, 1, 1, false, false},          {3, 2, false, 1, 2, false, true},
        {1.5f, 1.5f, true, 0, 1.5f, false, false}, {1.5f, 1.5f, false, 1.5f, 0, false, false},
    };
    StepFrames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.a << " against " << c.b << (c.aFirst ? ", a first" : ", b first"));
        BulletController* a = Make(2, {0, 5, 0});
        BulletController* b = Make(3, {0, 5, 20});
        ChargeTo(a, c.a);
        ChargeTo(b, c.b);
        a->StartHeading({0, 0, 1});
        b->StartHeading({0, 0, -1});
        if (c.aFirst) {
            a->OnTriggerEnter(SphereOf(b));
            b->OnTriggerEnter(SphereOf(a));
        } else {
            b->OnTriggerEnter(SphereOf(a));
            a->OnTriggerEnter(SphereOf(b));
        }
        EXPECT_FLOAT_EQ(a->ChargingPower(), c.aAfter);
        EXPECT_FLOAT_EQ(b->ChargingPower(), c.bAfter);
        EXPECT_EQ(a->IsHit(), c.aHit);
        EXPECT_EQ(b->IsHit(), c.bHit);
        EXPECT_EQ(a->IsHeading(), !c.aHit);
        EXPECT_EQ(b->IsHeading(), !c.bHit);
        eng::GameObject::DestroyImmediate(&a->gameObject());
        eng::GameObject::DestroyImmediate(&b->gameObject());
    }
}

TEST_F(Bullet, TwoBulletsMeetingInFlightLeaveTheStrongerFlyingOn) {
    StepFrames(1);
    BulletController* strong = Make(2, {0, 5, 0});
    BulletController* weak = Make(3, {0, 5, 4});
    ChargeTo(strong, 3);
    ChargeTo(weak, 1);
    StepFrames(1);  // the growth gives them their reach before they leave
    strong->StartHeading({0, 0, 1});
    weak->StartHeading({0, 0, -1});
    StepFrames(20);
    EXPECT_TRUE(strong->IsHeading());
    EXPECT_FLOAT_EQ(strong->ChargingPower(), 2.0f);
    EXPECT_TRUE(weak->IsHit());
    EXPECT_TRUE(HitShown(weak));
    EXPECT_EQ(weak->MoveDir(), eng::Vec3(0));
}

TEST_F(Bullet, ChargeStartsAtHalfGrowsByTheValuePerSecondAndStopsAtThree) {
    StepFrames(1);
    BulletController* bullet = Make(2, {0, 5, 0});
    EXPECT_EQ(bullet->ChargingPower(), 0.0f);
    eng::Ref<BulletController> ref(bullet);
    auto charging = eng::EveryUpdate().Subscribe([ref](const eng::Unit&) {
        if (ref) ref->ChargeBullet(1.0f);
    });
    StepFrames(1);
    EXPECT_FLOAT_EQ(bullet->ChargingPower(), 0.5f);
    StepFrames(15);  // half a second more
    EXPECT_NEAR(bullet->ChargingPower(), 1.0f, 1e-4f);
    StepFrames(30 * 3);
    EXPECT_FLOAT_EQ(bullet->ChargingPower(), 3.0f);
    // The reach grows with the whole power; the look grows too but stops at its cap, so a full charge
    // never hides a fighter.
    EXPECT_FLOAT_EQ(static_cast<eng::SphereCollider&>(SphereOf(bullet)).radius(), 0.3f * 3.0f);
    const float look = bullet->transform().Find("ChargeParticle")->localScale().x;
    EXPECT_GT(look, 1.0f);
    EXPECT_LE(look, bullet->lookScaleMax);
    charging.Dispose();
}

TEST_F(Bullet, ACancelledChargingBulletTouchesNobodyPlaysNoHitAndGoesLater) {
    StartMatch({2, 3});
    TestChara* target = Spawn(3, {0, 0, 0});
    StepFrames(1);
    BulletController* bullet = Make(2, {0, 0.8f, 0});
    ChargeTo(bullet, 2);
    eng::Ref<eng::GameObject> object(&bullet->gameObject());
    bullet->CancelBullet();
    bullet->OnTriggerEnter(BodyOf(target));
    StepFrames(5);
    EXPECT_TRUE(bullet->IsCharging());
    EXPECT_FALSE(HitShown(bullet));
    EXPECT_EQ(target->AttackCharaId(), 0);
    StepFrames(16);  // destroyDuration 0.5 s
    EXPECT_FALSE(object);
}

TEST_F(Bullet, AFlyingBulletPassesThroughItsOwnerAndHitsTheNextCharacter) {
    StartMatch({2, 3});
    TestChara* owner = Spawn(2, {0, 0, 2});
    TestChara* other = Spawn(3, {0, 0, 5});
    for (auto* c : {owner, other}) {
        NoGravity(c);
        c->transform().SetPosition({0, 0, c->transform().position().z});
    }
    StepFrames(1);
    BulletController* bullet = Make(2, {0, 0.8f, 0});
    ChargeTo(bullet, 1);
    StepFrames(1);                       // the growth gives it its reach before it leaves
    bullet->StartHeading({0, 0.7f, 1});  // level flight: the height part is ignored
    for (int i = 0; i < 60 && !bullet->IsHit(); ++i) StepFrames(1);
    EXPECT_TRUE(bullet->IsHit());
    EXPECT_EQ(owner->AttackCharaId(), 0);
    EXPECT_EQ(other->AttackCharaId(), 2);
    EXPECT_NEAR(bullet->transform().position().y, 0.8f, 1e-4f);
    EXPECT_TRUE(HitShown(bullet));
}

TEST_F(Bullet, AnUnchargedBulletFliesThroughEverythingAndVanishesAfterItsLifeTime) {
    StartMatch({2, 3});
    TestChara* other = Spawn(3, {0, 0, 2});
    NoGravity(other);
    other->transform().SetPosition({0, 0, 2});
    StepFrames(1);
    BulletController* bullet = Make(2, {0, 0.8f, 0});
    eng::Ref<eng::GameObject> object(&bullet->gameObject());
    auto& shots = CaptureTrace("shot");
    bullet->StartHeading({0, 0, 1});
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]["shooter"], 2);
    EXPECT_EQ(shots[0]["power"], 0.0);
    EXPECT_EQ(bullet->transform().Find("ProjectileParticle")->localScale(), eng::Vec3(0));
    StepFrames(25);  // through the other character
    ASSERT_TRUE(object);
    EXPECT_EQ(other->AttackCharaId(), 0);
    bullet->OnTriggerEnter(BodyOf(other));  // a contact reported anyway is ignored too
    EXPECT_TRUE(bullet->IsHeading());
    EXPECT_EQ(other->AttackCharaId(), 0);
    StepFrames(10);  // lifeTime 1 s
    EXPECT_EQ(bullet->State(), BulletController::BulletState::Vanished);
    EXPECT_FALSE(HitShown(bullet));
    StepFrames(16);
    EXPECT_FALSE(object);
}

// A bullet that has ended lies where it struck until its removal delay is over; whatever comes to that
// spot meanwhile (a character, another character's charging bullet) hears nothing of it.
TEST_F(Bullet, AFinishedBulletSendsNoContactDuringItsRemovalDelay) {
    StartMatch({2, 3, 4});
    TestChara* shooter = Spawn(2, {0, 0, 0});
    TestChara* target = Spawn(3, {6, 0, 0});
    TestChara* passer = Spawn(4, {-6, 0, 0});
    for (auto* c : {shooter, target, passer}) NoGravity(c);
    shooter->StartBattle();
    passer->StartBattle();
    StepFrames(2);
    BulletController* finished = shooter->HeldBullet();
    BulletController* held = passer->HeldBullet();
    ASSERT_TRUE(finished && held);
    finished->ChargeBullet(1.0f / eng::Time::deltaTime());
    held->ChargeBullet(2.0f / eng::Time::deltaTime());
    StepFrames(1);
    // The target walks into the shooter's held bullet: a direct hit ends it.
    target->transform().SetPosition(finished->transform().position() + eng::Vec3(0, -0.8f, 0));
    for (int i = 0; i < 5 && !finished->IsHit(); ++i) StepFrames(1);
    ASSERT_TRUE(finished->IsHit());
    const eng::Vec3 spot = finished->transform().position();
    target->transform().SetPosition({6, 0, 6});
    StepFrames(1);

    auto& hits = CaptureTrace("hit");
    eng::Ref<eng::GameObject> finishedObject(&finished->gameObject());
    // The target comes back to the spot, then the passer's held bullet sits right on it, within the
    // delay (0.5 s).
    target->transform().SetPosition(spot + eng::Vec3(0, -0.8f, 0));
    StepFrames(4);
    target->transform().SetPosition({6, 0, 6});
    StepFrames(2);
    passer->transform().Translate(spot - held->transform().position());
    StepFrames(4);
    ASSERT_TRUE(finishedObject && finished->IsHit()) << "still within its removal delay";
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(passer->HeldBullet(), held);
    EXPECT_TRUE(held->IsCharging());
    EXPECT_FLOAT_EQ(held->ChargingPower(), 2.0f);
}

TEST(BulletLook, GrowsWithTheChargeUpToItsCapWithoutAJump) {
    const float cap = 1.5f;
    // Below 1 the look is the charge itself.
    EXPECT_FLOAT_EQ(BulletController::LookScale(0.5f, cap), 0.5f);
    EXPECT_FLOAT_EQ(BulletController::LookScale(1.0f, cap), 1.0f);
    float last = BulletController::LookScale(0.5f, cap);
    for (float power = 0.55f; power <= 3.0f; power += 0.05f) {
        const float look = BulletController::LookScale(power, cap);
        EXPECT_GT(look, last) << power;           // keeps growing: the charge always shows
        EXPECT_LT(look - last, 0.051f) << power;  // never faster than the charge itself
        EXPECT_LE(look, cap) << power;
        last = look;
    }
    // A cap of 1 or less is a plain cap.
    EXPECT_FLOAT_EQ(BulletController::LookScale(2.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(BulletController::LookScale(0.8f, 0.6f), 0.6f);
}
