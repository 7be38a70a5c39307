#pragma once
// The flow a player passes before the chat library or the own stories page first opens:
// a sign-in step that signs in with the social network and registers the player as an
// author, two information windows, and a description step. Registration replaces the
// player's user id (the old one kept as the previous id) and marks the chat state as an
// author's, saved at once.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <string>

class BecomeAuthorAuth : public engine::Component {
  public:
    using NameAndPhoto = std::function<void(const std::string& name, const std::string& photo)>;

    engine::Ref<engine::Button> becomeAuthorBtn;
    engine::Ref<engine::TextElement> authBtnText;
    NameAndPhoto callback;
    std::function<void()> onClose;

    void Init(NameAndPhoto done, std::function<void()> close);
    // Signs in, then registers; a sign-in that fails or never answers (the social facade's
    // time-out) takes the loading view down with a toast, and the step stays.
    void BecomeAuthor();
    void Close();
    // The caption: continue when already signed in, else the network the player's language uses.
    void UpdateText();

    void awake() override;

    template <class V> void fields(V& v) {
        v("becomeAuthorBtn", becomeAuthorBtn);
        v("authBtnText", authBtnText);
    }
    template <class M> static void methods(M& m) {
        m("BecomeAuthor", &BecomeAuthorAuth::BecomeAuthor);
        m("Close", &BecomeAuthorAuth::Close);
    }
};

class BecomeAuthorInfoWindow : public engine::Component {
  public:
    std::function<void()> callback;

    void Init(std::function<void()> next) { callback = std::move(next); }
    // Runs the action and closes the window.
    void Next();

    template <class M> static void methods(M& m) { m("Next", &BecomeAuthorInfoWindow::Next); }
};

class BecomeAuthorDescription : public engine::Component {
  public:
    engine::Ref<engine::TextElement> nameText;
    engine::Ref<engine::InputField> descriptionInput;
    engine::Ref<engine::InputField> socialRefInput;
    engine::Ref<engine::Image> image;
    std::function<void()> callback;

    void Init(const std::string& name, const std::string& photo, std::function<void()> done);
    // Refuses a description with a forbidden word (toast); sends what is not empty; ends.
    void UpdateAuthorDescription();
    void Later();

    template <class V> void fields(V& v) {
        v("nameText", nameText);
        v("descriptionInput", descriptionInput);
        v("socialRefInput", socialRefInput);
        v("image", image);
    }
    template <class M> static void methods(M& m) {
        m("UpdateAuthorDescription", &BecomeAuthorDescription::UpdateAuthorDescription);
        m("Later", &BecomeAuthorDescription::Later);
    }
};

class BecomeAuthor : public engine::Component {
  public:
    // The steps' templates, kept inactive inside the flow's own template.
    engine::Ref<engine::Object> becomeAuthorBlock;
    engine::Ref<engine::Object> infoWindow1;
    engine::Ref<engine::Object> infoWindow2;
    engine::Ref<engine::Object> becomeAuthorDescription;
    std::string username;
    std::string photo;
    std::function<void()> callback;

    // Starts with the sign-in step; `done` runs only at the end of the last step.
    void OpenBecomeAuthorDialog(std::function<void()> done);
    void OpenInfoWindow(const std::string& name, const std::string& photoUrl);
    void OpenInfoWindow2();
    void Next();
    // Ends the flow without its callback.
    void Close();

    template <class V> void fields(V& v) {
        v("becomeAuthorBlock", becomeAuthorBlock);
        v("infoWindow1", infoWindow1);
        v("infoWindow2", infoWindow2);
        v("becomeAuthorDescription", becomeAuthorDescription);
    }
    template <class M> static void methods(M& m) { m("Close", &BecomeAuthor::Close); }

  private:
    template <class T> T* Step(const engine::Ref<engine::Object>& stepTemplate);
};

// The shell's hook: the flow from its template under `parent`, opened with `done`.
void OpenBecomeAuthorFlow(const std::string& flowTemplate, engine::Object& parent,
                          std::function<void()> done);

ENGINE_REGISTER_COMPONENT(BecomeAuthorAuth, engine::Component, "BecomeAuthorAuth");
ENGINE_REGISTER_COMPONENT(BecomeAuthorInfoWindow, engine::Component, "BecomeAuthorInfoWindow");
ENGINE_REGISTER_COMPONENT(BecomeAuthorDescription, engine::Component, "BecomeAuthorDescription");
ENGINE_REGISTER_COMPONENT(BecomeAuthor, engine::Component, "BecomeAuthor");
