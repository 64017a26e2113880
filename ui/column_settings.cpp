/*
 * Reads and writes a register's column settings file, hides the columns switched off, and runs the
 * window that edits the values. Form_Load carries the file into the check boxes; Command1_Click
 * carries the boxes back to the file, then to the register. Value numbers start at 1, so entry 0
 * of the arrays is spare, and value k sits in box k + boxOffset.
 */
#include "ui/column_settings.h"

#include <algorithm>
#include <string>

#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace ui {

namespace {

constexpr forms::Color FrameBack = forms::RGB(179, 200, 227);
constexpr int BoxStep = 480, BoxHeight = 375, OkWidth = 615;
constexpr int Margin = 120;  // between the last box and "OK", and under the lowest control

}  // namespace

void ReadColumnSettings(const ColumnSettingsFile& file, std::span<int> values) {
  std::size_t found = 0;
  const auto read = store::readValues(file.path, static_cast<std::size_t>(file.count), &found);
  // Value k is item k - 1 of the line. With count 34 and 30 items found, values 31 to 34 come from
  // installed, or are 1 without it.
  for (int k = file.firstUsed; k <= file.count; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    int v = 1;
    if (i < found)
      v = read[i].asNumber() != 0 ? 1 : 0;
    else if (file.installed != nullptr)
      v = file.installed(k);
    values[static_cast<std::size_t>(k)] = v;
  }
}

store::WriteResult WriteColumnSettings(const ColumnSettingsFile& file, std::span<const int> values) {
  std::vector<store::Value> line;
  line.reserve(static_cast<std::size_t>(file.count));
  // The unused leading values are written as empty items so that the later ones keep their
  // positions in the line.
  for (int k = 1; k <= file.count; ++k)
    line.push_back(k < file.firstUsed ? store::Value::empty()
                                      : store::Value::number(values[static_cast<std::size_t>(k)]));
  const std::string path = file.path;
  // A folder that cannot be made ends the write with that failure as its result; a path without a
  // slash needs no folder.
  if (const auto slash = path.rfind('/'); slash != std::string::npos)
    if (store::WriteResult folder = store::makeFolder(path.substr(0, slash)); !folder) return folder;
  return store::writeValues(file.path, line);
}

bool HideGovernedColumns(forms::FlexGrid& grid, std::span<const int> values, int first,
                         std::span<const NamedColumn> governed) {
  bool hidden = false;
  for (std::size_t i = 0; i < governed.size(); ++i) {
    const std::size_t k = static_cast<std::size_t>(first) + i;
    // A column whose value lies beyond the span stays as it is. Widths are only ever set to 0
    // here, so a column switched back on needs its width restored elsewhere.
    if (k >= values.size() || values[k] != 0) continue;
    grid.setColWidth(governed[i].col, 0);
    hidden = true;
  }
  return hidden;
}

// Applies the same test as HideGovernedColumns without touching the grid; one 0 is enough when
// several values govern the column.
bool HidesColumn(std::span<const int> values, int first, std::span<const NamedColumn> governed, int col) {
  for (std::size_t i = 0; i < governed.size(); ++i)
    if (const std::size_t k = static_cast<std::size_t>(first) + i;
        governed[i].col == col && k < values.size() && values[k] == 0)
      return true;
  return false;
}

// The table is kept by reference, so it must outlive the window.
ColumnSettingsWindow::ColumnSettingsWindow(const char* formName, const ColumnSettingsTable& table)
    : forms::Form(formName),
      FrameIdent(add<forms::Frame>("FrameIdent")),
      Command1(add<forms::CommandButton>("Command1")),
      table_(table) {
  const ColumnSettingsTable& t = table_;
  setCaption(t.caption);
  FrameIdent.setBackColor(FrameBack);

  // The boxes, the hidden ones among them in index order.
  auto hiddenBox = t.hidden.begin();
  // hiddenBox only moves forward, so t.hidden must be sorted by index. If box 3 is hidden, adding
  // box 4 creates 3 first; the closing call with INT_MAX creates those left over.
  const auto addHidden = [&](int upTo) {
    for (; hiddenBox != t.hidden.end() && hiddenBox->index < upTo; ++hiddenBox) {
      auto& c = Check.add(hiddenBox->index);
      c.setContainer(&FrameIdent);
      c.setVisible(false);
      if (*hiddenBox->caption != '\0') c.setCaption(hiddenBox->caption);
      const Place& p = hiddenBox->place;
      if (p.width != 0) c.move(p.left, p.top, p.width, p.height);
    }
  };
  const auto addBox = [&](int k, const char* caption, const BoxColumn& column, int row) {
    addHidden(k);
    auto& c = Check.add(k);
    c.setContainer(&FrameIdent);
    c.setCaption(caption);
    c.setBackColor(FrameBack);
    c.move(column.left, t.top + BoxStep * row, column.width, BoxHeight);
    c.onClick = [this, k] { Check_Click(k); };
  };
  int height = t.height;
  Place ok = t.ok;
  if (t.governed.empty()) {
    const int firstBox = t.columns.front().first;
    for (const BoxColumn& column : t.columns)
      for (int k = column.first; k <= column.last; ++k)
        addBox(k, t.captions[static_cast<std::size_t>(k - firstBox)], column, k - column.first);
  } else {
    // The boxes in the grid's order, column after column.
    const auto boxes = static_cast<int>(t.governed.size()), columns = static_cast<int>(t.boxColumns.size());
    int lowest = 0, firstColumnRows = 0;
    std::size_t next = 0;
    // With 34 boxes in 4 columns, each gets 8 and the 2 left over go to the last two: 8, 8, 9 and
    // 9.
    for (int col = 0; col < columns; ++col) {
      // The first columns take the fewer boxes.
      const int rows = boxes / columns + (col >= columns - boxes % columns ? 1 : 0);
      if (col == 0) firstColumnRows = rows;
      for (int row = 0; row < rows; ++row, ++next) {
        const GovernedColumn& g = t.governed[next];
        addBox(g.box.value, g.box.caption, t.boxColumns[static_cast<std::size_t>(col)], row);
      }
      lowest = std::max(lowest, t.top + BoxStep * (rows - 1) + BoxHeight);
    }
    ok = {t.okLeft, t.top + BoxStep * firstColumnRows + Margin, OkWidth, BoxHeight};
    // In that example the lowest box ends at top + 4215 and "OK" at top + 4335, so the height is
    // top + 4455.
    height = std::max(lowest, ok.top + ok.height) + Margin;
  }
  addHidden(INT_MAX);
  move(0, 0, t.width, height);
  FrameIdent.move(0, 0, t.frameWidth, height);
  // Comes after the last hidden box is made, because a locked number must name an existing box.
  for (int k : t.locked) {
    if (t.lockedTicked) Check(k).setValue(1);
    Check(k).setEnabled(false);
  }

  Command1.setContainer(&FrameIdent);
  Command1.setCaption("OK");
  Command1.move(ok.left, ok.top, ok.width, ok.height);
  Command1.onClick = [this] { Command1_Click(); };
}

void ColumnSettingsWindow::Form_Load() {
  KeepOnTop(*this);
  const ColumnSettingsFile& file = *table_.file;
  std::vector<int> values(static_cast<std::size_t>(file.count + 1), 0);
  ReadColumnSettings(file, values);
  // The locked boxes show the file's values like the others.
  for (int k = file.firstUsed; k <= file.count; ++k)
    Check(k + table_.boxOffset).setValue(values[static_cast<std::size_t>(k)]);
}

void ColumnSettingsWindow::Check_Click(int index) {
  // Only unticking passes on to the dependents; ticking a box again leaves them unticked.
  if (Check(index).value() != 0) return;
  for (const auto& [box, dependent] : table_.dependents)
    if (box == index) Check(dependent).setValue(0);
}

void ColumnSettingsWindow::Command1_Click() {
  const ColumnSettingsFile& file = *table_.file;
  std::vector<int> values(static_cast<std::size_t>(file.count + 1), 0);
  for (int k = file.firstUsed; k <= file.count; ++k)
    values[static_cast<std::size_t>(k)] = Check(k + table_.boxOffset).value() != 0 ? 1 : 0;
  // The file is written before the register is touched; when it cannot be, the window stays
  // open with the boxes as ticked.
  if (!Saved(WriteColumnSettings(file, values))) return;
  // The register receives the values only once they are on file, with entry 0 and the unused ones
  // at 0.
  if (table_.applied != nullptr) table_.applied(values);
  Unload();
}

}  // namespace ui
