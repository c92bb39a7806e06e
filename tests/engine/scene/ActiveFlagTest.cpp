// The kept active-and-enabled flag of every component reads what its object and its own switch say,
// after any change of either, inside the hooks that a change runs, and while an object is destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/World.h"
#include "support/Harness.h"

using namespace eng;
using testing_support::EngineTest;
using testing_support::StepFrames;

namespace {
// What the flag stands for, asked of the object and the component each time.
bool Plain(const Component& c) { return c.enabled() && c.gameObject().activeInHierarchy(); }

struct Watcher : Component {
    std::vector<std::string>* seen = nullptr;
    int updates = 0;
    // Inside its own hooks the flag already says where the change is going.
    void OnEnable() override { EXPECT_TRUE(isActiveAndEnabled()); }
    void OnDisable() override {
        if (!gameObject().IsDestroying()) {
            EXPECT_EQ(isActiveAndEnabled(), Plain(*this));
        }
    }
    void OnDestroy() override { EXPECT_FALSE(isActiveAndEnabled()); }
    void Update() override { ++updates; }
};

using ActiveFlag = EngineTest;

TEST_F(ActiveFlag, FollowsActivationEnablingAndParentsInEveryOrder) {
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", &root->transform());
    auto* leaf = GameObject::Create("leaf", &mid->transform());
    auto* elsewhere = GameObject::Create("elsewhere");
    std::vector<Watcher*> all;
    for (GameObject* o : {root, mid, leaf, elsewhere})
        for (int i = 0; i < 2; ++i) all.push_back(o->AddComponent<Watcher>());
    auto check = [&](const char* after) {
        for (Watcher* w : all) {
            SCOPED_TRACE(std::string(after) + ", on " + w->gameObject().name());
            EXPECT_EQ(w->isActiveAndEnabled(), Plain(*w));
        }
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"mid off", [&] { mid->SetActive(false); }},
        {"leaf's first off", [&] { all[4]->SetEnabled(false); }},
        {"root off under an inactive mid", [&] { root->SetActive(false); }},
        {"mid on under an inactive root", [&] { mid->SetActive(true); }},
        {"root on", [&] { root->SetActive(true); }},
        {"leaf's first on", [&] { all[4]->SetEnabled(true); }},
        {"elsewhere off", [&] { elsewhere->SetActive(false); }},
        {"leaf under the inactive elsewhere", [&] { leaf->transform().SetParent(&elsewhere->transform()); }},
        {"a component added to the inactive leaf", [&] { all.push_back(leaf->AddComponent<Watcher>()); }},
        {"elsewhere on", [&] { elsewhere->SetActive(true); }},
        {"leaf back under root", [&] { leaf->transform().SetParent(&root->transform(), false); }},
        {"root's second off, then root off and on",
         [&] {
             all[1]->SetEnabled(false);
             root->SetActive(false);
             root->SetActive(true);
         }},
    };
    check("start");
    for (const auto& [what, change] : steps) {
        change();
        check(what);
    }

    // The frame's walk updates exactly the ones the flag says.
    for (Watcher* w : all) w->updates = 0;
    StepFrames(1);
    for (Watcher* w : all) {
        SCOPED_TRACE(w->gameObject().name());
        EXPECT_EQ(w->updates, Plain(*w) ? 1 : 0);
    }

    // Destroyed, the flag drops before the destroy hooks run (checked in OnDestroy).
    all.erase(all.begin() + 2, all.begin() + 4);  // mid's two
    GameObject::Destroy(mid);
    StepFrames(1);
    check("mid destroyed");
}

}  // namespace
