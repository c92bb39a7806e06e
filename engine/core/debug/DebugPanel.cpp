// The registry behind the debug panel, and the trace of what a tester or a script did with it.
#include "engine/core/debug/DebugPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/base/Trace.h"

namespace eng {
namespace {
bool gStarted = false;
std::vector<std::shared_ptr<const DebugOptionsContainer>> gContainers;
}  // namespace

void DebugPanel::Start() { gStarted = true; }
bool DebugPanel::IsStarted() { return gStarted; }

void DebugPanel::AddToggleContainer(const std::string& containerName, DebugOption toggle) {
    toggle.kind = DebugOption::Kind::Toggle;
    auto container = std::make_shared<DebugOptionsContainer>(containerName);
    container->Add(std::move(toggle));
    AddOptionsContainer(std::move(container));
}

void DebugPanel::AddOptionsContainer(std::shared_ptr<const DebugOptionsContainer> container) {
    if (!container) return;
    for (auto& c : gContainers)
        if (c->name() == container->name()) {
            c = std::move(container);
            return;
        }
    gContainers.push_back(std::move(container));
}

void DebugPanel::RemoveOptionsContainer(const std::string& name) {
    std::erase_if(gContainers, [&](const auto& c) { return c->name() == name; });
}

const std::vector<std::shared_ptr<const DebugOptionsContainer>>& DebugPanel::Containers() {
    return gContainers;
}

std::vector<DebugOptionsContainer::Category> DebugPanel::ByCategory() {
    std::vector<const DebugOption*> all;
    for (const auto& c : gContainers)
        for (const DebugOption& o : c->options()) all.push_back(&o);
    return DebugOptionsContainer::Group(all);
}

const DebugOption* DebugPanel::Find(const std::string& member) {
    for (const auto& c : gContainers)
        if (const DebugOption* o = c->Find(member)) return o;
    return nullptr;
}

void DebugPanel::Press(const DebugOption& option) {
    Trace::Emit("debug", {{"option", option.member}});
    if (option.invoke) option.invoke();
}

float DebugPanel::SetNumber(const DebugOption& option, float value) {
    const float v = option.Snap(value);
    // Milliunits, as the trace writes game time: a float's 0.1 would print as 0.10000000149011612.
    Trace::Emit("debug",
                {{"option", option.member}, {"value", std::round(static_cast<double>(v) * 1000.0) / 1000.0}});
    if (option.setNumber) option.setNumber(v);
    return v;
}

void DebugPanel::SetToggle(const DebugOption& option, bool on) {
    Trace::Emit("debug", {{"option", option.member}, {"value", on}});
    if (option.setToggle) option.setToggle(on);
}

void DebugPanel::ResetForTests() {
    gStarted = false;
    gContainers.clear();
}

}  // namespace eng
