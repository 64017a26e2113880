#pragma once
// The herd list (Mouvements_Troupeau, "Liste du Troupeau"): every animal with a national number,
// those that left the farm included, newest first, with the register's columns under the lot list
// column settings, its sorts and search panels; the row of the animal whose entry record was
// opened from it is written again when the list becomes active.
#include <string>

#include "movements/animal_list_window.h"

namespace movements {

class Mouvements_Troupeau : public AnimalListWindow {
 public:
  static constexpr const char* FormName = "Mouvements_Troupeau";
  static constexpr const char* Title = "Kelvane - TELMARO - Liste du Troupeau";
  Mouvements_Troupeau();

  void Form_Load() override;
  void Form_Activate() override;

 protected:
  std::string clockTitle() const override { return Title; }
};

}  // namespace movements
