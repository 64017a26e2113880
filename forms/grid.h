#pragma once
// Flex grid: rows and columns of texts with fixed title rows/columns, per-cell colours and
// alignment, column widths (0 hides), row heights, a current cell and a selection. Cells that
// hold nothing cost no memory.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/controls.h"
#include "forms/index.h"

namespace forms {

struct Cell {
  std::string text;
  std::optional<Color> back, fore;
  std::optional<Align> align;
  std::optional<bool> bold;
};

class FlexGrid : public Control {
 public:
  FlexGrid(Form& f, std::string n, int i);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  void setRows(int n);  // keeps the content of remaining rows; new rows are empty
  void setCols(int n);
  int fixedRows = 1, fixedCols = 1;
  void setFixedRows(int n);
  void setFixedCols(int n);

  const std::string& textMatrix(int row, int col) const;
  void setTextMatrix(int row, int col, const std::string& s);
  // The same from any run of characters, written into the cell's own storage (no text built on
  // the way): for loaders that fill many cells.
  void setCellText(int row, int col, std::string_view s);

  // Current cell and selection (row/col are the anchor, rowSel/colSel the other corner).
  int row() const { return row_; }
  int col() const { return col_; }
  void setRow(int r);  // also collapses the selection to the cell, as the platform does
  void setCol(int c);
  int rowSel() const { return rowSel_; }
  int colSel() const { return colSel_; }
  void setRowSel(int r);
  void setColSel(int c);
  // The current cell's text and format (the platform's Text, CellBackColor, ...).
  const std::string& text() const { return textMatrix(row_, col_); }
  void setText(const std::string& s);  // with fillStyle == Repeat, every selected cell
  void setCellBackColor(Color c);
  void setCellForeColor(Color c);
  enum FillStyle { Single = 0, Repeat = 1 };
  int fillStyle = Single;

  // Direct cell access (used by code that paints many cells).
  const Cell* cell(int row, int col) const;  // nullptr when the cell holds nothing
  Color cellBack(int row, int col) const;    // resolved: cell colour, or fixed/grid default
  Color cellFore(int row, int col) const;
  Align cellAlign(int row, int col) const;
  void setCellBack(int row, int col, Color c);
  void setCellFore(int row, int col, Color c);
  void setCellAlign(int row, int col, Align a);
  void setCellBold(int row, int col, bool b);

  Color backColorFixed = ButtonFace, foreColorFixed = Black;
  Color backColorBkg = RGB(128, 128, 128), gridColor = RGB(192, 192, 192);

  int colWidth(int col) const;  // twips; 0 hides the column
  void setColWidth(int col, int width);
  int rowHeight(int row) const;
  void setRowHeight(int row, int height);
  Align colAlignment(int col) const;
  void setColAlignment(int col, Align a);
  int defaultColWidth = 960, defaultRowHeight = 240;

  int topRow() const { return topRow_; }
  void setTopRow(int r);
  int leftCol = 0;
  bool scrollBars = true;
  enum SelectionMode { Free = 0, ByRow = 1, ByColumn = 2 };
  int selectionMode = Free;
  bool highLight = true;
  bool allowBigSelection = true;

  // Clears every text and format (keeps rows, cols and widths), as the platform's Clear.
  void clear();
  // Adds a row (texts separated by tabs) at the end or before `index`.
  void addItem(const std::string& tabbedText, int index = -1);
  void removeItem(int index);

  // Mouse position of the last mouse event, as rows/cols (the platform's MouseRow/MouseCol).
  int mouseRow = 0, mouseCol = 0;

  // Rows written when first needed: `step(row)` runs on each row of first..last (cut to the rows
  // the grid has) before anything reads or writes a cell of that row, after the steps deferred on
  // it before. A register of 30,000 rows then costs at its loading what an index of its rows costs,
  // and each row is decoded when it is shown, searched, sorted or printed. Rows moved by
  // addItem/removeItem in the middle, a change of the column count or realizeRows() run every step
  // left; clear(), and the rows setRows drops, forget them. A step writes through the cell setters
  // of its own row (reading other rows is allowed); it neither adds, removes nor moves rows, sets
  // no row height and defers nothing. Deferring a step changes the contentVersion (rows already
  // shown may change); running one does not: the grid shows what it showed.
  void deferRows(int first, int last, std::function<void(int row)> step);
  void realizeRows() const;
  bool hasDeferredRows() const { return pendingRows_ > 0; }

  // Change counters of the content, for front ends that refill only what changed.
  std::uint64_t contentVersion() const { return contentVersion_; }
  // Changes of the rows or of their texts, colours and looks aside (a deferred row written when
  // first needed changes nothing): what a window noted of its rows holds while this is unchanged.
  std::uint64_t textVersion() const { return textVersion_; }

  // The selection changed by the mouse or the arrow keys (the platform's SelChange).
  std::function<void()> onSelChange;

 private:
  struct RowData {
    // Empty until a cell of the row is written, then sized to cols; clearing or dropping the row
    // blanks its cells in place (their texts keep their storage for the next fill).
    std::vector<Cell> cells;
    int height = -1;
  };
  // data_ may hold more rows than rows_: rows dropped by setRows/removeItem stay behind, empty,
  // with their storage, so a window that empties and refills its grid (as every reload does)
  // writes into memory it already has.
  Cell& cellRef(int row, int col);
  void checkCell(int row, int col) const;
  template <class F>
  void forEachTarget(F f);  // the current cell, or every selected cell with fillStyle Repeat
  void bumpContent();
  void bumpText();
  RowData& rowData(int row) { return data_[toIndex(row)]; }
  const RowData& rowData(int row) const { return data_[toIndex(row)]; }
  std::uint32_t& stepsDone(int row) const { return done_[toIndex(row)]; }
  // Runs the steps left on a row before one of its cells is read or written.
  void realize(int row) const {
    if (pendingRows_ > 0 && row < int(done_.size()) && stepsDone(row) != steps_.size()) realizeRow(row);
  }
  void realizeRow(int row) const;
  void forgetSteps();
  struct Step {
    int first, last;
    std::function<void(int)> run;
  };
  // done_[r] counts the steps already run or passed over for row r: the row waits while it is below
  // steps_.size(). Both are empty when nothing waits.
  std::vector<Step> steps_;
  mutable std::vector<std::uint32_t> done_;
  mutable int pendingRows_ = 0;
  mutable int running_ = 0;  // depth of steps being run (a step may read another deferred row)
  int rows_ = 2, cols_ = 2;
  std::vector<RowData> data_;
  std::vector<int> colWidth_;
  std::vector<std::optional<Align>> colAlign_;
  int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1, topRow_ = 1;
  std::uint64_t contentVersion_ = 1;
  std::uint64_t textVersion_ = 0;
};

}  // namespace forms
