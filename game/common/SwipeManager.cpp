// Swipe detection: a trailing point behind the first finger gives the direction; lifting it ends the swipe.
#include "common/SwipeManager.h"

#include <cmath>

#include "common/InputManager.h"
#include "engine/core/base/Time.h"
#include "engine/core/rx/Sources.h"

namespace CommonLibrary {

namespace {
constexpr float RAD_TO_DEG = 57.29578f;
// Below this squared pixel distance the finger still counts as resting on its start point.
constexpr float SAME_POINT_SQR = 1e-10f;

// Half-to-even rounding written out, so it does not depend on the floating-point rounding mode.
float RoundHalfToEven(float value) {
    float lower = std::floor(value);
    const float rest = value - lower;
    if (rest > 0.5f || (rest == 0.5f && std::fmod(lower, 2.0f) != 0.0f)) lower += 1.0f;
    return lower;
}
}  // namespace

SwipeManager::Settings::Settings() { Skirmora::SettingsTable::ApplyDefaults(Rows()); }

std::vector<Skirmora::SettingsTable::Row> SwipeManager::Settings::Rows() {
    using Skirmora::SettingsTable;
    return {
        {"prevThresholdTemp", prevThresholdTemp, 20.0f, SettingsTable::Range::AtLeast(0.0f)},
        // 0 would pin the point to where the touch began; above 1 it would overshoot the finger.
        {"trailingRate", trailingRate, 0.5f, SettingsTable::Range{0.0f, 1.0f, true, false}},
    };
}

SwipeManager::Settings SwipeManager::LoadSettings(const std::string& relativePath) {
    return Skirmora::SettingsTable::Load<Settings>(relativePath, "SwipeManager",
                                                   "swiping uses its default settings");
}

bool SwipeManager::ParseSettings(const std::string& text, Settings& out, std::string& error) {
    Settings read;
    if (!Skirmora::SettingsTable::ReadText(text, read.Rows(), error)) return false;
    out = read;
    return true;
}

void SwipeManager::Awake() {
    SingletonComponent<SwipeManager>::Awake();
    const Settings settings = LoadSettings(SETTINGS_PATH);
    prevThresholdTemp = settings.prevThresholdTemp;
    trailingRate = settings.trailingRate;
}

void SwipeManager::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    // Bound to this object, so the step callback never outlives the component it captures.
    auto detection = eng::EveryFixedUpdate().Subscribe([this](const eng::Unit&) {
        if (isSwipeValid) CheckSwipe();
    });
    eng::AddTo(detection, *this);
}

float SwipeManager::CorrectAngle(float baseDegree, int divideCount) {
    if (divideCount < 1) return baseDegree;
    const float step = 360.0f / static_cast<float>(divideCount);
    return step * RoundHalfToEven(baseDegree / step);
}

void SwipeManager::CheckSwipe() {
    if (InputManager::IsBeganSingleTap()) {
        tapStartPoint = InputManager::SinglePosition();
        prevTapPoint = tapStartPoint;
    }
    float speed = 0.0f;
    if (InputManager::IsMoreThanSingleTap()) {
        const eng::Vec2 p = InputManager::SinglePosition();
        speed = eng::Time::fixedDeltaTime();
        const eng::Vec2 fromStart = p - tapStartPoint;
        // A finger that has not left its start point keeps the direction of the last swipe.
        if (glm::dot(fromStart, fromStart) >= SAME_POINT_SQR) {
            degree = std::atan2(p.y - prevTapPoint.y, p.x - prevTapPoint.x) * RAD_TO_DEG - 90.0f;
        }
        if (glm::distance(p, prevTapPoint) > prevThresholdTemp) {
            prevTapPoint += (p - prevTapPoint) * trailingRate;
        }
    }
    if (InputManager::IsEndSingleTap()) {
        swipeEndSubject.OnNext(eng::Unit{});
        return;
    }
    swipeSubject.OnNext(MoveInfo(-degree, speed));
}

}  // namespace CommonLibrary
