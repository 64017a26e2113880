// A backup onto a key that fills up part-way: every file the key held keeps its earlier copy
// whole (a new copy takes its place only once whole), no temporary file is left on the key, and
// the message says that the key is full.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "store/files.h"
#include "store/folder_lock.h"
#include "tests/unit/app/program_fixture.h"
#include "utilities/sauve.h"

namespace {

namespace fs = std::filesystem;

class BackupFullKey : public ProgramTest {
 protected:
  // Every file under the key's backup folder with its bytes.
  std::map<std::string, std::string> key() {
    std::map<std::string, std::string> files;
    const fs::path folder = dir_ / "cle" / "RERUDERURA";
    if (!fs::is_directory(folder)) return files;
    for (auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file())
        files[fs::relative(e.path(), folder).generic_string()] =
            get(fs::relative(e.path(), dir_).generic_string());
    return files;
  }
  void backup() {
    forms::rt().form("Sauve").Show();
    auto& w = forms::rt().form<utilities::Sauve>();
    forms::rt().chooseDrive(w.Drive1, static_cast<int>(w.Drive1.drives.size()) - 1);
    forms::rt().click(w.Command1);
  }
};

TEST_F(BackupFullKey, TheEarlierCopyStaysWholeAndTheMessageSaysTheKeyIsFull) {
  start(base::Date{2024, 3, 15});
  fs::create_directories(dir_ / "cle");
  forms::rt().offerDrive("e:", dir_ / "cle");
  // A small data tree (two files of the herd, one larger than a block of the copy) and its
  // earlier backup, older and shorter, on the key.
  for (const char* folder : utilities::BackupFolders) {
    fs::remove_all(store::pathOf(folder));
    fs::create_directories(store::pathOf(folder));
  }
  put("Identite/Identites.fic", std::string(3 * 1288, 'A'));
  put("Identite/Généa.fic", std::string(70000, 'G'));
  backup();
  const std::map<std::string, std::string> earlier = key();
  ASSERT_EQ(earlier.at("Identite/Identites.fic").size(), 3u * 1288);
  put("Identite/Identites.fic", std::string(4 * 1288, 'B'));
  put("Identite/Généa.fic", std::string(90000, 'H'));

  // How many writes a whole backup makes.
  store::clearFault();
  backup();
  const int writes = store::operationCounts().writes;
  const std::map<std::string, std::string> whole = key();
  ASSERT_GT(writes, 8);  // the copies write through the store, not only the five Sauve.bat
  // The five earlier copy commands go to the journal in one write.
  EXPECT_EQ(store::operationCounts().journalWrites, 1);

  for (int n = 1; n <= writes; ++n) {
    SCOPED_TRACE("the key full at write " + std::to_string(n));
    // The earlier backup back on the key.
    fs::remove_all(dir_ / "cle");
    fs::create_directories(dir_ / "cle");
    for (const auto& [name, bytes] : earlier) put("cle/RERUDERURA/" + name, bytes);
    const std::size_t from = forms::rt().messageBoxes().size();
    store::injectFault(store::Fault::ShortWrite, n, ENOSPC);
    backup();
    store::clearFault();

    // Every file is its earlier copy or its new one, whole; nothing else is on the key.
    const std::map<std::string, std::string> now = key();
    for (const auto& [name, bytes] : now) {
      const bool wasThere = earlier.count(name) != 0, isNew = whole.count(name) != 0;
      EXPECT_TRUE((wasThere && bytes == earlier.at(name)) || (isNew && bytes == whole.at(name))) << name;
    }
    for (const auto& [name, bytes] : earlier) EXPECT_EQ(now.count(name), 1u) << name;
    ASSERT_EQ(forms::rt().messageBoxes().size(), from + 1);
    const std::string said = forms::rt().messageBoxes().back().text;
    EXPECT_NE(said.find("plus de place"), std::string::npos) << said;
    EXPECT_EQ(said.find("lecture ou d'écriture"), std::string::npos) << said;
  }
}

// A key that does not confirm a folder's writing (its sync fails after a copy is renamed into it,
// or after a folder is made in it): the backup does not say that folder copied, but not confirmed,
// with the reason, and says what that means; the copy is on the key all the same.
TEST_F(BackupFullKey, AFolderTheKeyDoesNotConfirmIsNotSaidCopied) {
  start(base::Date{2024, 3, 15});
  fs::create_directories(dir_ / "cle");
  forms::rt().offerDrive("g:", dir_ / "cle");
  for (const char* folder : utilities::BackupFolders) {
    fs::remove_all(store::pathOf(folder));
    fs::create_directories(store::pathOf(folder));
  }
  put("Identite/Identites.fic", std::string(2 * 1288, 'A'));
  backup();  // the copy commands made once: each backup after it rewrites them
  fs::remove_all(dir_ / "cle");
  fs::create_directories(dir_ / "cle");
  store::clearFault();
  backup();
  const int syncs = store::operationCounts().syncs;
  const std::map<std::string, std::string> whole = key();
  ASSERT_EQ(forms::rt().messageBoxes().back().text.find("NON"), std::string::npos)
      << forms::rt().messageBoxes().back().text;

  int unconfirmed = 0;
  bool identiteUnconfirmed = false;
  for (int n = 1; n <= syncs; ++n) {
    SCOPED_TRACE("the key's sync " + std::to_string(n) + " fails");
    fs::remove_all(dir_ / "cle");
    fs::create_directories(dir_ / "cle");
    const std::size_t from = forms::rt().messageBoxes().size();
    store::injectFault(store::Fault::Sync, n, EIO);
    backup();
    store::clearFault();
    std::string said;
    for (std::size_t k = from; k < forms::rt().messageBoxes().size(); ++k)
      said += forms::rt().messageBoxes()[k].text + "\n";
    // Every failed sync is said: a save not confirmed (the copy commands), or not copied, or not
    // confirmed by the key.
    const bool notConfirmed = said.find(" : NON CONFIRMÉ") != std::string::npos;
    EXPECT_TRUE(said.find("ENREGISTREMENT") != std::string::npos ||
                said.find("NON COPI") != std::string::npos || notConfirmed)
        << said;
    if (!notConfirmed) continue;
    ++unconfirmed;
    EXPECT_NE(said.find(utilities::UnconfirmedCopies), std::string::npos) << said;
    EXPECT_NE(said.find(" - erreur de lecture ou d'écriture sur le disque"), std::string::npos) << said;
    EXPECT_EQ(forms::rt().messageBoxes().back().icon, forms::mb::Critical);
    // Not said copied, yet on the key.
    if (said.find("Identite : NON CONFIRMÉ - ") != std::string::npos) {
      identiteUnconfirmed = true;
      EXPECT_EQ(said.find("Identite : copié"), std::string::npos) << said;
    }
    EXPECT_EQ(key(), whole);
  }
  EXPECT_TRUE(identiteUnconfirmed);
  EXPECT_GT(unconfirmed, 5);  // a folder made or a copy renamed in each of the five, and the top
}

// The journals a start set aside stay in the data folder and out of the backup, and out of its
// message; a journal an earlier backup copied to the key's top goes (restored, it would be played
// back over the data restored with it).
TEST_F(BackupFullKey, TheJournalsSetAsideStayOutOfTheBackupAndItsMessage) {
  start(base::Date{2024, 3, 15});
  fs::create_directories(dir_ / "cle");
  forms::rt().offerDrive("h:", dir_ / "cle");
  const std::string aside = "Journal-0123456789abcdef.jnl.ecarte-20261213-184500";
  put(aside, "un journal refusé");
  put(aside + "-2", "un autre");
  put("Identite/MvtLots.jnl.ecarte-20261213-184500", "un déplacement refusé");
  put("cle/RERUDERURA/Journal-fedcba9876543210.jnl", "le journal d'un enregistrement d'alors");
  const std::size_t from = forms::rt().messageBoxes().size();
  backup();
  ASSERT_EQ(forms::rt().messageBoxes().size(), from + 1);
  const forms::MessageBoxRequest& said = forms::rt().messageBoxes().back();
  std::string expected = "Sauvegarde dans H:\\RERUDERURA\\";
  for (const char* folder : utilities::BackupFolders) expected += "\r" + std::string(folder) + " : copié";
  expected += "\rFichiers du dossier de travail : copiés";
  EXPECT_EQ(said.text, expected);
  EXPECT_EQ(said.icon, forms::mb::Information);
  const std::map<std::string, std::string> copied = key();
  for (const auto& [name, bytes] : copied) EXPECT_EQ(name.find(".jnl"), std::string::npos) << name;
  EXPECT_EQ(copied.at("ExplAdmin.fic"), get("ExplAdmin.fic"));
  EXPECT_EQ(copied.at("Identite/Sauve.bat"), get("Identite/Sauve.bat"));
  // Kept where the start put them.
  EXPECT_EQ(get(aside), "un journal refusé");
  EXPECT_EQ(get("Identite/MvtLots.jnl.ecarte-20261213-184500"), "un déplacement refusé");
}

// A backup cut by a power failure in the middle of a copy leaves the half-copied file beside its
// target on the key; the next whole backup leaves on the key only what the data folder has.
TEST_F(BackupFullKey, AKeyCutOffMidCopyHoldsOnlyTheDataAfterTheNextBackup) {
  start(base::Date{2024, 3, 15});
  fs::create_directories(dir_ / "cle");
  forms::rt().offerDrive("f:", dir_ / "cle");           // its own letter: drives offered earlier stay offered
  put("Identite/Généa.fic", std::string(200000, 'G'));  // copied in several blocks
  store::clearFault();
  backup();
  const int writes = store::operationCounts().writes + store::operationCounts().renames;
  ASSERT_GT(writes, 8) << forms::rt().messageBoxes().back().text;

  // Cuts spread over the whole backup (every step would take minutes: each copy is synced).
  int leftBehind = 0;
  for (int n = 1; n <= writes; n += std::max(1, writes / 15)) {
    SCOPED_TRACE("the power cut after step " + std::to_string(n));
    fs::remove_all(dir_ / "cle");
    fs::create_directories(dir_ / "cle");
    store::injectFault(store::Fault::Cut, n, EIO);
    backup();
    store::clearFault();
    for (const auto& [name, bytes] : key())
      if (store::isTemporaryFile(name)) ++leftBehind;

    // The program starts again after the cut, and backs up whole.
    forms::rt().end(false);
    start(base::Date{2024, 3, 15});
    forms::rt().offerDrive("f:", dir_ / "cle");
    backup();
    for (const auto& [name, bytes] : key()) {
      EXPECT_FALSE(store::isTemporaryFile(name)) << name;
      ASSERT_TRUE(fs::is_regular_file(dir_ / name)) << name << " is on the key only";
      EXPECT_EQ(bytes, get(name)) << name;
    }
    EXPECT_FALSE(fs::exists(dir_ / "cle" / "RERUDERURA" / store::FolderLockFile));  // the running program's
  }
  EXPECT_GT(leftBehind, 0);  // the cuts did fall in the middle of copies
}

}  // namespace
