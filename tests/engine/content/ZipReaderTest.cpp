/*
 * Checks ZipReader on archives written by libzip through makeZip: contents read from a file and
 * from memory, the search for the directory, and the refusal of damaged input. The damage tests
 * copy a good archive, patch header fields at offsets from a record that recordAt finds, and open
 * the copy again. Reads go through readWhole, which returns either the bytes or the error. Several
 * tests depend on how far an entry lies from the end of the file, since the reader treats the last
 * bytes specially.
 */
#include "engine/content/ZipReader.h"

#include "ContentFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The long run of one letter deflates to far less than its 3022 bytes, so the compressed and plain
// sizes differ clearly.
const std::string kText = "a text that deflates: " + std::string(3000, 't');
const std::string kPicture(2000, 'p');

// The order matters: the damage cases take record 0 as the deflated text and record 1 as the
// stored picture.
std::vector<ZipEntry> entries() {
    return {{"a/text.json", kText}, {"a/picture.png", kPicture, true}, {"a/empty.txt", ""}};
}

// Where the n-th record with that signature starts ("PK\1\2" central, "PK\3\4" local).
size_t recordAt(const Bytes& zip, const char* signature, int n) {
    auto at = zip.begin();
    // Each round after the first starts one byte past the last hit, so n = 0 gives the first
    // record and n = 1 the second. Only four characters are compared, which leaves out the array's
    // closing null.
    for (int i = 0; i <= n; ++i) {
        at = std::search(i == 0 ? at : at + 1, zip.end(), signature, signature + 4);
        if (at == zip.end()) throw std::runtime_error("no such record");
    }
    return static_cast<size_t>(at - zip.begin());
}
const char kCentral[] = "PK\x01\x02", kLocal[] = "PK\x03\x04";

// Bytes that do not deflate, as a picture's do not.
std::string noiseBytes(size_t size, std::mt19937& noise) {
    // The generator is passed by reference, so two calls in a row give different bytes, while the
    // callers' fixed seeds repeat them on every run.
    std::string bytes(size, '\0');
    for (char& ch : bytes)
        ch = static_cast<char>(noise());
    return bytes;
}

// Zip fields are little-endian, low byte first.
void put16(Bytes& zip, size_t at, std::uint16_t v) {
    zip[at] = v & 0xff;
    zip[at + 1] = v >> 8;
}
void put32(Bytes& zip, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        zip[at + i] = (v >> (8 * i)) & 0xff;
}
std::uint32_t get32(const Bytes& zip, size_t at) {
    // The top byte is made unsigned before the shift, as 0x80 or more moved up by 24 bits would
    // not fit an int.
    return zip[at] | (zip[at + 1] << 8) | (zip[at + 2] << 16) | (std::uint32_t(zip[at + 3]) << 24);
}

// The buffer is as long as the smaller of count and the size the directory declares, so the
// default count asks for the whole entry and a wrong declared size reaches the reader unchanged.
Result<std::string> readWhole(const ZipReader& zip, const std::string& name, std::uint64_t count = UINT64_MAX) {
    for (const auto& entry : zip.entries()) {
        if (entry.name != name) continue;
        std::string out(std::min(count, entry.size), '\0');
        auto read = zip.read(entry, out.size(), reinterpret_cast<std::uint8_t*>(out.data()));
        if (!read) return fail(read.error());
        return out;
    }
    return fail("no entry " + name);
}

} // namespace

TEST(ZipReader, ReadsStoredAndDeflatedEntriesWholeOrTheirFirstBytesFromAFileOrMemory) {
    TempDir dir;
    const Bytes bytes = makeZip(dir.path() / "a.zip", entries());
    auto fromFile = ZipReader::openFile((dir.path() / "a.zip").string());
    auto fromBytes = ZipReader::openBytes(bytes);
    ASSERT_TRUE(fromFile.ok()) << fromFile.error();
    ASSERT_TRUE(fromBytes.ok()) << fromBytes.error();
    // Both readers must pass the same checks, whichever source they were opened from.
    for (const ZipReader* zip : {&*fromFile, &*fromBytes}) {
        ASSERT_EQ(zip->entries().size(), 3u);
        // Method 8 is deflate and 0 is stored.
        EXPECT_EQ(zip->entries()[0].method, 8);
        EXPECT_EQ(zip->entries()[1].method, 0);
        EXPECT_EQ(readWhole(*zip, "a/text.json").value(), kText);
        EXPECT_EQ(readWhole(*zip, "a/picture.png").value(), kPicture);
        EXPECT_EQ(readWhole(*zip, "a/empty.txt").value(), "");
        // Zero must give an empty string and no error. 2999 stops just short of the text's end but
        // exceeds the picture's 2000 bytes, where readWhole and substr both cut it to the whole.
        for (std::uint64_t count : {0, 1, 100, 2999}) {
            EXPECT_EQ(readWhole(*zip, "a/text.json", count).value(), kText.substr(0, count));
            EXPECT_EQ(readWhole(*zip, "a/picture.png", count).value(), kPicture.substr(0, count));
        }
    }
    EXPECT_FALSE(ZipReader::openFile((dir.path() / "absent.zip").string()).ok());
    EXPECT_FALSE(ZipReader::openFile(dir.path().string()).ok()) << "a folder";
}

// The end record is looked for in the last few kilobytes first: a long comment after it, or
// a directory longer than those, must still be found whole.
TEST(ZipReader, FindsTheEndRecordBehindALongCommentAndADirectoryLongerThanTheLastBytes) {
    TempDir dir;
    const auto commented = dir.path() / "c.zip";
    makeZip(commented, entries());
    int error = 0;
    zip_t* z = zip_open(commented.c_str(), 0, &error);
    ASSERT_NE(z, nullptr);
    // 6000 bytes of comment put the end record further from the end of the archive than the 4096
    // bytes a later test takes as the directory read.
    const std::string comment(6000, 'c');
    ASSERT_EQ(zip_set_archive_comment(z, comment.data(), static_cast<zip_uint16_t>(comment.size())), 0);
    ASSERT_EQ(zip_close(z), 0);

    std::vector<ZipEntry> many;
    // A central record has 46 fixed bytes plus the name, here at least 58, so 200 of them take
    // over 20,000 bytes.
    for (int i = 0; i < 200; ++i)
        many.push_back({"Assets/Bundles/A/Chapter1/Sprites/a_long_sprite_name_" + std::to_string(i) + ".png",
                        std::to_string(i), true});
    const Bytes manyBytes = makeZip(dir.path() / "m.zip", many);

    auto withComment = ZipReader::openBytes(readAll(commented));
    ASSERT_TRUE(withComment.ok()) << withComment.error();
    EXPECT_EQ(readWhole(*withComment, "a/text.json").value(), kText);
    auto withMany = ZipReader::openBytes(manyBytes);
    ASSERT_TRUE(withMany.ok()) << withMany.error();
    ASSERT_EQ(withMany->entries().size(), 200u);
    EXPECT_EQ(readWhole(*withMany, many[199].name).value(), "199");
}

// Damage a well-made archive in one place: it either does not open or the entry does not
// read, never giving other bytes.
TEST(ZipReader, DamagedArchivesFailToOpenOrToRead) {
    TempDir dir;
    const Bytes good = makeZip(dir.path() / "a.zip", entries());
    // Taken from the undamaged archive; the patches change bytes in place, so these positions hold
    // in each copy.
    const size_t text = recordAt(good, kCentral, 0), picture = recordAt(good, kCentral, 1);
    // In a central record the patches reach flags at 8, method at 10, CRC at 16, packed size at
    // 20, plain size at 24 and local header offset at 42. The end record is the last 22 bytes,
    // with the directory size at 12. Adding 40 to the packed size runs into the next entry and
    // stops the open, while taking 20 off shows only on inflating.
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* failsToRead; // nullptr: fails to open
    } cases[] = {
        {"no end record", [](Bytes& z) { z.resize(z.size() - 10); }, nullptr},
        {"central directory cut short", [&](Bytes& z) { put32(z, z.size() - 22 + 12, get32(z, z.size() - 22 + 12) - 10); }, nullptr},
        {"local name differs", [&](Bytes& z) { z[recordAt(z, kLocal, 1) + 30] ^= 1; }, nullptr},
        {"local header elsewhere", [&](Bytes& z) { put32(z, picture + 42, get32(z, picture + 42) + 3); }, nullptr},
        {"data overlaps the next entry", [&](Bytes& z) { put32(z, text + 20, get32(z, text + 20) + 40); }, nullptr},
        {"encrypted", [&](Bytes& z) { z[text + 8] |= 1; }, nullptr},
        {"unknown method", [&](Bytes& z) { put16(z, text + 10, 12); put16(z, recordAt(z, kLocal, 0) + 8, 12); }, nullptr},
        {"zip64 size", [&](Bytes& z) { put32(z, text + 24, 0xffffffffu); }, nullptr},
        {"stored with two sizes", [&](Bytes& z) { put32(z, picture + 24, get32(z, picture + 24) + 1); }, nullptr},
        {"deflated longer than declared", [&](Bytes& z) { put32(z, text + 24, get32(z, text + 24) - 1); }, "a/text.json"},
        {"deflated shorter than declared", [&](Bytes& z) { put32(z, text + 24, get32(z, text + 24) + 1); }, "a/text.json"},
        {"deflated data cut", [&](Bytes& z) { put32(z, text + 20, get32(z, text + 20) - 20); }, "a/text.json"},
        {"stored byte flipped",
         [&](Bytes& z) {
             const size_t local = recordAt(z, kLocal, 1);
             // Data starts after the 30 fixed bytes, the name and the extra field. Only the low
             // byte of each length is used, so both must stay under 256. Byte 500 is well inside
             // the picture's 2000.
             z[local + 30 + z[local + 26] + z[local + 28] + 500] ^= 1;
         },
         "a/picture.png"},
        {"wrong CRC", [&](Bytes& z) { z[text + 16] ^= 1; }, "a/text.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = good;
        c.damage(bytes);
        auto zip = ZipReader::openBytes(bytes);
        // With no entry named, the open itself has to fail and there is nothing to read.
        if (!c.failsToRead) {
            EXPECT_FALSE(zip.ok());
            continue;
        }
        ASSERT_TRUE(zip.ok()) << zip.error();
        EXPECT_FALSE(readWhole(*zip, c.failsToRead).ok());
        // An entry that was not touched still reads, so the failure stays with the damaged one.
        EXPECT_TRUE(readWhole(*zip, "a/empty.txt").ok());
    }
}

// In a file larger than the last bytes read for its directory, a local header away from
// them is checked at its entry's first read: the archive opens, that entry never reads
// (neither whole nor its first bytes), the others do; in memory the same archive does not open.
TEST(ZipReader, ALocalHeaderCheckedAtFirstReadFailsThatReadOnly) {
    TempDir dir;
    std::mt19937 noise(7);
    // Two stored entries of 6000 bytes put the first local header over 12,000 bytes from the end,
    // outside the bytes read for the directory.
    const std::string first = noiseBytes(6000, noise);
    const std::string second = noiseBytes(6000, noise);
    const Bytes good = makeZip(dir.path() / "a.zip", {{"a/first.png", first, true}, {"a/second.png", second, true},
                                                       {"a/last.txt", "the end"}});
    // The patches below use offsets from the start of the file, which is right only if the first
    // local header is there.
    ASSERT_EQ(recordAt(good, kLocal, 0), 0u);
    // Each patch makes the local header disagree with the directory. An extra length of 200 moves
    // the start of the data forward, so its 6000 bytes would end inside the second entry.
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"signature", [](Bytes& z) { z[0] ^= 1; }},
        {"method", [](Bytes& z) { put16(z, 8, 8); }},
        {"name", [](Bytes& z) { z[30] ^= 1; }},
        {"extra field reaching into the next entry", [](Bytes& z) { put16(z, 28, 200); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = good;
        c.damage(bytes);
        const auto file = dir.path() / "damaged.zip";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is opened below.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        auto zip = ZipReader::openFile(file.string());
        ASSERT_TRUE(zip.ok()) << zip.error();
        // The second round shows that a failed check is not taken as done: the entry must go on
        // failing.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_FALSE(readWhole(*zip, "a/first.png").ok());
            EXPECT_FALSE(readWhole(*zip, "a/first.png", 10).ok());
        }
        EXPECT_EQ(readWhole(*zip, "a/second.png").value(), second);
        EXPECT_EQ(readWhole(*zip, "a/last.txt").value(), "the end");
        EXPECT_FALSE(ZipReader::openBytes(bytes).ok());
    }
    // On the undamaged file the first read is a partial one, and the whole read after it must
    // still succeed.
    auto whole = ZipReader::openFile((dir.path() / "a.zip").string());
    ASSERT_TRUE(whole.ok()) << whole.error();
    EXPECT_EQ(readWhole(*whole, "a/first.png", 10).value(), first.substr(0, 10));
    EXPECT_EQ(readWhole(*whole, "a/first.png").value(), first);
}

// A first read takes an entry's local header and its data in one read when its extra field
// is short, and reads again when it is longer: both give the same bytes, deflated or stored,
// whole or their first bytes.
TEST(ZipReader, FirstReadsGiveTheSameBytesWhateverTheLocalExtraField) {
    TempDir dir;
    std::mt19937 noise(11);
    const std::string picture = noiseBytes(5000, noise);
    const std::string text = "deflated text " + std::string(4000, 'd');
    const auto file = dir.path() / "x.zip";
    // The 5000 stored bytes of filler keep the two entries under test away from the end of the
    // file.
    makeZip(file, {{"a/text.json", text}, {"a/picture.png", picture, true}, {"a/filler.png", picture, true}});
    const std::string longExtra(300, 'e');
    int error = 0;
    zip_t* z = zip_open(file.c_str(), 0, &error);
    ASSERT_NE(z, nullptr);
    // Only the local headers of the first two entries get the field, so the directory gives no
    // hint that their data starts later.
    for (zip_uint64_t i : {0, 1})
        ASSERT_EQ(zip_file_extra_field_set(z, i, 0x7777, ZIP_EXTRA_FIELD_NEW,
                                           reinterpret_cast<const zip_uint8_t*>(longExtra.data()),
                                           static_cast<zip_uint16_t>(longExtra.size()), ZIP_FL_LOCAL),
                  0);
    ASSERT_EQ(zip_close(z), 0);
    const Bytes written = readAll(file);
    // Bytes 28 and 29 hold the first local header's extra length. Without the long field both
    // archives would take the same route and the test would prove nothing.
    ASSERT_GE(written[28] | (written[29] << 8), 300) << "the local extra field is there";
    const auto plain = dir.path() / "plain.zip";
    makeZip(plain, {{"a/text.json", text}, {"a/picture.png", picture, true}, {"a/filler.png", picture, true}});
    for (const auto& archive : {file, plain}) {
        SCOPED_TRACE(archive.filename().string());
        for (std::uint64_t first : {std::uint64_t(10), UINT64_MAX}) {
            // A new reader for each count, because only an entry's first read deals with its local
            // header.
            auto zip = ZipReader::openFile(archive.string());
            ASSERT_TRUE(zip.ok()) << zip.error();
            EXPECT_EQ(readWhole(*zip, "a/text.json", first).value(), text.substr(0, std::min<std::uint64_t>(first, text.size())));
            EXPECT_EQ(readWhole(*zip, "a/picture.png", first).value(),
                      picture.substr(0, std::min<std::uint64_t>(first, picture.size())));
            EXPECT_EQ(readWhole(*zip, "a/text.json").value(), text);
            EXPECT_EQ(readWhole(*zip, "a/picture.png").value(), picture);
        }
    }
}

// Entries lying in the last bytes read for a file's directory are read from those bytes
// until they are released, then from the file: the same bytes either way, and a damaged
// byte among them fails the read as it would from the file.
TEST(ZipReader, EntriesInTheDirectoryReadGiveTheFilesBytesAndItsFaults) {
    TempDir dir;
    std::mt19937 noise(5);
    // 20,000 stored bytes make the file much larger than the directory read, so this entry has to
    // come from the file in either mode.
    const std::string far = noiseBytes(20000, noise);
    const std::string text = "deflated " + std::string(900, 'd'), stored = "stored at the end";
    const auto file = dir.path() / "t.zip";
    const Bytes good = makeZip(file, {{"a/far.png", far, true}, {"a/text.json", text}, {"a/last.txt", stored, true}});
    const size_t last = recordAt(good, kLocal, 2);
    ASSERT_GT(last, good.size() - 4096) << "the last entry lies in the directory read";
    for (bool released : {false, true}) {
        for (bool damaged : {false, true}) {
            SCOPED_TRACE(std::string(released ? "released" : "kept") + (damaged ? ", damaged" : ""));
            Bytes bytes = good;
            // Flips the fourth data byte of the last entry, which lies within the six bytes read
            // as its head below.
            if (damaged) bytes[last + 30 + bytes[last + 26] + bytes[last + 28] + 3] ^= 1;
            std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
            auto zip = ZipReader::openFile(file.string());
            ASSERT_TRUE(zip.ok()) << zip.error();
            // Released before any read, so in this mode even the last entry is read from the file.
            if (released) zip->releaseDirectoryRead();
            EXPECT_EQ(readWhole(*zip, "a/text.json").value(), text);
            EXPECT_EQ(readWhole(*zip, "a/far.png").value(), far);
            auto head = readWhole(*zip, "a/last.txt", 6);
            ASSERT_TRUE(head.ok()) << head.error();
            // A CRC covers the whole entry, so a partial read succeeds and hands back the flipped
            // byte; the full read after it is the one that fails.
            EXPECT_EQ(*head == stored.substr(0, 6), !damaged) << "the file's first bytes, no CRC to check them by";
            EXPECT_EQ(readWhole(*zip, "a/last.txt").ok(), !damaged);
            if (!damaged) {
                EXPECT_EQ(readWhole(*zip, "a/last.txt").value(), stored);
            }
        }
    }
}
