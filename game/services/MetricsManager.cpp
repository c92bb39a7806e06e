// Sending the four analytics events; every value is an integer written as decimal text.
#include "services/MetricsManager.h"

#include <string>

#include "engine/core/services/ServiceSettings.h"

namespace Skirmora {

// Turns game events into named analytics calls once the SDK's dependency check has passed.
// Initialize creates the SDK and starts the check, whose callback opens the gate that both send
// methods test. The rank, play count and character events all go through SendPlayData.
const char* MetricsManager::NameOf(Category category) {
    return category == Category::Boot ? "Boot" : "PlayData";
}

const char* MetricsManager::NameOf(ParameterName name) {
    switch (name) {
        case ParameterName::PlayCount:
            return "PlayCount";
        case ParameterName::Rank:
            return "Rank";
        case ParameterName::CharaRelease:
            return "CharaRelease";
    }
    // Reached only by a value outside the enum, which is then logged under the play count name.
    return "PlayCount";
}

void MetricsManager::Initialize(std::function<void()> onInitialized) {
    const eng::ServiceSettings& settings = eng::ServiceSettings::Current();
    sdk = std::make_unique<eng::AnalyticsSdk>(settings.dataDir, !settings.analyticsDisabled);
    // A plain pointer for the callback to keep; `sdk` remains the owner, so it is valid until
    // ResetForTests.
    eng::AnalyticsSdk* layer = sdk.get();
    sdk->CheckAndFixDependenciesAsync([this, layer, onInitialized](eng::DependencyStatus status) {
        // Anything but "available" leaves the manager uninitialised for the run: every event is dropped.
        if (status != eng::DependencyStatus::Available) return;
        // Assigned before the flag, because the send methods use this pointer once the flag lets
        // them through.
        metricsApp = layer;
        isInitialized = true;
        if (onInitialized) onInitialized();
    });
}

void MetricsManager::SendBootEvent() {
    // Events sent before the check has passed are dropped, not queued for later.
    if (!IsInitialized()) return;
    metricsApp->LogEvent(NameOf(Category::Boot));
}

void MetricsManager::SendPlayData(ParameterName name, int value) {
    if (!IsInitialized()) return;
    // SendRankEvent(3), for example, logs "PlayData" with the parameter "Rank" and the text "3".
    metricsApp->LogEvent(NameOf(Category::PlayData), NameOf(name), std::to_string(value));
}

void MetricsManager::SendRankEvent(int rank) { SendPlayData(ParameterName::Rank, rank); }
void MetricsManager::SendPlayCountEvent(int playCount) { SendPlayData(ParameterName::PlayCount, playCount); }
void MetricsManager::SendCharaReleaseEvent(int charaId) {
    SendPlayData(ParameterName::CharaRelease, charaId);
}

void MetricsManager::ResetForTests() {
    // Waits first, because the check's callback writes to this object and uses the SDK. Only then
    // can the fields be cleared and the SDK destroyed.
    if (sdk) sdk->WaitForCheck();
    isInitialized = false;
    metricsApp = nullptr;
    sdk.reset();
}

}  // namespace Skirmora
