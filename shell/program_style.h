#pragma once
// The look the program paints its windows with.
#include <QColor>
#include <QImage>
#include <QProxyStyle>
#include <QString>

namespace shell {

// Qt's Fusion, with the keyboard's place always shown and its tall scroll bars painted in bands.
//
// Fusion draws the focus of a button, an option, a box, a drop-down list or a list only in a window
// where the keyboard moved the focus (Tab): a control given the focus by the program, or by a
// click, would hide where a Space or an Enter acts. Here a control with the focus is always drawn
// as Fusion draws it after a Tab, and the title of a menu bar that has the keyboard (F10, Alt) as
// an open one. A box with the focus is ringed in the desktop's highlight colour, whatever colours
// its selection is drawn in; so are a box of several lines, a list and a grid, with or without
// rows (their frame is drawn as a box's). On a ground the highlight colour can hardly be told from
// (a blue frame), the focus is drawn in black or white instead.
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

// A plain frame (PE_Frame) of a control with the focus (a box of several lines, a list, a grid) is
// drawn by `style` as the ring of a box of one line with the focus, in the desktop's highlight
// colour, within the frame's own pixels (the ring's inner shade would fall on the contents); false
// (nothing drawn) for a frame without the focus.
bool drawnFrameRinged(const QStyle& style, const QStyleOption* option, QPainter* painter,
                      const QWidget* widget);

// How far apart two colours look to the eye (the "red mean" weighting of their differences), from 0
// (the same) to about 765 (black and white).
double distanceOf(const QColor& a, const QColor& b);
// The least distance the focus keeps from the ground a control stands on.
inline constexpr double kFocusDistance = 120;
// The colour the focus of `widget` is drawn in: the desktop's highlight colour, unless it can hardly
// be told from the ground the control stands on (a list on a blue frame): then black or white,
// whichever stands further from the ground and the control's face.
QColor focusColourOn(const QWidget* widget);

// The name of the style under the program's (as QStyleFactory knows it).
QString styleName(const QStyle* style);

}  // namespace shell
