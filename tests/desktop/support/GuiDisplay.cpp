// Starts Xvfb (through posix_spawn, never a shell) when the tests run without a display.
#include "desktop/support/GuiDisplay.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {
namespace {
pid_t gServer = 0;

void StopServer() {
    if (gServer > 0) {
        kill(gServer, SIGTERM);
        waitpid(gServer, nullptr, 0);
        gServer = 0;
    }
}

bool StartXvfb(std::string& why) {
    int fds[2];
    if (pipe(fds) != 0) {
        why = "no display, and no pipe to start Xvfb";
        return false;
    }
    // Xvfb writes the display number it picked to this descriptor. Without -noreset it resets whenever
    // its last client leaves, and a window opened during that reset finds no display.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb",         "-displayfd", fd,          "-screen", "0",
                                     "1280x1024x24", "-noreset",   "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        why =
            "no display (DISPLAY is unset) and Xvfb could not be started; install xvfb or run under xvfb-run";
        return false;
    }
    gServer = pid;
    std::atexit(StopServer);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        StopServer();
        why = "no display, and Xvfb started but never reported its display";
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}
}  // namespace

bool EnsureGuiDisplay(std::string& why) {
    static int state = 0;  // 0 unknown, 1 available, 2 not
    static std::string reason;
    if (state == 0) {
        const char* display = std::getenv("DISPLAY");
        const bool have = (display != nullptr && *display != 0) || StartXvfb(reason);
        state = have ? 1 : 2;
    }
    why = reason;
    return state == 1;
}

}  // namespace testing_support
