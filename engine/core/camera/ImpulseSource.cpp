// Impulses in flight and the shake they add up to at a given game time.
#include "engine/core/camera/ImpulseSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/base/Time.h"

namespace eng {
namespace {
struct Impulse {
    float start, amplitude, frequency, duration, decay;
    Vec3 direction;
};
std::vector<Impulse> gImpulses;

// An impulse started on a clock that has since been reset reads as over.
bool Over(const Impulse& i, float time) {
    const float age = time - i.start;
    return age < 0 || age >= i.duration;
}
}  // namespace

void ImpulseSource::GenerateImpulse(float force) {
    if (duration <= 0 || amplitude * force == 0) return;
    gImpulses.push_back({Time::time(), amplitude * force, frequency, duration, decay, direction});
}

Vec3 ImpulseSource::Displacement(float time) {
    std::erase_if(gImpulses, [time](const Impulse& i) { return Over(i, time); });
    constexpr float kTwoPi = 6.2831853f;
    Vec3 sum{0, 0, 0};
    for (const Impulse& i : gImpulses) {
        const float age = time - i.start;
        const float envelope = i.amplitude * std::pow(1.0f - age / i.duration, i.decay);
        const float phase = kTwoPi * i.frequency * age;
        // Unrelated rates per axis keep the wobble from tracing a straight line.
        sum += envelope * Vec3(i.direction.x * std::sin(phase + 0.5f),
                               i.direction.y * std::sin(phase * 1.37f + 1.9f),
                               i.direction.z * std::sin(phase * 0.71f + 3.1f));
    }
    return sum;
}

int ImpulseSource::ActiveCount(float time) {
    std::erase_if(gImpulses, [time](const Impulse& i) { return Over(i, time); });
    return static_cast<int>(gImpulses.size());
}

void ImpulseSource::ClearAll() { gImpulses.clear(); }

}  // namespace eng
