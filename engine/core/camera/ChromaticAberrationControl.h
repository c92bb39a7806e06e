// Reads and overrides the chromatic aberration of a post-process volume's profile.
#pragma once
#include <memory>

#include "engine/core/render/PostProcessVolume.h"

namespace eng {

// Holds the volume's profile, so a volume destroyed meanwhile leaves writes harmless rather than
// dangling. Built from a volume without a profile, it reads as off and ignores writes.
class ChromaticAberrationControl {
public:
    ChromaticAberrationControl() = default;
    explicit ChromaticAberrationControl(const PostProcessVolume* volume)
        : profile_(volume ? volume->profile : nullptr) {}

    bool IsValid() const { return profile_ != nullptr; }
    bool enabled() const { return profile_ && profile_->chromaticAberration.enabled; }
    float intensity() const { return profile_ ? profile_->chromaticAberration.intensity : 0.0f; }
    void SetEnabled(bool on) {
        if (profile_) profile_->chromaticAberration.enabled = on;
    }
    // Clamped to the effect's range 0..1.
    void SetIntensity(float value) {
        if (profile_) profile_->chromaticAberration.intensity = value < 0 ? 0 : (value > 1 ? 1 : value);
    }

private:
    std::shared_ptr<PostProcessProfile> profile_;
};

}  // namespace eng
