/*
 * Converts text between UTF-8 and the one-byte code page of the files, and offers character-wise
 * cutting and case change on UTF-8. One decoder, next, serves every walk over UTF-8 here, so the
 * functions agree on what a character is, malformed bytes included. In the other direction a table
 * made at compile time supplies the UTF-8 of each high byte. Nothing here keeps state between
 * calls.
 */
#include "base/codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace base {
namespace {

// cp1252 bytes 0x80..0x9F; 0 marks the five undefined bytes (kept as C1 controls).
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80..0x9F a byte and its code point have the same number: 0xE9 is U+00E9. Inside it the
// table decides, so 0x80 becomes U+20AC.
constexpr char32_t decodeByte(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) {
    char32_t c = kHigh[b - 0x80];
    return c ? c : char32_t(b);
  }
  return b;
}

// UTF-8 of the bytes 0x80..0xFF, made once: all of them take two or three bytes.
struct Utf8Bytes {
  unsigned char size;
  char bytes[3];
};

constexpr std::array<Utf8Bytes, 128> kHighUtf8 = [] {
  std::array<Utf8Bytes, 128> t{};
  // The counter is an int because an unsigned char could never pass 0xFF and the loop would not
  // end.
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char32_t c = decodeByte(static_cast<unsigned char>(b));
    Utf8Bytes& u = t[static_cast<std::size_t>(b - 0x80)];
    // Byte 0xE9 (U+00E9) gives the two bytes C3 A9; byte 0x80 (U+20AC) gives the three bytes E2 82
    // AC.
    if (c < 0x800) {
      u = {2, {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}};
    } else {
      u = {3,
           {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))}};
    }
  }
  return t;
}();

int encodeChar(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
  // The zeros in the table cannot match here, as code points below 0x80 have already returned.
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == c) return 0x80 + int(i);
  if (c >= 0x80 && c <= 0x9F) return int(c);  // the undefined bytes kept as controls
  return -1;
}

// Decodes one code point at s[i]; advances i. Malformed sequences yield the byte's cp1252 meaning.
char32_t next(std::string_view s, std::size_t& i) {
  // The caller must ensure i < s.size(). Each path moves i on by at least one byte, which is what
  // ends the callers' loops.
  unsigned char b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  // The high bits of the lead byte give the length; 0 stands for a byte that cannot begin a
  // sequence, such as a lone continuation byte.
  std::size_t len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return decodeByte(b);
  }
  // The mask keeps the payload of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  char32_t c = b & (0xFF >> (len + 1));
  for (std::size_t k = 1; k < len; ++k) {
    unsigned char cb = static_cast<unsigned char>(s[i + k]);
    // Only the lead byte is used up when a continuation is missing, so the bytes after it are read
    // again on their own. In E9 followed by "t", E9 reads as "é" and the "t" is kept.
    if ((cb & 0xC0) != 0x80) {
      ++i;
      return decodeByte(b);
    }
    c = (c << 6) | (cb & 0x3F);
  }
  i += len;
  return c;
}

}  // namespace

std::string utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
  return out;
}

std::string toCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // A run of ASCII bytes is the same in both.
    std::size_t run = i;
    while (run < utf8.size() && static_cast<unsigned char>(utf8[run]) < 0x80) ++run;
    out.append(utf8, i, run - i);
    i = run;
    if (i == utf8.size()) break;
    std::size_t at = i;
    char32_t c = next(utf8, i);
    int b = encodeChar(c);
    if (b < 0 && i == at + 1) b = static_cast<unsigned char>(utf8[at]);  // a stray byte
    out += b < 0 ? '?' : char(b);
  }
  return out;
}

std::string fromCp1252(std::string_view bytes) {
  // The size first, so the text is made in one allocation; ASCII bytes (eight at a time where
  // there is no other) are copied as they are, the others take their UTF-8 bytes from the table.
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  const char* in = bytes.data();
  const std::size_t n = bytes.size();
  // Each high byte adds its UTF-8 length less the one already counted: "é€" is 2 bytes in, plus 1
  // plus 2, so 5 out.
  std::size_t size = n;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    // memcpy reads the word at any address, aligned or not.
    std::memcpy(&w, in + i, 8);
    if (w & kHighBits)
      for (std::size_t k = i; k < i + 8; ++k) {
        const auto b = static_cast<unsigned char>(in[k]);
        if (b >= 0x80) size += kHighUtf8[b - 0x80].size - 1u;
      }
  }
  for (; i < n; ++i) {
    const auto b = static_cast<unsigned char>(in[i]);
    if (b >= 0x80) size += kHighUtf8[b - 0x80].size - 1u;
  }
  if (size == n) return std::string(bytes);

  std::string out(size, '\0');
  char* o = out.data();
  i = 0;
  while (i < n) {
    if (i + 8 <= n) {
      std::uint64_t w;
      std::memcpy(&w, in + i, 8);
      if ((w & kHighBits) == 0) {
        std::memcpy(o, &w, 8);
        o += 8;
        i += 8;
        continue;
      }
    }
    // A block holding a high byte, or the tail shorter than eight, goes byte by byte; after it the
    // loop tries whole words again.
    const std::size_t end = std::min(n, i + 8);
    for (; i < end; ++i) {
      const auto b = static_cast<unsigned char>(in[i]);
      if (b < 0x80) {
        *o++ = static_cast<char>(b);
      } else {
        const Utf8Bytes& u = kHighUtf8[b - 0x80];
        o[0] = u.bytes[0];
        o[1] = u.bytes[1];
        // The third byte is written only when there is one, as a two-byte character at the end has
        // no room counted for it.
        if (u.size == 3) o[2] = u.bytes[2];
        o += u.size;
      }
    }
  }
  return out;
}

std::size_t charCount(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    next(utf8, i);
    ++n;
  }
  return n;
}

// Both loops count characters while i moves in bytes, so no character is cut: from "Été" with
// start 1 and n 2 comes "té". A start past the end gives an empty text.
std::string midChars(std::string_view utf8, std::size_t start, std::size_t n) {
  std::size_t i = 0, k = 0;
  while (i < utf8.size() && k < start) {
    next(utf8, i);
    ++k;
  }
  std::size_t from = i;
  k = 0;
  while (i < utf8.size() && k < n) {
    next(utf8, i);
    ++k;
  }
  return std::string(utf8.substr(from, i - from));
}

std::string leftChars(std::string_view utf8, std::size_t n) { return midChars(utf8, 0, n); }

char32_t firstChar(std::string_view utf8) {
  if (utf8.empty()) return 0;
  std::size_t i = 0;
  return next(utf8, i);
}

namespace {
char32_t upperOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // 0xF7 is the division sign, which sits among the small letters but has no capital. 0xFF is
  // handled apart because its capital, U+0178, lies outside this block.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c == 0x153) return 0x152;
  if (c == 0x161) return 0x160;
  if (c == 0x17E) return 0x17D;
  return c;
}
char32_t lowerOf(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  // 0xD7 is the multiplication sign, left alone as the division sign is in upperOf.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c == 0x152) return 0x153;
  if (c == 0x160) return 0x161;
  if (c == 0x17D) return 0x17E;
  return c;
}
// Decodes, maps and encodes again, so a stray cp1252 byte comes out as UTF-8: a lone E9 raised to
// upper case gives C3 89.
template <class F>
std::string mapChars(std::string_view s, F f) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) out += utf8Of(f(next(s, i)));
  return out;
}
}  // namespace

std::string upper(std::string_view utf8) { return mapChars(utf8, upperOf); }
std::string lower(std::string_view utf8) { return mapChars(utf8, lowerOf); }

}  // namespace base
