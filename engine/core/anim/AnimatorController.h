// Animation states per layer, read from data: name, length in seconds, loop flag, the state that follows
// a non-looping one, and keyframed property tracks (alpha, scale, offsetX, offsetY) for screen looks.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AnimationTrack {
    std::vector<std::pair<float, float>> keys;  // (seconds, value), sorted by time
    float Sample(float seconds) const;
};

struct AnimationState {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::string next;  // state entered when a non-looping state ends; empty: stay on the last pose
    std::map<std::string, AnimationTrack> tracks;
};

struct AnimationLayer {
    std::string defaultState;
    std::vector<AnimationState> states;
    const AnimationState* Find(const std::string& name) const;
};

struct AnimatorController {
    std::string file;
    std::vector<AnimationLayer> layers;
    std::map<std::string, std::string> triggers;  // trigger parameter → state it enters on layer 0

    // Loads (once) assets/<relative>; on a malformed file logs one error naming it and returns nullptr.
    static std::shared_ptr<AnimatorController> Load(const std::string& relative);
    // Parses JSON text; fills `error` with the reason on failure.
    static std::shared_ptr<AnimatorController> Parse(const std::string& text, const std::string& file,
                                                     std::string& error);
};

}  // namespace eng
