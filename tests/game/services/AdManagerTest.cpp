// The ad manager over the two local networks: pacing on the local clock, which network serves a rewarded
// request, what each ending of a video calls, the reload waits, and the network a shown interstitial
// came from.
#include <algorithm>
#include <vector>

#include "support/ServicesFixture.h"

using namespace Skirmora;
using testing_support::StepFrames;

namespace {
// Drives the ad manager over two simulated networks, adnet and videonet, and judges it by the
// trace, the open popup, the ad overlay and the next interstitial time. A test sets fill and error
// rates with UseAds before StartServices, then asks for ads and steps frames or jumps the clock
// until the ending arrives. Interstitials and rewarded requests move the same pacing time. Tests
// with several cases rebuild the fixture for each one, so that no pacing, load or trace line
// carries over.
constexpr const char* NOTHING_FILLS =
    R"({"adnet": {"banner": {"fill": 0}, "interstitial": {"fill": 0}, "rewarded": {"fill": 0}},
        "videonet": {"banner": {"fill": 0}, "interstitial": {"fill": 0}, "rewarded": {"fill": 0}}})";
// Formats left out keep their defaults, so videonet can still fill both an interstitial and a
// rewarded video.
constexpr const char* ONLY_VIDEONET = R"({"adnet": {"interstitial": {"fill": 0}, "rewarded": {"fill": 0}}})";

class AdManagerTest : public ServicesFixture {
protected:
    // Local seconds at which the trace saw `network` load `format`.
    std::vector<double> LoadTimes(const std::string& network, const std::string& format) const {
        std::vector<double> at;
        for (const auto& l : trace) {
            const auto j = nlohmann::json::parse(l);
            // The event is compared first because lines of other events may have no network key,
            // and reading a missing key from a const json object is not allowed.
            if (j["event"] == "ad" && j["network"] == network && j["format"] == format &&
                j["action"] == "load")
                at.push_back(j["t"].get<double>());
        }
        return at;
    }
    int completed = 0;
};
}  // namespace

TEST_F(AdManagerTest, InterstitialPacingStartsOpenAndMovesBy180) {
    StartServices();
    EXPECT_TRUE(Ads().IsInterstitialAvailable()) << "the first match end of a run can show one";
    Ads().ShowInterstitial();
    const double shownAt = LocalNow();
    EXPECT_NEAR(Seconds(Ads().NextInterstitialShowTime()), shownAt + 180, 1e-3);
    // Checks both sides of the limit: closed at 179.9 s, open at 180.1 s.
    JumpSeconds(179.9);
    EXPECT_FALSE(Ads().IsInterstitialAvailable());
    JumpSeconds(0.2);
    EXPECT_TRUE(Ads().IsInterstitialAvailable());
}

TEST_F(AdManagerTest, ARewardedRequestSetsThePacingTo60SecondsAfterIt) {
    // 10 s after an interstitial it shortens the wait, 150 s after it lengthens it.
    for (const double after : {10.0, 150.0}) {
        SCOPED_TRACE(after);
        // The test framework has already called SetUp once, so each pass first tears down what is
        // there.
        TearDown();
        SetUp();
        StartServices();
        Ads().ShowInterstitial();
        const double at = LocalNow();
        JumpSeconds(after);
        Ads().ShowMovieAd([] {});
        // With 10 s the due time moves from at + 180 back to at + 70; with 150 s it moves from at
        // + 180 on to at + 210.
        EXPECT_NEAR(Seconds(Ads().NextInterstitialShowTime()), at + after + 60, 1e-3);
        JumpSeconds(59.9);
        EXPECT_FALSE(Ads().IsInterstitialAvailable());
        JumpSeconds(0.2);
        EXPECT_TRUE(Ads().IsInterstitialAvailable());
    }
}

TEST_F(AdManagerTest, NothingReadyCallsOnlyNotReadyAndStillMovesThePacing) {
    UseAds(NOTHING_FILLS);
    StartServices();
    const double before = LocalNow();
    Ads().ShowMovieAd([this] { ++completed; });
    StepFrames(5);
    // Exactly one popup, the not-ready one, word for word.
    EXPECT_EQ(OpenPopupMessage(),
              std::string(BootServices::AD_ERROR_TITLE) + "|" + BootServices::AD_NOT_READY_MESSAGE + "|OK");
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_NEAR(Seconds(Ads().NextInterstitialShowTime()), before + 60, 0.05);
    // And with nothing loaded, no interstitial shows and the pacing stays.
    JumpSeconds(61);
    // The 60 s of pacing are over after the 61 s jump, so only the lack of a loaded ad can hold
    // the interstitial back.
    const auto pacing = Ads().NextInterstitialShowTime();
    Ads().ShowInterstitial();
    StepFrames(2);
    EXPECT_EQ(Ads().NextInterstitialShowTime(), pacing);
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(AdManagerTest, TheSecondNetworksVideoPaysOnlyWhenItFinishes) {
    struct Case {
        const char* name;
        bool closeEarly;
        int paid;
        bool errorPopup;
    };
    for (const Case c : {Case{"watched to the end", false, 1, false}, Case{"skipped", true, 0, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseAds(ONLY_VIDEONET);
        StartServices();
        // HasMovieAd may be true through videonet alone. This only rejects a start in which adnet
        // has loaded a video as well, since the test would then not be sure to reach the second
        // network.
        ASSERT_FALSE(Ads().HasMovieAd() &&
                     Count("\"network\":\"adnet\",\"format\":\"rewarded\",\"action\":\"loaded\""));
        Ads().ShowMovieAd([this] { ++completed; });
        ASSERT_NE(Overlay(), nullptr);
        EXPECT_NE(Find("\"network\":\"videonet\",\"format\":\"rewarded\",\"action\":\"shown\""), "");
        StepFrames(60);
        EXPECT_EQ(completed, 0) << "nothing is paid half way";
        if (c.closeEarly) Overlay()->GetComponent<eng::AdOverlay>()->Close();
        ASSERT_TRUE(WaitForAdEnd());
        StepFrames(2);
        EXPECT_EQ(completed, c.paid);
        // Compares whether the popup holds the error text with what the case expects, so an
        // unexpected popup of that kind fails as well as a missing one.
        EXPECT_EQ(OpenPopupMessage().find(BootServices::AD_PLAY_ERROR_MESSAGE) != std::string::npos,
                  c.errorPopup);
        // The fixture object lives for the whole test and calling SetUp by hand does not clear
        // this member.
        completed = 0;
    }
}

TEST_F(AdManagerTest, FirstNetworkVideoEndingsAndTheirReloads) {
    struct Case {
        const char* name;
        const char* ads;
        bool closeEarly;
        int paid;
        bool errorPopup;
        double reloadAfter;  // local seconds from the show to the next rewarded load
    };
    const Case cases[] = {
        {"watched", "{}", false, 1, false, 6},
        {"closed before the reward: no callback at all", "{}", true, 0, false, 2},
        {"fails to show: error popup, next load after 60 s", R"({"adnet": {"rewarded": {"showError": 1}}})",
         false, 0, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        UseAds(c.ads);
        StartServices();
        ASSERT_TRUE(Ads().HasMovieAd());
        const double shownAt = eng::Time::time();
        // The load made at the start is already in the trace, so the reload is recognised by the
        // count growing past this.
        const size_t loadsBefore = LoadTimes("adnet", "rewarded").size();
        Ads().ShowMovieAd([this] { ++completed; });
        StepFrames(60);
        // Closing after 60 frames, 2 s at 30 a second, gives the 2 s in the table. Here an early
        // close calls nothing, while skipping the second network's video opens the error popup.
        if (c.closeEarly) Overlay()->GetComponent<eng::AdOverlay>()->Close();
        // 2400 frames are 80 s, enough for the longest reload wait of 60 s.
        ASSERT_TRUE(StepUntil([&] { return LoadTimes("adnet", "rewarded").size() > loadsBefore; }, 2400));
        EXPECT_NEAR(LoadTimes("adnet", "rewarded").back() - shownAt, c.reloadAfter, 0.2);
        EXPECT_EQ(completed, c.paid);
        EXPECT_EQ(OpenPopupMessage().find(BootServices::AD_PLAY_ERROR_MESSAGE) != std::string::npos,
                  c.errorPopup);
        // The second network must not step in, even when the first one's loaded video fails to
        // show.
        EXPECT_EQ(Count("videonet\",\"format\":\"rewarded\",\"action\":\"shown\""), 0);
        completed = 0;
    }
}

TEST_F(AdManagerTest, AnInterstitialOfTheSecondNetworkLeavesTheFirstsUntouched) {
    UseAds(ONLY_VIDEONET);
    StartServices();
    const size_t adnetLoads = LoadTimes("adnet", "interstitial").size();
    // A load is traced when it is asked for, so there is one although adnet fills no interstitial.
    ASSERT_EQ(adnetLoads, 1u);
    Ads().ShowInterstitial();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_NE(Find("\"network\":\"videonet\",\"format\":\"interstitial\",\"action\":\"shown\""), "");
    StepFrames(100);  // the close button shows after 3 s
    Overlay()->transform().Find("CloseButton")->gameObject().GetComponent<eng::UiButton>()->Click();
    // Another 4 s, to give a wrong reload of the first network time to appear in the trace.
    StepFrames(120);
    EXPECT_EQ(LoadTimes("adnet", "interstitial").size(), adnetLoads)
        << "no reload, no destroy of the first's";
    EXPECT_EQ(Count("\"network\":\"adnet\",\"format\":\"interstitial\",\"action\":\"closed\""), 0);
}

TEST_F(AdManagerTest, QuietFailuresRetryTheVideoAfter300SecondsAndFallBackToTheSecondBanner) {
    // Two kinds of failure: the banner request finds no ad, the rewarded request ends in an error.
    UseAds(R"({"adnet": {"banner": {"fill": 0}, "rewarded": {"loadError": 1}}})");
    StartServices();
    // The first network's banner found nothing: the second network's strip shows instead, once.
    EXPECT_TRUE(Ads().IsAdNetBannerLoadFailed());
    EXPECT_NE(app::GameObjectPath::Find("AdBanner"), nullptr);
    EXPECT_EQ(Count("\"network\":\"videonet\",\"format\":\"banner\",\"action\":\"shown\""), 1);
    EXPECT_EQ(OpenPopupMessage(), "") << "no failure here reaches the player";

    ASSERT_EQ(LoadTimes("adnet", "rewarded").size(), 1u);
    // 9300 frames are 310 s, a little more than the 302 s expected between the two loads.
    ASSERT_TRUE(StepUntil([&] { return LoadTimes("adnet", "rewarded").size() == 2; }, 9300));
    const auto at = LoadTimes("adnet", "rewarded");
    EXPECT_NEAR(at[1] - at[0], 2 + 300, 0.2) << "the load's 2 s, then the 300 s wait";
}
