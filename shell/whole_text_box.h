#pragma once
// The message box of the shell: its text drawn whole at any scale of the desktop, each path in it
// kept whole on its line, and its title bar on the screen.
#include <QElapsedTimer>
#include <QMessageBox>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QScreen;

namespace shell {

// The window manager writes a box's title in bold in its title bar, beside the window's icon
// and buttons; a box narrower than its title shows it cut ("Suppression d…nimal identifié").
// The box is made as wide as its title in the bold application font (no smaller than a title
// bar's), with room for the icon and three buttons, each about as wide as the bar is high.
void widenToTitle(QMessageBox& box);

// A message box whose text is drawn whole at any scale of the desktop, with its title bar on the
// screen.
//
// The box fixes its own size to what its layout needs; on a desktop scaled by a fraction (150 %)
// its window may come out a pixel short of that size, and the label, squeezed by that pixel, no
// longer draws the foot of its last line (the underscore of "Aide_générale.pdf", the tails of g
// and p). Two pixels more than the box asks for leave its text the room the text takes.
//
// Left to itself, the box is centred by the window manager over the window it speaks for, wherever
// that falls: a box higher than a small window at the top of the screen opened with its title bar
// above the screen. It is placed here, its frame centred over that window's and moved as little as
// needed to lie whole in the screen's work area. While it opens, the window manager may still put
// it elsewhere (a busy one sometimes frames it where its window was first made, in the screen's
// top left corner, its title bar above the screen): each time the box is seen framed away from its
// place in that while, it is moved back to it. Its place follows where the program last learnt its
// window stands: a window just shown again may be believed for a moment at the screen's corner,
// until the window manager's word on its frame comes in.
class WholeTextBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

  // The box's plain text, each path in it kept whole on its line. A file's or a folder's path is
  // one word, as a desktop shows it: the lines break between words, never at a '/' or a '-' of a
  // path (a word joiner after each, invisible, and left out of the text copied from the box). The
  // box is widened for its longest path, up to the widest box the screen allows; a path longer
  // than that is broken after its '/' where the line ends, never cut.
  void setWholeText(const QString& text);

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  static constexpr QChar WordJoiner = QChar(0x2060), BreakHere = QChar(0x200B);
  // About what a box gives beside its text (its icon and margins).
  static constexpr int Beside = 100;
  // The toolkit's widest box: a small screen's width less room for the window manager's frame,
  // else the screen less 480 pixels, at most 1000.
  static int widestBoxOn(const QScreen& s);
  QString text_;
  QStringList paths_;
  int widestPath_ = 0;  // the width of the text's longest path

  // Shows the text, its paths kept whole, or broken only after a '/' with `atSlashes`.
  void shape(bool atSlashes);
  bool cleaning_ = false;

  // Once the box has sized itself: a text it wraps is given the width of its longest path, the
  // box widened for it up to the toolkit's widest box (all of a small screen, else the screen less
  // 480 pixels, at most 1000).
  void widenForPaths();
  // A word of the text: a path (one beginning with '/' or '~/', after an opening bracket or
  // quote) is added to `paths` and comes back with a word joiner after each '/' and '-' (after a
  // '/', a place to break instead with `atSlashes`).
  static QString keptWhole(const QString& word, QStringList& paths, bool atSlashes);
  static constexpr int Spare = 2;
  // How long the box opens, from the moment the window manager first framed it (late on a busy
  // machine): after that, where it stands is the person's choice.
  static constexpr int OpeningMs = 1500, LookMs = 100, AskAgainMs = 300;
  QSize grown_;
  QElapsedTimer framed_;
  int askedAgain_ = 0;  // the times its place was asked for again

  // After each sizing of the box by itself (a fixed size other than the one given here).
  void keepRoom();
  QRect workArea() const;
  // The place of a frame of that size: centred over the frame of the window the box speaks for
  // (over the work area without one), moved as little as needed to lie whole in the work area.
  QRect placeOf(const QSize& outer, const QRect& area) const;
  void place();
  void keepPlace();
};

}  // namespace shell
