#include "shell/program_style.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTimer>
#include <QScrollBar>
#include <QLineEdit>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPen>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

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

// The colour of the face of `widget`: that of its contents (a list's rows, a box's inside).
QColor faceOf(const QWidget* widget) {
  if (const auto* area = qobject_cast<const QAbstractScrollArea*>(widget))
    if (const QWidget* contents = area->viewport()) widget = contents;
  return widget->palette().color(widget->backgroundRole());
}

// A window that opens over others for a moment (a drop-down list's list): its controls show no
// mark.
bool inPopup(const QWidget* widget) { return widget && widget->window()->windowType() == Qt::Popup; }

}  // namespace

double contrastOf(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

FocusColours focusColoursOver(const std::vector<QColor>& grounds, const QColor& face) {
  const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  // Worked out once for the colours last asked (a window's controls ask the same, paint after paint).
  struct Asked {
    std::vector<QRgb> grounds;
    QRgb face, highlight;
    FocusColours colours;
  };
  static std::optional<Asked> last;
  std::vector<QRgb> asked;
  asked.reserve(grounds.size());
  for (const QColor& g : grounds) asked.push_back(g.rgb());
  if (last && last->grounds == asked && last->face == face.rgb() && last->highlight == highlight.rgb())
    return last->colours;
  // The least contrast of `c` with the grounds.
  const auto least = [&](const QColor& c) {
    double l = 21;
    for (const QColor& g : grounds) l = std::min(l, contrastOf(c, g));
    return l;
  };
  // With room to spare: Fusion draws a frame's ground, or a box's edge, a shade off its colour.
  const auto clear = [&](const QColor& c) {
    return least(c) >= kFocusContrast && contrastOf(c, face) >= kFocusContrast;
  };
  const QColor black(Qt::black), white(Qt::white);
  FocusColours colours;
  if (clear(highlight))
    colours = {highlight, highlight};
  else if (clear(black) || clear(white))
    colours = clear(black) ? FocusColours{black, black} : FocusColours{white, white};
  else
    colours = {least(black) >= least(white) ? black : white,
               contrastOf(black, face) >= contrastOf(white, face) ? black : white};
  last = Asked{asked, face.rgb(), highlight.rgb(), colours};
  return colours;
}

FocusColours focusColoursOver(const QColor& ground, const QColor& face) {
  return focusColoursOver(std::vector<QColor>{ground}, face);
}

FocusColours focusColoursOn(const QWidget* widget) {
  if (!widget) return focusColoursOver(groundBehind(widget), groundBehind(widget));
  // An option's or a check box's label is framed on its own face, and at the control's edge (a label
  // as high as the control) over the ground round it.
  if (qobject_cast<const QAbstractButton*>(widget) && !qobject_cast<const QPushButton*>(widget)) {
    const QColor face = groundBehind(widget, true);
    return focusColoursOver(std::vector<QColor>{groundBehind(widget), face}, face);
  }
  // The ground round the control, and the neighbours that touch its edges (a caption beside a box).
  std::vector<QColor> grounds{groundBehind(widget)};
  if (const QWidget* parent = widget->parentWidget()) {
    const QRect edge = widget->geometry().adjusted(-1, -1, 1, 1);
    for (const QObject* o : parent->children()) {
      const auto* other = qobject_cast<const QWidget*>(o);
      if (!other || other == widget || !other->isVisible() || other->isWindow() ||
          !other->autoFillBackground() || !other->geometry().intersects(edge) ||
          other->geometry().contains(widget->geometry()))
        continue;
      const QColor c = other->palette().color(other->backgroundRole());
      if (std::find(grounds.begin(), grounds.end(), c) == grounds.end()) grounds.push_back(c);
    }
  }
  return focusColoursOver(grounds, faceOf(widget));
}

void drawFocusMark(QPainter* painter, const QRect& rect, const FocusColours& colours) {
  for (int depth = 0; depth < kFocusWidth; ++depth) {
    const QRect r = rect.adjusted(depth, depth, -depth, -depth);
    if (r.width() <= 0 || r.height() <= 0) break;
    const QColor& c = depth == 0 ? colours.outer : colours.inner;
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
  }
}

QRegion focusMarkRegion(const QRect& rect) {
  return QRegion(rect) - QRegion(rect.adjusted(kFocusWidth, kFocusWidth, -kFocusWidth, -kFocusWidth));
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
                    QStyleOptionFrame, QStyleOptionSlider, QStyleOptionSpinBox>(
      option, focusColoursOn(widget).outer, draw);
}

// Whether `option` draws a control with the focus that shows the mark (none in a pop-up).
bool marked(const QStyleOption* option, const QWidget* widget) {
  return option && (option->state & QStyle::State_HasFocus) && !inPopup(widget);
}

}  // namespace

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  // A box that takes typing (a text box, a masked box): its own highlight colour is its
  // selection's, which follows the box's colours (white text on dark blue in the focus colours):
  // Fusion's ring, under the mark, is drawn in the mark's.
  if (element == PE_FrameLineEdit && marked(option, widget))
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
      QStyleOptionFrame copy(*frame);
      copy.state |= State_KeyboardFocusChange;
      copy.palette.setColor(QPalette::Highlight, focusColoursOn(widget).outer);
      QProxyStyle::drawPrimitive(element, &copy, painter, widget);
      return;
    }
  if (element == PE_FrameFocusRect && option && qobject_cast<const QAbstractButton*>(widget)) {
    // A button is marked along its edges (FocusMarks); the label of an option or a check box with
    // the focus is framed by the mark, a pixel beyond the rectangle Fusion frames with a
    // see-through line that can hardly be told from the ground.
    if (!qobject_cast<const QPushButton*>(widget) && !inPopup(widget))
      drawFocusMark(painter, option->rect.adjusted(-1, -1, 1, 1) & widget->rect(), focusColoursOn(widget));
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
  if (drawnWithFocusShown(option, widget,
                          [&](const QStyleOption* o) { drawControl(element, o, painter, widget); }))
    return;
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

namespace {

// The mark of a control with the focus, laid over its edges, above the control and its
// neighbours: a list's or a table's frame is a pixel wide, and its contents and scroll bars, widgets
// of their own, lie over the pixels within; a neighbour that shares a line of pixels with the
// control (twips rounded to pixels) would hide that line of the mark. Mouse-transparent, it covers
// the mark's pixels only.
class FocusMark : public QWidget {
 public:
  FocusMark(QWidget* control, QWidget* parent) : QWidget(parent), control_(control) {
    setObjectName(QStringLiteral("telmaro_focus_mark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // It paints every pixel of its mask: shown, it needs nothing beneath it painted again.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(this);
    parent->installEventFilter(this);
    fit();
  }
  ~FocusMark() override {
    if (control_) control_->removeEventFilter(this);
    if (parentWidget()) parentWidget()->removeEventFilter(this);
  }
  QWidget* control() const { return control_; }
  // Hidden, to go once the event is over.
  void drop() {
    if (control_) control_->removeEventFilter(this);
    control_ = nullptr;
    hide();
    deleteLater();
  }
  void fit() {
    if (!control_) return;
    const QRect r = control_->geometry();
    if (geometry() != r) {
      setGeometry(r);
      setMask(focusMarkRegion(rect()));
    }
    setVisible(control_->isVisible());
    raise();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        if (watched == control_) fit();
        break;
      case QEvent::PaletteChange:  // a box in the focus colours: a new face
        if (watched == control_) update();
        break;
      case QEvent::ChildAdded:  // a control made later lies above the mark
        if (watched == parentWidget()) QTimer::singleShot(0, this, [this] { fit(); });
        break;
      default: break;
    }
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    drawFocusMark(&painter, rect(), focusColoursOn(control_));
  }

 private:
  QPointer<QWidget> control_;
};

// The control whose edges show the focus of `widget`: a drop-down list's or a number box's for
// their box of text; none for an option, a check box, a menu bar, a window, or in a pop-up (an
// option's and a check box's label is framed by the style).
QWidget* markedControl(QWidget* widget) {
  if (!widget || widget->isWindow() || inPopup(widget) || !widget->parentWidget()) return nullptr;
  if (auto* parent = widget->parentWidget();
      qobject_cast<QLineEdit*>(widget) &&
      (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)))
    return markedControl(parent);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return qobject_cast<QPushButton*>(button);
  if (qobject_cast<QFrame*>(widget) || qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
      qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QScrollBar*>(widget))
    return widget;
  return nullptr;
}

// Lays the mark over the control that has the focus.
class FocusMarks : public QObject {
 public:
  explicit FocusMarks(QObject* parent) : QObject(parent) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
  }

 private:
  QPointer<FocusMark> mark_;

  void follow(QWidget* now) {
    QWidget* control = markedControl(now);
    if (mark_ && control && mark_->control() == control && mark_->parentWidget() == control->parentWidget()) {
      mark_->fit();
      mark_->update();
      return;
    }
    // Gone once the event is over: the focus may move while the mark's parent goes through its
    // children.
    if (mark_) mark_->drop();
    mark_ = nullptr;
    if (!control) return;
    mark_ = new FocusMark(control, control->parentWidget());
  }
};

}  // namespace

void useProgramStyle() {
  if (!dynamic_cast<ProgramStyle*>(QApplication::style())) QApplication::setStyle(new ProgramStyle);
  static QPointer<FocusMarks> marks;
  if (!marks) marks = new FocusMarks(qApp);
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
