// The save system's answers to a platform storage and its text helpers; kept for a storage
// of that kind, which the game does not use.
#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"

#include "foundation/CompositeFormat.h"

void SaveLoadSystem::OnStorageGetCompleted(bool success, const std::string& text) {
    if (!success)
        OwnDebug::Log("Ошибка загрузки данных 2");
    else if (text.empty())
        OwnDebug::Log("Ошибка загрузки данных Данных по ключу нет");
    AfterLoad(success ? text : std::string());
}

void SaveLoadSystem::OnStorageSetCompleted(bool success) {
    OwnDebug::LogFormat("OnStorageSetCompleted, success: {0}", {FormatArg(success)});
}

std::vector<uint8_t> SaveLoadSystem::ToBytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string SaveLoadSystem::FromBytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::u16string SaveLoadSystem::Crypt(std::u16string_view source, int16_t shift) {
    std::u16string out;
    out.reserve(source.size());
    for (char16_t unit : source) {
        int code = static_cast<int>(unit) + shift;
        if (code > 65535) code -= 65535;
        if (code < 0) code += 65535;
        out.push_back(static_cast<char16_t>(code));
    }
    return out;
}
