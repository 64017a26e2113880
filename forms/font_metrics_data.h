#pragma once
// Width tables of the fonts the print routines measure with (see tools/gen_font_metrics.py).
#include <cstdint>

namespace forms::metrics {

inline constexpr int kExtraCount = 27;
inline constexpr int kFontCount = 6;

struct FontTable {
  int unitsPerEm, ascent, descent, lineGap, missing;  // font units; descent positive
  std::uint16_t latin[256];                           // U+0000..U+00FF
  std::uint16_t extra[kExtraCount];                   // the code points of kCp1252Extra
};

struct NamedFont {
  const char* name;
  bool bold;
  const FontTable* table;
};

extern const char32_t kCp1252Extra[kExtraCount];
extern const NamedFont kFonts[kFontCount];

}  // namespace forms::metrics
