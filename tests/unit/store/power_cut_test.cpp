// The power cut of a disk that loses what was not synced (store::injectCut): what the tree holds
// when the power comes back, write by write, name by name.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>

#include "store/files.h"
#include "store/io.h"
#include "temp_root.h"
#include "tests/unit/support/raw_slots.h"

using namespace store;
using store_test::TempRoot;

namespace {

class PowerCut : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    clearFault();
  }
  void TearDown() override {
    clearFault();
    TempRoot::TearDown();
  }
};

using Files = std::map<std::string, std::string>;

// Unsynced writes: lost whole by the disk that keeps only what was synced, kept up to the cut by
// the one that keeps every write. A write synced stays on either.
TEST_F(PowerCut, AWriteNotSyncedIsLostAndEveryPrefixOfTheWritesCanBeKept) {
  struct Case {
    CutModel model;
    int cut;  // after the Nth of the three writes (4: once they are over)
    const char* held;
  };
  // Two writes not synced ("11", "22"), then a third synced with them ("33").
  const Case cases[] = {{CutModel::UnsyncedLost, 1, "aaaaaa"}, {CutModel::UnsyncedLost, 2, "aaaaaa"},
                        {CutModel::UnsyncedLost, 3, "aaaaaa"}, {CutModel::UnsyncedLost, 4, "112233"},
                        {CutModel::WrittenKept, 1, "11aaaa"},  {CutModel::WrittenKept, 2, "1122aa"},
                        {CutModel::WrittenKept, 3, "112233"},  {CutModel::WrittenKept, 4, "112233"},
                        {CutModel::Ordered, 1, "11aaaa"},      {CutModel::Ordered, 2, "1122aa"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("cut " + std::to_string(c.cut) + ", model " + std::to_string(static_cast<int>(c.model)));
    put("Lots/Lots.fic", "aaaaaa");
    injectCut(c.cut, EIO, c.model);
    (void)io::writeAt("Lots/Lots.fic", 0, "11");
    (void)io::writeAt("Lots/Lots.fic", 2, "22");
    SlotFile file("Lots/Lots.fic", 2);
    (void)RawSlots::write(file, 3, "33");  // synced
    clearFault();
    EXPECT_EQ(get("Lots/Lots.fic"), c.held);
  }
}

// A rename (a whole file replaced) reaches the disk only with its folder's sync: before it, the old
// name keeps the old file, even when the new file's bytes were synced; the temporary is lost with
// its name. A file replaced with its folder synced (store::replaceFile) survives.
TEST_F(PowerCut, ARenameWhoseFolderIsNotSyncedIsLostAndASyncedOneSurvives) {
  for (const CutModel model : {CutModel::UnsyncedLost, CutModel::WrittenKept}) {
    SCOPED_TRACE(static_cast<int>(model));
    put("Identite/CourIdentites.fic", "4\r\n");
    injectCut(99, EIO, model);
    ASSERT_TRUE(io::replaceUnsynced("Identite/CourIdentites.fic", "5\r\n"));
    ASSERT_TRUE(io::sync("Identite/CourIdentites.fic", false));  // its bytes, not its name
    clearFault();
    EXPECT_EQ(files(), (Files{{"Identite/CourIdentites.fic", "4\r\n"}}));

    injectCut(99, EIO, model);
    ASSERT_TRUE(replaceFile("Identite/CourIdentites.fic", "5\r\n"));
    clearFault();
    EXPECT_EQ(files(), (Files{{"Identite/CourIdentites.fic", "5\r\n"}}));

    // Renamed, then its folder synced: the new name holds the file.
    injectCut(99, EIO, model);
    ASSERT_TRUE(io::rename("Identite/CourIdentites.fic", "Identite/Autre.fic"));
    ASSERT_TRUE(io::sync("Identite", true));
    clearFault();
    EXPECT_EQ(files(), (Files{{"Identite/Autre.fic", "5\r\n"}}));
    std::filesystem::remove_all(dir_ / "Identite");
  }
}

// A file made or removed, and a folder made, are on the disk only once the folder that names them
// is synced; a file synced in a folder whose own name was never synced is lost with the folder.
TEST_F(PowerCut, NamesMadeOrRemovedWithoutTheirFolderSyncedAreAsBefore) {
  put("Journal.jnl", "steps");
  put("Propos/Init.fic", "0\r\n");
  injectCut(99, EIO, CutModel::UnsyncedLost);
  ASSERT_TRUE(removeFile("Journal.jnl"));
  ASSERT_TRUE(replaceFile("Propos/Init.fic", "1\r\n"));           // Propos/ synced before Animaux/ is made
  ASSERT_TRUE(io::makeFolder("Propos/Animaux"));                  // not synced in Propos/
  ASSERT_TRUE(replaceFile("Propos/Animaux/Races.fic", "races"));  // its folder synced, not Propos/
  clearFault();
  EXPECT_EQ(files(), (Files{{"Journal.jnl", "steps"}, {"Propos/Init.fic", "1\r\n"}}));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Propos/Animaux"));

  // The same with the folders synced, parents after children.
  injectCut(99, EIO, CutModel::UnsyncedLost);
  ASSERT_TRUE(removeFile("Journal.jnl"));
  ASSERT_TRUE(io::makeFolder("Propos/Animaux"));
  ASSERT_TRUE(replaceFile("Propos/Animaux/Races.fic", "races"));
  ASSERT_TRUE(io::sync("Propos", true));
  ASSERT_TRUE(io::sync("", true));
  clearFault();
  EXPECT_EQ(files(), (Files{{"Propos/Animaux/Races.fic", "races"}, {"Propos/Init.fic", "1\r\n"}}));
}

// The disk that keeps names and lengths but not the bytes it was not given to sync: a file made
// after another was removed shows, where it was not synced, the removed file's bytes (zeros past
// them); a file synced keeps what was synced, and what it gained after its sync shows them too.
TEST_F(PowerCut, AFileNotSyncedShowsTheBlocksOfTheFileRemovedBeforeIt) {
  put("Lots/Lots.fic", "aaaa");
  followFreedBlocks(true);
  put("Ancien.jnl", "OLD JOURNAL");
  ASSERT_TRUE(removeFile("Ancien.jnl"));
  injectCut(99, EIO, CutModel::StaleBlocks);
  ASSERT_TRUE(io::writeAt("Nouveau.jnl", 0, std::string(14, 'n'), true));  // made, never synced
  ASSERT_TRUE(io::writeAt("Lots/Lots.fic", 0, "bb"));
  ASSERT_TRUE(io::sync("Lots/Lots.fic", false));
  ASSERT_TRUE(io::writeAt("Lots/Lots.fic", 4, "cc"));  // after its sync
  clearFault();
  followFreedBlocks(false);
  EXPECT_EQ(files(),
            (Files{{"Lots/Lots.fic", "bbaaJO"}, {"Nouveau.jnl", std::string("OLD JOURNAL\0\0\0", 14)}}));
}

// After the cut nothing reaches the disk, a sync included: the power is gone.
TEST_F(PowerCut, NothingAfterTheCutReachesTheDisk) {
  put("Lots/Lots.fic", "aaaa");
  injectCut(1, EIO, CutModel::UnsyncedLost);
  ASSERT_TRUE(io::writeAt("Lots/Lots.fic", 0, "bb"));
  EXPECT_FALSE(io::sync("Lots/Lots.fic", false));
  EXPECT_FALSE(io::writeAt("Lots/Lots.fic", 2, "cc"));
  clearFault();
  EXPECT_EQ(get("Lots/Lots.fic"), "aaaa");
}

}  // namespace
