// Reading records whose texts and lists are views into the read's storage, which the plain
// records read behind shared pointers co-own.
#include "engine/json/Json.h"
#include "TestRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory_resource>
#include <span>
#include <string>
#include <string_view>

using engine::json::read;
using engine::json::ReadOptions;
using ::testing::HasSubstr;

namespace {

// A text type of its own, as records may use one to refuse being made from a std::string.
struct Text : std::string_view {
    using std::string_view::string_view;
    constexpr Text(std::string_view text) : std::string_view(text) {}
};

struct ViewPin {
    std::string_view Id;
    std::span<const Text> Connections;
    template <class V> void Fields(V& v) {
        v("Id", Id);
        v("Connections", Connections);
    }
};

struct ViewObj {
    Text Type;
    int Kind = -1;
    std::span<const ViewPin> OutputPins;
    template <class V> void Fields(V& v) {
        v("Type", Type);
        v("Kind", Kind);
        v("OutputPins", OutputPins);
    }
};

struct ViewFlow {
    std::vector<std::shared_ptr<ViewObj>> Objects;
    template <class V> void Fields(V& v) { v("Objects", Objects); }
};

// The same shape with owned members, to compare what is written.
struct OwnedObj {
    std::string Type;
    int Kind = -1;
    std::vector<jsontest::Pin> OutputPins;
    template <class V> void Fields(V& v) {
        v("Type", Type);
        v("Kind", Kind);
        v("OutputPins", OutputPins);
    }
};

ReadOptions withStorage() {
    ReadOptions options;
    options.storage = std::make_shared<std::pmr::monotonic_buffer_resource>();
    return options;
}

std::string connectionsText(size_t count) {
    std::string text = "[";
    for (size_t i = 0; i < count; ++i)
        text += (i ? ",\"c" : "\"c") + std::to_string(i) + "\"";
    return text + "]";
}

} // namespace

TEST(JsonReadViews, TextsAndListsReadIntoTheStorageAsTheyReadIntoOwnedMembers) {
    const std::string text = R"({"Type":"Dialogue\u00e9\n\"q\"","Kind":4,"OutputPins":[
        {"Id":"0x0200F10A64FC136A","Connections":["a","b\\c"]},{"Id":"","Connections":[]},
        {"Id":"p","Connections":null}]})";
    const ReadOptions options = withStorage(); // a record read directly views what this holds
    ViewObj view;
    ASSERT_TRUE(read(text, view, options));
    OwnedObj owned;
    ASSERT_TRUE(read(text, owned));
    EXPECT_EQ(view.Type, owned.Type);
    ASSERT_EQ(view.OutputPins.size(), 3u);
    EXPECT_EQ(view.OutputPins[0].Id, "0x0200F10A64FC136A");
    EXPECT_THAT(view.OutputPins[0].Connections, ::testing::ElementsAre("a", "b\\c"));
    EXPECT_TRUE(view.OutputPins[2].Connections.empty());
    EXPECT_EQ(engine::json::write(view), engine::json::write(owned));
}

TEST(JsonReadViews, ListsOfEveryLengthKeepEveryElementInOrder) {
    // Short lists gather on the stack, longer ones move to the heap on the way.
    const ReadOptions options = withStorage();
    for (size_t count : {0u, 1u, 7u, 8u, 9u, 16u, 100u}) {
        SCOPED_TRACE(count);
        ViewPin pin;
        ASSERT_TRUE(read(R"({"Id":"x","Connections":)" + connectionsText(count) + "}", pin, options));
        ASSERT_EQ(pin.Connections.size(), count);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(pin.Connections[i], "c" + std::to_string(i));
    }
}

TEST(JsonReadViews, SharedRecordsKeepTheStorageAliveAfterEverythingElseIsGone) {
    std::shared_ptr<ViewObj> kept;
    std::weak_ptr<std::pmr::memory_resource> storage;
    {
        ReadOptions options = withStorage();
        storage = options.storage;
        ViewFlow flow;
        ASSERT_TRUE(read(R"({"Objects":[{"Type":"first","OutputPins":[{"Id":"pin of the first object"}]},
                                         {"Type":"second object's type, longer than a short string"}]})",
                         flow, options));
        ASSERT_EQ(flow.Objects.size(), 2u);
        kept = flow.Objects[1];
    }
    ASSERT_FALSE(storage.expired()); // the object read holds it
    EXPECT_EQ(kept->Type, "second object's type, longer than a short string");
    kept.reset();
    EXPECT_TRUE(storage.expired()); // and the last one frees it
}

TEST(JsonReadViews, ViewsNeedAStorageAndFailedReadsNameTheirPath) {
    ViewObj plain;
    auto noStorage = read(R"({"Type":"t"})", plain);
    ASSERT_FALSE(noStorage);
    EXPECT_THAT(noStorage.error(), HasSubstr("Type: a view member needs the read's storage"));

    ViewObj obj;
    obj.Type = "before";
    const ReadOptions options = withStorage();
    auto wrong =
        read(R"({"Kind":1,"OutputPins":[{"Id":"a"},{"Id":"b","Connections":["x",7]}]})", obj, options);
    ASSERT_FALSE(wrong);
    EXPECT_THAT(wrong.error(), HasSubstr("OutputPins[1].Connections[1]: expected a string, got a number"));
    EXPECT_EQ(obj.Type, "before");
    EXPECT_TRUE(obj.OutputPins.empty()); // a list is set only once it has read whole
}
