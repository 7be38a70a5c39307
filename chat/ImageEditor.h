#pragma once
// The chapter editor's panel that shows a picture line's picture and lets the author
// replace it from the phone's gallery; nothing is stored until Save.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Texture.h"

#include <functional>
#include <memory>
#include <string>

class ImageEditor : public engine::Component {
  public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    using SaveAction = std::function<void(SpritePtr sprite, const std::string& imageName)>;

    engine::Ref<engine::Image> image;
    SaveAction onSave;
    int index = 0;
    std::string imageName;

    // The sprite the panel shows.
    SpritePtr text() const { return shown_; }

    void Init(const std::string& imageName, SaveAction onSave);
    void OpenExplorer();
    void Save();
    void Cancel();

    template <class V> void fields(V& v) { v("image", image); }
    template <class M> static void methods(M& m) {
        m("OpenExplorer", &ImageEditor::OpenExplorer);
        m("Save", &ImageEditor::Save);
        m("Cancel", &ImageEditor::Cancel);
    }

  private:
    void Show(SpritePtr sprite);
    SpritePtr shown_;
};

ENGINE_REGISTER_COMPONENT(ImageEditor, engine::Component, "ImageEditor");
