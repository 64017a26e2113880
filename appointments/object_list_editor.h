#pragma once
// The editors of the six agenda object lists (Propos/Agendas/Ident.fic ... Divers.fic): one design
// built six times, differing in caption, list file and two colours. An item is added at the end,
// inserted before the item last pressed, changed after a double click, deleted with an erase key;
// the list is written whole when the editor closes, each item numbered by its position.
#include <cstdint>

#include "forms/forms.h"
#include "ui/list_editor.h"

namespace appointments {

struct AgendaListMember {
  const char* formName;
  const char* caption;
  const char* file;  // relative to the data folder
  forms::Color frameColour;
  forms::Color labelColour;
};

inline constexpr int AgendaListCount = 6;

class AgendaListEditor : public forms::Form {
 public:
  AgendaListEditor(const AgendaListMember& member);

  void Form_Load() override;
  void Form_Unload(int& cancel) override;

  void Command1_Click();
  void List1_MouseDown();
  void List1_DblClick();
  void List1_KeyDown(int& keyCode);
  void Text1_GotFocus();
  void Text1_LostFocus();
  void Text1_KeyDown(int& keyCode, int shift);

  forms::Frame& Frame1;
  forms::ListBox& List1;
  forms::Label& Label1;
  forms::TextBox& Text1;
  forms::CommandButton& Command1;

  // -1 after a press in the list (the next save inserts before the pressed item, an erase key
  // deletes it); -1 after a double click (the next save changes the item). Never both.
  const std::int16_t& EnInsertion() const { return editor_.EnSelection; }
  const std::int16_t& EnModif() const { return editor_.EnModif; }

 private:
  ui::ListEditor editor_;
};

class PropAgendaIdent : public AgendaListEditor {
 public:
  static constexpr const char* FormName = "PropAgendaIdent";
  PropAgendaIdent();
};
class PropAgendaMvts : public AgendaListEditor {
 public:
  static constexpr const char* FormName = "PropAgendaMvts";
  PropAgendaMvts();
};
class PropAgendaSanitaire : public AgendaListEditor {
 public:
  static constexpr const char* FormName = "PropAgendaSanitaire";
  PropAgendaSanitaire();
};
class PropAgendaLait : public AgendaListEditor {
 public:
  static constexpr const char* FormName = "PropAgendaLait";
  PropAgendaLait();
};
class PropAgendaViande : public AgendaListEditor {
 public:
  static constexpr const char* FormName = "PropAgendaViande";
  PropAgendaViande();
};
class PropAgendaDivers : public AgendaListEditor {
 public:
  static constexpr const char* FormName = "PropAgendaDivers";
  PropAgendaDivers();
};

}  // namespace appointments
