// The frame loop; see Loop.h for the order. Nothing here allocates once the callback lists are warm.
#include "engine/core/loop/Loop.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "engine/core/anim/Animator.h"
#include "engine/core/assets/AssetStore.h"
#include "engine/core/audio/Audio.h"
#include "engine/core/base/Time.h"
#include "engine/core/debug/DebugPanel.h"
#include "engine/core/loop/MainThreadQueue.h"
#include "engine/core/loop/Scheduler.h"
#include "engine/core/physics/Physics.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/scene/World.h"
#include "engine/core/ui/EventSystem.h"

namespace eng {
namespace {
struct Callback {
    std::function<void()> fn;
    bool alive = true;
    std::uint64_t id = 0;
};
// Read by every entry that has no condition of its own, and by ended ones, so a pass looks at neither
// an ended callback nor the flag of whatever owned it.
const bool ALWAYS = true;
const bool NEVER = false;
struct Entry {
    std::shared_ptr<Callback> callback;
    // The callback is passed over while this reads false: a pass over switched-off entries reads only
    // their flags, which sit side by side in gSwitches.
    const bool* runs = &ALWAYS;
    // How many entries from this one on have their flags in consecutive bytes (callbacks switched by one
    // owner kind, added one after the other: a pool's bullets), so a pass reads eight switched-off ones
    // at once. An ended entry keeps its place in a span of the others: its old flag byte stays, never
    // reused, and an ended entry is passed over whatever that byte reads.
    std::uint32_t span = 1;
};
// The flags of switched callbacks, a byte each and never reused, so an owner that writes its flag late
// switches nothing else; a deque keeps each in place as more are added.
std::deque<bool> gSwitches;
struct PhaseList {
    std::vector<Entry> items;
    bool dirty = false;
};
PhaseList gPhases[7];

bool Switched(const Entry& e) { return e.runs != &ALWAYS && e.runs != &NEVER; }
bool Adjacent(const Entry& a, const Entry& b) {
    return Switched(a) && Switched(b) &&
           reinterpret_cast<std::uintptr_t>(a.runs) + 1 == reinterpret_cast<std::uintptr_t>(b.runs);
}
// Works the spans out again from the last entry back to the first; after an entry was added at the end,
// only as far back as they change.
void Respan(std::vector<Entry>& items, bool onlyAdded) {
    for (std::size_t k = items.size(); k-- > 0;) {
        const bool joined = k + 1 < items.size() && Adjacent(items[k], items[k + 1]);
        const std::uint32_t span = joined ? items[k + 1].span + 1 : 1;
        if (onlyAdded && span == items[k].span && k + 1 < items.size()) break;
        items[k].span = span;
    }
}
std::uint64_t gNextId = 1;
std::function<void()> gInput, gPhysics, gRender;
double gAccumulator = 0;
bool gPresentationSkipped = false;

void RunPhase(FramePhase phase) {
    PhaseList& list = gPhases[static_cast<int>(phase)];
    const size_t n = list.items.size();
    size_t i = 0;
    for (;;) {
        // A callback may add to the list and move its storage, so where it is and how long are read again
        // after each call; between calls the switched-off entries (the bullets in their pool) are passed
        // over reading only their flags.
        const size_t end = std::min(n, list.items.size());
        const Entry* items = list.items.data();
        while (i < end && !*items[i].runs) {
            if (items[i].span >= 8 && i + 8 <= end) {
                std::uint64_t eight;
                std::memcpy(&eight, items[i].runs, sizeof eight);
                if (eight == 0) {
                    i += 8;
                    continue;
                }
                // Straight on to the first byte that reads on: the ones before it are off (this entry's own
                // among them, so it moves at least one on). That entry's own flag is read next, as it may
                // have ended since.
                if constexpr (std::endian::native == std::endian::little) {
                    i += static_cast<std::size_t>(std::countr_zero(eight) / 8);
                    continue;
                }
            }
            ++i;
        }
        if (i >= end) break;
        // The callbacks themselves stay put until the compaction below: a plain pointer will do (no shared
        // count touched per callback and frame).
        Callback* cb = items[i].callback.get();
        ++i;
        if (cb->alive) cb->fn();
    }
    if (list.dirty) {
        std::erase_if(list.items, [](const Entry& e) { return !e.callback->alive; });
        Respan(list.items, false);
        list.dirty = false;
    }
}
}  // namespace

Subscription Loop::AddCallback(FramePhase phase, std::function<void()> fn) {
    auto cb = std::make_shared<Callback>();
    cb->fn = std::move(fn);
    cb->id = gNextId++;
    PhaseList* list = &gPhases[static_cast<int>(phase)];
    list->items.push_back(Entry{cb, &ALWAYS});
    std::weak_ptr<Callback> weak = cb;
    return Subscription([weak, list] {
        if (auto c = weak.lock()) {
            // The callback may be the one running now: its captures live until the list is compacted.
            c->alive = false;
            list->dirty = true;
        }
    });
}

Loop::SwitchedCallback Loop::AddSwitchedCallback(FramePhase phase, std::function<void()> fn) {
    bool* running = &gSwitches.emplace_back(false);
    auto cb = std::make_shared<Callback>();
    cb->fn = std::move(fn);
    cb->id = gNextId++;
    PhaseList* list = &gPhases[static_cast<int>(phase)];
    list->items.push_back(Entry{cb, running});
    Respan(list->items, true);
    std::weak_ptr<Callback> weak = cb;
    Subscription subscription([weak, list] {
        if (auto c = weak.lock()) {
            c->alive = false;
            list->dirty = true;
            // Passed over until the list is compacted, whatever its owner still writes to the flag; a span
            // that begins here reads from here no more.
            for (Entry& e : list->items)
                if (e.callback == c) {
                    e.runs = &NEVER;
                    e.span = 1;
                }
        }
    });
    return {std::move(subscription), running};
}

void Loop::SetPresentationSkipped(bool skipped) { gPresentationSkipped = skipped; }
bool Loop::presentationSkipped() { return gPresentationSkipped; }

void Loop::SetInputHook(std::function<void()> hook) { gInput = std::move(hook); }
void Loop::SetPhysicsStepHook(std::function<void()> hook) { gPhysics = std::move(hook); }
void Loop::SetRenderHook(std::function<void()> hook) { gRender = std::move(hook); }

void Loop::Frame(float unscaledDelta) {
    MainThreadQueue::MarkMainThread();
    unscaledDelta = std::clamp(unscaledDelta, 0.0f, 1.0f / 3.0f);
    Time::BeginFrame(unscaledDelta);

    // 1. input
    if (gInput) gInput();
    EventSystem::ProcessTouches();
    // 2. main-thread queue
    MainThreadQueue::Drain();
    // 3. physics steps
    gAccumulator += static_cast<double>(unscaledDelta) * Time::timeScale();
    const double step = Time::fixedDeltaTime();
    while (gAccumulator + 1e-9 >= step) {
        gAccumulator -= step;
        Time::EnterFixedStep();
        World::RunFixedUpdate();
        RunPhase(FramePhase::FixedUpdate);
        Scheduler::RunFixedStep();
        if (gPhysics)
            gPhysics();
        else
            Physics::Step();
        RunPhase(FramePhase::AfterPhysicsStep);
        Time::LeaveFixedStep();
    }
    // 4. update
    World::RunStarts();
    World::RunUpdate();
    RunPhase(FramePhase::Update);
    Scheduler::RunUpdate();
    // 5. animators, then late update
    Animator::AdvanceAll();
    RunPhase(FramePhase::Animate);
    World::RunLateUpdate();
    RunPhase(FramePhase::LateUpdate);
    // Sound moves on the frame's real time, after the frame's game code has started and stopped sources.
    Audio::Update(unscaledDelta);
    // 6. render
    if (gRender) gRender();
    RunPhase(FramePhase::Render);
    // 7. end of frame
    RunPhase(FramePhase::EndOfFrame);
    Scheduler::RunEndOfFrame();
    World::FlushDestroyed();
    SceneManager::CompletePendingLoads();
}

void Loop::ResetForTests() {
    SceneManager::UnloadEverythingForTests();
    DebugPanel::ResetForTests();
    Physics::ResetForTests();
    World::FlushDestroyed();
    Scheduler::Clear();
    // Tasks waiting for a file unwind too; what they wait for next in unwinding ends with the rest.
    AssetStore::CancelPending();
    Scheduler::Clear();
    for (auto& p : gPhases) {
        for (auto& e : p.items) e.callback->alive = false;
        p.items.clear();
    }
    gAccumulator = 0;
    gPresentationSkipped = false;
    Time::Reset();
    Audio::ResetForTests();
}

}  // namespace eng
