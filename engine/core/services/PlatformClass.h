// A handle to one class of the platform side (the notification plug-in's), opened by name, through which
// its static methods are called with 32-bit integer and string arguments. The handle is released when it
// goes, also when a call throws. Headless (and where no backend is set) a call is only traced.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace eng {

using PlatformArg = std::variant<std::int32_t, std::string>;

// A platform call that failed; it reaches the caller after the handle is released.
struct PlatformCallError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What stands behind the handles: the desktop's notification service, or a test's fake.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    // An opaque handle for the class, or nullptr when the class is unknown (the open then throws).
    virtual void* Open(const std::string& className) = 0;
    virtual void CallStatic(void* handle, const std::string& method,
                            const std::vector<PlatformArg>& args) = 0;
    virtual void Release(void* handle) = 0;
};

class PlatformClass {
public:
    // Opens the class; throws PlatformCallError when the backend does not know it.
    explicit PlatformClass(const std::string& className);
    ~PlatformClass();
    PlatformClass(const PlatformClass&) = delete;
    PlatformClass& operator=(const PlatformClass&) = delete;

    // Traces {"event":"notification","class":…,"method":…,"args":[…]} and makes the call; a failure throws.
    void CallStatic(const std::string& method, const std::vector<PlatformArg>& args);

    // The backend every handle uses from now on (nullptr: trace only). The application sets it once.
    static void SetBackend(std::shared_ptr<PlatformBackend> backend);

private:
    std::string className_;
    std::shared_ptr<PlatformBackend> backend_;
    void* handle_ = nullptr;
};

}  // namespace eng
