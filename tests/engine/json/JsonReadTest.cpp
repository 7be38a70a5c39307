// Reading records from JSON text: key matching, defaults, nulls, type and syntax errors.
#include "engine/json/Json.h"

#include "TestRecords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <limits>

using namespace jsontest;
using engine::json::read;
using engine::json::ReadOptions;
using ::testing::HasSubstr;

namespace {

// Two fields whose names differ only in case, so a key folded to one case fits both and the reader
// has to choose.
struct CaseCollision {
    std::string lower;
    std::string upper;
    template <class V> void Fields(V& v) {
        v("id", lower);
        v("ID", upper);
    }
};

// The key's bytes D0 A1 are a Cyrillic letter that looks like a Latin C, while the member's own
// name is spelled in Latin. The key in the field list is what the JSON has to match, not the
// member's name.
struct Catalogue {
    float UniqueCardCoefficient = 3.0f;
    std::string Name;
    template <class V> void Fields(V& v) {
        v("UniqueCard\xD0\xA1oefficient", UniqueCardCoefficient); // Cyrillic Es
        v("Name", Name);
    }
};

struct Cyrillic {
    int Value = 0;
    template <class V> void Fields(V& v) { v("\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87", Value); } // "Ключ"
};

// A field list that depends on the record's state: read through the list itself.
struct Conditional {
    // This flag is not in the field list itself, so the JSON cannot change it; the test sets it
    // before reading.
    bool HasExtra = true;
    int Extra = 0;
    int Always = 0;
    template <class V> void Fields(V& v) {
        v("Always", Always);
        if (HasExtra) v("Extra", Extra);
    }
};

} // namespace

TEST(JsonRead, KeysMatchWithoutRegardToCaseUnlessAskedToMatchExactly) {
    Everything e;
    ASSERT_TRUE(read(R"({"flag":true,"INT":7,"tExT":"x","nested":{"ID":"p"}})", e));
    EXPECT_TRUE(e.Flag);
    EXPECT_EQ(e.Int, 7);
    EXPECT_EQ(e.Text, "x");
    EXPECT_EQ(e.Nested.Id, "p");

    Everything exact;
    // With exact matching "flag" and "INT" are merely unknown keys. They are skipped without an
    // error, so the read succeeds and both fields keep their defaults.
    ASSERT_TRUE(read(R"({"flag":true,"INT":7,"Text":"x"})", exact, ReadOptions{.ignoreCase = false}));
    EXPECT_FALSE(exact.Flag);
    EXPECT_EQ(exact.Int, -1);
    EXPECT_EQ(exact.Text, "x");
}

TEST(JsonRead, AnExactMatchWinsOverAFoldedOne) {
    CaseCollision c;
    // The upper-case key comes first on purpose. If the first folded match won, "ID" would go to
    // the field declared first, "id" would then overwrite it, and upper would stay empty.
    ASSERT_TRUE(read(R"({"ID":"upper","id":"lower"})", c));
    EXPECT_EQ(c.lower, "lower");
    EXPECT_EQ(c.upper, "upper");
    CaseCollision folded;
    // "Id" equals neither name exactly, so the choice falls to the field declared first and the
    // other one stays untouched.
    ASSERT_TRUE(read(R"({"Id":"first declared"})", folded));
    EXPECT_EQ(folded.lower, "first declared");
    EXPECT_EQ(folded.upper, "");
}

TEST(JsonRead, NonAsciiKeysFoldCaseButLookalikeLettersStayDistinct) {
    Cyrillic c;
    // The first letter is D0 BA here and D0 9A in the field list, the small and capital form of
    // one letter. Folding only ASCII letters would miss this match.
    ASSERT_TRUE(read("{\"\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87\":5}", c)); // "ключ"
    EXPECT_EQ(c.Value, 5);

    // Latin C instead of the Cyrillic one: an unknown key, the default stays.
    Catalogue latin;
    ASSERT_TRUE(read(R"({"UniqueCardCoefficient":9.5})", latin, ReadOptions{.ignoreCase = false}));
    EXPECT_FLOAT_EQ(latin.UniqueCardCoefficient, 3.0f);
    Catalogue cyrillic;
    ASSERT_TRUE(read("{\"UniqueCard\xD0\xA1oefficient\":9.5}", cyrillic, ReadOptions{.ignoreCase = false}));
    EXPECT_FLOAT_EQ(cyrillic.UniqueCardCoefficient, 9.5f);
}

TEST(JsonRead, UnknownKeysAreSkippedWhateverTheyHold) {
    Everything e;
    // The skipped object holds a string with an escaped quote and a closing brace. A skipper that
    // only counted brackets would end too early there and lose the Int that follows.
    ASSERT_TRUE(read(R"({"Zzz":{"a":[1,{"b":null}],"c":"\"}"},"Int":3,"Other":[[],[[]]],"Q":-1.5e3})", e));
    EXPECT_EQ(e.Int, 3);
}

TEST(JsonRead, MissingKeysAndNullsKeepCreationDefaults) {
    Everything e;
    // The map gets an entry first because a map that starts empty could not show whether null left
    // it alone or cleared it.
    e.ByName = {{"kept", 1}};
    ASSERT_TRUE(read(R"({"Text":null,"Int":null,"StartedAndFinished":null,"Nested":null,"ByName":null,
                         "When":null,"EnumValue":null})",
                     e));
    EXPECT_EQ(e.Text, "default");
    EXPECT_EQ(e.Int, -1);
    EXPECT_EQ(e.StartedAndFinished, (std::vector<int>{0, 0}));
    EXPECT_EQ(e.ByName.size(), 1u);
    EXPECT_EQ(e.EnumValue, Kind::Entity);
    EXPECT_TRUE(e.When.isMinValue());

    Everything empty;
    ASSERT_TRUE(read("{}", empty));
    EXPECT_EQ(empty.Int, -1);
    EXPECT_EQ(empty.StartedAndFinished, (std::vector<int>{0, 0}));
}

TEST(JsonRead, NullEmptiesOptionalsAndPointers) {
    // All four are filled beforehand, so the null has something to clear. This is the opposite of
    // plain members, where null leaves the value as it was.
    Everything e;
    e.MaybeInt = 4;
    e.MaybeText = "t";
    e.SharedPin = std::make_shared<Pin>();
    e.UniquePin = std::make_unique<Pin>();
    ASSERT_TRUE(read(R"({"MaybeInt":null,"MaybeText":null,"SharedPin":null,"UniquePin":null})", e));
    EXPECT_FALSE(e.MaybeInt);
    EXPECT_FALSE(e.MaybeText);
    EXPECT_FALSE(e.SharedPin);
    EXPECT_FALSE(e.UniquePin);

    // Zero, an empty text and an empty object are values, not nulls: each of these members must
    // end up set, and {} creates a record with its defaults.
    ASSERT_TRUE(read(R"({"MaybeInt":0,"MaybeText":"","SharedPin":{"Id":"s"},"UniquePin":{},
                         "PinList":[{"Id":"a"},null]})",
                     e));
    EXPECT_EQ(e.MaybeInt, 0);
    EXPECT_EQ(e.MaybeText, "");
    ASSERT_TRUE(e.SharedPin);
    EXPECT_EQ(e.SharedPin->Id, "s");
    EXPECT_TRUE(e.UniquePin);
    ASSERT_EQ(e.PinList.size(), 2u);
    EXPECT_EQ(e.PinList[0]->Id, "a");
    // A null inside a list of pointers keeps its place as an empty pointer; dropping it would
    // shift the elements after it.
    EXPECT_FALSE(e.PinList[1]);
}

TEST(JsonRead, ReadingAPointerNeverChangesARecordSharedWithAnotherOwner) {
    auto shared = std::make_shared<Pin>();
    shared->Id = "original";
    Everything e;
    e.SharedPin = shared;
    // The reader has to put a new record behind the pointer instead of filling the existing one,
    // since another owner may still be looking at that one.
    ASSERT_TRUE(read(R"({"SharedPin":{"Id":"new"}})", e));
    EXPECT_EQ(e.SharedPin->Id, "new");
    EXPECT_EQ(shared->Id, "original");
}

TEST(JsonRead, ListsAndMapsAreReplacedNotAppendedTo) {
    Everything e;
    // The old entry under 9 must be gone after the read. JSON object keys are texts, so "1" and
    // "-2" also have to be converted to the map's int keys.
    e.ByNumber = {{9, "old"}};
    ASSERT_TRUE(
        read(R"({"StartedAndFinished":[3,2],"ByNumber":{"1":"a","-2":"b"},"Bits":[true,false,true]})", e));
    EXPECT_EQ(e.StartedAndFinished, (std::vector<int>{3, 2}));
    EXPECT_EQ(e.ByNumber, (std::map<int, std::string>{{1, "a"}, {-2, "b"}}));
    EXPECT_EQ(e.Bits, (std::vector<bool>{true, false, true}));
}

TEST(JsonRead, EnumsByNumberOrByName) {
    struct Case {
        const char* json;
        Kind expected;
    };
    // Numbers are taken over even when no enumerator has them, as 42 shows, while a text has to be
    // a known name. Names match without regard to case.
    for (const Case& c : {Case{R"({"EnumValue":7})", Kind::Jump}, Case{R"({"EnumValue":"Jump"})", Kind::Jump},
                          Case{R"({"EnumValue":"dialogue"})", Kind::Dialogue},
                          Case{R"({"EnumValue":42})", static_cast<Kind>(42)}}) {
        Everything e;
        ASSERT_TRUE(read(c.json, e)) << c.json;
        EXPECT_EQ(e.EnumValue, c.expected) << c.json;
    }
}

TEST(JsonRead, NumbersAreRangeCheckedForTheirField) {
    struct Case {
        const char* json;
        bool ok;
    };
    // Most rows sit on a limit or one step past it, such as 127 against 128 for a signed byte.
    // Integers may be written with a fraction or exponent if the value is whole: 1e3 is 1000, but
    // 1.5 is refused. A float that is too large is an error, while one too small becomes zero. Map
    // keys are checked against their type too.
    const Case cases[] = {
        {R"({"Small":-128})", true},
        {R"({"Small":128})", false},
        {R"({"Byte":255})", true},
        {R"({"Byte":256})", false},
        {R"({"Byte":-1})", false},
        {R"({"UInt":-0})", true},
        {R"({"UInt":4294967295})", true},
        {R"({"UInt":4294967296})", false},
        {R"({"Int":2147483647})", true},
        {R"({"Int":-2147483649})", false},
        {R"({"Int":1.0})", true},
        {R"({"Int":1e3})", true},
        {R"({"Int":1.5})", false},
        {R"({"Long":-9223372036854775808})", true},
        {R"({"Long":9223372036854775808})", false},
        {R"({"ULong":18446744073709551615})", true},
        {R"({"ULong":18446744073709551616})", false},
        {R"({"PlainEnum":200})", false},
        {R"({"Float":1e50})", false},
        {R"({"Float":1e-50})", true},
        {R"({"Double":1e308})", true},
        {R"({"ByNumber":{"2147483648":"x"}})", false},
    };
    for (const Case& c : cases) {
        Everything e;
        EXPECT_EQ(read(c.json, e).ok(), c.ok) << c.json;
    }
    // The table above only tells success from failure, so the extreme values are read once more to
    // see that they arrive unchanged.
    Everything e;
    ASSERT_TRUE(
        read(R"({"Long":-9223372036854775808,"ULong":18446744073709551615,"Int":1e3,"Float":1e-50})", e));
    EXPECT_EQ(e.Long, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(e.ULong, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(e.Int, 1000);
    EXPECT_EQ(e.Float, 0.0f);
}

TEST(JsonRead, DecimalsReadToTheNearestFloatAndDouble) {
    // Short decimals take a quicker way than long ones: both must land on the same value as
    // a full conversion, sign of zero included.
    std::vector<std::string> tokens = {"0",          "-0",       "-0.0",      "1.0",
                                       "0.1",        "0.3",      "-2.675",    "16777215",
                                       "16777216",   "16777217", "0.0000001", "1.00000000001",
                                       "123456.789", "9007199254740993",      "0.30000000000000004",
                                       "1.5e3",      "4.35",     "-0.000000000000000000001"};
    uint32_t state = 7;
    for (int i = 0; i < 3000; ++i) {
        // Unsigned arithmetic wraps, so the fixed seed gives the same tokens on every run. The
        // first step makes 1025555898: its last eight digits are 25555898, its top five bits give
        // point 7, and being even it gets no minus, so the token is 2555589.8.
        state = state * 1664525u + 1013904223u;
        const std::string digits = std::to_string(state % 100000000u);
        const size_t point = (state >> 27) % (digits.size() + 1);
        // JSON requires a digit on both sides of the point, so a zero is added when the point
        // falls at either end: 0.123 and 123.0 instead of .123 and 123.
        tokens.push_back((state & 1 ? "-" : "") + digits.substr(0, point) + (point == 0 ? "0" : "") + "." +
                         digits.substr(point) + (point == digits.size() ? "0" : ""));
    }
    for (const std::string& token : tokens) {
        Everything e;
        ASSERT_TRUE(read(R"({"Float":)" + token + R"(,"Double":)" + token + "}", e)) << token;
        float f = 0;
        double d = 0;
        // The float is converted from the text itself and not from the double, because rounding
        // twice can end on a neighbouring float.
        std::from_chars(token.data(), token.data() + token.size(), f);
        std::from_chars(token.data(), token.data() + token.size(), d);
        // Comparing bits tells -0 from 0, which == treats as equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(e.Float), std::bit_cast<uint32_t>(f)) << token;
        EXPECT_EQ(std::bit_cast<uint64_t>(e.Double), std::bit_cast<uint64_t>(d)) << token;
    }
}

TEST(JsonRead, WrongTypedValuesNameThePath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // A path joins member names with dots and adds list positions counted from zero in brackets;
    // map keys appear like member names. An error in the outermost value has no path, as the last
    // row shows. The texts are searched for as parts of the message, so some rows give only its
    // beginning.
    const Case cases[] = {
        {R"({"Int":"5"})", "Int: expected an integer, got a string"},
        {R"({"Flag":1})", "Flag: expected a boolean, got a number"},
        {R"({"Text":5})", "Text: expected a string, got a number"},
        {R"({"StartedAndFinished":{}})", "StartedAndFinished: expected an array, got an object"},
        {R"({"StartedAndFinished":[1,"2"]})", "StartedAndFinished[1]: expected an integer"},
        {R"({"Nested":[]})", "Nested: expected an object, got an array"},
        {R"({"Nested":{"Connections":[true]}})", "Nested.Connections[0]: expected a string, got true"},
        {R"({"EnumValue":"Nope"})", "EnumValue: unknown name \"Nope\""},
        {R"({"PlainEnum":"A"})", "PlainEnum: expected an integer, got a string"},
        {R"({"ByNumber":{"x":"a"}})", "ByNumber.x: expected an integer key"},
        {R"({"ByName":{"k":"v"}})", "ByName.k: expected an integer, got a string"},
        {R"({"Triples":[{"Item2":"two"}]})", "Triples[0].Item2: expected an integer"},
        {R"({"When":"24.12.2024"})", "When: malformed date-time"},
        {R"({"PinList":[{},{"Id":3}]})", "PinList[1].Id: expected a string"},
        {R"([1])", "expected an object, got an array"},
    };
    for (const Case& c : cases) {
        Everything e;
        const auto r = read(c.json, e);
        ASSERT_FALSE(r) << c.json;
        EXPECT_THAT(r.error(), HasSubstr(c.error)) << c.json;
    }
}

TEST(JsonRead, MalformedTextIsAnErrorWithItsPlace) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Some errors show up one step after the odd character: in 01 the number ends after the 0, so
    // the 1 is reported as a missing separator. Lines and columns count from one, which puts the @
    // after two spaces at column 3. Rows with a real tab or line break use ordinary literals,
    // since a raw literal would keep the backslash.
    const Case cases[] = {
        {"", "empty text"},
        {"   ", "empty text"},
        {R"({"Int":1,})", "expected a key"},
        {R"({"Int" 1})", "expected ':'"},
        {R"({"Int":01})", "expected ',' or '}'"},
        {R"({"Int":1} x)", "unexpected text after the value"},
        {R"({"Text":"a)", "unterminated string"},
        {"{\"Text\":\"a\tb\"}", "control character in a string"},
        {R"({"Text":"\q"})", "bad escape"},
        {R"({"Text":"\u12G4"})", "bad \\u escape"},
        {R"({"Bits":[true,]})", "expected a value"},
        {R"({"Flag":tru})", "bad literal"},
        {R"({"Int":-})", "bad number"},
        {R"({"Int":1.})", "bad number"},
        {"{\n\"Int\":\n  @}", "unexpected character at line 3, column 3"},
        {R"({"Zzz":[1 2]})", "Zzz: expected ',' or ']'"},
    };
    for (const Case& c : cases) {
        Everything e;
        const auto r = read(c.json, e);
        ASSERT_FALSE(r) << c.json;
        EXPECT_THAT(r.error(), HasSubstr(c.error)) << c.json;
    }
}

TEST(JsonRead, EveryTruncationOfADocumentFails) {
    const std::string full =
        R"({"Objects":[{"Type":"DialogueFragment","EType":"Entity","Properties":{"Id":"0x1","Text":"a\"b\u00e9",)"
        R"("OutputPins":[{"Id":"p","Connections":["x","y"]}]}},{"EType":7,"Unknown":[1.5e-3,true,null]}]})";
    Flow complete;
    ASSERT_TRUE(read(full, complete));
    ASSERT_EQ(complete.Objects.size(), 2u);
    EXPECT_EQ(complete.Objects[0].Properties.Text, "a\"b\xC3\xA9");
    // The document ends with the brace that closes it, so no shorter piece is a whole value.
    // Length 0 covers the empty text, and a fresh record keeps the attempts apart.
    for (size_t n = 0; n < full.size(); ++n) {
        Flow f;
        EXPECT_FALSE(read(std::string_view(full).substr(0, n), f)) << n;
    }
}

TEST(JsonRead, StringEscapesBecomeUtf8) {
    struct Case {
        const char* json;
        const char* text;
    };
    // A surrogate pair is joined into one character: D83D and DE00 give 10000 + (3D << 10) + 200 =
    // 1F600 in hex, which is four bytes in UTF-8. A half without its partner becomes U+FFFD, the
    // bytes EF BF BD, and the x after it is kept.
    const Case cases[] = {
        {R"({"Text":"\"\\\/\b\f\n\r\t"})", "\"\\/\b\f\n\r\t"},
        {R"({"Text":"\u0041\u00e9\u20AC"})", "A\xC3\xA9\xE2\x82\xAC"},
        {R"({"Text":"\ud83d\ude00"})", "\xF0\x9F\x98\x80"},
        {R"({"Text":"\ud83dx"})", "\xEF\xBF\xBDx"},              // lone high surrogate
        {R"({"Text":"\ude00"})", "\xEF\xBF\xBD"},                // lone low surrogate
        {"{\"Text\":\"\xD0\x9F\xD1\x80\"}", "\xD0\x9F\xD1\x80"}, // raw UTF-8 passes through
    };
    for (const Case& c : cases) {
        Everything e;
        ASSERT_TRUE(read(c.json, e)) << c.json;
        EXPECT_EQ(e.Text, c.text) << c.json;
    }
}

TEST(JsonRead, EscapedKeysAreMatchedAfterDecoding) {
    Everything e;
    ASSERT_TRUE(read(R"({"\u0049nt":5,"T\u0065xt":"y"})", e));
    EXPECT_EQ(e.Int, 5);
    EXPECT_EQ(e.Text, "y");
}

TEST(JsonRead, AKeyIsTakenForTheNextFieldOnlyWhenItIsThatFieldsName) {
    struct Case {
        const char* json;
        bool flag;
        int32_t intValue;
    };
    // Keys that are a beginning of a field's name, or run on past it, must not match. An escaped
    // letter still gives Flag, whereas Int followed by an escaped NUL is a different, longer key.
    // The last two rows check that changed order and white space around the colon make no
    // difference.
    const Case cases[] = {
        {R"({"Flag":true,"Small":1,"Byte":2,"Int":3})", true, 3},
        {R"({"Fla":true,"In":3})", false, -1},
        {R"({"Flagx":true,"Intx":3})", false, -1},
        {R"({"Fl\u0061g":true,"Int\u0000":3})", true, -1},
        {R"({"Int":3,"Flag":true})", true, 3},
        {R"({"Flag" :true, "Int"
             :3})", true, 3},
    };
    for (const Case& c : cases) {
        Everything e;
        ASSERT_TRUE(read(c.json, e)) << c.json;
        EXPECT_EQ(e.Flag, c.flag) << c.json;
        EXPECT_EQ(e.Int, c.intValue) << c.json;
    }
    ReadOptions exact;
    exact.refuseDuplicateKeys = true;
    Everything e;
    // The duplicate is refused even though both values are valid by themselves, and the message
    // names the key.
    const auto twice = read(R"({"Flag":true,"Flag":false})", e, exact);
    ASSERT_FALSE(twice);
    EXPECT_THAT(twice.error(), HasSubstr("Flag: the key is given twice"));
    // The text breaks off inside a key that so far equals a field's name; the match must not hide
    // the missing quote.
    EXPECT_FALSE(read(R"({"Flag)", e));
}

// Fields named "k", "kk", ... of every length up to 20, read in order.
struct KeyLengths {
    static constexpr size_t Count = 20;
    int values[Count] = {};
    static const std::string& name(size_t i) {
        // The names are built once and live until the program ends, so the references handed out
        // stay valid. Index i holds i + 1 letters.
        static const auto names = [] {
            std::vector<std::string> all;
            for (size_t n = 1; n <= Count; ++n)
                all.emplace_back(n, 'k');
            return all;
        }();
        return names[i];
    }
    template <class V> void Fields(V& v) {
        for (size_t i = 0; i < Count; ++i)
            v(name(i), values[i]);
    }
};

TEST(JsonRead, AKeyDifferingFromTheNextFieldInAnyOneByteIsNotThatField) {
    for (size_t field = 0; field < KeyLengths::Count; ++field) {
        // The name at index field has field + 1 letters, so at runs over every position in it, the
        // last included.
        for (size_t at = 0; at <= field; ++at) {
            std::string json = "{";
            for (size_t i = 0; i < KeyLengths::Count; ++i) {
                std::string key = KeyLengths::name(i);
                // Only one letter changes case. For field 2 and at 1 the key becomes kKk:
                // values[2] stays 0, while values[3] must still become 4, so a miss may not throw
                // off the fields that follow.
                if (i == field) key[at] = 'K';
                json += (i ? ",\"" : "\"") + key + "\":" + std::to_string(i + 1);
            }
            KeyLengths k;
            // Case has to count here, because with folding the changed key would still match its
            // field.
            ASSERT_TRUE(read(json + "}", k, {.ignoreCase = false})) << json;
            for (size_t i = 0; i < KeyLengths::Count; ++i)
                EXPECT_EQ(k.values[i], i == field ? 0 : static_cast<int>(i + 1)) << field << " " << at;
        }
    }
}

TEST(JsonRead, StringsEndWhereverTheirQuoteEscapeOrControlCharacterFalls) {
    // Strings are scanned a word at a time: every length and place across word edges.
    for (size_t length = 0; length <= 20; ++length) {
        // The special character is tried at every position, from directly after the opening quote
        // to directly before the closing one.
        for (size_t at = 0; at <= length; ++at) {
            const std::string before(at, 'a'), after(length - at, 'b');
            Everything e;
            ASSERT_TRUE(read("{\"Text\":\"" + before + "\\\"" + after + "\"}", e)) << length << " " << at;
            EXPECT_EQ(e.Text, before + "\"" + after);
            ASSERT_TRUE(read("{\"Text\":\"" + before + "\xC3\xA9" + after + "\"}", e));
            EXPECT_EQ(e.Text, before + "\xC3\xA9" + after);
            // A known key has its string decoded and an unknown one has it skipped; both ways must
            // refuse the control character at the same place.
            for (const char* key : {"Text", "Unknown"}) {
                const auto control = read("{\"" + std::string(key) + "\":\"" + before + "\x1F" + after + "\"}", e);
                ASSERT_FALSE(control) << key << " " << length << " " << at;
                // Before the string's content stand a brace, four quotes less the closing one, a
                // colon and the key. For Text that is 9 characters, so with at 0 the control
                // character is at column 10, which is 4 + 6 + 0.
                EXPECT_THAT(control.error(), HasSubstr("control character in a string at line 1, column " +
                                                       std::to_string(std::string_view(key).size() + 6 + at)));
            }
        }
    }
}

TEST(JsonRead, DeepNestingIsRefusedNotACrash) {
    // The brackets are balanced, so depth is the only reason to refuse this text.
    const std::string deep = "{\"Tree\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    Everything e;
    const auto r = read(deep, e);
    ASSERT_FALSE(r);
    EXPECT_THAT(r.error(), HasSubstr("nesting too deep"));
    // Skipping an unknown value needs the same limit, since nesting there can run just as deep.
    const std::string skipped = "{\"Unknown\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(read(skipped, e));
}

TEST(JsonRead, ByteOrderMarkAndWhiteSpaceAroundTheValue) {
    Everything e;
    // The byte order mark EF BB BF is accepted in front of the white space, and line breaks after
    // the closing brace are not stray text.
    ASSERT_TRUE(read("\xEF\xBB\xBF \r\n{ \"Int\" : 2 }\n\t", e));
    EXPECT_EQ(e.Int, 2);
}

TEST(JsonRead, IndentationOfAnyWidthIsSkippedUpToWhatFollowsIt) {
    for (size_t width = 0; width <= 20; ++width) {
        const std::string indent(width, ' ');
        Everything e;
        // The tab after the spaces ends the run of equal characters, so a quick way over spaces
        // must hand over to the general one at any width.
        ASSERT_TRUE(read("{\n" + indent + "\"Int\":\n" + indent + "\t 7\r\n" + indent + "}", e)) << width;
        EXPECT_EQ(e.Int, 7);
        const auto stray = read("{\n" + indent + "\x01\"Int\":7}", e);
        ASSERT_FALSE(stray);
        EXPECT_THAT(stray.error(), HasSubstr("expected a key at line 2, column " + std::to_string(width + 1)));
    }
}

TEST(JsonRead, TuplesAndNestedTreesKeepTheirValues) {
    Everything e;
    // Tuples are read as objects with the keys Item1, Item2 and so on, matched like field names:
    // the third element comes first here and in lower case.
    ASSERT_TRUE(read(R"({"Triples":[{"item3":"2024-12-24T12:00:00Z","Item1":"book","Item2":3,"Item4":1}],
                         "Tree":{"b":[1,2.5,"x"],"a":null}})",
                     e));
    ASSERT_EQ(e.Triples.size(), 1u);
    EXPECT_EQ(std::get<0>(e.Triples[0]), "book");
    EXPECT_EQ(std::get<1>(e.Triples[0]), 3);
    EXPECT_EQ(std::get<2>(e.Triples[0]),
              engine::DateTime(2024, 12, 24, 12, 0, 0, 0, engine::DateTimeKind::Utc));
    EXPECT_EQ(std::get<2>(e.Triples[0]).kind(), engine::DateTimeKind::Utc);
    EXPECT_EQ(e.Tree["b"][1], 2.5);
    // Inside a free tree null is a value of its own and is kept, unlike for a plain member.
    EXPECT_TRUE(e.Tree["a"].is_null());
}

TEST(JsonRead, ARecordWithAStateDependentFieldListStillReads) {
    Conditional with;
    ASSERT_TRUE(read(R"({"extra":2,"always":1})", with));
    EXPECT_EQ(with.Extra, 2);
    EXPECT_EQ(with.Always, 1);
    Conditional without;
    // With the flag off the field list no longer offers Extra, so its key is skipped as unknown
    // and the 0 remains.
    without.HasExtra = false;
    ASSERT_TRUE(read(R"({"Extra":2,"Always":1})", without));
    EXPECT_EQ(without.Extra, 0);
    EXPECT_EQ(without.Always, 1);
}

TEST(JsonRead, TopLevelValuesOtherThanRecords) {
    std::vector<int> list;
    ASSERT_TRUE(read("[1,2,3]", list));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
    std::map<std::string, bool> cards;
    ASSERT_TRUE(read(R"({"c1":true,"c2":false})", cards));
    EXPECT_EQ(cards, (std::map<std::string, bool>{{"c1", true}, {"c2", false}}));
    int number = 0;
    EXPECT_FALSE(read("\"1\"", number));
}

TEST(JsonRead, FromTreeReadsAnUnorderedTree) {
    // This tree type sorts its keys, giving Float, Nested, int, so the values do not arrive in
    // declared order. The lower-case key shows that folding applies to trees as well.
    nlohmann::json tree = {{"int", 4}, {"Nested", {{"Id", "n"}}}, {"Float", 0.5}};
    Everything e;
    ASSERT_TRUE(engine::json::fromTree(tree, e));
    EXPECT_EQ(e.Int, 4);
    EXPECT_EQ(e.Nested.Id, "n");
    EXPECT_EQ(e.Float, 0.5f);
    nlohmann::json wrong = {{"Int", "x"}};
    EXPECT_FALSE(engine::json::fromTree(wrong, e));
}
