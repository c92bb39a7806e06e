// Thread CPU per 45 s of play of whole pilot matches on the largest field, each in its own process from a
// fresh data folder, optionally against another build of the game playing the same seeds in turn.
// Usage: match_bench [--matches N] [--seed S] [--field ADDRESS] [--assets DIR] [--baseline BINARY]
// Match i plays seed S+i with `--headless --bot --matches 1 --stats`; the figure is the game thread's CPU
// time in the match per 45 s of play that --stats prints (the wall time, which also holds the end-of-match
// save's syncs, is shown beside it). With --baseline the two builds alternate which plays a seed first, so
// both see the same load of the machine, and the ratio is this build's median over the baseline's.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GameMain.h"

extern char** environ;

namespace {
struct Figures {
    double cpu = 0;   // thread CPU ms per 45 s of play
    double wall = 0;  // wall ms per 45 s of play
};

// The last --stats line of a run's standard error.
std::optional<Figures> ParseStats(const std::string& err) {
    std::optional<Figures> found;
    for (std::size_t at = err.find("thread CPU ms"); at != std::string::npos;
         at = err.find("thread CPU ms", at + 1)) {
        Figures f;
        double cpuTotal = 0, wallTotal = 0;
        if (std::sscanf(err.c_str() + at, "thread CPU ms %lf (%lf per 45 s), wall ms %lf (%lf per 45 s)",
                        &cpuTotal, &f.cpu, &wallTotal, &f.wall) == 4)
            found = f;
    }
    return found;
}

// Runs `args` (no shell) and returns its standard error; the exit code goes to `code`.
std::string Run(const std::vector<std::string>& args, int& code) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        code = -1;
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string err;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        err.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    if (spawned != 0) {
        code = -1;
        return "cannot start " + args[0] + ": " + std::strerror(spawned);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return err;
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread SpreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {v.front(), median, v.back()};
}

void Report(const char* name, const std::vector<Figures>& runs) {
    std::vector<double> cpu, wall;
    for (const Figures& f : runs) {
        cpu.push_back(f.cpu);
        wall.push_back(f.wall);
    }
    const Spread c = SpreadOf(cpu), w = SpreadOf(wall);
    std::printf(
        "%s: thread CPU ms per 45 s min %.1f median %.1f max %.1f; wall ms per 45 s min %.1f median %.1f max "
        "%.1f (%zu matches)\n",
        name, c.min, c.median, c.max, w.min, w.median, w.max, runs.size());
}

int Usage() {
    std::fputs(
        "usage: match_bench [--matches N] [--seed S] [--field ADDRESS] [--assets DIR] [--baseline BINARY]\n",
        stderr);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    // One match of the game itself, in this process: how match_bench runs its own build.
    if (argc >= 2 && std::strcmp(argv[1], "--play") == 0) {
        argv[1] = argv[0];
        return app::GameMain(argc - 1, argv + 1);
    }
    int matches = 20;
    long seed = 1;
    std::string field = "Field/Grand", assets, baseline;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string v = argv[++i];
        if (a == "--matches")
            matches = std::atoi(v.c_str());
        else if (a == "--seed")
            seed = std::atol(v.c_str());
        else if (a == "--field")
            field = v;
        else if (a == "--assets")
            assets = v;
        else if (a == "--baseline")
            baseline = v;
        else
            return Usage();
    }
    if (matches < 1) return Usage();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // This build finds its assets beside itself; a baseline binary kept elsewhere is pointed at the same.
    if (assets.empty()) assets = (std::filesystem::path(self).parent_path() / ".." / "assets").string();
    const auto fresh =
        std::filesystem::temp_directory_path() / ("skirmora-match-bench-" + std::to_string(getpid()));

    auto play = [&](bool ours, long s) {
        std::filesystem::remove_all(fresh);
        std::vector<std::string> args;
        if (ours)
            args = {self, "--play"};
        else
            args = {baseline};
        for (const std::string& a :
             {std::string("--headless"), std::string("--bot"), std::string("--matches"), std::string("1"),
              std::string("--seed"), std::to_string(s), std::string("--field"), field, std::string("--stats"),
              std::string("--data-dir"), (fresh / "data").string(), std::string("--assets"), assets})
            args.push_back(a);
        int code = 0;
        const std::string err = Run(args, code);
        const auto figures = ParseStats(err);
        if (code != 0 || !figures) {
            std::fprintf(stderr, "match_bench: %s (seed %ld) failed with exit code %d:\n%s",
                         ours ? "this build" : baseline.c_str(), s, code, err.c_str());
            std::exit(1);
        }
        return *figures;
    };

    std::vector<Figures> mine, theirs;
    for (int i = 0; i < matches; ++i) {
        const long s = seed + i;
        const bool ourFirst = baseline.empty() || i % 2 == 0;
        if (ourFirst) mine.push_back(play(true, s));
        if (!baseline.empty()) theirs.push_back(play(false, s));
        if (!ourFirst) mine.push_back(play(true, s));
    }
    std::filesystem::remove_all(fresh);
    Report("this build", mine);
    if (theirs.empty()) return 0;
    Report(baseline.c_str(), theirs);
    std::vector<double> a, b, perSeed;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        a.push_back(mine[i].cpu);
        b.push_back(theirs[i].cpu);
        perSeed.push_back(mine[i].cpu / theirs[i].cpu);
    }
    std::printf("ratio this build / baseline of thread CPU: medians %.3f, median per seed %.3f\n",
                SpreadOf(a).median / SpreadOf(b).median, SpreadOf(perSeed).median);
    return 0;
}
