#pragma once
// The agenda file: one fixed-length record per dated entry (appointments and reminders), its
// counter, and the rich-text note of each day.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/codec.h"
#include "store/commit.h"

namespace store {

inline constexpr const char* AgendaPath = "Agendas/Agenda.fic";
inline constexpr const char* AgendaCounterPath = "Agendas/CourAgenda.fic";

// One agenda entry (274 bytes), Agendas/Agenda.fic.
struct AgendaRecord {
  std::int16_t RecNo = 0;        // its own number; 0 in a record deleted by the day notepad
  std::string Date;              // 10, "dd/mm/yyyy"
  std::string Module;            // 20, "Identification", "Repro", ...; "@@@" at its start: deleted
  std::int16_t SourceRecNo = 0;  // for a reminder, the record of the event that created it
  std::string Subject;           // 40
  std::string Animal;            // 40, the animal's national number as shown
  std::string Lot;               // 40, the lot label
  std::string Note;              // 120
  static constexpr std::size_t Length = 274;
  static constexpr std::size_t SlotLength = 274;
  static const FieldTable<AgendaRecord>& fields();
};

// A record is live unless its Module begins with "@@@" (both forms of deletion).
bool isLiveAgenda(const AgendaRecord& r);

// The agenda holds at most this many records: a record's own number is a 16-bit field.
inline constexpr std::int32_t MaxAgendaRecords = MaxRecNo16;

// What an append did (`full`: the agenda already holds MaxAgendaRecords records).
using AgendaAppend = AppendResult;

// Appends a record as every writer does: writes the record at the next record number n
// (nextRecordNo) with RecNo n, then rewrites the counter. An agenda already at MaxAgendaRecords
// is refused and nothing is written. Both are writes of one save (store/commit.h).
AgendaAppend appendAgendaRecord(Commit& commit, AgendaRecord r);

// The day notepad's deletion: slot `recNo` becomes a fresh deleted record (RecNo 0, SourceRecNo 0,
// Module "@@@" and 17 blanks, every other text zero bytes), as a write of `commit`. The counter is
// not changed.
WriteResult markAgendaDeleted(Commit& commit, std::int32_t recNo);

// The retirement of reminders by the modules that wrote them: each live record of `module`
// (compared trimmed) that `pick` chooses is written back in its slot with Module "@@@" and 17
// blanks, every other field kept. One pass over the counted records; only those of `module` are
// decoded. Writes of a save (store/commit.h): the retired slots kept together in its journal.
WriteResult retireReminders(Commit& commit, std::string_view module,
                            const std::function<bool(const AgendaRecord&)>& pick);
// The slots retireReminders writes, each with its module marked, found without writing: a save
// that must keep them ahead before its first write, then writes them (Commit::writeSlots).
std::vector<std::pair<std::int32_t, SlotBytes>> remindersToRetire(
    std::string_view module, const std::function<bool(const AgendaRecord&)>& pick);

// Records 1..count of the agenda file, count read from its counter, in one pass.
std::vector<AgendaRecord> readAgenda();

// A live record of the agenda as the planner paints it: its date as stored (code page, blanks
// kept), its module and its subject with their blanks cut, each read from the record's bytes only
// when asked. Valid during the call of scanAgendaMarks that gives it.
class AgendaMark {
 public:
  std::string_view date() const;
  std::string_view module() const;
  std::string_view subject() const;

 private:
  friend void scanAgendaMarks(const std::function<void(const AgendaMark&)>& f);
  AgendaMark(Slot slot, std::string& moduleScratch, std::string& subjectScratch)
      : slot_(slot), moduleScratch_(moduleScratch), subjectScratch_(subjectScratch) {}
  Slot slot_;
  std::string& moduleScratch_;
  std::string& subjectScratch_;
};
// The live records 1..count of the agenda, in file order, without decoding the rest of them.
void scanAgendaMarks(const std::function<void(const AgendaMark&)>& f);

// The note of a day: "Agendas/" + year, month and day digits of its "dd/mm/yyyy" text + ".rtf",
// taken character by character (prompt characters included: "__/__/____" -> "________.rtf").
std::string dayNoteName(std::string_view dateText);  // "20240305.rtf"
std::string dayNotePath(std::string_view dateText);  // "Agendas/20240305.rtf"

}  // namespace store
