/*
 * Closes open outputs in two passes: the first maps the ids of objects of kind 0 and 1 to the
 * objects, the second gives the objects inside them their missing output pins and points
 * unconnected pins at the container.
 */
#include "tools/bookc/DeadEnds.h"

#include "tools/bookc/Ids.h"

#include <map>
#include <string>

namespace bookc {

using json = nlohmann::ordered_json;

void leaveDeadEnds(json& objects) {
    // The pointers stay valid because the second pass only grows pins inside objects and adds no
    // object to the array.
    std::map<std::string, json*> containers;
    for (auto& o : objects)
        if (o["EType"] == 0 || o["EType"] == 1) containers[o["Properties"]["Id"]] = &o;
    for (auto& o : objects) {
        int kind = o["EType"];
        json& p = o["Properties"];
        auto holder = containers.find(p["Parent"]);
        if (holder == containers.end() || kind == 0 || kind == 7) continue;
        json& pinsOut = p["OutputPins"];
        if (kind == 8 && pinsOut.empty()) continue; // a comment, not a step of the flow
        size_t needed = kind == 6 ? 2 : 1;
        std::string owner = p["Id"];
        while (pinsOut.size() < needed)
            pinsOut.push_back(json{{"Text", ""},
                                   {"Id", IdMaker::pinId(owner, "out" + std::to_string(pinsOut.size()))},
                                   {"Owner", owner},
                                   {"Connections", json::array()}});
        const json& container = holder->second->at("Properties");
        // The target pin stays empty when the container has no output pin.
        std::string exitPin =
            container["OutputPins"].empty() ? "" : container["OutputPins"][0].value("Id", "");
        for (size_t i = 0; i < needed; ++i)
            if (pinsOut[i]["Connections"].empty())
                pinsOut[i]["Connections"].push_back(
                    json{{"Label", ""}, {"TargetPin", exitPin}, {"Target", container["Id"]}});
    }
}

} // namespace bookc
