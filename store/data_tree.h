#pragma once
// The folders of the data tree that the resets make anew, and the files of store/ they write into
// them. The reset of the record files and the reset of the reference data both write from this
// table, and the checks after them read it back.
#include <string>
#include <vector>

#include "store/files.h"

namespace store {

// The copy command the backup leaves in each folder at the top of the tree (Agendas, Identite...).
inline constexpr const char* BackupBatchFile = "Sauve.bat";

// What a file of the table holds after a reset.
enum class ResetContent {
  Counter,         // 0: nothing counted
  NoCurrentAnimal  // the current-animal line naming no animal (CurrentAnimalFile::writeEmpty)
};
struct ResetFile {
  const char* path;
  ResetContent content;
};
struct ResetFolder {
  const char* path;
  bool emptied;                  // the reset deletes its other files (its subfolders stay)
  std::vector<ResetFile> files;  // in the order the reset writes them
};

// Sanitaire, Identite, Production and Agendas, each emptied, with their counters.
const std::vector<ResetFolder>& recordFolders();
// Propos and Propos/Paramètres, which keep their other files, then the folders of the address
// books, animals, health and appointments, each emptied, with their counters. The reference
// lists and settings files the program installs into a folder are written after these.
const std::vector<ResetFolder>& propositionFolders();

class Commit;
// Writes `f` as a reset leaves it, alone or as one write of `commit`.
WriteResult writeAsReset(const ResetFile& f);
WriteResult writeAsReset(Commit& commit, const ResetFile& f);
// Whether `f` holds, byte for byte, what writeAsReset writes.
bool isAsReset(const ResetFile& f);

}  // namespace store
