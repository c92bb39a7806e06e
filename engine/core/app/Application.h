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

class Screen {
public:
    static int width();
    static int height();
    static bool fullScreen();
    static void SetResolution(int width, int height, bool fullScreen);
};

}  // namespace eng
