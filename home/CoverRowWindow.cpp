#include "home/CoverRowWindow.h"

#include "engine/ui/LayoutGroups.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "foundation/UIScreen.h"
#include "home/CoverBookHandler.h"
#include "story/FullBookInfo.h"

#include <algorithm>
#include <map>

namespace {

// Covers that rows far off the screen gave up, kept switched off under a root object of their
// own (a row holds only the covers it shows). A row that needs a cover moves one of these
// over rather than making one: as the home scrolls, rows leave and come back all the time,
// and a cover is a tree of a dozen objects to make and to destroy.
struct SpareCovers {
    engine::Ref<engine::Object> holder;
    std::vector<engine::Ref<CoverBookHandler>> covers;
};

SpareCovers& spares() {
    static SpareCovers spares;
    return spares;
}

void park(CoverBookHandler& cover) {
    SpareCovers& s = spares();
    if (!s.holder) { // none yet, or it went with its engine or scene
        engine::Object& holder = cover.object().engine().createObject("Spare covers");
        holder.setActive(false);
        s.holder = &holder;
    }
    std::erase_if(CoverBookHandler::AllCoverBooks, [&](const auto& c) { return c.get() == &cover; });
    if (!cover.object().setParent(s.holder.get(), false)) {
        engine::destroy(cover.object());
        return;
    }
    s.covers.emplace_back(&cover);
}

CoverBookHandler* takeSpare(engine::Object& content) {
    auto& covers = spares().covers;
    while (!covers.empty()) {
        CoverBookHandler* cover = covers.back().get();
        covers.pop_back();
        if (cover && !cover->object().isPendingDestroy() && cover->object().setParent(&content, false)) return cover;
    }
    return nullptr;
}

} // namespace

std::optional<engine::Vec2> CoverRowWindow::reset(engine::ScrollView& row, std::vector<std::string> books) {
    row_ = &row;
    books_ = std::move(books);
    widths_.clear();
    covers_.clear();
    first_ = 0;
    engine::Object* content = row.content();
    layout_ = content ? content->getComponent<engine::HorizontalLayoutGroup>() : nullptr;
    if (engine::HorizontalLayoutGroup* layout = layout_.get()) {
        padLeft_ = layout->padding().left;
        padRight_ = layout->padding().right;
        spacing_ = layout->spacing();
    }
    if (books_.empty() || !content) return std::nullopt;
    // The first cover gives the template's sizes for the others' room.
    CoverBookHandler* model = fill(nullptr, 0);
    if (!model) return std::nullopt;
    const engine::Vec2 size = model->GetRectSize();
    covers_.emplace_back(model);
    for (const std::string& id : books_)
        widths_.push_back(model->RectSizeFor(FullBookInfo::IsDate(id)).x);
    update();
    return size;
}

void CoverRowWindow::update() {
    if (widths_.empty() || !layout_ || !row_) return;
    const auto [first, last] = wanted();
    if (first != first_ || last != first_ + covers_.size()) place(first, last);
}

std::vector<CoverBookHandler*> CoverRowWindow::covers() const {
    std::vector<CoverBookHandler*> out;
    for (const auto& c : covers_)
        if (CoverBookHandler* cover = c.get()) out.push_back(cover);
    return out;
}

CoverBookHandler* CoverRowWindow::fill(CoverBookHandler* cover, size_t index) {
    if (!cover) {
        engine::ScrollView* row = row_.get();
        engine::Object* content = row ? row->content() : nullptr;
        if (!content) return nullptr;
        cover = takeSpare(*content);
        if (!cover) cover = CoverBookHandler::CreateCoverBookUnit(content);
        if (!cover) return nullptr;
        // Covers come and go as the rows scroll: the gone ones leave the list.
        std::erase_if(CoverBookHandler::AllCoverBooks, [](const auto& c) { return !c.get(); });
        CoverBookHandler::AllCoverBooks.emplace_back(cover);
    }
    cover->SetValues(books_[index]);
    return cover;
}

std::pair<size_t, size_t> CoverRowWindow::wanted() const {
    engine::ScrollView& row = *row_;
    // A row a row's height or more above or below the screen needs no cover at all.
    const engine::Rect onScreen = engine::RectTransform(row.viewport()).worldBounds();
    if (onScreen.yMax() < -onScreen.h || onScreen.y > UIScreen::Size().y + onScreen.h) return {0, 0};
    const engine::Rect view = row.viewBounds(), content = row.contentBounds();
    // The view in the row's own space, from the row's left edge; one cover's room more on
    // each side, so a fast swipe finds the next covers made.
    const float margin = widths_.empty() ? 0 : widths_.front() + spacing_;
    const float from = view.x - content.x - margin, to = view.x - content.x + view.w + margin;
    size_t first = books_.size(), last = 0;
    float x = padLeft_;
    for (size_t i = 0; i < books_.size(); ++i) {
        const float end = x + widths_[i];
        if (end > from && x < to) {
            first = std::min(first, i);
            last = i + 1;
        }
        x = end + spacing_;
    }
    if (first >= last) { // nothing in view (a row scrolled past its end): keep the nearest
        first = from <= padLeft_ ? 0 : books_.size() - 1;
        last = first + 1;
    }
    return {first, last};
}

void CoverRowWindow::place(size_t first, size_t last) {
    // Covers already showing a wanted book stay; the others are filled with the new books.
    std::map<size_t, CoverBookHandler*> kept;
    std::vector<CoverBookHandler*> spare;
    for (size_t k = 0; k < covers_.size(); ++k) {
        CoverBookHandler* cover = covers_[k].get();
        if (!cover) continue;
        const size_t index = first_ + k;
        if (index >= first && index < last) kept[index] = cover;
        else spare.push_back(cover);
    }
    std::vector<engine::Ref<CoverBookHandler>> placed;
    for (size_t index = first; index < last; ++index) {
        CoverBookHandler* cover = nullptr;
        if (auto it = kept.find(index); it != kept.end()) {
            cover = it->second;
        } else {
            CoverBookHandler* reused = spare.empty() ? nullptr : spare.back();
            if (reused) spare.pop_back();
            cover = fill(reused, index);
        }
        if (!cover) continue;
        cover->object().setSiblingIndex(placed.size());
        placed.emplace_back(cover);
    }
    for (CoverBookHandler* cover : spare)
        park(*cover);
    covers_ = std::move(placed);
    first_ = first;

    float before = 0, after = 0;
    for (size_t i = 0; i < books_.size(); ++i) {
        if (i < first) before += widths_[i] + spacing_;
        if (i >= last) after += spacing_ + widths_[i];
    }
    if (first == last && !books_.empty()) after -= spacing_; // no cover: one space fewer
    engine::LayoutPadding padding = layout_->padding();
    padding.left = padLeft_ + before;
    padding.right = padRight_ + after;
    layout_->setPadding(padding);
}
