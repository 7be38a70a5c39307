#pragma once
// Reads and writes one record as JSON in a file of the packaged data folder or under a key
// of the stored settings, in the plain field-by-field form. `JsonData<T>` binds a record
// to a file that a subclass names.
#include "engine/base/Log.h"
#include "engine/json/Json.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/OwnDebug.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

class JsonHelper {
  public:
    // The folder of data files packed with the app (a setting of the app).
    static inline std::string dataFolder = "resources/data";

    static std::string getPath(const std::string& fileName) { return dataFolder + "/" + fileName; }

    template <class T> static std::optional<T> LoadData(const std::string& fileName) {
        return LoadDataFromPath<T>(getPath(fileName));
    }

    // None, with the error "Cannot load game data!", when the file is missing; none as well
    // when its text is not a T.
    template <class T> static std::optional<T> LoadDataFromPath(const std::string& path) {
        OwnDebug::Log("LoadData filePath: " + path);
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            OwnDebug::LogError("Cannot load game data!");
            return std::nullopt;
        }
        std::stringstream text;
        text << in.rdbuf();
        T record;
        auto read = engine::json::read(text.str(), record);
        if (!read) {
            OwnDebug::LogError("LoadData " + path + ": " + read.error());
            return std::nullopt;
        }
        return record;
    }

    template <class T> static bool SaveData(const T& record, const std::string& fileName) {
        return SaveDataToPath(record, getPath(fileName));
    }

    // Replaces the file with the record's indented JSON; false when it cannot be written.
    template <class T> static bool SaveDataToPath(const T& record, const std::string& path) {
        OwnDebug::Log("SaveData filePath: " + path);
        std::string text = engine::json::writeIndented(record);
        OwnDebug::Log("SaveData data: " + text);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) OwnDebug::LogError("SaveData failed: " + path);
        return static_cast<bool>(out);
    }

    // The record stored as compact JSON under a key (an absent key reads as ""). Only the
    // key is logged: a stored record may hold a secret.
    template <class T>
    static std::optional<T> LoadFromSettings(const engine::StoredSettings& settings, const std::string& key) {
        engine::log::info("JsonHelper load " + key);
        T record;
        if (!engine::json::read(settings.getString(key), record)) return std::nullopt;
        return record;
    }

    // Stores the record's compact JSON under a key; the settings are not flushed.
    template <class T>
    static void SaveToSettings(engine::StoredSettings& settings, const std::string& key, const T& record) {
        engine::log::info("JsonHelper save " + key);
        settings.setString(key, engine::json::write(record));
    }
};

template <class T> class JsonData {
  public:
    virtual ~JsonData() = default;
    virtual std::string path() const = 0;

    void Load(const std::string& fileName) { data = JsonHelper::LoadData<T>(fileName).value_or(T()); }
    void Load() { Load(path()); }
    void Save() const { JsonHelper::SaveData(data, path()); }
    void Save(const std::string& fileName) const { JsonHelper::SaveData(data, fileName); }

    T data;
};
