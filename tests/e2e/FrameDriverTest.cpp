// The runner's stop rules that a script cannot show: a headless run ends, failing, at an unobserved failure.
#include <stdexcept>

#include "app/FrameDriver.h"
#include "engine/core/async/Await.h"
#include "support/Harness.h"

namespace {

class FrameDriverTest : public testing_support::EngineTest {};

// The wait puts the throw into a later frame, after the caller has already let go of the task.
eng::Task<> FailNextFrame() {
    co_await eng::NextFrame();
    throw std::runtime_error("scene change to \"MainGame\" failed");
}

TEST_F(FrameDriverTest, HeadlessRunStopsFailingAtAnUnobservedTaskFailure) {
    app::Options options;
    options.headless = true;
    app::FrameDriver driver(options);
    EXPECT_TRUE(driver.Step(1.0f / 30.0f));
    // Forget leaves nobody awaiting the task, so its exception goes unobserved.
    FailNextFrame().Forget();
    // The cap ends the loop if the driver never stops; `frames` then reaches 10 and the check
    // below fails.
    int frames = 0;
    while (driver.Step(1.0f / 30.0f) && frames < 10) ++frames;
    EXPECT_LT(frames, 10) << "the run went on";
    EXPECT_EQ(driver.exitCode(), 1);
    EXPECT_NE(driver.error().find("unobserved task failure"), std::string::npos) << driver.error();
}

TEST_F(FrameDriverTest, ACancelledTaskIsNoFailure) {
    app::Options options;
    options.headless = true;
    app::FrameDriver driver(options);
    // The lambda captures nothing: its closure is a temporary, gone by the time the coroutine
    // resumes.
    []() -> eng::Task<> {
        co_await eng::NextFrame();
        throw eng::OperationCanceledException();
    }()
                .Forget();
    // Five steps go well past the one frame the task waits, so the cancellation has been thrown
    // while the driver still runs.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(driver.Step(1.0f / 30.0f));
    EXPECT_EQ(driver.exitCode(), 0);
}

}  // namespace
