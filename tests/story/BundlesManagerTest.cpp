// Opening single bundles: the table of open bundles, packaged copies, downloads and their
// failures, against the backend stand-in on loopback.
#include "ContentHarness.h"

#include "engine/base/Log.h"

#include <fstream>

namespace {

using namespace bundle_fixtures;

class BundleSources : public ContentHarness {
  protected:
    // The order matters: the harness comes first, then the book's files are put on the server, and
    // only then is the catalogue read that names the book.
    void SetUp() override {
        ContentHarness::SetUp();
        writeFixtureBook(server);
        ASSERT_TRUE(readCatalogue(catalogueFor({{"MixedCase_Book"}})));
        ASSERT_TRUE(shelves.has_value()) << catalogueError.value_or("");
        // Requests made up to this point are forgotten, so the counts in the tests start at zero.
        backendServer->clearRequests();
    }

    // Calls are counted rather than flagged, so a handler that runs twice, or a success followed
    // by an error, shows up in the numbers.
    struct Outcome {
        int bundles = 0;
        int errors = 0;
        BundlePtr bundle;
        std::string error;
        bool done() const { return bundles + errors > 0; }
    };

    Outcome open(const std::string& name, bool wait = true) {
        // The handlers share ownership of the outcome because they may run after this function has
        // returned, when wait is false. The caller gets a copy, which later calls no longer
        // change.
        auto outcome = std::make_shared<Outcome>();
        bundlesManager->GetAssetBundle(
            "MixedCase_Book", name,
            [outcome](const BundlePtr& b) {
                ++outcome->bundles;
                outcome->bundle = b;
            },
            {},
            [outcome](const std::string& e) {
                ++outcome->errors;
                outcome->error = e;
            });
        // Without waiting, the returned outcome holds only what arrived inside GetAssetBundle
        // itself. The tests use this to prove that an answer was immediate.
        if (wait) {
            EXPECT_TRUE(runUntil([&] { return outcome->done(); }));
            runFrames(3); // nothing more arrives
        }
        return *outcome;
    }

    const std::string binKey = "mixedcase_book/v1/mixedcase_book_bin_v1";
    const std::string chapter3Key = "mixedcase_book/v1/mixedcase_book_chapter3_v1";
};

TEST_F(BundleSources, AnOpenBundleIsReusedUntilReleased) {
    auto first = open("v1/mixedcase_book_bin_v1");
    ASSERT_TRUE(first.bundle);
    EXPECT_EQ(bundleRequests(binKey), 1u);

    // Handed on inside the call, with no new download.
    auto again = open("v1/mixedcase_book_bin_v1", false);
    EXPECT_EQ(again.bundles, 1);
    EXPECT_EQ(again.bundle, first.bundle);
    EXPECT_EQ(bundleRequests(binKey), 1u);

    // Unloading closes the bundle for every holder, though first.bundle still points to it, and
    // takes its key out of the table. The next open therefore has to download again, which makes
    // two requests in all.
    bundlesManager->UnloadAssetBundle(first.bundle);
    EXPECT_FALSE(first.bundle->isOpen());
    EXPECT_FALSE(bundlesManager->IsBundleOpen(binKey));
    auto fetched = open("v1/mixedcase_book_bin_v1");
    ASSERT_TRUE(fetched.bundle);
    // The old pointer is still held here, so the new bundle cannot happen to be given the same
    // address.
    EXPECT_NE(fetched.bundle, first.bundle);
    EXPECT_EQ(bundleRequests(binKey), 2u);
}

TEST_F(BundleSources, AFailedDownloadReachesTheErrorHandlerOnce) {
    engine::log::Capture log;
    auto outcome = open("v1/mixedcase_book_chapter9_v1");
    EXPECT_EQ(outcome.bundles, 0);
    EXPECT_EQ(outcome.errors, 1);
    // The error text has two parts: a reason, a line break, then the full address that was asked
    // for. Only the address is compared, as the reason may vary.
    const auto lineBreak = outcome.error.find('\n');
    ASSERT_NE(lineBreak, std::string::npos);
    EXPECT_EQ(outcome.error.substr(lineBreak + 1),
              backendServer->baseUrl() + "bundles/android/mixedcase_book/v1/mixedcase_book_chapter9_v1");
    EXPECT_TRUE(log.contains(engine::log::Level::Error, ""));
}

TEST_F(BundleSources, AServedBodyThatIsNoBundleIsAnError) {
    // The scripted reply has status 200, so the transfer itself succeeds and the failure comes
    // from opening the body.
    backendServer->script("/bundles/android/" + chapter3Key,
                          backend::ScriptedReply{200, "not a zip", "text/plain"});
    auto outcome = open("v1/mixedcase_book_chapter3_v1");
    EXPECT_EQ(outcome.bundles, 0);
    EXPECT_EQ(outcome.errors, 1);
}

TEST_F(BundleSources, PackagedCopiesOfProbedNamesAreUsedWithoutADownload) {
    // Both copies are put in place, so the request counts below turn on the probe rule alone: none
    // for the bin, one for chapter 3 in spite of its copy.
    copyPackaged(server, packaged, binKey);
    copyPackaged(server, packaged, chapter3Key); // never probed: chapter 3
    auto bin = open("v1/mixedcase_book_bin_v1");
    ASSERT_TRUE(bin.bundle);
    EXPECT_EQ(bundleRequests(binKey), 0u);
    auto chapter3 = open("v1/mixedcase_book_chapter3_v1");
    ASSERT_TRUE(chapter3.bundle);
    EXPECT_EQ(bundleRequests(chapter3Key), 1u);
}

TEST_F(BundleSources, ACorruptPackagedCopyFallsBackToTheDownload) {
    std::filesystem::create_directories((packaged / binKey).parent_path());
    std::ofstream(packaged / binKey) << "corrupt";
    engine::log::Capture log;
    auto bin = open("v1/mixedcase_book_bin_v1");
    ASSERT_TRUE(bin.bundle);
    // Finding an asset shows that the bundle handed on is the downloaded one, since the packaged
    // file holds nothing but the word "corrupt".
    EXPECT_TRUE(bin.bundle->find("Assets/Bundles/MixedCase_Book/Bin/Meta.json"));
    EXPECT_EQ(bundleRequests(binKey), 1u);
    EXPECT_TRUE(log.contains(engine::log::Level::Error, "cannot be opened"));

    // Corrupt here and missing on the server: the download's failure is reported.
    const std::string chapter1Key = "mixedcase_book/v1/mixedcase_book_chapter1_v2";
    std::filesystem::create_directories((packaged / chapter1Key).parent_path());
    std::ofstream(packaged / chapter1Key) << "corrupt";
    // Chapter 1 is a probed name, so the corrupt copy is tried first. The caller still sees a
    // single error, not one for the copy and another for the download.
    auto chapter = open("v1/mixedcase_book_chapter1_v2");
    EXPECT_EQ(chapter.bundles, 0);
    EXPECT_EQ(chapter.errors, 1);
}

TEST_F(BundleSources, UnsafeNamesAreRefusedWithoutARequest) {
    for (const char* name : {"../../etc/passwd", "v1/../x_bin_v1", "v1/a b"}) {
        SCOPED_TRACE(name);
        // Not waiting shows that the refusal arrives inside the call. The name with a space is
        // refused too, although an address could carry it percent-encoded.
        auto outcome = open(name, false);
        EXPECT_EQ(outcome.errors, 1);
        EXPECT_EQ(outcome.bundles, 0);
    }
    EXPECT_EQ(backendServer->countRequests("/"), 0u);
}

} // namespace
