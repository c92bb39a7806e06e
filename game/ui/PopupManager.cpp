// Creating, clearing and hiding popups under the holder.
#include "ui/PopupManager.h"

#include <vector>

#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Resources.h"
#include "engine/core/ui/UiElements.h"
#include "ui/CharaGetPopup.h"
#include "ui/CharaSelectListElement.h"
#include "ui/CharaSelectPopup.h"
#include "ui/OkCancelPopup.h"
#include "ui/OkPopup.h"
#include "ui/ReviewRequestPopup.h"
#include "ui/SettingsPopup.h"

namespace Skirmora {
using namespace eng;

// Creates popups by template name under one holder and closes them together. RegisterTemplates has
// to run before Instance first instantiates the manager, because every object here is looked up by
// its registered name. Each popup getter goes through Create, which parents the new object to the
// holder and initializes it. The holder's children are the one record of open popups:
// HasActivePopup, ClearAll and HideAll read them instead of keeping a list.
void PopupManager::RegisterTemplates() {
    Resources::RegisterTemplate("PopupManager", [](Transform* parent) {
        auto* root = GameObject::Create("PopupManager", parent);
        auto* manager = root->AddComponent<PopupManager>();
        auto* holder = GameObject::Create("PopupHolder", &root->transform());
        holder->AddComponent<Canvas>()->sortingOrder = SORTING_ORDER;
        auto* rect = holder->AddComponent<UiRect>();
        rect->Stretch();
        // Create, HasActivePopup, ClearAll and HideAll reach the holder through this reference;
        // without it they do nothing or report no popup.
        manager->popupHolderTr = rect;
        return root;
    });
    Resources::RegisterTemplate("OkPopup", [](Transform* p) { return OkPopup::BuildTemplate(p); });
    Resources::RegisterTemplate("OkCancelPopup",
                                [](Transform* p) { return OkCancelPopup::BuildTemplate(p); });
    Resources::RegisterTemplate("ReviewRequestPopup",
                                [](Transform* p) { return ReviewRequestPopup::BuildTemplate(p); });
    Resources::RegisterTemplate("SettingsPopup",
                                [](Transform* p) { return SettingsPopup::BuildTemplate(p); });
    Resources::RegisterTemplate("CharaSelectPopup",
                                [](Transform* p) { return CharaSelectPopup::BuildTemplate(p); });
    Resources::RegisterTemplate("CharaSelectListElement",
                                [](Transform* p) { return CharaSelectListElement::BuildTemplate(p); });
    Resources::RegisterTemplate("CharaGetPopup",
                                [](Transform* p) { return CharaGetPopup::BuildTemplate(p); });
}

PopupManager* PopupManager::Instance() {
    if (!instance_) {
        GameObject* go = Resources::Instantiate("PopupManager");
        // Null when the template yields no object, so callers have to check the result.
        if (!go) return nullptr;
        // Keeps the manager, with its holder and popups, across scene loads.
        GameObject::DontDestroyOnLoad(go);
        instance_ = go->GetComponent<PopupManager>();
    }
    return instance_.get();
}

// Returns null when the holder is gone, the template yields nothing, or its root lacks a T.
// Initialize runs before the caller gets the pointer, so Setup works on an initialized popup.
template <class T>
T* PopupManager::Create(const std::string& templateName) {
    UiRect* holder = popupHolderTr.get();
    if (!holder) return nullptr;
    GameObject* go = Resources::Instantiate(templateName, &holder->transform());
    T* popup = go ? go->GetComponent<T>() : nullptr;
    if (popup) popup->Initialize();
    return popup;
}

// The class needs its full name here: inside PopupManager the plain name means this method.
OkPopup* PopupManager::OkPopup() { return Create<::Skirmora::OkPopup>(okPopupTemplate); }
OkCancelPopup* PopupManager::OkCancelPopup() {
    return Create<::Skirmora::OkCancelPopup>(okCancelPopupTemplate);
}
ReviewRequestPopup* PopupManager::ReviewRequestPopup() {
    return Create<::Skirmora::ReviewRequestPopup>(reviewRequestPopupTemplate);
}
CharaSelectPopup* PopupManager::CharaSelectPopup() {
    return Create<::Skirmora::CharaSelectPopup>(charaSelectPopupTemplate);
}
CharaGetPopup* PopupManager::CharaGetPopup() {
    return Create<::Skirmora::CharaGetPopup>(charaGetPopupTemplate);
}
SettingsPopup* PopupManager::SettingsPopup() {
    return Create<::Skirmora::SettingsPopup>(settingsPopupTemplate);
}

bool PopupManager::HasActivePopup() const {
    const UiRect* holder = popupHolderTr.get();
    return holder && !holder->transform().children().empty();
}

void PopupManager::ClearAll() {
    UiRect* holder = popupHolderTr.get();
    if (!holder) return;
    // Destroying a child changes the list being walked, so references are gathered first. Each is
    // checked again, since destroying one popup may take another with it.
    std::vector<Ref<GameObject>> popups;
    for (Transform* child : holder->transform().children()) popups.emplace_back(&child->gameObject());
    for (const auto& popup : popups)
        if (GameObject* go = popup.get()) GameObject::DestroyImmediate(go);
}

void PopupManager::HideAll() {
    UiRect* holder = popupHolderTr.get();
    if (!holder) return;
    // Hide runs ClosedEvent, which may open or destroy popups, so the loop works on a copy taken
    // beforehand. A popup opened by such a callback is not hidden by this call.
    std::vector<Ref<PopupBase>> popups;
    for (Transform* child : holder->transform().children())
        if (auto* popup = child->gameObject().GetComponent<PopupBase>()) popups.emplace_back(popup);
    for (const auto& popup : popups)
        if (PopupBase* p = popup.get()) p->Hide();
}

}  // namespace Skirmora
