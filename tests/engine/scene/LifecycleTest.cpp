// Lifecycle order, deferred destruction and weak handles.
#include <string>
#include <vector>

#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::StepFrames;

namespace {
// The log the tests below compare against. Components append "tag:Hook" entries as their hooks
// run, so its order is the order of the calls. It is global and outlives a test, which is why the
// fixture empties it and tests clear it between stages.
std::vector<std::string> gCalls;

struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t) : tag(std::move(t)) {}
    void Awake() override { gCalls.push_back(tag + ":Awake"); }
    void OnEnable() override { gCalls.push_back(tag + ":OnEnable"); }
    void Start() override { gCalls.push_back(tag + ":Start"); }
    void FixedUpdate() override { gCalls.push_back(tag + ":FixedUpdate"); }
    void Update() override { gCalls.push_back(tag + ":Update"); }
    void LateUpdate() override { gCalls.push_back(tag + ":LateUpdate"); }
    void OnDisable() override { gCalls.push_back(tag + ":OnDisable"); }
    void OnDestroy() override { gCalls.push_back(tag + ":OnDestroy"); }
};

class Lifecycle : public EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first, so that whatever it causes to be logged is cleared as well.
        EngineTest::SetUp();
        gCalls.clear();
    }
};
}  // namespace

// Awake and OnEnable run inside AddComponent, before a frame is stepped; Start waits for the first
// frame. That frame has no FixedUpdate for the new component although it lasts one physics step;
// the second frame has one, ahead of Update, and no second Start.
TEST_F(Lifecycle, HooksRunInFrameOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>("a");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    gCalls.clear();
    StepFrames(1, 0.02f);  // exactly one physics step
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
    gCalls.clear();
    StepFrames(1, 0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

// Adding a component under an inactive parent runs no hook, not even Awake. SetActive on the
// parent then runs the held-back hooks before it returns, so no frame is stepped here. Switching
// off again gives OnDisable alone.
TEST_F(Lifecycle, InactiveObjectWakesOnActivation) {
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    auto* child = GameObject::Create("c", &parent->transform());
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    gCalls.clear();
    parent->SetActive(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"c:OnDisable"}));
}

// Switched-off components leave the passes and come back when switched on, also in the middle of one.
TEST_F(Lifecycle, PassesVisitOnlyRunningComponentsAndTakeBackTheSwitchedOn) {
    struct Switcher : Component {
        Component* target = nullptr;
        bool on = false;
        void Update() override {
            // SetEnabled runs the target's hook before it returns, so b:OnEnable is logged ahead
            // of switch:on. Repeating the value the target already has runs no hook.
            target->SetEnabled(on);
            gCalls.push_back(on ? "switch:on" : "switch:off");
        }
    };
    auto* go = GameObject::Create("a");
    auto* switcher = go->AddComponent<Switcher>();
    Probe* probe = go->AddComponent<Probe>("b");
    // The switcher was added before the probe, so its Update comes first in the pass and can still
    // take b out of it.
    switcher->target = probe;
    StepFrames(1, 0.02f);  // b starts, then is switched off before its update
    gCalls.clear();
    StepFrames(2, 0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"switch:off", "switch:off"}));
    gCalls.clear();
    switcher->on = true;
    StepFrames(1, 0.02f);  // switched on during the pass: it runs from the next frame
    StepFrames(1, 0.02f);
    // In the first of the two frames b misses the Update pass that was under way but joins the
    // LateUpdate pass after it. The second frame gives it all three passes.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"b:OnEnable", "switch:on", "b:LateUpdate", "b:FixedUpdate",
                                                "switch:on", "b:Update", "b:LateUpdate"}));
    gCalls.clear();
    // This stops the switcher along with b, so two frames add nothing after the one OnDisable.
    // Once the object is active again b gets OnEnable and its passes, but no second Awake or
    // Start.
    go->SetActive(false);
    StepFrames(2, 0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"b:OnDisable"}));
    gCalls.clear();
    go->SetActive(true);
    StepFrames(1, 0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"b:OnEnable", "b:FixedUpdate", "switch:on", "b:Update",
                                                "b:LateUpdate"}));
}

// What a hook reads of the objects below it is already the new state, however the change came about.
TEST_F(Lifecycle, ActiveInHierarchyFollowsActivationAndReparenting) {
    struct Watcher : Component {
        GameObject* watched = nullptr;
        std::vector<bool> seen;
        void OnEnable() override {
            // OnEnable first runs inside AddComponent, before the test has set watched; the null
            // check keeps that call out of seen.
            if (watched) seen.push_back(watched->activeInHierarchy());
        }
        void OnDisable() override {
            if (watched) seen.push_back(watched->activeInHierarchy());
        }
    };
    auto* root = GameObject::Create("root");
    auto* middle = GameObject::Create("middle", &root->transform());
    auto* leaf = GameObject::Create("leaf", &middle->transform());
    auto* watcher = root->AddComponent<Watcher>();
    watcher->watched = leaf;
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(watcher->seen, (std::vector<bool>{false, true}));  // the leaf as the root's hooks ran

    auto* inactive = GameObject::Create("inactive");
    inactive->SetActive(false);
    // middle is itself switched on, but its new parent is not, so the change has to reach leaf two
    // levels down.
    middle->transform().SetParent(&inactive->transform());
    EXPECT_FALSE(leaf->activeInHierarchy());
    // leaf is already inactive through its ancestors. This changes just its own flag, which shows
    // once inactive is switched on.
    leaf->SetActive(false);
    inactive->SetActive(true);
    EXPECT_TRUE(middle->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());  // its own flag still holds it back
    leaf->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    auto* made = GameObject::Create("made", &leaf->transform());
    EXPECT_TRUE(made->activeInHierarchy());
    inactive->SetActive(false);
    EXPECT_FALSE(made->activeInHierarchy());
    // An object created under an inactive parent has to start out inactive, without a later change
    // to tell it so.
    EXPECT_FALSE(GameObject::Create("under", &made->transform())->activeInHierarchy());
}

// The loop walks only the components that define a hook, so what each type inherits must count too.
TEST_F(Lifecycle, HooksReachComponentsThatDefineOrInheritThem) {
    struct Updating : Component {
        void Update() override { gCalls.push_back("Updating:Update"); }
    };
    // Defines Start alone and gets Update from its base, so it must be walked in both passes.
    struct InheritsUpdate : Updating {
        void Start() override { gCalls.push_back("InheritsUpdate:Start"); }
    };
    struct LateOnly : Component {
        void LateUpdate() override { gCalls.push_back("LateOnly:LateUpdate"); }
    };
    struct Silent : Component {};
    auto* go = GameObject::Create("a");
    go->AddComponent<Silent>();
    go->AddComponent<InheritsUpdate>();
    go->AddComponent<LateOnly>();
    go->AddComponent<Updating>();
    StepFrames(1, 0.02f);
    // Passes run one after another over the whole object: Start, then Update in the order of
    // adding, then LateUpdate. The first Updating:Update comes from InheritsUpdate and the second
    // from Updating itself. LateOnly was added before Updating yet comes last.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"InheritsUpdate:Start", "Updating:Update", "Updating:Update",
                                                "LateOnly:LateUpdate"}));
    // The set of hooks is worked out from the type at compile time, as a mask with one bit per
    // phase; no hooks gives 0.
    static_assert(Component::PhasesOf<Silent>() == 0);
    static_assert(Component::PhasesOf<InheritsUpdate>() == (Component::START | Component::UPDATE));
}

TEST_F(Lifecycle, DestroyWaitsForEndOfFrameAndTakesChildren) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", &parent->transform());
    child->AddComponent<Probe>("c");
    Ref<GameObject> parentRef(parent), childRef(child);
    // Gets the probe's Start out of the way, so the log cleared next holds just what destruction
    // brings.
    StepFrames(1);
    gCalls.clear();

    struct Destroyer : Component {
        GameObject* target = nullptr;
        bool sawAlive = false;
        void Update() override {
            if (!target) return;
            // Destroy only marks the target here. Ref looks the object up afresh, so a non-null
            // result shows it still exists after the call.
            GameObject::Destroy(target);
            sawAlive = Ref<GameObject>(target).get() != nullptr;  // still there until the frame ends
            // The object is gone after this frame, so the pointer is dropped while it is still
            // valid and Destroy is asked for once.
            target = nullptr;
        }
    };
    auto* d = GameObject::Create("d")->AddComponent<Destroyer>();
    d->target = parent;
    StepFrames(1);
    EXPECT_TRUE(d->sawAlive);
    // Just the parent was passed to Destroy; the child's handle is empty too because children go
    // with their parent.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(gCalls.back(), "c:OnDestroy");
}

TEST_F(Lifecycle, HandleToDestroyedObjectNeverReachesItsSlotsNextTenant) {
    auto* a = GameObject::Create("a");
    Ref<GameObject> ref(a);
    // Takes effect at once, without a frame. ref must stay empty even if b is then put in the same
    // place: a handle stands for one object, not for the slot it was in.
    GameObject::DestroyImmediate(a);
    auto* b = GameObject::Create("b");  // likely reuses a's slot
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(b));
}

// Find searches the whole subtree by name, while FindPath goes down one level per part of the
// path. So the same word "Face" gives the deep one from Find and the direct child from FindPath; a
// part without a match gives null.
TEST_F(Lifecycle, FindsDescendantsDepthFirstAndByPath) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", &root->transform());
    auto* deep = GameObject::Create("Face", &GameObject::Create("inner", &a->transform())->transform());
    auto* shallow = GameObject::Create("Face", &root->transform());
    EXPECT_EQ(root->transform().Find("Face"), &deep->transform());  // depth-first: a's subtree comes first
    EXPECT_EQ(root->transform().FindPath("Face"), &shallow->transform());
    EXPECT_EQ(root->transform().FindPath("a/inner/Face"), &deep->transform());
    EXPECT_EQ(root->transform().FindPath("a/missing"), nullptr);
}

TEST_F(Lifecycle, WorldPoseFollowsParent) {
    auto* parent = GameObject::Create("p");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(QuatFromEulerDegrees(0, 90, 0));
    auto* child = GameObject::Create("c", &parent->transform());
    child->transform().SetLocalPosition({0, 0, 1});
    // The quarter turn takes the child's local (0, 0, 1) to (1, 0, 0); the parent's position (10,
    // 0, 0) is added, giving (11, 0, 0).
    const Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 11, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    const Vec3 f = parent->transform().forward();  // yaw 90° faces +X
    EXPECT_NEAR(f.x, 1, 1e-5);
    // With true the world pose is kept: the local position is rewritten as the parent's share
    // drops out, so x stays 11.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().position().x, 11, 1e-5);
}

namespace {
// Destroys another object the moment it is disabled.
struct DestroysOnDisable : Component {
    // A weak handle, so an OnDisable after the victim is gone finds null and does nothing.
    Ref<GameObject> victim;
    void OnDisable() override {
        if (GameObject* v = victim.get()) GameObject::DestroyImmediate(v);
    }
};
}  // namespace

TEST_F(Lifecycle, ActivationReachesEveryComponentAndSkipsAChildDestroyedOnTheWay) {
    auto* root = GameObject::Create("root");
    for (int i = 0; i < 20; ++i) root->AddComponent<Probe>("c" + std::to_string(i));  // more than fit inline
    auto* first = GameObject::Create("first", &root->transform());
    auto* second = GameObject::Create("second", &root->transform());
    first->AddComponent<DestroysOnDisable>()->victim = second;
    second->AddComponent<Probe>("second");
    gCalls.clear();

    // The root's own 20 components come first, in the order of adding, then its children. first's
    // OnDisable destroys second before the walk gets there, so second logs OnDisable and OnDestroy
    // from its destruction, and the walk must not touch it afterwards.
    root->SetActive(false);
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) expected.push_back("c" + std::to_string(i) + ":OnDisable");
    expected.insert(expected.end(), {"second:OnDisable", "second:OnDestroy"});
    EXPECT_EQ(gCalls, expected);
    // An immediate destruction also takes the child out of its parent's list, leaving first.
    EXPECT_EQ(root->transform().childCount(), 1);

    gCalls.clear();
    root->SetActive(true);
    // One OnEnable for each of the root's probes. They have been awake since they were added, so
    // no Awake is repeated, and nothing comes from second.
    EXPECT_EQ(gCalls.size(), 20u);
    EXPECT_EQ(gCalls.back(), "c19:OnEnable");
}
