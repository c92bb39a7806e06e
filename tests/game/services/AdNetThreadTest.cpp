// The first network delivers on its own worker thread and the ad manager moves what touches the game to
// the main thread; the hand-off makes the order of what the game sees independent of thread timing.
// This is the test to run under ThreadSanitizer (see README, "Thread checks").
#include <thread>

#include "engine/core/services/AdNetSdk.h"
#include "support/ServicesFixture.h"

using namespace Skirmora;
using testing_support::StepFrames;

TEST_F(ServicesFixture, NetworkCallbacksComeFromTheWorkerAndGameCallbacksRunOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();

    // The network alone: its events arrive on another thread, in the frame after they fall due.
    auto sdk = eng::AdNetSdk::Create(eng::AdsConfig{}.adnet, 7);
    auto ad = sdk->CreateAd(eng::AdFormat::Rewarded, "unit");
    std::thread::id loadedOn;
    std::int64_t loadedFrame = -1;
    ad->onAdLoaded = [&] {
        loadedOn = std::this_thread::get_id();
        loadedFrame = eng::Time::frameCount();
    };
    ad->LoadAd();
    ASSERT_TRUE(StepUntil([&] { return loadedFrame >= 0; }, 120));
    EXPECT_NE(loadedOn, mainThread);
    EXPECT_TRUE(ad->IsLoaded()) << "the main thread sees the result as soon as the batch has run";

    // Through the manager: the reward pays on the main thread, one frame after the worker saw it, and the
    // game state it changes is only ever touched there.
    StartServices();
    int coins = 0;
    std::thread::id paidOn;
    std::int64_t paidFrame = -1;
    Ads().ShowMovieAd([&] {
        paidOn = std::this_thread::get_id();
        paidFrame = eng::Time::frameCount();
        coins += 100;
    });
    for (int frame = 0; frame < 400 && coins == 0; ++frame) {
        EXPECT_EQ(coins, 0);  // read on the main thread while the worker runs its batches
        StepFrames(1);
    }
    EXPECT_EQ(coins, 100);
    EXPECT_EQ(paidOn, mainThread);
    const auto reward = nlohmann::json::parse(Find("\"action\":\"reward\""));
    EXPECT_EQ(paidFrame, reward["frame"].get<std::int64_t>() + 1) << "always the frame after, never later";
}
