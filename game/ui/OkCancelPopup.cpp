// The two-button question popup and its template; the cancel button is its close button.
#include "ui/OkCancelPopup.h"

#include "common/ReactiveHelpers.h"
#include "ui/PopupFrame.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

// Fills and builds a popup that asks a question. BuildTemplate creates the frame, message and two
// buttons and stores them in the fields that Setup later writes its texts into, so the references
// must be set before Setup can have an effect; a missing label is skipped. Cancel closes through
// the base class, while OK only reports its clicks, so the opener has to call Hide itself if OK
// should close the popup.
void OkCancelPopup::Setup(const std::string& title, const std::string& message,
                          const std::string& okButtonString, const std::string& cancelButtonString) {
    if (UiText* t = titleText.get()) t->text = title;
    if (UiText* t = messageText.get()) t->text = message;
    if (UiText* t = okButtonText.get()) t->text = okButtonString;
    if (UiText* t = cancelButtonText.get()) t->text = cancelButtonString;
}

Observable<Unit> OkCancelPopup::OnOkButtonClickAsObservable() const {
    return CommonLibrary::OnClickAsObservableWithFrame(okButton.get(), 30);
}

GameObject* OkCancelPopup::BuildTemplate(Transform* parent) {
    PopupFrame f = PopupFrame::Build("OkCancelPopup", parent, {640, 500}, " ", false);
    auto* popup = f.root->AddComponent<OkCancelPopup>();
    popup->titleText = f.title;
    popup->messageText = UiBuilder::Label("MessageText", f.window, {0, 30}, {560, 220}, "", 34);
    auto* cancel = UiBuilder::Button("CancelButton", f.window, {-150, -170}, {260, 104}, "Cancel",
                                     UiBuilder::SECONDARY, 0x1F6FBF, 40);
    popup->cancelButtonText = cancel->transform().Find("Label")->gameObject().GetComponent<UiText>();
    // PopupBase::Initialize reads closeButton to subscribe Hide and to bind the gamepad's B, so
    // this must be set before it runs.
    popup->closeButton = cancel;
    auto* ok = UiBuilder::Button("OkButton", f.window, {150, -170}, {260, 104}, "OK", UiBuilder::PRIMARY,
                                 UiBuilder::PRIMARY_OUTLINE, 40);
    popup->okButtonText = ok->transform().Find("Label")->gameObject().GetComponent<UiText>();
    popup->okButton = ok;
    popup->closeWhenOutsideTapped = false;
    return f.root;
}

}  // namespace Skirmora
