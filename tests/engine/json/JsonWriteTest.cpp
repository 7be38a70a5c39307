// Writing records: the save text form, number and string forms, indentation, trees, copies
// and files.
#include "engine/json/Json.h"
#include "engine/json/JsonFile.h"

#include "TestRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

using namespace jsontest;
using engine::DateTime;
using engine::DateTimeKind;
using engine::json::write;
using ::testing::HasSubstr;

namespace {

struct OneFloat {
    float Value = 0;
    template <class V> void Fields(V& v) { v("Value", Value); }
};
struct OneDouble {
    double Value = 0;
    template <class V> void Fields(V& v) { v("Value", Value); }
};
struct OneText {
    std::string Value;
    template <class V> void Fields(V& v) { v("Value", Value); }
};

// Gives most fields a value that differs from its default, picking ones that are easy to lose:
// integer limits, decimals without an exact binary form, escapes and non-ASCII text. MaybeText
// stays unset.
Everything filled() {
    Everything e;
    e.Flag = true;
    e.Small = -5;
    e.Byte = 200;
    e.Int = 42;
    e.UInt = 4000000000u;
    e.Long = std::numeric_limits<int64_t>::min();
    e.ULong = std::numeric_limits<uint64_t>::max();
    e.Float = 12.2f;
    e.Double = 0.1;
    e.Text = "line\n\"quoted\" \xD0\x9F";
    e.EnumValue = Kind::Jump;
    e.PlainEnum = Plain::B;
    e.When = DateTime(2024, 12, 24, 12, 0, 0, 0, DateTimeKind::Utc).addTicks(1234567);
    e.Span = engine::TimeSpan::fromSeconds(90.5);
    // A zero that is present has to be written as 0 and not as null.
    e.MaybeInt = 0;
    e.SharedPin = std::make_shared<Pin>(Pin{"sp", {"a"}});
    e.UniquePin = std::make_unique<Pin>(Pin{"up", {}});
    e.StartedAndFinished = {3, 2};
    e.Bits = {true, false};
    e.ByName = {{"b", 2}, {"a", 1}};
    // As texts "10" would sort before "2"; as numbers it comes last, and the tree test relies on
    // that order.
    e.ByNumber = {{10, "ten"}, {-1, "minus one"}, {2, "two"}};
    e.Triples = {{"book", 1, DateTime(2023, 1, 2)}};
    e.Nested = Pin{"n", {"x", "y"}};
    e.Tree = nlohmann::json::parse(R"({"k":[1,{"z":null}],"e":{}})");
    // The empty pointer at the end has to be written as null and keep its place.
    e.PinList = {std::make_shared<Pin>(Pin{"l", {}}), nullptr};
    return e;
}

// One member is left out of the field list on purpose, to show that a copy is made through that
// list and not through the copy constructor.
struct WithExtra {
    int Listed = 0;
    int NotListed = 0;
    std::shared_ptr<Pin> P;
    template <class V> void Fields(V& v) {
        v("Listed", Listed);
        v("P", P);
    }
};

} // namespace

TEST(JsonWrite, CompactTextInDeclaredOrderWithTheSaveForms) {
    Everything e;
    e.When = DateTime(2024, 12, 24, 12, 0, 0, 0, DateTimeKind::Utc);
    e.ByNumber = {{10, "a"}, {-1, "b"}};
    e.Triples = {{"book", 2, DateTime(2024, 1, 1)}};
    EXPECT_EQ(write(e),
              R"({"Flag":false,"Small":0,"Byte":0,"Int":-1,"UInt":0,"Long":0,"ULong":0,"Float":0,"Double":0,)"
              R"("Text":"default","EnumValue":2,"PlainEnum":0,"When":"2024-12-24T12:00:00.0000000Z",)"
              R"("Span":"00:00:00","MaybeInt":null,"MaybeText":null,"SharedPin":null,"UniquePin":null,)"
              R"("StartedAndFinished":[0,0],"Bits":[],"ByName":{},"ByNumber":{"-1":"b","10":"a"},)"
              R"("Triples":[{"Item1":"book","Item2":2,"Item3":"2024-01-01T00:00:00.0000000"}],)"
              R"("Nested":{"Id":"","Connections":[]},"Tree":null,"PinList":[]})");
}

TEST(JsonWrite, FloatsAreWrittenAsTheirShortestRoundTripText) {
    struct Case {
        float value;
        const char* text;
    };
    // Negative zero keeps its sign. JSON has no form for NaN and infinity, so both become null.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1"},
        {-0.0f, "-0"},
        {12.2f, "12.2"},
        {1e-7f, "1e-07"},
        {16777216.0f, "16777216"},
        {3.4028235e38f, "3.4028235e+38"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {INFINITY, "null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(write(OneFloat{c.value}), std::string(R"({"Value":)") + c.text + "}") << c.text;
    EXPECT_EQ(write(OneDouble{0.1}), R"({"Value":0.1})");
    // A double needs more digits than a float to come back unchanged, so each type is shortened by
    // its own precision.
    EXPECT_EQ(write(OneDouble{1.0 / 3}), R"({"Value":0.3333333333333333})");

    // Any float survives the trip through its text.
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 2000; ++i) {
        uint32_t b = bits(rng);
        float f;
        std::memcpy(&f, &b, sizeof f);
        // NaN and infinity are written as null, and a null leaves the default on reading, so they
        // cannot make the round trip.
        if (!std::isfinite(f)) continue;
        OneFloat back;
        ASSERT_TRUE(engine::json::read(write(OneFloat{f}), back));
        // The bytes are compared because == would accept 0 for -0.
        EXPECT_EQ(std::memcmp(&back.Value, &f, sizeof f), 0) << write(OneFloat{f});
    }
}

TEST(JsonWrite, TextsAreEscapedAndKeptValidUtf8) {
    struct Case {
        std::string value;
        const char* json;
    };
    // Values with a NUL or several control bytes get an explicit length, as a plain literal would
    // end at the NUL. Malformed UTF-8 is replaced byte by byte: the three bytes ED A0 80 encode a
    // surrogate, which UTF-8 forbids, and give three replacement characters.
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"q\"b\\s/", R"("q\"b\\s/")"},
        {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
        {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\xD0\x9F\xF0\x9F\x98\x80", "\"\xD0\x9F\xF0\x9F\x98\x80\""}, // valid UTF-8 as it is
        {"bad\xFF\xC3", "\"bad\xEF\xBF\xBD\xEF\xBF\xBD\""},           // malformed bytes replaced
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}, // an encoded surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write(OneText{c.value}), std::string(R"({"Value":)") + c.json + "}");
        OneText back;
        ASSERT_TRUE(engine::json::read(write(OneText{c.value}), back));
    }
    // Long runs are scanned a word at a time: a byte needing care is found at any offset.
    for (const char* special : {"\"", "\\", "\n", "\x01", "\x7f", "\xC3\xA9", " "}) {
        // Twenty letters with the special text inserted at offsets 0 to 20 cover the start, the
        // end and the word edges between them.
        for (size_t at = 0; at <= 20; ++at) {
            std::string value(20, 'a');
            value.insert(at, special);
            SCOPED_TRACE(testing::Message() << "at " << at);
            // The library's own dump serves as the reference. Some of the inserted texts, such as
            // the space and 7F, need no escape, so escaping too much fails here as well.
            EXPECT_EQ(write(OneText{value}),
                      std::string(R"({"Value":)") + nlohmann::json(value).dump() + "}");
        }
    }
}

TEST(JsonWrite, ReadingWhatWasWrittenGivesTheSameRecord) {
    const Everything e = filled();
    const std::string text = write(e);
    Everything back;
    ASSERT_TRUE(engine::json::read(text, back));
    // Comparing the written texts covers the whole field list at once. It would not notice
    // something that writing itself drops, so a few members are compared directly below.
    EXPECT_EQ(write(back), text);
    EXPECT_EQ(back.When.kind(), DateTimeKind::Utc);
    EXPECT_EQ(back.When.ticks(), e.When.ticks());
    EXPECT_EQ(back.Long, e.Long);
    EXPECT_EQ(back.ULong, e.ULong);
    ASSERT_TRUE(back.UniquePin);
    EXPECT_EQ(back.UniquePin->Id, "up");
}

TEST(JsonWrite, IndentedTextMatchesTheTreeDumpOfTheSameRecord) {
    const Everything e = filled();
    // The indented writer and the tree dump are separate ways to the same text, so each checks the
    // other, at two widths.
    EXPECT_EQ(engine::json::writeIndented(e), engine::json::toTree(e).dump(2));
    EXPECT_EQ(engine::json::writeIndented(e, 4), engine::json::toTree(e).dump(4));
    // An empty list stays on one line as [] and does not open an indented block.
    EXPECT_EQ(engine::json::writeIndented(Flow{}), "{\n  \"Objects\": []\n}");
}

TEST(JsonWrite, TreesKeepDeclaredOrderAndNumbersAsWritten) {
    const auto tree = engine::json::toTree(filled());
    ASSERT_TRUE(tree.is_object());
    EXPECT_EQ(tree.begin().key(), "Flag");
    EXPECT_EQ((--tree.end()).key(), "PinList");
    // The number must keep its float form: widened to a double, 12.2f would print as
    // 12.199999809265137.
    EXPECT_EQ(tree["Float"].dump(), "12.2");
    EXPECT_EQ(tree["ByNumber"].dump(), R"({"-1":"minus one","2":"two","10":"ten"})");
    // The text was parsed with k before e, but the member's tree type sorts its keys, and that
    // order is carried over.
    EXPECT_EQ(tree["Tree"].dump(), R"({"e":{},"k":[1,{"z":null}]})"); // a plain tree keeps its own order
}

TEST(JsonCopy, CopiesDeeplyAndOnlyWhatTheFieldListHolds) {
    WithExtra a;
    a.Listed = 1;
    a.NotListed = 2;
    a.P = std::make_shared<Pin>(Pin{"p", {"c"}});
    const WithExtra b = engine::json::copy(a);
    EXPECT_EQ(b.Listed, 1);
    // The source holds 2 here; the 0 is the default of the newly made record.
    EXPECT_EQ(b.NotListed, 0);
    ASSERT_TRUE(b.P);
    // The pointed-to record is copied as well, so changing one side later leaves the other alone.
    EXPECT_NE(b.P.get(), a.P.get());
    EXPECT_EQ(b.P->Connections, std::vector<std::string>{"c"});

    const Everything e = filled();
    const Everything c = engine::json::copy(e);
    EXPECT_EQ(write(c), write(e));
    EXPECT_NE(c.UniquePin.get(), e.UniquePin.get());
}

TEST(JsonFile, WritesThenReadsAndReplacesWholeFiles) {
    // The random number keeps test runs on the same machine out of each other's directories.
    const auto dir =
        std::filesystem::temp_directory_path() / ("json_file_test_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "record.json";

    const Everything e = filled();
    ASSERT_TRUE(engine::json::writeFile(path, e));
    Everything back;
    ASSERT_TRUE(engine::json::readFile(path, back));
    EXPECT_EQ(write(back), write(e));

    // An indent of -1 gives the compact form. This text is much shorter than the record before it,
    // so anything left from the old file would show up in the comparison below.
    ASSERT_TRUE(engine::json::writeFile(path, Flow{}, -1));
    EXPECT_EQ(*engine::json::readTextFile(path), R"({"Objects":[]})");
    // No temporary file may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(dir / "record.json.tmp"));

    Everything missing;
    EXPECT_FALSE(engine::json::readFile(dir / "absent.json", missing));
    // Unlike the absent file, this one can be opened and is valid JSON, so the error has to come
    // from reading the record and still carry its path.
    ASSERT_TRUE(engine::json::writeTextFile(path, R"({"Int":"x"})"));
    const auto bad = engine::json::readFile(path, missing);
    ASSERT_FALSE(bad);
    EXPECT_THAT(bad.error(), HasSubstr("Int: expected an integer"));
    std::filesystem::remove_all(dir);
}
