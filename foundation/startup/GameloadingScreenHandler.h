#pragma once
// The main loading screen: it covers the main scene from the game controller's creation
// until the start-up sequence ends, shows a bar with a percentage and, once the catalogue
// has arrived, the game's logo; at the end it decides where the run begins (the home
// screen, the one start book of the player's language, or a saving warning followed by
// the first-story chooser).
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct LoadingValues {
    float value = 0.0f;
    explicit LoadingValues(float v) : value(v) {}
};

struct ServerStoriesJSONData;

class GameloadingScreenHandler : public BaseUnit {
  public:
    static constexpr const char* LogoFolder = "QuorelleLoveStoriesSprites/CoverLogo/";
    static constexpr const char* BackgroundSprite = "QuorelleLoveStoriesSprites/CoverLogo/BG";

    static inline engine::Ref<GameloadingScreenHandler> LoadingScreen;
    // Where the run begins, in the home screen's hands: the home built (with that book opened
    // at once), and the first-story chooser created and shown.
    static inline std::function<void(const std::optional<std::string>& bookId)> InitMenu;
    static inline std::function<void()> ShowFirstStoryChooser;
    template <class V> static void Hooks(V& v) {
        v("InitMenu", "home", InitMenu);
        v("ShowFirstStoryChooser", "home", ShowFirstStoryChooser);
    }
    // Raised with every value the bar is set to while a loading screen lives.
    static inline engine::Event<float> ProgressChanged;

    engine::Ref<engine::Image> loadingLianeImage;
    engine::Ref<engine::TextElement> percentText;
    engine::Ref<Page> topPart;
    engine::Ref<Page> bottomPart;
    engine::Ref<engine::Image> logo;

    // A GameLoading unit under `parent`, kept in LoadingScreen and filled with 0.
    static GameloadingScreenHandler* CreateGameLoadingScreen(engine::Object* parent);
    static void SetLoadingProgress(float value);
    // 0.15 + 0.85 × loaded / available; 0.15 with no available book.
    static void UpdateLoadingProgress(int availableBook, int loadedBook);
    static float PreviewProgress(int availableBook, int loadedBook);
    // "15%": value × 100 rounded half to even.
    static std::string ProgressText(float value);
    static void OnFinishedLoading();
    static void LoadingScreenHideInitMenu(const std::optional<std::string>& bookID);
    static void CreateInfoPopUpAndFirstStoryPopUp();
    static void ToCreateFirstStoryPopUp();
    void HideTopAndBottomParts();

    // The start books of the language tag, joined in catalogue order.
    static std::vector<std::string> StartBooksFor(const ServerStoriesJSONData& catalogue,
                                                  const std::string& tag);
    // The saving warning, with the machine-translation line when a book needs it.
    static std::string FirstStoryWarning(const ServerStoriesJSONData& catalogue, const std::string& tag);

    Page* SetValues(const std::any& data) override;

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("loadingLianeImage", loadingLianeImage);
        v("percentText", percentText);
        v("topPart", topPart);
        v("bottomPart", bottomPart);
        v("logo", logo);
    }

  private:
    engine::Routine LogoRoutine();
    void Apply(float value);
    bool catalogueReceived_ = false;
    engine::RoutineHandle logoRoutine_;
};

ENGINE_REGISTER_COMPONENT(GameloadingScreenHandler, Page, "GameloadingScreenHandler");
