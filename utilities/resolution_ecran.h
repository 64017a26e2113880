#pragma once
// The screen-resolution window: six buttons, each asking the desktop for one display mode, over
// a blue gradient. A desktop that does not let the program change the mode is said so.
#include "forms/forms.h"

namespace utilities {

class ResolutionEcran : public forms::Form {
 public:
  static constexpr const char* FormName = "ResolutionEcran";
  ResolutionEcran();

  forms::ControlArray<forms::Label> Band{*this, "Band"};                  // the gradient, top to bottom
  forms::ControlArray<forms::CommandButton> Command1{*this, "Command1"};  // the six modes
  forms::CommandButton& Command3;                                         // "Quitter"

  void Form_Load() override;
  void Command1_Click(int index);
  void Command3_Click();

 private:
  forms::CommandButton& layOut();
};

struct DisplayMode {
  int width, height;
};
inline constexpr DisplayMode DisplayModes[] = {{800, 600},  {1024, 768}, {1152, 864},
                                               {1280, 720}, {1280, 800}, {1280, 1024}};

}  // namespace utilities
