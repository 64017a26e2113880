#pragma once
// Small conversions between the run time's values and Qt's: twips and pixels, fonts, colours,
// strings, key codes, rich text, pictures.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <string>

#include "forms/controls.h"
#include "forms/richtext.h"

class QTextDocument;
class QKeyEvent;

namespace shell {

// Pixels per twip on the screen: 15 twips per pixel at 96 dpi, scaled with the logical dpi.
double screenPixelsPerTwip();
int toPixels(double twips);
double toTwips(int pixels);

// The font families of the forms mapped to the metric-compatible families installed here.
QString mapFontFamily(const std::string& name);
QFont toQFont(const forms::Font& f);
// The font a printed text run is drawn in: the face the printer model measured it with (the wide
// sans serif for every sans name), so printed columns fall where the print routine put them.
QFont toPrinterFont(const forms::Font& f);
// The font of menus and of controls that name none.
QFont defaultFont();

inline QColor toQColor(forms::Color c) {
  return QColor(forms::redOf(c), forms::greenOf(c), forms::blueOf(c));
}
inline forms::Color fromQColor(const QColor& c) { return forms::RGB(c.red(), c.green(), c.blue()); }

inline QString qs(const std::string& s) { return QString::fromStdString(s); }
inline std::string ss(const QString& s) { return s.toStdString(); }

// A label's caption without its access-key marks ("&&" is a literal ampersand).
QString withoutMnemonics(const std::string& caption);

// Key codes of the run time's KeyDown for a Qt key (0 when the key has none).
int keyCodeOf(int qtKey);
// Keys the run time handles as key strokes (keyDown) rather than as typed characters.
bool isCommandKey(int qtKey);

// Rich text both ways: the run time's document into a Qt document, and back from the Qt
// document's fragments (text with bold, italic, underline and colour runs). The text is drawn
// in `font`, or without it in the font the document names.
void fillTextDocument(QTextDocument& qdoc, const forms::RichDoc& doc);
void fillTextDocument(QTextDocument& qdoc, const forms::RichDoc& doc, const QFont& font);
// The font a rich text box draws its document in: the box's own, like every other text of its
// window, unless the document names another font or size than a new document's (a note a word
// processor saved in its own font).
QFont richTextFont(const forms::RichDoc& doc, const QFont& boxFont);
forms::RichDoc richDocOf(const QTextDocument& qdoc, const forms::RichDoc& base);

// The picture in the file `path`. Qt reads a picture of unnamed kind by asking each of its image
// plug-ins (loading them all, and libjpeg with them, the first time): a file named for a kind Qt
// reads itself (.png, .bmp) is read as that kind first; any other, or one that is not what its
// name says, is read the usual way. A null image when nothing can read it.
QImage readPicture(const QString& path);

}  // namespace shell
