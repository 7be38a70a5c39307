#pragma once
// An older card for a start book (its picture, name, description and tag chips, with an
// open button) and its tag chip. No screen creates them.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "story/AvailableBookInfo.h"

#include <string>

class FirstStoryTag : public engine::Component {
  public:
    engine::Ref<engine::TextElement> text;
    std::string tagFormat = "#{0}";

    // The chip shows tagFormat with the key's localised text in place of "{0}".
    void SetKey(const std::string& key);

    template <class V> void fields(V& v) {
        v("text", text);
        v("tagFormat", tagFormat);
    }
};

class FirstStoryPreview : public engine::Component {
  public:
    engine::Ref<engine::Image> bookPreview;
    engine::Ref<engine::TextElement> bookName, bookDescription;
    engine::Ref<engine::Button> openButton;
    engine::Ref<FirstStoryTag> tagTemplate;
    engine::Ref<engine::Object> tagsContainer;
    engine::Event<const std::string&> onOpen;
    std::string id;

    void Init(AvailableBookInfo& book, std::function<void(const std::string&)> open);
    // Calls onOpen with the book id.
    void Open();

    void awake() override;

    template <class V> void fields(V& v) {
        v("bookPreview", bookPreview);
        v("bookName", bookName);
        v("bookDescription", bookDescription);
        v("openButton", openButton);
        v("tagTemplate", tagTemplate);
        v("tagsContainer", tagsContainer);
    }
};

ENGINE_REGISTER_COMPONENT(FirstStoryTag, engine::Component, "FirstStoryTag");
ENGINE_REGISTER_COMPONENT(FirstStoryPreview, engine::Component, "FirstStoryPreview");
