// The chapter flow reader with the flow player: any flow file is read or refused, and a
// read one is walked as the reading session walks it (every object moved on from at once)
// until it pauses, ends, fails a lookup or is stopped as a loop.
#include "story/AJFlowPlayer.h"
#include "story/BookFiles.h"

#include "engine/base/Log.h"

#include <cstdint>
#include <string_view>

namespace {

class Host : public IFlowPlayerHost {
  public:
    int ends = 0;
    void EndCurrentChapter() override { ++ends; }
    std::string GetBookID() const override { return "Fuzz"; }
    int GetCurrentChapterN() const override { return 1; }
    std::string GetCurrentChapterVersion() const override { return ""; }
    std::optional<KarmaIndicator> GetKarmaIndicator() const override { return std::nullopt; }
    bool IsRewardButtonMarked() const override { return false; }
    float GetCostRewardButtonChoise() const override { return 1; }
    void ClearRewardButtonMark() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::log::Capture quiet;
    auto flow = ReadChapterFlow(std::string_view(reinterpret_cast<const char*>(data), size));
    quiet.clear();
    if (!flow) return 0;
    BookContentFiles book;
    book.ChapterFlow = std::move(*flow);
    Host host;
    AJFlowPlayer player{{&book, nullptr, nullptr, nullptr}};
    int taps = 0;
    try {
        player.Init(
            "Fuzz", &host,
            [&](const AJObjRef& o) {
                // A line waits for a tap; everything else moves on at once, as the session does.
                if (o->EType == AJType::DialogueFragment && ++taps > 64) return;
                player.Play(o->EType == AJType::Condition ? taps % 2 : 0);
            },
            {}, {});
        player.LoadChapterObjects();
        if (!book.ChapterFlow.Objects.empty() && book.ChapterFlow.Objects.front())
            player.Load(book.ChapterFlow.Objects.front()->Properties.Id);
    } catch (const std::exception&) {
        // Lookup and content errors are what a broken flow gives.
    }
    quiet.clear();
    return 0;
}
