// A fresh engine with the game's scenes registered, a throw-away data folder and the trace collected.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameSetup.h"
#include "engine/core/base/Trace.h"
#include "engine/core/storage/PreferencesStore.h"
#include "match/MainGameModel.h"
#include "scenes/MainGameScene.h"
#include "scenes/MainGameUiScene.h"
#include "scenes/SequenceManager.h"
#include "support/Harness.h"
#include "ui/TitleUi.h"

class MatchScreensFixture : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        char pattern[] = "/tmp/screens-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        eng::PreferencesStore::Instance().Open(dir);
        Skirmora::GameSetup::Register();
        // These tests give the model its roster themselves.
        Skirmora::MainGameScene::arenaEnabled = false;
        eng::Trace::SetSink([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override {
        Skirmora::MainGameScene::arenaEnabled = true;
        eng::Trace::SetSink(nullptr);
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // Steps frames until pred holds; false when it did not within maxFrames.
    static bool StepUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            testing_support::StepFrames(1);
        }
        return pred();
    }
    // Loads the match scene and registers `opponents` computer characters (ids 2…, named "E2"…) and the
    // player, as the character managers would, once the title shows.
    static void LoadToTitle(int opponents) {
        Skirmora::SequenceManager::Instance()->ChangeScene(Skirmora::SceneType::MainGame).Forget();
        ASSERT_TRUE(
            StepUntil([] { return Skirmora::MainGameUiScene::Instance() && Model().IsTitleState(); }, 120));
        testing_support::StepFrames(30);
        for (int id = 2; id < 2 + opponents; ++id) {
            Model().AddEnemyChara(id, "E" + std::to_string(id));
            Model().IncrementAllCharaCount();
        }
        Model().IncrementAllCharaCount();
    }
    // Presses START on the title and waits until the match runs.
    static void StartMatch() {
        Skirmora::MainGameUiScene::Instance()->TitleUi()->startButton->Click();
        ASSERT_TRUE(StepUntil([] { return Model().IsInGameState(); }, 90));
    }
    int Count(const std::string& needle) const {
        int n = 0;
        for (const auto& l : trace) n += l.find(needle) != std::string::npos;
        return n;
    }
    std::string Find(const std::string& needle) const {
        for (const auto& l : trace)
            if (l.find(needle) != std::string::npos) return l;
        return {};
    }
    static Skirmora::MainGameModel& Model() { return *Skirmora::MainGameModel::Instance(); }

    std::string dir;
    std::vector<std::string> trace;
};
