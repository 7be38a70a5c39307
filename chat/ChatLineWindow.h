#pragma once
// The lines of a long chat that are near the view, found from their heights alone, and the
// padding that stands in for the lines left out, so that the lines laid out sit exactly
// where the whole list would put them (a vertical list: top padding, items with spacing
// between them, bottom padding).
#include <cstddef>
#include <vector>

class ChatLineWindow {
  public:
    // Items first..last, both included; empty when last < first.
    struct Range {
        int first = 0;
        int last = -1;
        bool empty() const { return last < first; }
        bool contains(int i) const { return i >= first && i <= last; }
        friend bool operator==(const Range&, const Range&) = default;
    };

    // Forgets every item.
    void reset(float paddingTop, float paddingBottom, float spacing);
    void push(float height);
    void setHeight(int item, float height);

    int size() const { return static_cast<int>(heights_.size()); }
    float height(int item) const { return heights_[static_cast<size_t>(item)]; }
    // From the top of the list to the top of the item.
    float top(int item) const { return tops_[static_cast<size_t>(item)]; }
    float contentHeight() const;

    // The items that reach into [from, to] (measured from the top of the list); the nearest
    // item when none does, and none only when the list is empty.
    Range overlapping(float from, float to) const;
    // The padding around `shown` that keeps its items in their places.
    float paddingTop(Range shown) const;
    float paddingBottom(Range shown) const;

  private:
    float bottom(int item) const { return top(item) + height(item); }
    float paddingTop_ = 0, paddingBottom_ = 0, spacing_ = 0;
    std::vector<float> heights_, tops_;
};
