// The backup's copy of a data folder: subfolders, empty ones included, and files replaced.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "../support/temp_root.h"
#include "store/files.h"
#include "utilities/sauve.h"

namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class BackupCopy : public TempRoot {};

TEST_F(BackupCopy, CopiesEveryFolderAndReplacesOlderCopies) {
  put("Propos/Animaux/Races.fic", "races");
  put("Propos/Sauve.bat", "old");
  fs::create_directories(store::pathOf("Propos/Vide"));
  put("cle/RERUDERURA/Propos/Animaux/Races.fic", "anciennes races");
  put("cle/RERUDERURA/Propos/Supprimé.fic", "kept");

  const fs::path target = store::pathOf("cle/RERUDERURA/Propos");
  std::error_code unconfirmed;
  EXPECT_FALSE(utilities::copyTree(store::pathOf("Propos"), target, unconfirmed));
  EXPECT_FALSE(unconfirmed);
  EXPECT_EQ(contentOf(target / "Animaux" / "Races.fic"), "races");
  EXPECT_EQ(contentOf(target / "Sauve.bat"), "old");
  EXPECT_TRUE(fs::is_directory(target / "Vide"));
  EXPECT_EQ(contentOf(target / u8"Supprimé.fic"), "kept");  // a copy is never pruned
}

// A save's journal is no data: one under way (the earlier versions' logs of a lot save or of an
// animal's creation) would put its old bytes back over the data it is restored with, and one a
// start set aside stays in the data folder for a person to look at. Neither is copied, and the
// copies of journals an earlier backup left on the key go.
TEST_F(BackupCopy, LeavesTheJournalsOutAndTakesTheirEarlierCopiesAway) {
  put("Identite/Identites.fic", "animaux");
  put("Identite/MvtLots.jnl", "un déplacement de lot en cours");
  put("Identite/NvAnimal.jnl.ecarte-20261213-184500", "une entrée refusée");
  put("Identite/Lots/Journal-0123456789abcdef.jnl.ecarte-20261213-184500", "refusé");
  put("cle/RERUDERURA/Identite/NvAnimal.jnl", "une entrée d'une sauvegarde précédente");
  put("cle/RERUDERURA/Identite/Ancien.fic", "kept");
  const fs::path target = store::pathOf("cle/RERUDERURA/Identite");
  std::error_code unconfirmed;
  EXPECT_FALSE(utilities::copyTree(store::pathOf("Identite"), target, unconfirmed));
  EXPECT_FALSE(unconfirmed);
  std::set<std::string> onKey;
  for (const auto& f : fs::recursive_directory_iterator(target))
    if (f.is_regular_file()) onKey.insert(fs::relative(f.path(), target).generic_string());
  EXPECT_EQ(onKey, (std::set<std::string>{"Identites.fic", "Ancien.fic"}));
  EXPECT_TRUE(fs::is_directory(target / "Lots"));
  // The data folder keeps them all.
  EXPECT_EQ(contentOf(store::pathOf("Identite/MvtLots.jnl")), "un déplacement de lot en cours");
  EXPECT_EQ(contentOf(store::pathOf("Identite/NvAnimal.jnl.ecarte-20261213-184500")), "une entrée refusée");

  struct Case {
    const char* name;
    bool left;
  };
  const Case cases[] = {
      {"Journal-0123456789abcdef.jnl", true},
      {"Journal.jnl", true},
      {"Journal-0123456789abcdef.jnl.ecarte-20261213-184500", true},
      {"Journal-0123456789abcdef.jnl.ecarte-20261213-184500-2", true},
      {".Identites.fic.tmp123-4", true},
      {"Identites.fic", false},
      {"Sauve.bat", false},
      {"20240305.rtf", false},
      {"Journal.fic", false},
      {"ExplAdmin.fic", false},
  };
  for (const Case& c : cases) EXPECT_EQ(utilities::leftOutOfBackup(c.name), c.left) << c.name;
}

TEST_F(BackupCopy, SaysWhatStoppedIt) {
  put("Agendas/note.rtf", "x");
  put("cle/RERUDERURA/Agendas", "a file where the folder should be");
  std::error_code unconfirmed;
  EXPECT_TRUE(
      utilities::copyTree(store::pathOf("Agendas"), store::pathOf("cle/RERUDERURA/Agendas"), unconfirmed));
  EXPECT_TRUE(
      utilities::copyTree(store::pathOf("Absent"), store::pathOf("cle/RERUDERURA/Absent"), unconfirmed));
}

// Each folder of the copy is synced once a file is renamed into it or a folder made in it. A sync
// the key does not confirm is kept, whichever it was, and a later one that goes through does not
// clear it; the copies are in place all the same. The copy's own sync failing fails the copy.
TEST_F(BackupCopy, AFolderTheKeyDoesNotConfirmIsKept) {
  put("Propos/Animaux/Races.fic", "races");
  put("Propos/Animaux/Robes.fic", "robes");
  put("Propos/Sauve.bat", "cmd");
  const fs::path target = store::pathOf("cle/RERUDERURA/Propos");
  std::error_code unconfirmed;
  store::clearFault();
  ASSERT_FALSE(utilities::copyTree(store::pathOf("Propos"), target, unconfirmed));
  ASSERT_FALSE(unconfirmed);
  const int syncs = store::operationCounts().syncs;
  // The four folders made (cle, RERUDERURA, Propos, Animaux), each in its parent, then each of the
  // three files and its folder.
  EXPECT_EQ(syncs, 4 + 3 * 2);
  int unsure = 0, failed = 0;
  for (int n = 1; n <= syncs; ++n) {
    SCOPED_TRACE(n);
    fs::remove_all(store::pathOf("cle"));
    unconfirmed.clear();
    store::injectFault(store::Fault::Sync, n, EIO);
    const std::error_code error = utilities::copyTree(store::pathOf("Propos"), target, unconfirmed);
    store::clearFault();
    // Either the copy of one file failed, or a folder was not confirmed: never both, never neither.
    EXPECT_NE(static_cast<bool>(error), static_cast<bool>(unconfirmed));
    if (unconfirmed) {
      ++unsure;
      EXPECT_EQ(unconfirmed.value(), EIO);
      // Everything was copied all the same.
      EXPECT_EQ(contentOf(target / "Animaux" / "Races.fic"), "races");
      EXPECT_EQ(contentOf(target / "Animaux" / "Robes.fic"), "robes");
      EXPECT_EQ(contentOf(target / "Sauve.bat"), "cmd");
    }
    failed += static_cast<bool>(error);
  }
  EXPECT_EQ(unsure, 4 + 3);
  EXPECT_EQ(failed, 3);
}

}  // namespace
