// The drop-down: the caption follows the selected option, and its list is made of copies of
// the item template that select on a tap and close the list.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"

namespace uitest {
namespace {

// The fixture builds a closed drop-down by hand: caption parts, an inactive list and an inactive
// item template under one root.
class DropdownTest : public UiTest {
  protected:
    Dropdown* dropdown = nullptr;

    void SetUp() override {
        Object& root = rect("Language", nullptr, {0, 600, 600, 100});
        dropdown = &root.addComponent<Dropdown>();
        dropdown->captionText = &rect("Caption", &root, {100, 0, 400, 100}).addComponent<TextElement>();
        dropdown->captionImage = &rect("Flag", &root, {0, 0, 90, 100}).addComponent<Image>();
        Object& list = rect("List", &root, {0, 100, 600, 400});
        list.setActive(false);
        dropdown->list = &list;
        // The list is its own content parent, so its child count is exactly the number of item
        // copies.
        dropdown->content = &list;
        // The template sits beside the list rather than in it, so it never counts among the list's
        // children.
        Object& item = rect("Item", &root, {0, 0, 600, 90});
        item.addComponent<Image>().setPointerTarget(true);
        item.addComponent<Button>();
        // The test finds the parts of a copied item by the names Icon and Text.
        rect("Icon", &item, {0, 0, 90, 90}).addComponent<Image>();
        rect("Text", &item, {100, 0, 400, 90}).addComponent<TextElement>();
        item.setActive(false);
        dropdown->itemTemplate = &item;
    }

    // Each call makes a new sprite, so comparing pointers tells one flag from another.
    static std::shared_ptr<const Sprite> Flag(const char* name) {
        return Sprite::fromTexture(std::make_shared<Texture>(PixelBuffer(4, 4)), name);
    }
};

TEST_F(DropdownTest, TheCaptionFollowsTheSelectionAndTheListSelectsOnATap) {
    const auto en = Flag("en"), ru = Flag("ru");
    dropdown->addOptions({{"en", en}, {"ru", ru}});
    std::vector<int> changes;
    // The listener is added after the options, so the record holds only what the later calls
    // report.
    dropdown->onValueChanged().add([&](int i) { changes.push_back(i); });
    dropdown->setValue(0);
    EXPECT_EQ(dropdown->captionText->text(), "en");
    EXPECT_TRUE(changes.empty()) << "already selected";
    // With two options the valid indexes are 0 and 1, so 5 leaves the selection alone.
    dropdown->setValue(5);
    EXPECT_EQ(dropdown->value(), 0) << "out of range: nothing";

    dropdown->show();
    ASSERT_TRUE(dropdown->isOpen());
    ASSERT_EQ(dropdown->list->childCount(), 2u);
    Object& second = *dropdown->list->child(1);
    EXPECT_EQ(second.findPath("Text")->getComponent<TextElement>()->text(), "ru");
    EXPECT_EQ(second.findPath("Icon")->getComponent<Image>()->sprite(), ru);
    second.getComponent<Button>()->press();
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(dropdown->captionText->text(), "ru");
    EXPECT_EQ(dropdown->captionImage->sprite(), ru);
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_FALSE(dropdown->isOpen());
    // Closing hides the list at once, but the copies are gone only after a step.
    step();
    EXPECT_EQ(dropdown->list->childCount(), 0u) << "the items go with the closed list";

    // The selection stands at 1 here, so reading 0 afterwards shows that clearing resets it.
    dropdown->clearOptions();
    EXPECT_TRUE(dropdown->options().empty());
    EXPECT_EQ(dropdown->value(), 0);
}

} // namespace
} // namespace uitest
