#pragma once
// The key-value file format of the minimum-version file: {"items": [{"key": .., "value": ..}]},
// read and written in item order, and the abstract scene component of the same name.
#include "engine/base/Result.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <utility>
#include <vector>

struct StringStringDictionary {
    std::string key;
    std::string value;
};

// An ordered dictionary: entries in the order they were added, each key once.
using StringDictionary = std::vector<std::pair<std::string, std::string>>;

class SaverLoaderObjectBase : public engine::Component {
  public:
    bool notSave = false;

    virtual std::string SavedDataJson() { return ""; }
    virtual void LoadData(const std::string& /*_data*/) {}

    // Each item's key and value in array order. Not JSON, no "items" list, an item that is
    // not two texts, or a key given twice is an error.
    static engine::Result<StringDictionary> FromJson(const std::string& json);
    static std::string ToJson(const StringDictionary& dictionary);
    // The value of `key`, or none.
    static const std::string* Find(const StringDictionary& dictionary, const std::string& key);

    template <class V> void fields(V& v) { v("notSave", notSave); }
};
