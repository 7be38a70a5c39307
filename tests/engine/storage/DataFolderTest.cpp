/*
 * Checks three pieces of file handling: joining a relative name to a base folder, choosing the
 * default data root, and reading, writing and wiping inside one folder. The first two only compare
 * resulting paths, while the last works on a real temporary tree. There the steps build on each
 * other: folders and files are made, read back, then wiped, so their order matters. The
 * default-root test changes the process environment and puts it back at the end.
 */
#include "engine/storage/DataFolder.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

// A name is accepted when it still points below the base after "." and ".." parts are resolved:
// "./Cards//x" becomes /data/app/Cards/x. "Cards/.." is refused because it resolves to the base
// itself, while "a..b" and "..hidden" are ordinary names, since their dots do not form a whole
// path part.
TEST(SafeJoin, AcceptsNamesInsideTheFolderAndRefusesEscapes) {
    const fs::path base = "/data/app";
    struct Case {
        // A std::string keeps the NUL in the last case; a plain char pointer would end at "card"
        // and test a harmless name.
        std::string name;
        const char* expected; // nullptr: refused
    } cases[] = {
        {"card.png", "/data/app/card.png"},
        {"Cards/Preview/k_preview.png", "/data/app/Cards/Preview/k_preview.png"},
        {"./Cards//x", "/data/app/Cards/x"},
        {"a..b", "/data/app/a..b"},
        {"..hidden", "/data/app/..hidden"},
        {"", nullptr},
        {".", nullptr},
        {"./", nullptr},
        {"..", nullptr},
        {"../x", nullptr},
        {"Cards/../../etc/passwd", nullptr},
        {"Cards/..", nullptr},
        {"/etc/passwd", nullptr},
        {std::string("card\0.png", 9), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto joined = safeJoin(base, c.name);
        if (c.expected) {
            ASSERT_TRUE(joined.ok()) << joined.error();
            EXPECT_EQ(*joined, fs::path(c.expected));
        } else {
            EXPECT_FALSE(joined.ok());
        }
    }
}

TEST(DataFolder, DefaultRootFollowsXdgDataHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate the storage getenv returned. The checks
    // below are EXPECT, so a mismatch still reaches the restoring lines.
    std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";

    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(DataFolder::defaultRoot("stories"), fs::path("/xdg/data/stories"));
    ::setenv("XDG_DATA_HOME", "relative/dir", 1);
    // A relative XDG_DATA_HOME is passed over, with the same result as an unset one.
    EXPECT_EQ(DataFolder::defaultRoot("stories"), fs::path("/home/player/.local/share/stories"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder::defaultRoot("stories"), fs::path("/home/player/.local/share/stories"));

    // A variable that was absent is unset again, not left as an empty string.
    savedXdg ? ::setenv("XDG_DATA_HOME", xdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

TEST(DataFolder, WritesReadsAndClearsInsideItsRootOnly) {
    TempDir dir;
    // The root sits one level below the temporary folder, so a write that escaped through ".."
    // would land where the test can see it.
    DataFolder folder(dir.path() / "data");
    ASSERT_TRUE(folder.createDirectories("Cards/Preview").ok());
    EXPECT_TRUE(fs::is_directory(dir.path() / "data/Cards/Preview"));

    // The explicit length keeps the NUL and the two bytes after it.
    const std::string png("\x89PNG\0\1\2", 7);
    ASSERT_TRUE(folder.writeBytes("Cards/k.png", png).ok());
    ASSERT_TRUE(folder.writeBytes("Cards/k.png", "replaced").ok());
    // Nothing has made these parent folders; the write has to.
    ASSERT_TRUE(folder.writeBytes("deep/new/folder/file.bin", png).ok());
    EXPECT_TRUE(folder.exists("Cards/k.png"));
    auto read = folder.readBytes("Cards/k.png");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(std::string(read->begin(), read->end()), "replaced");
    auto bin = folder.readBytes("deep/new/folder/file.bin");
    ASSERT_TRUE(bin.ok());
    EXPECT_EQ(std::string(bin->begin(), bin->end()), png);
    // Only the target remains: no temporary files left beside it.
    size_t entries = 0;
    // The Preview subfolder is listed here too, but adds 0 because it is not a regular file.
    for (auto& e : fs::directory_iterator(dir.path() / "data/Cards"))
        entries += e.is_regular_file();
    EXPECT_EQ(entries, 1u);

    EXPECT_FALSE(folder.readBytes("Cards/absent.png").ok());
    EXPECT_FALSE(folder.writeBytes("../outside.txt", "x").ok());
    EXPECT_FALSE(fs::exists(dir.path() / "outside.txt"));
    // The path leads back to a file that exists, yet the name leaves the root on the way, so the
    // answer is no.
    EXPECT_FALSE(folder.exists("../data/Cards/k.png"));

    // A link to a folder outside must go without taking the outside folder's files along.
    fs::create_directories(dir.path() / "keep");
    std::ofstream(dir.path() / "keep/precious.txt") << "x";
    fs::create_directory_symlink(dir.path() / "keep", dir.path() / "data/link");
    ASSERT_TRUE(folder.deleteContents().ok());
    EXPECT_TRUE(fs::is_directory(dir.path() / "data"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "data"));
    EXPECT_TRUE(fs::exists(dir.path() / "keep/precious.txt"));

    // Clearing a root that does not exist succeeds and creates it empty.
    DataFolder missing(dir.path() / "never-made");
    ASSERT_TRUE(missing.deleteContents().ok());
    EXPECT_TRUE(fs::is_directory(dir.path() / "never-made"));
}
