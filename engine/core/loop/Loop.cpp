// The frame loop; see Loop.h for the order. Nothing here allocates once the callback lists are warm.
#include "engine/core/loop/Loop.h"

#include <algorithm>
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
    const bool* runs = nullptr;  // when set, the callback is passed over while it reads false
    bool alive = true;
    std::uint64_t id = 0;
};
struct PhaseList {
    std::vector<std::shared_ptr<Callback>> items;
    bool dirty = false;
};
PhaseList gPhases[7];
std::uint64_t gNextId = 1;
std::function<void()> gInput, gPhysics, gRender;
double gAccumulator = 0;
bool gPresentationSkipped = false;

void RunPhase(FramePhase phase) {
    PhaseList& list = gPhases[static_cast<int>(phase)];
    const size_t n = list.items.size();
    for (size_t i = 0; i < n && i < list.items.size(); ++i) {
        // A callback may add to the list and move its storage, but the callbacks themselves stay put until
        // the compaction below: a plain pointer will do (no shared count touched per callback and frame).
        Callback* cb = list.items[i].get();
        if (cb->alive && (cb->runs == nullptr || *cb->runs)) cb->fn();
    }
    if (list.dirty) {
        std::erase_if(list.items, [](auto& c) { return !c->alive; });
        list.dirty = false;
    }
}
}  // namespace

Subscription Loop::AddCallback(FramePhase phase, std::function<void()> fn) {
    return AddCallbackWhile(phase, std::move(fn), nullptr);
}

Subscription Loop::AddCallbackWhile(FramePhase phase, std::function<void()> fn, const bool* runs) {
    auto cb = std::make_shared<Callback>();
    cb->fn = std::move(fn);
    cb->runs = runs;
    cb->id = gNextId++;
    PhaseList* list = &gPhases[static_cast<int>(phase)];
    list->items.push_back(cb);
    std::weak_ptr<Callback> weak = cb;
    return Subscription([weak, list] {
        if (auto c = weak.lock()) {
            // The callback may be the one running now: its captures live until the list is compacted.
            c->alive = false;
            list->dirty = true;
        }
    });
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
        for (auto& c : p.items) c->alive = false;
        p.items.clear();
    }
    gAccumulator = 0;
    gPresentationSkipped = false;
    Time::Reset();
    Audio::ResetForTests();
}

}  // namespace eng
