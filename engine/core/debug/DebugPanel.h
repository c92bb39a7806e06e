// What the in-game debug panel shows: the registered options containers, and whether the panel was started.
// The panel itself is drawn by the window backend of development builds; headless runs and scripts reach
// the same options through here.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug/DebugOptionsContainer.h"

namespace eng {

class DebugPanel {
public:
    // The game starts the panel once, in development builds only; a backend without a panel ignores it.
    static void Start();
    static bool IsStarted();

    // A container with the same name replaces the earlier one.
    static void AddOptionsContainer(std::shared_ptr<const DebugOptionsContainer> container);
    // Registers a container holding one on/off switch (the kind other subsystems hand the panel).
    static void AddToggleContainer(const std::string& containerName, DebugOption toggle);
    static void RemoveOptionsContainer(const std::string& name);
    static const std::vector<std::shared_ptr<const DebugOptionsContainer>>& Containers();
    // Every registered option, containers in registration order, grouped as the panel lists them.
    static std::vector<DebugOptionsContainer::Category> ByCategory();
    // The first registered option with this member name, or nullptr.
    static const DebugOption* Find(const std::string& member);

    // The three ways the panel (or a script) uses an option; each leaves a "debug" trace line.
    static void Press(const DebugOption& option);
    // Sets the value brought into the option's range and step; returns the value set.
    static float SetNumber(const DebugOption& option, float value);
    static void SetToggle(const DebugOption& option, bool on);

    static void ResetForTests();
};

}  // namespace eng
