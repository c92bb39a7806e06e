// The loading dots: each swells and brightens in turn, a third of a cycle after the one before.
#include "ui/LoadingIndicator.h"

#include <cmath>
#include <string>

#include "engine/core/base/Time.h"
#include "engine/core/scene/GameObject.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

float LoadingIndicator::Swell(int index, float seconds) {
    // A raised cosine over the first half of each dot's cycle, rest over the second half.
    const float phase =
        std::fmod(seconds / CYCLE_SECONDS - static_cast<float>(index) / DOT_COUNT + 1.0f, 1.0f);
    if (phase >= 0.5f) return 0.0f;
    return 0.5f - 0.5f * std::cos(phase * 2.0f * 3.14159265f * 2.0f);
}

void LoadingIndicator::OnEnable() {
    elapsed = 0;
    Apply();
}

void LoadingIndicator::Update() {
    elapsed += Time::unscaledDeltaTime();
    Apply();
}

void LoadingIndicator::Apply() {
    for (int i = 0; i < static_cast<int>(dots.size()); ++i) {
        UiImage* dot = dots[static_cast<std::size_t>(i)].get();
        if (!dot) continue;
        const float s = Swell(i, elapsed);
        const float side = DOT_SIZE * (0.55f + 0.45f * s);
        if (UiRect* r = dot->gameObject().GetComponent<UiRect>()) r->sizeDelta = {side, side};
        dot->color.a = 0.6f + 0.4f * s;
    }
}

LoadingIndicator* LoadingIndicator::Build(Transform* parent, Vec2 pos, Color color) {
    auto* root = UiBuilder::Node("LoadingIndicator", parent, pos, {DOT_SPACING * DOT_COUNT, DOT_SIZE});
    auto* indicator = root->AddComponent<LoadingIndicator>();
    for (int i = 0; i < DOT_COUNT; ++i) {
        const float x = (static_cast<float>(i) - (DOT_COUNT - 1) * 0.5f) * DOT_SPACING;
        UiImage* dot = UiBuilder::Image("Dot" + std::to_string(i), &root->transform(), {x, 0},
                                        {DOT_SIZE, DOT_SIZE}, "circle", color);
        dot->raycastTarget = false;
        indicator->dots.emplace_back(dot);
    }
    indicator->Apply();
    return indicator;
}

}  // namespace Skirmora
