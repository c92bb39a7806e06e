// The promotion banner: a one-entry table always shows that entry, two taps within 30 frames open its page
// once, and a missing movie or an empty table leaves a banner without a picture instead of a crash.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/GraphicCast.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Trace.h"
#include "engine/core/ui/UiRect.h"
#include "services/ViralBanner.h"
#include "support/Harness.h"

using namespace Skirmora;
using testing_support::StepFrames;

namespace {

// Builds promotion banners by hand from small tables and checks what they show, play and open.
// Make wires the parts and steps one frame, after which the banner has chosen its entry; the tests
// then read the text and the player, tap the button, and count trace lines or logged errors. The
// store addresses made here end in the row's id and differ by platform, so a traced address tells
// which row was opened and for which platform.
ViralBannerMaster::Param Entry(int id, const std::string& name, const std::string& movie) {
    ViralBannerMaster::Param p;
    p.SetId(id);
    p.SetName(name);
    p.SetMovieName(movie);
    p.SetIosUrl("https://apps.example/ios/" + std::to_string(id));
    p.SetAndroidUrl("https://apps.example/android/" + std::to_string(id));
    return p;
}

class ViralBannerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Trace::SetSink([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override {
        // The sink captured this fixture, so it is removed before the fixture goes away.
        eng::Trace::SetSink(nullptr);
        EngineTest::TearDown();
    }
    ViralBanner* Make(std::vector<ViralBannerMaster::Param> rows) {
        auto table = std::make_shared<ViralBannerMaster>();
        table->param = std::move(rows);
        auto* root = eng::GameObject::Create("ViralBanner");
        root->AddComponent<eng::UiRect>();
        root->AddComponent<CommonLibrary::GraphicCast>();
        auto* name = eng::GameObject::Create("AppNameText", &root->transform())->AddComponent<eng::UiText>();
        auto* movie = eng::GameObject::Create("Movie", &root->transform());
        auto* player = movie->AddComponent<eng::VideoPlayer>();
        // The player draws into a raw image on its own object.
        player->targetImage = movie->AddComponent<eng::UiRawImage>();
        auto* banner = root->AddComponent<ViralBanner>();
        // The references are filled in after the component is added but before the first frame is
        // stepped, so the banner must not need them earlier than that frame.
        banner->button = root->AddComponent<eng::UiButton>();
        banner->appNameText = name;
        banner->videoPlayer = player;
        banner->viralBannerMaster = table;
        StepFrames(1);
        return banner;
    }
    int Count(const std::string& needle) const {
        return static_cast<int>(std::count_if(trace.begin(), trace.end(), [&](const std::string& line) {
            return line.find(needle) != std::string::npos;
        }));
    }
    std::vector<std::string> trace;
};

TEST_F(ViralBannerTest, ASingleEntryIsShownWithItsLoopingMovie) {
    // Repeated because a single pass could succeed by luck if the choice varied; with one row,
    // each run must give that row.
    for (int run = 0; run < 5; ++run) {
        ViralBanner* banner = Make({Entry(7, "Koi Pond Garden", "KoiPond")});
        ASSERT_NE(banner->Shown(), nullptr);
        EXPECT_EQ(banner->Shown()->Id(), 7);
        EXPECT_EQ(banner->appNameText->text, "Koi Pond Garden");
        eng::VideoPlayer* player = banner->videoPlayer.get();
        // Stops the test here if there is no clip, since the next line reads through it.
        ASSERT_TRUE(player->clip);
        EXPECT_EQ(player->clip->resourcePath, "ViralBanner/KoiPond");
        EXPECT_TRUE(player->isLooping);
        EXPECT_TRUE(player->isPlaying());
        eng::GameObject::Destroy(&banner->gameObject());
    }
    EXPECT_TRUE(eng::Log::ErrorLines().empty());
}

TEST_F(ViralBannerTest, TwoTapsWithinThirtyFramesOpenTheStorePageOnce) {
    ViralBanner* banner = Make({Entry(1, "Star Courier", "StarCourier")});
    banner->button->Click();
    StepFrames(10);
    banner->button->Click();
    EXPECT_EQ(Count("\"event\":\"url_opened\""), 1);
    EXPECT_EQ(Count("https://apps.example/android/1"), 1);
    // This makes 35 frames since the first tap but only 25 since the ignored one. The third tap
    // opens the page, so an ignored tap does not start the 30 frames again.
    StepFrames(25);
    banner->button->Click();
    EXPECT_EQ(Count("\"event\":\"url_opened\""), 2);
}

TEST_F(ViralBannerTest, AMissingMovieLogsOneLineAndAnEmptyTableHidesTheBanner) {
    ViralBanner* banner = Make({Entry(2, "Tofu Tower", "NoSuchMovie")});
    StepFrames(30);
    EXPECT_EQ(banner->appNameText->text, "Tofu Tower");
    EXPECT_FALSE(banner->videoPlayer->isPlaying());
    // Exactly one line after 30 frames shows that the missing movie is not reported in each frame.
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(eng::Log::ErrorLines().size(), 1u);
    EXPECT_NE(eng::Log::ErrorLines()[0].find("ViralBanner/NoSuchMovie"), std::string::npos);

    // With no rows there is nothing to choose, so Shown gives null and the banner's object is
    // switched off.
    ViralBanner* empty = Make({});
    EXPECT_EQ(empty->Shown(), nullptr);
    EXPECT_FALSE(empty->gameObject().activeSelf());
}

}  // namespace
