// The options a tester changes through the debug panel: game speed, swipe threshold, scene reload and the
// saved data.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/debug/DebugOptionsContainer.h"
#include "engine/core/debug/PropertyChanged.h"

namespace Skirmora {

class DebugOptions : public eng::NotifyPropertyChanged {
public:
    static constexpr const char* GeneralCategory = "General";
    static constexpr const char* DebugCategory = "Debug";
    // Reserved for options about the device the game runs on; none yet.
    static constexpr const char* DeviceCategory = "Device";
    static constexpr const char* DataCategory = "Data";
    static constexpr const char* PerformanceCheckCategory = "■パフォーマンスチェック用■";
    // The name the options are registered under with the panel.
    static constexpr const char* CONTAINER_NAME = "DebugOptions";

    // The instance made after the first scene load; nullptr before.
    static DebugOptions* Current();
    // The run's start-up hook: a new instance becomes Current and is registered with the panel.
    static void RegisterAfterSceneLoad();
    // The scene reload lives above this folder; the game's setup hands it in. Without it ResetGame does
    // nothing.
    static inline std::function<void()> reloadMainGame;

    // The engine's global time scale (1 = normal speed).
    float TimeScale() const;
    void SetTimeScale(float scale);
    void ShowBanner() {}
    void HideBanner() {}
    // Screen pixels the swipe's trailing point lets the finger stray (the swipe manager of the match;
    // without one the value it starts with, and setting changes nothing).
    float PrevThreshold() const;
    void SetPrevThreshold(float pixels);
    // Changes to the main game scene; does not wait for it.
    void ResetGame();
    void SetCoinMax();
    void SetPlayCountMax();
    void ReleaseAllCharas();
    // Empties the store; the records in memory stay and the next save writes them back.
    void DeleteSaveData();

    eng::PropertyChangedEvent& PropertyChanged() override { return propertyChanged; }

    // The members above with their category, display name, order, range and step, for the panel.
    static std::shared_ptr<eng::DebugOptionsContainer> Describe(const std::shared_ptr<DebugOptions>& options);

protected:
    void OnPropertyChanged(const std::string& propertyName) { propertyChanged.Raise(this, propertyName); }

private:
    eng::PropertyChangedEvent propertyChanged;
};

}  // namespace Skirmora
