/*
 * Keeps the height and the top of each item in two parallel arrays and answers range and padding
 * queries from them. Each top is derived from the bottom of the item before, so items are pushed
 * in list order and a changed height moves the ones after it.
 */
#include "chat/ChatLineWindow.h"

#include <algorithm>

void ChatLineWindow::reset(float paddingTop, float paddingBottom, float spacing) {
    paddingTop_ = paddingTop;
    paddingBottom_ = paddingBottom;
    spacing_ = spacing;
    heights_.clear();
    tops_.clear();
}

// With padding 10 at both ends and spacing 5, heights 20 and 30 get tops 10 and 35, and the
// content height is 75.
void ChatLineWindow::push(float height) {
    tops_.push_back(heights_.empty() ? paddingTop_ : bottom(size() - 1) + spacing_);
    heights_.push_back(std::max(0.f, height));
}

void ChatLineWindow::setHeight(int item, float height) {
    heights_[static_cast<size_t>(item)] = std::max(0.f, height);
    for (int i = item + 1; i < size(); ++i)
        tops_[static_cast<size_t>(i)] = bottom(i - 1) + spacing_;
}

float ChatLineWindow::contentHeight() const {
    return heights_.empty() ? paddingTop_ + paddingBottom_ : bottom(size() - 1) + paddingBottom_;
}

ChatLineWindow::Range ChatLineWindow::overlapping(float from, float to) const {
    if (heights_.empty()) return {};
    // Bottoms and tops both grow down the list: the first item whose bottom reaches `from`
    // (the last one when none does), the last whose top is above `to`.
    int first = 0, hi = size() - 1;
    while (first < hi) {
        const int mid = (first + hi) / 2;
        if (bottom(mid) < from)
            first = mid + 1;
        else
            hi = mid;
    }
    const auto past = std::upper_bound(tops_.begin(), tops_.end(), to);
    int last = static_cast<int>(past - tops_.begin()) - 1;
    // A range inside a gap leaves last before first: with tops 10 and 35 and bottoms 30 and 65,
    // asking for 32 to 34 finds first 1 and last 0, and the clamp gives item 1.
    last = std::clamp(last, first, size() - 1);
    return {first, last};
}

float ChatLineWindow::paddingTop(Range shown) const {
    return shown.empty() ? paddingTop_ : top(shown.first);
}

float ChatLineWindow::paddingBottom(Range shown) const {
    if (shown.empty()) return contentHeight() - paddingTop_;
    return contentHeight() - bottom(shown.last);
}
