#pragma once
// The first start of the program: the first-run flag Init.fic, the data tree with its counters,
// settings files and installation reference lists, and the farm identity in the captions.
#include <string>

namespace app {

// Builds the whole data tree as installed: ResetRecordFiles, then ResetPropositions. Every
// failure is passed over and the next step runs; nothing is shown to the user.
void InitialiseDataTree();

// The record files: the farm identity emptied; Sanitaire, Identite, Production and Agendas
// created and emptied (record files, day notes and any other file in them are deleted); every
// counter of those folders written 0; the current-animal file emptied.
void ResetRecordFiles();

// The reference data: the herd filters of the registers back to 0; the settings files and every
// reference list with their installation content; the address cards, parcels, buildings,
// reproducer catalogues and medicine catalogue emptied with their counters at 0.
void ResetPropositions();

// The user manual delivered with the program (in the run time's delivered folder) copied into
// the data folder, where the help opens it, unless the folder already has one. Nothing is shown
// on a failure: the help then says the manual cannot be found.
void DeliverManual();

// What Init.fic asks for at start.
enum class FirstRun {
  Missing,     // no flag file, or no value in it: nothing to decide, nothing is written
  Initialise,  // the first value reads as 0 (a word of letters too)
  Done         // any other number
};
FirstRun readFirstRunFlag();
// Marks the first run done: Init.fic becomes "1" CR LF.
bool writeFirstRunDone();

// The farm identity appended to captions, read from ExplAdmin.fic: " - " name " - " postal code
// " " town " - EDE : " first EDE value, each value without its surrounding blanks. A missing or
// short file reads its missing values as empty.
std::string readCaptionSuffix();

}  // namespace app
