#pragma once
// The look the program paints its windows with.
#include <QProxyStyle>
#include <QString>

namespace shell {

// Qt's Fusion, with its scroll bars painted in bands. Qt's painter splits any fill of more than
// 95 rows (the gradients of a scroll bar as tall as a grid) across the application's thread pool
// and waits for the pieces: waking the threads costs ten times the fill, over a millisecond for
// a window's scroll bar. Painted a band of rows at a time, each band in a picture of its own then
// laid in place, a scroll bar takes a tenth of that, with the very pixels Fusion gives it.
class ProgramStyle : public QProxyStyle {
 public:
  ProgramStyle();
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
};

// The name of the style under the program's (as QStyleFactory knows it).
QString styleName(const QStyle* style);

}  // namespace shell
