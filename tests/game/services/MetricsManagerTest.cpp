// Analytics availability: with the switch off or a data folder that cannot take the file, no event of
// the four is recorded and the game goes on; when available, each event is one line with the exact
// names and decimal text.
#include <fstream>

#include "support/ServicesFixture.h"

using namespace Skirmora;
using testing_support::StepFrames;

namespace {
std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

void SendAll() {
    MetricsManager& m = *MetricsManager::Instance();
    m.SendBootEvent();
    m.SendRankEvent(1);
    m.SendPlayCountEvent(10);
    m.SendCharaReleaseEvent(3);
}
}  // namespace

TEST_F(ServicesFixture, AnalyticsRecordsTheFourEventsOnlyWhenAvailable) {
    struct Case {
        const char* name;
        bool disabled;
        bool folderIsAFile;
        bool available;
    };
    for (const Case c : {Case{"available", false, false, true}, Case{"--no-analytics", true, false, false},
                         Case{"unwritable data folder", false, true, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::string folder = dir;
        if (c.folderIsAFile) {
            folder = dir + "/not-a-folder";
            std::ofstream(folder) << "x";
        }
        eng::ServiceSettings::Current().dataDir = folder;
        eng::ServiceSettings::Current().analyticsDisabled = c.disabled;
        StartServices(2);
        EXPECT_EQ(MetricsManager::Instance()->IsInitialized(), c.available);
        SendAll();
        StepFrames(2);
        const auto lines = Lines(dir + "/analytics.jsonl");
        if (!c.available) {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(Count("\"analytics\""), 0);
            continue;
        }
        // The boot event from the readiness check, then the four sent here.
        const std::vector<std::string> want = {
            R"({"event":"Boot"})",
            R"({"event":"Boot"})",
            R"({"event":"PlayData","parameter":"Rank","value":"1"})",
            R"({"event":"PlayData","parameter":"PlayCount","value":"10"})",
            R"({"event":"PlayData","parameter":"CharaRelease","value":"3"})",
        };
        EXPECT_EQ(lines, want);
        EXPECT_EQ(Count("\"analytics\""), 5);
    }
}
