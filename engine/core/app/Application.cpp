// Application settings and URL opening through posix_spawn with an argument vector (never a shell).
#include "engine/core/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/base/Log.h"
#include "engine/core/base/Trace.h"

// Holds application and screen settings in file-level variables behind static accessors, so a
// change shows at the next read. The setters replace unusable rates and sizes, which lets readers
// divide by them. Quit only raises a flag for others to poll. OpenURL checks the address, traces
// it and, unless headless, starts a separate process without waiting for it to finish.
extern char** environ;

namespace eng {
namespace {
int gFps = 30;
bool gDev = SKIRMORA_DEVELOPMENT_BUILD;
// Headless until told otherwise, so OpenURL starts no process before SetHeadless(false).
bool gHeadless = true;
bool gQuit = false;
SystemLanguage gLang = SystemLanguage::English;
int gWidth = 750, gHeight = 1334;
bool gFull = false;
bool gSafeSimulated = false;
ScreenRect gSafe;

bool IsWebAddress(const std::string& url) {
    // The match is case-sensitive and anchored at the start, so an accepted address can't begin
    // with a dash and be read as an option by the program that opens it.
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("http://") || starts("https://"))) return false;
    // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative and
    // fail the test below.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7F) return false;  // no blanks or control characters
    return true;
}
}  // namespace

int Application::targetFrameRate() { return gFps; }
// HeadlessBackend divides by this rate to get its frame time, so zero or less falls back to 30.
void Application::SetTargetFrameRate(int fps) { gFps = fps > 0 ? fps : 30; }
bool Application::isDevelopmentBuild() { return gDev; }
void Application::SetDevelopmentBuild(bool dev) { gDev = dev; }
bool Application::isHeadless() { return gHeadless; }
void Application::SetHeadless(bool headless) { gHeadless = headless; }
SystemLanguage Application::systemLanguage() { return gLang; }
void Application::SetSystemLanguage(SystemLanguage lang) { gLang = lang; }

SystemLanguage Application::LanguageFromTag(const std::string& tag) {
    if (tag.rfind("ja", 0) == 0) return SystemLanguage::Japanese;
    if (tag.rfind("en", 0) == 0 || tag.empty() || tag == "C" || tag == "POSIX")
        return SystemLanguage::English;
    return SystemLanguage::Other;
}

SystemLanguage Application::DetectSystemLanguage(const std::string& langOption) {
    if (!langOption.empty()) return LanguageFromTag(langOption);
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable counts as unset. The first non-empty one decides, even if it maps to
        // Other: LC_ALL="" with LANG="ja_JP.UTF-8" gives Japanese.
        if (v && *v) return LanguageFromTag(v);
    }
    return SystemLanguage::English;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("refused to open a non-web address");
        return false;
    }
    // Traced before the headless return, so runs without a browser still record the request.
    Trace::Emit("url_opened", {{"url", url}});
    if (gHeadless) return true;
    // The list must end in a null pointer, and the address stays one argument whatever characters
    // it holds.
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns an error number rather than -1, hence the test against 0; success means
    // the process started, not that a page opened.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        Log::Error("could not start xdg-open to open a web page");
        return false;
    }
    return true;
}

void Application::Quit() { gQuit = true; }
bool Application::quitRequested() { return gQuit; }
void Application::ClearQuitForTests() { gQuit = false; }

ScreenRect Screen::safeArea() {
    const auto w = static_cast<float>(gWidth), h = static_cast<float>(gHeight);
    if (!gSafeSimulated) return ScreenRect{0, 0, w, h};
    ScreenRect r = gSafe;
    // The origin is clamped first because the size limits depend on it: on a 750-wide screen, x =
    // 700 and width = 100 give width 50.
    r.x = std::min(std::max(r.x, 0.0f), w);
    r.y = std::min(std::max(r.y, 0.0f), h);
    r.width = std::min(r.width, w - r.x);
    r.height = std::min(r.height, h - r.y);
    return r;
}
void Screen::SimulateSafeArea(const ScreenRect& area) {
    // Stored as given and clamped at each read, so a later SetResolution is taken into account.
    gSafe = area;
    gSafeSimulated = true;
}
void Screen::ClearSimulatedSafeArea() { gSafeSimulated = false; }

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
bool Screen::fullScreen() { return gFull; }
void Screen::SetResolution(int width, int height, bool fullScreen) {
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
    gFull = fullScreen;
}

}  // namespace eng
