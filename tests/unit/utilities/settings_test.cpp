// The settings window on files a person did not write through it: a short or damaged line loads
// and is written back as far as the window does not show it; a save the disk refuses is said and
// leaves the file as it was.
#include <gtest/gtest.h>

#include <cerrno>

#include "tests/unit/app/program_fixture.h"
#include "utilities/parametres.h"

namespace {

constexpr const char* kSettings = "Propos/Paramètres/Affichages.fic";

class SettingsWindow : public ProgramTest {
 protected:
  utilities::Paramètres& open(const std::string& line) {
    start(base::Date{2024, 3, 15});
    put(kSettings, line);
    forms::rt().form("Paramètres").Show();
    EXPECT_TRUE(forms::rt().errors().empty());
    return forms::rt().form<utilities::Paramètres>();
  }
  void retype(forms::TextBox& box, const std::string& text) {
    forms::rt().clearText(box);
    forms::rt().typeText(box, text);
  }
};

TEST_F(SettingsWindow, AShortOrOddLineIsWrittenBackAsRead) {
  auto& w = open("7,10,-3,1,68\r\n");
  EXPECT_EQ(w.Check1.value(), 1);
  EXPECT_EQ(w.Label2.caption(), "68 Frisonne Holstein");
  retype(w.Text1, "12");
  forms::rt().click(w.Command1);
  EXPECT_EQ(store::readFile(kSettings).value_or(""), "7,12,-3,1,68,,0,0,\r\n");
}

TEST_F(SettingsWindow, ASaveTheDiskRefusesIsSaidAndChangesNothing) {
  auto& w = open("1,10,0,1,68,,1,1,14\r\n");
  retype(w.Text1, "12");
  store::injectFault(store::Fault::Write, 1, ENOSPC);
  forms::rt().click(w.Command1);
  store::clearFault();
  ASSERT_FALSE(forms::rt().messageBoxes().empty());
  EXPECT_NE(forms::rt().messageBoxes().back().text.find("ENREGISTREMENT IMPOSSIBLE"), std::string::npos);
  EXPECT_EQ(store::readFile(kSettings).value_or(""), "1,10,0,1,68,,1,1,14\r\n");
}

// The settings saved, but their folder's sync refused: the file holds the new settings (whole
// under either name) and the window says at once that the disk did not confirm it, naming it.
TEST_F(SettingsWindow, ASaveWhoseFolderTheDiskDoesNotConfirmIsSaidUnsure) {
  auto& w = open("1,10,0,1,68,,1,1,14\r\n");
  retype(w.Text1, "12");
  const std::size_t from = forms::rt().messageBoxes().size();
  store::injectFault(store::Fault::Sync, 2, EIO);  // the file's sync, then its folder's
  forms::rt().click(w.Command1);
  store::clearFault();
  EXPECT_EQ(store::readFile(kSettings).value_or(""), "1,12,0,1,68,,1,1,14\r\n");
  ASSERT_EQ(forms::rt().messageBoxes().size(), from + 1);
  EXPECT_EQ(
      forms::rt().messageBoxes().back().text,
      "ENREGISTREMENT NON CONFIRMÉ\rLe fichier Propos/Paramètres/Affichages.fic est enregistré, mais le "
      "disque n'a pas confirmé l'avoir écrit dans son dossier : erreur de lecture ou d'écriture sur le "
      "disque.\rSi l'ordinateur s'arrête avant de l'avoir écrit, ce fichier peut revenir à ce qu'il était "
      "avant cet enregistrement : vérifiez-le alors, et refaites cet enregistrement s'il n'y est plus.\rVérifiez "
      "le disque du dossier de données (branché, en bon état), et faites une sauvegarde (menu [Outils], "
      "Sauvegardes).");
  EXPECT_EQ(forms::rt().messageBoxes().back().icon, forms::mb::Exclamation);
}

}  // namespace
