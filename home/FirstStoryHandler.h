#pragma once
// The first-story chooser: the pop-up in which a new player picks the first book among the
// start books of their language, shown as covers in a two-column grid that fill in one at a
// time. Tapping a cover launches that book at once; the home button closes the chooser
// without choosing.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/BaseUnit.h"
#include "foundation/OnClickButtonAnimation.h"

#include <functional>
#include <string>
#include <vector>

class FirstStoryHandler : public BaseUnit {
  public:
    engine::Ref<OnClickButtonAnimation> homeButton;
    engine::Ref<engine::Object> parentCovers;
    bool wasCoverShown = true;

    // Rebuilds the home's offer banners once the covers are placed (set by whoever owns them).
    static inline std::function<void()> ToCheckAndShowOfferBanner;
    template <class V> static void Hooks(V& v) {
        v("ToCheckAndShowOfferBanner", "home", ToCheckAndShowOfferBanner);
    }

    // A FirstStory unit under the home screen's pop-up parent, neither filled nor shown; none
    // when the template's unit is of another class.
    static FirstStoryHandler* CreateFirstStoryUnit();
    // The books of the first start-book entry whose language tags hold the player's language.
    static std::vector<std::string> startBook();
    // Binds the home button and starts placing the covers; the data is not read.
    Page* SetValues(const std::any& data) override;

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("homeButton", homeButton);
        v("parentCovers", parentCovers);
    }

  private:
    engine::Routine InstallCovers(std::vector<std::string> books);
    bool homeBound_ = false;
};

ENGINE_REGISTER_COMPONENT(FirstStoryHandler, Page, "FirstStoryHandler");
