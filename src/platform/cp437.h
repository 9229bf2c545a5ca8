#pragma once
// Code page 437, the character set of scripts and of the 8 x 8 font, shown as Unicode. The
// control positions 1-31 and 127 map to the symbols the font draws there.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point the font shows for byte c.
uint16_t cp437_to_unicode(uint8_t c);

// text (code page 437 bytes) as UTF-8; a NUL byte stays NUL.
std::string cp437_to_utf8(std::string_view text);

}  // namespace platform
