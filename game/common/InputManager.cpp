// Touch queries over the engine's touch list; the first touch is the one with the lowest finger id.
#include "common/InputManager.h"

#include "engine/core/input/Input.h"

namespace CommonLibrary {

namespace {
bool FirstTouchIs(eng::TouchPhase phase) {
    const auto& touches = eng::Input::touches();
    return !touches.empty() && touches.front().phase == phase;
}
}  // namespace

bool InputManager::IsBeganSingleTap() { return FirstTouchIs(eng::TouchPhase::Began); }

bool InputManager::IsEndSingleTap() { return FirstTouchIs(eng::TouchPhase::Ended); }

eng::Vec2 InputManager::SinglePosition() {
    const auto& touches = eng::Input::touches();
    return touches.empty() ? eng::Vec2(0, 0) : touches.front().position;
}

bool InputManager::IsSingleTap() { return eng::Input::touchCount() == 1; }

bool InputManager::IsMoreThanSingleTap() { return eng::Input::touchCount() >= 1; }

bool InputManager::IsDoubleTap() { return eng::Input::touchCount() == 2; }

float InputManager::DoubleDistance() {
    if (!IsDoubleTap()) return 0.0f;
    const auto& touches = eng::Input::touches();
    return glm::distance(touches[0].position, touches[1].position);
}

}  // namespace CommonLibrary
