// The sound shortcuts: a ButtonSe plays once per 5 frames and only for the three known types, a
// ButtonClickedSound on every click, an OnAwakeSound once on its own object when it starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/audio/AudioSource.h"
#include "engine/core/base/Time.h"
#include "engine/core/base/Trace.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/ui/UiElements.h"
#include "sound/ButtonClickedSound.h"
#include "sound/ButtonSe.h"
#include "sound/OnAwakeSound.h"
#include "sound/SoundEffectManager.h"
#include "sound/SoundFiles.h"
#include "support/SoundFixture.h"

using namespace CommonLibrary;
using testing_support::SoundTest;
using testing_support::StepFrames;
using Type = SoundEffectManager::SoundEffectType;

namespace {

// Each test reads sounds from the trace, not from an audio source: the sink installed in SetUp
// keeps the lines of "se" events in played, so one line stands for one sound. Button builds the
// object under test and returns it ready to be clicked.
class ButtonSoundTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        SoundFiles::Register();
        SoundEffectManager::RegisterTemplate();
        // The sink captures this fixture, so it must not outlive it; TearDown takes it away again.
        eng::Trace::SetSink([this](const std::string& line) {
            if (line.find("\"event\":\"se\"") != std::string::npos) played.push_back(line);
        });
    }
    void TearDown() override {
        // Cleared before the base tears down, so that nothing traced from there on reaches played.
        eng::Trace::SetSink(nullptr);
        SoundTest::TearDown();
    }
    // C is the sound component under test and args go to its constructor. The UiButton is added
    // first, so it is already on the object when C starts.
    template <class C, class... Args>
    eng::UiButton* Button(Args&&... args) {
        auto* go = eng::GameObject::Create("Button");
        auto* button = go->AddComponent<eng::UiButton>();
        go->AddComponent<C>(std::forward<Args>(args)...);
        StepFrames(1);  // the component starts
        return button;
    }
    std::vector<std::string> played;
};

TEST_F(ButtonSoundTest, RapidTapsOnAButtonSePlayOncePerFiveFrames) {
    eng::UiButton* button = Button<ButtonSe>(Type::Ok);
    const auto first = eng::Time::frameCount();
    button->Click();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NE(played[0].find("Sound/ButtonOk"), std::string::npos);
    // With first = 100 this clicks at frames 101, 102, 103 and 104, all silent. The step after the
    // loop reaches 105, five frames after the played click, and that click sounds again.
    while (eng::Time::frameCount() < first + 4) {
        StepFrames(1);
        button->Click();
    }
    EXPECT_EQ(played.size(), 1u) << "taps in the 5 frames after a played one are silent";
    StepFrames(1);
    button->Click();
    EXPECT_EQ(played.size(), 2u);
}

TEST_F(ButtonSoundTest, EachKnownTypePlaysItsSoundAndAnyOtherStaysSilent) {
    struct Case {
        int type;
        const char* sound;  // nullptr: silent
    };
    // The silent values 0, 3 and 12 lie right beside the known 1, 2 and 11, so a range check in
    // place of exact values would fail here.
    for (const Case& c :
         {Case{1, "Sound/ButtonOk"}, Case{2, "Sound/ButtonSelect"}, Case{11, "Sound/ButtonCancel"},
          Case{0, nullptr}, Case{3, nullptr}, Case{12, nullptr}}) {
        SCOPED_TRACE(c.type);
        played.clear();
        // Every case gets a new button, clicked one frame after the previous case's, so the
        // five-frame wait must not carry over from case to case.
        Button<ButtonSe>(static_cast<Type>(c.type))->Click();
        if (c.sound) {
            ASSERT_EQ(played.size(), 1u);
            EXPECT_NE(played[0].find(c.sound), std::string::npos) << played[0];
        } else {
            EXPECT_TRUE(played.empty());
        }
    }
}

TEST_F(ButtonSoundTest, AButtonClickedSoundPlaysOnEveryTap) {
    eng::UiButton* button = Button<ButtonClickedSound>(Effect("Sound/Custom", 0.1f));
    // All three clicks fall in the same frame, so thinning by frame count would leave one line
    // instead of three.
    for (int i = 0; i < 3; ++i) button->Click();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_NE(played[2].find("Sound/Custom"), std::string::npos);
}

TEST_F(ButtonSoundTest, AnOnAwakeSoundPlaysOnceIn3DOnItsOwnObject) {
    auto* go = eng::GameObject::Create("Torch");
    go->AddComponent<OnAwakeSound>(Effect("Crackle", 0.2f), true);
    // The clip lasts 0.2 s, far less than these 30 frames, so a source that still plays afterwards
    // must be looping.
    StepFrames(30);  // started, and a looping sound keeps going
    std::vector<eng::AudioSource*> sources;
    go->GetComponentsInChildren<eng::AudioSource>(sources);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_TRUE(sources[0]->loop());
    EXPECT_FLOAT_EQ(sources[0]->spatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(sources[0]->maxDistance(), 25.0f);
}

}  // namespace
