#pragma once
// "Kelvane - TELMARO - Propositions -  Animaux": the menu window of the animal reference lists.
// It opens the eleven list windows together, brings one forward, and closes them all.
#include <string>

#include "forms/forms.h"

namespace propositions {

class PropAnim : public forms::Form {
 public:
  static constexpr const char* FormName = "PropAnim";
  PropAnim();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

  void MenuToutAffich_Click();
  // The eleven list items: hide the list windows, then show the chosen one.
  void showOnly(const std::string& window);

 private:
  bool opening_ = false;
};

}  // namespace propositions
