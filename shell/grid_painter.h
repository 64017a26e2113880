#pragma once
// How a grid's cells are drawn: the grids' style (the desktop's, with the line colour each grid
// names) and the painter of their cells.
#include <QStyledItemDelegate>

class QStyle;

namespace shell {

// One for all grids, made on the application's style when first asked for. A grid names its
// line colour in the property `kGridLineColour` of its table.
QStyle* gridStyle();
inline constexpr const char* kGridLineColour = "telmaroGridLineColour";

// Cells draw their text with the grid's alignment, cut at the cell's edge without "…"; a text
// wider than its cell keeps its start (cut on the right), whatever its alignment, so a title too
// wide for its column still reads from its first letter.
//
// A plain cell (one line of text on a solid ground, neither the current cell of a table with the
// focus nor under the mouse) is painted in one text layout, with the very pixels the style paints
// it with; any other cell goes through the style. A row neither selected nor shaded has no panel
// drawn under its cells (the style's draws nothing there).
class GridCellPainter : public QStyledItemDelegate {
 public:
  // The painter of the cells of `view` (a table, or a grid's light surface), the quick way.
  explicit GridCellPainter(QWidget* view);

  // Quickly: plain cells directly, the others through the style. ThroughStyle: every cell as Qt's
  // own delegate draws it (the pixels the quick way is held to).
  enum class Way { Quickly, ThroughStyle };
  // Quickly, a table the painter paints for (its parent) leaves its lines to be filled by the
  // table itself after the cells (no pen); through the style, it draws them with its pen. The
  // light surface fills its lines either way.
  void setWay(Way way);
  Way way() const { return way_; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  Way way_ = Way::Quickly;
};

}  // namespace shell
