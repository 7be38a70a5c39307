#pragma once
// `bookc import`: reads the narrative tool's export (one JSON file, or a folder holding
// "manifest.json"), imports and lints it, looks up the pictures and sounds it names in the
// assets folder, and writes the linked book's folder for the packer.
//
//   bookc import [--assets DIR] [--chapters ID,ID...] [--language TAG=NAME]... [--id BOOK_ID]
//         --out DIR EXPORT
//
// Returns the exit status: 0 when written; 1 when the export has any error (each printed to
// `errors` with its file, object id and reason; nothing is written); 2 for a wrong command.
#include <ostream>
#include <string>
#include <vector>

namespace bookc {

int runImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors);

} // namespace bookc
