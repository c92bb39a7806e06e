// Component base: enable/disable bookkeeping and the readable type name used by the object listing.
#include "engine/core/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/World.h"

namespace eng {

// Keeps a component's cached active flag and its running state in step with its enabled flag and
// its owner. A change refreshes the flag first, then SwitchRunning compares the wanted state with
// the last hook called, so repeated requests do nothing.
Component::~Component() { World::Unregister(this); }

void Component::RefreshActiveAndEnabled() {
    activeAndEnabled_ = enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshActiveAndEnabled();
    SwitchRunning(isActiveAndEnabled());
}

void Component::SwitchRunning(bool run) {
    if (run && !enabledCalled_) {
        World::StartRunning(this);
        OnEnable();
    } else if (!run && enabledCalled_) {
        World::StopRunning(this);
        OnDisable();
    }
}

std::string Component::TypeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangler allocates with malloc, so the buffer is freed here, after the copy; on failure
    // it is null, which free accepts.
    std::free(demangled);
    return name;
}

}  // namespace eng
