#pragma once
// A book in the linked shape: the files the reader loads (what the compiler makes from a
// source and the importer from a narrative tool's export), with the Book the linter and the
// packer read described from those files rather than from a source.
#include "tools/bookc/Compiler.h"
#include "tools/bookc/Model.h"

#include <set>
#include <string>
#include <vector>

namespace bookc {

// What only the tool reads: nothing in the linked files says it.
struct ToolSettings {
    std::vector<Language> languages; // the string files' languages, the first the source one
    bool fullHeightPortraits = false;
    std::set<std::string> allowed;          // linter rules waived on purpose
    std::set<std::string> weaponCharacters; // AIDs of characters drawn with a "Weapon" layer
};

struct LinkedBook {
    Book book;
    CompiledBook compiled;
};

// Fills `linked.book` from `linked.compiled` and the settings: the id and versions from the
// meta file, its settable keys as given, characters and locations from its lists (named by
// their AIDs), the variables, the chapters and the preview texts. Also fills the compiled
// book's name tables, variables and cards from its files. `where` is where every object of
// the book was written (`origins` keeps what is already there).
void describeLinkedBook(LinkedBook& linked, const ToolSettings& settings, const SourcePos& where);

// The card pictures a chapter's flow opens: every "Cards.<name>" its instructions set.
std::vector<std::string> cardsOpened(const json& flow);

// The variables of "Base.json"'s "GlobalVariables"; values that do not read as their type
// are diagnostics at `where`.
std::vector<Variable> variablesOf(const json& globalVariables, const SourcePos& where,
                                  Diagnostics& diagnostics);

} // namespace bookc
