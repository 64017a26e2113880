#pragma once
// "Kelvane - TELMARO - Modes d'administration": four simple lists on one window, the
// administration modes, the packagings, the dose units and the units a dose is given per. Each
// change of a list reaches its file at once.
#include <array>
#include <memory>

#include "forms/forms.h"
#include "ui/list_editor.h"

namespace health {

class PropSanitAdministration : public forms::Form {
 public:
  static constexpr const char* FormName = "PropSanitAdministration";
  // A window picking from list k names itself "PropSanitAdministration" followed by k.
  static constexpr std::size_t Lists = 4;
  PropSanitAdministration();

  void Form_Load() override;
  void Form_Activate() override;

  void Command_Click(int index);
  void List_MouseDown(int index);
  void List_DblClick(int index);
  void List_KeyDown(int index, int& keyCode);
  void Text_KeyDown(int index, int& keyCode);

  forms::ControlArray<forms::Frame> Frame;  // 0 modes, 1 packagings, 2 the two units
  forms::ControlArray<forms::ListBox> List;
  forms::ControlArray<forms::Label> Label;
  forms::ControlArray<forms::TextBox> Text;
  forms::ControlArray<forms::CommandButton> Command;

 private:
  // Adds or replaces what entry box k holds; false when refused. `added` tells an addition.
  bool enter(int index, bool& added);
  bool write(int index);
  std::array<std::unique_ptr<ui::ListEditor>, Lists> editors_;
};

}  // namespace health
