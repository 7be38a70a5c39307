#pragma once
// A text input with a counter of typed characters against a limit ("{0}/{1}"); while the
// text is not empty the send image and the counter take the active colour.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextElement.h"

#include <string>

// Characters of a text as the inputs count them (code points).
int LetterCount(const std::string& text);
// The counter's text and, with `colour`, the send image's and counter's colour for a text.
void ShowLetterCount(engine::TextElement* counter, engine::Image* sendImage, const std::string& format,
                     int length, int limit, bool colour, engine::Color active, engine::Color idle);

class LetterCounter : public engine::Component {
  public:
    engine::Ref<engine::Image> sendImage;
    engine::Ref<engine::TextElement> countText;
    engine::Ref<engine::InputField> input;
    engine::Color activeColor{0.42f, 0.36f, 0.91f, 1};
    int characterLimit = 40;
    std::string counterFormat = "{0}/{1}";
    engine::Color defaultColor{0.6f, 0.6f, 0.66f, 1};
    int maxCount = 0;

    std::string InputText() const { return input ? input->text() : std::string(); }
    void InputText(const std::string& text) {
        if (input) input->setText(text);
    }
    void Open();

    void onEnable() override;

    template <class V> void fields(V& v) {
        v("sendImage", sendImage);
        v("countText", countText);
        v("input", input);
        v("activeColor", activeColor);
        v("characterLimit", characterLimit);
        v("maxCount", maxCount);
    }
    template <class M> static void methods(M& m) { m("Open", &LetterCounter::Open); }

  private:
    void Changed(const std::string& text);
    bool shown_ = false;
};

ENGINE_REGISTER_COMPONENT(LetterCounter, engine::Component, "LetterCounter");
