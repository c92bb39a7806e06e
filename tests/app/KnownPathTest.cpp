// A path the pilot holds answers as a fresh look does after each change to what the look reads: the
// object destroyed, renamed, moved under another parent or away from its root's name, a parent renamed,
// nothing found and then something made there, the game's state moving on, and paths written oddly.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/KnownPath.h"
#include "app/ScriptPlayer.h"
#include "engine/core/scene/GameObject.h"
#include "match/MainGameModel.h"
#include "support/Harness.h"

namespace {
using namespace eng;
using app::GameObjectPath;
using app::KnownPath;
using testing_support::EngineTest;
using State = Skirmora::MainGameModel::GameState;

class KnownPathTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Skirmora::MainGameModel::Instance()->SetGameState(State::Title);
    }
};

TEST_F(KnownPathTest, AnswersAsAFreshLookAfterEveryChange) {
    auto* ui = GameObject::Create("Ui");
    auto* title = GameObject::Create("Title", &ui->transform());
    auto* button = GameObject::Create("Start", &title->transform());
    auto* elsewhere = GameObject::Create("Elsewhere");
    GameObject* made = nullptr;
    const std::vector<const char*> paths = {"Ui/Title/Start", "Ui//Title/Start/", "Ui/Title", "Ui",
                                            "Ui/Title/Later", "Missing"};
    std::vector<KnownPath> held;
    for (const char* p : paths) held.emplace_back(p);
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"as built", [] {}},
        {"asked again", [] {}},
        {"switched off", [&] { button->SetActive(false); }},
        {"renamed", [&] { button->SetName("Begin"); }},
        {"named back", [&] { button->SetName("Start"); }},
        {"parent renamed", [&] { title->SetName("Cover"); }},
        {"parent named back", [&] { title->SetName("Title"); }},
        {"moved away", [&] { button->transform().SetParent(&elsewhere->transform()); }},
        {"moved back", [&] { button->transform().SetParent(&title->transform()); }},
        {"made where nothing was", [&] { made = GameObject::Create("Later", &title->transform()); }},
        {"made one destroyed", [&] { GameObject::DestroyImmediate(made); }},
        {"root moved under another", [&] { ui->transform().SetParent(&elsewhere->transform()); }},
        {"root a root again", [&] { ui->transform().SetParent(nullptr); }},
        {"state moved on", [] { Skirmora::MainGameModel::Instance()->SetGameState(State::InGame); }},
        {"destroyed", [&] { GameObject::DestroyImmediate(button); }},
        {"made again", [&] { button = GameObject::Create("Start", &title->transform()); }},
    };
    int found = 0;
    for (const auto& [name, change] : steps) {
        change();
        for (std::size_t i = 0; i < paths.size(); ++i) {
            GameObject* fresh = GameObjectPath::Find(paths[i]);
            ASSERT_EQ(held[i].Find(), fresh) << name << ": " << paths[i];
            found += fresh != nullptr;
        }
    }
    EXPECT_GT(found, 30);  // the paths did name objects most of the time
}

}  // namespace
