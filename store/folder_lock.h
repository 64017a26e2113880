#pragma once
// One data folder, one program: a lock on a file at the top of the data folder, held for as long
// as the program runs. The system drops it when the program ends, however it ends: a kill or a
// power cut leaves no lock behind.
#include <filesystem>

namespace store {

// The file the lock is taken on (empty; never read, copied or written by anything else).
inline constexpr const char* FolderLockFile = ".telmaro.lock";

enum class FolderLock {
  Taken,          // this program holds the lock of the data root (it held it already, or took it)
  HeldElsewhere,  // another program holds it: the folder is open there
  Unavailable,    // no lock can be taken there (a folder that cannot hold its lock file)
  Refused         // the lock file is there but its file system takes no lock (some network shares)
};
// Takes the lock of the data root. A lock this program held on another folder is let go first.
FolderLock lockDataFolder();

// The system call that takes the lock, flock(2) unless a test puts another in its place; returns
// the one it replaces.
using LockCall = int (*)(int fd, int operation);
LockCall setLockCall(LockCall call);
// Lets the lock go, as the program's end does.
void unlockDataFolder();
// Lets the lock go and removes the lock file when this program made it on taking the lock: a
// start that opens nothing leaves the folder as it found it.
void leaveDataFolder();
// Whether `file` is the lock file of the folder it lies in.
bool isFolderLockFile(const std::filesystem::path& file);

}  // namespace store
