#pragma once
// The appointment windows: one design built six times (identification, lot movements, health,
// milk, meat and miscellaneous matters). Each writes one dated entry into the agenda with its own
// module text: a date, an object from the window's own object list, an animal, a lot and a note.
#include "forms/forms.h"
#include "ui/calendar_frame.h"

namespace appointments {

struct AppointmentMember {
  const char* formName;
  const char* caption;
  forms::Color background;
  const char* objectFile;  // relative to the data folder
  const char* module;      // written into the entry
  const char* editor;      // the object list's editor, opened by "+"
  // A: the focus starts in the date box and Enter there goes to the calendar button;
  // B: it starts on "Enregistrer" and Enter in the date box goes to the note.
  char focusOrder;
};

inline constexpr int AppointmentCount = 6;
// The six windows, in the order of the main window's buttons.
const AppointmentMember* appointmentMembers();

class AppointmentWindow : public forms::Form {
 public:
  explicit AppointmentWindow(const AppointmentMember& member);

  void Form_Load() override;
  void Form_Activate() override;

  void Command1_Click();
  void CommandPlus_Click(int index);

  forms::Frame& Frame1;
  forms::ControlArray<forms::Label> Label;
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate;
  forms::ControlArray<forms::CommandButton> CommandDate;
  forms::ControlArray<forms::ComboBox> Combo1;  // 0 object, 1 animal, 2 lot
  forms::ControlArray<forms::CommandButton> CommandPlus;
  forms::RichTextBox& RichTextBox1;
  forms::CommandButton& Command1;
  ui::CalendarFrame calendar;

 private:
  void fillObjects();
  void fillAnimals();
  void fillLots();
  const AppointmentMember& m_;
};

class Ident_Agenda : public AppointmentWindow {
 public:
  static constexpr const char* FormName = "Ident_Agenda";
  Ident_Agenda();
};
class Mvts_Agenda : public AppointmentWindow {
 public:
  static constexpr const char* FormName = "Mvts_Agenda";
  Mvts_Agenda();
};
class Sanitaire_Agenda : public AppointmentWindow {
 public:
  static constexpr const char* FormName = "Sanitaire_Agenda";
  Sanitaire_Agenda();
};
class Lait_Agenda : public AppointmentWindow {
 public:
  static constexpr const char* FormName = "Lait_Agenda";
  Lait_Agenda();
};
class Viande_Agenda : public AppointmentWindow {
 public:
  static constexpr const char* FormName = "Viande_Agenda";
  Viande_Agenda();
};
class Divers_Agenda : public AppointmentWindow {
 public:
  static constexpr const char* FormName = "Divers_Agenda";
  Divers_Agenda();
};

}  // namespace appointments
