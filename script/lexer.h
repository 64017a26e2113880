#pragma once
// Words of a journey line. A quoted string keeps its pieces apart: UTF-8 text and the raw bytes
// written \xHH, because the two are converted differently when compared with a file (the text
// goes to the code page, a raw byte stays as it is).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace script {

struct Piece {
  bool raw = false;  // one byte written \xHH
  std::string text;  // UTF-8 text, or the single raw byte
};

struct Word {
  std::string plain;  // the word as written (quoted words: the text, raw bytes included)
  bool quoted = false;
  std::vector<Piece> pieces;  // quoted words only
  int column = 0;             // 1-based column where the word starts

  // The text for window comparisons: UTF-8 text with raw bytes inserted as they are.
  std::string utf8() const { return plain; }
  // The bytes for file comparisons: the text in the code page, raw bytes as they are.
  std::string bytes() const;
};

struct LexResult {
  std::vector<Word> words;  // empty for a blank or comment line
  std::string error;        // non-empty when the line cannot be read
};

// Splits one line (without its line end) into words.
LexResult lexLine(std::string_view line);

// Splits a script into lines: "\n" or "\r\n" ends a line; a UTF-8 byte order mark at the start is
// skipped.
std::vector<std::string> splitLines(std::string_view text);

// Escapes bytes for messages: printable ASCII and valid UTF-8 as they are, quotes and
// backslashes escaped, control characters and stray bytes as \r, \n, \t or \xHH.
std::string escape(std::string_view bytes);

}  // namespace script
