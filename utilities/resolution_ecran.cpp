/*
 * Builds a window of stacked colour bands with one button per entry of DisplayModes. The
 * constructor creates the controls through layOut; a click then passes the button's index back to
 * the same table, and a message appears only if the mode change is refused.
 */
#include "utilities/resolution_ecran.h"

#include <algorithm>
#include <string>

namespace utilities {

namespace {

constexpr int Width = 15360, Height = 11520;  // 1024 x 768 pixels
constexpr int Bands = 241;                    // from blue 255 at the top down to 15 at the foot
constexpr int ButtonWidth = 3135, ButtonHeight = 615, ButtonPitch = 855, ButtonsTop = 2520;

}  // namespace

// Command3 is a reference, so layOut must return it here; Band and Command1 are declared before it
// and therefore already exist.
ResolutionEcran::ResolutionEcran() : forms::Form(FormName), Command3(layOut()) {
  setCaption("Kelvane - TELMARO - Résolution de l'écran");
  move(0, 0, Width, Height);
  setBackColor(forms::RGB(0, 0, 15));
  Command3.setCaption("Quitter");
  // The 6 matches the number of modes: the last button ends at 7410 and this one starts at 7890,
  // so a seventh mode would overlap it.
  Command3.move((Width - ButtonWidth) / 2, ButtonsTop + 6 * ButtonPitch + 240, ButtonWidth, ButtonHeight);
  Command3.onClick = [this] { Command3_Click(); };
}

// The gradient first, so that the buttons lie above it; "Quitter" last.
forms::CommandButton& ResolutionEcran::layOut() {
  for (int i = 0; i < Bands; ++i) {
    auto& band = Band.add(i);
    // Taking each height from the next top spreads the rounding: bands 0 and 1 are 47 and 48 high,
    // without gaps.
    const int top = i * Height / Bands, next = (i + 1) * Height / Bands;
    band.move(0, top, Width, next - top);
    band.setBackColor(forms::RGB(0, 0, std::min(255, 256 - i)));
  }
  int i = 0;
  for (const DisplayMode& m : DisplayModes) {
    auto& b = Command1.add(i);
    b.setCaption("Ecran " + std::to_string(m.width) + " x " + std::to_string(m.height));
    b.move((Width - ButtonWidth) / 2, ButtonsTop + i * ButtonPitch, ButtonWidth, ButtonHeight);
    b.onClick = [this, i] { Command1_Click(i); };
    ++i;
  }
  return add<forms::CommandButton>("Command3");
}

void ResolutionEcran::Form_Load() { setWindowState(forms::WindowState::Maximized); }

void ResolutionEcran::Command1_Click(int index) {
  const DisplayMode m = DisplayModes[index];
  if (forms::rt().changeDisplayMode(m.width, m.height)) return;
  forms::MsgBox("Changement de résolution impossible sur ce système : " + std::to_string(m.width) + " x " +
                    std::to_string(m.height) + "\rUtilisez les réglages d'affichage du bureau",
                forms::mb::Exclamation, "Résolution de l'écran");
}

void ResolutionEcran::Command3_Click() { Unload(); }

FORMS_REGISTER(ResolutionEcran);

}  // namespace utilities
