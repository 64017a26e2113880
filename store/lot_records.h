#pragma once
// Lots and their stays: one record type for Identite/Lots.fic (record N is lot N) and
// Identite/MvtLots.fic (one record per stay), with their counters.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/animal_records.h"
#include "store/codec.h"
#include "store/files.h"

namespace store {

// One lot, or one stay of a lot at a parcel and a building (398 bytes).
struct LotRecord {
  std::int16_t RecNo = 0;      // own record number: the lot number, or the stay number
  std::int16_t CurStayNo = 0;  // lot: its current stay; first stay: the lot's record; later stays: 0
  std::int16_t LotNo = 0;      // the lot number
  std::string Name;            // 40, as typed; "@@@" at its start marks a deleted lot
  std::string Location1;       // 40, the parcel card's title
  std::string Location2;       // 40, the building card's title
  std::string Since;           // 10, "dd/mm/yyyy"
  std::string Until;           // 10, "__/__/____" in a lot, blanks in an open stay
  std::string Note;            // 200
  std::int16_t Reserved1 = 0;
  std::string Reserved2;  // 10
  std::string Reserved3;  // 40
  static constexpr std::size_t Length = 398;
  static constexpr std::size_t SlotLength = 398;
  static const FieldTable<LotRecord>& fields();
};

inline constexpr const char* LotsFile = "Identite/Lots.fic";
inline constexpr const char* LotStaysFile = "Identite/MvtLots.fic";
inline constexpr const char* LastLotNoFile = "Identite/CourLots.fic";        // the last lot number created
inline constexpr const char* LotStayCountFile = "Identite/CourMvtLots.fic";  // number of stays

// The highest lot number: lot numbers live in 16-bit fields.
inline constexpr std::int32_t MaxLotNo = 32767;

// The text by which other records name a lot: the number "0000", a blank, the trimmed name
// ("0003 Génisses").
std::string LotLabel(std::int32_t lotNo, std::string_view name);
// The lot number of a label: its digits before the first blank (0 when there are none), so
// that "0005 12 x" is lot 5.
std::int32_t lotNoOfLabel(std::string_view label);

// A lot move appends its stay and counts it before the lot names it, so a power cut between the
// two leaves a counted stay that its lot never named: numbered above the lot's current stay. Such
// a stay is no stay of the lot. `lot` is the record of the stay's lot (a lot naming no stay claims
// every stay of its number).
bool isUnclaimedStay(const LotRecord& stay, const LotRecord& lot);
// The current stay of every lot of the lot file, by lot number (index 0 unused).
std::vector<std::int16_t> currentStays();
// Marks deleted (the DeletedMarker before the name) the stays of lot `lotNo` numbered between
// `after` and `before` (both left out), counted or not: those a lot move or a lot creation stopped
// by a power cut appended without the lot ever naming them, before the lot names a later one.
// Each mark is a write of `commit`.
WriteResult retireUnclaimedStays(Commit& commit, std::int32_t lotNo, std::int32_t after, std::int32_t before);
// The stays the registers and histories list, in record order: records 1 to the stay counter (no
// further than the file), without the deleted ones and the unclaimed ones.
std::vector<LotRecord> listedStays();

// ---- the lot save log of the previous version ----------------------------------------------
// A lot move, the correction of the stay a lot is in and the change of lot of an animal now save
// through one store::Commit. The version before kept, while one of them was being written, what
// it was about to write in LotSaveLogFile; a folder that version left with one (a save stopped by
// a power cut, or a restored backup) is still finished at its next start from it. The same record
// describes what one of those saves writes. The file holds no record of the data.
inline constexpr const char* LotSaveLogFile = "Identite/MvtLots.jnl";
struct LotSaveLog {
  enum class Kind : char { Move = 'M', Correction = 'C', Change = 'E' };
  Kind kind = Kind::Move;
  // A move or a correction:
  std::int32_t lotNo = 0;
  std::int32_t stayNo = 0;    // the new stay (a move) or the stay corrected
  std::int32_t closedNo = 0;  // a move: the stay it follows (0 for none)
  LotRecord stayBefore;       // the stay as it was (for a new stay, an empty record)
  LotRecord stay;             // the stay as the save writes it
  LotRecord closed;           // a move closing a stay: that stay as the save writes it
  LotRecord lotBefore;        // the lot as it was
  LotRecord lot;              // the lot as the save writes it
  std::string animalNote;     // a move: the observation its animals carry (UTF-8)
  // A change of lot:
  std::int32_t animalNo = 0;
  std::int32_t entryNo = 0;             // the number its entry of the lot history takes
  SlotBytes animalBefore, animalAfter;  // the animal's slot as it was and as the save writes it
  AnimalLotRecord entry;                // its entry of the lot history
};
// Writes `log` as the previous version left it (tests make a left log with it).
WriteResult writeLotSaveLog(const LotSaveLog& log);
// The left log; nullopt when there is none or the file is not one whole log.
std::optional<LotSaveLog> readLotSaveLog();

}  // namespace store
