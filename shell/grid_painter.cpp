#include "shell/grid_painter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <optional>

#include "shell/grid_model.h"
#include "shell/program_style.h"

namespace shell {

namespace {

bool paintedQuickly(const QWidget* widget);

class GridStyle : public QProxyStyle {
 public:
  explicit GridStyle(QStyle* base) : QProxyStyle(base) {
    // The quick way paints cells as the style's common item painting does; a style that paints
    // its items its own way gets every cell.
    quickCells_ = base && base->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
  }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_Table_GridLineColor && widget) {
      const QVariant colour = widget->property(kGridLineColour);
      if (colour.isValid()) return static_cast<int>(colour.value<QColor>().rgba());
    }
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
  // The table asks for each cell's row panel before the cell: Fusion works out its colours for
  // every element asked, then the panel of a row neither selected nor shaded draws nothing. A
  // table whose cells are painted the quick way passes such a row over: the same pixels, without
  // that work for every cell.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_PanelItemViewRow && quickCells_ && paintedQuickly(widget))
      if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
          item && !(item->state & State_Selected) && !(item->features & QStyleOptionViewItem::Alternate))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
  bool quickCells() const { return quickCells_; }

 private:
  bool quickCells_ = false;
};

bool paintedQuickly(const QWidget* widget) {
  const auto* view = qobject_cast<const QAbstractItemView*>(widget);
  const auto* painter = view ? dynamic_cast<const GridCellPainter*>(view->itemDelegate()) : nullptr;
  return painter && painter->way() == GridCellPainter::Way::Quickly;
}

GridStyle* theGridStyle() {
  static QPointer<GridStyle> style;
  if (!style) {
    style = new GridStyle(QStyleFactory::create(styleName(QApplication::style())));
    style->setParent(qApp);
  }
  return style;
}

// The margin the style keeps between a cell's edges and its text.
int textMargin(const QStyleOptionViewItem& option) {
  const QStyle* st = option.widget ? option.widget->style() : QApplication::style();
  return st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

// The alignment a text is drawn with: the cell's, or left when the text is wider than the room
// the cell leaves it.
Qt::Alignment shownAlignment(Qt::Alignment alignment, const QString& text, const QFontMetrics& metrics,
                             int room) {
  const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
  if (horizontal == Qt::AlignLeft || text.isEmpty() || metrics.horizontalAdvance(text) <= room)
    return alignment;
  return (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
}

// A cell the quick way paints: drawn by the grid style, in no state the style marks.
bool plainCell(const QStyleOptionViewItem& option) {
  constexpr QStyle::State marked =
      QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Editing;
  if (option.state & marked) return false;
  if (option.direction != Qt::LeftToRight || option.textElideMode != Qt::ElideNone ||
      (option.features & QStyleOptionViewItem::WrapText))
    return false;
  const GridStyle* style = theGridStyle();
  return option.widget && option.widget->style() == style && style->quickCells();
}

// One line of text: no control character (nothing that breaks, tabulates or separates).
bool oneLine(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      return false;
  }
  return true;
}

}  // namespace

QStyle* gridStyle() { return theGridStyle(); }

GridCellPainter::GridCellPainter(QWidget* view) : QStyledItemDelegate(view) { setWay(Way::Quickly); }

void GridCellPainter::setWay(Way way) {
  way_ = way;
  if (auto* table = qobject_cast<QTableView*>(parent()))
    table->setGridStyle(way == Way::Quickly ? Qt::NoPen : Qt::SolidLine);
}

void GridCellPainter::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  option->displayAlignment = shownAlignment(option->displayAlignment, option->text, option->fontMetrics,
                                            option->rect.width() - 2 * textMargin(*option));
}

// A text laid out on one line as wide as `room`, with that alignment.
struct OneLine {
  QTextLayout layout;
  QTextLine line;
  OneLine(const QString& text, const QFont& font, Qt::LayoutDirection direction, Qt::Alignment alignment,
          int room)
      : layout(text, font) {
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(direction);
    option.setAlignment(QStyle::visualAlignment(direction, alignment));
    layout.setTextOption(option);
    // The glyphs shaped for the layout are kept for the drawing, which shapes the text again
    // without them.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    line = layout.createLine();
    line.setLineWidth(room);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
  }
};

// The quick way draws what the style draws for such a cell: the cell clipped to its rectangle, its
// ground filled, then its text laid out on one line as wide as the cell less the margins, aligned
// in it, and centred vertically on its whole height.
void GridCellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  const auto* model = dynamic_cast<const GridModel*>(index.model());
  if (way_ == Way::ThroughStyle || !model || !plainCell(option)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const GridModel::CellLook cell = model->look(index.row(), index.column());
  if (!oneLine(cell.text)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  if (cell.text.isEmpty()) {  // its ground alone, which does not leave the cell
    painter->fillRect(option.rect, cell.back);
    return;
  }
  painter->save();
  painter->setClipRect(option.rect, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  painter->fillRect(option.rect, cell.back);
  const QFont font = cell.font ? cell.font->resolve(option.font) : option.font;
  const int margin = textMargin(option);
  const QRect room = option.rect.adjusted(margin, 0, -margin, 0);
  Qt::Alignment alignment = cell.alignment;
  std::optional<OneLine> text;
  text.emplace(cell.text, font, option.direction, alignment, room.width());
  if ((alignment & Qt::AlignHorizontal_Mask) != Qt::AlignLeft) {
    // Too wide for the room? The width of the line laid out answers, but for a text ending in
    // blanks (the line leaves them out) or within a pixel of the room (where rounding decides):
    // then the font's own measure, as for the cells the style paints.
    const qreal width = text->line.naturalTextWidth();
    const bool sure = !cell.text.back().isSpace() && std::abs(width - room.width()) > 1;
    const Qt::Alignment shown =
        sure ? (width > room.width() ? (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft : alignment)
             : shownAlignment(alignment, cell.text, cell.font ? QFontMetrics(font) : option.fontMetrics,
                              room.width());
    if (shown != alignment) {
      alignment = shown;
      text.emplace(cell.text, font, option.direction, alignment, room.width());
    }
  }
  const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, alignment,
                                           text->layout.boundingRect().size().toSize(), room);
  painter->setPen(cell.fore);
  text->layout.draw(painter, QPointF(room.x(), placed.top()));
  painter->restore();
}

}  // namespace shell
