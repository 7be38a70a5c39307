#include "reading/ReadingScreenFactory.h"

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "foundation/Getter.h"
#include "foundation/OwnDebug.h"
#include "reading/ReadingLayoutFixes.h"
#include "reading/UIBookInfo.h"
#include "story/FullBookInfo.h"

#include <map>
#include <memory>

namespace {

// The screen templates, read once per engine (a new engine stands for a new process).
const engine::Template* ScreenTemplate(const std::string& path) {
    static std::map<std::string, std::shared_ptr<engine::Template>> cache;
    static uint32_t loadedFor = 0;
    if (UIResourceFolders::EngineChanged(loadedFor)) cache.clear();
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    const engine::Resources* resources = UIResourceFolders::resources;
    const engine::ResourceEntry* entry = resources ? resources->findByPath(path, engine::AssetKind::Template) : nullptr;
    if (!entry) entry = resources ? resources->findTemplate(path) : nullptr;
    if (!entry) {
        OwnDebug::LogError("Prefab " + path + " not found!");
        return nullptr;
    }
    auto data = resources->readJson(*entry);
    if (!data) {
        OwnDebug::LogError("Template " + path + ": " + data.error());
        return nullptr;
    }
    auto parsed = engine::Template::fromJson(*data);
    if (!parsed) {
        OwnDebug::LogError("Template " + path + ": " + parsed.error());
        return nullptr;
    }
    auto shared = std::make_shared<engine::Template>(std::move(*parsed));
    cache[path] = shared;
    return shared.get();
}

// The facade's view of the screen: every call goes to the screen while it lives.
class ReadingScreenProxy : public IBookScreen {
  public:
    ReadingScreenProxy(UIBookInfo& screen, std::string bookId) : screen_(&screen), bookId_(std::move(bookId)) {}

    void Init(const std::string& bookId, BookController* dc) override {
        bookId_ = bookId;
        if (UIBookInfo* s = screen_.get()) s->Init(bookId, dc, true);
    }
    const std::string& GetBookID() const override { return bookId_; }
    void Show() override { call(&UIBookInfo::Show); }
    void Hide() override { call(&UIBookInfo::Hide); }
    void Destroy() override {
        UIBookInfo* s = screen_.get();
        if (!s) return;
        s->Destroy();
        engine::destroy(s->object());
    }
    void ClearDialogEntries() override { call(&UIBookInfo::ClearDialogEntries); }
    void SetCurrenciesValue(const std::vector<std::string>& list) override {
        if (UIBookInfo* s = screen_.get()) s->SetCurrenciesValue(list);
    }
    void ShowDialogueFragment(const std::string& name, const AJMetaCharacterData& character, EChEmotion emotion,
                              const std::string& text, bool choice) override {
        if (UIBookInfo* s = screen_.get()) s->ShowDialogueFragment(name, character, emotion, text, choice);
    }
    void ShowNotification(const std::string& text) override {
        if (UIBookInfo* s = screen_.get()) s->ShowNotification(text);
    }
    void UpdateTimer(int seconds) override {
        if (UIBookInfo* s = screen_.get()) s->UpdateTimer(seconds);
    }
    void BuildDialogEntries(const DialogChoice& choice) override {
        if (UIBookInfo* s = screen_.get()) s->BuildDialogEntries(choice);
    }
    void ChangleLocation(const std::string& locationAid, bool intro) override {
        if (UIBookInfo* s = screen_.get()) s->ChangleLocation(locationAid, intro);
    }
    void ShowConsequencesBlock() override { call(&UIBookInfo::ShowConsequencesBlock); }
    void HideConsequencesBlock() override { call(&UIBookInfo::HideConsequencesBlock); }
    void ShowIncreaseResourcesBlock(int resourceIndex, int value) override {
        if (UIBookInfo* s = screen_.get()) s->ShowIncreaseResourcesBlock(resourceIndex, value);
    }
    void ShowEndChapterWindow(bool isEndBook, bool reopen) override {
        if (UIBookInfo* s = screen_.get()) s->ShowEndChapterWindow(isEndBook, reopen);
    }
    void SkipChangeLocationWaitingWithDelay() override { call(&UIBookInfo::SkipChangeLocationWaitingWithDelay); }
    void ShowSubchapterDivider(std::function<void()> action) override {
        if (UIBookInfo* s = screen_.get()) s->ShowSubchapterDivider(std::move(action));
    }
    void UpdateKarmaState() override { call(&UIBookInfo::UpdateKarmaState); }
    void SetNextDFragKarmaNotice() override { call(&UIBookInfo::SetNextDFragKarmaNotice); }
    bool CheckFinalizationBuildingDialogFrag() override {
        UIBookInfo* s = screen_.get();
        return s && s->CheckFinalizationBuildingDialogFrag();
    }
    void BuildWardrobe(const std::vector<WardrobeEntry>& wardrobe) override {
        if (UIBookInfo* s = screen_.get()) s->BuildWardrobe(wardrobe);
    }
    void WardrobeClose() override { call(&UIBookInfo::WardrobeClose); }
    void InitIntroMode() override { call(&UIBookInfo::InitIntroMode); }
    void ShowChooseYourLook(ChooseLookModeE mode) override {
        if (UIBookInfo* s = screen_.get()) s->ShowChooseYourLook(mode);
    }
    void SetCustmizationChoices(int hair, int clothes, int race, int gender) override {
        if (UIBookInfo* s = screen_.get()) s->SetCustmizationChoices(hair, clothes, race, gender);
    }
    void SetUnsensoredNextButtonActive(bool active) override {
        if (UIBookInfo* s = screen_.get()) s->SetUnsensoredNextButtonActive(active);
    }
    void SetUnsensoredHideNextPanelActive(bool active) override {
        if (UIBookInfo* s = screen_.get()) s->SetUnsensoredHideNextPanelActive(active);
    }
    bool HasResourcePanel() const override {
        UIBookInfo* s = screen_.get();
        return s && s->HasResourcePanel();
    }
    void SetResourcePanelActive(bool active) override {
        if (UIBookInfo* s = screen_.get()) s->SetResourcePanelActive(active);
    }
    std::optional<KarmaIndicator> GetKarmaIndicator() const override {
        UIBookInfo* s = screen_.get();
        return s ? s->GetKarmaIndicator() : std::nullopt;
    }
    bool LockEscapeHandlerState() const override {
        UIBookInfo* s = screen_.get();
        return s && s->LockEscapeHandlerState();
    }

  private:
    void call(void (UIBookInfo::*method)()) {
        if (UIBookInfo* s = screen_.get()) (s->*method)();
    }

    engine::Ref<UIBookInfo> screen_;
    std::string bookId_;
};

} // namespace

std::string ReadingScreenTemplatePath(const std::string& bookId) {
    std::string path = "UI/StandartUI/StandartUI";
    if (FullBookInfo::IsFullGrowtHero(bookId)) path += "_2";
    return path;
}

std::unique_ptr<IBookScreen> BuildReadingScreen(const engine::Template& source, engine::Object* parent,
                                                const std::string& bookId) {
    engine::Object& root = engine::instantiate(source, parent);
    for (UIBookInfo* old : root.getComponents<UIBookInfo>())
        root.engine().destroy(*old);
    UIBookInfo& screen = root.addComponent<UIBookInfo>();
    UIBookInfo::Instance = &screen;
    return std::make_unique<ReadingScreenProxy>(screen, bookId);
}

UIController::ScreenFactory MakeReadingScreenFactory(engine::Ref<engine::Object> parent) {
    RegisterReadingComponents();
    return [parent](const std::string& bookId) -> std::unique_ptr<IBookScreen> {
        const engine::Template* source = ScreenTemplate(ReadingScreenTemplatePath(bookId));
        if (!source) return nullptr;
        return BuildReadingScreen(*source, parent.get(), bookId);
    };
}
