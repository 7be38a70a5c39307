#pragma once
// The stand-in's card pictures and slot pay tables: "/cards/<key>.png" and
// "/cards/preview/<key>_preview.png" answer a small generated PNG (40x60, coloured by the
// key), and "/spreadsheets/d/<id>/export?format=csv" one of the sample pay-table sheets
// by document id.
#include <optional>
#include <string>

namespace httplib {
class Server;
}

namespace backend {

void addRewardRoutes(httplib::Server& http);

// The sample sheets: "good", "reordered", "junk-after-end", "comment-row", "empty-cells",
// "small-win", "malformed"; none for another id.
std::optional<std::string> samplePayTable(const std::string& id);
// A 40x60 PNG whose colour follows the name.
std::string cardPicture(const std::string& name);
// A w x h PNG whose colour follows the name.
std::string pngPicture(const std::string& name, int w, int h);

} // namespace backend
