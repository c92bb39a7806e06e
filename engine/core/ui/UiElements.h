// The retained user-interface model: canvas, images, text labels, buttons, toggles and input fields.
// Headless and drawn by the desktop backend; tests and scripts click and type into them.
#pragma once
#include <string>
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/core/rx/Observable.h"
#include "engine/core/scene/Component.h"

namespace eng {

// Root of a screen; canvases draw in sortingOrder, higher on top.
class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;
    int sortingOrder = 0;
    // Every canvas in creation order (enabled or not): touches and drawing look here instead of
    // walking all components.
    static const std::vector<Canvas*>& All();
};

class UiGraphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
};

// A filled shape: `sprite` names a procedural shape the renderer knows ("panel", "circle", "coin",
// "arrow", "star", "ring", "" = plain rectangle). cornerRadius in canvas units for panels.
class UiImage : public UiGraphic {
public:
    std::string sprite;
    float cornerRadius = 0;
};

// A picture given as pixels (a movie's current frame): RGBA rows, top row first. The painter uploads it
// again whenever `version` changes; with no pixels it draws `color` as a plain rectangle.
class UiRawImage : public UiGraphic {
public:
    UiRawImage();
    // Copies the pixels (the buffer keeps its capacity, so same-sized frames do not allocate).
    void SetPixels(int width, int height, const std::vector<unsigned char>& rgba);
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    const std::vector<unsigned char>& pixels() const { return pixels_; }
    unsigned long long version() const { return version_; }
    // Unique for the life of the run, so a texture cache can key on it.
    unsigned long long textureKey() const { return key_; }

private:
    std::vector<unsigned char> pixels_;
    int width_ = 0, height_ = 0;
    unsigned long long version_ = 0;
    unsigned long long key_ = 0;
};

enum class TextAlign { Left, Center, Right };

class UiText : public UiGraphic {
public:
    UiText() { raycastTarget = false; }
    std::string text;
    float fontSize = 32;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;  // canvas units; 0 = no outline
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
};

class UiButton : public Component {
public:
    bool interactable = true;
    // Presses it as a tap would: nothing happens while it is inactive or not interactable.
    bool Click();
    Observable<Unit> OnClickAsObservable() const { return onClick_.AsObservable(); }
    bool pressed = false;  // a finger is down on it (drawn darker)
    // The gamepad's A presses the screen's default button, its B the cancel button (a popup's close).
    bool isDefault = false;
    bool isCancel = false;

private:
    Subject<Unit> onClick_;
};

class UiToggle : public Component {
public:
    bool isOn() const { return isOn_; }
    // Sets the value; notifies listeners only when it changes (and notify is true).
    void SetIsOn(bool on, bool notify = true);
    bool interactable = true;
    bool Click();
    Observable<bool> OnValueChangedAsObservable() const { return onValueChanged_.AsObservable(); }

private:
    bool isOn_ = false;
    Subject<bool> onValueChanged_;
};

class UiInputField : public Component {
public:
    // Characters (code points), not bytes; 0 = unlimited.
    int characterLimit = 0;
    bool interactable = true;
    const std::string& text() const { return text_; }
    // Sets the text, cut to characterLimit characters.
    void SetText(const std::string& text);
    // Typing: appends at the end (as the field's caret sits there), respecting the limit.
    void Type(const std::string& utf8);
    void Backspace();
    void EndEdit();
    bool focused = false;
    std::string composition;  // IME text not yet committed
    std::string placeholder;
    Observable<std::string> OnValueChangedAsObservable() const { return onValueChanged_.AsObservable(); }
    Observable<std::string> OnEndEditAsObservable() const { return onEndEdit_.AsObservable(); }

private:
    std::string text_;
    Subject<std::string> onValueChanged_;
    Subject<std::string> onEndEdit_;
};

// Cuts UTF-8 text to at most `limit` code points (0 = no limit).
std::string Utf8Truncate(const std::string& s, int limit);
int Utf8Length(const std::string& s);

}  // namespace eng
