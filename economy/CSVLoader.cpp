/*
 * Turns a downloaded sheet into the slot machine's rows, ranges and prices. DownloadTable builds
 * the address and starts the routine, which hands a good reply to ProsessCSV; that one calls
 * ReadTable and then refreshes the labels. ReadTable needs the header first, because the column
 * map it fills is how the range line and the rows find their cells. Parsed values stay in locals
 * until the last line has passed, so the static table and ranges change together or not at all.
 */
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

// A whole number of at least 0, nothing else in the cell but blanks.
std::optional<int> ParseAmount(std::string_view text) {
    text = engine::text::trim(text);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed cell must be consumed: "12" gives 12, while "12x", "-5" and a number too
    // large for int are all refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

std::optional<SlotTableСolumn> ParseColumn(std::string_view text) {
    // The index is cast straight to the enum, so the order of these names must match the order of
    // its values.
    static const char* const names[] = {"N",        "Slot1",   "Slot2",    "Slot3",
                                        "TicketX1", "HeartX1", "TicketX5", "HeartX5"};
    text = engine::text::trim(text);
    // The bound 8 is the length of the names array and has to change with it.
    for (int i = 0; i < 8; ++i)
        if (text == names[i]) return static_cast<SlotTableСolumn>(i);
    return std::nullopt;
}

// The match is exact, including case: "joker" is not a symbol, and one such cell refuses the whole
// sheet.
std::optional<SlotSymbol> ParseSymbol(std::string_view text) {
    text = engine::text::trim(text);
    if (text == "Joker") return SlotSymbol::Joker;
    if (text == "Heart") return SlotSymbol::Heart;
    if (text == "Ticket") return SlotSymbol::Ticket;
    return std::nullopt;
}

// Only the two currencies can pay for a spin.
std::optional<EShopSection> ParseCurrency(std::string_view text) {
    text = engine::text::trim(text);
    if (text == "Hearts") return EShopSection::Hearts;
    if (text == "Tickets") return EShopSection::Tickets;
    return std::nullopt;
}

// "a-b": two whole numbers.
std::optional<std::array<int, 2>> ParseRange(const std::string& cell) {
    // "3-9" becomes {3, 9}; blanks around either number are allowed, since ParseAmount trims them.
    const std::vector<std::string> parts = engine::text::split(cell, '-');
    if (parts.size() != 2) return std::nullopt;
    auto from = ParseAmount(parts[0]), to = ParseAmount(parts[1]);
    if (!from || !to) return std::nullopt;
    return std::array<int, 2>{*from, *to};
}

// "amount-Section".
std::optional<SpeenPrice> ParsePrice(const std::string& cell) {
    const std::vector<std::string> parts = engine::text::split(cell, '-');
    if (parts.size() != 2) return std::nullopt;
    // "5-Tickets" reads as a price of 5 tickets; the amount comes first in the cell but second in
    // SpeenPrice.
    auto value = ParseAmount(parts[0]);
    auto section = ParseCurrency(parts[1]);
    if (!value || !section) return std::nullopt;
    return SpeenPrice{*section, *value};
}

void HideWaitingPopUp() {
    if (WaitingPopUpHandler* waiting = WaitingPopUpHandler::waitingPopUp.get()) waiting->Hide();
}

} // namespace

std::string CSVLoader::ServiceAddress() {
    std::string address = RewardsLinks::sheetServiceUrl;
    // urlPath begins with a slash, so trailing ones are removed here to keep the joined address
    // from having two.
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

void CSVLoader::DownloadTable(const std::string& sheetId) {
    // The id is percent-encoded before it replaces the "*", so a special character in it cannot
    // alter the shape of the address.
    startRoutine(DownloadRawCvsTable(ServiceAddress() +
                                     engine::text::replaceAll(urlPath, "*", engine::percentEncode(sheetId))));
}

// The address is taken by value: the coroutine keeps its own copy in its frame, while the caller's
// temporary string is gone as soon as DownloadTable returns. A reference would dangle across the
// await.
engine::Routine CSVLoader::DownloadRawCvsTable(std::string actualUrl) {
    // Each way out of the routine has to hide this pop-up: the two failures do it here, the
    // success path does it inside ProsessCSV.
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
    // A reply can fail without an error text, so a general message stands in for it.
    OwnDebug::LogError(reply.error.empty() ? std::string("CSVLoader: download failed") : reply.error);
    // The ref is taken before the pop-up is hidden and tested afterwards, so the page is switched
    // off only if it still exists.
    engine::Ref<engine::Object> self = &object();
    HideWaitingPopUp();
    if (engine::Object* o = self.get()) o->setActive(false);
}

// The labels are refilled and the pop-up is hidden whether or not the sheet was taken, so a
// refusal does not leave the player waiting.
bool CSVLoader::ProsessCSV(const std::string& csv) {
    std::string refusal;
    const bool taken = ReadTable(csv, refusal);
    // The ranges are set only by an accepted sheet, so their presence tells whether an earlier
    // table is there to fall back on.
    if (!taken)
        OwnDebug::LogError("CSVLoader: the pay table is refused, " + refusal +
                           (SlotsManager::RangeValues ? "; the last good table stays"
                                                      : "; the slot machine is unavailable"));
    if (SlotsManager* slots = object().getComponent<SlotsManager>()) slots->FillDataFromCSV();
    HideWaitingPopUp();
    return taken;
}

// Returns at the first bad line with the reason in refusal. The column map is cleared at the start
// and may be left partly used after a refusal, but the static table and ranges are written only at
// the very end.
bool CSVLoader::ReadTable(const std::string& csv, std::string& refusal) {
    tableColumnsDic.clear();
    std::optional<::RangeValues> ranges;
    std::vector<SlotTableData> rows;
    int number = 0;
    for (const std::string& line : engine::text::split(csv, GetPlatformSpecificLineEnd())) {
        // Counted before any line is skipped, so the number in the log matches the line in the
        // sheet, starting from 1.
        ++number;
        // These markers are searched for anywhere in the line, and "End" is tested first: a line
        // holding both "End" and "#" stops the reading instead of being skipped.
        if (line.find("End") != std::string::npos) break;
        if (line.find('#') != std::string::npos) continue;
        if (engine::text::trim(line).empty()) continue; // a blank line holds nothing
        // Returning false lets each check record its reason and leave ReadTable in one statement.
        auto refuse = [&](const char* why) {
            refusal =
                "line " + std::to_string(number) + ", " + why + ": " + std::string(engine::text::trim(line));
            return false;
        };
        const std::vector<std::string> cells = engine::text::split(line, ',');
        if (line.find("Slot1") != std::string::npos) {
            if (!tableColumnsDic.empty()) return refuse("a second header");
            if (!CreateColumnDic(cells)) return refuse("the header does not name the seven columns");
            continue;
        }
        // A filled map means the header has been read; without it no cell could be found by name.
        if (tableColumnsDic.empty()) return refuse("before the header");
        if (cells.size() < ColumnCount) return refuse("fewer cells than the header names");
        if (line.find("RangeData") != std::string::npos) {
            if (ranges) return refuse("a second range line");
            ranges = ProsessRangeData(cells);
            if (!ranges)
                return refuse("ranges and prices are not whole numbers of at least 0 and a currency");
            continue;
        }
        std::optional<SlotTableData> row = MainTableDataProsess(cells);
        if (!row) return refuse("symbols and rewards are not symbols and whole numbers of at least 0");
        rows.push_back(std::move(*row));
    }
    if (tableColumnsDic.empty())
        refusal = "no header line";
    else if (!ranges)
        refusal = "no range line";
    else if (rows.empty())
        refusal = "no rows";
    if (!refusal.empty()) return false;
    // Prices and rows always come from the same sheet.
    SlotTableDataList = std::move(rows);
    SlotsManager::RangeValues = *ranges;
    return true;
}

bool CSVLoader::CreateColumnDic(const std::vector<std::string>& cells) {
    // The first cell is taken as N whatever its text says, which is why the loop starts at 1.
    tableColumnsDic = {{SlotTableСolumn::N, 0}};
    for (int i = 1; i < static_cast<int>(ColumnCount); ++i) {
        std::optional<SlotTableСolumn> column;
        if (i < static_cast<int>(cells.size())) column = ParseColumn(cells[static_cast<size_t>(i)]);
        // Seven cells, none unknown, none repeated and none a second N, must be the seven names,
        // so their order in the sheet is free. With Slot2 before Slot1, the map holds Slot2 at 1
        // and Slot1 at 2.
        if (!column || tableColumnsDic.count(*column)) {
            tableColumnsDic.clear();
            return false;
        }
        tableColumnsDic[*column] = i;
    }
    return true;
}

std::string CSVLoader::Cell(const std::vector<std::string>& cells, SlotTableСolumn column) const {
    auto it = tableColumnsDic.find(column);
    if (it == tableColumnsDic.end() || it->second < 0 || it->second >= static_cast<int>(cells.size()))
        return {};
    return cells[static_cast<size_t>(it->second)];
}

// The range line borrows the columns of the reward rows: the slot columns hold the joker, ticket
// and heart ranges, HeartX1 the price of a single spin and TicketX5 that of five. One unreadable
// cell refuses the line.
std::optional<RangeValues> CSVLoader::ProsessRangeData(const std::vector<std::string>& cells) const {
    auto joker = ParseRange(Cell(cells, SlotTableСolumn::Slot1));
    auto tickets = ParseRange(Cell(cells, SlotTableСolumn::Slot2));
    auto hearts = ParseRange(Cell(cells, SlotTableСolumn::Slot3));
    auto x1 = ParsePrice(Cell(cells, SlotTableСolumn::HeartX1));
    auto x5 = ParsePrice(Cell(cells, SlotTableСolumn::TicketX5));
    if (!joker || !tickets || !hearts || !x1 || !x5) return std::nullopt;
    RangeValues values;
    // This range is fixed here and not read from the sheet.
    values.rotationCyclesRange = {3, 9};
    values.jokerWinsRange = *joker;
    values.ticketsWinsRange = *tickets;
    values.heartsWinsRange = *hearts;
    values.speenPriceX1 = *x1;
    values.speenPriceX5 = *x5;
    return values;
}

std::optional<SlotTableData> CSVLoader::MainTableDataProsess(const std::vector<std::string>& cells) const {
    SlotTableData row;
    // The order of this list is the order of the symbols in the combination.
    for (SlotTableСolumn column : {SlotTableСolumn::Slot1, SlotTableСolumn::Slot2, SlotTableСolumn::Slot3}) {
        std::optional<SlotSymbol> symbol = ParseSymbol(Cell(cells, column));
        if (!symbol) return std::nullopt;
        row.combination.push_back(*symbol);
    }
    auto ticketX1 = ParseAmount(Cell(cells, SlotTableСolumn::TicketX1));
    auto heartX1 = ParseAmount(Cell(cells, SlotTableСolumn::HeartX1));
    auto ticketX5 = ParseAmount(Cell(cells, SlotTableСolumn::TicketX5));
    auto heartX5 = ParseAmount(Cell(cells, SlotTableСolumn::HeartX5));
    if (!ticketX1 || !heartX1 || !ticketX5 || !heartX5) return std::nullopt;
    // Tickets come first and hearts second, each with its X1 and X5 amounts.
    row.rewards = {SlotReward(SlotSymbol::Ticket, *ticketX1, *ticketX5),
                   SlotReward(SlotSymbol::Heart, *heartX1, *heartX5)};
    return row;
}
