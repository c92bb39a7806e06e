// Whole matches headless on the largest field (14 characters) with the pilot playing: wall time per
// run (boot, title, one match); each run prints its frame CPU percentiles (--stats) on standard error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameMain.h"
#include "engine/core/base/Log.h"

namespace {
int RunGame(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return app::GameMain(static_cast<int>(argv.size()), argv.data());
}

void BM_WholeMatchOnTheGrandField(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "skirmora-match-bench";
    eng::Log::SetQuiet(true);
    long seed = 1;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        const int code =
            RunGame({"skirmora", "--headless", "--bot", "--matches", "1", "--field", "Field/Grand", "--seed",
                     std::to_string(seed++), "--data-dir", dir.string(), "--stats"});
        if (code != 0) state.SkipWithError("the game did not finish cleanly");
    }
    state.counters["matches_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WholeMatchOnTheGrandField)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

BENCHMARK_MAIN();
