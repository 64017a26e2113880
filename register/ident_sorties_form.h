#pragma once
// The exit form of an animal, shared by the recording of an exit (Ident_Sorties) and the
// consultation, correction and cancellation of an exit (Ident_Sorties_Cons): both have the same
// controls in the same places and store the same fields from them.
#include <string>

#include "forms/forms.h"
#include "store/animal_records.h"
#include "store/commit.h"
#include "ui/calendar_frame.h"

namespace herd {

// The exit of animal `animalNo` (1..the animal file's slots) as one save through `commit`
// (finished here): its exit record, then the exit marker of its animal record, both or neither.
// Refused (EINVAL) for an animal number outside the file.
store::WriteResult saveExit(store::Commit& commit, std::int32_t animalNo, const store::ExitRecord& e,
                            const std::string& marker);

class ExitFormBase : public forms::Form {
 public:
  explicit ExitFormBase(std::string name);

  // ---- controls ------------------------------------------------------------------------
  forms::ControlArray<forms::Label> Label1{*this, "Label1"};
  forms::Frame* IdentFrame1 = nullptr;
  forms::Frame* Frame2 = nullptr;
  forms::ControlArray<forms::TextBox> TextGris{*this, "TextGris"};
  forms::CommandButton* Command0 = nullptr;  // "Voir Fiche Entrée"
  forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};
  forms::ControlArray<forms::CommandButton> CommandPlus{*this, "CommandPlus"};
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::CommandButton> CommandDate{*this, "CommandDate"};
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxHeure{*this, "MaskEdBoxHeure"};
  forms::ControlArray<forms::TextBox> Text{*this, "Text"};
  forms::ControlArray<forms::TextBox> TextNb{*this, "TextNb"};
  forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
  forms::RichTextBox* RichTextBox = nullptr;
  forms::CommandButton* Command1 = nullptr;  // "Enregistrer"
  ui::CalendarFrame calendar;

  // ---- handlers --------------------------------------------------------------------------
  void Command1_Click();
  void Command0_Click();
  void CommandPlus_Click(int index);

  // The animal the window was opened for (the current animal when it loaded).
  int animalNo() const { return animalNo_; }

 protected:
  // The first steps of both loads: the calendar, keep-on-top, the caption and the three lists.
  void loadLists();
  // The identity boxes from the animal's record.
  void showIdentity(const store::AnimalRecord& a);
  // The exit record as the boxes hold it.
  store::ExitRecord exitFromBoxes() const;
  // The exit record of an animal present: its identity only.
  store::ExitRecord identityOnlyExit() const;
  // Writes the exit record and the animal's exit marker; false (after a message) on failure.
  bool writeExit(const store::ExitRecord& e, const std::string& marker);
  int animalNo_ = 0;

 private:
  void build();
  void wireEvents();
  void layoutTabOrder();
  forms::Label& label(forms::Control* container, const std::string& caption, int left, int top, int width);
  int nextLabel_ = 0;
};

}  // namespace herd
