#pragma once
// The input bar at the bottom of the chapter editor: the author types a new line for the
// selected hero; a counter against the line limit and a send button that works only while
// the text is not empty.
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextElement.h"

#include <string>

class BigInput : public engine::Component {
  public:
    engine::Ref<engine::Image> sendImage;
    engine::Ref<engine::TextElement> countText;
    engine::Ref<engine::InputField> input;
    engine::Color activeColor{0.42f, 0.36f, 0.91f, 1};
    engine::Ref<engine::Image> selectedHeroImage;
    engine::Ref<engine::TextElement> selectedHeroName;
    engine::Ref<engine::Button> sendButton;
    engine::Color defaultColor{0.6f, 0.6f, 0.66f, 1};
    std::string counterFormat = "{0}/{1}";
    int maxCount = 0;

    std::string InputText() const { return input ? input->text() : std::string(); }
    void InputText(const std::string& text) {
        if (input) input->setText(text);
    }

    void Setup(const StoryModel::Data::Hero& hero);
    void OnSend();
    // Hides the bar, keeping what was typed for the next opening.
    void Close();

    void onEnable() override;

    template <class V> void fields(V& v) {
        v("sendImage", sendImage);
        v("countText", countText);
        v("input", input);
        v("activeColor", activeColor);
        v("selectedHeroImage", selectedHeroImage);
        v("selectedHeroName", selectedHeroName);
        v("sendButton", sendButton);
        v("maxCount", maxCount);
    }
    template <class M> static void methods(M& m) {
        m("OnSend", &BigInput::OnSend);
        m("Close", &BigInput::Close);
    }

  private:
    void Changed(const std::string& text);
    bool shown_ = false;
};

ENGINE_REGISTER_COMPONENT(BigInput, engine::Component, "BigInput");
