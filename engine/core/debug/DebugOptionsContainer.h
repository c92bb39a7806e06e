// A named set of debug options, as one options object registers it with the debug panel.
#pragma once
#include <string>
#include <vector>

#include "engine/core/debug/DebugOption.h"

namespace eng {

class DebugOptionsContainer {
public:
    explicit DebugOptionsContainer(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    void Add(DebugOption option) { options_.push_back(std::move(option)); }
    const std::vector<DebugOption>& options() const { return options_; }
    // The option with this member name, or nullptr.
    const DebugOption* Find(const std::string& member) const;

    struct Category {
        std::string name;
        std::vector<const DebugOption*> options;  // by sort priority, then in the order they were added
    };
    // Categories in the order their first option was added; empty categories are not listed.
    std::vector<Category> ByCategory() const;
    // The same listing over options gathered from several containers, in the order given.
    static std::vector<Category> Group(const std::vector<const DebugOption*>& options);

private:
    std::string name_;
    std::vector<DebugOption> options_;
};

}  // namespace eng
