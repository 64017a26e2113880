/*
 * Answers Qt views' questions about a flex grid, reading text, colours, alignment and weight from
 * the grid at each request and keeping only the row and column counts. refill() compares those
 * counts with the grid's: the same shape is reported as changed data, a new one as a model reset.
 * data() answers one role at a time and look() gathers the same answers in one value, so a change
 * to a cell's appearance must be made in both.
 */
#include "shell/grid_model.h"

#include <QBrush>
#include <QFont>
#include <algorithm>

#include "shell/qt_bridge.h"

namespace shell {

namespace {
// The platform's highlight colours for selected cells.
const QColor kHighlight(0, 0, 128);
const QColor kHighlightText(255, 255, 255);
}  // namespace

GridModel::GridModel(forms::FlexGrid* grid, QObject* parent, int rowLimit)
    : QAbstractTableModel(parent), grid_(grid), rowLimit_(rowLimit) {
  rows_ = rowsShown();
  cols_ = grid_ ? grid_->cols() : 0;
}

// A negative limit means none, and a limit beyond the grid is cut: 5 on a grid of 3 rows gives 3.
// No grid gives 0.
int GridModel::rowsShown() const {
  if (!grid_) return 0;
  return rowLimit_ >= 0 ? std::min(rowLimit_, grid_->rows()) : grid_->rows();
}

void GridModel::setRowLimit(int limit) {
  if (limit == rowLimit_) return;
  rowLimit_ = limit;
  refill();
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

bool GridModel::refill() {
  const int rows = rowsShown(), cols = grid_ ? grid_->cols() : 0;
  if (rows == rows_ && cols == cols_) {
    // Same shape: the view repaints what it shows and keeps its scrolling and sizes.
    if (rows > 0 && cols > 0) emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
    return false;
  }
  // The counts change only inside the reset, so views never see a new shape unannounced.
  beginResetModel();
  rows_ = rows;
  cols_ = cols;
  endResetModel();
  return true;
}

bool GridModel::inSelection(int row, int col) const {
  if (!grid_ || !grid_->highLight) return false;
  const auto& g = *grid_;
  if (row < g.fixedRows || col < g.fixedCols) return false;
  // The selection may run backwards: row 5 with rowSel 2 covers rows 2 to 5.
  const int r1 = std::min(g.row(), g.rowSel()), r2 = std::max(g.row(), g.rowSel());
  int c1 = std::min(g.col(), g.colSel()), c2 = std::max(g.col(), g.colSel());
  if (g.selectionMode == forms::FlexGrid::ByRow) c1 = g.fixedCols, c2 = g.cols() - 1;
  if (row < r1 || row > r2 || col < c1 || col > c2) return false;
  // A single selected cell is the current cell: it shows a focus frame, not the highlight.
  if (r1 == r2 && c1 == c2 && g.selectionMode != forms::FlexGrid::ByRow) return false;
  return true;
}

Qt::Alignment GridModel::alignment(int row, int col) const {
  switch (grid_->cellAlign(row, col)) {
    case forms::Align::Left: return Qt::AlignVCenter | Qt::AlignLeft;
    case forms::Align::Right: return Qt::AlignVCenter | Qt::AlignRight;
    case forms::Align::Center: return Qt::AlignVCenter | Qt::AlignHCenter;
  }
  return Qt::AlignVCenter;
}

// Empty unless the cell sets its own weight; a cell set to not bold in a bold grid gets a font
// too.
std::optional<QFont> GridModel::font(int row, int col) const {
  const forms::Cell* cell = grid_->cell(row, col);
  if (!cell || !cell->bold) return std::nullopt;
  forms::Font f = grid_->font();
  f.bold = *cell->bold;
  return toQFont(f);
}

// Needs a grid and a cell within it: unlike data(), it checks neither.
GridModel::CellLook GridModel::look(int row, int col) const {
  CellLook l;
  const bool selected = inSelection(row, col);
  l.text = qs(grid_->textMatrix(row, col));
  l.back = selected ? kHighlight : toQColor(grid_->cellBack(row, col));
  l.fore = selected ? kHighlightText : toQColor(grid_->cellFore(row, col));
  l.alignment = alignment(row, col);
  l.font = font(row, col);
  return l;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!grid_ || !index.isValid()) return {};
  const int r = index.row(), c = index.column();
  // The grid may have shrunk since the last refill(), leaving indexes valid for the model but past
  // the grid's end.
  if (r >= grid_->rows() || c >= grid_->cols()) return {};
  switch (role) {
    case Qt::DisplayRole: return qs(grid_->textMatrix(r, c));
    case Qt::BackgroundRole:
      if (inSelection(r, c)) return QBrush(kHighlight);
      return QBrush(toQColor(grid_->cellBack(r, c)));
    case Qt::ForegroundRole:
      if (inSelection(r, c)) return QBrush(kHighlightText);
      return QBrush(toQColor(grid_->cellFore(r, c)));
    case Qt::TextAlignmentRole: return alignment(r, c).toInt();
    case Qt::FontRole:
      if (std::optional<QFont> f = font(r, c)) return *f;
      return {};
    default: return {};
  }
}

// Without ItemIsSelectable, the view cannot build a selection of its own beside the grid's.
Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled;
}

}  // namespace shell
