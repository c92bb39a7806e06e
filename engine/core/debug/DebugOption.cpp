// Range and step of a number option.
#include "engine/core/debug/DebugOption.h"

#include <algorithm>
#include <cmath>

namespace eng {

float DebugOption::Snap(float value) const {
    if (!std::isfinite(value)) value = minimum;
    float v = std::clamp(value, minimum, maximum);
    if (increment > 0.0f) {
        const float steps = std::round((v - minimum) / increment);
        v = std::clamp(minimum + steps * increment, minimum, maximum);
        // 0.1 steps add up to 0.30000001; the shown and stored value should read as the step it is.
        const float grain = increment / 1000.0f;
        v = std::round(v / grain) * grain;
    }
    return v;
}

}  // namespace eng
