// Runs the game's executable as a player's shell would, but from an argument vector (no shell), and
// hands back its exit code, its standard output and error, and its trace events parsed.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace testing_support {

struct GameRun {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
    std::vector<nlohmann::ordered_json> events;

    // The events named `event`, in order.
    std::vector<nlohmann::ordered_json> Named(const std::string& event) const {
        std::vector<nlohmann::ordered_json> found;
        for (const auto& e : events)
            if (e["event"] == event) found.push_back(e);
        return found;
    }
    // Whole lines of the trace as written, for byte-for-byte comparisons.
    std::string traceText;
};

inline std::string GameBinary() { return std::string(SKIRMORA_BINARY_DIR) + "/skirmora"; }

inline std::string ReadWhole(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs `skirmora args...`. Unless the arguments name a trace file already, the run traces into a file of
// its own, which is parsed into `events` (a line that is not JSON fails the test).
inline GameRun RunGame(std::vector<std::string> args) {
    TempDir scratch("skirmora-run");
    std::string traceFile;
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--trace" && args[i + 1] != "-") traceFile = args[i + 1];
    if (traceFile.empty() && std::find(args.begin(), args.end(), "--trace") == args.end()) {
        traceFile = scratch.File("trace.jsonl");
        args.insert(args.end(), {"--trace", traceFile});
    }
    const std::string outFile = scratch.File("out"), errFile = scratch.File("err");
    std::vector<std::string> argvStrings{GameBinary()};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    GameRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadWhole(outFile);
    run.err = ReadWhole(errFile);
    // "--trace -" writes the trace among the standard output.
    run.traceText = traceFile.empty() ? run.out : ReadWhole(traceFile);
    {
        std::istringstream in(run.traceText);
        for (std::string line; std::getline(in, line);) {
            if (traceFile.empty() && (line.empty() || line[0] != '{')) continue;
            auto parsed = nlohmann::ordered_json::parse(line, nullptr, false);
            if (parsed.is_discarded()) {
                ADD_FAILURE() << "a trace line is not JSON: " << line;
                continue;
            }
            run.events.push_back(std::move(parsed));
        }
    }
    return run;
}

}  // namespace testing_support
