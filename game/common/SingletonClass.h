// Base of the run's plain (non-scene) managers: one instance per type, made on first use and never freed.
#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/base/Log.h"

namespace CommonLibrary {

template <typename T>
class SingletonClass {
public:
    // None only when T could not be made; the next call tries again.
    static T* Instance() {
        if (instance == nullptr) {
            try {
                instance = new T();
            } catch (...) {
                // A manager that cannot be made is reported, not fatal: callers see none.
                instance = nullptr;
            }
        }
        if (instance == nullptr) eng::Log::Error(FullTypeName() + "is nothing");
        return instance;
    }

    // The readable, namespace-qualified name ("Skirmora::MainGameModel") the error line starts with.
    static std::string FullTypeName() {
        const char* mangled = typeid(T).name();
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
        return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
    }

protected:
    SingletonClass() = default;
    ~SingletonClass() = default;

private:
    // Deliberately leaked: the instance outlives every scene and is still valid at exit.
    static inline T* instance = nullptr;
};

}  // namespace CommonLibrary
