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
  const int r1 = std::min(g.row(), g.rowSel()), r2 = std::max(g.row(), g.rowSel());
  int c1 = std::min(g.col(), g.colSel()), c2 = std::max(g.col(), g.colSel());
  if (g.selectionMode == forms::FlexGrid::ByRow) c1 = g.fixedCols, c2 = g.cols() - 1;
  if (row < r1 || row > r2 || col < c1 || col > c2) return false;
  // A single selected cell is the current cell: it shows a focus frame, not the highlight.
  if (r1 == r2 && c1 == c2 && g.selectionMode != forms::FlexGrid::ByRow) return false;
  return true;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!grid_ || !index.isValid()) return {};
  const int r = index.row(), c = index.column();
  if (r >= grid_->rows() || c >= grid_->cols()) return {};
  switch (role) {
    case Qt::DisplayRole: return qs(grid_->textMatrix(r, c));
    case Qt::BackgroundRole:
      if (inSelection(r, c)) return QBrush(kHighlight);
      return QBrush(toQColor(grid_->cellBack(r, c)));
    case Qt::ForegroundRole:
      if (inSelection(r, c)) return QBrush(kHighlightText);
      return QBrush(toQColor(grid_->cellFore(r, c)));
    case Qt::TextAlignmentRole: {
      int a = Qt::AlignVCenter;
      switch (grid_->cellAlign(r, c)) {
        case forms::Align::Left: a |= Qt::AlignLeft; break;
        case forms::Align::Right: a |= Qt::AlignRight; break;
        case forms::Align::Center: a |= Qt::AlignHCenter; break;
      }
      return a;
    }
    case Qt::FontRole: {
      const forms::Cell* cell = grid_->cell(r, c);
      if (!cell || !cell->bold) return {};
      forms::Font f = grid_->font();
      f.bold = *cell->bold;
      return toQFont(f);
    }
    default: return {};
  }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled;
}

}  // namespace shell
