#pragma once
// The slot pay table's loader, a component beside the slot machine on its page: downloads
// the sheet's CSV export under a waiting pop-up, parses it into the process-wide rows and
// ranges, then fills the page's price labels. A failed download switches the page off and
// keeps the previous table. A sheet is checked whole before use (a header naming the seven
// columns first, one range line with two currency prices, rows of three symbols and whole
// rewards of at least 0, every line as long as the header): one that fails is refused whole,
// logged with its line, and the last good table stays.
#include "economy/SlotRecords.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class CSVLoader : public engine::Component {
  public:
    bool _debug = false;
    // The export address after the spreadsheet service's address; "*" is the document id.
    static constexpr const char* urlPath = "/spreadsheets/d/*/export?format=csv";
    std::map<SlotTableСolumn, int> tableColumnsDic;
    static inline std::vector<SlotTableData> SlotTableDataList;

    // The spreadsheet service's address (a setting; no trailing "/").
    static std::string ServiceAddress();
    void DownloadTable(const std::string& sheetId);
    engine::Routine DownloadRawCvsTable(std::string actualUrl);
    // Answers whether the sheet was taken.
    bool ProsessCSV(const std::string& csv);
    // False, with no map, unless cells 1 to 7 are the seven column names, each once.
    bool CreateColumnDic(const std::vector<std::string>& cells);
    std::optional<RangeValues> ProsessRangeData(const std::vector<std::string>& cells) const;
    std::optional<SlotTableData> MainTableDataProsess(const std::vector<std::string>& cells) const;
    static char GetPlatformSpecificLineEnd() { return '\n'; }

    template <class V> void fields(V& v) { v("_debug", _debug); }

  private:
    static constexpr size_t ColumnCount = 8; // N and the seven named columns
    // Replaces the table and the ranges only when the whole sheet reads; else `refusal`.
    bool ReadTable(const std::string& csv, std::string& refusal);
    // The cell of a column; empty when the header did not name it or the line is short.
    std::string Cell(const std::vector<std::string>& cells, SlotTableСolumn column) const;
};

ENGINE_REGISTER_COMPONENT(CSVLoader, engine::Component, "CSVLoader");
