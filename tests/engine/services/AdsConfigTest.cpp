// ads.json: every key optional, the values read where they belong, and a bad file refused with the key
// that is wrong.
#include <gtest/gtest.h>

#include "engine/core/services/AdsConfig.h"

// Parses one good text and checks the values it sets beside one it leaves out, then feeds in bad
// texts and looks for the expected words in the error.
TEST(AdsConfig, ReadsEachNetworkAndFormatAndNamesWhatIsWrong) {
    std::string error;
    auto config = eng::AdsConfig::Parse(
        R"({"adnet": {"initSeconds": 0.5, "rewarded": {"fill": 0.25, "showError": 1}},
            "videonet": {"interstitial": {"closeAfterSeconds": 0, "loadSeconds": 9}}})",
        error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->adnet.initSeconds, 0.5);
    EXPECT_EQ(config->adnet.rewarded.fill, 0.25);
    EXPECT_EQ(config->adnet.rewarded.showError, 1);
    EXPECT_EQ(config->adnet.interstitial.fill, 1) << "untouched formats keep the defaults";
    EXPECT_EQ(config->videonet.interstitial.closeAfterSeconds, 0);
    EXPECT_EQ(config->videonet.interstitial.loadSeconds, 9);

    struct Bad {
        const char* text;
        const char* named;
    };
    // The expected words carry the path down to the fault: a misspelt "fil" is reported under
    // adnet.rewarded, and a fill of 1.5 is refused by its full key.
    for (const Bad b :
         {Bad{R"({"adnet": {"rewarded": {"fil": 1}}})", "adnet.rewarded: unknown key \"fil\""},
          Bad{R"({"videonet": {"banner": {"fill": 1.5}}})", "videonet.banner.fill"},
          Bad{R"({"adnet": {"interstitial": {"skip": "often"}}})", "adnet.interstitial.skip"},
          Bad{R"({"thirdnet": {}})", "unknown key \"thirdnet\""}, Bad{"[1,", "not valid JSON"},
          Bad{R"({"adnet": {"rewarded": {"fill": [[[[[[[[[1]]]]]]]]]}}})", "nested too deeply"}}) {
        SCOPED_TRACE(b.text);
        // Without this, text left by the previous case could satisfy the search below.
        error.clear();
        EXPECT_FALSE(eng::AdsConfig::Parse(b.text, error));
        EXPECT_NE(error.find(b.named), std::string::npos) << error;
    }
}
