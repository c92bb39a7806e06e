// Script actions run inside the input step, so they land exactly where a person's touch would.
#include "FrameDriver.h"

#include "engine/core/app/Application.h"
#include "engine/core/base/Time.h"
#include "engine/core/input/Input.h"
#include "engine/core/loop/Loop.h"

namespace app {

bool FrameDriver::LoadScript(std::string& error) {
    if (options_.scriptFile.empty()) return true;
    hasScript_ = true;
    return script_.Load(options_.scriptFile, error);
}

bool FrameDriver::ShouldStop() const {
    if (eng::Application::quitRequested() || script_.quitRequested()) return true;
    if (options_.frames && eng::Time::frameCount() >= *options_.frames) return true;
    if (options_.seconds && eng::Time::unscaledTime() + 1e-6 >= *options_.seconds) return true;
    return false;
}

bool FrameDriver::Step(float realDelta) {
    if (exitCode_ != 0 || ShouldStop()) return false;
    eng::Loop::SetInputHook([this] {
        if (hasScript_ && exitCode_ == 0 && !script_.RunDue(eng::Time::unscaledTime(), error_)) exitCode_ = 2;
        eng::Input::BeginFrame();
    });
    eng::Loop::Frame(realDelta);
    return exitCode_ == 0 && !ShouldStop();
}

}  // namespace app
