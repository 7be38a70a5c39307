/*
 * Flattens a chapter's nested blocks into a list of objects joined by pins. build() adds the
 * containers, then block() hands a set of open exits from statement to statement: each one
 * connects the exits it receives to its own input and returns those it leaves open. Exits still
 * open at the end of a subchapter leave its Dialogue. Jumps are only noted on the way and resolved
 * last, when all labels are known. Texts go into per-language tables and objects carry their keys,
 * while errors are collected in the context's diagnostics without stopping the walk.
 */
#include "tools/bookc/ChapterCompiler.h"

#include "tools/bookc/TextUtil.h"

#include <deque>
#include <regex>

namespace bookc {
namespace {

// Holds ids, not indexes, because they go into the JSON as they are.
struct Connection {
    std::string target;
    std::string targetPin;
};

// Lists only the connections that start here; the pin at the other end keeps no record of them.
struct Pin {
    std::string id;
    std::vector<Connection> connections;
};

// text, menuText and stage hold string keys, not the texts; speaker, parent, target and
// attachments hold ids. Fields a kind does not use stay empty and are still written. The etype
// values here are 0, 1 and 4 to 7; 2 and 3 are the shared characters and locations made in
// Compiler.cpp.
struct Obj {
    int etype = 0;
    std::string type, tech, id, displayName, parent, text, menuText, stage, speaker, expression, target,
        targetPin;
    std::vector<std::string> attachments;
    std::array<int, 3> color{255, 255, 255};
    std::vector<Pin> in, out;
};

// Where a node's successors attach: pin `pin` of object `obj`, an input pin for containers.
struct Exit {
    // Index into objs_.
    size_t obj;
    size_t pin;
    bool input;
};

// Good for one build() only, since that moves the result out. The chapter and the context are held
// by reference and must outlive the builder.
class ChapterBuilder {
  public:
    // Every language gets its "Data" object up front, so a chapter without texts still has a
    // complete table for each.
    ChapterBuilder(const Chapter& chapter, ChapterContext& context) : chapter_(chapter), c_(context) {
        for (auto& language : c_.book.languages)
            result_.strings[language.englishName] = json{{"Data", json::object()}};
    }

    CompiledChapter build() {
        result_.number = chapter_.number;
        std::string n = std::to_string(chapter_.number);
        size_t ff = add(0, "FlowFragment", "FFr", "chapter|" + n, chapter_.pos, 1, 1);
        result_.entryId = objs_[ff].id;

        std::vector<size_t> dialogues;
        for (auto& sub : chapter_.subchapters) {
            // Made from content, not from the subchapter's index. Chapter 2 at Forest, with no
            // override and Anna's line "Hi" first, gives "2|Forest||line|Anna|Hi". The empty check
            // guards front().
            std::string signature = n + "|" + sub.location + "|" + sub.mainOverride + "|" +
                                    (sub.body.empty() ? "" : nodeSignature(sub.body.front()));
            size_t dlg = add(1, "Dialogue", "Dlg", signature, sub.pos, 1, 1);
            objs_[dlg].parent = objs_[ff].id;
            if (!sub.location.empty()) {
                auto it = c_.locationIds.find(sub.location);
                if (it == c_.locationIds.end())
                    error(sub.pos, "unknown location \"" + sub.location + "\"");
                else
                    objs_[dlg].attachments.push_back(it->second);
            }
            if (!sub.mainOverride.empty()) {
                auto it = c_.characterIds.find(sub.mainOverride);
                if (it == c_.characterIds.end())
                    error(sub.pos, "unknown character \"" + sub.mainOverride + "\"");
                else
                    objs_[dlg].attachments.push_back(it->second);
            }
            dialogues.push_back(dlg);
            if (sub.body.empty()) error(sub.pos, "empty subchapter");
            // A container's input pin points inwards, so the walk starts from it and links it to
            // the first statement. Whatever exits come back lead to the container's output pin.
            auto exits = block(sub.body, {Exit{dlg, 0, true}}, dlg);
            for (auto& exit : exits)
                leave(exit, dlg);
        }
        if (dialogues.empty())
            error(chapter_.pos, "chapter " + n + " has no subchapter");
        else
            connect({Exit{ff, 0, true}}, dialogues.front());
        // Each Dialogue's output leads to the next one's input, and the last leaves the
        // FlowFragment. With three subchapters: 0 to 1, 1 to 2, 2 out.
        for (size_t i = 0; i < dialogues.size(); ++i) {
            if (i + 1 < dialogues.size())
                connect({Exit{dialogues[i], 0, false}}, dialogues[i + 1]);
            else
                leave(Exit{dialogues[i], 0, false}, ff);
        }
        // Must wait until every subchapter is walked: a jump may name a label further down or in
        // another subchapter.
        resolveJumps(ff);
        result_.flow = json{{"Objects", serialize()}};
        // result_ is a member, so a plain return would copy it.
        return std::move(result_);
    }

  private:
    void error(const SourcePos& pos, std::string message) {
        c_.diagnostics.push_back({pos, std::move(message), ""});
    }

    // Ids are derived in a chain: signature to technical name, name to object id, object id to pin
    // ids. Returns the object's index in objs_, which the rest of the builder uses as its handle.
    size_t add(int etype, const char* type, const char* prefix, const std::string& signature,
               const SourcePos& pos, size_t inPins, size_t outPins) {
        Obj o;
        o.etype = etype;
        o.type = type;
        o.tech = c_.ids.technicalName(prefix, signature);
        o.id = c_.ids.idFor(o.tech);
        for (size_t i = 0; i < inPins; ++i)
            o.in.push_back({IdMaker::pinId(o.id, "in" + std::to_string(i)), {}});
        for (size_t i = 0; i < outPins; ++i)
            o.out.push_back({IdMaker::pinId(o.id, "out" + std::to_string(i)), {}});
        // origins is shared by the whole book and already holds the characters and locations, so a
        // clash with any of them or with an earlier chapter is reported too.
        if (c_.origins.count(o.id)) error(pos, "duplicate object id " + o.id + " (" + o.tech + ")");
        c_.origins[o.id] = pos;
        objs_.push_back(std::move(o));
        return objs_.size() - 1;
    }

    Pin& pinOf(const Exit& e) { return e.input ? objs_[e.obj].in[e.pin] : objs_[e.obj].out[e.pin]; }

    // Several exits may lead to the same input, which is how branches merge again. An empty list
    // connects nothing: a statement right after a jump gets no incoming link from it and is
    // reached through its label.
    void connect(const std::vector<Exit>& exits, size_t target) {
        for (auto& e : exits)
            pinOf(e).connections.push_back({objs_[target].id, objs_[target].in[0].id});
    }

    // A connection back to the container leaves it.
    void leave(const Exit& e, size_t container) {
        // The target is the container's own output pin, not an input, and this is what sets
        // leaving apart from entering.
        pinOf(e).connections.push_back({objs_[container].id, objs_[container].out[0].id});
    }

    // Stores the text under "{technical name}.{field}" for every language and returns that key. A
    // language without an entry gets the first language's text. If the first language has no text,
    // nothing is stored and the key is "", even when other languages have one.
    std::string key(const Obj& o, const char* field, const Text& text) {
        std::string first = text.count(c_.book.languages[0].tag) ? text.at(c_.book.languages[0].tag) : "";
        if (first.empty()) return "";
        std::string k = o.tech + "." + field;
        for (auto& language : c_.book.languages) {
            auto it = text.find(language.tag);
            result_.strings[language.englishName]["Data"][k] = it != text.end() ? it->second : first;
        }
        return k;
    }

    // A script does not depend on the language, but it travels through the string tables like a
    // text, so the same script is stored for every language.
    std::string scriptKey(const Obj& o, const std::string& script) {
        if (script.empty()) return "";
        Text text;
        for (auto& language : c_.book.languages)
            text[language.tag] = script;
        return key(o, "StageDirections", text);
    }

    // Signatures use the first language only, so editing a translation does not change them.
    std::string first(const Text& text) const {
        auto it = text.find(c_.book.languages[0].tag);
        return it == text.end() ? "" : it->second;
    }

    // What identifies a node, before the chapter number is put in front. The choice, wardrobe and
    // instruction forms serve only as part of a subchapter's signature, when such a node comes
    // first in it; their own objects build theirs in choice() and instruction().
    std::string nodeSignature(const Node& node) const {
        switch (node.kind) {
        case NodeKind::Line:
            return "line|" + node.speaker + "|" + first(node.text);
        case NodeKind::Choice:
            return "choice|" + node.speaker + "|" + first(node.question);
        case NodeKind::Wardrobe:
            return "wardrobe|" + node.speaker;
        case NodeKind::Condition:
            return "if|" + node.expression;
        case NodeKind::Jump:
            return "jump|" + node.target;
        case NodeKind::Instruction:
            return "do|" + node.expression + node.target;
        }
        return "";
    }

    // An unknown name is reported and gives an empty id, so the remaining errors are still found.
    std::string speakerId(const std::string& name, const SourcePos& pos) {
        auto it = c_.characterIds.find(name);
        if (it != c_.characterIds.end()) return it->second;
        error(pos, "speaker \"" + name + "\" is not a character of the book");
        return "";
    }

    // Labels are shared by the whole chapter, not kept per subchapter, and on a repeat the first
    // one stays. "chapter" is reserved because resolveJumps() takes it as the FlowFragment.
    void label(const Node& node, size_t obj) {
        if (node.label.empty()) return;
        if (node.label == "chapter")
            error(node.pos, "\"chapter\" is the chapter's start and cannot be a label");
        else if (!labels_.emplace(node.label, obj).second)
            error(node.pos, "label \"" + node.label + "\" is used twice in the chapter");
    }

    // Threads the exits through the statements in order. An empty block returns the exits it was
    // given, so an empty branch simply falls through. The parent is the Dialogue even for nested
    // branches: nesting shows in the connections, not in "Parent".
    std::vector<Exit> block(const Block& nodes, std::vector<Exit> exits, size_t parent) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            const Node& node = nodes[i];
            // Looks only within this block: a choice that opens an option's body or a condition's
            // branch is an error even if a line stands just before that branch. Wardrobes are not
            // bound by this.
            bool afterLine = i > 0 && nodes[i - 1].kind == NodeKind::Line;
            if (node.kind == NodeKind::Choice && !afterLine)
                error(node.pos, "a choice must come right after the line it answers (the reader opens it on "
                                "that line's tap)");
            exits = statement(node, exits, parent);
        }
        return exits;
    }

    std::vector<Exit> statement(const Node& node, const std::vector<Exit>& exits, size_t parent) {
        std::string n = std::to_string(chapter_.number) + "|";
        switch (node.kind) {
        case NodeKind::Line: {
            // The tutorial script is part of the signature, so the same words from the same
            // speaker with another script give a different one.
            size_t df = add(4, "DialogueFragment", "DFr", n + nodeSignature(node) + "|" + node.tutorial,
                            node.pos, 1, 1);
            Obj& o = objs_[df];
            o.parent = objs_[parent].id;
            o.speaker = speakerId(node.speaker, node.pos);
            // A colour written in the source wins over the one of the emotion.
            o.color = node.rgb ? *node.rgb : emotionColor(node.emotion);
            o.text = key(o, "Text", node.text);
            o.stage = scriptKey(o, node.tutorial);
            label(node, df);
            connect(exits, df);
            return {Exit{df, 0, false}};
        }
        case NodeKind::Choice:
        case NodeKind::Wardrobe:
            return choice(node, exits, parent);
        case NodeKind::Instruction: {
            std::string expression = node.expression;
            // Changing the location is an assignment of its number: a location with id 3 becomes
            // "Location.loc = 3;".
            if (!node.target.empty()) { // "location Name"
                auto* loc = c_.book.location(node.target);
                if (!loc)
                    error(node.pos, "unknown location \"" + node.target + "\"");
                else
                    expression = "Location.loc = " + std::to_string(loc->id) + ";";
            }
            return instruction(expression, node, exits, parent);
        }
        case NodeKind::Condition: {
            // Output pin 0 is the yes branch and pin 1 the no branch.
            size_t cnd = add(6, "Condition", "Cnd", n + nodeSignature(node), node.pos, 1, 2);
            objs_[cnd].parent = objs_[parent].id;
            objs_[cnd].expression = node.expression;
            label(node, cnd);
            connect(exits, cnd);
            auto yes = block(node.yes, {Exit{cnd, 0, false}}, parent);
            auto no = block(node.no, {Exit{cnd, 1, false}}, parent);
            // Both branches' open ends go on to the next statement. With one line in yes and an
            // empty no, these are the line's output and the condition's own pin 1.
            yes.insert(yes.end(), no.begin(), no.end());
            return yes;
        }
        case NodeKind::Jump: {
            // No output pins and no exits returned: a jump leads on through its Target fields,
            // which resolveJumps() fills in.
            size_t jmp = add(7, "Jump", "Jmp", n + nodeSignature(node), node.pos, 1, 0);
            objs_[jmp].parent = objs_[parent].id;
            label(node, jmp);
            connect(exits, jmp);
            // The pointer refers into the chapter's own blocks, which stay unchanged during the
            // build.
            jumps_.push_back({jmp, &node});
            return {};
        }
        }
        return exits;
    }

    // The expression comes separately from the node, because callers may have generated it; the
    // node gives only the position and the label.
    std::vector<Exit> instruction(const std::string& expression, const Node& node,
                                  const std::vector<Exit>& exits, size_t parent) {
        size_t ins = add(5, "Instruction", "Ins", std::to_string(chapter_.number) + "|do|" + expression,
                         node.pos, 1, 1);
        objs_[ins].parent = objs_[parent].id;
        objs_[ins].expression = expression;
        label(node, ins);
        connect(exits, ins);
        return {Exit{ins, 0, false}};
    }

    // The statements a priced, rewarding or card option runs first on its branch.
    std::string branchStatements(const Node& choice, const Option& option) {
        std::string out;
        // Accepts exactly one change of one name, with or without the semicolon: "premium -= 15"
        // becomes "Currency.Premium -= 15;". Anything else, such as "timer", adds nothing here.
        // Neither does a price in keys, which stays only in the option's stage directions.
        static const std::regex price(R"(^\s*([A-Za-z]+)\s*(-=|\+=)\s*([A-Za-z0-9_.]+)\s*;?\s*$)");
        std::smatch m;
        if (std::regex_match(option.script, m, price) && lower(m[1].str()) != "keys")
            out += "Currency." + upperFirst(m[1].str()) + " " + m[2].str() + " " + m[3].str() + ";";
        if (!option.card.empty())
            out += std::string(out.empty() ? "" : " ") + "Cards." + option.card + " = true;";
        // A negative outfit keeps the current clothes and needs no statement. Otherwise a clothes
        // variable Anna and outfit 2 give "Clothes.Anna = 2;". An unknown character passes
        // silently, since choice() has already reported it through speakerId().
        if (choice.kind == NodeKind::Wardrobe && option.outfit >= 0) {
            auto* hero = c_.book.character(choice.speaker);
            if (hero && !hero->clothesVar.empty())
                out += std::string(out.empty() ? "" : " ") + "Clothes." + hero->clothesVar + " = " +
                       std::to_string(option.outfit) + ";";
            else if (hero)
                error(option.pos, "the wardrobe's character \"" + choice.speaker +
                                      "\" has no clothes variable (\"clothes: Name\")");
        }
        return out;
    }

    // A choice has no object of its own: each option becomes a DialogueFragment connected to the
    // same incoming exits, so the line before it fans out to all of them. The open ends of all
    // options are returned together and meet at the next statement.
    std::vector<Exit> choice(const Node& node, std::vector<Exit> exits, size_t parent) {
        std::string n = std::to_string(chapter_.number) + "|";
        bool wardrobe = node.kind == NodeKind::Wardrobe;
        if (wardrobe) {
            // The options hang from this instruction instead of the incoming exits. It also
            // carries the wardrobe's label, which is why only plain choices refuse one.
            exits = instruction("Actions.OpenWardrobe = true;", node, exits, parent);
        } else if (!node.label.empty()) {
            error(node.pos, "a choice cannot carry a label; label the line before it");
        }
        if (node.options.size() < 2)
            error(node.pos, std::string(wardrobe ? "a wardrobe" : "a choice") + " needs two or more options");
        std::string speaker = speakerId(node.speaker, node.pos);
        std::vector<Exit> out;
        for (size_t i = 0; i < node.options.size(); ++i) {
            const Option& option = node.options[i];
            // Script, card and outfit are included so that options with the same words but another
            // price or reward stay apart.
            std::string signature = n + "option|" + node.speaker + "|" + first(node.question) + "|" +
                                    first(option.text) + "|" + option.script + "|" + option.card + "|" +
                                    std::to_string(option.outfit);
            size_t df = add(4, "DialogueFragment", "DFr", signature, option.pos, 1, 1);
            Obj& o = objs_[df];
            o.parent = objs_[parent].id;
            o.speaker = speaker;
            // emotionColor() has no case for this word, so options are white.
            o.color = emotionColor("Standart");
            o.text = key(o, "Text", option.text);
            if (wardrobe) {
                Text menu;
                // Outfit 2 reads "Outfit/2", or "Наряд/2" in Russian; a negative outfit reads
                // "Current" in every language.
                for (auto& language : c_.book.languages) {
                    bool russian = language.englishName == "Russian";
                    menu[language.tag] =
                        option.outfit < 0 ? "Current"
                                          : (russian ? "Наряд/" : "Outfit/") + std::to_string(option.outfit);
                }
                o.menuText = key(o, "MenuText", menu);
            } else if (i == 0) {
                // The question travels on the first option only; the others have an empty
                // MenuText.
                o.menuText = key(o, "MenuText", node.question);
            }
            o.stage = scriptKey(o, stageScript(option.script));
            if (!option.card.empty()) result_.cards.push_back("Cards." + option.card);
            connect(exits, df);
            std::vector<Exit> branch{Exit{df, 0, false}};
            std::string statements = branchStatements(node, option);
            if (!statements.empty()) {
                // A blank node with only a position, so the generated instruction registers no
                // label.
                Node generated;
                generated.pos = option.pos;
                branch = instruction(statements, generated, branch, parent);
            }
            // With an empty body, the end is the option's own output or that of its generated
            // instruction, and the flow goes on after the choice.
            auto ends = block(option.body, branch, parent);
            out.insert(out.end(), ends.begin(), ends.end());
        }
        return out;
    }

    // Points each jump at its target's first input pin; "chapter" means the FlowFragment's, which
    // starts the chapter again. After an unknown label both target fields stay empty.
    void resolveJumps(size_t ff) {
        for (auto& [jmp, node] : jumps_) {
            size_t target;
            if (node->target == "chapter") {
                target = ff;
            } else {
                auto it = labels_.find(node->target);
                if (it == labels_.end()) {
                    error(node->pos, "jump to \"" + node->target + "\": no such label in chapter " +
                                         std::to_string(chapter_.number));
                    continue;
                }
                target = it->second;
            }
            objs_[jmp].target = objs_[target].id;
            objs_[jmp].targetPin = objs_[target].in[0].id;
        }
    }

    static json pins(const std::vector<Pin>& list, const std::string& owner) {
        json out = json::array();
        for (auto& p : list) {
            json connections = json::array();
            for (auto& c : p.connections)
                connections.push_back(json{{"Label", ""}, {"TargetPin", c.targetPin}, {"Target", c.target}});
            out.push_back(json{{"Text", ""}, {"Id", p.id}, {"Owner", owner}, {"Connections", connections}});
        }
        return out;
    }

    json serialize() const {
        // Grouped by kind: the FlowFragment, Dialogues, fragments, instructions, conditions, jumps.
        json objects = json::array();
        // Within a kind, objects keep the order in which they were added.
        for (int kind : {0, 1, 4, 5, 6, 7})
            for (auto& o : objs_)
                if (o.etype == kind) objects.push_back(toJson(o));
        return objects;
    }

  public:
    static json toJson(const Obj& o) {
        // Channels go from 0..255 to 0..1: 255 becomes 1.0 and 51 becomes 0.2.
        json color{
            {"r", o.color[0] / 255.0}, {"g", o.color[1] / 255.0}, {"b", o.color[2] / 255.0}, {"a", 1.0}};
        // Every kind writes the full set of properties. ShortId is the low 24 bits of the id's
        // hash as a decimal string, at most 16777215, so it is not guaranteed to be unique.
        json props{{"TechnicalName", o.tech},
                   {"Id", o.id},
                   {"DisplayName", o.displayName},
                   {"Parent", o.parent},
                   {"Attachments", o.attachments},
                   {"Color", color},
                   {"Text", o.text},
                   {"ExternalId", ""},
                   {"ShortId", std::to_string(hash64(o.id) & 0xffffffu)},
                   {"InputPins", pins(o.in, o.id)},
                   {"OutputPins", pins(o.out, o.id)},
                   {"MenuText", o.menuText},
                   {"StageDirections", o.stage},
                   {"Speaker", o.speaker},
                   {"Expression", o.expression},
                   {"Target", o.target},
                   {"TargetPin", o.targetPin}};
        return json{{"Type", o.type}, {"EType", o.etype}, {"Properties", props}};
    }

  private:
    const Chapter& chapter_;
    ChapterContext& c_;
    // A deque because push_back leaves references to its elements valid, which a vector's growth
    // would not.
    std::deque<Obj> objs_;
    std::map<std::string, size_t> labels_;
    std::vector<std::pair<size_t, const Node*>> jumps_;
    CompiledChapter result_;
};

} // namespace

// The book needs at least one language, since signatures and keys read languages[0]; compileBook()
// returns early without one. Ids, origins and diagnostics in the context carry over from chapter
// to chapter.
CompiledChapter compileChapter(const Chapter& chapter, ChapterContext& context) {
    return ChapterBuilder(chapter, context).build();
}

} // namespace bookc
