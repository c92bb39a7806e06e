// Range and step of a number option.
#include "engine/core/debug/DebugOption.h"

#include <algorithm>
#include <cmath>

namespace eng {

float DebugOption::Snap(float value) const {
    if (!std::isfinite(value)) value = minimum;
    double v =
        std::clamp(static_cast<double>(value), static_cast<double>(minimum), static_cast<double>(maximum));
    if (increment > 0.0f) {
        // Counted in doubles, so the result is the float nearest the step (5, not 5.0000005).
        const double step = increment;
        v = std::clamp(minimum + std::round((v - minimum) / step) * step, static_cast<double>(minimum),
                       static_cast<double>(maximum));
    }
    return static_cast<float>(v);
}

}  // namespace eng
