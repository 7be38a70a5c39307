#pragma once
// One cell of the avatar gallery: a ready-made avatar with the hero's name (empty for a
// common avatar); a tap hands both on.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <memory>
#include <string>

class AvatarView : public engine::Component {
  public:
    using SpritePtr = std::shared_ptr<const engine::Sprite>;
    using SelectAction = std::function<void(const std::string& name, const SpritePtr& sprite)>;

    engine::Ref<engine::Image> image;
    engine::Ref<engine::TextElement> nameText;
    std::string heroName;
    SelectAction onSelect;

    // A common avatar.
    void Init(const std::string& heroName, const std::string& imageName, SelectAction onSelect);
    // A story folder's avatar; "Sec_" names are the folder's secondary avatars.
    void Init(const std::string& heroName, const std::string& folderName, const std::string& imageName,
              SelectAction onSelect);
    void OnSelect();

    template <class V> void fields(V& v) {
        v("image", image);
        v("nameText", nameText);
    }
    template <class M> static void methods(M& m) { m("OnSelect", &AvatarView::OnSelect); }

  private:
    void Show(const std::string& name, SelectAction select);
    std::function<void(const std::shared_ptr<engine::Sprite>&)> Into();
};

ENGINE_REGISTER_COMPONENT(AvatarView, engine::Component, "AvatarView");
