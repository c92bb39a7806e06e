// One match on every field with the pilot playing, checked against the match rules: the roster has one
// character per start point, deaths match the ranking, the ranking is ordered, knock-outs are credited.
// A handful of matches on the grand field, checked for attacks that fire nothing without a cause.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {
using json = nlohmann::ordered_json;
using testing_support::RunGame;
using testing_support::TempDir;

int StartPoints(const std::string& field) {
    const std::string name = field.substr(field.find('/') + 1);
    std::ifstream in(std::string(SKIRMORA_SOURCE_DIR) + "/assets/fields/" + name + ".json");
    return static_cast<int>(json::parse(in)["startPoints"].size());
}
}  // namespace

TEST(BotMatch, EveryFieldPlaysAMatchThatKeepsTheRules) {
    for (const std::string field :
         {"Field/Square", "Field/Cross", "Field/Ring", "Field/Islands", "Field/Grand"}) {
        SCOPED_TRACE(field);
        TempDir dir("skirmora-e2e-bot");
        const auto run = RunGame({"--headless", "--bot", "--matches", "1", "--field", field, "--seed", "5",
                                  "--data-dir", dir.File("data")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto& events = run.events;
        const json* result = nullptr;
        int spawned = 0, shots = 0;
        std::map<int, int> creditedTo;
        std::vector<int> dead;
        for (const auto& e : events) {
            const std::string name = e["event"];
            if (name == "enemy_spawned") ++spawned;
            if (name == "shot") ++shots;
            // The dead area works after the result too; the ranking counts the deaths before it.
            if (name == "chara_died" && !result) {
                dead.push_back(e["id"]);
                if (e["attacker"].get<int>() > 0) ++creditedTo[e["attacker"].get<int>()];
            }
            if (name == "result" && !result) result = &e;
        }
        ASSERT_NE(result, nullptr) << "the match reached the result screen";
        EXPECT_EQ(spawned, StartPoints(field) - 1);
        EXPECT_GT(shots, 0);
        const auto& ranking = (*result)["ranking"];
        ASSERT_EQ(static_cast<int>(ranking.size()), StartPoints(field));
        int deadInRanking = 0;
        for (size_t i = 0; i < ranking.size(); ++i) {
            const auto& row = ranking[i];
            deadInRanking += row["alive"].get<bool>() ? 0 : 1;
            EXPECT_EQ(row["knockouts"].get<int>(), creditedTo[row["id"].get<int>()]) << "id " << row["id"];
            if (i == 0) continue;
            const auto& prev = ranking[i - 1];
            const auto key = [](const json& r) {
                return std::make_tuple(!r["alive"].get<bool>(), -r["knockouts"].get<int>(),
                                       r["id"].get<int>());
            };
            EXPECT_LT(key(prev), key(row)) << "ranking order at " << i;
        }
        EXPECT_EQ(deadInRanking, static_cast<int>(dead.size())) << "each death is counted once";
    }
}

TEST(BotMatch, TheSameSeedReplaysTheSameMatch) {
    std::vector<std::string> traces;
    for (int run = 0; run < 2; ++run) {
        TempDir dir("skirmora-e2e-replay");
        traces.push_back(RunGame({"--headless", "--bot", "--matches", "1", "--field", "Field/Cross", "--seed",
                                  "21", "--data-dir", dir.File("data")})
                             .traceText);
    }
    ASSERT_NE(traces[0].find(R"("event":"result")"), std::string::npos);
    EXPECT_EQ(traces[0], traces[1]);
}

// Nobody stands in the attack pose for nothing: every entry into Attacking, of the player or an enemy,
// comes with a shot by that character in the same frame or follows a direct hit of its held bullet in
// the same or the previous frame. Five matches: the fifth has enemies of every level.
TEST(BotMatch, EveryAttackFollowsAShotOrADirectHitOfTheHeldBullet) {
    TempDir dir("skirmora-e2e-attack");
    const auto run = RunGame({"--headless", "--bot", "--matches", "5", "--field", "Field/Grand", "--seed",
                              "3", "--data-dir", dir.File("data")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::set<std::pair<int, long>> shots, directHits;
    for (const auto& e : run.Named("shot")) shots.emplace(e["shooter"].get<int>(), e["frame"].get<long>());
    for (const auto& e : run.Named("direct_hit")) {
        // Only what can still be struck causes one: not a finished bullet or a switched-off sphere.
        EXPECT_TRUE(e["live"].get<bool>()) << e.dump();
        if (e["live"].get<bool>()) directHits.emplace(e["owner"].get<int>(), e["frame"].get<long>());
    }
    const auto attacks = run.Named("attacking");
    for (const auto& e : attacks) {
        const int id = e["id"];
        const long frame = e["frame"];
        const bool shot = shots.count({id, frame}) > 0;
        EXPECT_EQ(e["fires"].get<bool>(), shot) << "id " << id << " at " << e["t"];
        EXPECT_TRUE(shot || directHits.count({id, frame}) || directHits.count({id, frame - 1}))
            << "character " << id << " entered Attacking at " << e["t"] << " with no cause";
    }
    EXPECT_EQ(run.Named("result").size(), 5u);
    EXPECT_GT(attacks.size(), 50u) << "the matches had fights to check";
    EXPECT_FALSE(directHits.empty());
}
