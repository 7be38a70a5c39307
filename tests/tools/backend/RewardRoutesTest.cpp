// The stand-in's card pictures and pay-table sheets.
#include "tools/backend/RewardRoutes.h"
#include "tools/backend/BackendServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>

namespace {

// Starts a backend server, fetches card pictures and pay-table sheets from it over HTTP and checks
// the replies against a table of paths. The server must have started before the client is built,
// because the port is read from it. After the requests the two generators are called directly, to
// check details the table leaves out.
TEST(RewardRoutes, CardPicturesAndSheetsByDocumentId) {
    backend::Options options;
    options.contentDir = std::filesystem::temp_directory_path().string();
    backend::Server server(options);
    ASSERT_TRUE(server.start().ok());
    httplib::Client client("127.0.0.1", server.port());
    struct Case {
        std::string path;
        int status;
        std::string type;
    } cases[] = {
        {"/cards/Cards.Scene_Ghosts_1.png?t=0.25", 200, "image/png"},
        {"/cards/preview/Cards.Scene_Ghosts_1_preview.png?t=0.5", 200, "image/png"},
        {"/cards/..%2F..%2Fevil.png", 404, ""},
        {"/spreadsheets/d/good/export?format=csv", 200, "text/csv"},
        {"/spreadsheets/d/good/export?format=xlsx", 404, ""},
        {"/spreadsheets/d/unknown/export?format=csv", 404, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto reply = client.Get(c.path);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        // Refused paths are checked by status alone, so their rows leave the type empty.
        if (c.status != 200) continue;
        EXPECT_EQ(reply->get_header_value("Content-Type"), c.type);
        // A PNG opens with the byte 0x89, so its letters are bytes 1 to 3.
        if (c.type == "image/png") EXPECT_EQ(reply->body.substr(1, 3), "PNG");
    }
    EXPECT_NE(backend::cardPicture("a"), backend::cardPicture("b")) << "the colour follows the name";
    const std::string good = *backend::samplePayTable("good");
    EXPECT_NE(good.find("RangeData,1-2,3-6,7-10,,30-Hearts,150-Hearts,"), std::string::npos);
    EXPECT_LT(good.find("End,"), good.find("ignored,"));
    server.stop();
}

} // namespace
