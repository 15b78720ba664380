// Windows-1252, the one 8-bit character set of the suite, and its conversion
// to and from the host's UTF-8 at the edges (file names, spawn arguments and
// the environment, text input, glyph lookup).
#pragma once

#include "win/exports.h"

#include <string>
#include <string_view>

namespace cp1252 {

// The Unicode code point of a 1252 byte. The five bytes the code page leaves
// undefined map to the C1 controls of the same value, so every byte survives
// a round trip.
PLATFORM_API char32_t ToCodePoint(unsigned char byte);
// The 1252 byte of a code point, or -1 when it has none.
PLATFORM_API int FromCodePoint(char32_t codePoint);

PLATFORM_API std::string ToUtf8(std::string_view text);
// False when the text is not valid UTF-8 or holds a character without a 1252
// form; `text` then holds what was converted up to that point.
PLATFORM_API bool FromUtf8(std::string_view utf8, std::string& text);

} // namespace cp1252
