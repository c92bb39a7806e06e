// Picking the entry, starting its movie and opening its store page on a thinned tap.
#include "services/ViralBanner.h"

#include "common/ReactiveHelpers.h"
#include "engine/core/app/Application.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Trace.h"
#include "engine/core/scene/Resources.h"
#include "master/MasterDataError.h"
#include "master/MasterDataManager.h"

namespace Skirmora {
using namespace eng;

// Makes the banner's table loadable by name and fills the banner from it. Start runs ShowMovie,
// which picks an entry, sets the name and the movie, and subscribes the tap that opens the entry's
// page. Without an entry the object is switched off and no tap is subscribed.
void ViralBanner::RegisterAssets() {
    Resources::RegisterAsset<ViralBannerMaster>(MASTER_ASSET, []() -> std::shared_ptr<ViralBannerMaster> {
        try {
            return std::make_shared<ViralBannerMaster>(ViralBannerMaster::LoadFromAssets());
        } catch (const MasterDataError& e) {
            // A table that cannot be read is logged and becomes null, which ShowMovie handles like
            // an empty one.
            Log::Error(e.what());
            return nullptr;
        }
    });
}

void ViralBanner::Start() { ShowMovie(); }

void ViralBanner::ShowMovie() {
    // An empty or missing table leaves the banner empty rather than picking from nothing.
    const ViralBannerMaster::Param* entry =
        viralBannerMaster ? MasterDataManager::PickRandom(viralBannerMaster->param) : nullptr;
    // Stored before the early return, so Shown() gives nullptr when nothing was picked.
    shown = entry;
    if (!entry) {
        gameObject().SetActive(false);
        return;
    }
    if (UiText* name = appNameText.get()) name->text = entry->Name();
    const std::string moviePath = MOVIE_FOLDER + entry->MovieName();
    std::shared_ptr<VideoClip> clip = VideoClip::Load(moviePath);
    if (!clip) Log::Error("movie " + moviePath + " is missing: the banner shows no picture");
    // A missing clip costs only the picture: the name is already set and the tap is still
    // subscribed below.
    if (VideoPlayer* player = videoPlayer.get(); player && clip) {
        player->clip = clip;
        player->isLooping = true;
        player->Play();
    }
    Trace::Emit("viral_banner", Json{{"name", entry->Name()}, {"movie", entry->MovieName()}});
    // The handler captures its own copy of the address, so a later tap does not read the table
    // entry.
    const std::string url = entry->AndroidUrl();
    AddTo(CommonLibrary::OnClickAsObservableWithFrame(button.get(), 30).Subscribe([url](const Unit&) {
        Application::OpenURL(url);
    }),
          *this);
}

}  // namespace Skirmora
