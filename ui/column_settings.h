#pragma once
// The registers' column settings: a one-line file of values under Propos/Paramètres, value k
// governing one column of a register's grid (0 hides it), and the small window that edits it: a
// frame of check boxes, one per value, and "OK", which writes the file whole, lets the register
// take the new values at once and closes the window. Closing the window otherwise writes nothing.
// Each register describes its file and its window by a table; the code that reads, writes and
// lays out the boxes is here only. A value governs its column by the column's name, so a column
// put in anywhere leaves each box hiding its own column.
#include <algorithm>
#include <climits>
#include <span>
#include <utility>
#include <vector>

#include "forms/forms.h"
#include "store/files.h"
#include "ui/named_columns.h"
#include "ui/register_controls.h"

namespace ui {

// A register's column settings file: one line of `count` values separated by commas.
struct ColumnSettingsFile {
  const char* path = nullptr;  // under the working folder
  int count = 0;
  // The values before it mean nothing: they are read and ignored, and written empty.
  int firstUsed = 1;
  // Value k when the file is missing or stops before it: its installed value; 1 when null.
  int (*installed)(int k) = nullptr;
};

// Values 1 to `file.count` of the file into values[1 ..] (values has count + 1 entries; entry 0
// and the unused values are left alone): 0 for a value 0 or empty, 1 for any other number.
void ReadColumnSettings(const ColumnSettingsFile& file, std::span<int> values);
// Writes values[1 ..] (count + 1 entries) as the file's one line, the unused values empty,
// making the folder when it is missing.
[[nodiscard]] store::WriteResult WriteColumnSettings(const ColumnSettingsFile& file,
                                                     std::span<const int> values);

// The columns a file's values govern, each by its name (held to its title with
// `ui::NamesMatchTitles`): value `first` + i governs governed[i]. values[k] is value k.
// Width 0 for each column whose value is 0; true when one was hidden.
bool HideGovernedColumns(forms::FlexGrid& grid, std::span<const int> values, int first,
                         std::span<const NamedColumn> governed);
// Whether the values hide column `col`: a value 0 governs it.
bool HidesColumn(std::span<const int> values, int first, std::span<const NamedColumn> governed, int col);

// A column of check boxes: boxes `first` to `last`, top to bottom, one every 480 twips from the
// window's first top, each `width` wide and 375 high, at `left`.
struct BoxColumn {
  int left = 0, width = 0, first = 0, last = 0;
};

// A box the window keeps invisible; one with a value still reads and writes it unchanged.
struct HiddenBox {
  int index = 0;
  const char* caption = "";
  Place place{};
};

// The 34 boxes of an animal list's data columns, in four columns, and their captions (box k is
// captions[k - 1]); a caption too long for its box goes on two lines.
inline constexpr BoxColumn AnimalColumnBoxes[] = {
    {120, 2100, 1, 10}, {2280, 1740, 11, 20}, {4080, 1500, 21, 30}, {5640, 1575, 31, 34}};
inline constexpr const char* AnimalColumnCaptions[] = {"N° national",
                                                       "N° travail",
                                                       "Nom",
                                                       "Sexe",
                                                       "Race",
                                                       "Catégorie",
                                                       "N° Mère",
                                                       "Nom Mère",
                                                       "Race Mère",
                                                       "N° Père",
                                                       "Nom Père",
                                                       "Race Père",
                                                       "Destination",
                                                       "Laitier Allaitant",
                                                       "Etat",
                                                       "Lot",
                                                       "Local 1",
                                                       "Local 2",
                                                       "Cause entrée",
                                                       "Date entrée",
                                                       "Origine",
                                                       "Observation Entrée",
                                                       "Date naissance",
                                                       "Notification naissance",
                                                       "Intervention naissance",
                                                       "Observation naissance",
                                                       "Age",
                                                       "Sortie",
                                                       "Date sortie",
                                                       "Destination",
                                                       "Notification sortie",
                                                       "Passeport sortie",
                                                       "Observation Sortie",
                                                       "Photo"};

// One register's settings window. Its boxes are either given by their numbers (`columns`,
// `captions`, `height` and `ok`), or laid out from the register's column table (`governed`,
// `boxColumns`, `okLeft`): each governed column's box, in the grid's order, box k keeping value k;
// the boxes fill the columns top to bottom, the first columns taking one box fewer when they do
// not divide evenly; "OK" stands one step and 120 twips under the first column's last box, and the
// window is 120 twips higher than its lowest control.
struct ColumnSettingsTable {
  const ColumnSettingsFile* file = nullptr;
  const char* caption = "";
  int width = 0, height = 0;  // the client area, which the frame covers (height 0: laid out)
  int frameWidth = 0;
  int top = 0;  // the first box's top in each column
  std::span<const BoxColumn> columns{};
  std::span<const char* const> captions{};  // captions[i]: box columns.front().first + i
  std::span<const GovernedColumn> governed{};
  std::span<const BoxColumn> boxColumns{};  // left and width of each column of boxes
  int okLeft = 0;
  int boxOffset = 0;  // value k is held by box k + boxOffset
  std::span<const HiddenBox> hidden{};
  std::span<const int> locked{};  // boxes the user cannot change
  bool lockedTicked = false;      // ticked when the window is made (the file's values follow at load)
  std::span<const std::pair<int, int>> dependents{};  // unticking box first unticks box second
  Place ok{};                                         // "OK", in the frame
  // What the register does with the values just written (values[k]: value k); null for nothing.
  void (*applied)(const std::vector<int>& values) = nullptr;
};

// A table's `applied` for a register whose `applyColumnSettings` takes the values as an array
// `Values` (values[k]: value k): the register window gets them when it is open.
template <class Register, class Values>
void ApplyToOpenRegister(const std::vector<int>& values) {
  forms::Form* f = forms::rt().find(Register::FormName);
  if (f == nullptr) return;
  Values v{};
  std::copy_n(values.begin(), std::min(values.size(), v.size()), v.begin());
  static_cast<Register*>(f)->applyColumnSettings(v);
}

class ColumnSettingsWindow : public forms::Form {
 public:
  ColumnSettingsWindow(const char* formName, const ColumnSettingsTable& table);

  forms::Frame& FrameIdent;
  forms::ControlArray<forms::CheckBox> Check{*this, "Check"};  // box k + boxOffset: value k
  forms::CommandButton& Command1;                              // "OK"

  void Form_Load() override;
  void Check_Click(int index);
  void Command1_Click();

 private:
  const ColumnSettingsTable& table_;
};

}  // namespace ui
