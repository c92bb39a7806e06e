// Test harness: a clean engine per test and helpers to step frames headless (1/30 s a frame).
#pragma once
#include <gtest/gtest.h>

#include "engine/core/base/Log.h"
#include "engine/core/input/Input.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/ui/EventSystem.h"

namespace testing_support {

inline void StepFrames(int n, float dt = 1.0f / 30.0f) {
    for (int i = 0; i < n; ++i) eng::Loop::Frame(dt);
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Loop::ResetForTests();
        eng::Input::ResetForTests();
        eng::EventSystem::ResetForTests();
        eng::Log::Clear();
        eng::Log::SetQuiet(true);
    }
    void TearDown() override {
        eng::Loop::ResetForTests();
        eng::Log::SetQuiet(false);
    }
};

}  // namespace testing_support
