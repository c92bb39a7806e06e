// The asset store's bookkeeping: catalog look-up, one pending read per address, reference counts.
#include "engine/core/assets/AssetStore.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/assets/AssetCatalog.h"
#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/JsonReader.h"
#include "engine/core/base/Log.h"
#include "engine/core/loop/MainThreadQueue.h"

namespace eng {

// Hands out shared assets by address and wakes the coroutines that asked for them. Begin checks an
// address against the catalog and the registered kinds, then joins or opens its pending Operation,
// whose delivery is posted to the main-thread queue. Deliver builds the object from the bytes a
// worker read, or takes the one already held, adds a reference per live load and resumes those
// loads. A Waiter links one suspended load to that delivery or to its cancellation, whichever
// comes first. The slots, kinds and catalog have no lock, so only the file read may run off the
// main thread.
struct AssetStore::Waiter {
    std::coroutine_handle<> handle;
    std::shared_ptr<void> result;
    std::exception_ptr error;
    // Set once the outcome is fixed and before the task is resumed; delivery and cancellation both
    // skip a waiter that has it.
    bool done = false;
    bool cancelled = false;
    std::uint64_t generation = 0;
};

namespace {
struct ReadResult {
    bool ok = false;
    std::string bytes;
};

// One delivery to every load of an address that is waiting: a file read, or an object already held.
struct Operation {
    AssetStore::AssetInfo info;
    // Copied from the kind when the operation is opened, so registering the kind again does not
    // change a load already pending.
    std::function<std::shared_ptr<void>(const std::string&, const AssetStore::AssetInfo&)> parse;
    std::shared_future<ReadResult> read;
    // Keeps the object alive when its last reference is released between Begin and the delivery.
    std::shared_ptr<void> held;
    std::vector<std::shared_ptr<AssetStore::Waiter>> waiters;
};

struct Slot {
    std::shared_ptr<void> object;
    // Counts completed loads only; a load that is still pending is not in it yet.
    int refs = 0;
    std::shared_ptr<Operation> pending;
};

struct Kind {
    std::type_index type;
    std::function<std::shared_ptr<void>(const std::string&, const AssetStore::AssetInfo&)> parse;
};

std::map<std::string, Kind> gKinds;
std::map<std::string, Slot> gSlots;
// Loads cancelled by their owner whose tasks are still to be resumed (on the next frame).
std::vector<std::shared_ptr<AssetStore::Waiter>> gCancelledWaiting;
AssetCatalog gCatalog;
std::string gCatalogRoot;
bool gCatalogRead = false;
// Bumped by ResetForTests so that deliveries posted before it never touch the next test's state.
std::uint64_t gGeneration = 1;

std::string ReadableName(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter; if it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// The catalog is read again whenever the assets folder changes (tests point it at their own).
const AssetCatalog& Catalog() {
    if (gCatalogRead && gCatalogRoot == AssetPaths::Root()) return gCatalog;
    // Set before the read is tried, so a missing catalog is logged once per root and not again at
    // every look-up.
    gCatalogRead = true;
    gCatalogRoot = AssetPaths::Root();
    // Emptied first, so a failed read leaves no addresses from the previous root behind.
    gCatalog = AssetCatalog();
    std::string text, error;
    if (!AssetPaths::ReadText("catalog.json", text, error)) {
        Log::Error("AssetStore: " + error + "; no address can be loaded");
        return gCatalog;
    }
    std::vector<std::string> problems;
    gCatalog = AssetCatalog::Parse(text, "assets/catalog.json", problems);
    for (const auto& p : problems) Log::Error("AssetStore: " + p);
    return gCatalog;
}

// Runs on a worker thread for loads, so it touches none of the store's globals. An empty file
// counts as read, with empty bytes; a file that cannot be opened leaves ok false.
ReadResult ReadFile(const std::string& path) {
    ReadResult r;
    std::ifstream in(path, std::ios::binary);
    if (!in) return r;
    std::ostringstream ss;
    ss << in.rdbuf();
    r.ok = !in.bad();
    r.bytes = ss.str();
    return r;
}

void Resume(const std::shared_ptr<AssetStore::Waiter>& w) {
    // The handle is taken out before resuming, so a second call for the same waiter does nothing.
    // CancelPending relies on this when a posted resume for the same waiter is still in the queue.
    if (auto h = std::exchange(w->handle, {})) h.resume();
}

void Deliver(const std::shared_ptr<Operation>& op, std::uint64_t generation) {
    if (generation != gGeneration) return;
    const std::string& address = op->info.address;
    Slot& slot = gSlots[address];
    // Cleared before parsing and resuming, so a load started from there opens its own operation
    // instead of joining one whose waiters are already collected. The comparison spares a newer
    // operation, opened after CancelPending dropped this one.
    if (slot.pending == op) slot.pending.reset();

    std::vector<std::shared_ptr<AssetStore::Waiter>> live;
    for (auto& w : op->waiters)
        if (!w->done) live.push_back(w);
    // Every load of it was cancelled: the file is dropped unbuilt and nothing is held.
    if (live.empty()) return;

    std::shared_ptr<void> object = op->held;
    std::exception_ptr error;
    if (!object) {
        ReadResult read = op->read.get();  // waits here only if the worker is slower than a frame
        const std::string where = "asset \"" + address + "\" (assets/" + op->info.file + ")";
        if (!read.ok) {
            error = std::make_exception_ptr(AssetLoadError(address, "cannot read " + where));
        } else {
            try {
                object = op->parse(read.bytes, op->info);
                if (!object) throw std::runtime_error("the parser built nothing");
            } catch (const std::exception& e) {
                error = std::make_exception_ptr(
                    AssetLoadError(address, where + " could not be built: " + e.what()));
            }
        }
    }
    if (!error) {
        // Also puts a held object back if it was released while this delivery was pending. With 2
        // references and three waiters, one of them cancelled, refs becomes 4.
        slot.object = object;
        slot.refs += static_cast<int>(live.size());
    }
    // Every waiter gets its outcome before the first is resumed: a resumed task may cancel
    // another's token, and that callback must find it done.
    for (auto& w : live) {
        w->done = true;
        if (error)
            w->error = error;
        else
            w->result = object;
    }
    // Resuming may start new loads or release this one; the slot reference is not used after this.
    for (auto& w : live) Resume(w);
}
}  // namespace

void AssetStore::RegisterErased(const std::string& kind, std::type_index type, ErasedParser parse) {
    // Kind has no default constructor because of its type_index, so operator[] could not be used
    // here.
    gKinds.insert_or_assign(kind, Kind{type, std::move(parse)});
}

bool AssetStore::HasKind(const std::string& kind) { return gKinds.count(kind) > 0; }

std::string AssetStore::KindOf(const std::string& address) {
    const AssetCatalog::Entry* entry = Catalog().Find(address);
    return entry ? entry->kind : std::string();
}

namespace {
bool gChecking = false;
}  // namespace

bool AssetStore::Checking() { return gChecking; }

bool AssetStore::CheckCatalog(std::string& problem) {
    struct CheckingScope {
        // The destructor clears the flag on every way out, early returns and exceptions included.
        CheckingScope() { gChecking = true; }
        ~CheckingScope() { gChecking = false; }
    } checking;
    std::string text;
    if (!AssetPaths::ReadText("catalog.json", text, problem)) return false;
    std::vector<std::string> problems;
    // Parsed into a local, so the check neither uses nor replaces the cached catalog. Unlike
    // Catalog, which logs problems and carries on, it fails on the first one.
    const AssetCatalog catalog = AssetCatalog::Parse(text, "assets/catalog.json", problems);
    if (!problems.empty()) {
        problem = problems.front();
        return false;
    }
    for (const auto& [address, entry] : catalog.Entries()) {
        const std::string file = "assets/" + entry.file;
        auto kind = gKinds.find(entry.kind);
        if (kind == gKinds.end()) {
            problem = "assets/catalog.json: asset \"" + address + "\" is of kind \"" + entry.kind +
                      "\", which no parser is registered for";
            return false;
        }
        ReadResult read = ReadFile(AssetPaths::Path(entry.file));
        if (!read.ok) {
            problem = file + ": cannot read the file of asset \"" + address + "\"";
            return false;
        }
        try {
            if (!kind->second.parse(read.bytes, AssetInfo{address, entry.kind, entry.file}))
                throw std::runtime_error("the parser built nothing");
        } catch (const std::exception& e) {
            const std::string place = JsonReader::Place(read.bytes, e.what());
            problem = file + (place.empty() ? "" : " " + place) + ": asset \"" + address + "\": " + e.what();
            return false;
        }
    }
    return true;
}

// Runs inside the Load coroutine, so what it throws is stored in the task and surfaces when that
// is awaited, not at the call to Load.
std::shared_ptr<AssetStore::Waiter> AssetStore::Begin(const std::string& address, std::type_index type,
                                                      const CancellationToken& token) {
    if (token.IsCancellationRequested()) throw OperationCanceledException();
    const AssetCatalog::Entry* entry = Catalog().Find(address);
    if (!entry)
        throw AssetLoadError(address, "no asset at address \"" + address + "\" in assets/catalog.json");
    auto kind = gKinds.find(entry->kind);
    if (kind == gKinds.end())
        throw AssetLoadError(address, "asset \"" + address + "\" is of kind \"" + entry->kind +
                                          "\", which no parser is registered for");
    // Load casts the void pointer to T unchecked, so the types must match exactly; asking for a
    // base class of the registered type is refused too.
    if (kind->second.type != type)
        throw AssetLoadError(address, "asset \"" + address + "\" is a " + entry->kind + " (" +
                                          ReadableName(kind->second.type) + "), not the requested " +
                                          ReadableName(type));

    auto waiter = std::make_shared<Waiter>();
    waiter->generation = gGeneration;
    Slot& slot = gSlots[address];
    // Later loads of the address join the pending operation: three loads before the delivery cost
    // one read and one parse.
    if (!slot.pending) {
        auto op = std::make_shared<Operation>();
        op->info = AssetInfo{address, entry->kind, entry->file};
        op->parse = kind->second.parse;
        if (slot.object) {
            op->held = slot.object;
        } else {
            op->read = std::async(std::launch::async, ReadFile, AssetPaths::Path(entry->file)).share();
        }
        slot.pending = op;
        // Posted from the main thread, so it runs at step 2 of the next frame whatever the worker's
        // speed: the frame a load completes on never depends on thread timing, and replays stay equal.
        MainThreadQueue::Post([op, generation = gGeneration] { Deliver(op, generation); });
    }
    slot.pending->waiters.push_back(waiter);

    // The callback holds the waiter weakly, so a long-lived token does not keep finished loads
    // alive.
    token.Register([weak = std::weak_ptr<Waiter>(waiter)] {
        auto w = weak.lock();
        if (!w || w->done) return;
        w->done = true;
        w->cancelled = true;
        // The owner is being destroyed right now; its task ends on the next frame, not inside that.
        gCancelledWaiting.push_back(w);
        MainThreadQueue::Post([w] {
            std::erase(gCancelledWaiting, w);
            if (w->generation == gGeneration) Resume(w);
        });
    });
    return waiter;
}

bool AssetStore::Awaiter::await_ready() const noexcept { return false; }
void AssetStore::Awaiter::await_suspend(std::coroutine_handle<> h) const noexcept { waiter->handle = h; }
std::shared_ptr<void> AssetStore::Awaiter::await_resume() const {
    // Runs as the task resumes; the exception thrown here comes out of the co_await in Load and
    // ends that task.
    if (waiter->cancelled) throw OperationCanceledException();
    if (waiter->error) std::rethrow_exception(waiter->error);
    return waiter->result;
}

void AssetStore::Release(const std::shared_ptr<void>& object) {
    if (object) {
        // Finds the slot by pointer, as the caller passes no address. With 2 references the first
        // release leaves 1 and the object stays; the second empties the slot but leaves its entry
        // in the map. A null object goes straight to the warning.
        for (auto& [address, slot] : gSlots) {
            if (slot.object.get() != object.get()) continue;
            if (--slot.refs <= 0) {
                slot.refs = 0;
                slot.object.reset();
            }
            return;
        }
    }
    Log::Warning("AssetStore: release of an object the store does not hold");
}

int AssetStore::ReferenceCount(const std::string& address) {
    // Uses find rather than operator[], so that asking about an address does not create a slot for
    // it.
    auto it = gSlots.find(address);
    return it == gSlots.end() ? 0 : it->second.refs;
}

bool AssetStore::IsHeld(const std::string& address) {
    auto it = gSlots.find(address);
    return it != gSlots.end() && it->second.object != nullptr;
}

void AssetStore::CancelPending() {
    // Waiters are collected first and resumed after the loop, as a resumed task may load or
    // release and so change the slots being walked.
    std::vector<std::shared_ptr<Waiter>> waiting;
    for (auto& [address, slot] : gSlots) {
        if (!slot.pending) continue;
        for (auto& w : slot.pending->waiters)
            if (!w->done) waiting.push_back(w);
        // The delivery already posted still runs, but finds each of its waiters done and returns
        // without building anything.
        slot.pending.reset();
    }
    for (auto& w : waiting) {
        w->done = true;
        w->cancelled = true;
    }
    for (auto& w : waiting) Resume(w);
    // Cancelled ones whose next frame will not come.
    const std::vector<std::shared_ptr<Waiter>> cancelled = std::move(gCancelledWaiting);
    gCancelledWaiting.clear();
    for (const auto& w : cancelled) Resume(w);
}

void AssetStore::ResetForTests() {
    ++gGeneration;
    gCancelledWaiting.clear();
    gSlots.clear();
    gCatalog = AssetCatalog();
    // Forces the catalog to be read again even if the assets root stays the same.
    gCatalogRead = false;
}

}  // namespace eng
