// The cross-promotion banner: one of our other apps, picked at random when it starts, its name and its
// looping movie; a tap opens its store page.
#pragma once
#include <memory>
#include <string>

#include "engine/core/scene/Component.h"
#include "engine/core/ui/UiElements.h"
#include "engine/core/video/VideoPlayer.h"
#include "master/ViralBannerMaster.h"

namespace Skirmora {

class ViralBanner : public eng::Component {
public:
    static constexpr const char* MOVIE_FOLDER = "ViralBanner/";
    // The shared table asset the banner chooses from.
    static constexpr const char* MASTER_ASSET = "ViralBannerMaster";

    eng::Ref<eng::VideoPlayer> videoPlayer;
    eng::Ref<eng::UiText> appNameText;
    eng::Ref<eng::UiButton> button;
    std::shared_ptr<const ViralBannerMaster> viralBannerMaster;

    void Start() override;
    std::string TypeName() const override { return "Skirmora::ViralBanner"; }

    // The entry picked by the last ShowMovie; nullptr before it (or with an empty table).
    const ViralBannerMaster::Param* Shown() const { return shown; }

    // Makes the table asset loadable by name (read once from assets/master on first use).
    static void RegisterAssets();

private:
    void ShowMovie();
    const ViralBannerMaster::Param* shown = nullptr;
};

}  // namespace Skirmora
