#pragma once
// The first start of the program: the first-run flag Init.fic, the data tree with its counters,
// settings files and installation reference lists, and the farm identity in the captions.
#include <string>

#include "store/files.h"

namespace app {

// Each of these is one save, made whole or not at all: a failed write, or a power cut at the
// next start, leaves every file as it was before. They return whether the save was made; nothing
// is shown to the user. In an emptied folder, the files the program does not keep (neither its
// ".fic" files, nor the day notes, nor the backup's Sauve.bat) are deleted after the save is made,
// each on its own: nothing reads them.

// The first start: Init.fic marked done with the whole data tree (InitialiseDataTree) as one save,
// its folders made and synced inside it. Cut before the save is made, the folder is as before the
// start and the next start sets it up again; after, the set-up is done and is not started again.
// The write that failed, if one did: nothing of the set-up is then kept, and the start says so
// (StartFolder) before the program opens on the folder. `putBackFailed` (optional) receives
// whether what the failed set-up wrote could not all be removed (the next start removes it).
store::WriteResult FirstStart(bool* putBackFailed = nullptr);

// Whether the data folder holds what a farm typed, which the set-up would empty: a farm identity
// with a value in it, or a file of the program that the set-up deletes without writing it again
// (a record file, an address book, a catalogue, a day note) and that is not empty. The backup's
// copy commands are no records.
bool HoldsRecords();

// Builds the whole data tree as installed: ResetRecordFiles, then ResetPropositions, one save.
bool InitialiseDataTree();

// The record files: the farm identity emptied; Sanitaire, Identite, Production and Agendas
// created and emptied (record files, day notes and any other file in them are deleted); every
// counter of those folders written 0; the current-animal file emptied.
bool ResetRecordFiles();

// The reference data: the herd filters of the registers back to 0 (once the save is made); the
// settings files and every reference list with their installation content; the address cards,
// parcels, buildings, reproducer catalogues and medicine catalogue emptied with their counters
// at 0.
bool ResetPropositions();

// The user manual delivered with the program (in the run time's delivered folder) copied into
// the data folder, where the help opens it, at every start where the folder has none (never over
// anything under its name). It is no save of the farmer's: nothing is said of a failure, which
// leaves no part of it behind, and the help then opens the program's own copy (ui::HelpMenu).
void DeliverManual();

// At the start, before the main window opens (and the manual is delivered): a folder whose
// first-run flag asks for it set up. On a folder that holds records (HoldsRecords) the set-up is asked
// first, Non proposed: Non keeps every file, marks the set-up done and opens the farm. A set-up
// that fails is said (FirstStartFailedText) and asked again (Réessayer) or given up (Annuler):
// false, and the program closes without opening on a folder it could not set up.
bool StartFolder();
// What a failed set-up says: the data folder, the file or folder that was not written and why,
// what is left of the set-up, and what to do about the cause (a file where a folder goes, a folder
// where a file goes, a full disk, a folder or a disk that cannot be written).
std::string FirstStartFailedText(const store::WriteResult& failed, bool putBackFailed);

// What Init.fic asks for at start.
enum class FirstRun {
  Missing,     // no flag file, or no value in it: nothing to decide, nothing is written
  Initialise,  // the first value reads as 0 (a word of letters too)
  Done         // any other number
};
FirstRun readFirstRunFlag();
// Marks the first run done: Init.fic becomes "1" CR LF.
store::WriteResult writeFirstRunDone();

// The farm identity appended to captions, read from ExplAdmin.fic: " - " name " - " postal code
// " " town " - EDE : " first EDE value, each value without its surrounding blanks. A missing or
// short file reads its missing values as empty.
std::string readCaptionSuffix();

}  // namespace app
