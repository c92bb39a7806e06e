// The preloading pool: copies made in advance are handed out before new ones are made, released copies
// park under the pool's node, and the pool settles at the largest number ever in use at once.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "common/PreloadPool.h"
#include "engine/core/scene/Resources.h"
#include "support/Harness.h"

using testing_support::StepFrames;

namespace {

// Exercises a pool through its template component. SetUp registers a template, makes one copy of
// it under a holder node and switches that copy off; the tests then call Load, GetItem, Release
// and UnloadAll on it. Results are read from loadedLists, whose entries pair a copy with an in-use
// flag. Load comes before the first take, because it sets how many copies are ready and which node
// they park under. Frames are stepped where a destruction has to take effect before the checks.
class Pooled : public CommonLibrary::PreloadPool<Pooled> {};

class PreloadPoolTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Resources::RegisterTemplate("TestPooled", [](eng::Transform* parent) {
            auto* go = eng::GameObject::Create("Pooled", parent);
            go->AddComponent<Pooled>()->copyTemplateName = "TestPooled";
            return go;
        });
        holder = eng::GameObject::Create("Holder");
        base = eng::Resources::Instantiate("TestPooled", &holder->transform())->GetComponent<Pooled>();
        base->gameObject().SetActive(false);
    }
    std::vector<Pooled*> Take(int n) {
        std::vector<Pooled*> taken;
        for (int i = 0; i < n; ++i) taken.push_back(base->GetItem());
        return taken;
    }
    eng::GameObject* holder = nullptr;
    Pooled* base = nullptr;
};

TEST_F(PreloadPoolTest, PreloadedCopiesAreReusedAndTheSixthTakeMakesOneThatStays) {
    base->Load(&holder->transform(), 5, false);
    ASSERT_EQ(base->loadedLists.size(), 5u);
    for (const auto& status : base->loadedLists) {
        EXPECT_FALSE(status.isUsing);
        EXPECT_FALSE(status.item->gameObject().activeSelf());
        EXPECT_EQ(status.item->transform().parent(), &holder->transform());
        EXPECT_EQ(status.item->origin.get(), base);
    }

    // Five takes drain the preloaded copies and the sixth adds an entry, so the list grows from 5
    // to 6. The set reaches 6 only if no copy was handed out twice.
    std::vector<Pooled*> first = Take(6);
    EXPECT_EQ(base->loadedLists.size(), 6u);
    EXPECT_EQ(std::set<Pooled*>(first.begin(), first.end()).size(), 6u);
    for (Pooled* p : first) EXPECT_TRUE(p->gameObject().activeSelf());
    // The copy made when the pool ran dry starts at the scene's top level.
    EXPECT_EQ(first[5]->transform().parent(), nullptr);

    for (Pooled* p : first) p->Release();
    for (const auto& status : base->loadedLists) {
        EXPECT_FALSE(status.isUsing);
        EXPECT_FALSE(status.item->gameObject().activeSelf());
        EXPECT_EQ(status.item->transform().parent(), &holder->transform());
    }

    // Comparing sets leaves the order of handing out open: the same six copies must come back,
    // with no seventh entry.
    std::vector<Pooled*> second = Take(6);
    EXPECT_EQ(base->loadedLists.size(), 6u);
    EXPECT_EQ(std::set<Pooled*>(second.begin(), second.end()), std::set<Pooled*>(first.begin(), first.end()));
}

TEST_F(PreloadPoolTest, ReleaseOnTheTemplateOrOfAStrangerChangesNothing) {
    base->Load(&holder->transform(), 2, false);
    Pooled* taken = base->GetItem();
    base->Release();
    // The stranger comes from Instantiate and not from GetItem, so it has no entry in loadedLists
    // and must stay active when it is passed to Release.
    auto* stranger = eng::Resources::Instantiate("TestPooled")->GetComponent<Pooled>();
    base->Release(stranger);
    EXPECT_TRUE(stranger->gameObject().activeSelf());
    EXPECT_TRUE(taken->gameObject().activeSelf());
    EXPECT_TRUE(base->loadedLists[0].isUsing);
    EXPECT_FALSE(base->gameObject().activeSelf());
    // Releasing twice repeats the switch-off harmlessly.
    taken->Release();
    taken->Release();
    EXPECT_FALSE(base->loadedLists[0].isUsing);
    // Entry 1 has been free all along, yet the copy of entry 0 comes back: the first free entry in
    // the list wins.
    EXPECT_EQ(base->GetItem(), taken);
}

TEST_F(PreloadPoolTest, GetItemPlacesTheCopyAtAPointOrUnderANode) {
    base->Load(&holder->transform(), 1, false);
    Pooled* placed = base->GetItem(eng::Vec3(1, 2, 3), eng::Quat(1, 0, 0, 0));
    EXPECT_EQ(placed->transform().position(), eng::Vec3(1, 2, 3));
    auto* other = eng::GameObject::Create("Other");
    other->transform().SetPosition(eng::Vec3(10, 0, 0));
    // The one preloaded copy is already in use, so this take makes a new one. The parent sits at x
    // = 10: keeping the local position instead of the world position would put the copy 10 units
    // off.
    Pooled* under = base->GetItem(&other->transform());
    EXPECT_EQ(under->transform().parent(), &other->transform());
    EXPECT_EQ(under->transform().position(), base->transform().position());  // world placement kept
}

TEST_F(PreloadPoolTest, UnloadAllDestroysEveryCopyAndTheNextTakeMakesAFreshOne) {
    base->Load(&holder->transform(), 3, false);
    eng::Ref<Pooled> inUse = base->GetItem();
    // The take above uses the first entry, so index 2 is still parked. One Ref of each kind shows
    // that UnloadAll destroys used and unused copies alike.
    eng::Ref<Pooled> parked = base->loadedLists[2].item;
    base->UnloadAll();
    EXPECT_TRUE(base->loadedLists.empty());
    StepFrames(1);
    EXPECT_FALSE(inUse);
    EXPECT_FALSE(parked);
    Pooled* fresh = base->GetItem();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(base->loadedLists.size(), 1u);
    EXPECT_TRUE(base->loadedLists[0].isUsing);
}

TEST_F(PreloadPoolTest, AnEntryWhoseCopyWasDestroyedFromOutsideIsNeverHandedOut) {
    auto* other = eng::GameObject::Create("Other");
    // Both copies park under a node other than the template's, so destroying that node takes them
    // along and leaves two entries without a copy.
    base->Load(&other->transform(), 2, false);
    eng::GameObject::Destroy(other);
    StepFrames(1);
    Pooled* taken = base->GetItem();
    ASSERT_NE(taken, nullptr);
    // The two dead entries stay in the list, so the fresh copy is the third, at index 2.
    EXPECT_EQ(base->loadedLists.size(), 3u);
    EXPECT_EQ(base->loadedLists[2].item.get(), taken);
    base->UnloadAll();  // skips the two gone copies
    EXPECT_TRUE(base->loadedLists.empty());
}

}  // namespace
