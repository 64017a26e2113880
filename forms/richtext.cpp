/*
 * Converts rich text between RTF and a RichDoc, which holds a UTF-8 text beside a list of format
 * runs counted in characters. Both directions and the edits of RichDoc go through a flat vector
 * with one CharFormat per character: formatsOf spreads the runs out and runsOf folds them back
 * into canonical form. writeRtf walks characters and formats together and emits a control word
 * only where the format changes. readRtf drives a Reader over the input once, with a stack of
 * group states, and gathers the text, its formats, the font table and the colour table before it
 * settles the document's font and size.
 */
#include "forms/richtext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "base/codepage.h"

namespace forms {

namespace {

// Code points of a UTF-8 text; a malformed byte stands for its code-page character, as
// everywhere in the program.
std::u32string codePoints(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length of the sequence; 0 marks a stray continuation byte or a byte
    // that can start nothing.
    std::size_t len = b < 0x80             ? 1
                      : (b & 0xE0) == 0xC0 ? 2
                      : (b & 0xF0) == 0xE0 ? 3
                      : (b & 0xF8) == 0xF0 ? 4
                                           : 0;
    bool ok = len > 0 && i + len <= s.size();
    for (std::size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    // Only one byte is consumed, so the bytes after it are tried afresh: E9 followed by "t" fails
    // as a three-byte sequence, yields "é", and the "t" is then read on its own.
    if (!ok) {
      out += base::firstChar(base::fromCp1252(s.substr(i, 1)));
      ++i;
      continue;
    }
    out += base::firstChar(s.substr(i, len));
    i += len;
  }
  return out;
}

// One format per character. Gaps between runs stay default, parts of a run beyond count are cut
// off, and where runs overlap the later one wins.
std::vector<CharFormat> formatsOf(const RichDoc& d, std::size_t count) {
  std::vector<CharFormat> v(count);
  for (const FormatRun& r : d.runs)
    for (std::size_t i = r.start; i < r.start + r.length && i < count; ++i) v[i] = r.format;
  return v;
}

// The inverse of formatsOf: equal neighbours become one run and default stretches are left out.
// Plain, bold, bold, plain gives the single run with start 1 and length 2.
std::vector<FormatRun> runsOf(const std::vector<CharFormat>& v) {
  std::vector<FormatRun> runs;
  for (std::size_t i = 0; i < v.size();) {
    std::size_t j = i;
    while (j < v.size() && v[j] == v[i]) ++j;
    if (!(v[i] == CharFormat{})) runs.push_back(FormatRun{i, j - i, v[i]});
    i = j;
  }
  return runs;
}

}  // namespace

// Characters that no run covers, including places past the end of the text, have the default
// format.
CharFormat RichDoc::formatAt(std::size_t charIndex) const {
  for (const FormatRun& r : runs)
    if (charIndex >= r.start && charIndex < r.start + r.length) return r.format;
  return CharFormat{};
}

// Replaces the whole format of the range, so attributes that f leaves at their default are
// switched off there. The runs are rebuilt from scratch, which leaves them canonical whatever they
// were before.
void RichDoc::apply(std::size_t start, std::size_t length, const CharFormat& f) {
  std::size_t count = base::charCount(text);
  std::vector<CharFormat> v = formatsOf(*this, count);
  for (std::size_t i = start; i < start + length && i < count; ++i) v[i] = f;
  runs = runsOf(v);
}

// The canonical form: runs in order, within the text, none empty or of the default format
// (the gaps are the default format), neighbours of the same format merged.
void RichDoc::normalise() { runs = runsOf(formatsOf(*this, base::charCount(text))); }

// ---- writing -----------------------------------------------------------------------------

std::string writeRtf(const RichDoc& doc) {
  std::u32string chars = codePoints(doc.text);
  std::vector<CharFormat> formats = formatsOf(doc, chars.size());

  std::vector<std::uint32_t> colours;  // \cf1.. in order of first use; black stays \cf0
  std::map<std::uint32_t, int> colourIndex;
  for (const CharFormat& f : formats)
    if (f.color != 0 && !colourIndex.count(f.color)) {
      colours.push_back(f.color);
      // The size is taken after the push, so the first colour gets 1, matching its place after the
      // empty entry 0 that opens the colour table.
      colourIndex[f.color] = int(colours.size());
    }

  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil ";
  out += base::toCp1252(doc.fontName);
  out += ";}}{\\colortbl ;";
  for (std::uint32_t c : colours)
    out += "\\red" + std::to_string((c >> 16) & 255) + "\\green" + std::to_string((c >> 8) & 255) + "\\blue" +
           std::to_string(c & 255) + ";";
  // RTF counts font sizes in half points: 10.5 points is written as 21.
  out += "}\\f0\\fs" + std::to_string(int(std::lround(doc.fontSize * 2)));

  // The format a reader is in at this point. It starts as the default because the header switches
  // nothing on, so plain text needs no control words at all.
  CharFormat cur;
  bool pendingSpace = true;  // a control word was written last: the next text needs a delimiter
  auto word = [&](const std::string& w) {
    out += w;
    pendingSpace = true;
  };
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const CharFormat& f = formats[i];
    if (f.bold != cur.bold) word(f.bold ? "\\b" : "\\b0");
    if (f.italic != cur.italic) word(f.italic ? "\\i" : "\\i0");
    if (f.underline != cur.underline) word(f.underline ? "\\ul" : "\\ulnone");
    if (f.color != cur.color) word("\\cf" + std::to_string(f.color ? colourIndex[f.color] : 0));
    cur = f;
    char32_t c = chars[i];
    if (c == U'\r' || c == U'\n') {
      // CR LF counts as one line end. A lone CR or LF also becomes a paragraph, so after reading
      // back every line end is CR LF.
      if (c == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n') ++i;
      out += "\\par\r\n";
      // The line break written after the control word already delimits it; a space here would show
      // up as text.
      pendingSpace = false;
      continue;
    }
    if (c == U'\t') {
      word("\\tab");
      continue;
    }
    // Adds the delimiter space only when a control word stands right before. Without it, bold "x"
    // would be written as the unknown word "\bx".
    auto text = [&](const std::string& s) {
      if (pendingSpace) out += ' ';
      pendingSpace = false;
      out += s;
    };
    if (c == U'\\' || c == U'{' || c == U'}') {
      out += '\\';
      out += char(c);
      pendingSpace = false;
    } else if (c < 0x80) {
      text(std::string(1, char(c)));
    } else {
      std::string b = base::toCp1252(base::utf8Of(c));
      // A real "?" is below 0x80 and was handled above, so a "?" here means that the code page has
      // no such character.
      if (b.size() == 1 && b[0] != '?') {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>(b[0]));
        out += hex;
        pendingSpace = false;
      } else {
        // Outside the code page: \uN with "?" for readers that do not know \u.
        auto unit = [&](unsigned v) {
          // The number is a signed 16-bit value, so units above 0x7FFF are written as negatives.
          out += "\\u" + std::to_string(v > 0x7FFF ? int(v) - 0x10000 : int(v)) + "?";
          pendingSpace = false;
        };
        // Characters beyond 16 bits go out as a surrogate pair: U+1F600 becomes 0xD83D and 0xDE00,
        // written as -10179 and -8704.
        if (c > 0xFFFF) {
          unsigned v = unsigned(c) - 0x10000;
          unit(0xD800 + (v >> 10));
          unit(0xDC00 + (v & 0x3FF));
        } else {
          unit(unsigned(c));
        }
      }
    }
  }
  out += "}";
  return out;
}

// ---- reading -----------------------------------------------------------------------------

namespace {

// What belongs to a group: "{" saves a copy and the inner group carries on with the same values,
// while "}" brings the copy back. Formats and skipping therefore end with the group that set them.
struct GroupState {
  CharFormat format;
  bool skip = false;       // a destination whose text is not part of the document
  bool ignorable = false;  // a "\*" destination (inside the font table: not the font name)
  bool fontTable = false;
  bool colourTable = false;
  int uc = 1;          // characters that follow a \u as its fallback
  int font = -1;       // \fN of the text (-1: the default font \deffN)
  int halfPoints = 0;  // \fsN of the text (0: none given)
};

// Single-use parser: read() dispatches on each character, control() splits control words and
// symbols, and controlWord() acts on them. Literal and escaped bytes enter through byte(), and all
// document text ends in character(), which keeps out_ and formats_ in step.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  RichDoc read() {
    while (pos_ < in_.size()) {
      char c = in_[pos_];
      if (c == '{') {
        ++pos_;
        stack_.push_back(st_);
        if (stack_.size() > 4096) break;  // absurd nesting: damaged input
      } else if (c == '}') {
        ++pos_;
        endGroup();
      } else if (c == '\\') {
        ++pos_;
        control();
      } else if (c == '\r' || c == '\n') {
        ++pos_;
      } else {
        ++pos_;
        byte(static_cast<unsigned char>(c));
      }
    }
    // Catches a font name still being gathered when the input ends inside the font table.
    flushFontName();
    doc_.text = out_;
    doc_.runs = runsOf(formats_);
    // The font and size of the text itself (of its first character), not those of the style
    // sheet or of the default font, unless the text names none.
    if (!textSeen_) noteTextFont();
    // The name is sought in order: the font of the text, the default font, then the lowest
    // numbered font in the table. If none has a name, the document keeps its initial one.
    auto named = [&](int n) { return n >= 0 && fonts_.count(n) ? fonts_[n] : std::string(); };
    std::string name = named(textFont_ >= 0 ? textFont_ : deff_);
    if (name.empty()) name = named(deff_);
    if (name.empty() && !fonts_.empty()) name = fonts_.begin()->second;
    if (!name.empty()) doc_.fontName = name;
    if (textHalfPoints_ > 0) doc_.fontSize = double(textHalfPoints_) / 2;
    return std::move(doc_);
  }

 private:
  void endGroup() {
    // Must run before the state is restored, since the font table flag belongs to the group that
    // is closing.
    if (st_.fontTable) flushFontName();
    if (stack_.empty()) return;  // an unmatched "}": damaged input, read on
    st_ = stack_.back();
    stack_.pop_back();
    skipFallback_ = 0;
  }

  void control() {
    if (pos_ >= in_.size()) return;
    char c = in_[pos_];
    if (std::isalpha(static_cast<unsigned char>(c))) {
      std::size_t start = pos_;
      while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) ++pos_;
      std::string word(in_.substr(start, pos_ - start));
      bool hasParam = false;
      long param = 0;
      bool negative = false;
      // A hyphen belongs to the number only if a digit follows; otherwise it is text after the
      // control word.
      if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
          std::isdigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
        negative = true;
        ++pos_;
      }
      while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
        hasParam = true;
        // Further digits are read but ignored once the value has eight, which keeps it within a
        // 32-bit long.
        if (param < 10000000) param = param * 10 + (in_[pos_] - '0');
        ++pos_;
      }
      if (negative) param = -param;
      if (pos_ >= in_.size()) return;  // cut short by the end of the input: not sound
      // One space after a control word is its delimiter and is swallowed; a second one is text.
      if (in_[pos_] == ' ') ++pos_;
      controlWord(word, hasParam, param);
      return;
    }
    ++pos_;
    switch (c) {
      case '\\':
      case '{':
      case '}': character(char32_t(c)); break;
      case '\'': {
        if (pos_ + 2 > in_.size()) {
          pos_ = in_.size();
          return;
        }
        int hi = hexValue(in_[pos_]), lo = hexValue(in_[pos_ + 1]);
        if (hi < 0 || lo < 0) return;  // not an escape after all: skip the "\'"
        pos_ += 2;
        byte(static_cast<unsigned char>(hi * 16 + lo));
        break;
      }
      case '*':
        // Skips the rest of the group, whatever destination word follows.
        st_.skip = true;
        st_.ignorable = true;
        break;
      case '~': character(0xA0); break;
      case '_': character(U'-'); break;
      case '\r':
      case '\n': text(U"\r\n"); break;
      case '\t': character(U'\t'); break;
      default: break;  // \- (optional hyphen) and unknown symbols
    }
  }

  void controlWord(const std::string& w, bool hasParam, long p) {
    // Toggles are on without a number or with a nonzero one: \b and \b1 switch on, \b0 switches
    // off.
    bool on = !hasParam || p != 0;
    static const char* const skipped[] = {
        "stylesheet",   "info",       "pict",     "header",     "footer",
        "headerl",      "headerr",    "headerf",  "footerl",    "footerr",
        "footerf",      "footnote",   "object",   "themedata",  "colorschememapping",
        "latentstyles", "datastore",  "xmlnstbl", "listtable",  "listoverridetable",
        "rsidtbl",      "generator",  "fldinst",  "filetbl",    "revtbl",
        "pgdsctbl",     "nonshppict", "private",  "xe",         "tc",
        "bkmkstart",    "bkmkend",    "atnid",    "annotation", "mmathPr",
        "wgrffmtfilter"};
    if (w == "fonttbl") {
      st_.skip = true;
      st_.fontTable = true;
      inFontTable_ = true;
      return;
    }
    if (w == "colortbl") {
      st_.skip = true;
      st_.colourTable = true;
      colourTable_.clear();  // entry 0, the automatic colour, ends at the first ";"
      red_ = green_ = blue_ = 0;
      return;
    }
    for (const char* s : skipped)
      if (w == s) {
        st_.skip = true;
        return;
      }
    if (st_.colourTable) {
      if (w == "red") red_ = int(p);
      if (w == "green") green_ = int(p);
      if (w == "blue") blue_ = int(p);
      return;
    }
    if (st_.fontTable) {
      if (w == "f") {
        // Fonts may follow each other without groups of their own, so the bytes gathered so far
        // belong to the previous number and must be stored before it changes.
        flushFontName();
        currentFont_ = int(p);
      }
      return;
    }
    if (w == "deff") {
      deff_ = int(p);
      return;
    }
    if (st_.skip) return;
    if (w == "par" || w == "line" || w == "sect" || w == "page") {
      text(U"\r\n");
    } else if (w == "cell" || w == "nestcell") {
      // Table cells are separated by a tab, rows by a line break.
      character(U'\t');
      // Set after the call, because character() clears the flag.
      cellEnded_ = true;
    } else if (w == "row" || w == "nestrow") {
      // The tab of the last cell gives way to the line break, so two cells A and B read as A, tab,
      // B, CR LF. A tab from \tab clears the flag and stays.
      if (cellEnded_ && !out_.empty() && out_.back() == '\t') {
        out_.pop_back();
        // A tab is one byte and one character, so one pop on each side keeps text and formats
        // aligned.
        formats_.pop_back();
      }
      text(U"\r\n");
    } else if (w == "tab") {
      character(U'\t');
    } else if (w == "b") {
      st_.format.bold = on;
    } else if (w == "i") {
      st_.format.italic = on;
    } else if (w == "ulnone") {
      st_.format.underline = false;
    } else if (w.size() >= 2 && w.compare(0, 2, "ul") == 0 && w != "ulc") {
      // Every underline style (dotted, double, word, wave, thick, long dash...) reads as one.
      st_.format.underline = on;
    } else if (w == "plain") {
      st_.format = CharFormat{};
      st_.font = -1;
      st_.halfPoints = 24;  // the size \plain gives back: 12 points
    } else if (w == "f") {
      st_.font = int(p);
    } else if (w == "cf") {
      // A colour number outside the table reads as 0, black; the table therefore has to come
      // before the text that uses it.
      st_.format.color = p > 0 && std::size_t(p) < colourTable_.size() ? colourTable_[std::size_t(p)] : 0;
    } else if (w == "fs") {
      if (p > 0) st_.halfPoints = int(std::min(p, 3276L));
    } else if (w == "uc") {
      st_.uc = int(std::clamp(p, 0L, 10L));
    } else if (w == "u") {
      // Undoes the signed form: -10179 becomes 55357, which is 0xD83D.
      long v = p < 0 ? p + 65536 : p;
      if (v > 0 && v <= 0xFFFF) unicode(char32_t(v));
      // Has to follow unicode(), since character() resets the count. It is set even when the
      // number was unusable, so that the fallback is not shown as text.
      skipFallback_ = st_.uc;
    } else if (w == "emdash") {
      character(0x2014);
    } else if (w == "endash") {
      character(0x2013);
    } else if (w == "lquote") {
      character(0x2018);
    } else if (w == "rquote") {
      character(0x2019);
    } else if (w == "ldblquote") {
      character(0x201C);
    } else if (w == "rdblquote") {
      character(0x201D);
    } else if (w == "bullet") {
      character(0x2022);
    }
  }

  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // A byte of text in the code page (a literal or a \'xx escape).
  void byte(unsigned char b) {
    if (st_.colourTable) {
      if (b == ';') {
        // A ";" closes an entry, packed as 0xRRGGBB. In ";\red255\green0\blue0;" the first ";"
        // stores entry 0 and the second stores 0xFF0000 as entry 1, which \cf1 selects.
        colourTable_.push_back(std::uint32_t((red_ & 255) << 16 | (green_ & 255) << 8 | (blue_ & 255)));
        red_ = green_ = blue_ = 0;
      }
      return;
    }
    if (st_.fontTable) {
      if (!st_.ignorable) fontBytes_ += char(b);
      return;
    }
    if (skipFallback_ > 0) {
      --skipFallback_;
      return;
    }
    character(base::firstChar(base::fromCp1252(std::string(1, char(b)))));
  }

  // A high surrogate waits for its low half, and the fallback byte between them is dropped in
  // byte() without disturbing it. A half without its partner produces nothing.
  void unicode(char32_t c) {
    if (c >= 0xD800 && c <= 0xDBFF) {
      highSurrogate_ = c;
      return;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) {
      if (highSurrogate_) character(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00));
      highSurrogate_ = 0;
      return;
    }
    character(c);
  }

  // Skipped destinations stop here. Any character that gets through cancels a pending fallback,
  // half a surrogate pair and the cell mark.
  void character(char32_t c) {
    if (st_.skip) return;
    skipFallback_ = 0;
    highSurrogate_ = 0;
    cellEnded_ = false;
    // Line ends and tabs do not settle the document's font, so blank lines before the text may be
    // in another one.
    if (!textSeen_ && c != U'\r' && c != U'\n' && c != U'\t') {
      noteTextFont();
      textSeen_ = true;
    }
    out_ += base::utf8Of(c);
    formats_.push_back(st_.format);
  }

  void text(const std::u32string& s) {
    for (char32_t c : s) character(c);
  }

  void noteTextFont() {
    textFont_ = st_.font;
    textHalfPoints_ = st_.halfPoints;
  }

  // Stores the gathered bytes as the name of currentFont_, cut at the first ";" and stripped of
  // outer spaces. The first name given to a number stays. Outside the table the buffer is empty,
  // so a call changes nothing.
  void flushFontName() {
    if (!inFontTable_) return;
    std::string name = base::fromCp1252(fontBytes_);
    fontBytes_.clear();
    while (!name.empty() && (name.back() == ';' || name.back() == ' ')) name.pop_back();
    std::size_t semi = name.find(';');
    if (semi != std::string::npos) name.resize(semi);
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    if (!name.empty() && currentFont_ >= 0 && !fonts_.count(currentFont_)) fonts_[currentFont_] = name;
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  GroupState st_;
  std::vector<GroupState> stack_;
  std::string out_;
  std::vector<CharFormat> formats_;
  RichDoc doc_;
  std::vector<std::uint32_t> colourTable_;
  int red_ = 0, green_ = 0, blue_ = 0;
  int skipFallback_ = 0;
  char32_t highSurrogate_ = 0;
  bool inFontTable_ = false;
  int currentFont_ = -1;
  std::string fontBytes_;
  std::map<int, std::string> fonts_;  // the font table: number -> name
  int deff_ = -1;                     // \deffN
  bool textSeen_ = false;             // the first character of the text was read
  int textFont_ = -1, textHalfPoints_ = 0;
  bool cellEnded_ = false;  // the last character written ended a table cell
};

}  // namespace

// Any exception while reading gives an empty document, and the partial text is dropped. Other
// damage, such as unmatched braces, is read past and keeps what was understood.
RichDoc readRtf(std::string_view rtf) {
  try {
    return Reader(rtf).read();
  } catch (...) {
    return RichDoc{};  // out of memory on absurd input: nothing sound to give back
  }
}

}  // namespace forms
