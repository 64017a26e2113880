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
  Unavailable     // no lock can be taken there (a folder that cannot hold its lock file)
};
// Takes the lock of the data root. A lock this program held on another folder is let go first.
FolderLock lockDataFolder();
// Lets the lock go, as the program's end does.
void unlockDataFolder();
// Whether `file` is the lock file of the folder it lies in.
bool isFolderLockFile(const std::filesystem::path& file);

}  // namespace store
