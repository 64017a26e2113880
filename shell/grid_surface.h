#pragma once
// A grid that never scrolls by the user's hand drawn on one plain widget: the cells of its model
// through the grid's cell painter, its lines, its frame and the focus frame of its current cell,
// the very pixels a table of the same grid shows. It has none of a table's header views,
// selection models and scroll bars, which a window pays for when it opens.
//
// Code may still bring a row to the top, a key the current cell into view and the wheel other
// rows: it scrolls as a table without scroll bars does, a row at a time down and a pixel at a
// time across.
//
// It also draws the fixed rows a table keeps in view above the rows it scrolls (makeBand).
#include <QFrame>
#include <vector>

namespace shell {

class GridCellPainter;
class GridModel;

class GridSurface : public QFrame {
 public:
  GridSurface(GridModel* model, QWidget* parent);

  // Made the band a table holds its first rows in, above the rows it scrolls: no frame, never
  // the focus, the wheel left to the table, scrolled sideways with it by scrollSidewaysTo.
  void makeBand();
  // Scrolls the columns to that many pixels from the first one.
  void scrollSidewaysTo(int pixels);

  GridModel* model() const { return model_; }
  GridCellPainter* cellPainter() const { return painter_; }

  // Each column's width and each row's height in pixels, 0 for a hidden one.
  void setSizes(std::vector<int> columns, std::vector<int> rows);
  // The cell with the focus frame (when the widget has the focus); -1 for none.
  void setCurrent(int row, int col);
  int currentRow() const { return currentRow_; }
  int currentCol() const { return currentCol_; }
  // Brings the row to the top, as far as the rows below it fill the grid; 0 shows the first.
  void showAtTop(int row);
  // Scrolls the least that shows the cell whole (or from its start when larger than the grid).
  void showCell(int row, int col);

  struct Cell {
    int row = -1, col = -1;
    bool valid() const { return row >= 0 && col >= 0; }
  };
  // The cell under a point of the widget (none off the cells).
  Cell cellAt(QPoint point) const;
  // Where a cell lies in the widget (empty for a hidden one).
  QRect cellRect(int row, int col) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // One direction of the grid: the sections' sizes and how far it is scrolled. A table scrolls
  // its rows a row at a time, its columns a pixel at a time.
  struct Axis {
    explicit Axis(bool pixels) : byPixel(pixels) {}
    const bool byPixel;
    std::vector<int> sizes;
    int first = 0;  // pixels, or the first section shown counted among the shown (not hidden) ones
    int roomSeen = 0, lastSeen = 0;  // as last clamped: the room, and the largest `first`
    int offset() const;
    int length() const;
    // The section at a position from the start of the shown ones (-1 beyond).
    int at(int position) const;
    int position(int section) const;  // from the first shown section
    int shownBefore(int section) const;
    // How many of the last sections `room` takes whole (at least one).
    int lastFitting(int room) const;
    // The largest `first` that still fills `room` (or `room` and more).
    int lastFirst(int room) const;
    // Keeps `first` within what fills the room.
    void clamp(int room);
    // The least scrolling that shows the section whole in `room`.
    void show(int section, int room);
  };
  void updateCurrent();

  GridModel* model_;
  GridCellPainter* painter_;
  Axis across_{true}, down_{false};
  int currentRow_ = -1, currentCol_ = -1;
  double wheelRows_ = 0;  // the part of a row the wheel turned that is not scrolled yet
  bool band_ = false;
};

}  // namespace shell
