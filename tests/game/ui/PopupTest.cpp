// The popup framework: settings re-applied on open and saved once at close, close-tap thinning, outside
// taps, ClearAll without saving, HasActivePopup through "Hide", and the traced phases.
#include "data/GameManager.h"
#include "support/MatchScreensFixture.h"
#include "ui/OkPopup.h"
#include "ui/PopupManager.h"
#include "ui/SettingsPopup.h"

using namespace Skirmora;
using testing_support::StepFrames;

namespace {
// Gives the popup tests short ways to the manager, the sound settings and the trace. The tests
// open a popup, tap or hide it, step frames so its animations can run, and then judge it by
// HasActivePopup and by counting trace lines, which show saves and phases that leave nothing on
// the screen.
class PopupTest : public MatchScreensFixture {
protected:
    static PopupManager& Popups() { return *PopupManager::Instance(); }
    static CommonLibrary::SettingInfo& Setting() {
        return CommonLibrary::GameManager::Instance()->SettingInfo();
    }
    // Finds the tap area by its name among the popup's children, so a popup without one cannot be
    // passed here.
    static eng::UiButton* OutsideArea(PopupBase& popup) {
        return popup.transform()
            .Find(PopupBase::OutsideTapAreaName)
            ->gameObject()
            .GetComponent<eng::UiButton>();
    }
    // Returns the phases in the order they were traced, for all popups together.
    std::vector<std::string> Phases() const {
        std::vector<std::string> phases;
        for (const auto& l : trace)
            if (l.find("\"popup\"") != std::string::npos) {
                // The 9 is the length of the searched text, so the cut starts right after the
                // opening quote and runs to the next one: "shown" comes out without quotes.
                const auto at = l.find("\"phase\":\"") + 9;
                phases.push_back(l.substr(at, l.find('"', at) - at));
            }
        return phases;
    }
};
}  // namespace

TEST_F(PopupTest, SettingsReappliesTheSwitchOnOpenAndSavesOnceWhenClosing) {
    // Music off but the other two left on: opening makes all three agree with the switch.
    Setting().SetBgmVolume(0);
    // Left at 0.5 while the music is 0, so the volumes disagree and opening has something to
    // correct.
    Setting().SetSeVolume(0.5f);
    Setting().SetVoiceVolume(0.5f);
    SettingsPopup* popup = Popups().SettingsPopup();
    ASSERT_NE(popup, nullptr);
    popup->Setup();
    EXPECT_FALSE(popup->soundToggle->isOn());
    EXPECT_EQ(Setting().BgmVolume(), 0.0f);
    EXPECT_EQ(Setting().SeVolume(), 0.0f);
    EXPECT_EQ(Setting().VoiceVolume(), 0.0f);

    popup->soundToggle->Click();
    EXPECT_EQ(Setting().BgmVolume(), 0.5f);
    EXPECT_EQ(Setting().SeVolume(), 0.5f);
    EXPECT_EQ(Setting().VoiceVolume(), 0.5f);
    // Off and on again: with the click above, three flips that must not write anything.
    popup->soundToggle->Click();
    popup->soundToggle->Click();
    EXPECT_EQ(Count("\"saved\""), 0) << "flipping does not save";

    StepFrames(3);
    popup->closeButton->Click();
    StepFrames(1);
    // The button has already begun the closing, so this tap must not lead to a second save.
    OutsideArea(*popup)->Click();  // a second way of closing while "Hide" plays
    StepFrames(30);
    EXPECT_EQ(Count("\"saved\""), 1);
    EXPECT_FALSE(Popups().HasActivePopup());
}

TEST_F(PopupTest, TwoCloseTapsWithinHalfASecondCloseOnce) {
    OkPopup* popup = Popups().OkPopup();
    popup->Setup("T", "M", "OK");
    int closed = 0;
    // Counts through a reference to a local, which outlives the popup because the test steps on
    // until it has closed.
    popup->ClosedEvent = [&closed] { ++closed; };
    popup->closeButton->Click();
    StepFrames(5);  // about 0.17 s later
    popup->closeButton->Click();
    StepFrames(30);
    EXPECT_EQ(closed, 1);
    // The trace is checked besides the event, so a second tap that restarted the closing would
    // show up too.
    EXPECT_EQ(Count("\"phase\":\"closing\""), 1);
    EXPECT_EQ(Count("\"phase\":\"closed\""), 1);
}

TEST_F(PopupTest, OutsideTapsCloseOnlyPopupsThatAskForIt) {
    OkPopup* ok = Popups().OkPopup();
    ok->Setup("T", "M", "OK");
    OutsideArea(*ok)->Click();
    StepFrames(30);
    EXPECT_TRUE(Popups().HasActivePopup()) << "a message waits for its button";
    ok->closeButton->Click();
    StepFrames(30);
    // Stops here if the message is still open, since it would make the check on the settings popup
    // below meaningless.
    ASSERT_FALSE(Popups().HasActivePopup());

    SettingsPopup* settings = Popups().SettingsPopup();
    settings->Setup();
    OutsideArea(*settings)->Click();
    StepFrames(30);
    EXPECT_FALSE(Popups().HasActivePopup());
}

TEST_F(PopupTest, ClearAllRemovesASettingsPopupWithoutSaving) {
    SettingsPopup* popup = Popups().SettingsPopup();
    popup->Setup();
    // A second popup of another kind, so that clearing has more than one to remove.
    Popups().OkPopup()->Setup("T", "M", "OK");
    Popups().ClearAll();
    EXPECT_FALSE(Popups().HasActivePopup());
    // The manager is empty at once; the extra second is there to catch a save or a closing that
    // would come late.
    StepFrames(30);
    EXPECT_EQ(Count("\"saved\""), 0);
    EXPECT_EQ(Count("\"phase\":\"closing\""), 0);
}

TEST_F(PopupTest, ActiveWhileHidingAndPhasesInOrder) {
    OkPopup* popup = Popups().OkPopup();
    popup->Setup("T", "M", "OK");
    // 15 frames are half a second, so "shown" is traced before Hide begins.
    StepFrames(15);  // "Show" takes 0.25 s
    popup->Hide();
    // Two frames, about 0.07 s, land inside the "Hide" animation.
    StepFrames(2);
    EXPECT_TRUE(Popups().HasActivePopup()) << "still playing \"Hide\"";
    StepFrames(15);
    EXPECT_FALSE(Popups().HasActivePopup());
    EXPECT_EQ(Phases(), (std::vector<std::string>{"opened", "shown", "closing", "closed"}));
    EXPECT_NE(Find("\"popup\"").find("\"kind\":\"OkPopup\""), std::string::npos);
}

TEST_F(PopupTest, HideAllClosesEveryPopupAndRunsCompletion) {
    Popups().OkPopup()->Setup("A", "M", "OK");
    SettingsPopup* settings = Popups().SettingsPopup();
    settings->Setup();
    bool completed = false;
    settings->Hide([&completed] { completed = true; });
    // The settings popup is already hiding with a callback. HideAll must close the message as
    // well, yet neither drop that callback nor start the closing again, hence two "closing" lines
    // for two popups.
    Popups().HideAll();
    StepFrames(20);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(Popups().HasActivePopup());
    EXPECT_EQ(Count("\"phase\":\"closing\""), 2);
}
