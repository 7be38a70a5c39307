#include "tools/bookc/Reachability.h"

#include "tools/bookc/Script.h"

#include <map>
#include <vector>

namespace bookc {

Reachable reachableFrom(const nlohmann::ordered_json& flow, const std::string& entryId) {
    using json = nlohmann::ordered_json;
    std::map<std::string, const json*> objects;
    for (auto& o : flow["Objects"])
        objects[o["Properties"]["Id"].get<std::string>()] = &o;

    auto targets = [](const json& pins, size_t index) {
        std::vector<std::string> out;
        if (pins.is_array() && pins.size() > index && pins[index].contains("Connections"))
            for (auto& c : pins[index]["Connections"])
                out.push_back(c["Target"]);
        return out;
    };

    Reachable result;
    std::vector<std::string> work{entryId};
    while (!work.empty()) {
        std::string id = work.back();
        work.pop_back();
        auto found = objects.find(id);
        if (found == objects.end() || !result.objects.insert(id).second) continue;
        const json& o = *found->second;
        const json& p = o["Properties"];
        int etype = o["EType"];
        if (etype == 4) result.fragments.insert(id);

        std::vector<std::string> next;
        if (etype == 0 || etype == 1)
            next = targets(p["InputPins"], 0);
        else if (etype == 6) {
            next = targets(p["OutputPins"], 0);
            auto no = targets(p["OutputPins"], 1);
            next.insert(next.end(), no.begin(), no.end());
        } else if (etype == 7)
            next = {p["Target"].get<std::string>()};
        else if (etype == 5) {
            bool ends = false;
            for (auto& s : statements(p["Expression"])) {
                std::string keyword = statementKeyword(s);
                if (keyword == "END") ends = true;
                if (keyword == "END" || keyword == "Actions.OpenWardrobe")
                    break; // later statements do not run
            }
            if (!ends) next = targets(p["OutputPins"], 0);
        } else
            next = targets(p["OutputPins"], 0);

        std::string parent = p["Parent"];
        for (auto& t : next) {
            if (t != parent || etype == 7) {
                work.push_back(t);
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
            if (target != objects.end() && (*target->second)["EType"] == 0)
                result.endsChapter = true;
            else
                work.push_back(after[0]);
        }
    }
    return result;
}

} // namespace bookc
