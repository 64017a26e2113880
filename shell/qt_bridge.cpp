/*
 * Translates values between the run time and Qt, in both directions where the shell needs it.
 * Measures go through one scale read from the primary screen, and fonts through one table of
 * family names that the control, printer and rich text fonts share. A rich text document is
 * written into a Qt document run by run and rebuilt from its fragments, with positions counted in
 * code points and a paragraph break as two. Nothing is cached here, so calls need no order among
 * themselves.
 */
#include "shell/qt_bridge.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

namespace shell {

// Read afresh at each call; without a screen, or with a dpi of zero or less, 96 stands in, so
// toTwips never divides by zero.
double screenPixelsPerTwip() {
  double dpi = 96;
  if (auto* s = QGuiApplication::primaryScreen()) dpi = s->logicalDotsPerInch();
  if (dpi <= 0) dpi = 96;
  return dpi / 1440.0;
}

// Rounds to the nearest pixel, so a trip through toTwips need not return the same twips: at 96 dpi
// 100 twips give 7 pixels, and 7 pixels give 105 twips.
int toPixels(double twips) { return int(std::lround(twips * screenPixelsPerTwip())); }
double toTwips(int pixels) { return pixels / screenPixelsPerTwip(); }

// Names are compared trimmed and in lower case; one that matches nothing is returned trimmed but
// otherwise as written.
QString mapFontFamily(const std::string& name) {
  QString n = qs(name).trimmed();
  const QString low = n.toLower();
  if (low == "courier new" || low == "courier") return "Liberation Mono";
  if (low == "times new roman" || low == "times") return "Liberation Serif";
  if (low == "arial" || low == "helvetica") return "Liberation Sans";
  // The layouts were drawn with the narrow sans serif of the dialogs: at the same size, the
  // narrow Liberation face sets its captions in the widths they were given (the wide one needs
  // a fifth more).
  if (low == "ms sans serif" || low == "microsoft sans serif" || low.isEmpty())
    return "Liberation Sans Narrow";
  return n;
}

QFont toQFont(const forms::Font& f) {
  QFont q(mapFontFamily(f.name));
  // A size of zero or less falls back to 8.25 points, as Qt accepts only positive sizes.
  q.setPointSizeF(f.size > 0 ? f.size : 8.25);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  return q;
}

QFont toPrinterFont(const forms::Font& f) {
  QFont q = toQFont(f);
  // The comparison relies on the exact family name mapFontFamily returns: change one and the other
  // must follow.
  if (q.family() == QLatin1String("Liberation Sans Narrow")) q.setFamily("Liberation Sans");
  return q;
}

QFont defaultFont() { return toQFont(forms::Font{}); }

QString withoutMnemonics(const std::string& caption) {
  const QString in = qs(caption);
  QString out;
  out.reserve(in.size());
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == '&') {
      // The second ampersand is skipped with the first, or it would be taken for a new mark:
      // "A&&B" gives "A&B", "&File" gives "File", and a lone one at the end is dropped.
      if (i + 1 < in.size() && in[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += in[i];
  }
  return out;
}

int keyCodeOf(int qtKey) {
  namespace k = forms::key;
  switch (qtKey) {
    case Qt::Key_Backspace: return k::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; both give the same code, so the direction has to
    // come from the modifiers.
    case Qt::Key_Backtab: return k::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return k::Return;
    case Qt::Key_Escape: return k::Escape;
    case Qt::Key_Space: return k::Space;
    case Qt::Key_PageUp: return k::PageUp;
    case Qt::Key_PageDown: return k::PageDown;
    case Qt::Key_End: return k::End;
    case Qt::Key_Home: return k::Home;
    case Qt::Key_Left: return k::Left;
    case Qt::Key_Up: return k::Up;
    case Qt::Key_Right: return k::Right;
    case Qt::Key_Down: return k::Down;
    case Qt::Key_Delete: return k::Delete;
    case Qt::Key_Insert: return 45;
    default: break;
  }
  // Counted from F1, as Qt numbers these keys consecutively: F3 gives k::F1 + 2.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return k::F1 + (qtKey - Qt::Key_F1);
  return 0;
}

// Space has a key code but also types a character, so it is left to the typed text.
bool isCommandKey(int qtKey) { return qtKey != Qt::Key_Space && keyCodeOf(qtKey) != 0; }

namespace {
QFont namedFont(const forms::RichDoc& doc) {
  QFont f(mapFontFamily(doc.fontName));
  f.setPointSizeF(doc.fontSize > 0 ? doc.fontSize : 10);
  return f;
}
}  // namespace

QFont richTextFont(const forms::RichDoc& doc, const QFont& boxFont) {
  // A default-constructed document supplies the name and size that count as "no font chosen"; a
  // difference in either one brings in the document's own font.
  const forms::RichDoc fresh;
  if (doc.fontName == fresh.fontName && doc.fontSize == fresh.fontSize) return boxFont;
  return namedFont(doc);
}

void fillTextDocument(QTextDocument& qdoc, const forms::RichDoc& doc) {
  fillTextDocument(qdoc, doc, namedFont(doc));
}

void fillTextDocument(QTextDocument& qdoc, const forms::RichDoc& doc, const QFont& font) {
  qdoc.clear();
  qdoc.setDefaultFont(font);
  QTextCursor cur(&qdoc);
  // Paragraphs are separated by CR LF in the run time and by block breaks in Qt; both count the
  // separator in the character positions (CR LF as two, a block break as one), so positions are
  // mapped while walking the text.
  const QString text = qs(doc.text);
  // In UTF-32 one index is one code point, the unit formatAt is called with here; in a QString a
  // character beyond the basic plane would take two and shift every format after it.
  const std::u32string chars = text.toStdU32String();
  std::size_t i = 0;
  while (i < chars.size()) {
    if (chars[i] == U'\r' || chars[i] == U'\n') {
      cur.insertBlock();
      // CR LF makes a single block: in "a\r\nb" the CR at 1 moves i to 3. A lone CR or LF also
      // breaks the paragraph.
      if (chars[i] == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n') ++i;
      ++i;
      continue;
    }
    const forms::CharFormat f = doc.formatAt(i);
    // The run extends while the format stays equal and stops before a line break, so j is always
    // past i and the loop advances.
    std::size_t j = i;
    while (j < chars.size() && chars[j] != U'\r' && chars[j] != U'\n' && doc.formatAt(j) == f) ++j;
    QTextCharFormat cf;
    cf.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    cf.setFontItalic(f.italic);
    cf.setFontUnderline(f.underline);
    cf.setForeground(toQColor(f.color));
    cur.insertText(QString::fromStdU32String(chars.substr(i, j - i)), cf);
    i = j;
  }
}

forms::RichDoc richDocOf(const QTextDocument& qdoc, const forms::RichDoc& base) {
  forms::RichDoc doc;
  doc.fontName = base.fontName;
  doc.fontSize = base.fontSize;
  std::u32string text;
  struct Span {
    std::size_t start, length;
    forms::CharFormat f;
  };
  std::vector<Span> spans;
  bool first = true;
  for (QTextBlock b = qdoc.begin(); b.isValid(); b = b.next()) {
    // Written between blocks only, so the text gains no break at its end; lone CR or LF breaks of
    // the source come back as CR LF.
    if (!first) text += U"\r\n";
    first = false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const std::u32string t = frag.text().toStdU32String();
      const QTextCharFormat cf = frag.charFormat();
      forms::CharFormat f;
      f.bold = cf.fontWeight() >= QFont::Bold;
      f.italic = cf.fontItalic();
      f.underline = cf.fontUnderline();
      // A fragment without a foreground brush has no colour of its own and gets 0.
      f.color = cf.foreground().style() == Qt::NoBrush ? 0 : fromQColor(cf.foreground().color());
      // The start is taken before the fragment is appended, and already counts the two characters
      // of each break before it.
      spans.push_back({text.size(), t.size(), f});
      text += t;
    }
  }
  doc.text = QString::fromStdU32String(text).toStdString();
  // Formats are applied only once the whole text is in place, since the spans are positions in it;
  // empty spans and those in the default format are left out.
  for (const Span& p : spans)
    if (p.length && !(p.f == forms::CharFormat{})) doc.apply(p.start, p.length, p.f);
  doc.normalise();
  return doc;
}

QImage readPicture(const QString& path) {
  const QByteArray kind = QFileInfo(path).suffix().toLower().toLatin1();
  if (kind == "png" || kind == "bmp") {
    QImageReader reader(path, kind);
    // With detection off, the reader keeps to the named kind and fails on other content, which
    // leads to the second attempt below.
    reader.setAutoDetectImageFormat(false);
    if (QImage image = reader.read(); !image.isNull()) return image;
  }
  return QImageReader(path).read();
}

}  // namespace shell
