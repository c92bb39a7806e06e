// The review request's template: a thank-you, five stars, the store button and the corner close.
#include "ui/ReviewRequestPopup.h"

#include "common/ReactiveHelpers.h"
#include "ui/PopupFrame.h"
#include "ui/UiBuilder.h"

namespace Skirmora {
using namespace eng;

// Assembles the review request on a popup frame and hands out the store button's clicks as a
// stream; that stream is made from okButton, which BuildTemplate fills in, so the popup has to be
// built before its opener can listen.
Observable<Unit> ReviewRequestPopup::OnOkButtonClickAsObservable() const {
    return CommonLibrary::OnClickAsObservableWithFrame(okButton.get(), 30);
}

GameObject* ReviewRequestPopup::BuildTemplate(Transform* parent) {
    PopupFrame f = PopupFrame::Build("ReviewRequestPopup", parent, {640, 620}, "レビューのお願い", true);
    UiBuilder::Localize(f.title, "Popup.ReviewTitle");
    auto* popup = f.root->AddComponent<ReviewRequestPopup>();
    // The star centres run from -200 to 200 in steps of 100, so the third sits at x = 0 and the
    // row is centred in the window. At 84 wide they leave gaps of 16. They are decoration and take
    // no taps.
    for (int i = 0; i < 5; ++i)
        UiBuilder::Image("Star" + std::to_string(i), f.window,
                         {-200.0f + 100.0f * static_cast<float>(i), 150}, {84, 84}, "star",
                         Color::FromRgb(0xFFC83D))
            ->raycastTarget = false;
    UiBuilder::Localize(
        UiBuilder::Label("MessageText", f.window, {0, -5}, {560, 170},
                         "いつも遊んでくれてありがとう！\nよかったらストアで\n応援レビューをお願いします。",
                         32),
        "Popup.ReviewMessage");
    popup->okButton = UiBuilder::Button("OkButton", f.window, {0, -210}, {420, 110}, "レビューする",
                                        UiBuilder::PRIMARY, UiBuilder::PRIMARY_OUTLINE, 42);
    UiBuilder::Localize(popup->okButton.get(), "Popup.ReviewButton");
    popup->closeButton = f.cornerClose;
    // A stray tap must not end the one offer for good.
    popup->closeWhenOutsideTapped = false;
    return f.root;
}

}  // namespace Skirmora
