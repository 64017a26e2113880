// The data folder the program cannot enter at start, or cannot leave for the file system's root:
// the message it stops with names the folder and the reason in the program's words, and says what
// to do.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "app/program.h"

namespace {

TEST(StartFolder, AFolderTheProgramCannotEnterOrLeaveIsSaidWithItsReason) {
  const std::filesystem::path folder = "/home/ferme/TELMARO";
  const std::string advice =
      ".\rVérifiez le chemin du dossier de données donné au logiciel (et que votre compte peut l'ouvrir), puis "
      "ouvrez le logiciel à nouveau.";
  struct Case {
    int error;
    bool leaving;
    std::string said;
  };
  const Case cases[] = {
      {ENOENT, false,
       "DOSSIER DE DONNÉES INACCESSIBLE\rLe logiciel ne peut pas ouvrir le dossier de données "
       "/home/ferme/TELMARO : le dossier n'existe pas" +
           advice},
      {ENOTDIR, false,
       "DOSSIER DE DONNÉES INACCESSIBLE\rLe logiciel ne peut pas ouvrir le dossier de données "
       "/home/ferme/TELMARO : ce n'est pas un dossier" +
           advice},
      {EACCES, false,
       "DOSSIER DE DONNÉES INACCESSIBLE\rLe logiciel ne peut pas ouvrir le dossier de données "
       "/home/ferme/TELMARO : l'accès est refusé" +
           advice},
      {EACCES, true,
       "DÉMARRAGE IMPOSSIBLE\rLe logiciel ne peut pas quitter le dossier de données /home/ferme/TELMARO pour la "
       "racine des fichiers (/) : l'accès est refusé.\rIl s'arrête sans rien ouvrir. Ouvrez le logiciel à nouveau ; "
       "si ce message revient, redémarrez l'ordinateur."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(app::FolderNotOpenedText(folder, c.error, c.leaving), c.said);
  }
}

}  // namespace
