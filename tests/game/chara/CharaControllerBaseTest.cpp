// The character base: knock-back power and length, hits close together, landing, death, reloading,
// the blink and the held bullet's direct hit.
#include <gmock/gmock.h>

#include "chara/BulletPool.h"
#include "chara/EffectPool.h"
#include "chara/GetDamagedMessageBrokerData.h"
#include "chara/HitFlash.h"
#include "engine/core/render/MeshFactory.h"
#include "engine/core/render/MeshRenderer.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/rx/MessageBroker.h"
#include "engine/core/rx/Sources.h"
#include "match/HudMessages.h"
#include "support/CombatFixture.h"

using namespace Skirmora;
using testing_support::CombatTest;
using testing_support::StepFrames;
using testing_support::TestChara;

namespace {
class CharaBase : public CombatTest {
protected:
    // A character floating without gravity, so every change of its position is the knock-back's.
    TestChara* Floating(int id) {
        TestChara* chara = Spawn(id, {0, 0, 0});
        NoGravity(chara);
        return chara;
    }
    // The displacement of every physics step from now on.
    std::shared_ptr<std::vector<eng::Vec3>> RecordSteps(TestChara* chara) {
        auto moves = std::make_shared<std::vector<eng::Vec3>>();
        auto last = std::make_shared<eng::Vec3>(chara->transform().position());
        eng::Ref<eng::GameObject> object(&chara->gameObject());
        eng::AddTo(eng::EveryPhase(eng::FramePhase::AfterPhysicsStep).Subscribe([=](const eng::Unit&) {
            if (!object) return;
            const eng::Vec3 now = object->transform().position();
            moves->push_back(now - *last);
            *last = now;
        }),
                   chara->gameObject());
        return moves;
    }
    static int MovingSteps(const std::vector<eng::Vec3>& moves) {
        int count = 0;
        for (const auto& m : moves)
            if (glm::length(m) > 1e-6f) ++count;
        return count;
    }
    static int DamagedEffects(TestChara* chara) {
        int count = 0;
        for (eng::Transform* child : chara->transform().children())
            if (child->gameObject().name() == "DamagedParticle") ++count;
        return count;
    }
};
}  // namespace

TEST_F(CharaBase, KnockBackStartsTwoFramesLaterAndLastsByItsPower) {
    struct Case {
        float power;
        float blowingPower;  // (power + 2) / 10, lost at 0.5 a second: one step of 0.02 s takes 0.01
    };
    for (const Case& c : {Case{0.5f, 0.25f}, Case{1.0f, 0.3f}, Case{3.0f, 0.5f}}) {
        SCOPED_TRACE(c.power);
        TestChara* chara = Floating(2);
        auto moves = RecordSteps(chara);
        const eng::Vec3 at = chara->transform().position();
        // The bullet's height is not used: the direction is (dx, the character's own height, dz).
        const eng::Vec3 direction = glm::normalize(eng::Vec3(at.x + 1, at.y, at.z));
        chara->GetDamage(3, {-1, 5, 0}, c.power, nullptr);
        StepFrames(2);
        EXPECT_EQ(MovingSteps(*moves), 0);
        StepFrames(90);
        const int expectedSteps = static_cast<int>(std::lround(c.blowingPower / 0.01f));
        EXPECT_NEAR(MovingSteps(*moves), expectedSteps, 1);
        const eng::Vec3 first = *std::find_if(moves->begin(), moves->end(),
                                              [](const eng::Vec3& m) { return glm::length(m) > 1e-6f; });
        const float afterFirstStep = c.blowingPower - 0.01f;
        EXPECT_NEAR(first.x, direction.x * afterFirstStep, 1e-4f);
        EXPECT_NEAR(first.y, (direction.y + 1.1f) * afterFirstStep, 1e-4f);
        EXPECT_NEAR(first.z, 0.0f, 1e-5f);
        eng::GameObject::DestroyImmediate(&chara->gameObject());
    }
}

TEST_F(CharaBase, TwoHitsWithinTwoFramesRunOnlyTheSecondKnockBack) {
    TestChara* chara = Floating(2);
    auto moves = RecordSteps(chara);
    std::vector<int> attackers;
    auto received = eng::MessageBroker::Default().Receive<GetDamagedMessageBrokerData>().Subscribe(
        [&](const GetDamagedMessageBrokerData& m) {
            attackers.push_back(m.AttackerCharaId());
            EXPECT_EQ(m.DamagedCharaTr(), chara->Tr());
        });
    auto& hits = CaptureTrace("hit");
    // The damaged effect comes from the bullet template, as a bullet hands it over.
    auto task = eng::AssetStore::Load<eng::ObjectTemplate>("Bullet/Test");
    StepFrames(1);
    auto bulletTemplate = task.Result();
    const eng::ObjectTemplate* effectTemplate =
        bulletTemplate->GetComponent<BulletController>()->damagedParticleTemplate.get();

    chara->GetDamage(3, {-1, 0, 0}, 3.0f, effectTemplate);  // would be 50 steps
    StepFrames(1);
    chara->GetDamage(4, {-1, 0, 0}, 0.5f, effectTemplate);  // 25 steps
    EXPECT_EQ(DamagedEffects(chara), 2);
    StepFrames(90);
    received.Dispose();

    EXPECT_NEAR(MovingSteps(*moves), 25, 1);
    EXPECT_EQ(chara->AttackCharaId(), 4);
    EXPECT_THAT(attackers, testing::ElementsAre(3, 4));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1]["attacker"], 4);
    EXPECT_EQ(hits[1]["target"], 2);
    EXPECT_FLOAT_EQ(hits[1]["power"].get<float>(), 0.5f);
    // The one-shot effects remove themselves once their particles are done.
    EXPECT_EQ(DamagedEffects(chara), 0);
}

// The knock-back's step stream stays for the character's life: each knock-back must start from its own
// hit, not from what the one before left behind.
TEST_F(CharaBase, EachKnockBackStartsAfreshFromItsOwnHit) {
    TestChara* chara = Floating(2);
    auto moves = RecordSteps(chara);
    chara->StartBattle();
    chara->GetDamage(3, {-1, 0, 0}, 3.0f, nullptr);  // 50 steps along +x
    StepFrames(90);
    ASSERT_NEAR(MovingSteps(*moves), 50, 1);

    // Hit again, and once more while that knock-back is running: it stops at once.
    chara->GetDamage(3, chara->transform().position() + eng::Vec3(-1, 0, 0), 3.0f, nullptr);
    StepFrames(5);
    ASSERT_GT(MovingSteps(*moves), 50);
    moves->clear();
    const eng::Vec3 at = chara->transform().position();
    chara->GetDamage(4, at + eng::Vec3(0, 0, 1), 1.0f, nullptr);  // 30 steps along -z
    StepFrames(2);
    EXPECT_EQ(MovingSteps(*moves), 0);
    StepFrames(90);
    EXPECT_NEAR(MovingSteps(*moves), 30, 1);
    // The first step goes the new way with the lift back at its full 1.1: (direction + (0, 1.1, 0)) × 0.29.
    const eng::Vec3 direction = glm::normalize(eng::Vec3(0, at.y, -1));
    const eng::Vec3 first = *std::find_if(moves->begin(), moves->end(),
                                          [](const eng::Vec3& m) { return glm::length(m) > 1e-6f; });
    EXPECT_NEAR(first.x, 0.0f, 1e-5f);
    EXPECT_NEAR(first.y, (direction.y + 1.1f) * 0.29f, 1e-4f);
    EXPECT_NEAR(first.z, direction.z * 0.29f, 1e-4f);
}

// A damaged effect goes back to the pool when its particles end, and the next hit shows the same object
// again from its start under the character now hit.
TEST_F(CharaBase, AReusedDamagedEffectPlaysAgainFromItsStartOnTheNextCharacter) {
    TestChara* first = Floating(2);
    TestChara* second = Spawn(3, {4, 0, 0});
    NoGravity(second);
    auto task = eng::AssetStore::Load<eng::ObjectTemplate>("Bullet/Test");
    StepFrames(1);
    auto bulletTemplate = task.Result();
    const eng::ObjectTemplate& effectTemplate =
        *bulletTemplate->GetComponent<BulletController>()->damagedParticleTemplate;
    EffectPool& pool = EffectPool::Of(*globalBulletHolder);
    const int waiting = pool.FreeCount(effectTemplate);
    ASSERT_GT(waiting, 0);  // made ready while the characters loaded
    auto shown = [](TestChara* chara) -> eng::GameObject* {
        for (eng::Transform* child : chara->transform().children())
            if (child->gameObject().name() == "DamagedParticle") return &child->gameObject();
        return nullptr;
    };

    first->GetDamage(3, {-1, 0, 0}, 1.0f, &effectTemplate);
    eng::GameObject* effect = shown(first);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(pool.FreeCount(effectTemplate), waiting - 1);
    StepFrames(30);  // a 0.3 s burst of 0.2 s particles
    EXPECT_EQ(shown(first), nullptr);
    EXPECT_EQ(pool.FreeCount(effectTemplate), waiting);
    EXPECT_FALSE(effect->activeInHierarchy());

    effect->transform().SetLocalPosition({9, 9, 9});  // wherever it was left, it comes back placed anew
    for (int hit = 0; hit < waiting; ++hit) {
        second->GetDamage(2, {3, 0, 0}, 1.0f, &effectTemplate);
        if (shown(second) == effect) break;
        StepFrames(30);
    }
    ASSERT_EQ(shown(second), effect);
    EXPECT_TRUE(effect->activeInHierarchy());
    EXPECT_EQ(effect->transform().localPosition(), eng::Vec3(0, 0.5f, 0));
    auto* particles = effect->GetComponent<eng::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->IsEmitting());
    // It lives its whole burst again before it is put away, as a new copy would.
    StepFrames(2);
    EXPECT_EQ(shown(second), effect);
    EXPECT_FALSE(particles->simulation().Particles().empty());
    StepFrames(30);
    EXPECT_EQ(shown(second), nullptr);
    EXPECT_EQ(pool.FreeCount(effectTemplate), waiting);
}

TEST_F(CharaBase, LandingOnATileClearsTheAttackerSoTheDeathCreditsNobody) {
    Tile({0, 0, 0});
    Tile({2, 0, 0});
    Tile({4, 0, 0});
    StartMatch({2, 3});
    TestChara* chara = Spawn(2, {0, 0, 0});
    chara->StartBattle();
    StepFrames(10);
    ASSERT_TRUE(chara->IsMoving());

    chara->GetDamage(3, {-1, 0, 0}, 0.5f, nullptr);
    StepFrames(1);
    EXPECT_TRUE(chara->IsDamaged());
    EXPECT_EQ(chara->AttackCharaId(), 3);
    for (int i = 0; i < 90 && !chara->IsMoving(); ++i) StepFrames(1);
    EXPECT_TRUE(chara->IsMoving());
    EXPECT_EQ(chara->AttackCharaId(), 0);

    chara->Die();
    EXPECT_EQ(MainGameModel::Instance()->GetCharaDataById(3)->BeatCharaCount(), 0);
    EXPECT_EQ(MainGameModel::Instance()->DeadCharaCount(), 1);
}

TEST_F(CharaBase, GroundCountsOnlyFieldTilesAndOnlyInGame) {
    struct Case {
        bool tagged;
        bool inGame;
        bool lands;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "tagged " << c.tagged << " in game " << c.inGame);
        MainGameModel::Instance()->Initialize();
        if (c.inGame) StartMatch({2});
        std::vector<eng::GameObject*> tiles;
        for (float z : {0.0f, 2.0f, 4.0f}) tiles.push_back(Tile({0, 0, z}, c.tagged));
        TestChara* chara = Spawn(2, {0, 0.5f, 0});  // drops onto the tile
        chara->StartBattle();
        StepFrames(1);
        chara->GetDamage(3, {0, 0, -1}, 0.0f, nullptr);
        StepFrames(90);
        EXPECT_EQ(chara->IsMoving(), c.lands);
        EXPECT_EQ(chara->AttackCharaId(), c.lands ? 0 : 3);
        eng::GameObject::DestroyImmediate(&chara->gameObject());
        for (eng::GameObject* tile : tiles) eng::GameObject::DestroyImmediate(tile);
    }
}

TEST_F(CharaBase, DieWhileHoldingABulletCancelsItAndDeadIgnoresHitsAndAttacks) {
    StartMatch({1, 2, 3});
    TestChara* chara = Spawn(2, {0, 0, 0});
    TestChara* next = Spawn(3, {4, 0, 0});
    NoGravity(chara);
    NoGravity(next);
    chara->StartBattle();
    StepFrames(2);
    BulletController* bullet = chara->HeldBullet();
    ASSERT_NE(bullet, nullptr);
    bullet->ChargeBullet(1.0f);
    // (attacker, beaten) of every knock-out reported to the screens.
    std::vector<std::pair<int, int>> noticed;
    auto beaten = eng::MessageBroker::Default().Receive<CharaBeatenMessage>().Subscribe(
        [&](const CharaBeatenMessage& m) {
            noticed.emplace_back(m.attackerCharaId, m.beatenCharaData->Id());
        });
    auto& deaths = CaptureTrace("chara_died");

    chara->GetDamage(1, {-1, 0, 0}, 1.0f, nullptr);  // the hit cancels the bullet it held
    EXPECT_FALSE(chara->IsBulletValid());
    EXPECT_EQ(&bullet->transform().parent()->gameObject(), globalBulletHolder);
    EXPECT_FALSE(bullet->gameObject().GetComponent<eng::SphereCollider>()->enabled());
    StepFrames(1);
    chara->SendTrigger("Moving");  // landed
    StepFrames(2);
    ASSERT_TRUE(chara->IsMoving());
    BulletController* second = chara->HeldBullet();
    ASSERT_NE(second, nullptr);
    eng::Ref<eng::GameObject> secondObject(&second->gameObject());

    chara->Die();
    chara->Die();  // the dead area reports it again while it falls
    EXPECT_FALSE(chara->IsBulletValid());
    EXPECT_TRUE(second->IsCharging());  // cancelled, not hit
    EXPECT_FALSE(second->gameObject().GetComponent<eng::SphereCollider>()->enabled());
    StepFrames(1);
    EXPECT_TRUE(chara->IsDead());
    chara->GetDamage(3, {-1, 0, 0}, 1.0f, nullptr);
    chara->SendTrigger("Attacking");
    StepFrames(2);
    EXPECT_TRUE(chara->IsDead());

    EXPECT_EQ(MainGameModel::Instance()->DeadCharaCount(), 1);
    EXPECT_THAT(MainGameModel::Instance()->GetCharaDataById(1)->BeatCharaIdList(), testing::ElementsAre(2));
    EXPECT_THAT(noticed, testing::ElementsAre(std::make_pair(1, 2)));  // once, though reported twice
    beaten.Dispose();
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0]["id"], 2);
    EXPECT_EQ(deaths[0]["attacker"], 1);
    StepFrames(20);  // the cancelled bullet goes back to the pool after its destroyDuration (0.5 s)
    ASSERT_TRUE(secondObject);
    EXPECT_FALSE(second->gameObject().activeInHierarchy());
    ASSERT_NE(second->Pool(), nullptr);
    EXPECT_TRUE(second->Pool()->Holds(*second));
    // The next character to need one of these bullets is handed the last one back, not a new object.
    next->StartBattle();
    StepFrames(2);
    BulletController* reused = next->HeldBullet();
    ASSERT_EQ(reused, second);
    EXPECT_FALSE(reused->Pool()->Holds(*reused));
    EXPECT_TRUE(reused->gameObject().activeInHierarchy());
    EXPECT_EQ(reused->OwnerCharaId(), 3);
}

TEST_F(CharaBase, SecondInitializeSwapsTheModelReleasesTheOldCommandsAndKeepsOneGroundSensor) {
    for (float x : {0.0f, 2.0f, 4.0f}) Tile({x, 0, 0});
    StartMatch({2});
    TestChara* chara = Spawn(2, {0, 0, 0});
    Initialize(chara, Row("Chara/Faceless", "Bullet/Other"));
    eng::Transform* holder = chara->transform().Find(CharaRig::CHARA_HOLDER);
    StepFrames(1);
    ASSERT_EQ(holder->childCount(), 1);
    EXPECT_EQ(holder->GetChild(0)->Find("Face"), nullptr);
    auto* loader = ResourceLoader::Instance();
    EXPECT_EQ(*loader->ReferenceCount("Chara/Test"), 0);
    EXPECT_EQ(*loader->ReferenceCount("Chara/Faceless"), 1);
    EXPECT_EQ(*loader->ReferenceCount("Bullet/Test"), 0);
    EXPECT_EQ(*loader->ReferenceCount("Bullet/Other"), 1);
    EXPECT_EQ(chara->CharaMaster().BulletResourceName(), "Bullet/Other");

    // Reloading the same character again counts its commands once.
    Initialize(chara, Row("Chara/Faceless", "Bullet/Other"));
    EXPECT_EQ(*loader->ReferenceCount("Chara/Faceless"), 1);

    // The sensor still works, and its streams were replaced rather than added to.
    chara->StartBattle();
    StepFrames(1);
    chara->GetDamage(3, {-1, 0, 0}, 0.0f, nullptr);
    StepFrames(1);
    ASSERT_TRUE(chara->IsDamaged());
    for (int i = 0; i < 90 && !chara->IsMoving(); ++i) StepFrames(1);
    EXPECT_TRUE(chara->IsMoving());
    EXPECT_EQ(chara->AttackCharaId(), 0);
    EXPECT_EQ(chara->GroundSensorSubscriptionCount(), 2);
}

TEST_F(CharaBase, TheFaceBlinksHalfThenFullyClosedThenOpenOnThreeFrames) {
    TestChara* chara = Spawn(2, {0, 0, 0});
    auto* face = chara->transform().Find("Face")->gameObject().GetComponent<eng::MeshRenderer>();
    std::vector<float> weights;
    for (int i = 0; i < 30 * 12; ++i) {
        StepFrames(1);
        weights.push_back(face->GetBlendShapeWeight(0));
    }
    int blinks = 0;
    for (size_t i = 0; i + 2 < weights.size(); ++i) {
        if (weights[i] != 50.0f) continue;
        ++blinks;
        EXPECT_EQ(weights[i + 1], 100.0f);
        EXPECT_EQ(weights[i + 2], 0.0f);
    }
    // A pause of 0.5 to 5 s before each blink: at least two in twelve seconds.
    EXPECT_GE(blinks, 2);
    EXPECT_EQ(std::count(weights.begin(), weights.end(), 100.0f), blinks);
}

TEST_F(CharaBase, AHeldBulletStrikingAnotherCharacterSendsTheOwnerIntoAttackingWithNothingToFire) {
    StartMatch({2, 3});
    TestChara* a = Spawn(2, {0, 0, 0});
    TestChara* b = Spawn(3, {0, 0, 3});
    for (auto* c : {a, b}) NoGravity(c);
    a->StartBattle();
    StepFrames(2);
    BulletController* bullet = a->HeldBullet();
    ASSERT_NE(bullet, nullptr);
    bullet->ChargeBullet(60.0f);  // 2.0
    auto& shots = CaptureTrace("shot");
    b->transform().SetPosition({0, 0, 1.6f});  // into the held bullet's reach
    StepFrames(2);

    EXPECT_EQ(b->AttackCharaId(), 2);
    EXPECT_TRUE(bullet->IsHit());
    EXPECT_TRUE(a->IsAttacking());
    EXPECT_FALSE(a->IsBulletValid());
    EXPECT_TRUE(shots.empty());  // Attacking began with no bullet held: nothing flew
    StepFrames(20);
    EXPECT_TRUE(a->IsMoving());
    EXPECT_TRUE(a->IsBulletValid());  // a fresh one on entering Moving again
}

// An attack is asked for (the pilot lifting its finger, an enemy close to its target) and a hit or the
// fall into the dead area comes before the attack has begun: that wins, and the character does not stand
// in the attack pose with nothing to fire while it is knocked back or out. A hit after the attack has
// begun interrupts it as usual.
TEST_F(CharaBase, AHitOrDeathBeforeAnAskedForAttackBeginsTakesItsPlace) {
    struct Case {
        const char* name;
        bool dies;
    };
    for (const Case& c : {Case{"hit", false}, Case{"death", true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartMatch({2, 3});
        TestChara* chara = Spawn(2, {0, 0, 0});
        NoGravity(chara);
        chara->StartBattle();
        StepFrames(2);
        ASSERT_NE(chara->HeldBullet(), nullptr);
        chara->HeldBullet()->ChargeBullet(60.0f);
        auto& attacks = CaptureTrace("attacking");
        attacks.clear();  // the fixture keeps its record across the cases
        chara->SendTrigger("Attacking");
        if (c.dies)
            chara->Die();
        else
            chara->GetDamage(3, {0, 0, -1}, 1.0f, nullptr);
        StepFrames(1);
        EXPECT_EQ(chara->IsDead(), c.dies);
        EXPECT_EQ(chara->IsDamaged(), !c.dies);
        EXPECT_TRUE(attacks.empty());
        if (c.dies) continue;

        chara->SendTrigger("Moving");  // landed
        StepFrames(2);
        ASSERT_NE(chara->HeldBullet(), nullptr);
        chara->HeldBullet()->ChargeBullet(60.0f);
        chara->SendTrigger("Attacking");
        StepFrames(1);
        ASSERT_TRUE(chara->IsAttacking());
        chara->GetDamage(3, {0, 0, -1}, 1.0f, nullptr);
        StepFrames(1);
        EXPECT_TRUE(chara->IsDamaged());
        EXPECT_EQ(attacks.size(), 1u);
    }
}

TEST_F(CharaBase, AHitFlashesTheWholeModelWhiteForAMoment) {
    TestChara* chara = Floating(2);
    eng::Transform* model = chara->transform().Find("CharaHolder");
    ASSERT_NE(model, nullptr);
    std::vector<eng::MeshRenderer*> parts;
    for (const char* name : {"Body", "Hat"}) {
        auto* part = eng::GameObject::Create(name, model)->AddComponent<eng::MeshRenderer>();
        part->mesh = std::make_shared<const eng::MeshData>(eng::MeshFactory::Sphere(0.3f));
        parts.push_back(part);
    }
    // As a loaded model's parts are found.
    chara->gameObject().GetComponent<HitFlash>()->Prepare(model->gameObject());
    chara->GetDamage(3, {-1, 0, 0}, 1.0f, nullptr);
    for (eng::MeshRenderer* part : parts) {
        EXPECT_EQ(part->flash.r, 1.0f);
        EXPECT_GT(part->flash.a, 0.5f) << "white in the frame of the hit";
    }
    StepFrames(2);
    EXPECT_GT(parts[0]->flash.a, 0.0f);
    EXPECT_LT(parts[0]->flash.a, 0.5f) << "fading";
    StepFrames(5);
    for (eng::MeshRenderer* part : parts) EXPECT_EQ(part->flash.a, 0.0f);
    // Back to its own colours, the flash costs the frames after it nothing.
    EXPECT_FALSE(chara->gameObject().GetComponent<HitFlash>()->enabled());
}

TEST_F(CharaBase, AKnockOutTellsWhereTheFighterWentOverTheSide) {
    StartMatch({2});
    TestChara* chara = Spawn(2, {4, -6, 3});
    std::vector<CharaBeatenMessage> beaten;
    auto sub = eng::MessageBroker::Default().Receive<CharaBeatenMessage>().Subscribe(
        [&beaten](const CharaBeatenMessage& m) { beaten.push_back(m); });
    chara->Die();
    ASSERT_EQ(beaten.size(), 1u);
    EXPECT_EQ(beaten[0].leftFieldAt, eng::Vec3(4, 0, 3));
    sub.Dispose();
}

TEST_F(CharaBase, AnOpponentInThePlayersCharacterKeepsItsDuskyTintThroughAHit) {
    TestChara* chara = Floating(2);
    eng::Transform* model = chara->transform().Find("CharaHolder");
    auto* part = eng::GameObject::Create("Body", model)->AddComponent<eng::MeshRenderer>();
    part->mesh = std::make_shared<const eng::MeshData>(eng::MeshFactory::Sphere(0.3f));
    chara->WearTwinLook();
    EXPECT_EQ(part->flash, CharaControllerBase::TWIN_TINT);
    chara->GetDamage(3, {-1, 0, 0}, 1.0f, nullptr);
    EXPECT_EQ(part->flash.r, 1.0f) << "the hit still flashes white";
    StepFrames(8);
    EXPECT_EQ(part->flash, CharaControllerBase::TWIN_TINT);
}
