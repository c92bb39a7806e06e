// The match screens with the ad networks and analytics started as the boot starts them, an ads.json of
// the test's choosing, and a local clock the test can jump forward.
#pragma once
#include <cstdint>
#include <string>

#include "app/ScriptPlayer.h"
#include "engine/core/base/LocalClock.h"
#include "engine/core/base/Time.h"
#include "engine/core/services/AdsConfig.h"
#include "engine/core/services/ServiceSettings.h"
#include "scenes/BootServices.h"
#include "services/AdManager.h"
#include "services/MetricsManager.h"
#include "support/MatchScreensFixture.h"
#include "ui/OkPopup.h"
#include "ui/PopupManager.h"

class ServicesFixture : public MatchScreensFixture {
protected:
    void SetUp() override {
        MatchScreensFixture::SetUp();
        trace.clear();  // a test that starts over in a loop reads only its own lines
        Skirmora::MetricsManager::Instance()->ResetForTests();
        eng::ServiceSettings::Current() = eng::ServiceSettings{dir, "", false};
        eng::AdsConfig::Current() = eng::AdsConfig{};
        jump = 0;
        // The virtual clock's unscaled time, plus whatever the test jumps over.
        eng::LocalClock::SetSourceForTests([this] {
            return eng::LocalClock::FromSeconds(static_cast<double>(eng::Time::unscaledTime())) + jump;
        });
    }
    void TearDown() override {
        Skirmora::MetricsManager::Instance()->ResetForTests();
        eng::LocalClock::SetSourceForTests(nullptr);
        eng::AdsConfig::Current() = eng::AdsConfig{};
        MatchScreensFixture::TearDown();
    }

    // Parses an ads.json text into this run's behaviour.
    static void UseAds(const std::string& json) {
        std::string error;
        auto config = eng::AdsConfig::Parse(json, error);
        ASSERT_TRUE(config) << error;
        eng::AdsConfig::Current() = *config;
    }
    // Starts the services as the boot does, then lets the networks initialise and load.
    void StartServices(int frames = 120) {
        Skirmora::BootServices::StartPlatformServices([] {});
        testing_support::StepFrames(frames);
    }
    void JumpSeconds(double seconds) { jump += eng::LocalClock::FromSeconds(seconds); }
    static Skirmora::AdManager& Ads() { return *Skirmora::AdManager::Instance(); }
    static double Seconds(std::int64_t ticks) {
        return static_cast<double>(ticks) / static_cast<double>(eng::LocalClock::TICKS_PER_SECOND);
    }
    static double LocalNow() { return Seconds(eng::LocalClock::Now()); }

    // "title|message|button" of every open OK popup, one per line ("" when none is open).
    static std::string OpenPopupMessage() {
        Skirmora::PopupManager* m = Skirmora::PopupManager::Instance();
        if (!m || !m->popupHolderTr) return "";
        std::string message;
        for (eng::Transform* c : m->popupHolderTr->transform().children())
            if (auto* p = c->gameObject().GetComponent<Skirmora::OkPopup>())
                message += (message.empty() ? "" : "\n") + p->titleText->text + "|" + p->messageText->text +
                           "|" + p->okButtonText->text;
        return message;
    }
    // Steps until the full-screen ad has gone (a video ends by itself); false if it stayed.
    static eng::GameObject* Overlay() { return app::GameObjectPath::Find("AdOverlay"); }
    static bool WaitForAdEnd(int maxFrames = 600) {
        return StepUntil([] { return !app::GameObjectPath::Find("AdOverlay"); }, maxFrames);
    }

    std::int64_t jump = 0;
};
