// Counts heap allocations per steady in-match frame: one headless bot match on the largest field.
// Usage: alloc_bench [FROM TO [SEED]] [--sites]; counts allocations made while frameCount() is in
// [FROM, TO). With --sites it also prints the call stacks that allocate most often in that window.
// The default window lies inside the match of the default seed, after its first bullets have lived their
// whole time (pools and lists are warm); the run reports when a window reaches past the match.
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "app/GameMain.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Time.h"
#include "match/MainGameModel.h"

namespace {
std::atomic<bool> gArmed{false};  // only after main starts, so static initialisers never query the clock
std::int64_t gFrom = 600;
std::int64_t gTo = 900;
std::string gSeed = "1";
std::atomic<long> gCount{0};
bool gSites = false;

// A fixed table of call stacks (no heap use inside operator new); collisions fall into the last slot.
constexpr int DEPTH = 10;
constexpr int SLOTS = 4096;
struct Site {
    void* frames[DEPTH];
    int depth;
    long count;
};
Site gTable[SLOTS];
thread_local bool tInside = false;

void RecordSite() {
    if (tInside) return;
    tInside = true;
    void* frames[DEPTH + 2];
    const int n = backtrace(frames, DEPTH + 2);
    const int depth = n > 2 ? n - 2 : 0;
    std::size_t h = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) h = (h ^ reinterpret_cast<std::size_t>(frames[i + 2])) * 1099511628211ull;
    for (int probe = 0; probe < SLOTS; ++probe) {
        Site& s = gTable[(h + probe) % SLOTS];
        if (s.count == 0) {
            std::memcpy(s.frames, frames + 2, sizeof(void*) * depth);
            s.depth = depth;
        } else if (s.depth != depth || std::memcmp(s.frames, frames + 2, sizeof(void*) * depth) != 0) {
            continue;
        }
        ++s.count;
        break;
    }
    tInside = false;
}

void Count() {
    if (!gArmed.load(std::memory_order_relaxed)) return;
    const auto f = eng::Time::frameCount();
    if (f < gFrom || f >= gTo) return;
    gCount.fetch_add(1, std::memory_order_relaxed);
    if (gSites) RecordSite();
}

void* Allocate(std::size_t size) {
    Count();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Count();
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

void PrintSites() {
    std::vector<Site*> sites;
    for (auto& s : gTable)
        if (s.count > 0) sites.push_back(&s);
    std::sort(sites.begin(), sites.end(), [](Site* a, Site* b) { return a->count > b->count; });
    for (std::size_t i = 0; i < sites.size() && i < 400; ++i) {
        std::fprintf(stderr, "---- %ld allocations\n", sites[i]->count);
        backtrace_symbols_fd(sites[i]->frames, sites[i]->depth, 2);
    }
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sites") == 0)
            gSites = true;
        else
            rest.emplace_back(argv[i]);
    }
    if (rest.size() >= 2) {
        gFrom = std::atoll(rest[0].c_str());
        gTo = std::atoll(rest[1].c_str());
        if (rest.size() >= 3) gSeed = rest[2];
    }
    if (gTo <= gFrom) {
        std::fprintf(stderr, "alloc_bench: the window [%lld, %lld) is empty\n", static_cast<long long>(gFrom),
                     static_cast<long long>(gTo));
        return 2;
    }
    const auto dir = std::filesystem::temp_directory_path() / "skirmora-alloc-bench";
    std::filesystem::remove_all(dir);
    eng::Log::SetQuiet(true);
    std::vector<std::string> args = {"skirmora",   "--headless",  "--bot",
                                     "--field",    "Field/Grand", "--seed",
                                     gSeed,        "--frames",    std::to_string(gTo + 10),
                                     "--data-dir", dir.string()};
    std::vector<char*> cargs;
    for (auto& a : args) cargs.push_back(a.data());
    if (gSites) {
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder before counting starts
    }
    gArmed = true;
    const int code = app::GameMain(static_cast<int>(cargs.size()), cargs.data());
    gArmed = false;
    std::filesystem::remove_all(dir);
    const double perFrame = static_cast<double>(gCount.load()) / static_cast<double>(gTo - gFrom);
    std::printf("frames %lld..%lld: %ld allocations, %.1f per frame (exit code %d)\n",
                static_cast<long long>(gFrom), static_cast<long long>(gTo), gCount.load(), perFrame, code);
    // The match starts near frame 150; still in it after the window means the whole window was play.
    if (!Skirmora::MainGameModel::Instance()->IsInGameState())
        std::printf("alloc_bench: the match had ended before frame %lld: pick a window inside it\n",
                    static_cast<long long>(gTo + 10));
    if (gSites) PrintSites();
    return code;
}
