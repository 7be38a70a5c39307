#include "bench/table/Targets.h"

namespace benchtable {

const std::vector<Target>& targets() {
    static const std::vector<Target> list = {
        {"chapter_load/records", Goal::RatioToBaseline, 1.25, "chapter_load/nlohmann_tree", "", ""},
        {"chapter_load/nlohmann_tree", Goal::Info, 0, "", "", ""},
        {"chapter_load/records_and_object_table", Goal::Info, 0, "chapter_load/nlohmann_tree", "", ""},
        {"save/write_and_commit", Goal::TimeBelow, 2.0, "", "", ""},
        {"save/json_text", Goal::Info, 0, "", "", ""},
        {"save/commit", Goal::Info, 0, "", "", ""},
        {"save/cloud_payload", Goal::TimeNote, 1.0, "", "",
         "over 1 ms: must be computed off the frame of the save"},
        {"flow/player_walk", Goal::RateAbove, 1e6, "", "", ""},
        {"flow/player_play_only", Goal::Info, 0, "", "", ""},
        {"flow/reader_walk", Goal::RateAbove, 1e6, "", "",
         ""},
        {"frame/busy_menu", Goal::TimeBelow, 3.3, "", "", ""},
        {"frame/busy_menu_draw_calls_only", Goal::Info, 0, "", "", ""},
        {"frame/layout_unchanged", Goal::TimeBelow, 0.1, "", "", ""},
        {"startup/to_home/iterations:3/manual_time", Goal::TimeBelow, 300, "", "", "CPU of the loading work; peak must stay under 150 MB"},
    };
    return list;
}

} // namespace benchtable
