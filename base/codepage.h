#pragma once
// Text inside the program is UTF-8; record and list files hold the Windows Latin code page (cp1252),
// one byte per character. These two functions are the only crossing between the two.
#include <string>
#include <string_view>

namespace base {

// UTF-8 to cp1252. A character the code page cannot hold becomes "?"; malformed UTF-8 bytes are
// taken as cp1252 bytes already, so nothing is ever lost silently in the other direction.
std::string toCp1252(std::string_view utf8);

// cp1252 to UTF-8. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the control characters of the same value so that a round trip keeps them.
std::string fromCp1252(std::string_view bytes);

// Number of characters of a UTF-8 text, as the code page counts them (one per code point).
std::size_t charCount(std::string_view utf8);

// The first n characters of a UTF-8 text (whole code points).
std::string leftChars(std::string_view utf8, std::size_t n);

// Characters [start, start+n) of a UTF-8 text, 0-based; n = npos takes the rest.
std::string midChars(std::string_view utf8, std::size_t start, std::size_t n = std::string_view::npos);

// Code point of the first character (0 for an empty text).
char32_t firstChar(std::string_view utf8);

// One code point as UTF-8.
std::string utf8Of(char32_t c);

// Upper / lower case of a UTF-8 text for the Latin letters (accented ones included).
std::string upper(std::string_view utf8);
std::string lower(std::string_view utf8);

}  // namespace base
