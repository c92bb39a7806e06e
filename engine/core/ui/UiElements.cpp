// Behaviour of the interactive elements; drawing belongs to the backend.
#include "engine/core/ui/UiElements.h"

#include "engine/core/scene/GameObject.h"

namespace eng {
namespace {
// Canvases enter a shared list when built and leave it when destroyed. Clicks are refused,
// returning false, while an element is inactive or not interactable. Edits of a text field pass
// through one setter, which cuts by code points and notifies only on a real change.
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> all;
    return all;
}
}  // namespace

Canvas::Canvas() { Canvases().push_back(this); }
Canvas::~Canvas() { std::erase(Canvases(), this); }
const std::vector<Canvas*>& Canvas::All() { return Canvases(); }

int Utf8Length(const std::string& s) {
    int n = 0;
    // Continuation bytes (10xxxxxx) are skipped, so a two-byte "é" counts once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string Utf8Truncate(const std::string& s, int limit) {
    if (limit <= 0) return s;
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // With limit 2, "añb" is cut where b starts, at byte 3, so both bytes of ñ stay.
            if (n == limit) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

bool UiButton::Click() {
    if (!isActiveAndEnabled() || !interactable) return false;
    onClick_.OnNext(Unit{});
    return true;
}

void UiToggle::SetIsOn(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    if (notify) onValueChanged_.OnNext(on);
}

bool UiToggle::Click() {
    if (!isActiveAndEnabled() || !interactable) return false;
    SetIsOn(!isOn_);
    return true;
}

void UiInputField::SetText(const std::string& text) {
    std::string cut = Utf8Truncate(text, characterLimit);
    // Typing into a full field ends here, without a notification.
    if (cut == text_) return;
    text_ = cut;
    onValueChanged_.OnNext(text_);
}

void UiInputField::Type(const std::string& utf8) { SetText(text_ + utf8); }

void UiInputField::Backspace() {
    if (text_.empty()) return;
    // Walks back over continuation bytes to the lead byte, so a whole code point goes.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    SetText(text_.substr(0, i));
}

void UiInputField::EndEdit() {
    // Uncommitted composition is dropped; listeners get only the committed text.
    focused = false;
    composition.clear();
    onEndEdit_.OnNext(text_);
}

UiRawImage::UiRawImage() {
    static unsigned long long next = 0;
    key_ = ++next;
    raycastTarget = false;
}

void UiRawImage::SetPixels(int width, int height, const std::vector<unsigned char>& rgba) {
    width_ = width;
    height_ = height;
    pixels_.assign(rgba.begin(), rgba.end());
    ++version_;
}

}  // namespace eng
