/*
 * Runs the edit cycle of a text field: a press focuses it, update() applies the frame's keys and
 * typed text, and deactivate() ends the edit. Every new text, typed or set by code, goes through
 * changeText, which filters it, stores it, refreshes the display and then raises the events. The
 * focus is kept both here in focused_ and in the UiSystem, so activate() and deactivate() change
 * the two together.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Object.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
size_t codePointCount(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        utf8::next(s, i);
        ++n;
    }
    return n;
}
// Steps back over UTF-8 continuation bytes (binary 10xxxxxx) to the lead byte, so a two-byte
// letter such as C3 A9 goes as a whole and no broken sequence remains.
void popCodePoint(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        --i;
    s.erase(i);
}
bool isDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool isAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

void InputField::awake() {
    if (!textComponent_)
        if (Object* t = object().findChild("Text")) textComponent_ = t->getComponent<TextElement>();
    if (!placeholder_)
        if (Object* p = object().findChild("Placeholder")) placeholder_ = p->getComponent<Graphic>();
}

void InputField::onEnable() {
    Selectable::onEnable();
    refreshDisplay();
}

void InputField::onDisable() {
    // Ends the edit first, so a field switched off while focused gives up the focus and raises its
    // end-edit events.
    deactivate();
    Selectable::onDisable();
}

bool InputField::accepts(char32_t c, const std::string& current) const {
    if (c == '\n') return multiLine();
    if (c < 0x20 && c != '\t') return false;
    switch (contentType_) {
    case InputContentType::IntegerNumber:
        return isDigit(c) || (c == '-' && current.empty());
    // The rule sees only what has been accepted so far: a minus must come first, and one separator
    // is allowed, so "1.5,2" becomes "1.52".
    case InputContentType::DecimalNumber:
        return isDigit(c) || (c == '-' && current.empty()) ||
               ((c == '.' || c == ',') && current.find_first_of(".,") == std::string::npos);
    case InputContentType::Alphanumeric:
        return isDigit(c) || isAsciiLetter(c);
    case InputContentType::Pin:
        return isDigit(c);
    case InputContentType::Name:
        // Letters here are the ASCII ones plus every code point from 0x80 up, so accented and
        // non-Latin names pass.
        return c == ' ' || c == '\'' || c == '-' || !(isDigit(c) || c < 0x80) || isAsciiLetter(c);
    case InputContentType::EmailAddress:
        return c > 0x20 && c < 0x7F && c != ' ';
    default:
        return true;
    }
}

// Rebuilds the text one code point at a time. Rejected characters do not use up the limit: with a
// limit of 3 and digits only, "1a2b34" gives "123". A limit of 0 means no limit.
std::string InputField::clipped(std::string text) const {
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        if (limit_ > 0 && count >= static_cast<size_t>(limit_)) break;
        char32_t cp = utf8::next(text, i);
        // Dropping the carriage return turns a CRLF line end into a plain '\n', which accepts()
        // then judges.
        if (cp == '\r') continue;
        if (!accepts(cp, out)) continue;
        utf8::append(out, cp);
        ++count;
    }
    return out;
}

void InputField::changeText(std::string text, bool notify) {
    text = clipped(std::move(text));
    // Compared after clipping, so a key the rule rejects raises no event.
    if (text == text_) return;
    text_ = std::move(text);
    refreshDisplay();
    if (notify) {
        storedChanged_.invoke();
        valueChanged_.invoke(text_);
    }
}

void InputField::setText(std::string text) {
    changeText(std::move(text), true);
}
void InputField::setTextWithoutNotify(std::string text) {
    changeText(std::move(text), false);
}

void InputField::refreshDisplay() {
    if (TextElement* t = textComponent_.get()) {
        // Masked by code points, not bytes, so a multi-byte letter shows as one star.
        if (contentType_ == InputContentType::Password || contentType_ == InputContentType::Pin)
            t->setText(std::string(codePointCount(text_), '*'));
        else
            t->setText(text_);
    }
    if (Graphic* p = placeholder_.get()) p->setEnabled(text_.empty());
}

void InputField::activate() {
    if (focused_ || !isLive() || !isInteractable()) return;
    // Set before any outside call, so a listener that calls activate() again returns at once.
    focused_ = true;
    if (UiSystem* ui = UiSystem::of(engine())) ui->setFocused(this);
    activated_.invoke();
}

void InputField::deactivate() {
    if (!focused_) return;
    focused_ = false;
    // Lets go of the focus only if the system still names this field; another field may already
    // have taken it.
    if (UiSystem* ui = UiSystem::of(engine()); ui && ui->focused() == this) ui->setFocused(nullptr);
    storedEndEdit_.invoke();
    endEdit_.invoke(text_);
}

bool InputField::handlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Click || Selectable::handlesPointer(kind);
}

void InputField::onPointer(PointerEventKind kind, const PointerEventData& e) {
    Selectable::onPointer(kind, e);
    if (kind == PointerEventKind::Down) activate();
}

void InputField::update() {
    if (!focused_) return;
    UiSystem* ui = UiSystem::of(engine());
    if (!ui) return;
    const UiInput& in = ui->input();
    // Edits a copy, so the frame's input ends in one change with at most one round of events. Keys
    // are applied before typed text, so Backspace removes old text and not the letters typed in
    // the same frame.
    std::string next = text_;
    bool submit = false;
    for (int key : in.keyPresses()) {
        if (key == keys::Backspace)
            popCodePoint(next);
        else if (key == keys::Return) {
            // MultiLineSubmit ends the edit on Return, although its text may hold line breaks that
            // come in another way.
            if (lineType_ == InputLineType::MultiLineNewline)
                next += '\n';
            else
                submit = true;
        }
    }
    next += in.typedText();
    changeText(std::move(next), true);
    // Comes after changeText, so end-edit listeners receive the text with this frame's typing in
    // it.
    if (submit) deactivate();
}

} // namespace engine
