// Text metrics of the fonts the print routines name, from the width tables of the
// metric-compatible Liberation fonts (forms/font_metrics_data.cpp).
#include <cctype>

#include "forms/font_metrics_data.h"
#include "forms/printer.h"

namespace forms {

namespace {

bool sameName(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && !b[i];
}

// The table of a font: Courier New, Times New Roman, and Arial for every other name (the
// default sans font "MS Sans Serif" included).
const metrics::FontTable& tableOf(const Font& font) {
  const char* family = "Arial";
  if (sameName(font.name, "Courier New") || sameName(font.name, "Courier"))
    family = "Courier New";
  else if (sameName(font.name, "Times New Roman") || sameName(font.name, "Times"))
    family = "Times New Roman";
  for (const metrics::NamedFont& f : metrics::kFonts)
    if (sameName(family, f.name) && f.bold == font.bold) return *f.table;
  return *metrics::kFonts[0].table;
}

unsigned advance(const metrics::FontTable& t, char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c < 0x20 ? 0 : t.latin[c];
  for (int i = 0; i < metrics::kExtraCount; ++i)
    if (metrics::kCp1252Extra[i] == c) return t.extra[i];
  return unsigned(t.missing);
}

}  // namespace

double textWidth(const Font& font, const std::string& text) {
  const metrics::FontTable& t = tableOf(font);
  unsigned long units = 0;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    std::size_t len = b < 0x80             ? 1
                      : (b & 0xE0) == 0xC0 ? 2
                      : (b & 0xF0) == 0xE0 ? 3
                      : (b & 0xF8) == 0xF0 ? 4
                                           : 1;
    char32_t c = b;
    bool ok = len > 1 && i + len <= text.size();
    if (ok) {
      c = b & (0xFF >> (len + 1));
      for (std::size_t k = 1; k < len && ok; ++k) {
        unsigned char cb = static_cast<unsigned char>(text[i + k]);
        ok = (cb & 0xC0) == 0x80;
        c = (c << 6) | (cb & 0x3F);
      }
    }
    if (!ok) {
      len = 1;
      c = b;  // a stray byte measures as its Latin-1 character
    }
    units += advance(t, c);
    i += len;
  }
  return double(units) / t.unitsPerEm * font.size * 20;
}

double textHeight(const Font& font) {
  const metrics::FontTable& t = tableOf(font);
  return double(t.ascent + t.descent + t.lineGap) / t.unitsPerEm * font.size * 20;
}

}  // namespace forms
