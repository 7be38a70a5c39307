/*
 * Holds the fixed list of performance goals that the summary table judges results against. The
 * list is built on the first call and handed out by reference afterwards. Names are compared
 * exactly with those in the reports, so suffixes such as "/iterations:20/manual_time" belong to
 * them and must change when a benchmark's settings do.
 */
#include "bench/table/Targets.h"

namespace benchtable {

const std::vector<Target>& targets() {
    // Shared by the rows that depend on an optional parser; a non-empty reason keeps a missing
    // result from counting as a miss.
    static const std::string noParser = "not built: the parser is not installed (scripts/install-deps)";
    // The fields are name, goal, limit, baseline, absent and note. What the limit means depends on
    // the goal: milliseconds for times, items a second for rates, megabytes for peaks, a factor
    // for ratios. A baseline must be the exact name of another benchmark, since it is looked up
    // among the results.
    static const std::vector<Target> list = {
        {"chapter_load/records", Goal::RatioToBaseline, 1.25, "chapter_load/nlohmann_tree", "", ""},
        {"chapter_load/nlohmann_tree", Goal::Info, 0, "", "", ""},
        {"chapter_load/records_and_object_table", Goal::Info, 0, "chapter_load/nlohmann_tree", "", ""},
        {"chapter_load/flow_records", Goal::RatioToBaseline, 1.0, "chapter_load/flow_rapidjson_document", "", ""},
        {"chapter_load/flow_rapidjson_document", Goal::Info, 0, "", noParser, ""},
        {"chapter_load/flow_simdjson_document", Goal::Info, 0, "chapter_load/flow_records", noParser, ""},
        {"save/write_and_commit", Goal::TimeBelow, 2.0, "", "", ""},
        {"save/json_text", Goal::Info, 0, "", "", ""},
        {"save/commit", Goal::Info, 0, "", "", ""},
        {"save/cloud_payload", Goal::TimeNote, 1.0, "", "",
         "over 1 ms: computed on the cloud save's worker thread"},
        {"save/frame_after_save/iterations:20/manual_time", Goal::TimeBelow, 0.1, "", "", ""},
        {"flow/player_walk", Goal::RateAbove, 1e6, "", "", ""},
        {"flow/player_play_only", Goal::Info, 0, "", "", ""},
        {"flow/reader_walk", Goal::RateAbove, 1.5e6, "", "", ""},
        {"frame/busy_menu", Goal::TimeBelow, 3.3, "", "", ""},
        {"frame/busy_menu_draw_calls_only", Goal::Info, 0, "", "", ""},
        {"frame/layout_unchanged", Goal::TimeBelow, 0.1, "", "", ""},
        {"reading_frame/typing_line", Goal::TimeBelow, 3.3, "", "", ""},
        {"reading_frame/typing_line_one_thread", Goal::TimeBelow, 8.0, "", "", ""},
        {"reading_frame/choice_menu", Goal::TimeBelow, 3.3, "", "", ""},
        {"reading_frame/choice_menu_one_thread", Goal::TimeBelow, 8.0, "", "", ""},
        {"startup/to_home/iterations:1/manual_time", Goal::TimeBelow, 80, "", "",
         "CPU of the loading work"},
        {"memory/to_home/iterations:1/manual_time", Goal::PeakBelow, 90, "", "", ""},
        {"memory/reading_session/iterations:1/manual_time", Goal::PeakBelow, 110, "", "", ""},
        {"scale/catalogue_parse", Goal::TimeBelow, 20, "", "", ""},
        {"scale/catalogue_home_first_frame/iterations:1/manual_time", Goal::TimeBelow, 100, "", "",
         "CPU of the loading work"},
        {"scale/catalogue_scroll_frame", Goal::TimeBelow, 3.3, "", "", ""},
        {"scale/chat_open", Goal::TimeBelow, 50, "", "", ""},
        {"scale/chat_scroll_frame", Goal::TimeBelow, 3.3, "", "", ""},
    };
    return list;
}

} // namespace benchtable
