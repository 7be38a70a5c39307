#pragma once
// Builds small test inputs at run time: a temporary folder, files in it, and zips.
#include "tests/support/TempDir.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool store = false; // uncompressed, so a test can find and damage the bytes
};

inline std::vector<std::uint8_t> readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes the entries as a zip file and returns its bytes.
inline std::vector<std::uint8_t> makeZip(const std::filesystem::path& file,
                                         const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) throw std::runtime_error("zip_open failed");
    for (const ZipEntry& e : entries) {
        zip_source_t* s = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t index = zip_file_add(z, e.name.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error("zip_file_add failed");
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), e.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 0);
    }
    if (zip_close(z) != 0) throw std::runtime_error("zip_close failed");
    return readAll(file);
}

// The first bytes of a PNG of the given size (enough for a header check).
inline std::string pngHeader(std::uint32_t w, std::uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (std::uint32_t v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            b += static_cast<char>((v >> shift) & 0xff);
    }
    b += std::string("\x08\x06\0\0\0", 5);
    return b;
}
