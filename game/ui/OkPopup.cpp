// The one-button message popup and its template.
#include "ui/OkPopup.h"

#include "ui/PopupFrame.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

// Fills and builds a message popup with a single button. BuildTemplate stores the labels that
// Setup writes to, skipping a missing one, and makes OK the close button, so a click on it runs
// the base class's Hide.
void OkPopup::Setup(const std::string& title, const std::string& message, const std::string& okButtonString) {
    if (UiText* t = titleText.get()) t->text = title;
    if (UiText* t = messageText.get()) t->text = message;
    if (UiText* t = okButtonText.get()) t->text = okButtonString;
}

GameObject* OkPopup::BuildTemplate(Transform* parent) {
    PopupFrame f = PopupFrame::Build("OkPopup", parent, {620, 480}, " ", false);
    auto* popup = f.root->AddComponent<OkPopup>();
    popup->titleText = f.title;
    popup->messageText = UiBuilder::Label("MessageText", f.window, {0, 20}, {540, 220}, "", 34);
    auto* ok = UiBuilder::Button("OkButton", f.window, {0, -160}, {360, 104}, "OK", UiBuilder::PRIMARY,
                                 UiBuilder::PRIMARY_OUTLINE, 42);
    popup->okButtonText = ok->transform().Find("Label")->gameObject().GetComponent<UiText>();
    popup->closeButton = ok;
    // Initialize then adds no outside-tap handler, so a stray tap beside the window does not
    // dismiss the message.
    popup->closeWhenOutsideTapped = false;
    return f.root;
}

}  // namespace Skirmora
