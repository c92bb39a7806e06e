// A small row of dots that pulse in turn while a screen waits on loading; it moves on real time, so a
// paused or slowed game still shows that it is working.
#pragma once
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/core/scene/Component.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/ui/UiRect.h"

namespace Skirmora {

class LoadingIndicator : public eng::Component {
public:
    static constexpr int DOT_COUNT = 3;
    static constexpr float DOT_SIZE = 30;     // canvas units at full swell
    static constexpr float DOT_SPACING = 44;  // centre to centre
    static constexpr float CYCLE_SECONDS = 0.9f;

    std::vector<eng::Ref<eng::UiImage>> dots;

    void OnEnable() override;
    void Update() override;

    // How far dot `index` is swollen (0 rest … 1 full) `seconds` after the indicator appeared.
    static float Swell(int index, float seconds);

    // Builds the indicator at `pos` under `parent` in `color`.
    static LoadingIndicator* Build(eng::Transform* parent, eng::Vec2 pos, eng::Color color);

private:
    void Apply();
    float elapsed = 0;
};

}  // namespace Skirmora
