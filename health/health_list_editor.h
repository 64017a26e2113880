#pragma once
// The health module's simple lists, one design for three windows: the diseases and interventions,
// the prophylaxis and vaccination acts and the interventions on buildings. The list is read whole
// when the window opens and written whole when it closes. Only the diseases keep each item's own
// number and protect the official ones (number above 0) from deletion; the two others are
// numbered by place.
#include <cstdint>

#include "forms/forms.h"
#include "ui/list_editor.h"

namespace health {

struct HealthListMember {
  const char* caption;
  const char* file;       // relative to the data root
  bool officialDiseases;  // own numbers kept, official items not deleted
  int left, top;          // in twips
};

class HealthListEditor : public forms::Form {
 public:
  HealthListEditor(const char* formName, const HealthListMember& member);

  void Form_Load() override;
  void Form_Unload(int& cancel) override;

  void Command1_Click();
  void List1_MouseDown();
  void List1_DblClick();
  void List1_KeyDown(int& keyCode);
  void Text1_KeyDown(int& keyCode, int shift);

  forms::ListBox& List1;  // the labels, each with its number attached
  forms::Label& Label1;   // " Intitulé"
  forms::TextBox& Text1;  // the label, 30 characters at most
  forms::CommandButton& Command1;

 private:
  ui::ListEditor editor_;  // load, insert, replace, delete, save on closing
};

class PropSanitAffections : public HealthListEditor {
 public:
  static constexpr const char* FormName = "PropSanitAffections";
  PropSanitAffections();
};

class PropSanitProphylaxie : public HealthListEditor {
 public:
  static constexpr const char* FormName = "PropSanitProphylaxie";
  PropSanitProphylaxie();
};

class PropSanitBatiments : public HealthListEditor {
 public:
  static constexpr const char* FormName = "PropSanitBatiments";
  PropSanitBatiments();
};

}  // namespace health
