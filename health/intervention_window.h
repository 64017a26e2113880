#pragma once
// The intervention windows: one design for the entry of a new intervention with its provisional
// prescription lines and for the consultation and correction of a saved one, in the health
// register and with a reproduction event.
#include <cstdint>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "health/health_entry.h"
#include "health/prescription_line.h"
#include "store/health_records.h"
#include "ui/calendar_frame.h"

namespace health {

// What distinguishes the intervention windows.
struct InterventionWindowDesign {
  const char* formName;
  const char* caption;
  bool captionSuffix;      // the farm's suffix appended to the caption at load
  bool consultation;       // a saved intervention rather than a new one
  bool kindOptions;        // the four kind options (the reproduction windows have none)
  const char* lineWindow;  // the prescription line window it opens
};

class InterventionWindow : public forms::Form, public LineGridOwner {
 public:
  explicit InterventionWindow(const InterventionWindowDesign& design);

  forms::FlexGrid& lineGrid() override { return Grid1; }
  std::string interventionDate() const override { return MaskEdBoxDate(0).text(); }

  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void Option1_Click();
  void Option2_Click();
  void Option4_Click();
  void Command0_Click();
  void Grid1_KeyDown(int& keyCode, int shift);
  void CommandDate_Click(int index);

  forms::ControlArray<forms::Label> Label;
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate;
  forms::ControlArray<forms::CommandButton> CommandDate;
  forms::OptionButton* Option1 = nullptr;  // "Prophylaxies, Vaccinations"
  forms::OptionButton* Option2 = nullptr;  // "Affection - Intervention"
  forms::OptionButton* Option3 = nullptr;  // "Reproduction"
  forms::OptionButton* Option4 = nullptr;  // "Mammite"
  forms::Label& Label1;
  forms::ControlArray<forms::ComboBox> Combo1;  // 0 practitioner, 1 disease or act
  forms::ControlArray<forms::CommandButton> CommandPlus;
  forms::ControlArray<forms::TextBox> Text;             // 0 prescription number
  forms::ControlArray<forms::TextBox> TextNb;           // 1 cost
  forms::ControlArray<forms::RichTextBox> RichTextBox;  // 0 analyses, 1 observation
  forms::CommandButton& Command0;
  forms::CommandButton& Command1;
  forms::FlexGrid& Grid1;
  ui::CalendarFrame calendar;

 protected:
  void PractitionerListLoad();
  void SubjectListLoad(const char* file);
  // The fields as typed; the checks of a save said in French (false: refused, nothing written).
  InterventionEntry entryOnScreen() const;
  bool entryComplete(bool linesListed);
  // The provisional lines not deleted, in their order.
  static std::vector<store::OrdoMedicRecord> liveProvisionalLines();
  // The grid rebuilt from the provisional lines, or from the saved lines of the prescription
  // number (each distinct line once).
  void listProvisionalLines();
  void listSavedLines();

  InterventionWindowDesign design_;
  int calendarTarget_ = 0;
};

class Sanitaire_Interventions : public InterventionWindow {
 public:
  static constexpr const char* FormName = "Sanitaire_Interventions";
  Sanitaire_Interventions();
  void Form_Activate() override;
  void CommandPlus_Click(int index);
  void Command1_Click();
};

// The sheet of a saved intervention: one design for the health register's and the reproduction
// register's interventions, the second writing no reminder and no health state.
class InterventionSheet : public InterventionWindow {
 public:
  InterventionSheet(const InterventionWindowDesign& design, bool healthFollowUp);
  void Form_Load() override;
  void Grid1_Click();
  void Command1_Click();

 private:
  bool healthFollowUp_;
  std::int32_t recNo_ = 0;     // the intervention read at load
  store::MedicRecord stored_;  // as read at load: its animal is the one the correction writes
};

class Sanitaire_Interventions_Cons : public InterventionSheet {
 public:
  static constexpr const char* FormName = "Sanitaire_Interventions_Cons";
  Sanitaire_Interventions_Cons();
};

class Repro_Interventions_Cons : public InterventionSheet {
 public:
  static constexpr const char* FormName = "Repro_Interventions_Cons";
  Repro_Interventions_Cons();
  void Form_Unload(int& cancel) override;
};

// A new intervention recorded with a reproduction event, for the event's female.
class Repro_Interventions : public InterventionWindow {
 public:
  static constexpr const char* FormName = "Repro_Interventions";
  Repro_Interventions();
  void Form_Load() override;
  void Grid1_DblClick();
  void Command1_Click();

 private:
  std::int32_t event_ = 0;  // the event just saved that the intervention goes with, 0 none
};

}  // namespace health
