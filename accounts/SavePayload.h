#pragma once
// The form in which a save text travels to the cloud: the Base64 text of a zlib stream of
// the text's UTF-8 bytes. Decoding gives back any text that is not such a payload as it
// stands, so a copy stored as plain text is handed on unchanged.
#include <string>

namespace ApiSave {

struct SavePayload {
    static std::string Encode(const std::string& saveText);
    static std::string Decode(const std::string& payload);
};

} // namespace ApiSave
