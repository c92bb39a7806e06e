// The video player keeps time on the game clock; it shows the decoder's pictures when a decoder is
// installed, and without one (headless) it shows none and decodes nothing.
#include <gtest/gtest.h>

#include "engine/core/scene/GameObject.h"
#include "engine/core/video/VideoPlayer.h"
#include "support/Harness.h"

using namespace eng;

namespace {

// Hands out one picture per tenth of a second of asked-for time, its only pixel holding the picture's
// number.
class CountingDecoder : public MovieDecoder {
public:
    CountingDecoder() { ++alive; }
    ~CountingDecoder() override { --alive; }
    static inline int alive = 0;
    void Start(const std::string&, bool) override {}
    bool FrameAt(double seconds, VideoImage& out) override {
        const int due = static_cast<int>(seconds * 10);
        if (due == last) return false;
        last = due;
        out.width = out.height = 1;
        out.rgba = {static_cast<std::uint8_t>(due), 0, 0, 255};
        return true;
    }
    std::string Failure() const override { return ""; }
    int last = -1;
};

class VideoPlayerTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        MovieDecoder::SetFactory(nullptr);
        EngineTest::TearDown();
    }
    VideoPlayer* Make() {
        auto* go = GameObject::Create("Movie");
        auto* player = go->AddComponent<VideoPlayer>();
        player->targetImage = go->AddComponent<UiRawImage>();
        player->clip = VideoClip::Load("ViralBanner/TofuTower");
        player->isLooping = true;
        return player;
    }
};

TEST_F(VideoPlayerTest, WithoutADecoderTimeRunsAndNoPictureIsShown) {
    VideoPlayer* player = Make();
    ASSERT_TRUE(player->clip);
    player->Play();
    testing_support::StepFrames(30);
    EXPECT_NEAR(player->time(), 1.0, 1e-4);
    EXPECT_EQ(player->framesShown(), 0);
    EXPECT_EQ(player->targetImage->version(), 0u);
}

TEST_F(VideoPlayerTest, TheDecodersPicturesReachTheImageAsTheyFallDue) {
    MovieDecoder::SetFactory([] { return std::make_unique<CountingDecoder>(); });
    VideoPlayer* player = Make();
    player->Play();
    testing_support::StepFrames(30);  // one second: pictures 0 to 10 fall due in turn
    EXPECT_EQ(player->framesShown(), 11);
    ASSERT_EQ(player->targetImage->pixels().size(), 4u);
    EXPECT_EQ(player->targetImage->pixels()[0], 10);
    player->Stop();
    testing_support::StepFrames(10);
    EXPECT_EQ(player->framesShown(), 11);
}

TEST_F(VideoPlayerTest, AHiddenPlayerLetsGoOfItsDecoderAndStartsTheClipAfreshWhenShown) {
    MovieDecoder::SetFactory([] { return std::make_unique<CountingDecoder>(); });
    VideoPlayer* player = Make();
    player->Play();
    testing_support::StepFrames(30);
    ASSERT_EQ(CountingDecoder::alive, 1);
    player->gameObject().SetActive(false);
    EXPECT_EQ(CountingDecoder::alive, 0);
    testing_support::StepFrames(30);
    EXPECT_NEAR(player->time(), 1.0, 1e-4) << "the clock stands while hidden";
    EXPECT_EQ(player->framesShown(), 11);

    player->gameObject().SetActive(true);
    EXPECT_EQ(CountingDecoder::alive, 1);
    testing_support::StepFrames(4);  // 0.13 s into the new decoder: its pictures 0 and 1
    EXPECT_EQ(player->framesShown(), 13);
    EXPECT_EQ(player->targetImage->pixels()[0], 1);
    EXPECT_NEAR(player->time(), 1.0 + 4.0 / 30.0, 1e-4);

    // A stopped player stays stopped when shown again.
    player->Stop();
    player->gameObject().SetActive(false);
    player->gameObject().SetActive(true);
    EXPECT_EQ(CountingDecoder::alive, 0);
}

TEST(VideoClip, AMissingFileIsNoClip) { EXPECT_EQ(VideoClip::Load("ViralBanner/NoSuchMovie"), nullptr); }

}  // namespace
