// The template carries the sounds, so no caller has to know which files they are.
#include "sound/SoundEffectManager.h"

#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Resources.h"
#include "sound/SoundFiles.h"
#include "sound/SoundManager.h"

namespace CommonLibrary {
namespace {
// Plays the three standard button sounds through the sound manager. RegisterTemplate has to run
// before the first call of Instance, which instantiates that template, keeps the object across
// scene loads and stores its component in gInstance. PlaySe turns a type into one of the three
// play methods, and each of them ends in Play, which stays silent without a manager or a sound.
eng::Ref<SoundEffectManager> gInstance;

void Play(const std::shared_ptr<SoundData>& sound) {
    if (SoundManager* manager = SoundManager::Instance(); manager && sound) manager->PlaySe(sound);
}
}  // namespace

void SoundEffectManager::RegisterTemplate() {
    eng::Resources::RegisterTemplate("SoundEffectManager", [](eng::Transform* parent) {
        eng::GameObject* go = eng::GameObject::Create("SoundEffectManager", parent);
        auto* manager = go->AddComponent<SoundEffectManager>();
        // Loaded inside the factory, not at registration. A missing effect comes back as null,
        // which Play skips.
        manager->okButtonSound = SoundFiles::Effect("ButtonOk");
        manager->selectButtonSound = SoundFiles::Effect("ButtonSelect");
        manager->cancelButtonSound = SoundFiles::Effect("ButtonCancel");
        return go;
    });
}

SoundEffectManager* SoundEffectManager::Instance() {
    // The handle reads as null once its component is gone, so the next call builds a new one.
    if (SoundEffectManager* existing = gInstance.get()) return existing;
    eng::GameObject* go = eng::Resources::Instantiate("SoundEffectManager");
    // Callers have to expect nullptr, as ButtonSe does.
    if (!go) return nullptr;
    eng::GameObject::DontDestroyOnLoad(go);
    gInstance = go->GetComponent<SoundEffectManager>();
    return gInstance.get();
}

void SoundEffectManager::PlaySe(SoundEffectType type) {
    switch (type) {
        case SoundEffectType::Ok:
            PlayOkButtonSound();
            break;
        case SoundEffectType::Select:
            PlaySelectButtonSound();
            break;
        case SoundEffectType::Cancel:
            PlayCancelButtonSound();
            break;
        default:
            break;
    }
}

void SoundEffectManager::PlayOkButtonSound() { Play(okButtonSound); }
void SoundEffectManager::PlaySelectButtonSound() { Play(selectButtonSound); }
void SoundEffectManager::PlayCancelButtonSound() { Play(cancelButtonSound); }

}  // namespace CommonLibrary
