#pragma once
// The pedigree windows of the register: Ident_Généalogie, the pedigree of the animal an entry
// has just created, and Ident_Généalogie_Cons, the consultation and correction of an animal's
// pedigree. Both carry the fourteen ancestor slots, the note and "Enregistrer".
#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "ui/pedigree_slots.h"

namespace herd {

class PedigreeWindow : public forms::Form {
 public:
  PedigreeWindow(std::string name, const std::string& caption, const ui::PedigreeSlotsStyle& style);

  void Form_Activate() override;
  virtual void Command1_Click() = 0;
  void Combo_Click(int index);
  void Combo_KeyDown(int index, int& keyCode, int shift);
  void Frame_Click(int index);
  void List1_DblClick();
  void CommandFermer_Click();
  void CommandPlus_Click(int index);

  ui::PedigreeSlots slots;
  forms::RichTextBox& RichTextBox;  // " Obs"
  forms::CommandButton& Command1;   // "Enregistrer"

 protected:
  // The common part of a load: on top, the pick lists and the breeds, the caption followed by the
  // farm suffix and the animal's identity. Without `femaleLists` only the male slots get lists.
  void loadPedigree(const std::string& shownNo, const std::string& workNo, const std::string& name,
                    bool femaleLists = true);
  // The pedigree as the window shows it, under the animal's identity; false (with the refusal
  // said) when the calving rank cannot be kept.
  bool buildRecord(store::GenealogyRecord& g, std::int32_t animalNo, const std::string& shownNo,
                   const std::string& workNo, const std::string& name);
  // Writes it, the pedigree of the animal shown as `shownNo`; false when the write failed (said).
  static bool write(const store::GenealogyRecord& g, const std::string& shownNo);
};

class Ident_Généalogie : public PedigreeWindow {
 public:
  static constexpr const char* FormName = "Ident_Généalogie";
  Ident_Généalogie();
  void Form_Load() override;
  void Command1_Click() override;

 private:
  // The animal the window opened on, as the entry that opened it wrote it.
  std::int32_t animalNo_ = 0;
  std::string shownNo_, workNo_, name_;
};

class Ident_Généalogie_Cons : public PedigreeWindow {
 public:
  static constexpr const char* FormName = "Ident_Généalogie_Cons";
  Ident_Généalogie_Cons();
  void Form_Load() override;
  void Command1_Click() override;

  // The animal whose pedigree the window shows (the current animal when it loaded).
  std::int32_t animalNo() const { return animalNo_; }

 private:
  std::int32_t animalNo_ = 0;  // the current animal at the load
  std::string shownNo_, workNo_, name_;
};

}  // namespace herd
