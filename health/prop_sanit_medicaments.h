#pragma once
// "Kelvane - TELMARO - Médicaments": the medicine catalogue. The sorted list of the medicines,
// the fields of one medicine below it with six pick lists fed by their list windows, a save that
// creates a medicine or rewrites the one double-clicked, and the Delete key in the list.
#include <cstdint>

#include "forms/forms.h"
#include "store/health_records.h"
#include "ui/calendar_frame.h"

namespace health {

class PropSanitMédicaments : public forms::Form {
 public:
  static constexpr const char* FormName = "PropSanitMédicaments";
  static constexpr int PickLists = 6;
  PropSanitMédicaments();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

  void Command1_Click();
  void CommandPlus_Click(int index);
  void List0_MouseDown();
  void List0_DblClick();
  void List0_KeyDown(int& keyCode);
  void CommandDate_Click(int index);

  forms::ListBox& List0;  // the medicines by name, each with its record number attached
  forms::ControlArray<forms::Label> Label;
  forms::ControlArray<forms::TextBox> Text;  // 0 name, 1 active substance, 2 invoice
  forms::ControlArray<forms::ComboBox>
      Combo1;  // 0 mode, 1 packaging, 2 unit, 3 per, 4 indication, 5 supplier
  forms::ControlArray<forms::CommandButton> CommandPlus;
  forms::ControlArray<forms::TextBox> TextQte;       // digits and "." only
  forms::ControlArray<forms::OptionButton> Option1;  // "pendant", "tous les"
  forms::ControlArray<forms::CheckBox> Check1;       // "Préventif", "Curatif"
  forms::RichTextBox& RichTextBox1;
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate;  // 0 purchase, 1 expiry
  forms::ControlArray<forms::CommandButton> CommandDate;
  forms::CommandButton& Command1;
  ui::CalendarFrame calendar;

  std::int16_t EnModif = 0;  // -1: a medicine was double-clicked and a save rewrites it

 private:
  // Fills pick list `index` from its file; the supplier list only when a health third party
  // exists (false otherwise, nothing done).
  bool fillPickList(int index);
  void fillMedicineList();
  store::MedicineRecord fromScreen() const;
  void clearBoxes();
  std::int32_t editedRecNo_ = 0;  // the medicine double-clicked, which a correction rewrites
};

}  // namespace health
