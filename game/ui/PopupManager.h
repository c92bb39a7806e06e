// The run's popup factory: made from the "PopupManager" template on first use, it creates each popup kind
// from its template under one holder drawn above the screens and below the fade.
#pragma once
#include <string>

#include "engine/core/scene/Component.h"
#include "engine/core/ui/UiRect.h"

namespace Skirmora {

class PopupBase;
class OkPopup;
class OkCancelPopup;
class ReviewRequestPopup;
class CharaSelectPopup;
class CharaGetPopup;
class SettingsPopup;

class PopupManager : public eng::Component {
public:
    // The holder's canvas order: over the UI scene (10), under the fade overlay (1000).
    static constexpr int SORTING_ORDER = 500;

    eng::Ref<eng::UiRect> popupHolderTr;
    // Names of the registered templates of each kind.
    std::string okPopupTemplate = "OkPopup";
    std::string okCancelPopupTemplate = "OkCancelPopup";
    std::string reviewRequestPopupTemplate = "ReviewRequestPopup";
    std::string charaSelectPopupTemplate = "CharaSelectPopup";
    std::string charaGetPopupTemplate = "CharaGetPopup";
    std::string settingsPopupTemplate = "SettingsPopup";

    static PopupManager* Instance();

    // Each call creates a new popup as the holder's last child; the caller then calls its Setup.
    ::Skirmora::OkPopup* OkPopup();
    ::Skirmora::OkCancelPopup* OkCancelPopup();
    ::Skirmora::ReviewRequestPopup* ReviewRequestPopup();
    ::Skirmora::CharaSelectPopup* CharaSelectPopup();
    ::Skirmora::CharaGetPopup* CharaGetPopup();
    ::Skirmora::SettingsPopup* SettingsPopup();

    // True while the holder has a child, a popup still playing "Hide" included.
    bool HasActivePopup() const;
    // Destroys every popup at once: no "Hide", no ClosedEvent.
    void ClearAll();
    // Hide on every popup.
    void HideAll();

    // Registers the "PopupManager" template and the six popup templates.
    static void RegisterTemplates();

private:
    template <class T>
    T* Create(const std::string& templateName);
    static inline eng::Ref<PopupManager> instance_;
};

}  // namespace Skirmora
