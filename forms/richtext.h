#pragma once
// Rich text: plain text plus character formats, and a small RTF reader/writer of our own.
// Files are RTF in the Windows Latin code page (characters above 127 written as \'xx escapes,
// others the code page lacks as \uN?), so any word processor opens what the program writes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

struct CharFormat {
  bool bold = false, italic = false, underline = false;
  std::uint32_t color = 0;  // 0x00RRGGBB
  friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

struct FormatRun {
  std::size_t start = 0;  // in characters (code points) of RichDoc::text
  std::size_t length = 0;
  CharFormat format;
};

struct RichDoc {
  std::string text;             // UTF-8; paragraphs separated by "\r\n"
  std::vector<FormatRun> runs;  // cover the text in order; gaps are the default format
  std::string fontName = "Arial";
  double fontSize = 10;
  CharFormat formatAt(std::size_t charIndex) const;
  // Applies a format change to [start, start+length).
  void apply(std::size_t start, std::size_t length, const CharFormat& f);
  void normalise();  // merges neighbouring runs of the same format, drops empty ones
};

std::string writeRtf(const RichDoc& doc);
// Reads what writeRtf writes and the common output of word processors (groups, \par, \line,
// \tab, \b \i \cf with a colour table, every underline style and \ulnone, \'xx, \uN,
// destinations skipped; table cells separated by a tab and rows by a line break). The font and
// size are those of the text's first character (the style sheet's and the default's only when
// the text names none). Damaged input gives as much text as could be read; never throws.
RichDoc readRtf(std::string_view rtf);

}  // namespace forms
