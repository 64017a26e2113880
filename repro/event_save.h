#pragma once
// What saving a reproduction event writes beyond the event itself: the reminders it retires and
// the ones it appends, the expected calving it cancels, and for a female's abortion, drying-off
// or calving her lactation, state, category, drying-off reminder and place in the breeding-female
// catalogue. The windows of the event entry decide when; these functions do the files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "register/animal_saves.h"
#include "store/codec.h"
#include "store/commit.h"
#include "store/files.h"
#include "store/records.h"
#include "store/repro_records.h"

namespace repro {

// Every writer below writes through the commit of the save it belongs to (store/commit.h), which
// its caller finishes.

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
store::WriteResult retireFemaleReminders(std::string_view shownNationalNo, bool dryingOff,
                                         store::Commit& commit);
// Marks "@@@" in the Module of the live "Repro" reminders of event `recNo`.
store::WriteResult retireEventReminders(std::int32_t recNo, store::Commit& commit);

// One reminder appended to the agenda (record, then its counter).
struct ReminderText {
  std::string date, subject, animal, lot, note;
  std::int16_t sourceRecNo = 0;
};
store::AppendResult appendReminder(const ReminderText& r, store::Commit& commit);

// ---- events ------------------------------------------------------------------------------
// A save of event `e` as the start that took it back names it: `action` ("la suppression de ",
// or nothing for a new event), the event, its female and its date:
// "la suppression de l'événement « Chaleurs » de Belle (FR 1234567890) du 10/03/2024".
store::SaveWords eventWords(const std::string& action, const store::ReproRecord& e);
// The female's latest event (from the last record down) whose expected calving is a date loses it.
store::WriteResult cancelLatestDueDate(std::string_view shownNationalNo, store::Commit& commit);
// Appends the event at the next number, then its counter.
store::AppendResult appendEvent(store::ReproRecord& r, store::Commit& commit);

// ---- the entry of an event (other than a calving, which its calf's save writes) -------------
struct EventEntry {
  store::ReproRecord event;        // as the boxes give it: kind, dam, label, dates, bull, note
  std::string rank;                // "Rang vêlage" as typed (an abortion's lactation takes it)
  std::string checkDate, dueDate;  // "Voir le" and "Terme le" as shown: the dates of its reminders
  std::string observation;         // the note its reminders carry
};
enum class EventOutcome {
  Saved,          // the event and all it brings are written
  FileFull,       // a file it appends to has no room for it (see `written`): nothing written
  DryOffRefused,  // a drying-off of a female not in lactation: nothing written
  Failed,         // a write failed (see `written`): everything written is put back
};
struct EventSaved {
  EventOutcome outcome = EventOutcome::Failed;
  store::WriteResult written;
  std::int32_t recNo = 0;  // the event's record number once saved
  bool ok() const { return outcome == EventOutcome::Saved; }
};
// Saves the event of the female `entry.event.ShownNationalNo`: her earlier reminders are retired
// (those its kind closes; a drying-off's "Tarissement" ones), her lactation, state and category
// follow an abortion or a drying-off, the expected calving it cancels loses its date, then the
// event is appended and counted, and last the reminders that point at it. Every write goes
// through `commit`, which the caller finishes; a failed write has put everything back.
EventSaved saveEvent(store::Commit& commit, EventEntry entry);

// ---- the calving, saved with its calf ------------------------------------------------------
struct CalvingEntry {
  store::ReproRecord event;  // the calving as the boxes give it, CalfNo the calf's number
  std::string rank;          // "Rang vêlage" as typed
  std::string observation;   // the note of her drying-off reminder
  std::int32_t damNo = 0;    // her number in the register, when no state record carries her
  std::string earTagsFile;   // the ear-tag stock, and the tags it keeps once the calf's is used
  std::vector<store::ReferenceListRecord> earTags;
};
// Writes the calving of the female `entry.event.ShownNationalNo`, made with its calf's creation as
// one save (passed to herd::createAnimal, after the calf's records and before its counters): her
// earlier reminders (all but the drying-off ones) are retired, her lactation opens, her state and
// category follow, her drying-off reminder is appended, she is listed in the breeding-female
// catalogue, the calving is appended and counted, and last the ear-tag stock loses the calf's tag.
// Each write goes through the creation's `commit`; the first failure is returned (a full file as
// its own), nothing written after it, and the commit puts back what was written.
store::WriteResult writeCalving(CalvingEntry entry, store::Commit& commit);
// What writeCalving rewrites, kept ahead in `commit` (store::Commit::keepAhead) before the
// creation's first write: the dam's records and the reminders it retires, the files it appends to
// with their counters, and the ear-tag stock; the whole save so writes its journal once.
void keepCalvingAhead(const CalvingEntry& entry, store::Commit& commit);
// The calving as the writes made with its calf's creation (herd::createAnimal): kept ahead, then
// written.
herd::AlongsideWrites calvingWrites(const CalvingEntry& entry);
// Whether every file a calving of this dam appends to has room for it: the events, her lactation
// (when she has a state record), the agenda for her drying-off reminder and the breeding-female
// catalogue (when she is not listed yet). Checked before the calf is written, so that a full file
// refuses the calf and its calving together.
store::WriteResult roomForCalving(std::string_view damShownNo, std::int32_t damNo);

// ---- the dam -------------------------------------------------------------------------------
enum class DamOutcome {
  NoState,  // no state record carries her number: nothing was written
  Refused,  // a drying-off of a female not in lactation: nothing was written
  Done,     // her records were written
  Failed,   // a write failed (see `written`)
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
DamResult UpdateDamLactation(int kind, std::string_view shownNationalNo, const std::string& eventDate,
                             const std::string& rankText, store::Commit& commit);
// The "Tarissement" reminder of a calving, on the event date plus the lactation length, without
// an event number.
store::AppendResult AddDryOffReminder(const std::string& shownNationalNo, const std::string& lot,
                                      const std::string& eventDate, const std::string& observation,
                                      store::Commit& commit);
// Lists the dam (animal `animalNo`) in the breeding-female catalogue with her pedigree unless a
// live entry already holds her country and her national number (as its 15 stored characters):
// "BE 1000000001" is another cow than "FR 1000000001". True when written
// or already listed; a failed write is in `written`.
store::WriteResult AddDamToFemaleCatalogue(std::int32_t animalNo, const std::string& rankText, bool* added,
                                           store::Commit& commit);
// Her catalogue entry when she is to be listed (of calving rank `rankText`); nothing when she is
// listed already or is no animal of the register.
std::optional<store::ReproducerRecord> femaleCatalogueEntryFor(std::int32_t animalNo,
                                                               const std::string& rankText);

// ---- correcting an event -------------------------------------------------------------------
// Event `event.RecNo` rewritten as corrected: the reminders it gave are retired, then those of its
// corrected label are appended, through `commit`, which the caller finishes.
store::WriteResult correctEvent(store::Commit& commit, const store::ReproRecord& event,
                                const std::vector<ReminderText>& reminders);

// ---- deleting an event ---------------------------------------------------------------------
// The event as its register row shows it: its record, its female, and the dates of its kind's
// columns (empty for the others).
struct EventDeletion {
  std::int32_t recNo = 0, animalNo = 0;
  std::string abortion, dryingOff, calving;
  bool lactationEvent = false;  // no heat, service, pregnancy or other date: it may move her lactation
};
// Blanks the event's slot for good, retires its reminders, and for a calving, an abortion or a
// drying-off gives back the lactation state it set (with a rolled-back calving's drying-off
// reminder), through `commit`, which the caller finishes. A record or animal number 0 deletes
// nothing.
store::WriteResult deleteEvent(store::Commit& commit, const EventDeletion& deletion);

}  // namespace repro
