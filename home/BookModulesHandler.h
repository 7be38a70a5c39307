#pragma once
// A genre shelf: a localised title over a horizontal row of book covers. The home's shelves
// are installed one after another, each once the previous one has finished sliding in,
// while the home's view moves down; when the last one is placed the view goes back to the
// top. The book preview uses the same shelf for its row of similar books.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"
#include "home/CoverRowWindow.h"
#include "home/ScrollRectEx.h"
#include "story/CatalogueBookRecords.h"

#include <utility>
#include <vector>

class BookModulesHandler : public BaseUnit {
  public:
    // The wrapper box the shelf sits in, and the shelf.
    std::pair<engine::Ref<engine::LayoutElement>, engine::Ref<BaseUnit>> moduleInBox;
    // The shelf's stacked parts; element 1 is the cover row.
    std::vector<engine::Ref<engine::LayoutElement>> layoutElements;
    engine::Ref<engine::TextElement> genresNameText;
    engine::Ref<ScrollRectEx> scrollRectEx;
    bool preferedHeightSet = false;

    // The last installed shelf has finished showing.
    static inline bool wasShown = true;
    // The home's vertical scroll view and its running scroll routine.
    static inline engine::Ref<ScrollRectEx> scroll;
    static inline engine::RoutineHandle scrollingCouratine;

    // Installs one shelf per catalogue genre under `parent` (the content of the home's scroll
    // view, two levels below it); run as a routine on the home screen manager.
    static engine::Routine InstallAllModulesCouratine(engine::Ref<engine::Object> parent);
    // Starts the installation on the home screen manager; a running one is stopped first.
    static void StartInstallation(engine::Object* parent);
    static std::pair<engine::LayoutElement*, BookModulesHandler*>
    InstallAModule(engine::Object* parent, const ServerGenreData& genre);
    // Fills the shelf from a ServerGenreData and shows it.
    Page* SetValues(const std::any& data) override;
    void SetPreferedHeight(float height, bool toSet);
    // The covers made for the books in and beside the row's view, in row order.
    std::vector<CoverBookHandler*> covers() const { return rowWindow_.covers(); }
    void lateUpdate() override { rowWindow_.update(); }
    // The home scroll routine on `scroll`, without a previous routine or offers.
    static engine::Routine Scrolling(float end);

    // Forgets the process-wide installation state (a new run).
    static void ResetForTests();

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("layoutElements", layoutElements);
        v("genresNameText", genresNameText);
        v("scrollRectEx", scrollRectEx);
    }

  private:
    // The wrapper's height from the preferred heights of the parts.
    void UpdateWrapperHeight();
    CoverRowWindow rowWindow_;
    static inline engine::Ref<BookModulesHandler> lastInstalled_;
    static inline engine::RoutineHandle installation_;
};

ENGINE_REGISTER_COMPONENT(BookModulesHandler, Page, "BookModulesHandler");
