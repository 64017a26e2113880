/*
 * Reads the text of journeys and makes bytes printable again for messages. splitLines cuts a
 * script into lines, lexLine cuts a line into words, and escape does the reverse of the quoting.
 * lexLine throws nothing for a badly written line: it sets error and may leave words already read
 * in the result, so a caller must look at error first, as State::run does.
 */
#include "script/lexer.h"

#include <cstdio>

#include "base/codepage.h"

namespace script {

// An unquoted word has no pieces, so it is converted whole. In a quoted one the raw pieces skip
// the conversion: "é\x80" gives the bytes E9 80.
std::string Word::bytes() const {
  if (!quoted) return base::toCp1252(plain);
  std::string out;
  for (const Piece& p : pieces) out += p.raw ? p.text : base::toCp1252(p.text);
  return out;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the valid UTF-8 sequence at s[i], 0 when the byte does not start one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  // 0xC0 and 0xC1 could only start an overlong form of an ASCII character.
  if (n == 2 && b < 0xC2) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

LexResult lexLine(std::string_view line) {
  LexResult r;
  std::size_t i = 0;
  while (i < line.size() && isBlank(line[i])) ++i;
  // A # starts a comment only as the first character that is not blank. Later in the line it
  // belongs to a word, which choose CONTROL #N depends on.
  if (i == line.size() || line[i] == '#') return r;

  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i == line.size()) break;
    Word w;
    w.column = int(i) + 1;
    if (line[i] == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      // Adds to the last text piece, or opens a new one after a raw byte, so "a\xFFb" has three
      // pieces. The bytes of one UTF-8 character arrive here singly and must land in the same
      // piece for the code page conversion to see it whole.
      auto addText = [&w](std::string_view t) {
        if (w.pieces.empty() || w.pieces.back().raw) w.pieces.push_back({false, {}});
        w.pieces.back().text += t;
        w.plain += t;
      };
      while (i < line.size()) {
        char c = line[i];
        if (c == '"') {
          closed = true;
          ++i;
          break;
        }
        if (c != '\\') {
          addText(line.substr(i, 1));
          ++i;
          continue;
        }
        if (i + 1 >= line.size()) {
          r.error = "a backslash ends the line inside a quoted string (column " + std::to_string(i + 1) + ")";
          return r;
        }
        char e = line[i + 1];
        switch (e) {
          case '"':
            addText("\"");
            i += 2;
            break;
          case '\\':
            addText("\\");
            i += 2;
            break;
          case 'r':
            addText("\r");
            i += 2;
            break;
          case 'n':
            addText("\n");
            i += 2;
            break;
          case 't':
            addText("\t");
            i += 2;
            break;
          case 'x': {
            // A line that ends too early gives -1, the same as a character that is no hexadecimal
            // digit.
            int h1 = i + 2 < line.size() ? hexValue(line[i + 2]) : -1;
            int h2 = i + 3 < line.size() ? hexValue(line[i + 3]) : -1;
            if (h1 < 0 || h2 < 0) {
              r.error =
                  "\\x must be followed by two hexadecimal digits (column " + std::to_string(i + 1) + ")";
              return r;
            }
            std::string byte(1, static_cast<char>(h1 * 16 + h2));
            w.pieces.push_back({true, byte});
            w.plain += byte;
            i += 4;
            break;
          }
          default:
            r.error = "unknown escape \\" + escape(std::string_view(&line[i + 1], 1)) + " (column " +
                      std::to_string(i + 1) + ")";
            return r;
        }
      }
      if (!closed) {
        r.error = "the quoted string that starts at column " + std::to_string(w.column) + " is not closed";
        return r;
      }
      if (i < line.size() && !isBlank(line[i])) {
        // i is already past the closing quote, so taken as a 1-based column it names the quote
        // itself.
        r.error = "a blank must follow the quoted string that ends at column " + std::to_string(i);
        return r;
      }
    } else {
      std::size_t start = i;
      while (i < line.size() && !isBlank(line[i])) {
        if (line[i] == '"') {
          r.error = "a quote inside a word (column " + std::to_string(i + 1) + "); put a blank before it";
          return r;
        }
        ++i;
      }
      w.plain = std::string(line.substr(start, i - start));
    }
    r.words.push_back(std::move(w));
  }
  return r;
}

// A final line end opens no further line: "a\nb\n" gives two. Blank lines between others are kept,
// so a line's index plus one is its number in the script.
std::vector<std::string> splitLines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.emplace_back(l);
    start = next;
  }
  return lines;
}

std::string escape(std::string_view s) {
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
      ++i;
    } else if (c == '\r') {
      out += "\\r";
      ++i;
    } else if (c == '\n') {
      out += "\\n";
      ++i;
    } else if (c == '\t') {
      out += "\\t";
      ++i;
    } else if (b >= 0x20 && b < 0x7F) {
      out += c;
      ++i;
    } else if (std::size_t n = b >= 0x80 ? utf8Length(s, i) : 0; n > 0) {
      out += s.substr(i, n);
      i += n;
    } else {
      // Control characters and stray bytes end here. utf8Length gives 1 for a control character
      // too, which is why it is asked only about bytes from 0x80 up.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", b);
      out += buf;
      ++i;
    }
  }
  return out;
}

}  // namespace script
