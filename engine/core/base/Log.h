// The engine's error log: one line per problem, kept for tests and mirrored into the trace.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Log {
public:
    // Writes one line to standard error and to every listener (the trace, tests).
    static void Error(const std::string& line);
    static void Warning(const std::string& line);

    // Error lines written since the last Clear() (the first thousand); tests read them.
    static const std::vector<std::string>& ErrorLines();
    static void Clear();

    // Silences standard error (tests that provoke errors on purpose).
    static void SetQuiet(bool quiet);

    using Listener = std::function<void(const std::string& level, const std::string& line)>;
    static void SetListener(Listener listener);
};

}  // namespace eng
