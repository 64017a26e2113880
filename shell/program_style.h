#pragma once
// The look the program paints its windows with.
#include <QColor>
#include <QImage>
#include <QProxyStyle>
#include <QRegion>
#include <QString>
#include <vector>

namespace shell {

// Qt's Fusion, with the keyboard's place always shown and its tall scroll bars painted in bands.
//
// Fusion draws the focus of a button, an option, a box, a drop-down list or a list only in a window
// where the keyboard moved the focus (Tab): a control given the focus by the program, or by a
// click, would hide where a Space or an Enter acts. Here a control with the focus is always drawn
// as Fusion draws it after a Tab, and the title of a menu bar that has the keyboard (F10, Alt) as
// an open one. Over what Fusion draws, every control with the focus is marked along its edges by a
// line two pixels wide (an option and a check box around their label): in the desktop's highlight
// colour where it stands out at 3:1 from the ground round the control and from the control's face,
// else in black or white (focusColoursOver).
//
// Its tall scroll bars are painted in bands. Qt's painter splits any fill of more than 95 rows
// (the gradients of a scroll bar as tall as a grid) across the application's thread pool and waits
// for the pieces: waking the threads costs ten times the fill, over a millisecond for a window's
// scroll bar. Painted a band of rows at a time, each band in a picture of its own
// over a copy of its ground, then laid in place, a scroll bar takes a tenth of that, with the very
// pixels Fusion gives it. Elsewhere (a scaled or see-through painter, a screen of more than one
// device pixel per pixel) the bar is painted by Fusion in one piece.
class ProgramStyle : public QProxyStyle {
 public:
  ProgramStyle();
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
  // The menu bar's overflow arrows as Fusion has them, read without waking Qt's image plug-ins.
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;

 private:
  // The band `place` of the control, painted apart on a copy of its ground in `target` (where the
  // painter lays its pixels, `offset` from its own) and laid in place.
  void paintPiece(ComplexControl control, const QStyleOptionComplex* option, const QWidget* widget,
                  QPainter* painter, const QImage& target, QPoint offset, const QRect& place) const;
};

// The contrast of two colours as the eye reads it: the ratio of their relative luminances, the
// lighter's plus 0.05 over the darker's plus 0.05, from 1 (the same) to 21 (black and white).
double contrastOf(const QColor& a, const QColor& b);
// The contrast a focus mark's colours are chosen to keep with the colours it stands on: 3:1, with
// room to spare for a ground drawn a shade off its colour (a frame's); and the mark's width in
// pixels.
inline constexpr double kFocusContrast = 3.5;
inline constexpr int kFocusWidth = 2;

// The colours of a focus mark, two pixels wide along a control's edges: its outer pixel borders the
// ground round the control, its inner pixel the control's face.
struct FocusColours {
  QColor outer, inner;
  bool operator==(const FocusColours&) const = default;
};
// The mark over `ground` next to `face`: the desktop's highlight colour where it reaches 3:1 against
// both (kFocusContrast); else black or white, whichever reaches it against both; else (a dark face on a light
// ground, or the reverse) black or white against the ground outside and the other inside.
FocusColours focusColoursOver(const QColor& ground, const QColor& face);
// The same over several grounds (the ground round a control and the neighbours touching its edges).
FocusColours focusColoursOver(const std::vector<QColor>& grounds, const QColor& face);
// The mark of `widget`: over the ground it stands on and the neighbours touching its edges, next to
// its own face (an option's or a check box's label: on its own face).
FocusColours focusColoursOn(const QWidget* widget);
// Draws the mark in `colours` along the edges of `rect`, kFocusWidth pixels deep.
void drawFocusMark(QPainter* painter, const QRect& rect, const FocusColours& colours);
// The pixels of `rect` the mark covers.
QRegion focusMarkRegion(const QRect& rect);

// A control with the focus (a box, a list, a grid, a button, a drop-down list, a scroll bar, a
// calendar's days) shows it by a mark laid over its edges, above it and its neighbours (FocusMark):
// mouse-transparent, it follows the focus once the program's style is in use (useProgramStyle).

// The name of the style under the program's (as QStyleFactory knows it).
QString styleName(const QStyle* style);

}  // namespace shell
