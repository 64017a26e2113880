#include "shell/program_style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "shell/qt_bridge.h"
#include "shell/shell.h"

namespace shell {

namespace {

// Qt's painter hands a fill of 96 rows or more to its threads. (A wide bar cut in columns is not
// painted the same: Fusion's horizontal bars stay whole.)
constexpr int kBand = 64;
// Fusion paints a pixel or two beyond a bar's sides (the handle's edge): bands take that much more.
constexpr int kBeyond = 4;

// The picture the painter lays its pixels in, when it lays them one for one (no scaling, offsets
// of whole pixels, full opacity, pixels drawn over the ground): there a band painted apart, on a
// copy of its ground, and laid back in place is pixel for pixel the same.
QImage* pixelForPixel(QPainter* painter) {
  QPaintEngine* engine = painter->paintEngine();
  auto* image = engine ? dynamic_cast<QImage*>(engine->paintDevice()) : nullptr;
  const QTransform t = painter->deviceTransform();
  if (!image || image->devicePixelRatio() != 1.0 || t.type() > QTransform::TxTranslate ||
      t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy()) || painter->opacity() != 1.0 ||
      painter->compositionMode() != QPainter::CompositionMode_SourceOver)
    return nullptr;
  return image;
}

// The colour of the ground `widget` stands on: that of the nearest widget behind it that paints
// its own (a frame, the window), `widget` itself first when asked.
QColor groundBehind(const QWidget* widget, bool itself = false) {
  for (const QWidget* p = !widget  ? nullptr
                          : itself ? widget
                                   : widget->parentWidget();
       p; p = p->parentWidget())
    if (p->autoFillBackground() || p->isWindow()) return p->palette().color(p->backgroundRole());
  return QApplication::palette().color(QPalette::Window);
}

// The colour the focus is drawn in over `ground`, next to a control's `face`.
QColor focusColourOver(const QColor& ground, const QColor& face) {
  const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  // Fusion draws the focus's outlines a shade darker than the colour it is given: both stand out.
  if (std::min(distanceOf(highlight, ground), distanceOf(highlight.darker(125), ground)) >= kFocusDistance)
    return highlight;
  // Black or white, whichever stands further from both the ground and the control's own face.
  const auto apart = [&](const QColor& c) { return std::min(distanceOf(c, ground), distanceOf(c, face)); };
  return apart(Qt::black) >= apart(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace

double distanceOf(const QColor& a, const QColor& b) {
  const double mean = (a.red() + b.red()) / 2.0;
  const double dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
  return std::sqrt((2 + mean / 256) * dr * dr + 4 * dg * dg + (2 + (255 - mean) / 256) * db * db);
}

QColor focusColourOn(const QWidget* widget) {
  const QColor ground = groundBehind(widget);
  return focusColourOver(ground, widget ? widget->palette().color(widget->backgroundRole()) : ground);
}

namespace {

// `option` copied as the type it is, with the keyboard's mark and its focus drawn in `focus` (a
// view item's selection keeps its colour), and drawn by `draw`: false when it is none of these
// types.
template <class... Options, class Draw>
bool drawMarked(const QStyleOption* option, const QColor& focus, const Draw& draw) {
  const auto marked = [&](const auto* typed) {
    if (!typed) return false;
    auto copy = *typed;
    copy.state |= QStyle::State_KeyboardFocusChange;
    if constexpr (!std::is_same_v<std::remove_cvref_t<decltype(copy)>, QStyleOptionViewItem>)
      if (focus != QApplication::palette().color(QPalette::Active, QPalette::Highlight))
        copy.palette.setColor(QPalette::Highlight, focus);
    draw(&copy);
    return true;
  };
  return (marked(qstyleoption_cast<const Options*>(option)) || ...);
}

// Draws `option`, when its control has the focus, with `draw` as marked by the keyboard
// (State_KeyboardFocusChange), and says so; false (nothing drawn) otherwise.
template <class Draw>
bool drawnWithFocusShown(const QStyleOption* option, const QWidget* widget, const Draw& draw) {
  if (!option || !(option->state & QStyle::State_HasFocus) ||
      (option->state & QStyle::State_KeyboardFocusChange))
    return false;
  // The options the controls that take the focus are drawn with (a plain option is copied as
  // such; a type not listed is drawn as it came).
  if (option->type == QStyleOption::SO_Default && option->version == QStyleOption::Version) {
    QStyleOption copy(*option);
    copy.state |= QStyle::State_KeyboardFocusChange;
    draw(&copy);
    return true;
  }
  return drawMarked<QStyleOptionFocusRect, QStyleOptionButton, QStyleOptionComboBox, QStyleOptionViewItem,
                    QStyleOptionFrame, QStyleOptionSlider, QStyleOptionSpinBox>(option, focusColourOn(widget),
                                                                                draw);
}

// A box that takes typing (a text box, a masked box, a list that takes typing) is ringed with the
// focus in the desktop's highlight colour (or what stands out from the ground instead), drawn by
// `draw`, and says so; false (nothing drawn) when it has no focus or is ringed so already. Its own
// highlight colour is its selection's, which follows the box's colours (white text on dark blue in
// the focus colours): a ring drawn from it could hardly be told from the frame of a box without the
// focus.
template <class Draw>
bool drawnWithRing(const QStyleOption* option, const QWidget* widget, const Draw& draw) {
  if (!option || !(option->state & QStyle::State_HasFocus)) return false;
  const QColor ring = focusColourOn(widget);
  if (option->palette.color(QPalette::Highlight) == ring) return false;
  const auto ringed = [&](const auto* typed) {
    if (!typed) return false;
    auto copy = *typed;
    copy.palette.setColor(QPalette::Highlight, ring);
    draw(&copy);
    return true;
  };
  return ringed(qstyleoption_cast<const QStyleOptionFrame*>(option));
}

// The width of the frame `widget` draws around its contents (a frame's line otherwise).
int frameWidthOf(const QStyleOptionFrame& option, const QWidget* widget) {
  if (const auto* frame = qobject_cast<const QFrame*>(widget)) return std::max(1, frame->frameWidth());
  return std::max(1, option.lineWidth);
}

}  // namespace

namespace {

// The ring of a box of one line with the focus, drawn by `style` along the edges of `frame`'s
// rectangle, `width` pixels deep, in the focus colour of its ground.
void drawRing(const QStyle& style, QStyleOptionFrame frame, int width, QPainter* painter,
              const QWidget* widget) {
  frame.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
  frame.palette.setColor(QPalette::Highlight, focusColourOn(widget));
  const QRect r = frame.rect;
  painter->save();
  painter->setClipRegion(QRegion(r) - QRegion(r.adjusted(width, width, -width, -width)), Qt::IntersectClip);
  style.drawPrimitive(QStyle::PE_FrameLineEdit, &frame, painter, widget);
  painter->restore();
}

}  // namespace

bool drawnFrameRinged(const QStyle& style, const QStyleOption* option, QPainter* painter,
                      const QWidget* widget) {
  if (!option || !(option->state & QStyle::State_HasFocus) || !widget ||
      widget->window()->windowType() == Qt::Popup)
    return false;
  const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
  if (!frame) return false;
  drawRing(style, *frame, frameWidthOf(*frame, widget), painter, widget);
  return true;
}

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  if (element == PE_FrameLineEdit && drawnWithRing(option, widget, [&](const QStyleOption* o) {
        drawPrimitive(element, o, painter, widget);
      }))
    return;
  if (element == PE_Frame && drawnFrameRinged(*this, option, painter, widget)) return;
  // The label of an option or a check box with the focus is framed by a solid line: Fusion's
  // see-through one can hardly be told from the ground.
  if (element == PE_FrameFocusRect && option && qobject_cast<const QAbstractButton*>(widget)) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QColor face = groundBehind(widget, true);  // the frame lies on the control's own face
    painter->setPen(QPen(focusColourOver(face, face), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
    return;
  }
  if (!drawnWithFocusShown(option, widget,
                           [&](const QStyleOption* o) { drawPrimitive(element, o, painter, widget); }))
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  // The title the menu bar's keyboard is on (after F10 or Alt), drawn as an open one: Fusion
  // marks only that.
  if (element == CE_MenuBarItem && (option->state & State_Selected) && !(option->state & State_Sunken) &&
      widget && widget->hasFocus())
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
      QStyleOptionMenuItem open(*item);
      open.state |= State_Sunken;
      QProxyStyle::drawControl(element, &open, painter, widget);
      return;
    }
  if (!drawnWithFocusShown(option, widget,
                           [&](const QStyleOption* o) { drawControl(element, o, painter, widget); }))
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
  if (drawnWithFocusShown(option, widget, [&](const QStyleOption* o) {
        drawComplexControl(control, static_cast<const QStyleOptionComplex*>(o), painter, widget);
      }))
    return;
  const QRect r = option->rect;
  QImage* target = control == CC_ScrollBar && r.height() > kBand ? pixelForPixel(painter) : nullptr;
  if (!target) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  } else {
    const QPoint offset(static_cast<int>(painter->deviceTransform().dx()),
                        static_cast<int>(painter->deviceTransform().dy()));
    const QRect whole = r.adjusted(-kBeyond, -kBeyond, kBeyond, kBeyond);
    for (int top = whole.top(); top <= whole.bottom(); top += kBand)
      paintPiece(control, option, widget, painter, *target, offset,
                 QRect(whole.left(), top, whole.width(), std::min(kBand, whole.bottom() + 1 - top)));
  }
  // A scroll bar with the focus (the agenda's months) is ringed as a box is: Fusion marks nothing.
  if (control == CC_ScrollBar && (option->state & State_HasFocus)) {
    QStyleOptionFrame frame;
    frame.state = option->state;
    frame.direction = option->direction;
    frame.rect = option->rect;
    frame.fontMetrics = option->fontMetrics;
    frame.palette = option->palette;
    drawRing(*this, frame, 1, painter, widget);
  }
}

void ProgramStyle::paintPiece(ComplexControl control, const QStyleOptionComplex* option,
                              const QWidget* widget, QPainter* painter, const QImage& target, QPoint offset,
                              const QRect& place) const {
  if (painter->hasClipping() && !painter->clipBoundingRect().intersects(place)) return;
  // The piece's ground as it is under the bar (what lies outside the picture, none).
  QImage band(place.size(), target.format());
  band.fill(Qt::transparent);
  const QRect ground = place.translated(offset) & target.rect();
  {
    QPainter bandPainter(&band);
    bandPainter.setCompositionMode(QPainter::CompositionMode_Source);
    bandPainter.drawImage(ground.topLeft() - place.topLeft() - offset, target, ground);
  }
  {
    // As the painter was when given (Fusion sets what it draws with, but not all of it).
    QPainter bandPainter(&band);
    bandPainter.setRenderHints(painter->renderHints());
    bandPainter.setFont(painter->font());
    bandPainter.setPen(painter->pen());
    bandPainter.setBrush(painter->brush());
    bandPainter.setBackground(painter->background());
    bandPainter.translate(-place.left(), -place.top());
    bandPainter.setBrushOrigin(painter->brushOrigin());
    QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
  }
  // Laid back within the painter's clip: the pixels outside it stay as they were.
  painter->save();
  painter->setCompositionMode(QPainter::CompositionMode_Source);
  painter->drawImage(place.topLeft(), band);
  painter->restore();
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
  if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
    return QProxyStyle::standardIcon(icon, option, widget);
  const bool rightToLeft =
      (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
  const QString name = icon == SP_ToolBarVerticalExtensionButton ? QStringLiteral("v")
                       : rightToLeft                             ? QStringLiteral("h-rtl")
                                                                 : QStringLiteral("h");
  const int smallest = icon == SP_ToolBarVerticalExtensionButton ? 5 : 8;
  QIcon arrows;
  for (const int size : {smallest, 2 * smallest, 4 * smallest}) {
    const QImage image =
        readPicture(QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-%1-%2.png")
                        .arg(name)
                        .arg(size));
    // Not where Fusion keeps them (another Qt): Fusion's own.
    if (image.isNull()) return QProxyStyle::standardIcon(icon, option, widget);
    arrows.addPixmap(QPixmap::fromImage(image));
  }
  return arrows;
}

void useProgramStyle() {
  if (!dynamic_cast<ProgramStyle*>(QApplication::style())) QApplication::setStyle(new ProgramStyle);
}

QString styleName(const QStyle* style) {
  while (style && style->name().isEmpty())
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
      style = proxy->baseStyle();
    else
      break;
  return style ? style->name() : QString();
}

}  // namespace shell
