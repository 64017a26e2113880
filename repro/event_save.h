#pragma once
// What saving a reproduction event writes beyond the event itself: the reminders it retires and
// the ones it appends, the expected calving it cancels, and for a female's abortion, drying-off
// or calving her lactation, state, category, drying-off reminder and place in the breeding-female
// catalogue. The windows of the event entry decide when; these functions do the files.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/files.h"
#include "store/repro_records.h"

namespace repro {

// ---- the kinds of event ------------------------------------------------------------------
// Heats, inseminations, natural services, returns, abortions and calvings close the female's
// earlier reminders (all but the drying-off ones).
bool closesReminders(int kind);
// Heats, inseminations, natural services, returns and abortions cancel the expected calving of her
// latest event that still has one.
bool cancelsDueDate(int kind);
// The kinds that show "Voir le" (1 to 5) and "Terme le" (2, 3, 4 and 6): the others store an
// unset date there.
bool hasCheckDate(int kind);
bool hasDueDate(int kind);
// Only an abortion or a calving takes the rank typed in "Rang vêlage".
bool takesTypedRank(int kind);

// ---- the herd reference values (Propos/Animaux/PropLait.fic) ------------------------------
struct HerdReferenceValues {
  int gestationDays = 0;   // value 1
  int lactationDays = 0;   // value 7
  int heatReturnDays = 0;  // value 8
};
HerdReferenceValues readHerdReferenceValues();

// "dd/mm/yyyy" plus `days`, or "" when the text is not a real day.
std::string dateAfter(std::string_view dateText, int days);
// A real calendar day "dd/mm/yyyy" from 1900 on (an empty date box is none).
bool isRealDay(std::string_view dateText);

// ---- reminders ---------------------------------------------------------------------------
enum class ReminderDate { CheckDate, DueDate, DryOff };
struct PlannedReminder {
  std::string subject;
  ReminderDate date;
  bool operator==(const PlannedReminder&) const = default;
};
// The reminders a first save appends, by the trimmed label of the event.
std::vector<PlannedReminder> entryReminders(std::string_view label);
// The reminders a correction appends, by the trimmed label and whether "Vêlage" is chosen.
std::vector<PlannedReminder> correctionReminders(std::string_view label, bool calvingChosen);

// Marks "@@@" in the Module of the female's live "Repro" reminders: all but the "Tarissement"
// ones (dryingOff false), or only those (dryingOff true).
store::WriteResult retireFemaleReminders(std::string_view shownNationalNo, bool dryingOff);
// Marks "@@@" in the Module of the live "Repro" reminders of event `recNo`.
store::WriteResult retireEventReminders(std::int32_t recNo);

// One reminder appended to the agenda (record, then its counter).
struct ReminderText {
  std::string date, subject, animal, lot, note;
  std::int16_t sourceRecNo = 0;
};
store::AppendResult appendReminder(const ReminderText& r);

// ---- events ------------------------------------------------------------------------------
// The female's latest event (from the last record down) whose expected calving is a date loses it.
store::WriteResult cancelLatestDueDate(std::string_view shownNationalNo);
// Appends the event at the next number, then its counter.
store::AppendResult appendEvent(store::ReproRecord& r);

// ---- the dam -------------------------------------------------------------------------------
enum class DamOutcome {
  NoState,   // no state record carries her number: nothing was written
  Refused,   // a drying-off of a female not in lactation: nothing was written
  Done,      // her records were written
  Failed,    // a write failed (see `written`)
};
struct DamResult {
  DamOutcome outcome = DamOutcome::NoState;
  std::int32_t animalNo = 0;
  store::WriteResult written;
};
inline constexpr const char* DryOffRefusal =
    "Cet animal n'est pas enregistré en lactation - Tarissement impossible";

// Whether a drying-off of this female would be refused (she has a state record and is not in
// lactation), tested before anything is written.
bool dryingOffRefused(std::string_view shownNationalNo);

// An abortion (7), a drying-off (8) or a calving (9) of the female with this shown number on
// `eventDate` of calving rank `rankText`: her state and lactation, and her category for 7 and 9.
DamResult UpdateDamLactation(int kind, std::string_view shownNationalNo,
                             const std::string& eventDate, const std::string& rankText);
// The "Tarissement" reminder of a calving, on the event date plus the lactation length, without
// an event number.
store::AppendResult AddDryOffReminder(const std::string& shownNationalNo, const std::string& lot,
                                      const std::string& eventDate, const std::string& observation);
// Lists the dam (animal `animalNo`) in the breeding-female catalogue with her pedigree unless a
// live entry already holds her country and her national number (as its 15 stored characters):
// "BE 1000000001" is another cow than "FR 1000000001". True when written
// or already listed; a failed write is in `written`.
store::WriteResult AddDamToFemaleCatalogue(std::int32_t animalNo, const std::string& rankText,
                                           bool* added = nullptr);

}  // namespace repro
