// Animator controller files:
// {"layers":[{"default":"Idle","states":[{"name","length","loop","next","tracks"}]}],
// "triggers":{"Attack":"Attack"}}.
#include "engine/core/anim/AnimatorController.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/JsonReader.h"
#include "engine/core/base/Log.h"

namespace eng {

// Turns controller JSON into the states that Animator plays, and reads keyframe values out of
// their tracks. Load fetches the text, hands it to Parse and keeps the result in a cache shared by
// the whole process. Parse builds layers, states and tracks in one pass and sorts each track's
// keys, an order Sample relies on. Animators hold plain pointers to these states and tracks, so
// the layers must not change once a controller is in use.
float AnimationTrack::Sample(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
            const auto& [t0, v0] = keys[i - 1];
            const auto& [t1, v1] = keys[i];
            // Linear blend between the two keys around t: keys (0, 1) and (2, 0) at t = 0.5 give u
            // = 0.25 and the value 0.75.
            const float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
            return v0 + (v1 - v0) * u;
        }
    }
    return keys.back().second;
}

// The first state wins when names repeat. The pointer goes into `states`, so adding to or removing
// from that vector can invalidate it; an unknown name gives nullptr, which Animator checks before
// use.
const AnimationState* AnimationLayer::Find(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

namespace {
// A key time or value; a number no float can hold is a bad file, not a cast without meaning.
float Number(const nlohmann::json& value) {
    float v = 0.0f;
    if (!JsonReader::Float(value, v))
        throw std::runtime_error("expected a number a float can hold, got " + value.dump());
    return v;
}
}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text,
                                                              const std::string& file, std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    c->file = file;
    try {
        auto j = JsonReader::ParseUnordered(text);
        for (const auto& jl : j.at("layers")) {
            AnimationLayer layer;
            layer.defaultState = jl.value("default", std::string());
            for (const auto& js : jl.at("states")) {
                AnimationState s;
                s.name = js.at("name").get<std::string>();
                s.length = js.contains("length") ? Number(js.at("length")) : 1.0f;
                // Animator divides by the length to get normalized time, so zero or a negative
                // length becomes a tiny positive one.
                if (s.length <= 0) s.length = 1e-4f;
                s.loop = js.value("loop", false);
                s.next = js.value("next", std::string());
                if (js.contains("tracks")) {
                    for (auto& [prop, keys] : js.at("tracks").items()) {
                        AnimationTrack track;
                        for (const auto& k : keys) track.keys.emplace_back(Number(k.at(0)), Number(k.at(1)));
                        // Sample's end checks and its search for the surrounding keys need
                        // ascending times, whatever order the file lists them in.
                        std::sort(track.keys.begin(), track.keys.end());
                        s.tracks[prop] = std::move(track);
                    }
                }
                layer.states.push_back(std::move(s));
            }
            // Only a missing or empty default falls back to the first state; a name that matches
            // no state is kept, and Find then returns nullptr for it.
            if (layer.defaultState.empty() && !layer.states.empty())
                layer.defaultState = layer.states.front().name;
            c->layers.push_back(std::move(layer));
        }
        if (j.contains("triggers"))
            for (auto& [trigger, state] : j.at("triggers").items())
                c->triggers[trigger] = state.get<std::string>();
    } catch (const std::exception& e) {
        // Missing members, wrong types and numbers rejected by Number all end here, and the
        // half-built controller is dropped.
        error = file + ": " + e.what();
        return nullptr;
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& relative) {
    static std::map<std::string, std::shared_ptr<AnimatorController>> cache;
    if (auto it = cache.find(relative); it != cache.end()) return it->second;
    std::string text, error;
    if (!AssetPaths::ReadText(relative, text, error)) {
        Log::Error(error);
        return nullptr;
    }
    auto c = Parse(text, "assets/" + relative, error);
    if (!c) Log::Error(error);
    // A failed parse is cached as nullptr too, so its error is logged once; a failed read returned
    // earlier and is tried again at the next call.
    cache[relative] = c;
    return c;
}

}  // namespace eng
