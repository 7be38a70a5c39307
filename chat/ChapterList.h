/*
 * Declares the picker and its rows. A row knows only its own state and a callback taking the
 * chapter number; the list holds the story id and does the saving, so rows never touch the reading
 * record. Calling ChapterList::Init again replaces the rows and the callback.
 */
#pragma once
// The chapter picker of a story page: one row per released chapter, locked ones marked;
// picking an unlocked chapter makes it current from its start.
#include "chat/DownMenu.h"
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <vector>

class ChapterRow : public engine::Component {
  public:
    engine::Ref<engine::TextElement> text;
    engine::Ref<engine::Object> lockImage;
    // Hidden on the last row, so it works as a divider between rows.
    engine::Ref<engine::Object> underline;
    engine::Color selectedColor{0.42f, 0.36f, 0.91f, 1};
    engine::Color unlockedColor{0.17f, 0.18f, 0.26f, 1};
    engine::Color locedColor{0.6f, 0.62f, 0.68f, 1};

    // Must follow creation of the row: until then it counts as locked and has no callback, so taps
    // do nothing.
    void Init(bool unlocked, bool selected, int chapterNumber, bool isLast,
              std::function<void(int)> onSelect);
    void OnSelect();

    bool unlocked() const { return _unlocked; }
    bool selected() const { return _selected; }
    int chapterNumber() const { return _chapterNumber; }

    void awake() override;

    template <class V> void fields(V& v) {
        v("text", text);
        v("lockImage", lockImage);
        v("underline", underline);
        v("selectedColor", selectedColor);
        v("unlockedColor", unlockedColor);
        v("locedColor", locedColor);
    }
    template <class M> static void methods(M& m) { m("OnSelect", &ChapterRow::OnSelect); }

  private:
    int _chapterNumber = 0;
    std::function<void(int)> _onSelect;
    bool _selected = false;
    bool _unlocked = false;
};

class ChapterList : public engine::Component {
  public:
    engine::Ref<engine::TextElement> chapterCount;
    engine::Ref<engine::Object> rowTemplate; // kept inactive
    engine::Ref<engine::Object> container;

    void Init(const std::vector<StoryModel::ChapterTableData>& chapters, int storyId,
              std::function<void()> onSelect);
    // Saves only if the story has a reading record, but notifies the owner and hides the list
    // either way.
    void OnSelect(int chapterNumber);
    // Hides the list without changing the chapter or calling the owner.
    void Close();
    const std::vector<engine::Ref<ChapterRow>>& rows() const { return rows_; }

    template <class V> void fields(V& v) {
        v("chapterCount", chapterCount);
        v("rowTemplate", rowTemplate);
        v("container", container);
    }
    template <class M> static void methods(M& m) { m("Close", &ChapterList::Close); }

  private:
    std::function<void()> _onSelect;
    // The story whose record OnSelect changes; set by Init.
    int _storyId = 0;
    // Init destroys these objects before it fills the list again.
    std::vector<engine::Ref<ChapterRow>> rows_;
};

ENGINE_REGISTER_COMPONENT(ChapterRow, engine::Component, "ChapterRow");
ENGINE_REGISTER_COMPONENT(ChapterList, engine::Component, "ChapterList");
