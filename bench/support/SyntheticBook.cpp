/*
 * Writes the text of a synthetic book and compiles it once into the packed texts that benchmarks
 * read. SourceWriter gathers the indented source, writeHeader fills in the declarations, and
 * writeSubchapter adds flow that refers back to them, so both must use the same names. Sentences
 * come from integer seeds without any random device, so two runs measure identical input.
 * compileLarge turns the result into a SyntheticBook and throws on a failed build.
 */
#include "bench/support/SyntheticBook.h"

#include "tools/bookc/BookTool.h"

#include <cstdint>
#include <stdexcept>

namespace benchdata {
namespace {

// Each word starts with a lowercase letter a to z; sentence() relies on this when it capitalises
// the first character by arithmetic.
constexpr const char* kWords[] = {
    "river",    "lantern", "quietly", "forest", "the",    "old",    "bridge", "under",  "silver", "morning",
    "whispers", "a",       "stone",   "path",   "beyond", "gate",   "storm",  "bright", "never",  "again",
    "of",       "wolf",    "tower",   "into",   "dark",   "slowly", "market", "golden", "letter", "promise",
};
constexpr int kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// A sentence of 70 to 120 characters that differs from line to line.
std::string sentence(uint32_t seed) {
    std::string text;
    // Unsigned arithmetic wraps at 32 bits, so the same seed gives the same words on any platform.
    // The multiplier spreads neighbouring seeds apart before the first word is drawn.
    uint32_t state = seed * 2654435761u + 12345u;
    // Seed 7 gives 70 + 7 = 77 and seed 49 gives 119, the largest value. The loop stops at the
    // first word that reaches this length, and since it is at least 70 the text cannot be empty
    // below.
    size_t length = 70 + seed % 50;
    while (text.size() < length) {
        state = state * 1664525u + 1013904223u;
        if (!text.empty()) text += ' ';
        // The low eight bits are dropped because in a generator of this kind they repeat after a
        // short cycle.
        text += kWords[(state >> 8) % kWordCount];
    }
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    // One seed in seven adds the player name placeholder, so the text also holds lines that need a
    // substitution.
    if (seed % 7 == 0) text += ", %pname%";
    return text + ".";
}

class SourceWriter {
  public:
    std::string out;

    void line(int indent, const std::string& text) {
        out.append(static_cast<size_t>(indent), ' ');
        out += text;
        out += '\n';
    }
    // Raises seed_ before use, so the first line gets seed 1 and later lines go on counting
    // through the whole book.
    void speech(int indent, const std::string& speaker) { line(indent, speaker + ": " + sentence(++seed_)); }
    void speeches(int indent, int count) {
        static const char* const speakers[] = {"Teller",     "Main",     "Anna",
                                               "Main happy", "Anna sad", "Wolf angry"};
        // speech() raises seed_ while i also grows, so the speaker index moves by two a line: a
        // batch that starts at seed_ 0 gives Teller, Anna, Anna sad, Teller. A batch that starts
        // at an odd seed_ uses the other three.
        for (int i = 0; i < count; ++i)
            speech(indent, speakers[(seed_ + static_cast<uint32_t>(i)) % 6]);
    }

  private:
    uint32_t seed_ = 0;
};

void writeHeader(SourceWriter& w, int chapters) {
    w.line(0, "book BenchSaga");
    w.line(0, "languages en=English");
    w.line(0, "versions bin=1 preview=1 baseresources=1");
    w.line(0, "meta CurrenciesInOrderOfUI = keys, premium, gold");
    w.line(0, "meta IntroLocation = 1");
    w.line(0, "string DefaultPlayerName: Alex,Alice");
    w.line(0, "preview BookName: The Bench Saga");
    w.line(0, "preview BookDescription: A long book that only machines read.");
    for (int n = 1; n <= chapters; ++n)
        w.line(0, "preview BookChapter" + std::to_string(n) + ": Chapter " + std::to_string(n));
    w.line(0, "character Teller");
    w.line(2, "name: Narrator");
    w.line(0, "character Main");
    w.line(2, "atlas: bs_main");
    w.line(2, "clothes: Main");
    w.line(2, "name: Hero");
    w.line(0, "character Anna");
    w.line(2, "atlas: bs_anna");
    w.line(2, "name: Anna");
    w.line(0, "character Wolf");
    w.line(2, "base: Sec_Wolf");
    w.line(2, "atlas: bs_wolf");
    w.line(2, "name: Grey Wolf");
    // The "subchapter at" lines in writeSubchapter use these three names too; change both lists
    // together.
    const char* const places[] = {"Village", "Glade", "Cave"};
    for (int i = 0; i < 3; ++i) {
        w.line(0, std::string("location ") + places[i]);
        w.line(2, "id: " + std::to_string(i + 1));
        w.line(2, std::string("name: ") + places[i]);
    }
    w.line(0, "var Currency.Gold = 0");
    w.line(0, "var General.Trust = 0");
    w.line(0, "var Remember.MetWolf = false");
}

void writeSubchapter(SourceWriter& w, int chapter, int index) {
    static const char* const places[] = {"Village", "Glade", "Cave"};
    static const char* const moods[] = {"adventure", "romance", "drama"};
    // Chapter and index together make the label unique in the book, for example "Tail2x5" for
    // chapter 2, index 5.
    const std::string tail = "Tail" + std::to_string(chapter) + "x" + std::to_string(index);
    w.line(2, std::string("subchapter at ") + places[index % 3]);
    w.line(4, std::string("music ") + moods[index % 3]);
    w.speeches(4, 8);
    w.line(4, "do Currency.Gold += 1; General.Trust += 1");
    // The threshold cycles through 0 to 3 with the index; index 5 asks for a trust of at least 1.
    w.line(4, "if General.Trust >= " + std::to_string(index % 4) + " && Remember.MetWolf == false");
    w.speeches(6, 2);
    w.line(4, "else");
    w.speeches(6, 2);
    // The else branch jumps over the choice to the label near the end of the subchapter, so a walk
    // may take either a long or a short way through.
    w.line(6, "jump " + tail);
    w.speeches(4, 2);
    w.line(4,
           "choice Main: " + sentence(static_cast<uint32_t>(chapter * 100000 + index)).substr(0, 40) + "?");
    w.line(6, "option: Follow the river.");
    w.speeches(8, 2);
    w.line(6, "option [gold >= 1]: Pay the ferryman.");
    w.speeches(8, 2);
    w.line(6, "option: Wait for the night.");
    w.speeches(8, 1);
    // Sets the flag that the condition above tests, so picking this option once changes the branch
    // taken in later subchapters.
    w.line(8, "remember MetWolf");
    w.line(4, "label " + tail);
    w.speeches(4, 3);
    // Indices 9, 19 and so on get a checkpoint: 16 of them in a chapter of 161 subchapters.
    if (index % 10 == 9) w.line(4, "checkpoint");
}

template <class Json> std::string packed(const Json& value) {
    return value.dump(1); // as the packer writes the bundle's text assets
}

SyntheticBook compileLarge() {
    constexpr int kChapters = 3;
    constexpr int kSubchapters = 161; // about 5,000 flow objects a chapter
    bookc::BuildResult built =
        bookc::buildSource(syntheticBookSource(kChapters, kSubchapters), "BenchSaga.book");
    // Stops here with the compiler's messages in the exception, before any part of the build
    // result is read.
    if (!built.ok())
        throw std::runtime_error("synthetic book does not compile:\n" +
                                 bookc::joinDiagnostics(built.diagnostics));
    SyntheticBook book;
    book.id = built.compiled.id;
    book.metaText = packed(built.compiled.meta);
    book.baseText = packed(built.compiled.base);
    // "English" is the language name declared by writeHeader; at() throws if the compiled book has
    // no strings under it.
    book.sharedStringsText = packed(built.compiled.sharedStrings.at("English"));
    for (const auto& chapter : built.compiled.chapters) {
        SyntheticChapter out;
        out.number = chapter.number;
        out.entryId = chapter.entryId;
        out.flowText = packed(chapter.flow);
        out.stringsText = packed(chapter.strings.at("English"));
        out.objects = chapter.flow.at("Objects").size();
        book.objects += out.objects;
        book.chapters.push_back(std::move(out));
    }
    return book;
}

} // namespace

std::string syntheticBookSource(int chapters, int subchapters) {
    // A single writer serves the whole book, so the sentence seeds run on from chapter to chapter
    // instead of starting over.
    SourceWriter w;
    writeHeader(w, chapters);
    for (int n = 1; n <= chapters; ++n) {
        w.line(0, "chapter " + std::to_string(n));
        for (int s = 0; s < subchapters; ++s)
            writeSubchapter(w, n, s);
    }
    return w.out;
}

const SyntheticBook& largeBook() {
    // The first call pays for the compilation, so make it outside a timed section. If compileLarge
    // throws, the static stays uninitialised and the next call tries again.
    static const SyntheticBook book = compileLarge();
    return book;
}

} // namespace benchdata
