/*
 * Reads a book's indented source text into a Book, reporting problems as diagnostics and carrying
 * on, so that one run can show many of them. The text is first turned into a tree of lines by
 * indentation; top-level statements then fill the book, and chapters descend through subchapters
 * and blocks into nodes, with choices and conditions nesting further blocks. Texts look up the
 * languages declared so far, so the languages statement has to come before them. A Book is
 * returned even after errors, and callers must look at the diagnostics to know whether it is
 * complete.
 */
#include "tools/bookc/SourceParser.h"

#include "tools/bookc/TextUtil.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace bookc {
namespace {

// One source line and the more-indented lines under it.
struct Raw {
    // Number of leading spaces; the root uses -1 so that it lies outside even an unindented line.
    int indent = 0;
    int line = 0;
    std::string text;
    std::vector<Raw> children;
};

// A character may not take one of these names: "music: Hello" would be read as the music
// statement, because statement words are tried before spoken lines.
const std::set<std::string> kStatementWords = {"choice",  "wardrobe", "if",         "else", "do",
                                               "music",   "location", "remember",   "card", "checkpoint",
                                               "restart", "end",      "label",      "jump", "option",
                                               "outfit",  "current",  "subchapter", "grid"};

class Parser {
  public:
    Parser(const std::string& file, Diagnostics& diagnostics) : file_(file), diagnostics_(diagnostics) {}

    Book parse(std::string_view source) {
        Raw root;
        root.indent = -1;
        buildTree(source, root);
        // A fallback position for a source without a book statement; topLevel() replaces it when
        // there is one.
        book_.pos = at(1);
        for (auto& node : root.children)
            topLevel(node);
        // Tested after the whole tree has been read, since the top-level statements may stand in
        // different places.
        if (book_.id.empty()) error(1, "the source names no book (\"book <Id>\" is missing)");
        if (book_.languages.empty())
            error(1, "the source declares no languages (\"languages en=English ...\")");
        // The book is moved out of the parser, so a Parser is good for one call of parse().
        return std::move(book_);
    }

  private:
    SourcePos at(int line) const {
        SourcePos pos;
        pos.file = file_;
        pos.line = line;
        return pos;
    }
    void error(int line, std::string message) { diagnostics_.push_back({at(line), std::move(message), ""}); }

    void buildTree(std::string_view source, Raw& root) {
        // The open ancestors of the current line, outermost first. The root's indent of -1 is
        // below that of a real line, so the stack never runs empty.
        std::vector<Raw*> stack{&root};
        std::istringstream in{std::string(source)};
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            // Lines that end in CR LF keep their CR after getline.
            if (!text.empty() && text.back() == '\r') text.pop_back();
            size_t indent = 0;
            while (indent < text.size() && (text[indent] == ' ' || text[indent] == '\t')) {
                if (text[indent] == '\t') {
                    // The tab is reported, but the line is still read, with the spaces before the
                    // tab as its indent. As the test comes before blank lines and remarks are
                    // skipped, tabs are reported there as well.
                    error(number, "tab in indentation; indent with spaces");
                    break;
                }
                ++indent;
            }
            std::string body = trim(text);
            // "#" opens a remark only at the start of a line; later in a line it belongs to the
            // text.
            if (body.empty() || body[0] == '#') continue;
            Raw raw{static_cast<int>(indent), number, body, {}};
            // Closes lines that are not less indented than this one. With indents 0, 4, 8, 4 the
            // last line drops the 8 and the first 4 and becomes a second child of the 0. An indent
            // that matches no earlier one, as in 0, 4, 2, is accepted and also lands under the 0.
            while (stack.back()->indent >= raw.indent)
                stack.pop_back();
            stack.back()->children.push_back(std::move(raw));
            // Growing a children vector may move the earlier siblings, but pointers to those were
            // popped above, so the pointers left on the stack stay valid.
            stack.push_back(&stack.back()->children.back());
        }
    }

    bool isTranslation(const Raw& raw, std::string& tag, std::string& value) const {
        auto colon = raw.text.find(':');
        if (colon == std::string::npos) return false;
        std::string head = trim(raw.text.substr(0, colon));
        // Starts at 1 because the first language's text stands on the line itself and is not
        // written as a child.
        for (size_t i = 1; i < book_.languages.size(); ++i)
            if (book_.languages[i].tag == head) {
                tag = head;
                value = trim(raw.text.substr(colon + 1));
                return true;
            }
        return false;
    }

    // The first language's text is `first`; translations are the children "ru: ...".
    // Children that are not translations go to `rest`, or are errors when `rest` is null.
    Text readText(const Raw& raw, const std::string& first, std::vector<const Raw*>* rest) {
        Text text;
        // The first language gets an entry even when its text is empty; choice() relies on that
        // when it counts entries.
        if (!book_.languages.empty()) text[book_.languages[0].tag] = first;
        for (auto& child : raw.children) {
            std::string tag, value;
            if (isTranslation(child, tag, value)) {
                // The second text is reported and then replaces the first.
                if (text.count(tag)) error(child.line, "second \"" + tag + "\" text for one line");
                text[tag] = value;
            } else if (rest) {
                rest->push_back(&child);
            } else {
                error(child.line, "unexpected indented line: \"" + child.text + "\"");
            }
        }
        return text;
    }

    // Reports the direct children only; lines nested deeper under them get no message of their
    // own.
    void noChildren(const Raw& raw) {
        for (auto& child : raw.children)
            error(child.line, "unexpected indented line: \"" + child.text + "\"");
    }

    // "word rest" -> word, rest
    static std::pair<std::string, std::string> firstWord(const std::string& text) {
        // The word also ends at ":", which stays in the rest: "Main: Hi" gives "Main" and ": Hi",
        // while "choice Main: Go?" gives "choice" and "Main: Go?".
        size_t end = 0;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != ':')
            ++end;
        return {text.substr(0, end), trim(text.substr(end))};
    }

    // Most statements are a single line and reject children. A wrong one is reported and skipped,
    // and reading goes on with the next.
    void topLevel(const Raw& raw) {
        auto [word, rest] = firstWord(raw.text);
        if (word == "book") {
            book_.id = rest;
            book_.pos = at(raw.line);
            noChildren(raw);
        } else if (word == "languages") {
            for (auto& piece : split(rest, ' ')) {
                if (piece.empty()) continue;
                auto eq = piece.find('=');
                if (eq == std::string::npos) {
                    error(raw.line, "a language is written tag=EnglishName, as en=English");
                    continue;
                }
                // The order matters: the first language declared is the one whose text is written
                // inline, and the others are written as indented translations.
                book_.languages.push_back({piece.substr(0, eq), piece.substr(eq + 1)});
            }
            noChildren(raw);
        } else if (word == "versions") {
            for (auto& piece : split(rest, ' ')) {
                if (piece.empty()) continue;
                auto eq = piece.find('=');
                // Without "=", eq is npos and the key is the whole piece, with an empty value.
                std::string key = piece.substr(0, eq),
                            value = eq == std::string::npos ? "" : piece.substr(eq + 1);
                if (key == "bin")
                    book_.binVersion = value;
                else if (key == "preview")
                    book_.previewVersion = value;
                else if (key == "baseresources")
                    book_.baseResourcesVersion = value;
                else
                    error(raw.line, "unknown version \"" + key + "\" (bin, preview, baseresources)");
            }
            noChildren(raw);
        } else if (word == "portraits") {
            if (rest == "full-height")
                book_.fullHeightPortraits = true;
            else if (rest != "standard")
                error(raw.line, "portraits are \"standard\" or \"full-height\"");
            noChildren(raw);
        } else if (word == "allow") {
            book_.allowed.insert(rest);
            noChildren(raw);
        } else if (word == "meta") {
            auto eq = rest.find('=');
            if (eq == std::string::npos)
                return error(raw.line, "meta values are written \"meta Key = value\"");
            MetaValue value;
            // The value is kept as written and not interpreted here. Only the first "=" splits, so
            // the value may contain further ones.
            value.raw = trim(rest.substr(eq + 1));
            value.pos = at(raw.line);
            book_.meta.push_back({trim(rest.substr(0, eq)), std::move(value)});
            noChildren(raw);
        } else if (word == "string" || word == "preview") {
            auto colon = rest.find(':');
            if (colon == std::string::npos)
                return error(raw.line, word + " texts are written \"" + word + " Key: text\"");
            // Passing nullptr makes an indented line that is not a translation an error.
            auto entry = std::make_pair(trim(rest.substr(0, colon)),
                                        readText(raw, trim(rest.substr(colon + 1)), nullptr));
            (word == "string" ? book_.strings : book_.preview).push_back(std::move(entry));
        } else if (word == "character") {
            character(raw, rest);
        } else if (word == "location") {
            location(raw, rest);
        } else if (word == "var") {
            variable(raw, rest);
        } else if (word == "chapter") {
            chapter(raw, rest);
        } else {
            error(raw.line, "unknown statement \"" + word + "\" at the top level");
        }
    }

    // A bad name is reported, but the character is still read and stored, so its fields are
    // checked in the same run.
    void character(const Raw& raw, const std::string& name) {
        Character c;
        c.name = name;
        // A character is its own base until a "base" field says otherwise.
        c.base = name;
        c.pos = at(raw.line);
        if (!isIdentifier(name))
            error(raw.line, "a character name is letters, digits and \"_\": \"" + name + "\"");
        if (kStatementWords.count(name))
            error(raw.line, "\"" + name + "\" is a statement word and cannot name a character");
        for (auto& child : raw.children) {
            auto colon = child.text.find(':');
            // Without a colon the whole line becomes the key and the value is empty.
            std::string key = trim(child.text.substr(0, colon));
            std::string value = colon == std::string::npos ? "" : trim(child.text.substr(colon + 1));
            if (key == "base")
                c.base = value;
            else if (key == "atlas") {
                std::string joined;
                // Rebuilds the list with a bare comma between the parts.
                for (auto& part : split(value, ','))
                    joined += (joined.empty() ? "" : ",") + part;
                c.atlas = joined;
            } else if (key == "clothes")
                c.clothesVar = value;
            else if (key == "weapon")
                c.weapon = value == "yes" || value == "true";
            else if (key == "name")
                c.displayName = readText(child, value, nullptr);
            else
                error(child.line,
                      "unknown character field \"" + key + "\" (base, atlas, clothes, weapon, name)");
        }
        book_.characters.push_back(std::move(c));
    }

    void location(const Raw& raw, const std::string& name) {
        Location l;
        l.name = name;
        l.pos = at(raw.line);
        // The default id is the position in the source, counted from 1: the third location gets 3
        // unless an "id" field sets another.
        l.id = static_cast<int>(book_.locations.size()) + 1;
        // The defaults come from the name: "Castle" gets "loc_castle" and "amb_castle".
        l.sprite = "loc_" + lower(name);
        l.ambience = "amb_" + lower(name);
        if (!isIdentifier(name))
            error(raw.line, "a location name is letters, digits and \"_\": \"" + name + "\"");
        for (auto& child : raw.children) {
            auto colon = child.text.find(':');
            std::string key = trim(child.text.substr(0, colon));
            std::string value = colon == std::string::npos ? "" : trim(child.text.substr(colon + 1));
            if (key == "id") {
                auto id = parseInt(value);
                if (!id)
                    error(child.line, "a location id is a number");
                else
                    l.id = *id;
            } else if (key == "sprite")
                l.sprite = value;
            else if (key == "ambience") {
                const std::string unpacked = "(not packed)";
                // "none" clears the ambience, which would otherwise keep the default made from the
                // name.
                if (value == "none")
                    l.ambience.clear();
                else if (value.size() > unpacked.size() && value.ends_with(unpacked)) {
                    // "wind (not packed)" gives the ambience "wind" and clears the packed flag.
                    // The size test before it asks for something in front of the marker.
                    l.ambience = trim(value.substr(0, value.size() - unpacked.size()));
                    l.ambiencePacked = false;
                } else
                    l.ambience = value;
            } else if (key == "name")
                l.displayName = readText(child, value, nullptr);
            else
                error(child.line, "unknown location field \"" + key + "\" (id, sprite, ambience, name)");
        }
        book_.locations.push_back(std::move(l));
    }

    void variable(const Raw& raw, const std::string& rest) {
        noChildren(raw);
        auto eq = rest.find('=');
        std::string full = trim(rest.substr(0, eq));
        std::string value = eq == std::string::npos ? "" : trim(rest.substr(eq + 1));
        // The first dot splits the name, so "A.b.c" has the namespace "A" and the name "b.c".
        auto dot = full.find('.');
        // Both searches are judged together here; the substr calls above accept npos, so nothing
        // fails before this test.
        if (eq == std::string::npos || dot == std::string::npos)
            return error(raw.line, "variables are written \"var Namespace.Name = value\"");
        Variable v;
        v.ns = full.substr(0, dot);
        v.name = full.substr(dot + 1);
        v.pos = at(raw.line);
        if (value == "true" || value == "false") {
            v.boolean = true;
            v.value = value == "true";
        } else if (auto n = parseInt(value)) {
            v.value = *n;
        } else {
            // The variable is dropped, unlike a character or location with a bad name, because it
            // has no usable start value.
            return error(raw.line,
                         "a variable starts as a whole number or true/false, not \"" + value + "\"");
        }
        book_.variables.push_back(std::move(v));
    }

    void chapter(const Raw& raw, const std::string& rest) {
        Chapter ch;
        ch.pos = at(raw.line);
        auto n = parseInt(rest);
        if (!n) error(raw.line, "a chapter is numbered: \"chapter 1\"");
        // A chapter with a bad number goes on as number 0, so that mistakes inside it are reported
        // too.
        ch.number = n.value_or(0);
        for (auto& child : raw.children) {
            auto [word, args] = firstWord(child.text);
            if (word == "subchapter") {
                ch.subchapters.push_back(subchapter(child, args));
            } else if (word == "grid") {
                noChildren(child);
                // The rest is split once more: "grid location Castle" gives what = "location" and
                // name = "Castle".
                auto [what, name] = firstWord(args);
                if (what == "character")
                    ch.gridCharacters.push_back(name);
                else if (what == "location")
                    ch.gridLocations.push_back(name);
                else if (what == "id")
                    ch.gridRawIds.push_back(name);
                else
                    error(child.line, "grid lists a \"character\", a \"location\" or an \"id\"");
            } else {
                error(child.line, "a chapter holds subchapters (\"subchapter at <Location>\"), not \"" +
                                      child.text + "\"");
            }
        }
        book_.chapters.push_back(std::move(ch));
    }

    Subchapter subchapter(const Raw& raw, const std::string& args) {
        Subchapter s;
        s.pos = at(raw.line);
        auto words = split(args, ' ');
        for (size_t i = 0; i < words.size(); ++i) {
            if (words[i].empty()) continue;
            // "at" and "as" each take the word after them and may come in either order: "at Castle
            // as Anna" sets the location to "Castle" and the main override to "Anna". One without
            // a following word is an error.
            if ((words[i] == "at" || words[i] == "as") && i + 1 < words.size()) {
                (words[i] == "at" ? s.location : s.mainOverride) = words[i + 1];
                ++i;
            } else {
                // Stops at the first word that does not fit, so a line gets one message; the body
                // is still read.
                error(raw.line, "a subchapter is written \"subchapter [at <Location>] [as <Character>]\"");
                break;
            }
        }
        std::vector<const Raw*> children;
        for (auto& child : raw.children)
            children.push_back(&child);
        s.body = block(children);
        return s;
    }

    // Takes pointers because the caller may pass a selection of the children, as an option does
    // after its translations are sorted out. They stay valid since the tree no longer changes once
    // it is built.
    Block block(const std::vector<const Raw*>& lines) {
        Block out;
        // A label waits here for the next statement in the same block. It stays pending when that
        // statement cannot be read and goes to the first one that can.
        std::string pendingLabel;
        int labelLine = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Raw& raw = *lines[i];
            auto [word, args] = firstWord(raw.text);
            if (word == "label") {
                noChildren(raw);
                if (!pendingLabel.empty()) error(raw.line, "two labels for one statement");
                pendingLabel = args;
                labelLine = raw.line;
                continue;
            }
            if (word == "else") {
                // An "else" after an "if" is consumed together with it below, so one met here has
                // no partner. Even a label between the two separates them.
                error(raw.line, "\"else\" without \"if\" right before it");
                continue;
            }
            Node node;
            node.pos = at(raw.line);
            if (!statement(raw, word, args, node)) continue;
            if (word == "if" && i + 1 < lines.size() && firstWord(lines[i + 1]->text).first == "else") {
                // Advancing i here keeps the loop from meeting the "else" again as a statement of
                // its own.
                const Raw& otherwise = *lines[++i];
                if (!firstWord(otherwise.text).second.empty())
                    error(otherwise.line, "\"else\" stands alone on its line");
                node.no = childBlock(otherwise);
            }
            if (!pendingLabel.empty()) {
                // A statement may already carry a label, because "checkpoint" stores its name
                // there; a separate label before a named checkpoint is therefore an error.
                if (node.label.empty())
                    node.label = pendingLabel;
                else
                    error(labelLine, "two labels for one statement");
                pendingLabel.clear();
            }
            out.push_back(std::move(node));
        }
        // Covers a label at the end of a block; it does not carry over to the block outside.
        if (!pendingLabel.empty())
            error(labelLine, "label \"" + pendingLabel + "\" marks nothing: a statement must follow it");
        return out;
    }

    Block childBlock(const Raw& raw) {
        std::vector<const Raw*> children;
        for (auto& child : raw.children)
            children.push_back(&child);
        return block(children);
    }

    // Takes the node by value and hands it back with only kind and expression changed, so the
    // position set in block() is kept.
    static Node instruction(Node node, std::string expression) {
        node.kind = NodeKind::Instruction;
        node.expression = std::move(expression);
        return node;
    }

    // Describes a variable that a statement implies without a "var" line; `automatic` tells the
    // two apart.
    static Variable autoVar(const std::string& ns, const std::string& name, bool boolean) {
        Variable v;
        v.ns = ns;
        v.name = name;
        v.boolean = boolean;
        v.automatic = true;
        return v;
    }

    // Fills `node` from one statement; false when nothing usable was read.
    bool statement(const Raw& raw, const std::string& word, const std::string& args, Node& node) {
        // Keywords are tried first, and whatever matches none is read as a spoken line at the end.
        // A false result means the error has been reported and block() leaves the node out.
        if (word == "choice" || word == "wardrobe") return choice(raw, word, args, node);
        if (word == "if") {
            // The comma operator runs error(), which returns nothing, and then returns false; the
            // same form recurs below.
            if (args.empty()) return error(raw.line, "\"if\" needs a condition"), false;
            node.kind = NodeKind::Condition;
            // The condition is stored as written and is not checked here.
            node.expression = args;
            node.yes = childBlock(raw);
            return true;
        }
        if (word == "jump") {
            noChildren(raw);
            if (args.empty()) return error(raw.line, "\"jump\" needs a label, or \"chapter\""), false;
            node.kind = NodeKind::Jump;
            // The target stays a name at this point, since the label may stand further down in the
            // source.
            node.target = args;
            return true;
        }
        bool simple = word == "do" || word == "music" || word == "location" || word == "remember" ||
                      word == "card" || word == "checkpoint" || word == "restart" || word == "end";
        if (simple) {
            noChildren(raw);
            return simpleInstruction(raw, word, args, node);
        }
        if (word == "option" || word == "outfit" || word == "current")
            return error(raw.line, "\"" + word + "\" belongs under a choice or a wardrobe"), false;
        return line(raw, node);
    }

    bool simpleInstruction(const Raw& raw, const std::string& word, const std::string& args, Node& node) {
        if (word == "do") {
            std::string joined;
            // Gives each statement its own ";" and one space between them: "A.x = 1;B.y = 2"
            // becomes "A.x = 1; B.y = 2;". Empty pieces are dropped, so a lone ";" counts as no
            // statement at all.
            for (auto& piece : split(args, ';'))
                if (!piece.empty()) joined += (joined.empty() ? "" : " ") + piece + ";";
            if (joined.empty()) return error(raw.line, "\"do\" needs statements"), false;
            node = instruction(node, joined);
        } else if (word == "music") {
            // Upper and lower case do not matter: "FEAR" becomes "Fear" and gives "Music.Fear =
            // true;".
            std::string mood = upperFirst(lower(args));
            static const std::set<std::string> moods = {"Adventure", "Romance", "Drama",
                                                        "Battle",    "Fear",    "Silence"};
            if (!moods.count(mood))
                return error(raw.line, "music is one of adventure, romance, drama, battle, fear, silence"),
                       false;
            node = instruction(node, "Music." + mood + " = true;");
            // The node lists the variable its expression sets, so the source needs no "var" line
            // for it.
            node.autoVars.push_back(autoVar("Music", mood, true));
        } else if (word == "location") {
            node = instruction(node, "");
            node.target = args; // resolved to "Location.loc = <id>;" by the compiler
            if (args.empty()) return error(raw.line, "\"location\" names a location"), false;
            node.autoVars.push_back(autoVar("Location", "loc", false));
        } else if (word == "remember" || word == "card") {
            // The name becomes part of an expression and of a variable name, so it must be an
            // identifier. "remember met" gives "Remember.met = true;".
            if (!isIdentifier(args))
                return error(raw.line, "\"" + word + "\" names a flag: letters, digits, \"_\""), false;
            std::string ns = word == "remember" ? "Remember" : "Cards";
            node = instruction(node, ns + "." + args + " = true;");
            node.autoVars.push_back(autoVar(ns, args, true));
        } else if (word == "checkpoint") {
            node = instruction(node, "Checkpoint;");
            // The name is optional and serves as the node's label, the same field that a "label"
            // line fills.
            node.label = args;
        } else if (word == "restart" || word == "end") {
            if (!args.empty()) return error(raw.line, "\"" + word + "\" takes nothing after it"), false;
            node = instruction(node, word == "restart" ? "Restart;" : "END;");
        }
        return true;
    }

    bool line(const Raw& raw, Node& node) {
        // Group 1 is the speaker, 3 the emotion, 4 to 6 the colour, 8 the tutorial number and 9
        // the text. "Anna happy [t3]: Hello" gives "Anna", "Happy", "t3;" and "Hello". An emotion
        // and a colour exclude each other. Being static, the pattern is built once.
        static const std::regex pattern(
            R"(^([A-Za-z_][A-Za-z0-9_]*)(\s+([a-z]+)|\s+rgb\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\))?(\s*\[\s*t(\d+)\s*\])?\s*:\s*(.*)$)");
        std::smatch m;
        if (!std::regex_match(raw.text, m, pattern)) {
            error(raw.line, "not a statement or a line (\"Speaker [emotion]: text\"): \"" + raw.text + "\"");
            return false;
        }
        node.kind = NodeKind::Line;
        node.speaker = m[1];
        if (m[3].matched) {
            // Both spellings, "standart" and "standard", lead to the stored value "Standart".
            static const std::map<std::string, std::string> emotions = {
                {"angry", "Angry"},         {"happy", "Happy"},       {"sad", "Sad"},
                {"surprised", "Surprised"}, {"standart", "Standart"}, {"standard", "Standart"}};
            auto it = emotions.find(m[3]);
            if (it == emotions.end()) {
                error(raw.line,
                      "unknown emotion \"" + m[3].str() + "\" (angry, happy, sad, surprised, standart)");
                return false;
            }
            node.emotion = it->second;
        } else if (m[4].matched) {
            node.rgb = std::array<int, 3>{std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6])};
        }
        if (m[8].matched) node.tutorial = "t" + m[8].str() + ";";
        // The text may be empty. Indented lines under a spoken line can only be its translations.
        node.text = readText(raw, trim(m[9].str()), nullptr);
        return true;
    }

    bool choice(const Raw& raw, const std::string& word, const std::string& args, Node& node) {
        node.kind = word == "choice" ? NodeKind::Choice : NodeKind::Wardrobe;
        // What stands before the first colon is the speaker and what follows is the question:
        // "Main: Where to?" gives "Main" and "Where to?". Without a colon the question is empty.
        auto colon = args.find(':');
        node.speaker = trim(args.substr(0, colon));
        std::string question = colon == std::string::npos ? "" : trim(args.substr(colon + 1));
        if (node.kind == NodeKind::Wardrobe && !question.empty())
            error(raw.line, "a wardrobe has no question text");
        // Without a usable speaker the whole statement is dropped, and its options are not read.
        if (!isIdentifier(node.speaker))
            return error(raw.line, "\"" + word + "\" names its speaker: \"" + word + " Main: ...\""), false;
        // Receives the children that are not translations of the question; these are the options
        // or the wardrobe items.
        std::vector<const Raw*> rest;
        node.question = readText(raw, question, &rest);
        // The first language's empty entry is always counted here when languages are declared, so
        // a second entry means that a translation was given.
        if (question.empty() && node.question.size() > 1)
            error(raw.line, "translations of an empty question");
        for (const Raw* child : rest) {
            Option option;
            option.pos = at(child->line);
            // An item that cannot be read has been reported and is left out, while the others are
            // kept.
            if (node.kind == NodeKind::Choice ? choiceOption(*child, option) : wardrobeItem(*child, option))
                node.options.push_back(std::move(option));
        }
        return true;
    }

    bool choiceOption(const Raw& raw, Option& option) {
        // Group 2 is the script, 4 the card and 5 the text. "option [Keys -= 5] card Rose: Buy it"
        // gives "Keys -= 5", "Rose" and "Buy it". The script ends at the first "]", so it cannot
        // contain one.
        static const std::regex pattern(
            R"(^option(\s*\[([^\]]*)\])?(\s+card\s+([A-Za-z0-9_]+))?\s*:\s*(.*)$)");
        std::smatch m;
        if (!std::regex_match(raw.text, m, pattern)) {
            error(raw.line,
                  "an option is written \"option [script] [card Name]: text\", not \"" + raw.text + "\"");
            return false;
        }
        option.script = trim(m[2].str());
        option.card = m[4];
        // Translations and body share one indentation: lines that begin with a language tag go to
        // the text, the others become the statements that follow this option.
        std::vector<const Raw*> rest;
        option.text = readText(raw, trim(m[5].str()), &rest);
        option.body = block(rest);
        return true;
    }

    bool wardrobeItem(const Raw& raw, Option& option) {
        // Group 2 is the outfit number and 4 the script, so "outfit 2 [Keys -= 5]" gives 2 and
        // "Keys -= 5".
        static const std::regex pattern(R"(^(outfit\s+(-?\d+)|current)(\s*\[([^\]]*)\])?$)");
        std::smatch m;
        if (!std::regex_match(raw.text, m, pattern)) {
            error(raw.line, "a wardrobe item is written \"outfit <n> [script]\" or \"current\", not \"" +
                                raw.text + "\"");
            return false;
        }
        // "current" has no number and is stored as -1.
        option.outfit = m[2].matched ? std::stoi(m[2]) : -1;
        option.script = trim(m[4].str());
        std::vector<const Raw*> children;
        for (auto& child : raw.children)
            children.push_back(&child);
        // An item has no text to translate, so all of its children are statements.
        option.body = block(children);
        return true;
    }

    std::string file_;
    // Held by reference, so the caller's list must outlive the parser; messages are added to
    // whatever it already holds.
    Diagnostics& diagnostics_;
    Book book_;
};

} // namespace

Book parseBook(std::string_view source, const std::string& file, Diagnostics& diagnostics) {
    // A new Parser for each call keeps anything from one book out of the next.
    return Parser(file, diagnostics).parse(source);
}

Book parseBookFile(const std::string& path, Diagnostics& diagnostics) {
    // Binary mode leaves line ends as they are; buildTree() removes the CR itself.
    std::ifstream in(path, std::ios::binary);
    // Messages show the bare file name: "books/one.txt" gives "one.txt". Without a "/", npos + 1
    // wraps to 0 and the whole path is kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (!in) {
        SourcePos pos;
        pos.file = name;
        diagnostics.push_back({pos, "cannot read the file", ""});
        // The empty Book comes with a single message, because parsing an empty text would add
        // errors about a missing name and languages.
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseBook(text.str(), name, diagnostics);
}

} // namespace bookc
