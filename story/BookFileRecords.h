#pragma once
// The book files read from the bin and chapter bundles: the base file with the story
// variables and shared objects, a chapter's flow, and the string files.
#include "story/AJObj.h"

#include <map>
#include <string>
#include <vector>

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

    template <class V> void Fields(V& v) { v("Objects", Objects); }
};

// Shared and chapter string files: string key to text.
struct AJLocalizInJSONFile {
    std::map<std::string, std::string> Data;

    template <class V> void Fields(V& v) { v("Data", Data); }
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
