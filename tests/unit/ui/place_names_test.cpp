// A message names what it speaks of: the data folder and its folders as folders, with their whole
// path, and a file as a file.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "forms/forms.h"
#include "store/commit.h"
#include "tests/unit/support/temp_root.h"
#include "ui/save_failure.h"

namespace {

using forms::rt;

class PlaceNames : public TempRoot {};

TEST_F(PlaceNames, AFolderIsSaidAsAFolderWithItsPathAndAFileAsAFile) {
  // Writing x beneath it makes Races.fic a folder on the disk. The message must still call it a
  // file, so the wording cannot rest on what the disk holds under that name.
  put("Propos/Animaux/Races.fic/x", "a folder where a file goes");
  const std::string root = dir_.string();
  struct Case {
    const char* relative;
    std::string named;
  };
  // The empty path and a lone backslash both mean the data folder. Elsewhere a leading backslash
  // is dropped and the others become slashes, so "\\Propos\\Animaux" is said as Propos/Animaux.
  // Folders are followed by their whole path, files are not.
  const Case cases[] = {
      {"", "le dossier de données " + root},
      {"\\", "le dossier de données " + root},
      {"Agendas", "le dossier Agendas (" + root + "/Agendas)"},
      {"\\Propos\\Animaux", "le dossier Propos/Animaux (" + root + "/Propos/Animaux)"},
      {"Identite/Identites.fic", "le fichier Identite/Identites.fic"},
      {"Propos/Animaux/Races.fic", "le fichier Propos/Animaux/Races.fic"},
      {"Journal.jnl", "le fichier Journal.jnl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.relative);
    // The failure is made by hand, with no write attempted. EIO is what brings the words about a
    // read or write error.
    ui::Saved(store::WriteResult::failure(c.relative, EIO));
    std::string first = c.named;
    // The name opens a sentence in this message, hence the capital. Every name in the table starts
    // with a plain one-byte "l", so replacing one char is enough.
    first[0] = 'L';
    EXPECT_EQ(rt().messageBoxes().back().text, "ENREGISTREMENT IMPOSSIBLE\r" + first +
                                                   " n'a pas été enregistré : erreur de lecture ou "
                                                   "d'écriture sur le disque.");
  }
}

// The data folder whose sync failed, as a save gives it: the journal's name made in the data
// folder, whose sync the disk refuses.
TEST_F(PlaceNames, AFailedSyncOfTheDataFolderNamesIt) {
  put("Identite/A.fic", "aaaa");
  store::injectFault(store::Fault::Sync, 2, EIO);  // the journal, then its folder
  store::Commit commit(store::SaveWords("un essai"));
  // Slots of 4 bytes, so slot 1 is the whole of "aaaa" and a write that went through would leave
  // "bbbb".
  const store::WriteResult failed = commit.write(store::SlotFile("Identite/A.fic", 4), 1, "bbbb");
  store::clearFault();
  // An empty name is the data folder itself. Without this check the fault could have struck
  // another sync, and the message below would be about something else.
  ASSERT_EQ(failed.file(), "");
  // Given the commit as well, the message ends with the words the save was opened with, "(un
  // essai)".
  EXPECT_FALSE(ui::Saved(commit, failed));
  EXPECT_EQ(rt().messageBoxes().back().text,
            "ENREGISTREMENT IMPOSSIBLE\rLe dossier de données " + dir_.string() +
                " n'a pas été enregistré : erreur de lecture ou d'écriture sur le disque.\rL'enregistrement "
                "(un essai) n'est pas fait.");
  // The failure came while the journal was being set up, before the slot was touched, so the old
  // bytes are still there.
  EXPECT_EQ(get("Identite/A.fic"), "aaaa");
}

TEST_F(PlaceNames, TheStartAndAnUnconfirmedSaveNameTheFolder) {
  // Here the save is done and only its end mark is in doubt, so the message must not say that
  // nothing was saved.
  ui::SaveUnsure(store::WriteResult::failure("", EIO));
  EXPECT_EQ(
      rt().messageBoxes().back().text,
      "ENREGISTREMENT NON CONFIRMÉ\rL'enregistrement est fait, mais le disque n'a pas confirmé la "
      "marque de fin de son journal dans le dossier de données " +
          dir_.string() +
          " : erreur de lecture ou d'écriture sur le disque.\rLe journal est gardé : le prochain "
          "enregistrement, ou le prochain démarrage, écrit cette marque à nouveau avant toute autre chose.\rSi "
          "l'ordinateur s'arrête avant, le prochain démarrage pourra dire cet enregistrement annulé : vérifiez-le "
          "alors, et tapez-le à nouveau seulement s'il n'y est pas.\rVérifiez le disque du dossier de données (branché, en bon état), "
          "et faites une sauvegarde (menu [Outils], Sauvegardes).");
  store::JournalRepair repair;
  repair.outcome = store::JournalRepair::Outcome::Failed;
  // A folder below the data folder this time, and ENOSPC instead of EIO: the name and the cause
  // both change inside the repair message.
  repair.failure = store::WriteResult::failure("Agendas", ENOSPC);
  ui::JournalRepaired(repair);
  EXPECT_EQ(
      rt().messageBoxes().back().text,
      "ENREGISTREMENT INTERROMPU\rL'enregistrement interrompu n'a pas pu être annulé : le dossier Agendas (" +
          dir_.string() +
          "/Agendas) n'a pas été écrit : il n'y a plus de place sur le disque.\rIl le sera "
          "au prochain démarrage.\rRéglez cette cause, puis relancez le logiciel ; une fois l'enregistrement "
          "annulé, vérifiez les derniers enregistrements faits avant l'arrêt, et corrigez ou tapez à nouveau ce "
          "qui n'y est pas en entier.");
}

}  // namespace
