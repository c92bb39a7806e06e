// Plays animator-controller states: current state per layer with normalised time, float parameters,
// triggers, and the sampled look (alpha, scale, offset) that screens are drawn with.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/anim/AnimatorController.h"
#include "engine/core/scene/Component.h"
#include "engine/core/scene/Math.h"

namespace eng {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // 1 = played to its end once; keeps rising
    float length = 0;          // seconds
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Component {
public:
    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }

    // Switches `layer` to `state` from normalisedTime (0 = its start).
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // False from activation until the animator's first advance on a later frame.
    bool isInitialized() const { return initialized_; }

    // Characters set "Speed" every step: a literal finds its entry without building a string.
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name) { std::erase(triggers_, name); }
    float speed = 1.0f;

    // The sampled screen look of layer 0's state (1, 1, (0,0) when it has no tracks). Sampled when asked
    // for: most animators (every character's) advance every frame and are never looked at this way.
    float alpha() const {
        if (lookStale_) Sample();
        return alpha_;
    }
    float scale() const {
        if (lookStale_) Sample();
        return scale_;
    }
    Vec2 offset() const {
        if (lookStale_) Sample();
        return offset_;
    }
    float Track(const std::string& prop, float fallback) const;

    void OnEnable() override;
    void OnDisable() override;
    // Step 5 of the frame: every enabled animator advances by the frame's scaled time.
    static void AdvanceAll();
    void Advance(float dt);

private:
    struct LayerState {
        const AnimationState* state = nullptr;
        float time = 0;  // seconds into the state
    };
    // The look depends only on layer 0's state and time, so marking it stale where they change and
    // sampling on the next read gives the very values sampling at once would.
    void MarkLookStale() { lookStale_ = true; }
    void Sample() const;
    float Look(int track, float fallback) const;
    std::shared_ptr<AnimatorController> controller_;
    std::vector<LayerState> layers_;
    // Float parameters in the order first set: an animator has one or two, so a walk comparing lengths
    // first beats a tree (characters set "Speed" every step).
    std::vector<std::pair<std::string, float>> floats_;
    // The screen-look tracks (alpha, scale, offsetX, offsetY) of the state they were found in, so a
    // sampling looks no names up.
    mutable const AnimationState* lookState_ = nullptr;
    mutable const AnimationTrack* lookTracks_[4] = {};
    // Pending triggers in name order, in a list that keeps its room: a trigger per shot costs no allocation.
    std::vector<std::string> triggers_;
    bool initialized_ = false;
    mutable bool lookStale_ = false;
    mutable float alpha_ = 1, scale_ = 1;
    mutable Vec2 offset_{0, 0};
};

}  // namespace eng
