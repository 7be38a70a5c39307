/*
 * Walks a chapter's flow graph by object id, either to collect what an entry leads to or to find
 * loops that never wait for the reader. Both walks first index the objects by id and then ask one
 * function for the ids that follow an object, so the rules for pins, jumps, "END" and leaving a
 * container are kept in a single place. The index holds pointers into the caller's JSON, which
 * must stay alive and unchanged during a walk.
 */
#include "tools/bookc/Reachability.h"

#include "tools/bookc/Script.h"

#include <map>
#include <vector>

namespace bookc {

namespace {

using json = nlohmann::ordered_json;
using ObjectIndex = std::map<std::string, const json*>;

ObjectIndex indexOf(const json& flow) {
    ObjectIndex objects;
    // Of two objects with the same Id, the later one replaces the earlier in the index.
    for (auto& o : flow["Objects"])
        objects[o["Properties"]["Id"].get<std::string>()] = &o;
    return objects;
}

std::vector<std::string> targets(const json& pins, size_t index) {
    // A pin list that is no array, an index past its end and a pin without Connections all give an
    // empty list, so callers need no special case for a dead end.
    std::vector<std::string> out;
    if (pins.is_array() && pins.size() > index && pins[index].contains("Connections"))
        for (auto& c : pins[index]["Connections"])
            out.push_back(c["Target"]);
    return out;
}

// What the reader moves on to from an object, every branch taken; `endsChapter` is set when
// a path leaves the chapter there.
struct Next {
    std::vector<std::string> ids;
    bool endsChapter = false;
    bool pauses = false; // a line, an option, or a wardrobe shown: the reader waits there
};

Next nextOf(const ObjectIndex& objects, const json& o) {
    const json& p = o["Properties"];
    int etype = o["EType"];
    Next result;
    std::vector<std::string> next;
    if (etype == 4) result.pauses = true;
    if (etype == 0 || etype == 1)
        next = targets(p["InputPins"], 0);
    else if (etype == 6) {
        next = targets(p["OutputPins"], 0);
        // Pin 0 and pin 1 are both followed, because the walk must cover either outcome of the
        // condition.
        auto no = targets(p["OutputPins"], 1);
        next.insert(next.end(), no.begin(), no.end());
    } else if (etype == 7)
        next = {p["Target"].get<std::string>()};
    else if (etype == 5) {
        bool ends = false;
        for (auto& s : statements(p["Expression"])) {
            std::string keyword = statementKeyword(s);
            if (keyword == "END") ends = true;
            if (keyword == "Actions.OpenWardrobe") result.pauses = true;
            if (keyword == "END" || keyword == "Actions.OpenWardrobe") break; // later statements do not run
        }
        if (!ends) next = targets(p["OutputPins"], 0);
    } else
        next = targets(p["OutputPins"], 0);

    std::string parent = p["Parent"];
    for (auto& t : next) {
        // An edge to the parent means leaving the container, except from a jump, which goes to the
        // very object it names.
        if (t != parent || etype == 7) {
            result.ids.push_back(t);
            continue;
        }
        // Leaving a container: a subchapter goes on to what follows it, the chapter ends.
        auto holder = objects.find(t);
        if (holder == objects.end()) continue;
        const json& container = *holder->second;
        if (container["EType"] != 1) {
            result.endsChapter = true;
            continue;
        }
        auto after = targets(container["Properties"]["OutputPins"], 0);
        if (after.empty()) continue;
        auto target = objects.find(after[0]);
        // Only the first connection after the subchapter counts; if it leads to an EType 0 object,
        // the path has left the chapter.
        if (target != objects.end() && (*target->second)["EType"] == 0)
            result.endsChapter = true;
        else
            result.ids.push_back(after[0]);
    }
    return result;
}

} // namespace

Reachable reachableFrom(const nlohmann::ordered_json& flow, const std::string& entryId) {
    const ObjectIndex objects = indexOf(flow);
    Reachable result;
    std::vector<std::string> work{entryId};
    while (!work.empty()) {
        std::string id = work.back();
        work.pop_back();
        auto found = objects.find(id);
        // insert().second is false for an id seen before, which is what ends the walk on a cyclic
        // graph. Ids that are not in the index are dropped here too.
        if (found == objects.end() || !result.objects.insert(id).second) continue;
        const json& o = *found->second;
        if (o["EType"] == 4) result.fragments.insert(id);
        Next next = nextOf(objects, o);
        if (next.endsChapter) result.endsChapter = true;
        work.insert(work.end(), next.ids.begin(), next.ids.end());
    }
    return result;
}

std::vector<std::vector<std::string>> neverPausingLoops(const nlohmann::ordered_json& flow) {
    const ObjectIndex objects = indexOf(flow);
    // Depth-first over the objects the reader passes without waiting; an edge back to an
    // object still on the path closes a loop.
    enum class Mark { New, OnPath, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::vector<std::string>> loops;
    struct Frame {
        std::string id;
        std::vector<std::string> next;
        size_t at = 0;
    };
    for (const auto& [start, object] : objects) {
        // operator[] creates a missing mark with value 0, which is Mark::New as long as that
        // enumerator stays first.
        if (marks[start] != Mark::New) continue;
        std::vector<Frame> path;
        auto enter = [&](const std::string& id) {
            const Next next = nextOf(objects, *objects.at(id));
            marks[id] = Mark::OnPath;
            // A pausing object gets no successors, so it is finished at once and no loop can pass
            // through it.
            path.push_back({id, next.pauses ? std::vector<std::string>{} : next.ids, 0});
        };
        enter(start);
        while (!path.empty()) {
            Frame& top = path.back();
            if (top.at == top.next.size()) {
                marks[top.id] = Mark::Done;
                path.pop_back();
                continue;
            }
            // Copied, because enter() pushes onto `path` and may move the frames; `top` must not
            // be used after that call.
            const std::string id = top.next[top.at++];
            if (!objects.count(id)) continue;
            const Mark mark = marks[id];
            if (mark == Mark::New) {
                enter(id);
            } else if (mark == Mark::OnPath) {
                std::vector<std::string> loop;
                bool in = false;
                // The loop is the tail of the path from `id` on: with A, B, C on the path and an
                // edge from C to B, it is B, C.
                for (const Frame& f : path) {
                    if (f.id == id) in = true;
                    if (in) loop.push_back(f.id);
                }
                loops.push_back(std::move(loop));
            }
        }
    }
    return loops;
}

} // namespace bookc
