// A second copy of the program started on a data folder that is open: it says so and opens
// nothing (no window, no first start, not a byte written); once the first copy is gone, the
// folder opens.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/unit/app/program_fixture.h"
#include "tests/unit/support/other_program.h"

namespace {

namespace fs = std::filesystem;

class SecondCopy : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    forms::rt().setFrontend(&seen_);
  }
  Recording seen_;
};

TEST_F(SecondCopy, AFolderOpenInAnotherCopyIsNotOpenedAgain) {
  forms::rt().setClock({2024, 3, 15}, base::Time{10, 0, 0});
  OtherProgram first(dir_);
  ASSERT_EQ(first.result(), store::FolderLock::Taken);
  const auto before = files();
  const std::size_t boxes = forms::rt().messageBoxes().size();

  EXPECT_FALSE(app::startProgram(dir_));
  ASSERT_EQ(forms::rt().messageBoxes().size(), boxes + 1);
  EXPECT_EQ(forms::rt().messageBoxes().back().text,
            "Le logiciel est déjà ouvert sur ce dossier de données :\r" + dir_.string() +
                "\rTravaillez dans la fenêtre du logiciel déjà ouverte, ou fermez-la (ou attendez qu'elle se "
                "ferme), puis ouvrez le logiciel à nouveau.");
  EXPECT_EQ(forms::rt().find(app::StartupForm), nullptr);
  EXPECT_EQ(files(), before);  // Init.fic still asks for the first start: nothing was done

  first.kill();
  EXPECT_TRUE(app::startProgram(dir_));
  ASSERT_NE(forms::rt().find(app::StartupForm), nullptr);
  EXPECT_EQ(get("Init.fic"), "1\r\n");
  EXPECT_EQ(OtherProgram(dir_).result(), store::FolderLock::HeldElsewhere);
}

// The lock call of a network share that takes no lock.
int noLockService(int, int) {
  errno = ENOLCK;
  return -1;
}

// The data tree a start leaves, the folder's lock file aside.
std::map<std::string, std::string> withoutLockFile(std::map<std::string, std::string> files) {
  files.erase(store::FolderLockFile);
  return files;
}

TEST_F(SecondCopy, AFolderThatCannotBeLockedIsSaidOnceThenOpensAsAnyOther) {
  forms::rt().setClock({2024, 3, 15}, base::Time{10, 0, 0});
  // What a start leaves on a folder that takes the lock.
  ASSERT_TRUE(app::startProgram(dir_));
  const std::size_t boxes = seen_.asked.size();
  const auto opened = withoutLockFile(files());
  forms::rt().end(false);
  store::unlockDataFolder();
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  put("Init.fic", "0\r\n");

  const store::LockCall before = store::setLockCall(noLockService);
  const bool started = app::startProgram(dir_);
  store::setLockCall(before);
  EXPECT_TRUE(started);
  ASSERT_EQ(seen_.asked.size(), boxes + 1);
  const forms::MessageBoxRequest& said = seen_.asked.back();
  EXPECT_EQ(said.text, "Le dossier de données ne peut pas être verrouillé :\r" + dir_.string() +
                           "\rUn second logiciel ouvert sur ce dossier ne serait pas arrêté.");
  EXPECT_EQ(said.buttons, forms::mb::OKOnly);
  EXPECT_EQ(said.icon, forms::mb::Exclamation);
  ASSERT_NE(forms::rt().find(app::StartupForm), nullptr);
  EXPECT_EQ(withoutLockFile(files()), opened);  // the first start, as on any folder
  // Nothing is held: another copy is not stopped (which is what the message warns of).
  EXPECT_EQ(OtherProgram(dir_).result(), store::FolderLock::Taken);
}

TEST_F(SecondCopy, AFolderThatCannotHoldItsLockFileOpensWithoutAWord) {
  forms::rt().setClock({2024, 3, 15}, base::Time{10, 0, 0});
  // The lock file cannot be made, as in a folder the program may not write.
  fs::create_symlink(dir_ / "absent" / "lock", dir_ / store::FolderLockFile);
  ASSERT_EQ(store::lockDataFolder(), store::FolderLock::Unavailable);
  const std::size_t boxes = seen_.asked.size();
  EXPECT_TRUE(app::startProgram(dir_));
  EXPECT_EQ(seen_.asked.size(), boxes);
  ASSERT_NE(forms::rt().find(app::StartupForm), nullptr);
  EXPECT_EQ(get("Init.fic"), "1\r\n");
}

}  // namespace
