// The tracking-consent step. This build never asks: Initialize completes at once.
#pragma once
#include <functional>

#include "engine/core/scene/Component.h"

namespace CommonLibrary {

class ATTManager : public eng::Component {
public:
    // Not set by this build; a build that asks for consent would set it before the prompt.
    std::function<void()> onIOSCompleted;

    // Made on first use from the "ATTManager" template, named "ATTManager", kept across scene loads.
    static ATTManager* Instance();
    static void RegisterTemplate();

    // Runs `onCompleted` at once: no prompt delays the start-up on this platform.
    void Initialize(std::function<void()> onCompleted);
    // Where the platform side reports the player's answer (addressed by the object's name).
    void OnTrackingAnswered();

    void OnDestroy() override;
};

}  // namespace CommonLibrary
