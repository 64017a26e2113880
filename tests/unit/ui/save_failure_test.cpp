// How a window says that a save failed.
#include <gtest/gtest.h>

#include <cerrno>

#include "forms/forms.h"
#include "ui/save_failure.h"

namespace {

using forms::rt;

TEST(SaveFailure, SaysTheFileAndTheReasonOnlyWhenAWriteFailed) {
  const std::size_t before = rt().messageBoxes().size();
  EXPECT_TRUE(ui::Saved(store::WriteResult{}));
  EXPECT_EQ(rt().messageBoxes().size(), before);

  EXPECT_FALSE(ui::Saved(store::WriteResult::failure("\\Propos\\Animaux\\Boucles.fic", EISDIR)));
  ASSERT_EQ(rt().messageBoxes().size(), before + 1);
  const auto& box = rt().messageBoxes().back();
  EXPECT_EQ(box.text,
            "ENREGISTREMENT IMPOSSIBLE\rLe fichier Propos/Animaux/Boucles.fic n'a pas été enregistré : "
            "un dossier porte ce nom.");
  EXPECT_EQ(box.icon, forms::mb::Critical);
  EXPECT_EQ(box.title, "TELMARO");

  EXPECT_FALSE(ui::Saved(store::WriteResult::failure("Identite/CourIdentites.fic", ENOSPC),
                         "L'animal n°4 est enregistré ; son compteur ne l'est pas."));
  EXPECT_EQ(
      rt().messageBoxes().back().text,
      "ENREGISTREMENT IMPOSSIBLE\rLe fichier Identite/CourIdentites.fic n'a pas été enregistré : "
      "il n'y a plus de place sur le disque.\rL'animal n°4 est enregistré ; son compteur ne l'est pas.");
}

TEST(SaveFailure, AFullFileIsSaidInItsOwnWordsWithWhatCannotBeDone) {
  struct Case {
    const char* file;
    const char* detail;
    const char* refused;  // nullptr: the common "enregistrement"
    const char* text;
  };
  const Case cases[] = {
      {"Propos/Admin/PropFournAnim.fic", "", nullptr,
       "Le carnet est plein (32767 fiches), enregistrement impossible"},
      {"\\Agendas\\Agenda.fic", "L'événement est enregistré, son rappel ne l'est pas.", nullptr,
       "L'agenda est plein (32767 rendez-vous), enregistrement impossible\r"
       "L'événement est enregistré, son rappel ne l'est pas."},
      {"Identite/AnimLots.fic", "", "changement de lot",
       "Le fichier des lots des animaux est plein (32767 entrées), changement de lot impossible"},
      {"Identite/MvtLots.fic", "", "déplacement",
       "Le fichier des mouvements de lots est complet (32767 séjours) : déplacement impossible"},
      {"Identite/MvtLots.fic", "", nullptr,
       "Le fichier des mouvements de lots est complet (32767 séjours) : enregistrement impossible"},
      {"Divers/Autre.fic", "", nullptr,
       "Le fichier Divers/Autre.fic est plein (32767 fiches), enregistrement impossible"},
  };
  for (const auto& c : cases) {
    const auto full = store::WriteResult::fileFull(c.file);
    EXPECT_FALSE(c.refused ? ui::Saved(full, c.detail, "Enregistrement", c.refused)
                           : ui::Saved(full, c.detail, "Enregistrement"));
    const auto& box = rt().messageBoxes().back();
    EXPECT_EQ(box.text, c.text) << c.file;
    EXPECT_EQ(box.title, "Enregistrement");
    EXPECT_EQ(box.icon, forms::mb::Critical);
  }
}

}  // namespace
