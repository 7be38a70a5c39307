#pragma once
// The chat mode's confirm-or-cancel dialog: a question and two stored actions, either of
// which may be none; each button runs its action and hides the dialog.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <string>

class DialogMenu : public engine::Component {
  public:
    using Action = std::function<void()>;
    static inline engine::Ref<DialogMenu> Instance;

    engine::Ref<engine::Object> dialog; // the object shown and hidden
    engine::Ref<engine::TextElement> infoText;
    engine::Ref<engine::TextElement> redText;
    engine::Ref<engine::TextElement> blacklText;

    void Open(const std::string& text, Action onConfirm, Action onCancel = {});
    void OnConfirm();
    void OnCancel();
    bool IsOpen() const { return dialog && dialog->activeSelf(); }

    void awake() override;

    template <class V> void fields(V& v) {
        v("dialog", dialog);
        v("infoText", infoText);
        v("redText", redText);
        v("blacklText", blacklText);
    }
    template <class M> static void methods(M& m) {
        m("OnConfirm", &DialogMenu::OnConfirm);
        m("OnCancel", &DialogMenu::OnCancel);
    }

  private:
    void Close();
    Action _onConfirm;
    Action _onCancel;
};

ENGINE_REGISTER_COMPONENT(DialogMenu, engine::Component, "DialogMenu");
