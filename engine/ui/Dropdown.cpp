/*
 * Shows the options as a list of items cloned from a template and keeps the chosen index with its
 * caption. show() builds the items, a click on one runs setValue() and then hide(), and hide()
 * destroys them again, so items exist only between the two calls.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"

namespace engine {

void Dropdown::clearOptions() {
    options_.clear();
    value_ = 0;
    clearItems();
}

void Dropdown::addOptions(const std::vector<Option>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
}

void Dropdown::setValue(int index) {
    if (index < 0 || index >= static_cast<int>(options_.size())) return;
    const bool changed = index != value_;
    value_ = index;
    // The caption is refreshed even for the index already held, as the options may have been
    // replaced; listeners hear only a real change.
    if (captionText) captionText->setText(options_[index].text);
    if (captionImage) {
        captionImage->setSprite(options_[index].image);
        captionImage->setEnabled(true);
    }
    if (changed) valueChanged_.invoke(index);
}

void Dropdown::clearItems() {
    // An item destroyed elsewhere leaves an empty reference, which is skipped.
    for (Ref<Object>& item : items_)
        if (item) destroy(*item);
    items_.clear();
}

void Dropdown::show() {
    if (!list) return;
    // Showing an open list again rebuilds it instead of doubling its items.
    clearItems();
    Object* parent = content ? content.get() : list.get();
    for (size_t i = 0; itemTemplate && i < options_.size(); ++i) {
        Object& item = instantiate(*itemTemplate, parent);
        item.setActive(true);
        if (auto* text = item.getComponentInChildren<TextElement>(true)) text->setText(options_[i].text);
        if (Object* icon = item.findPath("Icon"))
            if (auto* image = icon->getComponent<Image>()) image->setSprite(options_[i].image);
        if (auto* button = item.getComponent<Button>()) {
            Ref<Dropdown> self(this);
            // Each listener keeps its own copy of the index, matching the options as they stood
            // when the list was built.
            const int index = static_cast<int>(i);
            button->onClick().add(*this, [self, index] {
                if (!self) return;
                self->setValue(index);
                self->hide();
            });
        }
        items_.emplace_back(&item);
    }
    list->setActive(true);
}

void Dropdown::hide() {
    if (list) list->setActive(false);
    clearItems();
}

} // namespace engine
