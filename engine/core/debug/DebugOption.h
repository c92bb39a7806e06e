// One member an options object hands to the debug panel: where it is listed, how it is edited, what it does.
#pragma once
#include <functional>
#include <string>

namespace eng {

struct DebugOption {
    enum class Kind { Number, Toggle, Action };

    Kind kind = Kind::Action;
    std::string member;       // the member's own name; scripts call the option by it
    std::string category;     // the panel's group
    std::string displayName;  // the label the tester reads
    int sortPriority = 0;     // lower first within the category
    // Numbers only: the slider's range and step.
    float minimum = 0.0f;
    float maximum = 0.0f;
    float increment = 0.0f;

    std::function<float()> getNumber;
    std::function<void(float)> setNumber;
    std::function<bool()> getToggle;
    std::function<void(bool)> setToggle;
    std::function<void()> invoke;

    // A number brought into the range and onto the nearest step counted from the minimum, so a slider
    // dragged anywhere lands on a value the option offers.
    float Snap(float value) const;
};

}  // namespace eng
