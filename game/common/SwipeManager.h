// Turns the first finger into a direction and speed once per physics step, plus a signal when it lifts.
#pragma once
#include <string>

#include "common/SingletonComponent.h"
#include "engine/core/rx/Observable.h"
#include "engine/core/scene/Math.h"

namespace CommonLibrary {

class SwipeManager : public SingletonComponent<SwipeManager> {
public:
    // One physics step's reading of the finger.
    class MoveInfo {
    public:
        MoveInfo(float clockwiseDegree, float stepSpeed) : degree(clockwiseDegree), speed(stepSpeed) {}
        // Clockwise degrees from the screen's up direction: up 0, right 90, down 180, left -90;
        // always in [-90, 270).
        float Degree() const { return degree; }
        // Seconds of the physics step while a finger is down, 0 otherwise.
        float Speed() const { return speed; }

    private:
        float degree;
        float speed;
    };

    // What an editor would hold on the component; read from SETTINGS_PATH when the component wakes.
    struct Settings {
        // Screen pixels the finger may stray from the trailing point before the point follows it.
        float prevThresholdTemp = 20.0f;
        // Share of the gap to the finger the trailing point closes in one step once it follows.
        float trailingRate = 0.5f;
    };
    static constexpr const char* SETTINGS_PATH = "config/Swipe.json";

    // Reads settings below the assets folder. On any problem one error line names the file and the
    // defaults are returned, so swiping still works.
    static Settings LoadSettings(const std::string& relativePath);
    // The same from text already read; false (and `error` says what is wrong) leaves `out` untouched.
    static bool ParseSettings(const std::string& text, Settings& out, std::string& error);

    void Awake() override;

    // Starts detection on every physics step; only the first call does anything.
    void Initialize();
    bool IsInitialized() const { return isInitialized; }

    // While false nothing is detected and nothing is emitted, not even a lifted finger.
    void SetSwipeValid(bool isValid) { isSwipeValid = isValid; }
    bool IsSwipeValid() const { return isSwipeValid; }

    float PrevThresholdTemp() const { return prevThresholdTemp; }
    void SetPrevThresholdTemp(float pixels) { prevThresholdTemp = pixels; }
    float TrailingRate() const { return trailingRate; }
    void SetTrailingRate(float rate) { trailingRate = rate; }

    // Fires on every physics step without a lifted finger, also when no finger is down.
    eng::Observable<MoveInfo> SwipeAsObservable() const { return swipeSubject.AsObservable(); }
    // Fires on each physics step that sees the first finger lifted.
    eng::Observable<eng::Unit> SwipeEndAsObservable() const { return swipeEndSubject.AsObservable(); }

    // Snaps an angle to the nearest multiple of 360 / divideCount; an exact half rounds to the even
    // multiple. A divideCount below 1 has no multiples to snap to and leaves the angle as it is.
    static float CorrectAngle(float baseDegree, int divideCount);

    // One physics step of detection over the current frame's touches.
    void CheckSwipe();

    eng::Vec2 TapStartPoint() const { return tapStartPoint; }
    // The point that trails behind the finger; directions are measured from it.
    eng::Vec2 PrevTapPoint() const { return prevTapPoint; }

private:
    bool isInitialized = false;
    bool isSwipeValid = true;
    float prevThresholdTemp = Settings{}.prevThresholdTemp;
    float trailingRate = Settings{}.trailingRate;
    eng::Vec2 tapStartPoint{0, 0};
    eng::Vec2 prevTapPoint{0, 0};
    // Counter-clockwise from the screen's up direction; the move stream carries its negation.
    float degree = 0.0f;
    eng::Subject<MoveInfo> swipeSubject;
    eng::Subject<eng::Unit> swipeEndSubject;
};

}  // namespace CommonLibrary
