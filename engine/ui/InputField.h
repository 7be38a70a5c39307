#pragma once
// A text input field for the desktop keyboard. A press on it (while interactable) focuses
// it; a press elsewhere, Return on a single line, or switching it off ends the edit. While
// focused it takes the typed text and Backspace at the end of the text, within the
// character limit and the content kind's rule. It shows its text through its text element
// (a password as '*') and its placeholder while the text is empty. Children named "Text"
// and "Placeholder" are used when the references are not set.
#include "engine/core/Event.h"
#include "engine/core/PersistentCall.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextElement.h"

#include <string>

namespace engine {

enum class InputContentType {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8
};
enum class InputLineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

class InputField : public Selectable {
  public:
    const std::string& text() const { return text_; }
    // Raises value-changed on a real change (the limit and the content rule apply).
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);
    int characterLimit() const { return limit_; }
    void setCharacterLimit(int n) { limit_ = n < 0 ? 0 : n; }
    InputContentType contentType() const { return contentType_; }
    void setContentType(InputContentType t) { contentType_ = t; }
    InputLineType lineType() const { return lineType_; }
    void setLineType(InputLineType t) { lineType_ = t; }
    bool multiLine() const { return lineType_ != InputLineType::SingleLine; }
    TextElement* textComponent() const { return textComponent_.get(); }
    Graphic* placeholder() const { return placeholder_.get(); }

    bool isFocused() const { return focused_; }
    void activate();
    void deactivate();

    Event<const std::string&>& onValueChanged() { return valueChanged_; }
    Event<const std::string&>& onEndEdit() { return endEdit_; }
    Event<>& onActivated() { return activated_; }

    bool handlesPointer(PointerEventKind kind) const override;
    void onPointer(PointerEventKind kind, const PointerEventData& e) override;
    void update() override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    template <class V> void fields(V& v) {
        Selectable::fields(v);
        v("text", text_);
        v("textComponent", textComponent_);
        v("placeholder", placeholder_);
        v("characterLimit", limit_);
        v("contentType", contentType_);
        v("lineType", lineType_);
        v("onValueChanged", storedChanged_);
        v("onEndEdit", storedEndEdit_);
    }

  private:
    // Whether `cp` may be appended to `current` under the content rule.
    bool accepts(char32_t cp, const std::string& current) const;
    std::string clipped(std::string text) const;
    void refreshDisplay();
    void changeText(std::string text, bool notify);

    std::string text_;
    Ref<TextElement> textComponent_;
    Ref<Graphic> placeholder_;
    int limit_ = 0;
    InputContentType contentType_ = InputContentType::Standard;
    InputLineType lineType_ = InputLineType::SingleLine;
    PersistentEvent storedChanged_, storedEndEdit_;
    Event<const std::string&> valueChanged_, endEdit_;
    Event<> activated_;
    bool focused_ = false;
};

} // namespace engine
