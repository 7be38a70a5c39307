#pragma once
// The localisation table packed with the app (resources/localisation/LocalizTable.json):
// one row per key, one text per language. Book texts have a table of the same shape with
// one text per id (`BookStrings`), which the game does not load: books bring their own
// string files.
#include <string>
#include <vector>

struct LocalizTableData {
    std::string id;
    std::string russian;
    std::string english;
    std::string spanish;
    std::string french;
    std::string deutsch;
    std::string polish;
    std::string portuguese;
    std::string japanese;
    std::string italian;
    std::string turkish;
    std::string indonesian;

    template <class V> void Fields(V& v) {
        v("id", id);
        v("russian", russian);
        v("english", english);
        v("spanish", spanish);
        v("french", french);
        v("deutsch", deutsch);
        v("polish", polish);
        v("portuguese", portuguese);
        v("japanese", japanese);
        v("italian", italian);
        v("turkish", turkish);
        v("indonesian", indonesian);
    }
};

struct LocalizTable {
    std::string sheetName;
    std::string worksheetName;
    std::vector<LocalizTableData> dataArray;

    template <class V> void Fields(V& v) {
        v("sheetName", sheetName);
        v("worksheetName", worksheetName);
        v("dataArray", dataArray);
    }
};

struct BookStringsData {
    std::string locaid;
    std::string text;

    template <class V> void Fields(V& v) {
        v("locaid", locaid);
        v("text", text);
    }
};

struct BookStrings {
    std::string sheetName;
    std::string worksheetName;
    std::vector<BookStringsData> dataArray;

    template <class V> void Fields(V& v) {
        v("sheetName", sheetName);
        v("worksheetName", worksheetName);
        v("dataArray", dataArray);
    }
};
