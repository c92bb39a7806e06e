// One rendered frame in its fixed order: input, main-thread queue, physics steps, update, animators and
// late update, sound, render, end of frame. Headless runs call Frame with exactly 1 / target frame rate.
#pragma once
#include <functional>

#include "engine/core/rx/Subscription.h"

namespace eng {

enum class FramePhase { FixedUpdate, AfterPhysicsStep, Update, Animate, LateUpdate, Render, EndOfFrame };

class Loop {
public:
    // Advances the game by `unscaledDelta` real seconds (a hitch counts as at most 1/3 s).
    static void Frame(float unscaledDelta);

    // Per-phase callbacks, run in the order added; one added during its own phase runs from the next one.
    [[nodiscard]] static Subscription AddCallback(FramePhase phase, std::function<void()> fn);
    // The same, switched on and off by its owner through `running`, a flag the loop keeps beside the
    // flags of the other switched callbacks, so a pass over many switched-off ones (bullets waiting in
    // their pool) reads a few lines of flags. Off at first; while off it keeps its place in the order.
    // The flag is the owner's to write until the subscription ends.
    struct SwitchedCallback {
        Subscription subscription;
        bool* running = nullptr;
    };
    [[nodiscard]] static SwitchedCallback AddSwitchedCallback(FramePhase phase, std::function<void()> fn);

    // Hooks the backend and the engine's subsystems set once.
    static void SetInputHook(std::function<void()> hook);        // step 1
    static void SetPhysicsStepHook(std::function<void()> hook);  // step 3, after the per-step callbacks
    static void SetRenderHook(std::function<void()> hook);       // step 6

    // True for a run whose frames nobody ever sees (the headless game): what only a picture needs (particle
    // motion, label placement, hidden read-outs) is skipped, and what the game reads is kept. False by
    // default, so tests see every frame's look.
    static void SetPresentationSkipped(bool skipped);
    static bool presentationSkipped();

    // Clears every callback, wait, object and scene (between tests).
    static void ResetForTests();
    // End of the run: every scene's objects are destroyed (their tasks and streams end with them).
    static void Shutdown() { ResetForTests(); }
};

}  // namespace eng
