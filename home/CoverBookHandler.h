#pragma once
// A book cover on a home shelf, in the preview's row of similar books or in the first-story
// chooser: the preview cover with its backing and mask, the reading-state icon, the "new"
// badge, the chapter progress, the book's language code and, for covers printed without a
// title, the book's name in the book's own colour. A tap (once the press animation has
// ended) opens the book preview, or launches a start book at once.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"
#include "story/AvailableBookInfo.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CoverBookHandler : public BaseUnit {
  public:
    // Every cover made on the home shelves (and the similar row) since the last installation; a
    // row makes covers only for the books in and beside its view.
    static inline std::vector<engine::Ref<CoverBookHandler>> AllCoverBooks;

    engine::Ref<engine::Image> substrateImage, maskImage, coverBoookImage, coverLogoImage, readingStateImage;
    engine::Ref<engine::Object> newStateGO;
    engine::Ref<engine::TextElement> chapterCount, languageCod, bookName;
    std::string coverSpriteName = "substrate_cover";
    std::string maskSpriteName = "cover_mask";
    std::string coverDateSpriteName = "substrate_cover_dating";
    std::string maskDateSpriteName = "cover_dating_mask";
    bool isDate = false;
    std::string bookID;
    bool isStartBook = false;
    AvailableBookInfo availableBookInfo;
    // Title colours by book id (RGB hex texts), built once, when the first cover is made.
    static inline std::optional<std::map<std::string, std::string>> coverLogoColors;
    int dateXY = 300;
    engine::Vec2 coverVector2{400, 550};

    static CoverBookHandler* CreateCoverBookUnit(engine::Object* parent);
    static std::pair<engine::LayoutElement*, CoverBookHandler*>
    CreateCoverBookUnitInsideBox(engine::Object* parent);

    // Fills the cover from the book id (a string).
    Page* SetValues(const std::any& data) override;
    // Reading state, chapter text and badges again, from the save.
    void UpdateRedingProgress();
    // A dating cover is square; any other is coverVector2, three quarters of it on wide screens.
    engine::Vec2 GetRectSize() const { return RectSizeFor(isDate); }
    // The size this cover takes for a dating book or for any other.
    engine::Vec2 RectSizeFor(bool date) const;
    // The covers of the last opened book (a book can stand on several shelves); none when no
    // book was opened.
    static std::optional<std::vector<CoverBookHandler*>> GetCurrentBook();

    // The title colour of a book: white for a book not in the table.
    static engine::Color GetCoverLogoColor(const std::string& bookId);
    // "#" + the value parsed as an HTML colour (RGB, RGBA, RRGGBB, RRGGBBAA); anything else is
    // logged as "Invalid hex color value: " and gives white.
    static engine::Color HexToColor(const std::string& hex);
    // The table that comes with the catalogue's books.
    static std::map<std::string, std::string> DefaultCoverLogoColors();

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("substrateImage", substrateImage);
        v("maskImage", maskImage);
        v("coverBoookImage", coverBoookImage);
        v("coverLogoImage", coverLogoImage);
        v("readingStateImage", readingStateImage);
        v("newStateGO", newStateGO);
        v("chapterCount", chapterCount);
        v("languageCod", languageCod);
        v("bookName", bookName);
        v("dateXY", dateXY);
    }

  private:
    void SetReadingState();
    void SetTexts();
    void SetBadges();
    void OnTap();
    bool tapBound_ = false;
};

ENGINE_REGISTER_COMPONENT(CoverBookHandler, Page, "CoverBookHandler");
