#pragma once
// Localised texts placed on template objects: LocalizedText shows its key's text when it
// starts, in the rich and the plain text element of its object, whichever are present;
// TextLocalizeHandler, whenever it is switched on, shows its key's text with each
// "find;replacement" entry of its list replaced in order, in the rich text element when
// there is one, else in the plain one.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

class LocalizedText : public engine::Component {
  public:
    std::string key;

    void start() override;

    template <class V> void fields(V& v) { v("key", key); }
};

class TextLocalizeHandler : public engine::Component {
  public:
    std::string key;
    std::vector<std::string> valuesToReplace;

    void onEnable() override;
    void SetLocalizedText(const std::string& textKey, const std::vector<std::string>& replacements);

    template <class V> void fields(V& v) {
        v("key", key);
        v("valuesToReplace", valuesToReplace);
    }
};

ENGINE_REGISTER_COMPONENT(LocalizedText, engine::Component, "LocalizedText");
ENGINE_REGISTER_COMPONENT(TextLocalizeHandler, engine::Component, "TextLocalizeHandler");
