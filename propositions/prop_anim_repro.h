#pragma once
// The catalogues of breeding animals: "Liste des femelles reproductrices" (PropAnimReproFem),
// "Liste des reproducteurs mâles" (PropAnimReproMâles), and their two windows "(Ajout)"
// (PropAnimReproFem2, PropAnimReproMâles2) that the "+" of a dam or sire slot opens to catalogue a
// missing parent. One design: the list of the window's own catalogue with the entry's identity
// above, the entry's own pedigree in the fourteen ancestor slots below.
#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "ui/pedigree_slots.h"
#include "store/records.h"

namespace propositions {

class ReproducerCatalogue : public forms::Form {
 public:
  // `own`: the catalogue the window lists, saves and deletes; `second`: a window "(Ajout)".
  ReproducerCatalogue(std::string name, store::Catalogue own, bool second);

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

  void List0_Click();
  void List0_KeyDown(int& keyCode, int shift);
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void CommandPlus_Click(int index);
  void Text1_GotFocus(int index);
  void Text1_KeyDown(int index, int& keyCode, int shift);
  void Text1_KeyPress(int index, int& keyAscii);
  void Text1_LostFocus(int index);
  void Combo_Click(int index);
  void Combo_KeyDown(int index, int& keyCode, int shift);
  void Frame_Click(int index);
  void List1_DblClick();
  void CommandFermer_Click();

  // An animal just entered as a bull, to be catalogued: a new entry is started when a listed one
  // is shown, then its identity, breed and origin are given.
  void startEntry(const std::string& name, const std::string& country, const std::string& number,
                  const std::string& breed, const std::string& origin);

  forms::Frame& Frame1;  // the upper band: the list and the identity
  forms::ListBox& List0;
  forms::ControlArray<forms::Label> PropReproLabel;
  forms::ControlArray<forms::TextBox> Text1;  // 0 name, 1 country, 2 national number
  forms::ComboBox& Combo1;                    // breed
  forms::CommandButton& Command2;             // "+" of the breeds
  forms::ComboBox& Combo2;                    // origin
  forms::CommandButton& Command3;             // "+" of the suppliers
  forms::CheckBox& Check1;                    // "Inscription"
  ui::PedigreeSlots slots;
  forms::RichTextBox& RichTextBox;  // " Obs"
  forms::CommandButton& Command1;   // "Enregistrer"

 private:
  // Reads the settings and fills every list: breeds, suppliers, List0 and the slots' pick lists.
  // `keepEntry` false also empties the entry (a new one starts); true keeps every box as it is.
  void loadLists(bool keepEntry);
  // The slots' boxes emptied of their texts, captions back to the bare word (pick lists kept).
  void clearSlotTexts();

  store::Catalogue own_;
  bool second_;
  bool editing_ = false;         // a listed entry is shown: a save rewrites it
  std::int32_t shownRecNo_ = 0;  // its record number, taken when it was shown
  int numberLength_ = 0;         // the national number's configured length
  bool keepFocusEntry_ = false;  // the focus sent back to a box by the window itself
};

}  // namespace propositions
