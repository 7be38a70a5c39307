#pragma once
// The book files read from the bin and chapter bundles: the base file with the story
// variables and shared objects, a chapter's flow, and the string files.
#include "story/AJObj.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FlowTable;

struct AJVariable {
    std::string Variable; // the name inside the namespace
    std::string Type;     // "Integer" or "Boolean"
    std::string Value;    // initial value as text
    std::string Description;

    template <class V> void Fields(V& v) {
        v("Variable", Variable);
        v("Type", Type);
        v("Value", Value);
        v("Description", Description);
    }
};

struct AJNamespace {
    std::string Namespace;
    std::string Description;
    std::vector<AJVariable> Variables;

    template <class V> void Fields(V& v) {
        v("Namespace", Namespace);
        v("Description", Description);
        v("Variables", Variables);
    }
};

// "Bin/Base.json".
struct AJLinkerOutputBase {
    std::vector<AJNamespace> GlobalVariables;
    std::vector<AJObjPtr> SharedObjs; // added to every chapter's object table

    template <class V> void Fields(V& v) {
        v("GlobalVariables", GlobalVariables);
        v("SharedObjs", SharedObjs);
    }
};

// "Chapter{n}/Flow.json": the chapter's FlowFragment and everything inside it.
struct AJLinkerOutputChapterFlow {
    std::vector<AJObjPtr> Objects;
    // The object table players walk, built from these records on the first load (FlowTable).
    mutable std::shared_ptr<const FlowTable> ObjectTable;

    template <class V> void Fields(V& v) { v("Objects", Objects); }
};

// Shared and chapter string files: string key to text. A table is filled once (read from
// its file) and then only looked up: Find goes through a hash index made at its first call,
// as keys share long prefixes that ordered lookups compare again and again. A table that has
// grown since is indexed again; one changed otherwise must not be looked up.
struct AJLocalizInJSONFile {
    std::map<std::string, std::string> Data;

    AJLocalizInJSONFile() = default;
    AJLocalizInJSONFile(const AJLocalizInJSONFile& other) : Data(other.Data) {}
    AJLocalizInJSONFile(AJLocalizInJSONFile&& other) noexcept : Data(std::move(other.Data)) {}
    AJLocalizInJSONFile& operator=(const AJLocalizInJSONFile& other) {
        if (this != &other) Data = other.Data, dropIndexes();
        return *this;
    }
    AJLocalizInJSONFile& operator=(AJLocalizInJSONFile&& other) noexcept {
        Data = std::move(other.Data);
        dropIndexes();
        other.dropIndexes();
        return *this;
    }

    // The key's text, or null.
    const std::string* Find(std::string_view key) const;
    // The key's text in `first`, else in this table, or null: one lookup in an index of both
    // (a chapter's strings after the book's shared ones), made again when either table was
    // replaced or has grown since.
    const std::string* FindAfter(const AJLocalizInJSONFile& first, std::string_view key) const;
    // The state of the index FindAfter looks up in: a number that changes whenever the index
    // is made again, never the same for two indexes. Asked for at every line read.
    uint64_t MergedVersion(const AJLocalizInJSONFile& first) const {
        if (!mergedIsCurrent(first)) refreshMerged(first);
        return merged_.version;
    }

    template <class V> void Fields(V& v) { v("Data", Data); }

  private:
    void dropIndexes();

    mutable std::unordered_map<std::string_view, const std::string*> index_;
    // Never the same for two states of any tables: a merged index names the first table's.
    uint64_t stamp_ = nextStamp();
    static uint64_t nextStamp();
    struct Merged {
        uint64_t firstStamp = 0;
        size_t firstSize = 0, ownSize = 0;
        uint64_t version = 0;
        std::unordered_map<std::string_view, const std::string*> index;
    };
    mutable Merged merged_;
    bool mergedIsCurrent(const AJLocalizInJSONFile& first) const {
        return merged_.firstStamp == first.stamp_ && merged_.firstSize == first.Data.size() &&
               merged_.ownSize == Data.size() && merged_.version != 0;
    }
    // Makes the merged index again.
    void refreshMerged(const AJLocalizInJSONFile& first) const;
};

// The narrative tool's full export shapes; the game never reads a file of these shapes.
struct AJPackage {
    std::string Name;
    std::string Description;
    bool IsDefaultPackage = false;
    std::vector<AJObj> Models;

    template <class V> void Fields(V& v) {
        v("Name", Name);
        v("Description", Description);
        v("IsDefaultPackage", IsDefaultPackage);
        v("Models", Models);
    }
};

struct AJFile {
    std::vector<AJNamespace> GlobalVariables;
    std::vector<AJPackage> Packages;

    template <class V> void Fields(V& v) {
        v("GlobalVariables", GlobalVariables);
        v("Packages", Packages);
    }
};

// A currency variable's full name and its value.
struct CurrencyNameAndValue {
    std::string name;
    int value = 0;
};
