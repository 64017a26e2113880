#pragma once
// The prescription line windows: one design for the entry of a new line of an intervention being
// entered (appended to the provisional lines) and for the consultation of a saved line (rewritten
// in place), each writing into the line grid of the intervention window that opened it.
#include <array>
#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "store/health_records.h"
#include "ui/calendar_frame.h"

namespace health {

// ---- the line grid of the intervention windows ------------------------------------------------
inline constexpr int LineGridCols = 11;
// Titles, widths and alignments; two rows (the titles and one empty row).
void layoutLineGrid(forms::FlexGrid& grid);
// The row a new line takes: row 1 while the grid shows no line, else a new last row.
int newLineRow(forms::FlexGrid& grid);
// Writes a line's cells: its number, name, substance, dates, posology, withdrawals, observation.
void fillLineRow(forms::FlexGrid& grid, int row, std::int32_t recNo, const store::OrdoMedicRecord& l);
// The row whose hidden number is `recNo`, 0 when none.
int lineRowOf(const forms::FlexGrid& grid, std::int32_t recNo);

// An intervention window that owns a line grid and a date.
class LineGridOwner {
 public:
  virtual ~LineGridOwner() = default;
  virtual forms::FlexGrid& lineGrid() = 0;
  virtual std::string interventionDate() const = 0;
};

// What distinguishes the four line windows.
struct LineWindowDesign {
  const char* formName;
  const char* caption;
  bool captionSuffix;  // the farm's suffix appended to the caption
  const char* opener;  // the intervention window whose grid receives the line
  bool consultation;   // a saved line of OrdoMedic.fic rather than a new provisional one
  // The treatment dates proposed: the start from the intervention's date when a medicine is
  // picked, the end from the start and the days. Otherwise they hold only what the user typed.
  bool proposesDates;
  // The product name and active substance may be typed; otherwise they come from the catalogue.
  bool typedNames;
  // Every pick list is chosen from, never typed into; otherwise only the unit and per-unit lists
  // of a new line are.
  bool fixedLists;
  // The stops after the medicine list, in tab order, before the name and the substance.
  enum class Stops { Plus, Calendars, Options, Checks };
  std::array<Stops, 4> afterList;
};

class PrescriptionLineWindow : public forms::Form {
 public:
  explicit PrescriptionLineWindow(const LineWindowDesign& design);

  void Form_Load() override;
  void Form_Activate() override;

  void List0_Click();
  void Commandplus0_Click();
  void Command1_Click();
  void CommandDate_Click(int index);
  void MaskEdBoxDate_LostFocus(int index);
  void TextNb_LostFocus(int index);

  forms::ListBox& List0;
  forms::CommandButton& Commandplus0;
  forms::ControlArray<forms::Label> Label;
  forms::ControlArray<forms::TextBox> Text;  // 0 name, 1 substance, 2 invoice
  forms::ControlArray<forms::ComboBox>
      Combo1;  // 0 mode, 1 packaging, 2 unit, 3 per, 4 indication, 5 supplier
  forms::ControlArray<forms::CommandButton> Commandplus;
  forms::ControlArray<forms::TextBox>
      TextNb;  // 0 qty, 1 a day, 2 days, 3 milk, 4 meat, 5 milkings, 6 cost, 7 total
  forms::ControlArray<forms::OptionButton> Option1;     // "pendant", "tous les"
  forms::ControlArray<forms::CheckBox> Check1;          // "Préventif", "Curatif"
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate;  // purchase, expiry, start, end, recall
  forms::ControlArray<forms::CommandButton> CommandDate;
  forms::RichTextBox& RichTextBox1;
  forms::CommandButton& Command1;
  ui::CalendarFrame calendar;

 private:
  void loadLists();
  void showStoredLine(std::int32_t recNo);
  void copyMedicine(const store::MedicineRecord& m);
  void endFromStart();
  store::OrdoMedicRecord fromScreen() const;
  LineGridOwner* opener() const;

  LineWindowDesign design_;
  int calendarTarget_ = 0;       // the date box this window's calendar fills
  std::int32_t shownRecNo_ = 0;  // the saved line shown (consultation)
};

class Sanitaire_Prescriptions : public PrescriptionLineWindow {
 public:
  static constexpr const char* FormName = "Sanitaire_Prescriptions";
  Sanitaire_Prescriptions();
};

class Sanitaire_Prescriptions_Cons : public PrescriptionLineWindow {
 public:
  static constexpr const char* FormName = "Sanitaire_Prescriptions_Cons";
  Sanitaire_Prescriptions_Cons();
};

class Repro_Prescriptions : public PrescriptionLineWindow {
 public:
  static constexpr const char* FormName = "Repro_Prescriptions";
  Repro_Prescriptions();
};

class Repro_Prescriptions_Cons : public PrescriptionLineWindow {
 public:
  static constexpr const char* FormName = "Repro_Prescriptions_Cons";
  Repro_Prescriptions_Cons();
};

}  // namespace health
