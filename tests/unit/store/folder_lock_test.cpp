// One data folder, one program: the folder's lock, taken by this process and by another one
// (a forked child standing for a second copy of the program).
#include <gtest/gtest.h>

#include <cerrno>

#include "store/folder_lock.h"
#include "tests/unit/support/other_program.h"
#include "tests/unit/support/temp_root.h"

namespace {

using store::FolderLock;
namespace fs = std::filesystem;

class FolderLockTest : public TempRoot {
 protected:
  void TearDown() override {
    store::unlockDataFolder();
    TempRoot::TearDown();
  }
};

TEST_F(FolderLockTest, OneProgramHoldsAFolderUntilItLetsGoOrDies) {
  ASSERT_EQ(store::lockDataFolder(), FolderLock::Taken);
  EXPECT_EQ(store::lockDataFolder(), FolderLock::Taken);  // kept, not taken twice
  EXPECT_TRUE(fs::is_regular_file(dir_ / store::FolderLockFile));
  EXPECT_EQ(OtherProgram(dir_).result(), FolderLock::HeldElsewhere);

  // Let go, the folder is free for the other program, and then held by it.
  store::unlockDataFolder();
  {
    OtherProgram other(dir_);
    EXPECT_EQ(other.result(), FolderLock::Taken);
    EXPECT_EQ(store::lockDataFolder(), FolderLock::HeldElsewhere);
    other.kill();  // killed: the system drops its lock
    EXPECT_EQ(store::lockDataFolder(), FolderLock::Taken);
  }

  // Another folder taken, the first one is let go.
  const fs::path first = dir_, second = dir_ / "autre";
  fs::create_directories(second);
  store::setRoot(second);
  ASSERT_EQ(store::lockDataFolder(), FolderLock::Taken);
  EXPECT_EQ(OtherProgram(first).result(), FolderLock::Taken);
  EXPECT_EQ(OtherProgram(second).result(), FolderLock::HeldElsewhere);
}

TEST_F(FolderLockTest, AFolderThatCannotHoldTheLockFileIsNotSaidOpenElsewhere) {
  store::setRoot(dir_ / "absent");
  EXPECT_EQ(store::lockDataFolder(), FolderLock::Unavailable);
}

// The lock call of a file system that answers every lock with `refusal`.
template <int refusal>
int refusingLock(int, int) {
  errno = refusal;
  return -1;
}

TEST_F(FolderLockTest, AFileSystemThatTakesNoLockIsToldFromAFolderOpenElsewhere) {
  struct Case {
    store::LockCall call;
    FolderLock result;
  };
  const Case cases[] = {
      {refusingLock<ENOLCK>, FolderLock::Refused},  // a network share without its lock service
      {refusingLock<EOPNOTSUPP>, FolderLock::Refused}, {refusingLock<ENOSYS>, FolderLock::Refused},
      {refusingLock<EINVAL>, FolderLock::Refused},     {refusingLock<EWOULDBLOCK>, FolderLock::HeldElsewhere},
  };
  for (const auto& c : cases) {
    const store::LockCall before = store::setLockCall(c.call);
    EXPECT_EQ(store::lockDataFolder(), c.result);
    store::setLockCall(before);
  }
  // Nothing was held: the folder's own lock is free for the next program.
  OtherProgram other(dir_);
  EXPECT_EQ(other.result(), FolderLock::Taken);
  EXPECT_EQ(store::lockDataFolder(), FolderLock::HeldElsewhere);
}

}  // namespace
