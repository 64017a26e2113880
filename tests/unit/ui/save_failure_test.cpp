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
  EXPECT_EQ(rt().messageBoxes().back().text,
            "ENREGISTREMENT IMPOSSIBLE\rLe fichier Identite/CourIdentites.fic n'a pas été enregistré : "
            "il n'y a plus de place sur le disque.\rL'animal n°4 est enregistré ; son compteur ne l'est pas.");
}

}  // namespace
