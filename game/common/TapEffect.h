// One pooled sparkle: it goes back to its pool on the first frame its particles have stopped.
#pragma once
#include <string>

#include "common/PreloadPool.h"
#include "engine/core/render/ParticleSystem.h"

namespace CommonLibrary {

class TapEffect : public PreloadPool<TapEffect> {
public:
    static constexpr const char* TEMPLATE_NAME = "TapEffect";
    // The object layer of the sparkles, apart from the game's own; only the tap-effect camera draws it.
    static constexpr int LAYER = 30;

    void OnEnable() override;
    void Update() override;
    std::string TypeName() const override { return "CommonLibrary::TapEffect"; }

    // Registers the sparkle template (a short burst of stars in the art direction's gold and white).
    static void RegisterTemplate();

private:
    eng::Ref<eng::ParticleSystem> particles;
    bool watching = false;
};

}  // namespace CommonLibrary
