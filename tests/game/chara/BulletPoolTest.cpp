// The bullet pool: a reused bullet starts exactly like a new one and belongs to its new owner; waiting
// bullets are kept apart by template, switched off, and go with their pool.
#include <gmock/gmock.h>

#include "chara/BulletPool.h"
#include "engine/core/base/Random.h"
#include "engine/core/render/ParticleSystem.h"
#include "support/CombatFixture.h"

using namespace Skirmora;
using testing_support::CombatTest;
using testing_support::StepFrames;
using testing_support::TestChara;

namespace {
// Sends bullets through the pool and compares what comes out with copies built straight from the
// same template. Prototype loads a template and keeps it alive in the fixture, so the raw pointers
// handed to the pool stay valid until TearDown. One test follows a bullet from its first owner's
// hit, back into the pool and on to a second owner. The others call the pool directly and check
// its counts, its lifetime and its draws from the shared random sequence.
class Pool : public CombatTest {
protected:
    void TearDown() override {
        templates.clear();
        CombatTest::TearDown();
    }
    // The load is complete only after a frame has run. The returned pointer leads into the
    // template, which the vector owns through a shared_ptr, so later calls may grow the vector
    // without invalidating earlier results.
    const BulletController* Prototype(const std::string& address) {
        auto task = eng::AssetStore::Load<eng::ObjectTemplate>(address);
        StepFrames(1);
        templates.push_back(task.Result());
        return templates.back()->GetComponent<BulletController>();
    }
    static eng::Collider& BodyOf(TestChara* chara) {
        return *chara->gameObject().GetComponent<eng::SphereCollider>();
    }
    static eng::Transform* HolderOf(TestChara* chara) {
        return chara->transform().Find(CharaRig::BULLET_HOLDER);
    }

    // Everything a player or another object can see of a bullet apart from its owner, compared between two.
    static void ExpectAlike(BulletController* a, BulletController* b) {
        // Exact equality is enough, even for floats: both bullets are given the same calls in the
        // same frames.
        EXPECT_EQ(a->State(), b->State());
        EXPECT_EQ(a->ChargingPower(), b->ChargingPower());
        EXPECT_EQ(a->BasePower(), b->BasePower());
        EXPECT_EQ(a->Speed(), b->Speed());
        EXPECT_EQ(a->MoveDir(), b->MoveDir());
        EXPECT_EQ(a->transform().localPosition(), b->transform().localPosition());
        EXPECT_EQ(a->transform().localScale(), b->transform().localScale());
        EXPECT_EQ(a->gameObject().activeInHierarchy(), b->gameObject().activeInHierarchy());
        auto* sa = a->gameObject().GetComponent<eng::SphereCollider>();
        auto* sb = b->gameObject().GetComponent<eng::SphereCollider>();
        EXPECT_EQ(sa->enabled(), sb->enabled());
        EXPECT_EQ(sa->radius(), sb->radius());
        for (const char* node : {"ChargeParticle", "ProjectileParticle", "HitParticle"}) {
            SCOPED_TRACE(node);
            eng::GameObject& ea = a->transform().Find(node)->gameObject();
            eng::GameObject& eb = b->transform().Find(node)->gameObject();
            // Compares each effect's own switch, which the state of its parents does not change.
            EXPECT_EQ(ea.activeSelf(), eb.activeSelf());
            EXPECT_EQ(ea.transform().localScale(), eb.transform().localScale());
            auto* pa = ea.GetComponent<eng::ParticleSystem>();
            auto* pb = eb.GetComponent<eng::ParticleSystem>();
            EXPECT_EQ(pa->settings().looping, pb->settings().looping);
            EXPECT_EQ(pa->IsEmitting(), pb->IsEmitting());
        }
    }

    std::vector<std::shared_ptr<eng::ObjectTemplate>> templates;
};
}  // namespace

TEST_F(Pool, AReusedBulletStartsLikeANewOneAndServesItsNewOwner) {
    StartMatch({2, 3, 4, 5});
    TestChara* first = Spawn(2, {0, 0, 0});
    TestChara* target = Spawn(3, {0, 0, 1});
    // The 2.0f and the id 4 are repeated in the hand-made bullet's Initialize below; change them
    // together or the two bullets stop being comparable.
    TestChara* next = Spawn(4, {6, 0, 0}, Row("Chara/Test", "Bullet/Test", 2.0f));
    TestChara* away = Spawn(5, {-6, 0, 0});
    // No tiles are laid in this test, so gravity would pull everyone away from where they were
    // placed.
    for (auto* c : {first, target, next, away}) NoGravity(c);
    first->StartBattle();
    StepFrames(2);
    BulletController* used = first->HeldBullet();
    ASSERT_NE(used, nullptr);
    // Charging first gives the bullet state that its next use must not show.
    used->ChargeBullet(60.0f);
    StepFrames(1);
    // Called directly, so the hit does not depend on the physics step finding a contact.
    used->OnTriggerEnter(BodyOf(target));  // a direct hit: the bullet ends with its hit effect playing
    ASSERT_TRUE(used->IsHit());
    StepFrames(1);
    first->GetDamage(3, {0, 0, -1}, 0.0f, nullptr);  // floating, it stays damaged and wants no new bullet
    // At 30 frames a second 0.5 s is 15 frames; with the frame stepped just after the hit, 16 have
    // passed.
    StepFrames(15);                                  // destroyDuration 0.5 s
    ASSERT_TRUE(used->Pool()->Holds(*used));
    EXPECT_FALSE(used->gameObject().activeInHierarchy());
    EXPECT_EQ(used->transform().parent()->gameObject().name(), BulletPool::OBJECT_NAME);

    // The last bullet back is the first handed out; beside it, one made from the template just now.
    next->GenerateBullet();
    ASSERT_EQ(next->HeldBullet(), used);
    // Bypasses the pool, so this copy has never been used. It hangs from another character's
    // holder because next's holder already has the reused bullet.
    eng::GameObject* freshObject =
        eng::ObjectTemplate::InstantiateFrom(Prototype("Bullet/Test"), HolderOf(away));
    auto* fresh = freshObject->GetComponent<BulletController>();
    fresh->Initialize(&globalBulletHolder->transform(), 4, 2.0f, 6.0f);
    EXPECT_EQ(used->OwnerCharaId(), 4);
    EXPECT_EQ(used->transform().parent(), HolderOf(next));
    {
        SCOPED_TRACE("as handed out");
        ExpectAlike(used, fresh);
        // Nothing of the last hit's sparks is left.
        for (const char* node : {"ChargeParticle", "ProjectileParticle", "HitParticle"})
            EXPECT_TRUE(used->transform()
                            .Find(node)
                            ->gameObject()
                            .GetComponent<eng::ParticleSystem>()
                            ->simulation()
                            .Particles()
                            .empty())
                << node;
    }
    // Comparing after every frame catches stale state that shows only once charging is under way.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(testing::Message() << "charging, frame " << frame);
        used->ChargeBullet(10.0f);
        fresh->ChargeBullet(10.0f);
        StepFrames(1);
        ExpectAlike(used, fresh);
    }
    // Without this, two colliders that both stayed at radius zero would pass as alike.
    EXPECT_GT(used->gameObject().GetComponent<eng::SphereCollider>()->radius(), 0.0f);
    eng::GameObject::DestroyImmediate(freshObject);

    // Its direct hit now speaks for the new owner.
    next->StartBattle();  // Moving keeps the bullet it holds
    StepFrames(1);
    ASSERT_EQ(next->HeldBullet(), used);
    used->OnTriggerEnter(BodyOf(target));
    // The bullet belonged to 2 at its first hit, so a 4 here can only come from the second owner.
    EXPECT_EQ(target->AttackCharaId(), 4);
    EXPECT_FALSE(next->IsBulletValid());
    StepFrames(1);
    EXPECT_TRUE(next->IsAttacking());
    // The first owner is still knocked back: the second hit moved only the new owner into
    // Attacking.
    EXPECT_TRUE(first->IsDamaged());
}

TEST_F(Pool, WaitingBulletsAreKeptPerTemplateSwitchedOffAndGoWithTheirPool) {
    const BulletController* test = Prototype("Bullet/Test");
    const BulletController* other = Prototype("Bullet/Other");
    BulletPool& pool = BulletPool::Of(*globalBulletHolder);
    EXPECT_EQ(&BulletPool::Of(*globalBulletHolder), &pool);
    // With the pool's own object off, a bullet hung under it is inactive in the hierarchy whatever
    // its own switch says.
    EXPECT_FALSE(pool.gameObject().activeSelf());

    BulletController* bullet = pool.Take(test, &globalBulletHolder->transform());
    ASSERT_NE(bullet, nullptr);
    bullet->Initialize(&globalBulletHolder->transform(), 2, 1.0f, 6.0f);
    bullet->CancelBullet();
    // The wait before a cancelled bullet returns is 0.5 s, or 15 frames, and one more frame lets
    // it finish.
    StepFrames(16);
    EXPECT_EQ(pool.FreeCount(test), 1);
    EXPECT_EQ(pool.FreeCount(other), 0);

    BulletController* otherBullet = pool.Take(other, &globalBulletHolder->transform());
    ASSERT_NE(otherBullet, nullptr);
    // A bullet of the first template is waiting at this point, yet it must not be handed out for
    // another template.
    EXPECT_NE(otherBullet, bullet);
    EXPECT_EQ(pool.FreeCount(test), 1);
    EXPECT_EQ(pool.Take(test, &globalBulletHolder->transform()), bullet);
    EXPECT_EQ(pool.FreeCount(test), 0);

    pool.Return(*bullet);
    // The Ref turns false once its object is destroyed, whereas the plain bullet pointer would be
    // left dangling.
    eng::Ref<eng::GameObject> waiting(&bullet->gameObject());
    eng::GameObject::DestroyImmediate(globalBulletHolder);
    // The fixture's pointer would otherwise still name the destroyed object.
    globalBulletHolder = nullptr;
    EXPECT_FALSE(waiting);
}

TEST_F(Pool, ReservedBulletsComeOutLastAndDrawTheirSeedsJustWhereANewCopyWould) {
    const BulletController* test = Prototype("Bullet/Test");
    BulletPool& pool = BulletPool::Of(*globalBulletHolder);
    eng::Transform* holder = &globalBulletHolder->transform();
    // What building a copy does to the game's sequence: its effects each draw a seed.
    const auto valueAfter = [](std::uint64_t seed, const auto& work) {
        // Returns the next value after seeding and doing the work. Equal results from the same
        // seed mean both pieces of work left the sequence at the same place.
        eng::Random::Seed(seed);
        work();
        return eng::Random::Value();
    };
    const auto nothing = [] {};
    const auto build = [&] {
        eng::GameObject::DestroyImmediate(eng::ObjectTemplate::InstantiateFrom(test, holder));
    };
    // If building a copy drew nothing, the comparisons below could not tell a reserved bullet from
    // a prewarmed one.
    ASSERT_NE(valueAfter(5, build), valueAfter(5, nothing));

    // Reserving makes two bullets without moving the sequence; their seeds are left for Take to
    // draw.
    EXPECT_EQ(valueAfter(5, [&] { pool.Reserve(test, 2); }), valueAfter(5, nothing));
    pool.Prewarm(test, 1);
    // Two reserved and one prewarmed: both kinds count as free.
    EXPECT_EQ(pool.FreeCount(test), 3);

    BulletController* ready = nullptr;
    // The prewarmed bullet comes out first although the reserved ones were made before it, and it
    // costs no draw.
    EXPECT_EQ(valueAfter(7, [&] { ready = pool.Take(test, holder); }), valueAfter(7, nothing));
    BulletController* reserved = nullptr;
    // Only reserved bullets are left, so this Take moves the sequence exactly as building a copy
    // does.
    EXPECT_EQ(valueAfter(7, [&] { reserved = pool.Take(test, holder); }), valueAfter(7, build));
    ASSERT_NE(reserved, nullptr);
    EXPECT_NE(reserved, ready);
    std::vector<eng::ParticleSystem*> effects;
    // The true includes inactive objects; a bullet's effects are switched off until they are used.
    reserved->gameObject().GetComponentsInChildren<eng::ParticleSystem>(effects, true);
    ASSERT_EQ(effects.size(), 3u);
    for (eng::ParticleSystem* effect : effects) EXPECT_FALSE(effect->simulation().SeedPending());

    // Back in the pool it is an ordinary waiting bullet: the next Take hands it out, drawing nothing.
    pool.Return(*reserved);
    // It goes ahead of the bullet still in reserve, and its seeds, drawn at the earlier Take, are
    // not drawn again.
    EXPECT_EQ(valueAfter(9, [&] { EXPECT_EQ(pool.Take(test, holder), reserved); }), valueAfter(9, nothing));
    // Three were made, two taken, one returned and taken again, which leaves the one never handed
    // out.
    EXPECT_EQ(pool.FreeCount(test), 1);
}
