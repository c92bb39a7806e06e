// Text lookups by the system language, and the three components that localize labels and images as they
// start. A small table of our own stands in for the shipped one.
#include <gtest/gtest.h>

#include "engine/core/app/Application.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Resources.h"
#include "engine/core/ui/UiRect.h"
#include "master/ImageLocalizer.h"
#include "master/LocalizationHelper.h"
#include "master/LocalizationManager.h"
#include "master/TextLocalizer.h"
#include "support/Harness.h"

using CommonLibrary::LocalizationManager;
using eng::SystemLanguage;

namespace {

// Builds one table row through the setters. The Japanese text comes before the English one, and
// both are plain strings, so swapped arguments would still compile.
Skirmora::LocalizationData::Param Row(const char* category, const char* key, const char* jp, const char* en) {
    Skirmora::LocalizationData::Param p;
    p.SetCategory(category);
    p.SetKey(key);
    p.SetJp(jp);
    p.SetEn(en);
    return p;
}

// Swaps the registered config for a small table before each test and puts the regular registration
// back afterwards. The asset registry, the manager's cache and the system language all outlive a
// single test, so TearDown has to reset each of them.
class LocalizationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The lambda builds a fresh table and config on each call, so tests do not share rows.
        eng::Resources::RegisterAsset<CommonLibrary::LocalizationConfig>("LocalizationConfig", [] {
            auto table = std::make_shared<Skirmora::LocalizationData>();
            // Row order matters: the two Title/Start rows test that the earlier one is taken, and
            // the lower-case row comes last so that a lookup ignoring case would stop at the wrong
            // text for "title.start".
            table->param = {Row("Title", "Start", "スタート", "START"),
                            Row("Title", "Start", "はじめる", "BEGIN"), Row("", "Lonely", "ひとり", "Alone"),
                            Row("Title", "Blank", "", "Only English"),
                            Row("title", "start", "小文字", "lower case")};
            auto config = std::make_shared<CommonLibrary::LocalizationConfig>();
            config->localizationData = table;
            return config;
        });
        // Both the loaded assets and the manager's own cache are dropped, so that lookups go
        // through the loader registered above and not to a table kept from an earlier test.
        eng::Resources::UnloadAssetsForTests();
        LocalizationManager::ClearCacheForTests();
    }
    void TearDown() override {
        eng::Application::SetSystemLanguage(SystemLanguage::English);
        eng::Resources::UnloadAssetsForTests();
        LocalizationManager::ClearCacheForTests();
        // Registered after the caches are emptied, so the next user loads the regular config and
        // not the test table.
        CommonLibrary::LocalizationConfig::RegisterAsset();
        EngineTest::TearDown();
    }
};

TEST_F(LocalizationTest, LookupsByCategoryAndKeyInEitherLanguage) {
    struct Case {
        const char* categoryAndKey;
        const char* japanese;
        const char* other;  // every other language reads English
    };
    const Case cases[] = {
        {"Title.Start", "スタート", "START"},     // the first of two equal rows wins
        {"title.start", "小文字", "lower case"},  // exact case
        {".Lonely", "ひとり", "Alone"},           // a leading dot is the empty category
        {"Title.Blank", "", "Only English"},      // an empty column is an empty text
        {"TitleStart", "", ""},                   // no dot
        {"Title.Start.Again", "", ""},            // two dots
        {"Title.", "", ""},                       // no such key
        {"Nothing.Start", "", ""},
    };
    // Other is included to show that English is the fallback for each language that is not
    // Japanese, not just the text for English itself.
    for (SystemLanguage language :
         {SystemLanguage::Japanese, SystemLanguage::English, SystemLanguage::Other}) {
        eng::Application::SetSystemLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.categoryAndKey) +
                         (language == SystemLanguage::Japanese ? " ja" : " other"));
            EXPECT_EQ(LocalizationManager::GetLocalizedString(c.categoryAndKey),
                      language == SystemLanguage::Japanese ? c.japanese : c.other);
        }
    }
    // The overload with separate category and key is checked once. The loop ended on Other, so the
    // English column is expected.
    EXPECT_EQ(LocalizationManager::GetLocalizedString("Title", "Start"), "START");
}

// SetUp has already registered the small table, so the null loader must replace it and both caches
// must be emptied again. Without a config a lookup gives an empty text and does not crash.
TEST_F(LocalizationTest, WithoutAConfigEveryLookupIsEmpty) {
    eng::Resources::RegisterAsset<CommonLibrary::LocalizationConfig>(
        "LocalizationConfig", []() -> std::shared_ptr<CommonLibrary::LocalizationConfig> { return nullptr; });
    eng::Resources::UnloadAssetsForTests();
    LocalizationManager::ClearCacheForTests();
    EXPECT_EQ(LocalizationManager::GetLocalizedString("Title.Start"), "");
}

// Each language gets its own screen, because the components change their label or image in place
// and a second pass over the same objects would start from already localized values.
TEST_F(LocalizationTest, ComponentsLocalizeTheirLabelOrImageWhenTheyStart) {
    for (SystemLanguage language : {SystemLanguage::Japanese, SystemLanguage::English}) {
        const bool ja = language == SystemLanguage::Japanese;
        SCOPED_TRACE(ja ? "ja" : "en");
        eng::Application::SetSystemLanguage(language);
        auto* root = eng::GameObject::Create("Screen");
        root->AddComponent<eng::UiRect>();

        auto* helped = eng::GameObject::Create("Helped", &root->transform());
        auto* helpedText = helped->AddComponent<eng::UiText>();
        // This placeholder text must be gone in both languages, which shows that the helper
        // overwrites the label even in Japanese.
        helpedText->text = "あらかじめ";
        helped->AddComponent<CommonLibrary::LocalizationHelper>()->categoryAndKey = "Title.Start";

        auto* field = eng::GameObject::Create("Field", &root->transform());
        auto* input = field->AddComponent<eng::UiInputField>();
        // On an input field the same helper fills the placeholder, not a label of its own.
        field->AddComponent<CommonLibrary::LocalizationHelper>()->categoryAndKey = ".Lonely";

        struct Sized {
            int englishFontSize;
            float expected;
        };
        std::vector<eng::UiText*> localized;
        // Size 0 means no override, so the label stays at 30 in both languages. Size 22 applies in
        // English only: the label is 22 there and 30 in Japanese.
        for (Sized s : {Sized{0, 30}, Sized{22, 22}}) {
            auto* go = eng::GameObject::Create("Localized", &root->transform());
            auto* text = go->AddComponent<eng::UiText>();
            // The Japanese text is the one already on the label; the localizer holds only the
            // English replacement, so in Japanese nothing may change.
            text->text = "動画で";
            text->fontSize = 30;
            auto* localizer = go->AddComponent<CommonLibrary::TextLocalizer>();
            localizer->englishText = "Watch ad";
            localizer->englishFontSize = s.englishFontSize;
            localized.push_back(text);
        }

        auto* pictured = eng::GameObject::Create("Pictured", &root->transform());
        auto* rect = pictured->AddComponent<eng::UiRect>();
        // As with the text, sprite and size set here are the Japanese ones, and 180 by 64 must
        // replace 100 by 50 only in English.
        rect->sizeDelta = {100, 50};
        auto* image = pictured->AddComponent<eng::UiImage>();
        image->sprite = "logo_ja";
        auto* imageLocalizer = pictured->AddComponent<CommonLibrary::ImageLocalizer>();
        imageLocalizer->englishSprite = "logo_en";
        imageLocalizer->englishSpriteSize = {180, 64};

        // The components were configured after AddComponent, so they must not read their settings
        // until they start, which happens in this frame.
        testing_support::StepFrames(1);
        EXPECT_EQ(helpedText->text, ja ? "スタート" : "START");
        EXPECT_EQ(input->placeholder, ja ? "ひとり" : "Alone");
        EXPECT_EQ(localized[0]->text, ja ? "動画で" : "Watch ad");
        EXPECT_EQ(localized[0]->fontSize, 30);  // size 0 keeps the label's own
        EXPECT_EQ(localized[1]->fontSize, ja ? 30 : 22);
        EXPECT_EQ(image->sprite, ja ? "logo_ja" : "logo_en");
        EXPECT_EQ(rect->size(), ja ? eng::Vec2(100, 50) : eng::Vec2(180, 64));
        eng::GameObject::Destroy(root);
        testing_support::StepFrames(1);
    }
}

}  // namespace
