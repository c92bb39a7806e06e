// Application settings: frame rate, screen size, system language, development flag, opening URLs, quitting.
#pragma once
#include <string>

namespace eng {

enum class SystemLanguage { English, Japanese, Other };

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static bool isDevelopmentBuild();
    static void SetDevelopmentBuild(bool dev);
    static bool isHeadless();
    static void SetHeadless(bool headless);

    static SystemLanguage systemLanguage();
    static void SetSystemLanguage(SystemLanguage lang);
    // From a tag like "ja_JP.UTF-8" or "en"; Japanese when it starts with "ja".
    static SystemLanguage LanguageFromTag(const std::string& tag);
    // --lang wins; else LC_ALL, LC_MESSAGES, LANG.
    static SystemLanguage DetectSystemLanguage(const std::string& langOption);

    // Opens an http or https address in the browser (headless: only traced). Anything else is refused.
    static bool OpenURL(const std::string& url);

    static void Quit();
    static bool quitRequested();
    static void ClearQuitForTests();
};

// A rectangle of the screen in pixels, origin bottom-left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

class Screen {
public:
    // The part of the screen no notch or rounded corner covers: the whole screen on the desktop unless a
    // phone's is simulated (clamped to the screen).
    static ScreenRect safeArea();
    static void SimulateSafeArea(const ScreenRect& area);
    static void ClearSimulatedSafeArea();
    static int width();
    static int height();
    static bool fullScreen();
    static void SetResolution(int width, int height, bool fullScreen);
};

}  // namespace eng
