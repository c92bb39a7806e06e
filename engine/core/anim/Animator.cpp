// Animator playback. Animators register while enabled; the list is walked once per frame.
#include "engine/core/anim/Animator.h"

#include <algorithm>

#include "engine/core/base/Time.h"
#include "engine/core/loop/Loop.h"
#include "engine/core/scene/GameObject.h"

namespace eng {
namespace {
std::vector<Ref<Animator>>& Active() {
    static std::vector<Ref<Animator>> list;
    return list;
}
}  // namespace

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    // Without a new controller the look stays as it was: take it from the old one while it is here.
    if (lookStale_) Sample();
    controller_ = std::move(controller);
    layers_.clear();
    // A new controller's state may sit where an old one's was, and the old tracks go with their
    // controller: without one, the next sampling must find no track rather than read a freed one.
    lookState_ = nullptr;
    for (const AnimationTrack*& track : lookTracks_) track = nullptr;
    if (!controller_) return;
    for (const auto& layer : controller_->layers) layers_.push_back({layer.Find(layer.defaultState), 0});
    MarkLookStale();
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return;
    const AnimationState* s = controller_->layers[static_cast<size_t>(layer)].Find(state);
    if (!s) return;
    layers_[static_cast<size_t>(layer)] = {s, normalizedTime * s->length};
    MarkLookStale();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    if (!l.state) return info;
    info.name = l.state->name;
    info.length = l.state->length;
    info.loop = l.state->loop;
    info.normalizedTime = l.time / l.state->length;
    return info;
}

void Animator::SetFloat(std::string_view name, float v) {
    for (auto& [key, value] : floats_)
        if (key == name) {
            value = v;
            return;
        }
    floats_.emplace_back(std::string(name), v);
}

float Animator::GetFloat(std::string_view name) const {
    for (const auto& [key, value] : floats_)
        if (key == name) return value;
    return 0.0f;
}

void Animator::SetTrigger(const std::string& name) {
    auto it = std::lower_bound(triggers_.begin(), triggers_.end(), name);
    if (it == triggers_.end() || *it != name) triggers_.insert(it, name);
}

float Animator::Track(const std::string& prop, float fallback) const {
    if (layers_.empty() || !layers_[0].state) return fallback;
    auto it = layers_[0].state->tracks.find(prop);
    if (it == layers_[0].state->tracks.end()) return fallback;
    return it->second.Sample(std::min(layers_[0].time, layers_[0].state->length));
}

float Animator::Look(int track, float fallback) const {
    const AnimationTrack* t = lookTracks_[track];
    return t ? t->Sample(std::min(layers_[0].time, layers_[0].state->length)) : fallback;
}

void Animator::Sample() const {
    lookStale_ = false;
    const AnimationState* state = layers_.empty() ? nullptr : layers_[0].state;
    if (state != lookState_) {
        lookState_ = state;
        static const char* const names[4] = {"alpha", "scale", "offsetX", "offsetY"};
        for (int i = 0; i < 4; ++i) {
            lookTracks_[i] = nullptr;
            if (!state) continue;
            if (auto it = state->tracks.find(names[i]); it != state->tracks.end())
                lookTracks_[i] = &it->second;
        }
    }
    alpha_ = Look(0, 1.0f);
    scale_ = Look(1, 1.0f);
    offset_ = Vec2(Look(2, 0.0f), Look(3, 0.0f));
}

void Animator::OnEnable() {
    initialized_ = false;
    Active().emplace_back(this);
}

void Animator::OnDisable() {
    initialized_ = false;
    auto& list = Active();
    std::erase_if(list, [this](const Ref<Animator>& r) { return r.get() == this || !r; });
}

void Animator::Advance(float dt) {
    if (!initialized_) {
        initialized_ = true;  // the first advance after activation only settles the pose
        MarkLookStale();
        return;
    }
    if (controller_ && !triggers_.empty()) {
        for (auto it = triggers_.begin(); it != triggers_.end();) {
            auto t = controller_->triggers.find(*it);
            if (t != controller_->triggers.end()) {
                Play(t->second, 0);
                it = triggers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (size_t i = 0; i < layers_.size(); ++i) {
        LayerState& l = layers_[i];
        if (!l.state) continue;
        const float before = l.time;
        l.time += dt * speed;
        if (!l.state->loop && !l.state->next.empty() && before < l.state->length &&
            l.time >= l.state->length) {
            if (const AnimationState* n = controller_->layers[i].Find(l.state->next)) l = {n, 0};
        }
    }
    MarkLookStale();
}

void Animator::AdvanceAll() {
    // An advance never adds animators, but keep the walk safe; the copy reuses its capacity every frame.
    static std::vector<Ref<Animator>> walk;
    walk.assign(Active().begin(), Active().end());
    const float dt = Time::deltaTime();
    for (auto& ref : walk)
        if (Animator* a = ref.get(); a && a->isActiveAndEnabled()) a->Advance(dt);
}

}  // namespace eng
