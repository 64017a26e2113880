#pragma once
// The simple reference-list editor, one design for four lists: breeds, entry causes, species and
// exit causes. The list is read whole when the window opens and written whole when it closes;
// official items (number above 0) cannot be modified, and in three lists cannot be deleted.
#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "ui/list_editor.h"

namespace propositions {

struct SimpleListMember {
  const char* caption;
  const char* file;         // relative to the data root
  bool twoDigitCode;        // breeds: two digits, value not 0; the others: one capital letter
  const char* separator;    // between the code and the label text
  bool codeCheckedOnLeave;  // entry and exit causes: a code whose value is above 1 is refused
  enum OfficialDeletion { Allowed, Refused, RefusedWithBeep } officialDeletion;
  int left, top, width, height;  // client area when the window opens, in twips
};

class SimpleListEditor : public forms::Form {
 public:
  SimpleListEditor(const char* formName, const SimpleListMember& member);

  void Form_Load() override;
  void Form_Unload(int& cancel) override;

  void Command1_Click();
  void List1_MouseDown();
  void List1_DblClick();
  void List1_KeyDown(int& keyCode);
  void Text1_KeyDown(int& keyCode, int shift);
  void Text2_KeyDown(int& keyCode, int shift);
  void Text2_KeyPress(int& keyAscii);
  void Text2_LostFocus();

  forms::ListBox& List1;  // labels, each with the item's number attached
  forms::ListBox& List2;  // hidden: the codes, entry k with entry k of List1
  forms::Label& Label1;
  forms::TextBox& Text1;  // label text
  forms::Label& Label2;
  forms::TextBox& Text2;  // code
  forms::CommandButton& Command1;

  std::int16_t EnEffacement = 0;

 private:
  const SimpleListMember& m_;
  ui::ListEditor editor_;  // load, insert, replace, delete, save on closing
};

class PropAnimRaces : public SimpleListEditor {
 public:
  static constexpr const char* FormName = "PropAnimRaces";
  PropAnimRaces();
};

class PropAnimEntrées : public SimpleListEditor {
 public:
  static constexpr const char* FormName = "PropAnimEntrées";
  PropAnimEntrées();
};

class PropAnimEspèces : public SimpleListEditor {
 public:
  static constexpr const char* FormName = "PropAnimEspèces";
  PropAnimEspèces();
};

class PropAnimSorties : public SimpleListEditor {
 public:
  static constexpr const char* FormName = "PropAnimSorties";
  PropAnimSorties();
};

}  // namespace propositions
