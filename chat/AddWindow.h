/*
 * Declares the hero window as an engine component whose parts are reached by name. fields() pairs
 * names with the widget references and the gallery prefab, methods() does the same for the
 * handlers that take no arguments, and the registration at the end names the component itself.
 * Code that opens the window calls one of the two Init overloads first, which choose the mode and
 * supply the callbacks.
 */
#pragma once
// The chapter editor's hero window: a name and an avatar (from the avatar gallery or the
// phone's gallery), in a new-hero mode and an edit mode with a delete action; OK checks
// the name and the picture before handing them on.
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/Texture.h"

#include <functional>
#include <memory>
#include <string>

class AddWindow : public engine::Component {
  public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    using UpdateAction = std::function<void(int id, const std::string& name, const SpritePtr& sprite)>;
    using CreateAction = std::function<void(bool isMain, const std::string& name, const SpritePtr& sprite)>;
    using DeleteAction = std::function<void(int id)>;

    engine::Ref<engine::TextElement> title;
    engine::Ref<engine::Object> deleteButton;
    engine::Ref<engine::Object> cancelButton;
    engine::Ref<engine::Image> inputImage;
    engine::Ref<engine::InputField> inputText;
    // Prefab name that OpenAvatarGallery hands to PrefabFactory.
    std::string avatarGallery = "ChatAvatarGallery";
    // When editing, this follows from the hero's id; when creating, the caller passes it in and
    // gets it back through onCreate.
    bool isMain = false;
    bool newHero = false;
    int heroId = 0;
    // Tells a chosen portrait from the default one; OnOk refuses to go on while it is false.
    bool avatarSelected = false;
    // An edit sets onUpdate and onDelete and empties onCreate; a creation does the reverse.
    UpdateAction onUpdate;
    CreateAction onCreate;
    DeleteAction onDelete;

    void Init(const StoryModel::Data::Hero& hero, SpritePtr sprite, UpdateAction onUpdate, DeleteAction onDelete);
    void Init(bool isMain, CreateAction onCreate);
    void SelectAvatar();
    void OpenExplorer();
    void OpenAvatarGallery();
    void OnOk();
    void OnCancel();
    void OnDelete();

    void onEnable() override;

    // Mode, hero id and callbacks are left out because Init sets them at run time.
    template <class V> void fields(V& v) {
        v("title", title);
        v("deleteButton", deleteButton);
        v("cancelButton", cancelButton);
        v("inputImage", inputImage);
        v("inputText", inputText);
        v("avatarGallery", avatarGallery);
    }
    template <class M> static void methods(M& m) {
        m("SelectAvatar", &AddWindow::SelectAvatar);
        m("OpenExplorer", &AddWindow::OpenExplorer);
        m("OpenAvatarGallery", &AddWindow::OpenAvatarGallery);
        m("OnOk", &AddWindow::OnOk);
        m("OnCancel", &AddWindow::OnCancel);
        m("OnDelete", &AddWindow::OnDelete);
    }

  private:
    void ShowImage(SpritePtr sprite);
    void Clear();
    // Set on the first enable and not reset, so the name limit is applied to the input once.
    bool shown_ = false;
};

ENGINE_REGISTER_COMPONENT(AddWindow, engine::Component, "AddWindow");
