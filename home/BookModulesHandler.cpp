/*
 * Builds the home's genre shelves one at a time and fills each with its title and row of covers.
 * StartInstallation runs the installing routine on the UIManager, and that routine calls
 * InstallAModule per genre. The static wasShown paces it: InstallAModule clears it, and the action
 * that SetValues adds to PostShowAction sets it again. Heights flow upwards, from the first
 * cover's size to the row element and then to the wrapper box.
 */
#include "home/BookModulesHandler.h"

#include "engine/core/Engine.h"
#include "engine/ui/LayoutGroups.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"
#include "home/CoverBookHandler.h"
#include "home/UIManager.h"
#include "story/FullBookInfo.h"
#include "story/ServerManager.h"

namespace {

// The last shelf has finished its entry, or is gone without finishing it (a clear or reset
// destroyed it mid-slide): either way the next one may start.
bool previousDone(const engine::Ref<BookModulesHandler>& last) {
    return BookModulesHandler::wasShown || !last;
}

} // namespace

void BookModulesHandler::ResetForTests() {
    // Starts as true so that the first shelf has nothing to wait for.
    wasShown = true;
    scroll = nullptr;
    scrollingCouratine = {};
    lastInstalled_ = nullptr;
    installation_ = {};
}

void BookModulesHandler::StartInstallation(engine::Object* parent) {
    UIManager* manager = UIManager::IsExist() ? UIManager::Instance() : nullptr;
    if (!manager) return;
    // A second installation (after a reset) replaces the first, so shelves are never doubled.
    if (installation_.running()) manager->stopRoutine(installation_);
    installation_ = manager->startRoutine(InstallAllModulesCouratine(engine::Ref<engine::Object>(parent)));
}

engine::Routine BookModulesHandler::InstallAllModulesCouratine(engine::Ref<engine::Object> parent) {
    UIManager* manager = UIManager::IsExist() ? UIManager::Instance() : nullptr;
    if (!manager || !parent) co_return;
    engine::Object* viewport = parent->parent();
    engine::Object* view = viewport ? viewport->parent() : nullptr;
    scroll = view ? view->getComponent<ScrollRectEx>() : nullptr;

    engine::RoutineHandle previous = scrollingCouratine;
    scrollingCouratine = manager->startRoutine(
        UIManager::Scrolling(engine::Ref<engine::ScrollView>(scroll.get()), previous, 0));

    // A shelf from a stopped installation may still be sliding in, so the cover list is emptied
    // after that one is done.
    co_await engine::waitUntil([] { return previousDone(lastInstalled_); });
    CoverBookHandler::AllCoverBooks.clear();

    // A copy, because the routine is suspended between shelves and the catalogue data could change
    // meanwhile.
    const std::vector<ServerGenreData> genres = ServerManager::JsonData.Genres;
    for (const ServerGenreData& genre : genres) {
        co_await engine::waitUntil([] { return previousDone(lastInstalled_); });
        // The parent can be destroyed during the wait, so it is tested again before use.
        if (!parent) co_return;
        InstallAModule(parent.get(), genre);
    }

    if (UIManager* m = UIManager::IsExist() ? UIManager::Instance() : nullptr) {
        // The downward scroll is stopped first, or two routines would move the same view. This
        // happens once the last shelf is placed, without waiting for its entry to finish.
        if (scrollingCouratine.running()) m->stopRoutine(scrollingCouratine);
        scrollingCouratine =
            m->startRoutine(UIManager::Scrolling(engine::Ref<engine::ScrollView>(scroll.get()), {}, 1));
    }
}

std::pair<engine::LayoutElement*, BookModulesHandler*>
BookModulesHandler::InstallAModule(engine::Object* parent, const ServerGenreData& genre) {
    wasShown = false;
    auto [box, unit] = PrefabFactory::CreateUnitInsideBox(UIUnitsNames::BookModule, parent);
    auto* shelf = dynamic_cast<BookModulesHandler*>(unit);
    if (!shelf) {
        // Without this the next wait could hang, as no shelf exists to set the flag.
        wasShown = true;
        OwnDebug::LogError("The BookModule template carries no shelf");
        return {box, nullptr};
    }
    lastInstalled_ = shelf;
    if (engine::TextElement* title = shelf->genresNameText.get()) title->setText(genre.ID);
    // Must be set before SetValues, since UpdateWrapperHeight does nothing without the box.
    shelf->moduleInBox = {box, shelf};
    shelf->toDestroyParentOnHide = true;
    shelf->SetValues(genre);
    return {box, shelf};
}

Page* BookModulesHandler::SetValues(const std::any& data) {
    const auto* genre = std::any_cast<ServerGenreData>(&data);
    // The cast needs exactly a ServerGenreData in the std::any; another type or an empty value
    // throws.
    if (!genre) throw std::runtime_error("ServerGenreData for BookModule is Null!");

    if (engine::TextElement* title = genresNameText.get())
        title->setText(Localiz::G("GenreName_" + genre->ID));
    PostShowAction.add(*this, [](Page*) { wasShown = true; });
    UpdateWrapperHeight();

    if (ScrollRectEx* row = scrollRectEx.get(); row && row->content()) {
        std::vector<std::string> books;
        // Books that are not available, and ids containing "NewBookSoon", get no place in the row.
        for (const std::string& id : genre->Books)
            if (id.find("NewBookSoon") == std::string::npos && FullBookInfo::GetAvilableBookInfo(id))
                books.push_back(id);
        if (const auto first = rowWindow_.reset(*row, std::move(books))) SetPreferedHeight(first->y, true);
    }

    engine::Object* box = object().parent();
    engine::Object* shelves = box ? box->parent() : nullptr;
    const size_t count = shelves ? shelves->childCount() : 0;
    // The count already includes this shelf's own box, so the first shelf uses RIGHT, the second
    // LEFT, and so on alternately.
    EntryDirection = count % 2 == 1 ? ::DirectionEnum::RIGHT : ::DirectionEnum::LEFT;
    Show();
    return this;
}

void BookModulesHandler::SetPreferedHeight(float height, bool toSet) {
    if (layoutElements.size() > 1)
        if (engine::LayoutElement* row = layoutElements[1].get()) row->setPreferredHeight(height);
    UpdateWrapperHeight();
    preferedHeightSet = toSet;
}

void BookModulesHandler::UpdateWrapperHeight() {
    engine::LayoutElement* box = moduleInBox.first.get();
    if (!box) return;
    float total = 0;
    if (auto* group = getComponent<engine::VerticalLayoutGroup>()) total += group->spacing();
    // A title of 80 and a row of 550 with spacing 20 give 650. Negative preferred heights count as
    // 0.
    for (const engine::Ref<engine::LayoutElement>& e : layoutElements)
        if (engine::LayoutElement* element = e.get()) total += std::max(0.f, element->preferredHeight());
    box->setPreferredHeight(total);
}

engine::Routine BookModulesHandler::Scrolling(float end) {
    return UIManager::Scrolling(engine::Ref<engine::ScrollView>(scroll.get()), {}, end);
}
