/*
 * Holds a grid's cells, selection and layout, and lets rows be filled late. Rows live in data_,
 * which may hold blank spare rows past rows_, and a row gets its cells only when something is
 * written to it. deferRows queues a step for a range of rows, and reading or writing a cell of
 * such a row first runs its waiting steps through realizeRow. Changes raise version counters:
 * bumpText for text, bumpContent for what cells show, and plain touch for selection, sizes and
 * scrolling. Operations that shift rows or change the column count run the waiting steps
 * beforehand.
 */
#include "forms/grid.h"

#include <algorithm>

#include "forms/runtime.h"

namespace forms {

namespace {
// The attributes are optional, so a cell given an explicit value, even bold set to false, does not
// count as empty.
bool emptyCell(const Cell& c) { return c.text.empty() && !c.back && !c.fore && !c.align && !c.bold; }
// textMatrix returns a reference, so a row without cells needs a string that outlives the call.
const std::string& emptyText() {
  static const std::string empty;
  return empty;
}
// Empties a row's cells in place: their texts keep their storage, so a refill of the row writes
// into memory it already has instead of allocating it anew.
void blankCells(std::vector<Cell>& cells) {
  for (Cell& c : cells) {
    c.text.clear();
    c.back.reset();
    c.fore.reset();
    c.align.reset();
    c.bold.reset();
  }
}
}  // namespace

// Rows start without cells; cellRef creates them on the first write. A width of -1 and an absent
// alignment mean the default.
FlexGrid::FlexGrid(Form& f, std::string n, int i) : Control(f, ControlType::FlexGrid, std::move(n), i) {
  data_.resize(toIndex(rows_));
  colWidth_.assign(toIndex(cols_), -1);
  colAlign_.assign(toIndex(cols_), std::nullopt);
}

// Text written by a deferred step is not counted here, since deferRows already raised the counter
// when it queued the step.
void FlexGrid::bumpText() {
  if (running_ == 0) ++textVersion_;
}

void FlexGrid::bumpContent() {
  if (running_ > 0) return;  // a deferred row written when first needed: nothing new to show
  ++contentVersion_;
  touch();
}

void FlexGrid::checkCell(int row, int col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) throw RunTimeError("Subscript out of range");
}

// Write access to a cell: runs the row's waiting steps first, so that they cannot later overwrite
// the new value, then gives the row its full set of columns if it has none.
Cell& FlexGrid::cellRef(int row, int col) {
  checkCell(row, col);
  realize(row);
  auto& cells = rowData(row).cells;
  if (cells.empty()) cells.resize(toIndex(cols_));
  return cells[toIndex(col)];
}

void FlexGrid::setRows(int n) {
  if (n < 0) throw RunTimeError("Invalid Row value");
  if (n == rows_) return;
  if (pendingRows_ > 0) {
    // Dropped rows forget their steps; new rows have none.
    for (int r = n; r < rows_; ++r)
      if (stepsDone(r) != steps_.size()) --pendingRows_;
    // Rows added here count as having run every step so far, so earlier steps never apply to them.
    done_.resize(toIndex(n), static_cast<std::uint32_t>(steps_.size()));
    if (pendingRows_ == 0) forgetSteps();
  }
  for (int r = n; r < rows_; ++r) {
    blankCells(rowData(r).cells);  // keeps the storage for a later refill
    rowData(r).height = -1;
  }
  // data_ only grows here; after shrinking, the rows past rows_ stay as blank spares with default
  // height.
  if (n > int(data_.size())) data_.resize(toIndex(n));
  rows_ = n;
  fixedRows = std::min(fixedRows, n);
  int last = std::max(0, n - 1);
  row_ = std::min(row_, last);
  rowSel_ = std::min(rowSel_, last);
  // Keeps the top row below the fixed rows, or on the last row when all are fixed: with 10 rows
  // and 1 fixed the range is 1 to 9.
  topRow_ = std::clamp(topRow_, std::min(fixedRows, last), last);
  mouseRow = std::min(mouseRow, last);
  bumpText();
  bumpContent();
}

void FlexGrid::setCols(int n) {
  if (n < 0) throw RunTimeError("Invalid Col value");
  if (n == cols_) return;
  // Waiting steps run while the old column count still holds, before any row is resized.
  realizeRows();
  cols_ = n;
  // Spare rows beyond rows_ too: their blank cells come back into use with the row.
  for (auto& row : data_)
    if (!row.cells.empty()) row.cells.resize(toIndex(n));
  colWidth_.resize(toIndex(n), -1);
  colAlign_.resize(toIndex(n), std::nullopt);
  fixedCols = std::min(fixedCols, n);
  int last = std::max(0, n - 1);
  col_ = std::min(col_, last);
  colSel_ = std::min(colSel_, last);
  leftCol = std::min(leftCol, last);
  mouseCol = std::min(mouseCol, last);
  bumpText();
  bumpContent();
}

void FlexGrid::setFixedRows(int n) {
  if (n < 0 || n > rows_) throw RunTimeError("Invalid FixedRows value");
  if (n == fixedRows) return;
  fixedRows = n;
  // When every row is fixed there is no free row to move to, so the current cell and top row stay
  // where they are.
  if (n < rows_) {
    if (row_ < n) row_ = rowSel_ = n;
    topRow_ = std::max(topRow_, n);
  }
  bumpContent();
}

void FlexGrid::setFixedCols(int n) {
  if (n < 0 || n > cols_) throw RunTimeError("Invalid FixedCols value");
  if (n == fixedCols) return;
  fixedCols = n;
  if (n < cols_ && col_ < n) col_ = colSel_ = n;
  bumpContent();
}

const std::string& FlexGrid::textMatrix(int row, int col) const {
  checkCell(row, col);
  realize(row);
  const auto& cells = rowData(row).cells;
  return cells.empty() ? emptyText() : cells[toIndex(col)].text;
}

void FlexGrid::setTextMatrix(int row, int col, const std::string& s) {
  checkCell(row, col);
  realize(row);
  // Writing an empty text to a row without cells changes nothing, and returning here avoids
  // allocating its cells.
  if (rowData(row).cells.empty() && s.empty()) return;
  Cell& c = cellRef(row, col);
  if (c.text == s) return;
  c.text = s;
  bumpText();
  bumpContent();
}

void FlexGrid::setCellText(int row, int col, std::string_view s) {
  checkCell(row, col);
  realize(row);
  if (rowData(row).cells.empty() && s.empty()) return;
  Cell& c = cellRef(row, col);
  if (c.text == s) return;
  // Copies into the string the cell already has, reusing its storage when it is large enough.
  c.text.assign(s);
  bumpText();
  bumpContent();
}

// Moving the current row collapses the selection to the single current cell; setRowSel must
// therefore come after it to select a range.
void FlexGrid::setRow(int r) {
  if (r < 0 || r >= rows_) throw RunTimeError("Invalid Row value");
  row_ = rowSel_ = r;
  colSel_ = col_;
  touch();
}

void FlexGrid::setCol(int c) {
  if (c < 0 || c >= cols_) throw RunTimeError("Invalid Col value");
  col_ = colSel_ = c;
  rowSel_ = row_;
  touch();
}

void FlexGrid::setRowSel(int r) {
  if (r < 0 || r >= rows_) throw RunTimeError("Invalid Row value");
  rowSel_ = r;
  touch();
}

void FlexGrid::setColSel(int c) {
  if (c < 0 || c >= cols_) throw RunTimeError("Invalid Col value");
  colSel_ = c;
  touch();
}

// Calls f on the current cell, or with fillStyle at Repeat on each cell of the selected rectangle.
// The selection may run either way: row_ 5 with rowSel_ 2 covers rows 2 to 5.
template <class F>
void FlexGrid::forEachTarget(F f) {
  checkCell(row_, col_);
  if (fillStyle != Repeat) {
    f(row_, col_);
    return;
  }
  int r1 = std::min(row_, rowSel_), r2 = std::max(row_, rowSel_);
  int c1 = std::min(col_, colSel_), c2 = std::max(col_, colSel_);
  r2 = std::min(r2, rows_ - 1);
  c2 = std::min(c2, cols_ - 1);
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) f(r, c);
}

void FlexGrid::setText(const std::string& s) {
  forEachTarget([&](int r, int c) { setTextMatrix(r, c, s); });
}
void FlexGrid::setCellBackColor(Color c) {
  forEachTarget([&](int r, int k) { setCellBack(r, k, c); });
}
void FlexGrid::setCellForeColor(Color c) {
  forEachTarget([&](int r, int k) { setCellFore(r, k, c); });
}

// Returns null for a position outside the grid and for a blank cell, so callers fall back to
// defaults. The pointer goes into the row's own vector and does not survive a change in the column
// count.
const Cell* FlexGrid::cell(int row, int col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return nullptr;
  realize(row);
  const auto& cells = rowData(row).cells;
  if (cells.empty() || emptyCell(cells[toIndex(col)])) return nullptr;
  return &cells[toIndex(col)];
}

Color FlexGrid::cellBack(int row, int col) const {
  const Cell* c = cell(row, col);
  if (c && c->back) return *c->back;
  return row < fixedRows || col < fixedCols ? backColorFixed : backColor();
}

Color FlexGrid::cellFore(int row, int col) const {
  const Cell* c = cell(row, col);
  if (c && c->fore) return *c->fore;
  return row < fixedRows || col < fixedCols ? foreColorFixed : foreColor();
}

Align FlexGrid::cellAlign(int row, int col) const {
  const Cell* c = cell(row, col);
  if (c && c->align) return *c->align;
  return colAlignment(col);
}

void FlexGrid::setCellBack(int row, int col, Color c) {
  Cell& x = cellRef(row, col);
  // An unset colour never equals a given one, so setting the default colour explicitly is still
  // stored, and the cell keeps it if the default changes.
  if (x.back == c) return;
  x.back = c;
  bumpContent();
}

void FlexGrid::setCellFore(int row, int col, Color c) {
  Cell& x = cellRef(row, col);
  if (x.fore == c) return;
  x.fore = c;
  bumpContent();
}

void FlexGrid::setCellAlign(int row, int col, Align a) {
  Cell& x = cellRef(row, col);
  if (x.align == a) return;
  x.align = a;
  bumpContent();
}

void FlexGrid::setCellBold(int row, int col, bool b) {
  Cell& x = cellRef(row, col);
  if (x.bold == b) return;
  x.bold = b;
  bumpContent();
}

int FlexGrid::colWidth(int col) const {
  if (col < 0 || col >= cols_) throw RunTimeError("Subscript out of range");
  const int width = colWidth_[toIndex(col)];
  // Zero is a real width; only a negative entry selects the default.
  return width >= 0 ? width : defaultColWidth;
}

void FlexGrid::setColWidth(int col, int width) {
  if (col < 0 || col >= cols_) throw RunTimeError("Subscript out of range");
  if (width < -1) width = -1;  // -1: the default width
  int& kept = colWidth_[toIndex(col)];
  if (kept == width) return;
  kept = width;
  touch();
}

int FlexGrid::rowHeight(int row) const {
  if (row < 0 || row >= rows_) throw RunTimeError("Subscript out of range");
  const int height = rowData(row).height;
  return height >= 0 ? height : defaultRowHeight;
}

void FlexGrid::setRowHeight(int row, int height) {
  if (row < 0 || row >= rows_) throw RunTimeError("Subscript out of range");
  if (height < -1) height = -1;
  int& kept = rowData(row).height;
  if (kept == height) return;
  kept = height;
  touch();
}

Align FlexGrid::colAlignment(int col) const {
  if (col < 0 || col >= cols_) throw RunTimeError("Subscript out of range");
  return colAlign_[toIndex(col)].value_or(Align::Left);
}

void FlexGrid::setColAlignment(int col, Align a) {
  if (col < 0 || col >= cols_) throw RunTimeError("Subscript out of range");
  std::optional<Align>& kept = colAlign_[toIndex(col)];
  if (kept == a) return;
  kept = a;
  bumpContent();
}

void FlexGrid::setTopRow(int r) {
  if (rows_ == 0) return;
  r = std::clamp(r, std::min(fixedRows, rows_ - 1), rows_ - 1);
  if (r == topRow_) return;
  topRow_ = r;
  touch();
}

void FlexGrid::clear() {
  // Waiting steps are dropped before blanking, or they would refill the rows on the next read. Row
  // heights, column settings and the selection are kept.
  forgetSteps();
  for (int r = 0; r < rows_; ++r) blankCells(rowData(r).cells);
  bumpText();
  bumpContent();
}

// Inserts a row before index, or at the end for -1, and spreads the text over its columns at the
// tabs. With three columns, "a", tab, tab, "b" fills columns 0 and 2; pieces beyond the last
// column are ignored.
void FlexGrid::addItem(const std::string& tabbedText, int index) {
  if (index < -1 || index > rows_) throw RunTimeError("Subscript out of range");
  int at = index < 0 ? rows_ : index;
  if (at < rows_) realizeRows();  // the rows below move: their steps run at their own places
  // Only an append gets here with rows still waiting; the extra entry keeps done_ in step with the
  // rows and marks the new one as up to date.
  if (pendingRows_ > 0) done_.push_back(static_cast<std::uint32_t>(steps_.size()));
  if (int(data_.size()) == rows_) data_.emplace_back();
  // The first spare row (empty) moves into place.
  std::rotate(data_.begin() + at, data_.begin() + rows_, data_.begin() + rows_ + 1);
  ++rows_;
  std::size_t start = 0;
  for (int c = 0; c < cols_; ++c) {
    std::size_t tab = tabbedText.find('\t', start);
    std::string piece = tabbedText.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    if (!piece.empty()) cellRef(at, c).text = std::move(piece);
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  bumpText();
  bumpContent();
}

void FlexGrid::removeItem(int index) {
  if (index < 0 || index >= rows_) throw RunTimeError("Subscript out of range");
  // At least one row is left after this check, so last below cannot become negative.
  if (rows_ - 1 < fixedRows || (index >= fixedRows && rows_ - 1 == fixedRows))
    throw RunTimeError("Cannot remove last non-fixed row");
  realizeRows();
  blankCells(rowData(index).cells);
  rowData(index).height = -1;
  // The blanked row moves to the end of the used rows and becomes the first spare; with 5 rows,
  // removing row 1 moves rows 2 to 4 up to 1 to 3.
  std::rotate(data_.begin() + index, data_.begin() + index + 1, data_.begin() + rows_);
  --rows_;
  int last = rows_ - 1;
  row_ = std::min(row_, last);
  rowSel_ = std::min(rowSel_, last);
  topRow_ = std::clamp(topRow_, std::min(fixedRows, last), last);
  mouseRow = std::min(mouseRow, last);
  bumpText();
  bumpContent();
}

// Each done_ entry is the number of steps its row has dealt with. On 10 rows, deferring rows 2 to
// 4 leaves those at 0 and sets the others to 1. Deferring rows 4 to 6 next leaves 5 and 6 at 1,
// skips 2 to 4, which already wait, and sets the rest to 2. Five rows then wait, and row 4 will
// run both steps in order.
void FlexGrid::deferRows(int first, int last, std::function<void(int row)> step) {
  first = std::max(first, 0);
  last = std::min(last, rows_ - 1);
  if (first > last || !step) return;
  const auto before = static_cast<std::uint32_t>(steps_.size());
  if (done_.empty()) done_.assign(static_cast<std::size_t>(rows_), before);
  steps_.push_back({first, last, std::move(step)});
  const auto after = before + 1;
  for (int r = 0; r < rows_; ++r) {
    if (stepsDone(r) != before) continue;  // already waiting: the new step runs after the others
    if (r >= first && r <= last) {
      ++pendingRows_;  // left at `before`: waits for the new step
    } else {
      stepsDone(r) = after;  // nothing for it to run
    }
  }
  bumpText();
  bumpContent();  // what rows already shown will show changes
}

// The row must be waiting, because pendingRows_ is lowered without a check.
void FlexGrid::realizeRow(int row) const {
  auto* self = const_cast<FlexGrid*>(this);  // reading a deferred row writes it
  const auto upTo = static_cast<std::uint32_t>(steps_.size());
  std::uint32_t k = stepsDone(row);
  stepsDone(row) = upTo;  // before running: the step's own writes to the row do not come back here
  --pendingRows_;
  ++running_;
  // A destructor lowers running_ so that this also happens when a step throws. Steps can read
  // other deferred rows and nest these calls, so only the outermost one discards the list.
  struct Leave {
    const FlexGrid* g;
    ~Leave() {
      if (--g->running_ == 0 && g->pendingRows_ == 0) const_cast<FlexGrid*>(g)->forgetSteps();
    }
  } leave{this};
  for (; k < upTo; ++k) {
    const Step& s = self->steps_[k];
    // A row that was already waiting when a later step was queued may lie outside that step's
    // range, hence the test.
    if (row >= s.first && row <= s.last) s.run(row);
  }
}

void FlexGrid::realizeRows() const {
  // Stops as soon as no row waits, so the call costs almost nothing when nothing is deferred.
  for (int r = 0; r < rows_ && pendingRows_ > 0; ++r) realize(r);
}

void FlexGrid::forgetSteps() {
  // Clearing steps_ at this point would destroy a function that is still executing.
  if (running_ > 0) {
    // Steps are being run: the rows stop waiting now, the steps go when the last one returns.
    if (!done_.empty()) std::fill(done_.begin(), done_.end(), static_cast<std::uint32_t>(steps_.size()));
    pendingRows_ = 0;
    return;
  }
  steps_.clear();
  done_.clear();
  pendingRows_ = 0;
}

}  // namespace forms
