#pragma once
// A drop-down: a caption (text and picture) showing the selected option, and a list of
// options that opens under it. Each option of the list is a copy of the item template, whose
// first text shows the option's text and whose child "Icon" shows its picture; a click on
// one selects it and closes the list.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Dropdown : public Component {
  public:
    struct Option {
        std::string text;
        std::shared_ptr<const Sprite> image;
    };

    Ref<TextElement> captionText;
    Ref<Image> captionImage;
    Ref<Object> list;         // shown while open
    Ref<Object> content;      // where the option items go
    Ref<Object> itemTemplate; // kept inactive

    const std::vector<Option>& options() const { return options_; }
    void clearOptions();
    void addOptions(const std::vector<Option>& options);
    int value() const { return value_; }
    // Selects an option and shows it in the caption; out of range: nothing.
    void setValue(int index);
    Event<int>& onValueChanged() { return valueChanged_; }

    bool isOpen() const { return list && list->activeSelf(); }
    void show();
    void hide();
    void toggle() { isOpen() ? hide() : show(); }

    template <class V> void fields(V& v) {
        v("captionText", captionText);
        v("captionImage", captionImage);
        v("list", list);
        v("content", content);
        v("itemTemplate", itemTemplate);
    }

  private:
    void clearItems();
    std::vector<Option> options_;
    std::vector<Ref<Object>> items_;
    int value_ = 0;
    Event<int> valueChanged_;
};

} // namespace engine
