// Effects are found by listing assets/sound/se, so a new effect needs only its file.
#include "sound/SoundFiles.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>

#include "engine/core/assets/AssetStore.h"
#include "engine/core/base/AssetPaths.h"
#include "engine/core/base/Log.h"
#include "engine/core/scene/Resources.h"
#include "sound/BgmDataAsset.h"

namespace CommonLibrary {

std::shared_ptr<eng::AudioClip> SoundFiles::DecodeClip(const std::string& relative) {
    // A theme loaded again while the last copy still plays (the next match's player) shares its samples
    // instead of decoding the file a second time.
    // Kept apart by storage: a clip holding only its length must never stand in for one that is mixed.
    static std::map<std::pair<std::string, eng::AudioClip::Storage>, std::weak_ptr<eng::AudioClip>> decoded;
    const std::string path = eng::AssetPaths::Path("sound/" + relative);
    std::weak_ptr<eng::AudioClip>& entry = decoded[{path, eng::AudioClip::storage()}];
    if (auto alive = entry.lock()) return alive;
    std::string error;
    auto clip = eng::AudioClip::LoadFile(path, std::filesystem::path(relative).stem().string(), error);
    if (!clip) throw std::runtime_error(error);
    entry = clip;
    return clip;
}

void SoundFiles::Register() {
    eng::AssetStore::RegisterKind<BgmDataAsset>(
        "bgm", [](const std::string& bytes, const eng::AssetStore::AssetInfo& info) {
            if (!eng::AssetStore::Checking()) return BgmDataAsset::Parse(bytes, info.address);
            // The start-up check reads each theme's header only (its length for the loop points):
            // decoding all of them there was most of the start-up time.
            const eng::AudioClip::Storage storage = eng::AudioClip::storage();
            eng::AudioClip::SetStorage(eng::AudioClip::Storage::LengthOnly);
            try {
                auto checked = BgmDataAsset::Parse(bytes, info.address);
                eng::AudioClip::SetStorage(storage);
                return checked;
            } catch (...) {
                eng::AudioClip::SetStorage(storage);
                throw;
            }
        });
    RegisterEffects();
}

void SoundFiles::RegisterEffects() {
    std::error_code ec;
    const std::filesystem::path folder = eng::AssetPaths::Path("sound/se");
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = "Sound/" + entry.path().stem().string();
        const std::string file = "sound/se/" + entry.path().filename().string();
        eng::Resources::RegisterAsset<SoundData>(name, [name, file]() -> std::shared_ptr<SoundData> {
            std::string bytes, error;
            if (!eng::AssetPaths::ReadText(file, bytes, error)) {
                eng::Log::Error(error);
                return nullptr;
            }
            try {
                return SoundData::Parse(bytes, name);
            } catch (const std::exception& e) {
                eng::Log::Error(file + ": " + e.what());
                return nullptr;
            }
        });
    }
}

std::shared_ptr<SoundData> SoundFiles::Effect(const std::string& name) {
    auto data = eng::Resources::Load<SoundData>("Sound/" + name);
    if (!data) {
        // Asked for before the game registered its effects (a bullet template parsed on its own).
        RegisterEffects();
        data = eng::Resources::Load<SoundData>("Sound/" + name);
    }
    if (!data) eng::Log::Error("no sound named Sound/" + name);
    return data;
}

}  // namespace CommonLibrary
