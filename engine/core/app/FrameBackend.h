// The contract between the game's frames and what runs them: the headless runner or the window.
#pragma once
#include <functional>

namespace eng {

// One frame of the game: advances it by `realDelta` seconds of real time (it calls Loop::Frame, which
// steps physics, runs the update phases, calls the render hook and ends the frame); false once the run
// should stop.
using FrameStep = std::function<bool(float realDelta)>;

// A backend supplies four things to each frame and nothing else:
//  - clock: the real seconds the frame covers. Headless: exactly 1 / Application::targetFrameRate(), so
//    every run with the same seed and script is the same run. Window: measured and paced to the target
//    rate, with game time standing still while the window is minimised or has lost its focus.
//  - input: the frame's touches are in Input before the step runs (window: its events; headless: none,
//    the script player and the pilot add theirs inside the step).
//  - render: the loop's render hook draws and the backend shows the result (headless: no hook, no drawing).
//  - audio: the engine's mixed sound goes to the device (window) or nowhere unless asked for (headless).
// Everything else (scenes, physics, saves, traces) is the same game in both.
class FrameBackend {
public:
    virtual ~FrameBackend() = default;
    // Runs frames until `step` returns false or the user ends the run. Returns the exit code: 0, or 1 when
    // the backend could not start (the reason on standard error).
    virtual int Run(const FrameStep& step) = 0;
};

// The backend of `--headless`: a virtual clock of fixed frames, no input device, no drawing.
class HeadlessBackend final : public FrameBackend {
public:
    int Run(const FrameStep& step) override;
};

}  // namespace eng
