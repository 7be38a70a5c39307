/*
 * Walks the objects of each compiled chapter and reports connections that the reader would ignore,
 * could not follow or would stop at. The constructor first indexes the shared ids and the chapter
 * that holds each object, because a connection may point to an object listed later. `run` then
 * checks each object against these tables, checks the shared names last and hands over the
 * collected diagnostics. Nothing in the book is changed.
 */
#include "tools/bookc/LinkChecks.h"

#include "tools/bookc/FlowJson.h"
#include "tools/bookc/Script.h"

#include <map>
#include <set>

namespace bookc {
namespace {

// Holds references to the book and the compiled book, so both must outlive it; `checkLinks` uses
// it as a temporary within one call.
class LinkChecker {
  public:
    LinkChecker(const Book& book, const CompiledBook& compiled) : book_(book), compiled_(compiled) {
        for (auto& o : jsonList(compiled.base, "SharedObjs"))
            shared_.insert(jsonText(jsonObject(o, "Properties"), "Id"));
        // `emplace` keeps the first entry, so an id found in two chapters counts as belonging to
        // the earlier one.
        for (auto& chapter : compiled.chapters)
            for (auto& o : jsonList(chapter.flow, "Objects"))
                chapterOf_.emplace(jsonText(jsonObject(o, "Properties"), "Id"), chapter.number);
    }

    // Moves the diagnostics out, so a checker serves for one run.
    Diagnostics run() {
        for (auto& chapter : compiled_.chapters)
            for (auto& o : jsonList(chapter.flow, "Objects"))
                object(o, chapter);
        sharedNames();
        return std::move(out_);
    }

  private:
    // An id without a recorded origin is reported at the book's own position, so the diagnostic is
    // still given.
    void report(const std::string& id, const char* rule, std::string message) {
        auto it = compiled_.origins.find(id);
        SourcePos pos = it != compiled_.origins.end() ? it->second : book_.pos;
        out_.push_back({pos, std::move(message), rule});
    }

    // A missing pin counts as a pin without connections, so callers may ask for an index past the
    // end.
    static size_t connections(const json& pins, size_t index) {
        return index < pins.size() ? jsonList(pins[index], "Connections").size() : 0;
    }

    // Works from the numeric kind: 0 and 1 are containers, whose inner flow starts at their input
    // pin, and 6 is a condition with two outputs. Several rules may report the same object.
    void object(const json& o, const CompiledChapter& chapter) {
        const json& p = jsonObject(o, "Properties");
        const std::string id = jsonText(p, "Id");
        const int kind = flowKind(o);
        const json& in = jsonList(p, "InputPins");
        const json& out = jsonList(p, "OutputPins");
        const bool container = kind == 0 || kind == 1;

        // A chapter's own output (to the next chapter, in the tool) is never followed.
        for (const json* pins : {&in, &out})
            if (kind != 0 || pins == &in)
                for (auto& pin : *pins)
                    for (auto& c : jsonList(pin, "Connections"))
                        target(id, jsonText(c, "Target"), chapter.number);

        // What the reader follows: a container's input pin 0, a condition's two outputs,
        // anything else's output pin 0; of these only the first connection, but for the
        // options of a choice and the items of a wardrobe.
        bool wardrobe = false;
        // Looked for in any object's expression, but it permits several connections only for kind
        // 5.
        for (auto& s : statements(jsonText(p, "Expression")))
            wardrobe = wardrobe || statementKeyword(s) == "Actions.OpenWardrobe";
        const json& read = container ? in : out;
        // For a condition both outputs are read, so the unread pins start at index 2; for the rest
        // they start at 1. A condition with three connected outputs is thus reported for pin 2.
        size_t readPins = kind == 6 ? 2 : 1;
        bool branches = kind == 4 || (kind == 5 && wardrobe);
        for (size_t i = 0; i < readPins; ++i)
            if (connections(read, i) > 1 && !branches)
                report(id, "connections",
                       std::string("the reader follows only the first of the ") +
                           std::to_string(connections(read, i)) + " connections of " +
                           (kind == 6   ? (i == 0 ? "the true output" : "the false output")
                            : container ? "its inner start"
                                        : "its output"));
        for (size_t i = readPins; i < read.size(); ++i)
            if (connections(read, i) > 0)
                report(id, "connections",
                       "the reader never follows pin " + std::to_string(i) + " and its connections");
        // For a subchapter `read` is the input pins, so the loop above has not looked at its
        // outputs; only output 0 leads on after its end.
        if (kind == 1)
            for (size_t i = 1; i < out.size(); ++i)
                if (connections(out, i) > 0)
                    report(id, "connections", "the reader never follows output pin " + std::to_string(i));

        // A condition with a single output pin is reported too, as the absent false output has no
        // connections.
        if (kind == 6)
            for (size_t i = 0; i < 2; ++i)
                if (connections(out, i) == 0)
                    report(id, "dead-end",
                           std::string("the condition's ") + (i == 0 ? "true" : "false") +
                               " output leads nowhere: the reading stops there");
        if (kind == 1 && connections(out, 0) == 0)
            report(id, "dead-end", "the subchapter leads nowhere after its end: the reading stops there");
        // An `END` statement makes the missing connection intended. Kind 8 is held to this rule
        // only if it has output pins at all.
        if ((kind == 4 || kind == 5 || (kind == 8 && !out.empty())) && connections(out, 0) == 0 && !ends(p))
            report(id, "dead-end", "nothing follows it: the reading stops there");
        // The chapter's own entry fragment is the one object of kind 0 expected here.
        if (kind == 0 && id != chapter.entryId)
            report(id, "nested-chapter",
                   "a flow fragment inside chapter " + std::to_string(chapter.number) +
                       ": the reader takes entering it for a chapter's start and leaving it for its end");
    }

    // True if any statement of the expression is `END`, wherever it stands among them.
    static bool ends(const json& p) {
        for (auto& s : statements(jsonText(p, "Expression")))
            if (statementKeyword(s) == "END") return true;
        return false;
    }

    // Shared ids are tested first, since they can be reached from every chapter. From chapter 2, a
    // target that `chapterOf_` places in chapter 3 is reported, and so is one found in neither
    // table.
    void target(const std::string& from, const std::string& to, int chapter) {
        if (shared_.count(to)) return;
        auto it = chapterOf_.find(to);
        if (it == chapterOf_.end())
            report(from, "connections", "a connection leads to " + to + ", which the book does not hold");
        else if (it->second != chapter)
            report(from, "connections",
                   "a connection leads to " + to + " in chapter " + std::to_string(it->second) +
                       ": a chapter's flow reaches only its own objects");
    }

    // A language with no string file and a file without the key give the same message, once for
    // each language. Only the key's presence counts: an empty text under it passes.
    void sharedNames() {
        for (auto& o : jsonList(compiled_.base, "SharedObjs")) {
            const json& p = jsonObject(o, "Properties");
            std::string key = jsonText(p, "DisplayName");
            if (key.empty()) continue;
            for (auto& language : book_.languages) {
                auto file = compiled_.sharedStrings.find(language.englishName);
                if (file == compiled_.sharedStrings.end() || !jsonObject(file->second, "Data").contains(key))
                    report(jsonText(p, "Id"), "strings",
                           "string \"" + key + "\" is missing from " + language.englishName);
            }
        }
    }

    const Book& book_;
    const CompiledBook& compiled_;
    std::set<std::string> shared_;
    std::map<std::string, int> chapterOf_;
    Diagnostics out_;
};

} // namespace

Diagnostics checkLinks(const Book& book, const CompiledBook& compiled) {
    return LinkChecker(book, compiled).run();
}

} // namespace bookc
