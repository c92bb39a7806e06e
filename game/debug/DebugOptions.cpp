// The debug options' effects and their description for the panel. Data actions change the records first
// and save after; releasing every character saves once at the end.
#include "debug/DebugOptions.h"

#include "common/SwipeManager.h"
#include "data/GameManager.h"
#include "engine/core/base/Time.h"
#include "engine/core/debug/DebugPanel.h"
#include "master/MasterDataHolder.h"
#include "match/Define.h"

namespace Skirmora {
namespace {
// Connects the debug panel to the game's time scale, swipe threshold, scene reload and saved
// records. Registration stores a new instance in gCurrent and hands the panel a container built by
// Describe, whose callbacks reach the instance through weak pointers. The panel then calls those
// callbacks, which forward to the member functions. The data actions go through the shared
// GameManager. gCurrent is the lasting owner, so replacing it disables the callbacks of an earlier
// container.
std::shared_ptr<DebugOptions> gCurrent;

// Fills in only the description and range; the caller must set getNumber and setNumber before
// adding the option.
eng::DebugOption Number(const char* member, const char* category, const char* displayName, int priority,
                        float minimum, float maximum, float increment) {
    eng::DebugOption o;
    o.kind = eng::DebugOption::Kind::Number;
    o.member = member;
    o.category = category;
    o.displayName = displayName;
    o.sortPriority = priority;
    o.minimum = minimum;
    o.maximum = maximum;
    o.increment = increment;
    return o;
}

eng::DebugOption Action(const char* member, const char* category, const char* displayName, int priority,
                        std::function<void()> invoke) {
    eng::DebugOption o;
    o.kind = eng::DebugOption::Kind::Action;
    o.member = member;
    o.category = category;
    o.displayName = displayName;
    o.sortPriority = priority;
    o.invoke = std::move(invoke);
    return o;
}
}  // namespace

// The pointer does not own the instance, so it must not be kept across another registration.
DebugOptions* DebugOptions::Current() { return gCurrent.get(); }

void DebugOptions::RegisterAfterSceneLoad() {
    // Must come before Describe, which takes its weak pointer from this instance; nothing else
    // would keep the instance alive.
    gCurrent = std::make_shared<DebugOptions>();
    eng::DebugPanel::AddOptionsContainer(Describe(gCurrent));
}

float DebugOptions::TimeScale() const { return eng::Time::timeScale(); }
void DebugOptions::SetTimeScale(float scale) { eng::Time::SetTimeScale(scale); }

float DebugOptions::PrevThreshold() const {
    if (const auto* swipe = CommonLibrary::SwipeManager::Instance()) return swipe->PrevThresholdTemp();
    // Without a manager, a fresh Settings supplies the starting value, so the panel still has a
    // number to show.
    return CommonLibrary::SwipeManager::Settings{}.prevThresholdTemp;
}

void DebugOptions::SetPrevThreshold(float pixels) {
    if (auto* swipe = CommonLibrary::SwipeManager::Instance()) swipe->SetPrevThresholdTemp(pixels);
}

void DebugOptions::ResetGame() {
    // Calling an empty std::function would throw, hence the test.
    if (reloadMainGame) reloadMainGame();
}

void DebugOptions::SetCoinMax() {
    auto* manager = CommonLibrary::GameManager::Instance();
    // Adds the limit to the coins already held instead of setting it: with 500 coins the stored
    // total becomes the limit plus 500, and the display clamp hides the excess.
    manager->PlayerInfo().AddCoin(Define::MAX_DISPLAY_COIN);
    manager->SaveData();
}

void DebugOptions::SetPlayCountMax() {
    auto* manager = CommonLibrary::GameManager::Instance();
    manager->PlayerInfo().DebugSetPlayCountMax();
    manager->SaveData();
}

void DebugOptions::ReleaseAllCharas() {
    auto* manager = CommonLibrary::GameManager::Instance();
    // Goes through every row of the character table, so a newly added character is included
    // without a change here.
    for (const CharaMaster::Param& row : MasterDataHolder::Instance().CharaMaster())
        manager->AddChara(CommonLibrary::OwnedCharaData(row.Id()));
    manager->SaveData();
}

void DebugOptions::DeleteSaveData() { CommonLibrary::GameManager::Instance()->DeleteData(); }

std::shared_ptr<eng::DebugOptionsContainer> DebugOptions::Describe(
    const std::shared_ptr<DebugOptions>& options) {
    auto container = std::make_shared<eng::DebugOptionsContainer>(CONTAINER_NAME);
    // The panel may outlive the instance (a later run's registration replaces it): then nothing happens.
    const std::weak_ptr<DebugOptions> weak = options;
    // Turns a member function into a callback for the panel. The locked pointer also keeps the
    // instance alive until the call returns, even if it is replaced meanwhile.
    auto act = [weak](void (DebugOptions::*member)()) {
        return [weak, member] {
            if (auto o = weak.lock()) ((*o).*member)();
        };
    };

    eng::DebugOption timeScale = Number("TimeScale", GeneralCategory, "TimeScale", 0, 0.0f, 10.0f, 0.1f);
    timeScale.getNumber = [weak] {
        const auto o = weak.lock();
        // A getter has to return a number even when the instance is gone, so it reads the engine's
        // scale directly.
        return o ? o->TimeScale() : eng::Time::timeScale();
    };
    timeScale.setNumber = [weak](float v) {
        if (auto o = weak.lock()) o->SetTimeScale(v);
    };
    // The option is moved into the container, so its callbacks must be set before this line.
    container->Add(std::move(timeScale));
    container->Add(Action("ShowBanner", GeneralCategory, "バナー表示", 1, act(&DebugOptions::ShowBanner)));
    container->Add(Action("HideBanner", GeneralCategory, "バナー非表示", 2, act(&DebugOptions::HideBanner)));

    // Runs from 5 to 50 in steps of 5, which gives ten values. The range is only described here;
    // SetPrevThreshold does not check it.
    eng::DebugOption threshold =
        Number("PrevThreshold", DebugCategory, "PrevThreshold", 0, 5.0f, 50.0f, 5.0f);
    threshold.getNumber = [weak] {
        const auto o = weak.lock();
        return o ? o->PrevThreshold() : CommonLibrary::SwipeManager::Settings{}.prevThresholdTemp;
    };
    threshold.setNumber = [weak](float v) {
        if (auto o = weak.lock()) o->SetPrevThreshold(v);
    };
    container->Add(std::move(threshold));
    container->Add(Action("ResetGame", DebugCategory, "シーンリロード", 11, act(&DebugOptions::ResetGame)));

    // The four data actions share priority 5, so that number alone does not order them.
    container->Add(Action("SetCoinMax", DataCategory, "コインMax", 5, act(&DebugOptions::SetCoinMax)));
    container->Add(
        Action("SetPlayCountMax", DataCategory, "プレイ回数Max", 5, act(&DebugOptions::SetPlayCountMax)));
    container->Add(
        Action("ReleaseAllCharas", DataCategory, "全キャラ解放", 5, act(&DebugOptions::ReleaseAllCharas)));
    container->Add(
        Action("DeleteSaveData", DataCategory, "データ消去", 5, act(&DebugOptions::DeleteSaveData)));
    // The container holds only weak pointers, so keeping it does not keep the options alive.
    return container;
}

}  // namespace Skirmora
