// Every authored text of the screens is localized: each label (and the name field's hint) carries a table
// key that has both languages, or an English text of its own; only names, numbers and the game's name are
// the same in both.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "GameSetup.h"
#include "engine/core/app/Application.h"
#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Resources.h"
#include "master/LocalizationHelper.h"
#include "master/LocalizationManager.h"
#include "master/TextLocalizer.h"
#include "support/Harness.h"
#include "ui/InGameUi.h"
#include "ui/ResultUi.h"
#include "ui/TitleUi.h"

namespace {

class ScreenTextsTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        eng::Application::SetSystemLanguage(eng::SystemLanguage::English);
        EngineTest::TearDown();
    }
};

void Collect(eng::GameObject& go, std::vector<eng::GameObject*>& out) {
    out.push_back(&go);
    for (eng::Transform* child : go.transform().children()) Collect(child->gameObject(), out);
}

TEST_F(ScreenTextsTest, EveryAuthoredLabelHasItsTextInBothLanguages) {
    Skirmora::GameSetup::Register();
    auto* canvas = eng::GameObject::Create("Canvas");
    Skirmora::TitleUi::Build(&canvas->transform());
    Skirmora::InGameUi::Build(&canvas->transform());
    Skirmora::ResultUi::Build(&canvas->transform());
    for (const char* name : {"BeatedCharaUi", "CharaNameUi", "ResultRankListElement"})
        eng::Resources::Instantiate(name, &canvas->transform());
    std::vector<eng::GameObject*> objects;
    Collect(*canvas, objects);

    // The same in both languages: the game's name and the digits a screen starts with.
    const std::set<std::string> same = {"SKIRMORA", "0", "00:45"};
    int keyed = 0, carried = 0;
    for (eng::GameObject* go : objects) {
        const auto* label = go->GetComponent<eng::UiText>();
        const auto* field = go->GetComponent<eng::UiInputField>();
        const std::string authored = field ? field->placeholder : label ? label->text : "";
        if (authored.empty() || same.count(authored)) continue;
        SCOPED_TRACE(go->name() + " \"" + authored + "\"");
        if (const auto* helper = go->GetComponent<CommonLibrary::LocalizationHelper>()) {
            ++keyed;
            eng::Application::SetSystemLanguage(eng::SystemLanguage::Japanese);
            // The authored text is the Japanese one.
            EXPECT_EQ(CommonLibrary::LocalizationManager::GetLocalizedString(helper->categoryAndKey),
                      authored);
            eng::Application::SetSystemLanguage(eng::SystemLanguage::English);
            const std::string english =
                CommonLibrary::LocalizationManager::GetLocalizedString(helper->categoryAndKey);
            EXPECT_NE(english, "");
            EXPECT_NE(english, authored);
        } else if (const auto* localizer = go->GetComponent<CommonLibrary::TextLocalizer>()) {
            ++carried;
            EXPECT_NE(localizer->englishText, "");
            EXPECT_NE(localizer->englishText, authored);
        } else {
            ADD_FAILURE() << "a label without a localizer";
        }
    }
    EXPECT_GT(keyed, 10);
    EXPECT_GT(carried, 0);
}

}  // namespace
