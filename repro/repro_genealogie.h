#pragma once
// Repro_Généalogie: the pedigree of the calf just registered at a calving. It opens with the dam
// of the register's row and her recorded ancestors, the bull of her last service and his
// catalogued ancestors; "Enregistrer" writes the calf's pedigree and ends the calving: the health
// intervention follows when the event asked for one, and the event entry, the calf registration
// and this window close.
#include <cstdint>
#include <string>

#include "register/ident_genealogie.h"

namespace repro {

class Repro_Généalogie : public herd::PedigreeWindow {
 public:
  static constexpr const char* FormName = "Repro_Généalogie";
  Repro_Généalogie();
  void Form_Load() override;
  void Command1_Click() override;

 private:
  void showDam();
  void showSire();
  // The calf the window opened on, as its registration wrote it.
  std::int32_t calfNo_ = 0;
  std::string shownNo_, workNo_, name_;
  std::int32_t damNo_ = 0;
};

}  // namespace repro
