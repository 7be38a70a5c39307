#pragma once
// The covers of a shelf's row, made only for the books in and beside the row's view, and
// none while the row is far off the screen: a catalogue may hold a thousand books, of which a
// few are on screen. The books before and after
// the made covers keep their room as the row's padding, so the row is as wide, and scrolls
// as far, as with every cover made; a cover that leaves the view is filled again with the
// book coming in.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class HorizontalLayoutGroup;
class Object;
class ScrollView;
} // namespace engine
class CoverBookHandler;

class CoverRowWindow {
  public:
    // The row's scroll view and the books it shows, in order; the covers in view are made.
    // Gives the first book's cover size (none when no cover can be made).
    std::optional<engine::Vec2> reset(engine::ScrollView& row, std::vector<std::string> books);
    // Makes and fills covers again when the view has moved past the made ones.
    void update();
    // The made covers, in row order.
    std::vector<CoverBookHandler*> covers() const;
    bool empty() const { return books_.empty(); }

  private:
    // The book at `index` in `cover`, made when there is none to fill.
    CoverBookHandler* fill(CoverBookHandler* cover, size_t index);
    // The books whose room overlaps the view, with one cover's room more on each side.
    std::pair<size_t, size_t> wanted() const;
    void place(size_t first, size_t last);

    engine::Ref<engine::ScrollView> row_;
    engine::Ref<engine::HorizontalLayoutGroup> layout_;
    std::vector<std::string> books_;
    std::vector<float> widths_;
    float padLeft_ = 0, padRight_ = 0, spacing_ = 0;
    size_t first_ = 0; // the book of covers_[0]
    std::vector<engine::Ref<CoverBookHandler>> covers_;
};
