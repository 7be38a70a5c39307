/*
 * Checks a book's source description against its compiled form and returns what the reader of the
 * book would trip over. Checks on names, meta values, variables, texts and the asset grid come
 * first; then each chapter's flow is indexed by its links and its objects are examined one by one.
 * Findings go into one shared list and do not stop the run. Rules the book waives are filtered out
 * at the end, both here and for the separate link checks. The flow checks index the compiled JSON
 * directly, so its objects must carry the fields they ask for.
 */
#include "tools/bookc/Linter.h"

#include "tools/bookc/LinkChecks.h"
#include "tools/bookc/MetaTable.h"
#include "tools/bookc/Reachability.h"
#include "tools/bookc/Script.h"
#include "tools/bookc/TextUtil.h"

#include <algorithm>
#include <set>

namespace bookc {
namespace {

// Keeps references to both books and pointers into the compiled variables, so both must outlive it
// and stay unchanged while it runs.
class Linter {
  public:
    Linter(const Book& book, const CompiledBook& compiled) : book_(book), compiled_(compiled) {
        // Built from the compiled variables rather than the declared ones, so variables the tool
        // added automatically count as declared too.
        for (auto& v : compiled.variables)
            variables_[v.fullName()] = &v;
    }

    // The lookup table is ready from the constructor and no check uses another's result, so the
    // order here decides only the order of the diagnostics.
    Diagnostics run() {
        names();
        meta();
        variables();
        texts();
        grid();
        for (size_t i = 0; i < compiled_.chapters.size(); ++i)
            chapterFlow(compiled_.chapters[i], static_cast<int>(i) + 1);
        Diagnostics kept;
        // Waiving works on the rule name alone: a waived "grid" drops every finding of that rule,
        // wherever it stands.
        for (auto& d : out_)
            if (!book_.allowed.count(d.rule)) kept.push_back(d);
        return kept;
    }

  private:
    void report(const SourcePos& pos, const std::string& rule, const std::string& message) {
        out_.push_back({pos, message, rule});
    }
    // An object without a recorded origin is reported at the book's own position, so a finding
    // always has a place.
    SourcePos origin(const std::string& id) const {
        auto it = compiled_.origins.find(id);
        return it == compiled_.origins.end() ? book_.pos : it->second;
    }

    void names() {
        if (!isSafeName(book_.id))
            report(book_.pos, "safe-names",
                   "book id \"" + book_.id + "\" must use only A-Z a-z 0-9 _ . - and no \"..\"");
        for (auto& [what, version] : {std::pair{"bin", book_.binVersion},
                                      {"preview", book_.previewVersion},
                                      {"baseresources", book_.baseResourcesVersion}})
            if (!isSafeName(version))
                report(book_.pos, "safe-names",
                       std::string(what) + " version \"" + version +
                           "\" must use only A-Z a-z 0-9 _ . - and no \"..\"");
        // The language loop has to finish before the characters are looked at, because their names
        // are compared with the full set of tags.
        std::set<std::string> seen, tags;
        for (auto& l : book_.languages)
            if (!tags.insert(l.tag).second)
                report(book_.pos, "duplicates", "language \"" + l.tag + "\" declared twice");
        for (auto& c : book_.characters) {
            if (!seen.insert(c.name).second)
                report(c.pos, "duplicates", "character \"" + c.name + "\" declared twice");
            if (tags.count(c.name))
                report(c.pos, "duplicates", "character \"" + c.name + "\" is named like a language tag");
        }
        // Cleared so that a location may share its name with a character; only two locations with
        // one name clash.
        seen.clear();
        std::set<int> numbers;
        for (auto& l : book_.locations) {
            if (!seen.insert(l.name).second)
                report(l.pos, "duplicates", "location \"" + l.name + "\" declared twice");
            if (!numbers.insert(l.id).second)
                report(l.pos, "duplicates", "location number " + std::to_string(l.id) + " used twice");
        }
        // Chapters must be numbered from 1 without gaps, in the order they stand. With numbers 1,
        // 3 the second one is reported as chapter 3 standing where chapter 2 belongs.
        for (size_t i = 0; i < book_.chapters.size(); ++i)
            if (book_.chapters[i].number != static_cast<int>(i) + 1)
                report(book_.chapters[i].pos, "chapters",
                       "chapter " + std::to_string(book_.chapters[i].number) + " stands where chapter " +
                           std::to_string(i + 1) + " belongs");
        if (book_.chapters.empty()) report(book_.pos, "chapters", "the book has no chapter");
    }

    void meta() {
        std::set<std::string> seen;
        // A repeated key is reported in addition to whatever is wrong with its value, while the
        // later tests exclude one another. An entry that already holds a value is accepted without
        // trying to read its raw text.
        for (auto& [key, value] : book_.meta) {
            const MetaKey* k = findMetaKey(key);
            if (!seen.insert(key).second) report(value.pos, "meta", "meta \"" + key + "\" set twice");
            if (!k)
                report(value.pos, "meta", "unknown meta key \"" + key + "\"");
            else if (k->type == MetaType::Computed)
                report(value.pos, "meta", "meta \"" + key + "\" is filled by the tool");
            else if (!value.value && !readMetaValue(k->type, value.raw))
                report(value.pos, "meta", "meta \"" + key + "\" cannot be \"" + value.raw + "\"");
        }
        // Points at the line that sets the key, or at the book when the key is left to its
        // default.
        auto posOf = [&](const char* key) {
            const MetaValue* v = book_.metaValue(key);
            return v ? v->pos : book_.pos;
        };
        int intro = metaValueOf(book_, "IntroLocation").get<int>();
        // Zero or less falls back to location 16. A book with 12 locations and IntroLocation 0 is
        // therefore reported, while IntroLocation 5 passes.
        int needed = intro <= 0 ? 16 : intro;
        if (needed > static_cast<int>(book_.locations.size()))
            report(posOf("IntroLocation"), "intro-location",
                   "IntroLocation " + std::to_string(intro) + " picks location " + std::to_string(needed) +
                       " but the book has " + std::to_string(book_.locations.size()));
        json currencies = metaValueOf(book_, "CurrenciesInOrderOfUI");
        // The test for an empty list must come first, since the second one reads element 0.
        if (currencies.empty() || currencies[0] != "keys")
            report(posOf("CurrenciesInOrderOfUI"), "first-currency",
                   "CurrenciesInOrderOfUI does not start with \"keys\": the first two names are no longer "
                   "taken for tickets and hearts");
        // "keys" and "premium" are exempt here; another name needs its variable, so "gems" asks
        // for "Currency.Gems".
        for (auto& name : currencies) {
            std::string n = name.get<std::string>();
            if (n != "keys" && n != "premium" && !variables_.count("Currency." + upperFirst(n)))
                report(posOf("CurrenciesInOrderOfUI"), "undeclared",
                       "currency \"" + n + "\" has no variable \"Currency." + upperFirst(n) + "\"");
        }
        std::string karma = metaValueOf(book_, "KarmaCurrency").get<std::string>();
        // An empty name or "-" is passed over; another value must match a listed currency exactly.
        if (!karma.empty() && karma != "-" &&
            std::find(currencies.begin(), currencies.end(), karma) == currencies.end())
            report(posOf("KarmaCurrency"), "undeclared",
                   "KarmaCurrency \"" + karma + "\" is not in CurrenciesInOrderOfUI");
    }

    // Duplicates are looked for among the declared variables, but the name clashes among the
    // compiled ones, so that automatic variables are covered as well.
    void variables() {
        std::set<std::string> seen;
        for (auto& v : book_.variables)
            if (!seen.insert(v.fullName()).second)
                report(v.pos, "duplicates", "variable \"" + v.fullName() + "\" declared twice");
        for (auto& v : compiled_.variables) {
            std::string name = v.fullName();
            // An automatic variable was not written by anyone in the source, so the book's
            // position stands in for it.
            SourcePos pos = v.automatic ? book_.pos : v.pos;
            // The words are looked for anywhere in the full name, so "Flags.WEEKEND" is caught
            // because it contains "END".
            for (const char* word : {"Checkpoint", "Restart", "END", "pname", "Actions.OpenWardrobe"})
                if (contains(name, word))
                    report(pos, "keywords",
                           "variable \"" + name + "\" contains \"" + word +
                               "\": the reader takes every statement on it for that keyword");
            // A word that triggers an effect, and the one namespace in which a variable may
            // contain it.
            struct Effect {
                const char* word;
                const char* ns;
            };
            // "Items.MusicBox" is reported, since it contains "Music" but its namespace is Items.
            // Names with "HideCurrency" are let through, though only for the word "Currency".
            for (auto e : {Effect{"Music", "Music"}, Effect{"Remember", "Remember"}, Effect{"Cards", "Cards"},
                           Effect{"Currency", "Currency"}})
                if (contains(name, e.word) && v.ns != e.ns &&
                    !(std::string(e.word) == "Currency" && contains(name, "HideCurrency")))
                    report(pos, "keywords",
                           "variable \"" + name + "\" contains \"" + e.word + "\" outside the " + e.ns +
                               " namespace: the reader would trigger that effect");
            // Only the exact name may contain this text: "Location.lock" is reported, because it
            // begins with "Location.loc".
            if (contains(name, "Location.loc") && name != "Location.loc")
                report(pos, "keywords",
                       "variable \"" + name +
                           "\" contains \"Location.loc\": the reader would move the scene");
            // Lower-casing the name first catches other spellings: "Items.PremiumPass" becomes
            // "items.premiumpass" and is reported. "Currency.Premium" itself is the one exception.
            if (contains(lower(name), ".premium") && name != "Currency.Premium")
                report(pos, "keywords",
                       "variable \"" + name +
                           "\" contains \".premium\": its operands would be priced as hearts");
        }
    }

    // The first language is the reference. If it has no text there is nothing to translate and
    // nothing is reported; otherwise each further language must have a text that is not empty.
    void text(const Text& t, const SourcePos& pos, const std::string& what) {
        if (book_.languages.empty()) return;
        auto first = t.find(book_.languages[0].tag);
        if (first == t.end() || first->second.empty()) return;
        for (size_t i = 1; i < book_.languages.size(); ++i) {
            auto it = t.find(book_.languages[i].tag);
            if (it == t.end() || it->second.empty())
                report(pos, "strings",
                       what + " has no " + book_.languages[i].englishName + " text (\"" +
                           book_.languages[i].tag + ": ...\")");
        }
    }

    // Follows option bodies and both branches of a condition by calling itself, so nested lines
    // are reached at any depth. Fields a node leaves empty cost nothing, as text() returns at once
    // for them.
    void texts(const Block& block) {
        for (auto& node : block) {
            text(node.text, node.pos, "line");
            text(node.question, node.pos, "question");
            for (auto& option : node.options) {
                text(option.text, option.pos, "option");
                texts(option.body);
            }
            texts(node.yes);
            texts(node.no);
        }
    }

    void texts() {
        for (auto& c : book_.characters)
            text(c.displayName, c.pos, "name of " + c.name);
        for (auto& l : book_.locations)
            text(l.displayName, l.pos, "name of " + l.name);
        for (auto& [key, t] : book_.strings)
            text(t, book_.pos, "string " + key);
        for (auto& [key, t] : book_.preview)
            text(t, book_.pos, "preview " + key);
        for (auto& chapter : book_.chapters)
            for (auto& sub : chapter.subchapters)
                texts(sub.body);
        // text() can compare only preview entries that exist, so the two required ones are looked
        // for by key here.
        for (const char* key : {"BookName", "BookDescription"})
            if (std::none_of(book_.preview.begin(), book_.preview.end(),
                             [&](auto& p) { return p.first == key; }))
                report(book_.pos, "strings", std::string("preview text \"") + key + "\" is missing");
    }

    void grid() {
        const json& chapters = compiled_.grid["Chapters"];
        // More entries than chapters are accepted; fewer would leave the last chapters without
        // one.
        if (chapters.size() < compiled_.chapters.size())
            report(book_.pos, "grid", "the asset grid has fewer entries than the book has chapters");
        // Raw grid ids are compared with the ids given to characters, not with their names.
        std::set<std::string> known;
        for (auto& [name, id] : compiled_.characterIds)
            known.insert(id);
        for (size_t i = 0; i < book_.chapters.size(); ++i)
            for (auto& raw : book_.chapters[i].gridRawIds)
                if (!known.count(raw))
                    report(book_.chapters[i].pos, "unknown-grid-id",
                           "grid id " + raw + " names no character of the meta file");
    }

    // --- compiled flows -------------------------------------------------------------

    struct FlowIndex {
        // The pointers lead into the chapter's JSON, so an index must not outlive the flow it was
        // made from.
        std::map<std::string, const json*> objects;
        // Ids in link order. A link that appears twice is entered twice, which matters wherever
        // the size of a list is tested.
        std::map<std::string, std::vector<std::string>> successors, predecessors;
    };

    // Makes both directions of the links in one pass. If A connects to B and C, successors[A] is
    // {B, C} and predecessors[B] and predecessors[C] each gain A. Targets are entered without
    // checking that they exist in the flow.
    static FlowIndex index(const json& flow) {
        FlowIndex ix;
        for (auto& o : flow["Objects"])
            ix.objects[o["Properties"]["Id"]] = &o;
        for (auto& o : flow["Objects"]) {
            auto& p = o["Properties"];
            int etype = o["EType"];
            // Objects of type 0 and 1 are followed through their input pins, the others through
            // their output pins. Only the first pin is read below, so links on further pins are
            // not in the index.
            const json& pins = (etype == 0 || etype == 1) ? p["InputPins"] : p["OutputPins"];
            if (pins.empty()) continue;
            for (auto& c : pins[0]["Connections"]) {
                ix.successors[p["Id"]].push_back(c["Target"]);
                ix.predecessors[c["Target"]].push_back(p["Id"]);
            }
        }
        return ix;
    }

    // A key counts as present if either the shared strings or the chapter's own hold it. at()
    // throws for an unknown language, so both maps need an entry under the English name of each
    // language of the book.
    bool hasString(const CompiledChapter& chapter, const std::string& language,
                   const std::string& key) const {
        return compiled_.sharedStrings.at(language)["Data"].contains(key) ||
               chapter.strings.at(language)["Data"].contains(key);
    }

    // Resolves a key in the first language only, which is enough for scripts and menu names.
    // Shared strings win over the chapter's own, and an unknown key gives an empty text. The book
    // must have at least one language.
    std::string stringValue(const CompiledChapter& chapter, const std::string& key) const {
        const std::string& language = book_.languages[0].englishName;
        auto& shared = compiled_.sharedStrings.at(language)["Data"];
        if (shared.contains(key)) return shared[key];
        auto& own = chapter.strings.at(language)["Data"];
        return own.contains(key) ? own[key].get<std::string>() : "";
    }

    void chapterFlow(const CompiledChapter& chapter, int number) {
        FlowIndex ix = index(chapter.flow);
        std::set<std::string> metaCharacters, withoutPortrait;
        for (auto& c : compiled_.meta["Characters"]) {
            metaCharacters.insert(c["AID"]);
            // An atlas name shorter than three characters counts as none. The teller is exempt and
            // so is not entered in the set.
            if (c["AtlasFileName"].get<std::string>().size() < 3 && c["BaseNameInAtlas"] != "Teller")
                withoutPortrait.insert(c["AID"]);
        }
        // The lists add up over chapters: for chapter 3, a speaker listed in the grid of chapter
        // 1, 2 or 3 is accepted. The second bound covers a grid with fewer entries than chapters.
        std::set<std::string> listed;
        const json& gridChapters = compiled_.grid["Chapters"];
        for (int i = 0; i < number && i < static_cast<int>(gridChapters.size()); ++i)
            for (auto& id : gridChapters[i]["CharactersIDs"])
                listed.insert(id);
        std::string ff = chapter.entryId;
        for (const auto& loop : neverPausingLoops(chapter.flow)) {
            std::string ids;
            SourcePos first = origin(loop.front());
            for (const auto& id : loop) {
                ids += (ids.empty() ? "" : ", ") + id;
                if (origin(id).line < first.line) first = origin(id);
            }
            report(first, "loop",
                   "the reader would go round " + ids + " for ever without a line or a choice to wait on");
        }
        // Starting from the shared objects makes a chapter object that reuses one of their ids a
        // duplicate. The set is made anew for each chapter, so equal ids in two different chapters
        // are not noticed here.
        std::set<std::string> ids;
        for (auto& o : compiled_.base["SharedObjs"])
            ids.insert(o["Properties"]["Id"]);

        for (auto& o : chapter.flow["Objects"]) {
            auto& p = o["Properties"];
            std::string id = p["Id"];
            int etype = o["EType"];
            SourcePos pos = origin(id);
            if (!ids.insert(id).second) report(pos, "duplicates", "object id " + id + " is used twice");
            if ((etype == 4 || etype == 7) && p["Parent"] == ff)
                report(pos, "parent",
                       "a line or jump directly inside the chapter: the reader would end the chapter there");
            // These fields hold string keys, not texts. An empty key means the object has no such
            // text; any other must lead to a string in every language.
            for (const char* field : {"Text", "MenuText", "StageDirections", "DisplayName"}) {
                std::string key = p[field];
                if (key.empty()) continue;
                for (auto& language : book_.languages)
                    if (!hasString(chapter, language.englishName, key))
                        report(pos, "strings",
                               "string \"" + key + "\" is missing from " + language.englishName);
            }
            // At most one finding per speaker, the most basic first: a speaker missing from the
            // meta file would usually be missing from the grid too, and the second message would
            // add nothing.
            if (etype == 4) {
                std::string speaker = p["Speaker"];
                if (!metaCharacters.count(speaker))
                    report(pos, "speaker", "the speaker is not a character of the meta file");
                else if (!listed.count(speaker))
                    report(pos, "grid",
                           "the speaker is listed in the asset grid of no chapter up to " +
                               std::to_string(number));
                else if (withoutPortrait.count(speaker))
                    report(pos, "atlas",
                           "the speaker has no atlas, so no portrait can be drawn (only the teller speaks "
                           "without one)");
            }
            if (etype == 5) instruction(chapter, ix, o, pos);
            if (etype == 6) condition(p["Expression"], pos);
            if (etype == 7 && !ix.objects.count(p["Target"]))
                report(pos, "jump", "the jump's target is not in the chapter");
            // Successors with two or more lines are the options of a choice or wardrobe.
            auto succ = ix.successors.find(id);
            // A single successor is just the next step and is not examined. The last argument is
            // true for an instruction, whose choices are treated as wardrobe items.
            if ((etype == 4 || etype == 5) && succ != ix.successors.end() && succ->second.size() >= 2)
                options(chapter, ix, succ->second, etype == 5);
        }
    }

    bool declared(const std::string& name) const { return variables_.count(name) > 0; }

    // Whole numbers pass with each operator and true/false only where allowBool is set, so
    // "Flags.Met = true" is fine and "Flags.Met += true" is reported. Anything else has to be a
    // declared variable.
    void operand(const std::string& text, const SourcePos& pos, const std::string& statement,
                 bool allowBool) {
        if (parseInt(text)) return;
        if (text == "true" || text == "false") {
            if (!allowBool) report(pos, "script", "\"" + statement + "\": true/false only go with \"=\"");
            return;
        }
        if (!declared(text))
            report(pos, "undeclared", "\"" + statement + "\": \"" + text + "\" is not a declared variable");
    }

    // Takes the expression statement by statement. Keywords are looked for before assignments,
    // because the reader goes by the words a statement contains, whatever else it says.
    void instruction(const CompiledChapter& chapter, const FlowIndex& ix, const json& o,
                     const SourcePos& pos) {
        auto& p = o["Properties"];
        std::string id = p["Id"];
        for (auto& s : statements(p["Expression"])) {
            std::string keyword = statementKeyword(s);
            if (!keyword.empty()) {
                // A keyword has to stand alone, except that the wardrobe one may also be written
                // with " = true". "pname" is reported in either form, since the reader ignores it.
                bool exact =
                    s == keyword || (keyword == "Actions.OpenWardrobe" && s == "Actions.OpenWardrobe = true");
                if (keyword == "pname")
                    report(pos, "keywords", "\"" + s + "\" contains \"pname\": the reader ignores it");
                else if (!exact)
                    report(pos, "keywords",
                           "\"" + s + "\" contains \"" + keyword +
                               "\": the reader takes it for that keyword");
                // A statement taken for a keyword is no assignment to the reader, so checking its
                // variable and operand would only mislead.
                continue;
            }
            auto a = parseAssignment(s);
            if (!a) {
                report(pos, "script", "\"" + s + "\" is no statement the reader knows");
                continue;
            }
            if (!declared(a->variable))
                report(pos, "undeclared", "\"" + s + "\": variable \"" + a->variable + "\" is not declared");
            operand(a->operand, pos, s, a->op == "=");
            // Only a literal zero is found. For a variable parseInt yields no value, which does
            // not equal 0, so what the variable may hold at run time is not judged.
            if (a->op == "/=" && parseInt(a->operand) == 0)
                report(pos, "divide-by-zero", "\"" + s + "\" divides by 0");
            if (contains(a->variable, "Currency.Premium")) {
                if (a->op != "-=")
                    report(pos, "premium",
                           "\"" + s +
                               "\": the hearts balance only changes by \"-=\" (the reader charges whatever "
                               "the operator)");
                else if (!pricedBy(chapter, ix, id, a->operand))
                    report(pos, "premium",
                           "\"" + s + "\" charges hearts with no option priced \"premium -= " + a->operand +
                               "\" right before it; price the option instead");
            }
            // The scene must be given as a literal number of a declared location. A variable as
            // operand yields no number and is reported as well.
            if (a->variable == "Location.loc") {
                auto n = parseInt(a->operand);
                bool known = n && std::any_of(book_.locations.begin(), book_.locations.end(),
                                              [&](auto& l) { return l.id == *n; });
                if (!known) report(pos, "location", "\"" + s + "\" names no location number");
            }
            // Valid cloth numbers run from 0 to one less than the number of names: with five names
            // 4 passes and 5 is reported. A variable as operand is not judged, as its value is
            // unknown here.
            if (startsWith(a->variable, "Clothes.")) {
                auto n = parseInt(a->operand);
                auto names = clothesNames(book_);
                if (n && (*n < 0 || *n >= static_cast<int>(names.size())))
                    report(pos, "clothes",
                           "\"" + s + "\": cloth " + a->operand + " is outside the " +
                               std::to_string(names.size()) + " clothes names");
            }
        }
    }

    // The option right before a charge is priced with the same amount.
    bool pricedBy(const CompiledChapter& chapter, const FlowIndex& ix, const std::string& id,
                  const std::string& amount) {
        auto pred = ix.predecessors.find(id);
        // With two or more ways in, the charge could be reached from a step that shows no price,
        // so exactly one predecessor is required.
        if (pred == ix.predecessors.end() || pred->second.size() != 1) return false;
        // at() finds the object because index() takes predecessor ids only from objects of this
        // same flow.
        const json& before = *ix.objects.at(pred->second[0]);
        if (before["EType"] != 4) return false;
        auto script = classifyOptionScript(stringValue(chapter, before["Properties"]["StageDirections"]));
        // Amounts are compared as text, so a price of "10" matches a charge of "10" but not "010".
        // This also lets a variable's name serve as the amount on both sides.
        return script.kind == OptionScript::Price && lower(script.currency) == "premium" &&
               script.operand == amount;
    }

    void condition(const std::string& expression, const SourcePos& pos) {
        auto parts = conditionParts(expression);
        if (parts.empty()) report(pos, "script", "empty condition");
        // Parts are judged separately, so one that cannot be parsed does not hide findings in the
        // others.
        for (auto& part : parts) {
            auto c = parseComparison(part);
            if (!c) {
                report(pos, "script", "\"" + part + "\" compares nothing (==, !=, <=, <, >=, >)");
                continue;
            }
            bool literal = parseInt(c->operand) || c->operand == "true" || c->operand == "false";
            if (literal && !declared(c->variable))
                report(pos, "undeclared",
                       "\"" + part + "\": variable \"" + c->variable + "\" is not declared");
            if (!literal && !declared(c->operand))
                report(pos, "undeclared",
                       "\"" + part + "\": \"" + c->operand + "\" is not a declared variable");
        }
    }

    // Looks at the objects a choice leads to. Each one must be a line whose script, kept under the
    // StageDirections key, is of a known form; prices and wardrobe items get further checks.
    void options(const CompiledChapter& chapter, const FlowIndex& ix, const std::vector<std::string>& list,
                 bool wardrobe) {
        for (size_t i = 0; i < list.size(); ++i) {
            auto it = ix.objects.find(list[i]);
            // A target that is not in this chapter has no object to look at, so it is passed over.
            if (it == ix.objects.end()) continue;
            const json& o = *it->second;
            SourcePos pos = origin(list[i]);
            if (o["EType"] != 4) {
                report(pos, "choice", "a choice leads to something other than its options");
                // The remaining checks read an option's script and menu text, which mean nothing
                // on another type of object.
                continue;
            }
            std::string script = stringValue(chapter, o["Properties"]["StageDirections"]);
            auto s = classifyOptionScript(script);
            if (s.kind == OptionScript::Invalid)
                report(pos, "script", "option script \"" + script + "\" is none the reader knows");
            if (s.compound)
                report(pos, "script", "option script \"" + script + "\": only its first part counts");
            if (s.kind == OptionScript::Price || s.kind == OptionScript::Gain ||
                s.kind == OptionScript::Condition) {
                // Scripts write currencies in lower case while variables begin with a capital, so
                // "gems" is looked up as "Currency.Gems".
                std::string variable = "Currency." + upperFirst(s.currency);
                if (s.currency != lower(s.currency))
                    report(pos, "script",
                           "option script \"" + script + "\": currencies are written in lower case");
                if (!declared(variable))
                    report(pos, "undeclared",
                           "option script \"" + script + "\": no variable \"" + variable + "\"");
                // The amount may be a number or the full name of a declared variable; true and
                // false get no special treatment here.
                if (!parseInt(s.operand) && !declared(s.operand))
                    report(pos, "undeclared",
                           "option script \"" + script + "\": \"" + s.operand +
                               "\" is not a declared variable");
            }
            // The counterpart of pricedBy(): that one starts at a charge and looks back for its
            // price, this one starts at a price and looks ahead for its charge. Together they keep
            // the amount shown and the amount taken the same.
            if (s.kind == OptionScript::Price && lower(s.currency) == "premium") {
                auto next = ix.successors.find(list[i]);
                bool charged = false;
                // Only a single onward step counts, since with several the charge could be
                // skipped.
                if (next != ix.successors.end() && next->second.size() == 1) {
                    const json& after = *ix.objects.at(next->second[0]);
                    // The closing ";" belongs to the search text: without it a price of 1 would be
                    // satisfied by "Currency.Premium -= 10;". The spacing must match exactly too.
                    charged =
                        after["EType"] == 5 && contains(after["Properties"]["Expression"].get<std::string>(),
                                                        "Currency.Premium -= " + s.operand + ";");
                }
                if (!charged)
                    report(pos, "premium",
                           "option priced \"" + script +
                               "\" is not followed by its charge \"Currency.Premium -= " + s.operand + ";\"");
            }
            // The test is on the resolved menu text, not on its key. "Outfit/2" passes because of
            // the slash and "Current" by its name, while plain "Outfit" is reported.
            if (wardrobe) {
                std::string menu = stringValue(chapter, o["Properties"]["MenuText"]);
                if (!contains(menu, "Current") && menu.find('/') == std::string::npos)
                    report(pos, "wardrobe",
                           "wardrobe item \"" + menu + "\" names no cloth (\"Outfit/<n>\" or \"Current\")");
            }
        }
    }

    const Book& book_;
    const CompiledBook& compiled_;
    // Full name to variable, used to tell whether a name is declared.
    std::map<std::string, const Variable*> variables_;
    // Unfiltered findings of all checks; run() leaves out the waived ones when it copies the list.
    Diagnostics out_;
};

} // namespace

// The position of a name in the list is the cloth number that statements use, so the order
// matters. The linter takes its upper bound for "Clothes." variables from the size of this list.
std::vector<std::string> clothesNames(const Book& book) {
    std::vector<std::string> names;
    for (auto& n : metaValueOf(book, "ClothesSpriteNames"))
        names.push_back(n);
    // A list of one name or none is replaced by five numbered names, so cloths 0 to 4 are valid in
    // a book that sets none. A book with a single name of its own gets these five as well.
    if (names.size() <= 1) names = {"0", "1", "2", "3", "4"};
    return names;
}

Diagnostics lintBook(const Book& book, const CompiledBook& compiled) {
    Diagnostics out = Linter(book, compiled).run();
    // run() filters only its own findings, so the waived rules have to be applied again to those
    // of the link checks, which are added at the end.
    for (auto& d : checkLinks(book, compiled))
        if (!book.allowed.count(d.rule)) out.push_back(d);
    return out;
}

} // namespace bookc
