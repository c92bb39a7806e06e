// Opening, calling and releasing platform classes.
#include "engine/core/services/PlatformClass.h"

#include "engine/core/base/Trace.h"

namespace eng {
namespace {
// Null until SetBackend is called; handles opened while it is null only trace their calls.
std::shared_ptr<PlatformBackend> gBackend;
}

void PlatformClass::SetBackend(std::shared_ptr<PlatformBackend> backend) { gBackend = std::move(backend); }

// Takes its own share of the backend, so a later SetBackend neither destroys it under this handle
// nor sends the release to another one.
PlatformClass::PlatformClass(const std::string& className) : className_(className), backend_(gBackend) {
    if (!backend_) return;
    handle_ = backend_->Open(className);
    // A throw here skips the destructor, and there is no handle to release.
    if (!handle_) throw PlatformCallError("no platform class " + className);
}

PlatformClass::~PlatformClass() {
    if (backend_ && handle_) backend_->Release(handle_);
}

void PlatformClass::CallStatic(const std::string& method, const std::vector<PlatformArg>& args) {
    Json list = Json::array();
    for (const auto& a : args) {
        if (const auto* i = std::get_if<std::int32_t>(&a))
            list.push_back(*i);
        else
            list.push_back(std::get<std::string>(a));
    }
    // Traced before the call, so a call that throws still leaves its line.
    Trace::Emit("notification", {{"class", className_}, {"method", method}, {"args", list}});
    if (backend_) backend_->CallStatic(handle_, method, args);
}

}  // namespace eng
