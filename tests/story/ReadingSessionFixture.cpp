/*
 * Builds a reading session without a window, sound device or network data, so tests can drive the
 * real controller. compileBook turns book text into content, and a Session then wires clock,
 * engine, settings, save system, controller and solver around it. Tests call open, tap through the
 * phrases and read the results from the headless screen and the recorded services. Catalogue and
 * some controller values are static, so a Session resets them when it is created. The content is
 * only borrowed and must outlive the Session.
 */
#include "ReadingSessionFixture.h"

#include "engine/audio/AudioClip.h"
#include "story/BookFiles.h"
#include "story/ServerManager.h"
#include "tools/bookc/BookTool.h"

#include <cstdint>
#include <stdexcept>

namespace sessiontest {

namespace {

// WAV fields are little-endian, so the low byte goes first whatever the host's byte order.
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t((v >> (8 * i)) & 0xFF));
}

// A tenth of a second of silence, 8 kHz mono 16-bit.
engine::AudioClipPtr tone(const std::string& name) {
    // 800 samples at 8000 per second last 0.1 s and take 1600 bytes at two bytes each.
    const uint32_t samples = 800, dataBytes = samples * 2;
    std::vector<uint8_t> wav = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus 1600 of
    // data.
    put32(wav, 36 + dataBytes);
    for (char c : std::string("WAVEfmt "))
        wav.push_back(uint8_t(c));
    // The format block: 16 bytes long, PCM, one channel, 8000 samples and 16000 bytes per second,
    // 2 bytes per frame, 16 bits per sample.
    put32(wav, 16);
    put16(wav, 1);
    put16(wav, 1);
    put32(wav, 8000);
    put32(wav, 16000);
    put16(wav, 2);
    put16(wav, 16);
    for (char c : std::string("data"))
        wav.push_back(uint8_t(c));
    put32(wav, dataBytes);
    // Zero samples are silence; the tests look at clip names and volumes, not at what is heard.
    wav.resize(wav.size() + dataBytes, 0);
    auto clip = engine::AudioClip::fromBytes(name, std::move(wav));
    if (!clip) throw std::runtime_error(clip.error());
    return *clip;
}

// Turns a failed Result into an exception naming the part that failed, so a broken test book stops
// the test with a message.
template <class T> T must(engine::Result<T> result, const char* what) {
    if (!result) throw std::runtime_error(std::string(what) + ": " + result.error());
    return std::move(result).value();
}

} // namespace

// Each compiled part is dumped to JSON text and parsed by the Read functions, so the content
// passes through the book readers instead of being filled in by hand. Only the English strings are
// loaded.
std::unique_ptr<BookFilesContent> compileBook(const std::string& body, const std::string& bookId) {
    const std::string source = "book " + bookId +
                               "\nlanguages en=English\nversions bin=1 preview=1 baseresources=1\n"
                               "preview BookName: Tiny\npreview BookDescription: A tiny book.\n" +
                               body;
    bookc::BuildResult built = bookc::buildSource(source, bookId + ".book");
    if (built.compiled.chapters.empty())
        throw std::runtime_error("the test book does not compile:\n" +
                                 bookc::joinDiagnostics(built.diagnostics));
    auto content = std::make_unique<BookFilesContent>();
    content->SetMeta(must(ReadBookMeta(built.compiled.meta.dump()), "meta"));
    content->Base = must(ReadBookBase(built.compiled.base.dump()), "base");
    content->Grid = must(ReadAssetGrid(built.compiled.grid.dump()), "grid");
    if (auto it = built.compiled.sharedStrings.find("English"); it != built.compiled.sharedStrings.end())
        content->SharedStrings = must(ReadBookStrings(it->second.dump()), "shared strings");
    for (const auto& chapter : built.compiled.chapters) {
        content->ChapterFlows.push_back(must(ReadChapterFlow(chapter.flow.dump()), "flow"));
        AJLocalizInJSONFile strings;
        if (auto it = chapter.strings.find("English"); it != chapter.strings.end())
            strings = must(ReadBookStrings(it->second.dump()), "strings");
        // Pushed even when the chapter has no English strings, so that ChapterStrings and
        // ChapterFlows keep matching indices.
        content->ChapterStrings.push_back(strings);
    }
    for (const char* mood : {"adventure", "romantic", "drama", "battle", "fear"})
        content->Music[mood] = tone(mood);
    for (const auto& location : content->GetMeta().Locations)
        if (!location.SoundIdleName.empty())
            content->Ambience[location.SoundIdleName] = tone(location.SoundIdleName);
    return content;
}

// Counts events that equal the name or start with the name and a colon. A longer event name that
// merely begins with the same letters does not count.
int RecordingServices::count(const std::string& name) const {
    int n = 0;
    for (const auto& event : events)
        n += event == name || event.rfind(name + ":", 0) == 0;
    return n;
}

int RecordingServices::soundCount(ReadingSound sound) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
}

// The order matters: the save system needs the open settings, and the controller needs the save
// system, content, services and solver before Init.
Session::Session(BookFilesContent& contentIn, SessionOptions options) : content(contentIn) {
    ServerManager::ResetCatalogue();
    BookController::currentChoiceEntryWithPrice.reset();
    BookController::InvisibleBookMode = false;
    engine = std::make_unique<engine::Engine>(&clock);
    settings.emplace(std::move(engine::StoredSettings::open(options.settingsPath).value()));
    SaveSystemLinks links;
    // Captures the options by value, because the parameter ends with the constructor while the
    // callback stays in the save system's links.
    links.catalogue = [options] {
        SaveCatalogueValues values;
        values.startAmountHearts = options.startHearts;
        values.startAmounTickets = options.startTickets;
        return values;
    };
    // The save system is initialised before the controller exists, hence the check.
    links.SyncCurrenciesValues = [this] {
        if (bc) bc->SyncCurrenciesValues();
    };
    sls = std::make_unique<SaveLoadSystem>(*settings, links);
    sls->Init();
    services.sls = sls.get();

    engine::Object& holder = engine->createObject("BookControllers");
    bc = &holder.addComponent<BookController>();
    if (options.withReader) {
        reader = &holder.addComponent<AIReader>();
        reader->bookController = bc;
    }
    solver = std::make_unique<BookLoadSolver>(*bc, sls.get());
    solver->timeSinceSceneLoad = [this] { return engine->time().timeSinceSceneLoad(); };
    content.loadSolver = solver.get();
    bc->Configure({sls.get(), &content, &services, solver.get()});
    bc->Init();
    bc->SeedRandom(7);
    // The factory hands ownership of the screen to its caller and keeps only a raw pointer for the
    // tests to look through.
    bc->UIC.screenFactory = [this](const std::string&) {
        auto screen = std::make_unique<HeadlessBookScreen>();
        screen->availableChapters = [this](const std::string&) { return content.ChapterCount(); };
        screen_ = screen.get();
        return screen;
    };
}

Session::~Session() {
    // The content belongs to the test and may serve another Session, so it must not keep a pointer
    // to this solver.
    content.loadSolver = nullptr;
    ServerManager::ResetCatalogue();
}

void Session::open() {
    bc->OpenBook(content.GetMeta().UniqueID, false);
    // If the intro is still open, it is finished with a fixed name and the clock runs until the
    // controller reports the end.
    if (!bc->isIntroModeFinished) {
        bc->SavePlayerName("Alex");
        bc->FinishIntroMode();
        clock.runUntil([this] { return bc->isIntroModeFinished; }, 10);
    }
}

// Two Continue calls make one tap; the tests count on a tap moving on by one phrase, as from
// "Three." to "Four.".
void Session::tap() {
    bc->Continue();
    bc->Continue();
}

// Looks before it taps, so text already showing needs no tap. After at most limit taps it checks
// once more and returns false instead of looping forever.
bool Session::tapUntil(const std::string& text, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (!screen().fragments.empty() && screen().fragments.back().text == text) return true;
        tap();
    }
    return !screen().fragments.empty() && screen().fragments.back().text == text;
}

const std::string& Session::lastText() const {
    // Static because the function returns a reference, which must stay valid when there is no
    // screen or no fragment yet.
    static const std::string none;
    return screen_ && !screen_->fragments.empty() ? screen_->fragments.back().text : none;
}

} // namespace sessiontest
