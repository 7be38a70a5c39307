// The chat reader: lines revealed one per tap with the bookmark saved and restored, the
// template of each line, the end of a chapter, preview mode and full-screen pictures.
#include "ChatUiFixture.h"

#include "chat/ChatScrollView.h"
#include "chat/EndBlock.h"
#include "chat/ReplicaViews.h"
#include "chat/StoryChat.h"
#include "foundation/Extensions.h"
#include "foundation/PrefabFactory.h"

namespace chat_ui_test {
namespace {

using Replica = StoryModel::ChapterData::Replica;

// Drives the chat reader through its prefab and checks what is shown and what is saved. open()
// builds a new ChatStoryChat object and hands it a chapter; where reading starts comes from
// record().bookmark, so a test sets the bookmark before opening. next() then taps and steps frames
// until the scroll is over, after which the views, the counter and the record can be read. The
// long-chat tests first build the same chapter with loadAll set and take its line positions as the
// reference.
StoryModel::ChapterData chapter(std::vector<Replica> lines) {
    StoryModel::ChapterData c;
    c.replicas = std::move(lines);
    return c;
}

// The image name is filled in whatever the type, so changing the type alone is enough to ask for
// another template.
Replica line(int id, int author, std::string type, std::string text = "line") {
    Replica r;
    r.id = id;
    r.author = author;
    r.type = std::move(type);
    r.text = std::move(text);
    r.imageName = "image_0";
    return r;
}

class ChatReader : public ChatUiTest {
  protected:
    // Null until the first open(). view(), next() and shownLines() dereference it, so they may be
    // called only after that.
    StoryChat* reader = nullptr;

    ChatReader() {
        install();
        StoryModel::Data header;
        header.id = 1;
        header.heroes = {{0, "", ""}, {1, "Mia", ""}, {2, "Leo", ""}};
        StoryContainer::Main->Data() = header;
        chat().readingStories.emplace_back(1);
    }

    // Dereferences the lookup unchecked, so a reading story with id 1 must exist. It is looked up
    // again at each call, which keeps it right after a test rebuilds the list.
    ChatStories::ReadingStory& record() { return *chat().GetRsById(1); }
    ScrollView& view() { return *reader->scrollView; }

    void open(const StoryModel::ChapterData& data, int chapterNumber = 1, bool preview = false) {
        // The earlier reader goes first, so a second open() is a true re-entry that has only the
        // saved record to start from.
        if (reader) engine::destroy(reader->object());
        engine::Object& o = PrefabFactory::CreatePrefab("ChatStoryChat", mode);
        o.setActive(true);
        reader = o.getComponent<StoryChat>();
        ASSERT_NE(reader, nullptr);
        // The callback captures this local by reference, so it must run before open() returns. The
        // check right after Init holds it to that.
        bool called = false;
        reader->Init(
            1, chapterNumber, data, [&called] { called = true; }, preview);
        EXPECT_TRUE(called);
        step();
    }
    // Taps and waits for the smooth scroll to end.
    void next() {
        view().NextReplica();
        step(40);
    }
    // Skips empty slots: the list keeps a place for each revealed line, but in a long chat a line
    // far from the view has no object.
    std::vector<std::string> shownLines() {
        std::vector<std::string> out;
        for (auto& v : view().replicasViewList)
            if (v) out.push_back(v->replica().text);
        return out;
    }
};

TEST_F(ChatReader, RevealsALinePerTapAndRestoresTheBookmarkOnReopen) {
    const auto data = chapter(
        {line(1, 0, "text", "a"), line(2, 1, "text", "b"), line(3, 2, "text", "c"), line(4, 1, "text", "d")});
    open(data);
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"a"})) << "a new chapter starts with its first line";
    EXPECT_EQ(record().bookmark, 0);

    // A real tap on the chat area.
    tapAt({540, 1000});
    step(40);
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(record().bookmark, 1);

    // A tap while the view scrolls is dropped.
    view().NextReplica();
    step(2);
    // Makes sure the next tap falls inside the scroll. Without this the test could pass with the
    // tap arriving too late to be dropped.
    ASSERT_TRUE(view().scrolling);
    view().NextReplica();
    step(40);
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(record().bookmark, 2);
    // The saved settings are checked as well as the record in memory, while the reader is still
    // open, so saving cannot wait for it to close.
    EXPECT_NE(settings.getString(SaveLoadSystem::PrefsName).find("\"bookmark\":2"), std::string::npos);

    open(data);
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"a", "b", "c"}));
    // The bookmark is the index of the last shown line and the counter is the index of the next
    // one: with a, b and c shown they are 2 and 3.
    EXPECT_EQ(view().counter, 3);
    EXPECT_FLOAT_EQ(view().scrollArea()->verticalNormalizedPosition(), 0.0f);
    EXPECT_FALSE(reader->object().findPath("Curtain")->activeSelf());
}

TEST_F(ChatReader, EachLineKindTakesItsTemplate) {
    struct Case {
        int author;
        const char* type;
        const char* templateName;
    };
    // Author 0 takes the Narration templates, 1 the Main ones and the other ids the Secondary
    // ones; 7 is not among the header's heroes and still gets its line. A type that is neither
    // text nor image, "sticker" here, falls back to the text template.
    const Case cases[] = {{0, "text", "NarrationText"}, {0, "image", "NarrationImage"},
                          {1, "text", "MainText"},      {1, "image", "MainImage"},
                          {2, "text", "SecondaryText"}, {7, "image", "SecondaryImage"},
                          {1, "sticker", "MainText"}};
    std::vector<Replica> lines;
    for (const Case& c : cases)
        lines.push_back(line(static_cast<int>(lines.size()), c.author, c.type));
    // With seven lines the bookmark becomes 6, the last index, so opening reveals them all without
    // a tap.
    record().bookmark = static_cast<int>(lines.size()) - 1;
    open(chapter(lines));
    ASSERT_EQ(view().replicasViewList.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(view().replicasViewList[i]->object().name(), std::string(cases[i].templateName) + "(Clone)")
            << cases[i].author << " " << cases[i].type;
    auto* text = dynamic_cast<TextReplicaView*>(view().replicasViewList[2].get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->authorName->text(), "Mia");
}

TEST_F(ChatReader, TheEndOfAChapterIsShownOnceAndRecordsTheWaitStart) {
    open(chapter({}), 1);
    EXPECT_TRUE(view().replicasViewList.empty());
    ASSERT_NE(view().endLineView(), nullptr) << "a chapter without lines ends at once";
    EXPECT_TRUE(view().endBlock->object().activeSelf());
    // endTime is kept in whole seconds, so the clock is converted the same way before comparing.
    const int64_t now = Extensions::InSeconds(engine::DateTime::now());
    EXPECT_EQ(record().endTime, now);
    EXPECT_EQ(record().lastEndedChapter, 1);
    const int counter = view().counter;
    next();
    EXPECT_EQ(view().counter, counter) << "taps after the end do nothing";

    // A later chapter end keeps the first wait start.
    time.advance(engine::TimeSpan::fromSeconds(600));
    open(chapter({}), 2);
    EXPECT_EQ(record().endTime, now);
    EXPECT_EQ(record().lastEndedChapter, 2);
}

TEST_F(ChatReader, ABookmarkPastTheLastLineShowsEverythingAndTheEnd) {
    record().bookmark = 9;
    open(chapter({line(1, 0, "text", "a"), line(2, 1, "text", "b")}));
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(view().endLineView(), nullptr);
    EXPECT_TRUE(view().endBlock->object().activeSelf());
    // Two lines and the step that shows the end make 3; the bookmark of 9 does not carry the
    // counter to 10.
    EXPECT_EQ(view().counter, 3);
}

TEST_F(ChatReader, PreviewWritesNothingAndShowsTheEndBlockAsItStands) {
    chat().readingStories.clear();
    chat().readingStories.emplace_back(1);
    open(chapter({line(1, 1, "text", "a")}), 1, true);
    EXPECT_TRUE(view().replicasViewList.empty()) << "no line before the first tap";
    // The first tap reveals the only line and the second reaches the end. Outside preview that end
    // would fill in endTime and lastEndedChapter, which must stay 0 here.
    next();
    next();
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(view().endBlock->object().activeSelf());
    EXPECT_EQ(record().bookmark, 0);
    EXPECT_EQ(record().endTime, 0);
    EXPECT_EQ(record().lastEndedChapter, 0);
}

TEST_F(ChatReader, APictureOpensFullScreenAndATapFadesItAway) {
    open(chapter({line(1, 2, "image", "")}));
    auto* picture = dynamic_cast<ImageReplicaView*>(view().replicasViewList.at(0).get());
    ASSERT_NE(picture, nullptr);
    // A sprite set by hand lets the test compare pointers: the full-screen view must show this
    // very object.
    auto sprite = std::make_shared<engine::Sprite>();
    picture->image->setSprite(sprite);
    picture->ToFulscreen();
    FullscreenImage& full = *view().fullscreenImage;
    EXPECT_TRUE(full.object().activeSelf());
    EXPECT_EQ(full.image->sprite(), sprite);
    step(10);
    EXPECT_FLOAT_EQ(full.image->color().a, 1.0f);
    full.FromFullscreen();
    step(10);
    // The object is switched off only by the end of the fade, so it is checked after the steps and
    // not right after the call.
    EXPECT_FALSE(full.object().activeSelf());
}

// A long chat keeps in its content only the lines near the view, each where the whole list
// puts it: the positions are checked against the same chapter with every line made.
class LongChatReader : public ChatReader {
  protected:
    static constexpr int kLines = 120;
    StoryModel::ChapterData data;

    LongChatReader() {
        std::vector<Replica> lines;
        for (int i = 0; i < kLines; ++i) {
            std::string text = "Line " + std::to_string(i);
            if (i % 5 == 0)
                text += ", long enough to wrap over more than one row of its bubble or of the narration";
            lines.push_back(line(i, i % 3, i % 7 == 3 ? "image" : "text", text));
        }
        data = chapter(lines);
    }
    // From the content's top to each line's top, and its height, with every line made.
    std::vector<std::pair<float, float>> wholeListPlaces(int bookmark) {
        // Both readers share this record, so the caller has to set the bookmark again before it
        // opens the reader under test.
        record().bookmark = bookmark;
        engine::Object& o = PrefabFactory::CreatePrefab("ChatStoryChat", mode);
        o.setActive(true);
        ScrollView& whole = *o.getComponent<StoryChat>()->scrollView;
        // Set before Init, which makes the lines. With it no slot is empty, so the loop below can
        // dereference each one.
        whole.loadAll = true;
        whole.Init(1, 1, data, {}, false);
        step();
        std::vector<std::pair<float, float>> out;
        for (auto& v : whole.replicasViewList)
            out.push_back(place(whole, v->object()));
        engine::destroy(o);
        step();
        return out;
    }
    static std::pair<float, float> place(ScrollView& in, engine::Object& line) {
        // World y grows upwards, so the distance down from the content's top is a subtraction: a
        // content top at 900 and a line's yMax at 750 give 150. Measured this way, the value does
        // not change when the view scrolls.
        const float contentTop = engine::RectTransform(*in.scrollArea()->content()).worldBounds().yMax();
        const engine::Rect r = engine::RectTransform(line).worldBounds();
        return {contentTop - r.yMax(), r.h};
    }
    void expectInPlace(const std::vector<std::pair<float, float>>& whole, const std::string& where) {
        ASSERT_EQ(view().replicasViewList.size(), whole.size()) << where;
        const engine::Rect shown = engine::RectTransform(view().scrollArea()->viewport()).worldBounds();
        // How far the content's top has moved above the view's top: 2500 against 1900 means 600
        // scrolled.
        const float scrolled =
            engine::RectTransform(*view().scrollArea()->content()).worldBounds().yMax() - shown.yMax();
        int made = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            ReplicaView* line = view().replicasViewList[i].get();
            // A line is in view when it overlaps the view at all. With 600 scrolled and a view
            // 1000 high, a line at 1590 counts, while one at 1600 starts just below. A line in
            // view must be made; one outside may be, but then it must sit in its place too.
            const bool inView =
                whole[i].first < scrolled + shown.h && whole[i].first + whole[i].second > scrolled;
            if (!line) {
                EXPECT_FALSE(inView) << where << ": line " << i << " is in view but not made";
                continue;
            }
            ++made;
            const auto [at, height] = place(view(), line->object());
            EXPECT_NEAR(at, whole[i].first, 0.5f) << where << ": line " << i;
            EXPECT_NEAR(height, whole[i].second, 0.5f) << where << ": line " << i;
        }
        EXPECT_LT(made, kLines / 2) << where << ": the lines far from the view are let go";
    }
};

TEST_F(LongChatReader, RestoredLinesSitWhereTheWholeListPutsThemWhereverTheViewIs) {
    const auto whole = wholeListPlaces(kLines - 1);
    record().bookmark = kLines - 1;
    open(data);
    EXPECT_FLOAT_EQ(view().scrollArea()->verticalNormalizedPosition(), 0.0f);
    expectInPlace(whole, "at the bottom");
    // The view goes up, then down, so lines have to be let go and made again in both directions
    // before it is back at the bottom.
    for (const float at : {0.5f, 1.0f, 0.25f, 0.0f}) {
        view().scrollArea()->setVerticalNormalizedPosition(at);
        step();
        expectInPlace(whole, "at " + std::to_string(at));
    }
    ASSERT_NE(view().replicasViewList.back(), nullptr);
    EXPECT_EQ(view().replicasViewList.back()->replica().text, data.replicas.back().text);
}

TEST_F(LongChatReader, ATapWhileFarUpAddsTheNextLineInItsPlaceAndScrollsDownToIt) {
    const auto whole = wholeListPlaces(kLines - 2);
    record().bookmark = kLines - 3;
    open(data);
    view().scrollArea()->setVerticalNormalizedPosition(1);
    step();
    ASSERT_EQ(view().replicasViewList.back(), nullptr) << "the last line is far below the view";
    next();
    EXPECT_EQ(record().bookmark, kLines - 2);
    EXPECT_FLOAT_EQ(view().scrollArea()->verticalNormalizedPosition(), 0.0f);
    expectInPlace(whole, "after the taps");
    EXPECT_EQ(view().replicasViewList.back()->replica().text, data.replicas[kLines - 2].text);
}

} // namespace
} // namespace chat_ui_test
