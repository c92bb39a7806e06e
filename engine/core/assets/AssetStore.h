// Assets loaded by address: the file is read on a worker thread and built on the main thread a frame
// later; the store keeps one object per address while loads of it are not yet released.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/core/assets/AssetLoadError.h"
#include "engine/core/async/Cancellation.h"
#include "engine/core/async/Task.h"

namespace eng {

class AssetStore {
public:
    // What a parser is told about the asset it builds.
    struct AssetInfo {
        std::string address;
        std::string kind;
        std::string file;  // relative to the assets folder
    };
    template <class T>
    using Parser = std::function<std::shared_ptr<T>(const std::string& bytes, const AssetInfo& info)>;

    // Teaches the store to build the catalog's `kind` as a T. A parser runs on the main thread and
    // reports a bad file by throwing; registering a kind again replaces its parser.
    template <class T>
    static void RegisterKind(const std::string& kind, Parser<T> parse) {
        RegisterErased(kind, typeid(T),
                       [parse = std::move(parse)](const std::string& bytes, const AssetInfo& info) {
                           return std::static_pointer_cast<void>(parse(bytes, info));
                       });
    }
    static bool HasKind(const std::string& kind);
    // The catalog's kind for `address`, or "" when the catalog has no such address.
    static std::string KindOf(const std::string& address);

    // Reads and builds every catalog entry now, on this thread, and keeps nothing; a problem in the
    // catalog itself counts too. False with `problem` naming the file (and the line and column where
    // the parser's message points into it) of the first entry, in address order, that fails. Start-up
    // runs it so that a broken file stops the game before any scene needs it.
    static bool CheckCatalog(std::string& problem);
    // True while CheckCatalog builds the entries: a parser may then check what it would otherwise build
    // in full (a sound file by its header), as nothing it returns is kept.
    static bool Checking();

    // Loads the asset at `address` as a T. Never completes at once: a fresh load completes at step 2
    // of the next frame (the read runs on a worker meanwhile), as does a load of an address already
    // held. Fails with AssetLoadError naming the address (unknown address, kind not registered, T not
    // the kind's type, file unreadable, parser failure) and with OperationCanceledException when
    // `token` fires first; a cancelled or failed load holds nothing.
    template <class T>
    static Task<std::shared_ptr<T>> Load(std::string address, CancellationToken token = {}) {
        std::shared_ptr<Waiter> waiter = Begin(address, typeid(T), token);
        // The awaiter holds a plain pointer: the named local keeps the waiter alive across the wait, and
        // a temporary with an owning member is where coroutine code generation has been unreliable.
        std::shared_ptr<void> object = co_await Awaiter{waiter.get()};
        co_return std::static_pointer_cast<T>(object);
    }

    // Gives back one completed load of the address that returned `object`; when none remain the store
    // lets the object go (it is freed once nobody else shares it). An object the store does not hold
    // is ignored with a warning.
    static void Release(const std::shared_ptr<void>& object);
    // Completed loads of `address` not yet released (0 for an address never loaded).
    static int ReferenceCount(const std::string& address);
    static bool IsHeld(const std::string& address);

    // Drops every held object, pending load and registered kind, and forgets the catalog (between
    // tests). Pending loads are abandoned without resuming their tasks.
    static void ResetForTests();
    // Ends every load still waiting for its file as cancelled, resuming its task so that it unwinds
    // (the loop's shutdown: a task left suspended there would never free its frame).
    static void CancelPending();

    struct Waiter;

private:
    using ErasedParser = std::function<std::shared_ptr<void>(const std::string&, const AssetInfo&)>;
    static void RegisterErased(const std::string& kind, std::type_index type, ErasedParser parse);
    static std::shared_ptr<Waiter> Begin(const std::string& address, std::type_index type,
                                         const CancellationToken& token);

    struct Awaiter {
        Waiter* waiter;
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> h) const noexcept;
        std::shared_ptr<void> await_resume() const;
    };
};

}  // namespace eng
