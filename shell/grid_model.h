#pragma once
// A table model over a flex grid: the grid keeps every cell; the view asks only for the cells it
// paints. Fixed rows and columns are ordinary cells drawn in the fixed colours; the grid's
// selection is painted through the cell colours (the view's own selection is not used).
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

#include "forms/grid.h"

namespace shell {

class GridModel : public QAbstractTableModel {
 public:
  // `rowLimit` >= 0 shows only that many first rows (the fixed rows kept in view).
  explicit GridModel(forms::FlexGrid* grid, QObject* parent = nullptr, int rowLimit = -1);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Re-reads the whole grid (after its content changed); true when the model was reset (the
  // number of rows or columns changed).
  bool refill();
  void setRowLimit(int limit);
  forms::FlexGrid* grid() const { return grid_; }

  bool inSelection(int row, int col) const;

  // Everything a cell is drawn with, from one look at the grid: what data() answers for the
  // display, background, foreground, alignment and font roles.
  struct CellLook {
    QString text;
    QColor back, fore;
    Qt::Alignment alignment;
    std::optional<QFont> font;  // only for a cell that names its own weight
  };
  CellLook look(int row, int col) const;

 private:
  int rowsShown() const;
  Qt::Alignment alignment(int row, int col) const;
  std::optional<QFont> font(int row, int col) const;
  forms::FlexGrid* grid_;
  int rowLimit_;
  int rows_ = 0, cols_ = 0;
};

}  // namespace shell
