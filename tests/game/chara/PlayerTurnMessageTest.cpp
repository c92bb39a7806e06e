// Each running step tells the debug read-out the run direction, except where nothing is drawn (headless),
// where nobody could see it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/loop/Loop.h"
#include "engine/core/rx/MessageBroker.h"
#include "match/HudMessages.h"
#include "support/PlayerFixture.h"

using namespace Skirmora;
using testing_support::PlayerTest;

TEST_F(PlayerTest, ARunningStepTellsItsDirectionOnlyWhereItIsDrawn) {
    StartRunning();
    std::vector<float> heard;
    eng::Subscription listening = eng::MessageBroker::Default().Receive<PlayerTurnedMessage>().Subscribe(
        [&heard](const PlayerTurnedMessage& m) { heard.push_back(m.degree); });
    player->Move(30.0f, 0.02f);
    eng::Loop::SetPresentationSkipped(true);
    player->Move(60.0f, 0.02f);
    eng::Loop::SetPresentationSkipped(false);
    player->Move(90.0f, 0.02f);
    EXPECT_EQ(heard, (std::vector<float>{30.0f, 90.0f}));
    listening.Dispose();
}
