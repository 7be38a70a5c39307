/*
 * Serves generated card pictures and sample pay tables, with no files behind them. The card routes
 * turn the requested name into a colour and encode a PNG in memory; the spreadsheet route looks up
 * a CSV by its id. Most of the sample sheets are either a well-formed table or that table with one
 * thing altered. Nothing is kept between requests.
 */
#include "tools/backend/RewardRoutes.h"

#include "engine/base/TextUtil.h"

#include <httplib.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace backend {
namespace {

// Most significant byte first, as PNG wants its integers: 258 becomes 00 00 01 02.
void putU32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers the tag and the data. `tag` must
// have four characters.
void chunk(std::string& png, const char* tag, const std::string& data) {
    putU32(png, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(tag, 4) + data;
    png += body;
    putU32(png, static_cast<uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// An RGB picture: a vertical gradient of the colour with a light frame.
std::string encodePng(int w, int h, std::array<uint8_t, 3> colour) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
        // Each PNG row starts with a filter byte; 0 means the samples follow unfiltered.
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const bool frame = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            // The colour runs from half strength at the top towards full at the bottom. With h =
            // 60 and a channel of 200, row 30 gives 200 * 90 / 120 = 150.
            for (int c = 0; c < 3; ++c)
                raw.push_back(static_cast<char>(frame ? 250 : colour[c] * (h + y) / (2 * h)));
        }
    }
    // `size` goes into compress2 as the room available and comes out as the bytes used, hence the
    // resize after it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    std::string header;
    putU32(header, static_cast<uint32_t>(w));
    putU32(header, static_cast<uint32_t>(h));
    // The explicit length keeps the zero bytes, at which a plain C string would end. The first two
    // bytes say 8 bits per sample and RGB, matching the three bytes written per pixel.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

std::string goodSheet(const std::string& header, const std::string& range) {
    const char* names[] = {"Joker", "Heart", "Ticket"};
    std::string csv = "# slot pay table,,,,,,,\n" + header + "\n" + range + "\n";
    csv += "1,Joker,Joker,Joker,20,100,100,500\n";
    csv += "2,Ticket,Ticket,Ticket,25,0,125,0\n";
    csv += "3,Heart,Heart,Heart,0,45,0,225\n";
    int n = 4;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            for (int c = 0; c < 3; ++c) {
                // The three triples are written by hand above, so 27 - 3 = 24 mixed rows follow,
                // numbered 4 to 27.
                if (a == b && b == c) continue;
                // Index 2 is Ticket and index 1 is Heart, so Joker, Heart, Ticket becomes
                // "8,Joker,Heart,Ticket,1,3,5,15": one ticket, 2 + 1 hearts, then both times five.
                const int tickets = (a == 2) + (b == 2) + (c == 2);
                const int hearts = 2 + (a == 1) + (b == 1) + (c == 1);
                csv += std::to_string(n++) + "," + names[a] + "," + names[b] + "," + names[c] + "," +
                       std::to_string(tickets) + "," + std::to_string(hearts) + "," +
                       std::to_string(tickets * 5) + "," + std::to_string(hearts * 5) + "\n";
            }
    csv += "End,,,,,,,\n";
    // Placed after "End" with values found nowhere else, so a reader that runs past the end shows
    // it.
    csv += "ignored,Joker,Joker,Joker,999,999,999,999\n";
    return csv;
}

} // namespace

std::optional<std::string> samplePayTable(const std::string& id) {
    const std::string header = "N,Slot1,Slot2,Slot3,TicketX1,HeartX1,TicketX5,HeartX5";
    const std::string range = "RangeData,1-2,3-6,7-10,,30-Hearts,150-Hearts,";
    // Both ids share one sheet, because the good sheet already carries a row after "End".
    if (id == "good" || id == "junk-after-end") return goodSheet(header, range);
    // Cells move with their headers: row 1 still pays 20 and 100, or 100 and 500 in the X5
    // columns, as in the good sheet.
    if (id == "reordered")
        return std::string("# columns in another order,,,,,,,\n") +
               "N,HeartX5,TicketX5,Slot3,Slot2,Slot1,HeartX1,TicketX1\n" +
               "RangeData,,150-Hearts,7-10,3-6,1-2,30-Hearts,\n" + "1,500,100,Joker,Joker,Joker,100,20\n" +
               "2,10,5,Ticket,Heart,Joker,2,1\n" + "End,,,,,,,\n";
    if (id == "comment-row")
        return std::string("N,Slot1,Slot2,Slot3,TicketX1,HeartX1,TicketX5,HeartX5\n") + range + "\n" +
               "1,Joker,Joker,Joker,#,100,100,500\n" + "2,Joker,Joker,Joker,7,7,7,7\n" + "End\n";
    if (id == "empty-cells")
        return header + "\n" + range + "\n" + ",,,,,,,\n" + "2,Joker,Joker,Joker,20,100,100,500\n" + "End\n";
    if (id == "small-win") return header + "\n" + range + "\n" + "1,Joker,Heart,Ticket,0,1,0,1\n" + "End\n";
    // Sheets that the game must refuse whole.
    if (id == "unknown-section") return goodSheet(header, "RangeData,1-2,3-6,7-10,,30-Rubies,150-Hearts,");
    // The searched text must match a row of goodSheet exactly, here the Ticket triple; "no-header"
    // and "short-row" depend on its text in the same way. Change them together.
    if (id == "negative-cell")
        return engine::text::replaceAll(goodSheet(header, range), "25,0,125,0", "25,0,-125,0");
    if (id == "no-header") return engine::text::replaceAll(goodSheet(header, range), header + "\n", "");
    if (id == "short-row")
        return engine::text::replaceAll(goodSheet(header, range), "3,Heart,Heart,Heart,0,45,0,225\n",
                                        "3,Heart,Heart\n");
    if (id == "malformed")
        return header + "\n" + "RangeData,x-y,3,,,30,oops-Hearts,\n" + "1,Joker\n" + "End\n";
    return std::nullopt;
}

std::string pngPicture(const std::string& name, int w, int h) {
    // The same name gives the same colour throughout a run. Each channel lies between 80 and 80 +
    // 159 = 239, so it fits a byte and stays darker than the frame's 250.
    const size_t hash = std::hash<std::string>{}(name);
    return encodePng(w, h,
                     {static_cast<uint8_t>(80 + hash % 160), static_cast<uint8_t>(80 + (hash >> 8) % 160),
                      static_cast<uint8_t>(80 + (hash >> 16) % 160)});
}

std::string cardPicture(const std::string& name) {
    return pngPicture(name, 40, 60);
}

void addRewardRoutes(httplib::Server& http) {
    http.Get(R"(/cards/preview/([A-Za-z0-9._-]+_preview\.png))",
             [](const httplib::Request& req, httplib::Response& res) {
                 res.set_content(cardPicture(req.matches[1]), "image/png");
             });
    // The name pattern admits no slash, so this route cannot catch "/cards/preview/..." whatever
    // the order of registration.
    http.Get(R"(/cards/([A-Za-z0-9._-]+\.png))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(cardPicture(req.matches[1]), "image/png");
    });
    http.Get(R"(/spreadsheets/d/([A-Za-z0-9._-]+)/export)", [](const httplib::Request& req,
                                                               httplib::Response& res) {
        // A missing or different "format" ends in the same 404 as an unknown id.
        auto sheet = req.get_param_value("format") == "csv" ? samplePayTable(req.matches[1]) : std::nullopt;
        if (!sheet) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        res.set_content(*sheet, "text/csv");
    });
}

} // namespace backend
