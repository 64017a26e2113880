// The backup's copy of a data folder: subfolders, empty ones included, and files replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/temp_root.h"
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
  EXPECT_FALSE(utilities::copyTree(store::pathOf("Propos"), target));
  EXPECT_EQ(contentOf(target / "Animaux" / "Races.fic"), "races");
  EXPECT_EQ(contentOf(target / "Sauve.bat"), "old");
  EXPECT_TRUE(fs::is_directory(target / "Vide"));
  EXPECT_EQ(contentOf(target / u8"Supprimé.fic"), "kept");  // a copy is never pruned
}

TEST_F(BackupCopy, SaysWhatStoppedIt) {
  put("Agendas/note.rtf", "x");
  put("cle/RERUDERURA/Agendas", "a file where the folder should be");
  EXPECT_TRUE(utilities::copyTree(store::pathOf("Agendas"), store::pathOf("cle/RERUDERURA/Agendas")));
  EXPECT_TRUE(utilities::copyTree(store::pathOf("Absent"), store::pathOf("cle/RERUDERURA/Absent")));
}

}  // namespace
