// The game's analytics: the boot event and three kinds of play data (rank, play count, unlock), sent as
// plain strings through the analytics layer once its readiness check has said "available".
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "common/SingletonClass.h"
#include "engine/core/services/AnalyticsSdk.h"

namespace Skirmora {

class MetricsManager : public CommonLibrary::SingletonClass<MetricsManager> {
public:
    // The event names; the member's name is what is sent, never the number.
    enum class Category : std::int32_t { Boot = 1, PlayData = 2 };
    // The parameter names, sent the same way.
    enum class ParameterName : std::int32_t { PlayCount = 1, Rank = 2, CharaRelease = 3 };
    static const char* NameOf(Category category);
    static const char* NameOf(ParameterName name);

    // Written once, by the check's thread; read anywhere.
    bool IsInitialized() const { return isInitialized.load(); }

    // Starts the readiness check; `onInitialized` runs on the check's thread if analytics is available.
    void Initialize(std::function<void()> onInitialized);
    void SendBootEvent();
    void SendRankEvent(int rank);
    void SendPlayCountEvent(int playCount);
    void SendCharaReleaseEvent(int charaId);

    // Back to "never initialised" with no analytics layer (between tests).
    void ResetForTests();

private:
    friend class CommonLibrary::SingletonClass<MetricsManager>;
    MetricsManager() = default;
    void SendPlayData(ParameterName name, int value);

    std::atomic<bool> isInitialized{false};
    std::unique_ptr<eng::AnalyticsSdk> sdk;
    // The layer's handle, kept once the check said "available".
    eng::AnalyticsSdk* metricsApp = nullptr;
};

}  // namespace Skirmora
