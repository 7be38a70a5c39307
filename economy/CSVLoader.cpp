#include "economy/CSVLoader.h"

#include "economy/RewardsLinks.h"
#include "economy/SlotsManager.h"
#include "engine/base/TextUtil.h"
#include "engine/net/UrlEncoding.h"
#include "engine/netawait/HttpAwait.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"
#include "foundation/WaitingPopUpHandler.h"

#include <charconv>
#include <optional>

namespace {

std::optional<int> ParseInt(std::string_view text) {
    text = engine::text::trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<SlotTableСolumn> ParseColumn(std::string_view text) {
    static const char* const names[] = {"N",        "Slot1",   "Slot2",    "Slot3",
                                        "TicketX1", "HeartX1", "TicketX5", "HeartX5"};
    text = engine::text::trim(text);
    for (int i = 0; i < 8; ++i)
        if (text == names[i]) return static_cast<SlotTableСolumn>(i);
    return std::nullopt;
}

SlotSymbol ParseSymbol(std::string_view text) {
    text = engine::text::trim(text);
    if (text == "Heart") return SlotSymbol::Heart;
    if (text == "Ticket") return SlotSymbol::Ticket;
    if (text == "None") return SlotSymbol::None;
    return SlotSymbol::Joker; // "Joker" and anything that is not a symbol
}

EShopSection ParseSection(std::string_view text) {
    text = engine::text::trim(text);
    if (text == "Hearts") return EShopSection::Hearts;
    if (text == "Tickets") return EShopSection::Tickets;
    if (text == "MixedPacks") return EShopSection::MixedPacks;
    if (text == "Offers") return EShopSection::Offers;
    return EShopSection::VIP;
}

// "a-b" as two integers; a part that is not one reads 0.
std::array<int, 2> ParseRange(const std::string& cell) {
    const std::vector<std::string> parts = engine::text::split(cell, '-');
    std::array<int, 2> range{0, 0};
    for (size_t i = 0; i < 2 && i < parts.size(); ++i)
        range[i] = ParseInt(parts[i]).value_or(0);
    return range;
}

SpeenPrice ParsePrice(const std::string& cell) {
    const std::vector<std::string> parts = engine::text::split(cell, '-');
    SpeenPrice price;
    if (!parts.empty()) price.value = ParseInt(parts[0]).value_or(0);
    if (parts.size() > 1) price.shopSection = ParseSection(parts[1]);
    return price;
}

void HideWaitingPopUp() {
    if (WaitingPopUpHandler* waiting = WaitingPopUpHandler::waitingPopUp.get()) waiting->Hide();
}

} // namespace

std::string CSVLoader::ServiceAddress() {
    std::string address = RewardsLinks::sheetServiceUrl;
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

void CSVLoader::DownloadTable(const std::string& sheetId) {
    startRoutine(DownloadRawCvsTable(ServiceAddress() +
                                     engine::text::replaceAll(urlPath, "*", engine::percentEncode(sheetId))));
}

engine::Routine CSVLoader::DownloadRawCvsTable(std::string actualUrl) {
    WaitingPopUpHandler::CreateWaitingPopUp(AnimationType::Loader, PrefabFactory::parentPopUp());
    if (!RewardsLinks::http) {
        OwnDebug::LogError("CSVLoader: no web client");
        object().setActive(false);
        HideWaitingPopUp();
        co_return;
    }
    engine::HttpRequest request;
    request.url = actualUrl;
    engine::HttpCall call(*RewardsLinks::http, std::move(request));
    const engine::HttpResponse& reply = co_await call;
    if (reply.ok()) {
        if (_debug) {
            OwnDebug::Log("Successful download");
            OwnDebug::Log(reply.body);
        }
        ProsessCSV(reply.body);
        co_await engine::nextFrame();
        co_return;
    }
    OwnDebug::LogError(reply.error.empty() ? std::string("CSVLoader: download failed") : reply.error);
    engine::Ref<engine::Object> self = &object();
    HideWaitingPopUp();
    if (engine::Object* o = self.get()) o->setActive(false);
}

void CSVLoader::ProsessCSV(const std::string& csv) {
    SlotTableDataList = {};
    for (const std::string& line : engine::text::split(csv, GetPlatformSpecificLineEnd())) {
        if (line.find("End") != std::string::npos) break;
        if (line.find('#') != std::string::npos) continue;
        const std::vector<std::string> cells = engine::text::split(line, ',');
        if (line.find("Slot1") != std::string::npos)
            CreateColumnDic(cells);
        else if (line.find("RangeData") != std::string::npos)
            ProsessRangeData(cells);
        else if (!tableColumnsDic.empty())
            SlotTableDataList.push_back(MainTableDataProsess(cells));
        // A row before the header has no columns to be read by: it is dropped.
    }
    if (SlotsManager* slots = object().getComponent<SlotsManager>()) slots->FillDataFromCSV();
    HideWaitingPopUp();
}

void CSVLoader::CreateColumnDic(const std::vector<std::string>& cells) {
    tableColumnsDic = {{SlotTableСolumn::N, 0}};
    for (int i = 1; i <= 7 && i < static_cast<int>(cells.size()); ++i)
        if (auto column = ParseColumn(cells[static_cast<size_t>(i)])) tableColumnsDic[*column] = i;
}

std::string CSVLoader::Cell(const std::vector<std::string>& cells, SlotTableСolumn column) const {
    auto it = tableColumnsDic.find(column);
    if (it == tableColumnsDic.end() || it->second < 0 || it->second >= static_cast<int>(cells.size()))
        return {};
    return cells[static_cast<size_t>(it->second)];
}

void CSVLoader::ProsessRangeData(const std::vector<std::string>& cells) {
    RangeValues values;
    values.rotationCyclesRange = {3, 9};
    values.jokerWinsRange = ParseRange(Cell(cells, SlotTableСolumn::Slot1));
    values.ticketsWinsRange = ParseRange(Cell(cells, SlotTableСolumn::Slot2));
    values.heartsWinsRange = ParseRange(Cell(cells, SlotTableСolumn::Slot3));
    values.speenPriceX1 = ParsePrice(Cell(cells, SlotTableСolumn::HeartX1));
    values.speenPriceX5 = ParsePrice(Cell(cells, SlotTableСolumn::TicketX5));
    SlotsManager::RangeValues = values;
}

SlotTableData CSVLoader::MainTableDataProsess(const std::vector<std::string>& cells) const {
    auto amount = [&](SlotTableСolumn column) { return ParseInt(Cell(cells, column)).value_or(0); };
    SlotTableData row;
    row.combination = {ParseSymbol(Cell(cells, SlotTableСolumn::Slot1)),
                       ParseSymbol(Cell(cells, SlotTableСolumn::Slot2)),
                       ParseSymbol(Cell(cells, SlotTableСolumn::Slot3))};
    row.rewards = {
        SlotReward(SlotSymbol::Ticket, amount(SlotTableСolumn::TicketX1), amount(SlotTableСolumn::TicketX5)),
        SlotReward(SlotSymbol::Heart, amount(SlotTableСolumn::HeartX1), amount(SlotTableСolumn::HeartX5))};
    return row;
}
