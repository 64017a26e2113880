#pragma once
// The reproduction events (Sanitaire/Repro.fic) and the lactations (Production/Lacta.fic) of the
// whole herd, with the rules that move a female's lactation state and her lactation records
// together: which lactation is her current one, opening one at a calving or an abortion, drying it
// off, the milk controls that follow it and the roll-back of each of them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/codec.h"
#include "store/commit.h"
#include "store/entry_records.h"
#include "store/files.h"

namespace store {

inline constexpr const char* ReproFile = "Sanitaire/Repro.fic";
inline constexpr const char* ReproCounter = "Sanitaire/CourRepro.fic";
inline constexpr const char* LactationFile = "Production/Lacta.fic";
inline constexpr const char* LactationCounter = "Production/CourLacta.fic";

// The text of a date box left empty, as the records keep an unset date.
inline constexpr const char* UnsetDate = "__/__/____";

// The kind of a reproduction event, stored in ReproRecord.EventKind.
enum class ReproEventKind : std::int16_t {
  Heat = 1,
  Insemination = 2,
  NaturalService = 3,
  EmbryoTransfer = 4,
  ReturnToHeat = 5,
  Pregnancy = 6,
  Abortion = 7,
  DryingOff = 8,
  Calving = 9,
  OtherRepro = 10,
};
// The kind's caption ("Chaleurs" .. "Autre Repro"); "" for a value outside 1..10.
std::string_view reproEventCaption(std::int16_t kind);
// A calving or an abortion opens a lactation.
bool opensLactation(std::int16_t kind);

// One reproduction event (652 bytes). Dates are "dd/mm/yyyy", or "__/__/____" when unset.
struct ReproRecord {
  std::int16_t RecNo = 0;
  std::int16_t AnimalKey = 0;   // the female's animal number
  std::string ShownNationalNo;  // 20; "@@@" at its start marks a deleted event
  std::int16_t WorkNo = 0;
  std::string Name;            // 20
  std::string Lot;             // 40, the lot at the time of the event
  std::string Category;        // 40
  std::int16_t EventKind = 0;  // ReproEventKind
  std::string EventLabel;      // 40
  std::int16_t CalvingRank = 0;
  std::string EventDate;       // 10
  std::string CheckDate;       // 10, "Voir le"
  std::string DueDate;         // 10, expected calving
  std::string BullNationalNo;  // 20
  std::string BullName;        // 40
  std::string BullBreed;       // 40
  std::string Practitioner;    // 40
  std::string Observation;     // 200
  std::int16_t CalfNo = 0;
  std::int16_t CalvingEase = 0;
  std::int16_t MedicRecNo = 0;  // health intervention recorded with the event, 0 none
  std::int16_t OrdoRecNo = 0;   // last prescription line of that intervention, 0 none
  std::int16_t Reserved3 = 0;
  std::int16_t Reserved4 = 0;
  std::string Reserved5;  // 10
  std::string Reserved6;  // 10
  std::string Reserved7;  // 40
  std::string Reserved8;  // 40
  static constexpr std::size_t Length = 652;
  static constexpr std::size_t SlotLength = 652;
  static const FieldTable<ReproRecord>& fields();
};

// The bytes a deleted event's slot is overwritten with: numbers 0, "@@@" and 17 blanks as its
// national number, zero bytes in every other text.
std::string deletedReproSlot();
// Blanks event `recNo` (1 or more) for good, through `commit`; the counter stays.
WriteResult blankReproEvent(Commit& commit, std::int32_t recNo);
// The events on file: records 1..counter, never beyond what the file holds.
std::int32_t reproEventCount();

// One lactation (86 bytes). Dates are "dd/mm/yyyy" or blank.
struct LactationRecord {
  std::int16_t RecNo = 0;
  std::string ShownNationalNo;   // 20; "@@@" at its start marks a rolled-back lactation
  std::int16_t LactationNo = 0;  // the calving rank of the event that opened it
  std::int16_t LastControlNo = 0;
  std::string LastControlDate;    // 10
  std::string CalvingDate;        // 10, date of the calving or abortion that opened it
  std::string EndDate;            // 10, last control while it runs, drying-off date once dried
  std::string PlannedDryOffDate;  // 10
  std::string CumulatedQuantity;  // 10, a number in text
  std::string Reserved1;          // 10
  static constexpr std::size_t Length = 86;
  static constexpr std::size_t SlotLength = 86;
  static const FieldTable<LactationRecord>& fields();
};

// ---- lactation rules ---------------------------------------------------------------------
// The current lactation of a female: the highest-numbered live lactation whose trimmed national
// number is hers. Found in one pass from the last record down; nullopt when she has none.
std::optional<LactationRecord> currentLactation(std::string_view shownNationalNo);
// The animal number whose state record carries this trimmed national number, the first from
// record 1 within the animal count; 0 when none does.
std::int32_t stateRecordOf(std::string_view shownNationalNo);

// Opening a lactation at a calving or an abortion dated `eventDate` of calving rank `rank`: the
// state goes to "in lactation" with that rank and date, whatever it was, and the new lactation is
// returned for appending (its RecNo set by the append). `lactationDays` is the herd's planned
// lactation length.
LactationRecord openLactation(EtatRecord& state, std::int16_t rank, const std::string& eventDate,
                              int lactationDays);
// Appends a lactation at the next number, then its counter, as writes of a save (store/commit.h).
AppendResult appendLactation(Commit& commit, LactationRecord& r);
WriteResult rewriteLactation(Commit& commit, const LactationRecord& r);

// Drying off on `date`: refused (false, nothing changed) unless the female is in lactation. The
// state becomes "dried off" with a blank lactation date, the rank stays; her current lactation,
// when she has one, ends on `date`.
bool dryOff(EtatRecord& state, LactationRecord* current, const std::string& date);

// A milk control recorded in the current lactation: its number and date, and the lactation's
// running total as text.
void recordMilkControl(LactationRecord& l, std::int16_t controlNo, const std::string& date,
                       const std::string& cumulated);
// The lactation's first control deleted: no control left, total "0".
void clearMilkControls(LactationRecord& l);

// What a roll-back changed: the state record, the lactation, or neither.
struct RollBack {
  bool state = false;
  bool lactation = false;
  bool any() const { return state || lactation; }
};
// A calving or an abortion dated `eventDate` deleted. Only the lactation it opened is rolled back:
// when the female is in lactation and her current lactation began on that date, the state goes to
// none with the rank lowered by one and a blank date, and the lactation is marked deleted (her
// previous one, if any, is current again). Otherwise nothing changes.
RollBack rollBackCalving(EtatRecord& state, LactationRecord* current, const std::string& eventDate);
// A drying-off dated `eventDate` deleted. Undone only when it is the female's present state: dried
// off, with a current lactation that ended on that date. Then she is in lactation again from that
// lactation's calving date, and the lactation's end is blank. Otherwise nothing changes.
RollBack undoDryingOff(EtatRecord& state, LactationRecord* current, const std::string& eventDate);

}  // namespace store
