#include "store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "store/files.h"

namespace fs = std::filesystem;

namespace store {

namespace {

// The lock this process holds: its folder and the open file it is taken through.
struct HeldLock {
  fs::path folder;
  int fd = -1;
};

LockCall& lockCall() {
  static LockCall call = ::flock;
  return call;
}

HeldLock& held() {
  static HeldLock lock;
  return lock;
}

// The lock file this program made (it was not there before), empty when it made none.
fs::path& madeFile() {
  static fs::path file;
  return file;
}

fs::path canonicalRoot() {
  std::error_code ec;
  fs::path folder = fs::weakly_canonical(root(), ec);
  return ec ? root() : folder;
}

}  // namespace

FolderLock lockDataFolder() {
  const fs::path folder = canonicalRoot();
  HeldLock& lock = held();
  if (lock.fd >= 0 && lock.folder == folder) return FolderLock::Taken;
  unlockDataFolder();
  const fs::path file = folder / FolderLockFile;
  madeFile().clear();
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) madeFile() = file;
  if (fd < 0 && errno == EEXIST) fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);  // a folder the program may not write
  if (fd < 0) return FolderLock::Unavailable;
  // A lock of the open file itself (not of the process): a second open of the file, in another
  // program or in this one, cannot take it while this one is open.
  while (lockCall()(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);
    // Any other answer (ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL...) is a file system without locks.
    return error == EWOULDBLOCK ? FolderLock::HeldElsewhere : FolderLock::Refused;
  }
  lock = {folder, fd};
  return FolderLock::Taken;
}

void unlockDataFolder() {
  HeldLock& lock = held();
  // Closing the file lets the lock go; it is closed on exec, so no program started from this one
  // keeps it.
  if (lock.fd >= 0) ::close(lock.fd);
  lock = {};
}

void leaveDataFolder() {
  // Removed while still locked: a copy starting meanwhile either finds the file locked, or makes
  // a new one; none ever locks the file being removed.
  std::error_code ec;
  if (!madeFile().empty()) fs::remove(madeFile(), ec);  // gone already: nothing left either way
  madeFile().clear();
  unlockDataFolder();
}

LockCall setLockCall(LockCall call) { return std::exchange(lockCall(), call); }

bool isFolderLockFile(const fs::path& file) { return file.filename() == FolderLockFile; }

}  // namespace store
