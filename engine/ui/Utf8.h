#pragma once
// UTF-8 decoding for text layout. Invalid sequences decode to U+FFFD one byte at a time,
// so a cut or corrupt string never stops the layout.
#include <string>
#include <string_view>

namespace engine::utf8 {

// Decodes the code point at `i` and advances `i` past it.
char32_t next(std::string_view s, size_t& i);
std::u32string decode(std::string_view s);
void append(std::string& out, char32_t cp);

} // namespace engine::utf8
