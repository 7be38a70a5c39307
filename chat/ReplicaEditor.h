#pragma once
// The chapter editor's panel that edits the text of a selected line or takes the text of
// a line to insert; its save runs the pending action, then the panel closes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <string>

class ReplicaEditor : public engine::Component {
  public:
    using SaveAction = std::function<void(int index)>;

    engine::Ref<engine::InputField> input;
    engine::Ref<engine::TextElement> countText;
    std::string counterFormat = "{0}/{1}";
    SaveAction onSave;
    int index = 0;

    std::string text() const { return input ? input->text() : std::string(); }
    void text(const std::string& value) {
        if (input) input->setText(value);
    }

    void Init(const std::string& text, SaveAction onSave, int index);
    void Save();
    void Cancel();

    void onEnable() override;

    template <class V> void fields(V& v) {
        v("input", input);
        v("countText", countText);
    }
    template <class M> static void methods(M& m) {
        m("Save", &ReplicaEditor::Save);
        m("Cancel", &ReplicaEditor::Cancel);
    }

  private:
    void Changed(const std::string& text);
    bool shown_ = false;
};

ENGINE_REGISTER_COMPONENT(ReplicaEditor, engine::Component, "ReplicaEditor");
