/*
 * Keeps the agenda's dated entries in fixed slots and builds the file name of a day's note.
 * Readers take the record count from the counter file, then go through the slots once; readAgenda
 * decodes them all, while the two scans test the raw module bytes first and pass over what they do
 * not need. Deletion leaves the slot in place and marks its module, either in a record of zeros or
 * over the record as it stood. Writes go through the caller's Commit.
 */
#include "store/agenda_records.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include "base/codepage.h"
#include "base/convert.h"
#include "store/column.h"
#include "store/files.h"
#include "store/records.h"

namespace store {

const FieldTable<AgendaRecord>& AgendaRecord::fields() {
  // The fields follow each other as in the slot: 2 + 10 + 20 + 2 + 40 + 40 + 40 + 120 bytes make
  // the 274 of Length.
  static const FieldTable<AgendaRecord> table = TableBuilder<AgendaRecord>()
                                                    .int16("RecNo", &AgendaRecord::RecNo)
                                                    .text("Date", 10, &AgendaRecord::Date)
                                                    .text("Module", 20, &AgendaRecord::Module)
                                                    .int16("SourceRecNo", &AgendaRecord::SourceRecNo)
                                                    .text("Subject", 40, &AgendaRecord::Subject)
                                                    .text("Animal", 40, &AgendaRecord::Animal)
                                                    .text("Lot", 40, &AgendaRecord::Lot)
                                                    .text("Note", 120, &AgendaRecord::Note)
                                                    .done();
  return table;
}

// Only the first three characters count, so blanks after the marker do not matter, and an empty
// module is live.
bool isLiveAgenda(const AgendaRecord& r) { return r.Module.compare(0, 3, "@@@") != 0; }

// The record is taken by value, so the number it receives is not seen in the caller's own record.
AgendaAppend appendAgendaRecord(Commit& commit, AgendaRecord r) {
  return appendCounted(commit, AgendaPath, AgendaCounterPath, r, MaxAgendaRecords);
}

WriteResult markAgendaDeleted(Commit& commit, std::int32_t recNo) {
  if (recNo < 1) return WriteResult::failure(AgendaPath, EINVAL);
  // A record of zeros whose module holds the deleted marker.
  std::string bytes(AgendaRecord::Length, '\0');
  const auto& module = fieldNamed<AgendaRecord>("Module");
  std::string marker(module.width, ' ');
  // Three characters replaced by three keep the marker at the module's 20, so the replacement
  // below leaves the record at 274 bytes.
  marker.replace(0, 3, DeletedMarker);
  bytes.replace(module.offset, module.width, marker);
  return commit.write(SlotFile(AgendaPath, AgendaRecord::SlotLength), recNo, bytes);
}

std::vector<std::pair<std::int32_t, SlotBytes>> remindersToRetire(
    std::string_view module, const std::function<bool(const AgendaRecord&)>& pick) {
  const RecordFile<AgendaRecord> agenda(AgendaPath);
  std::vector<std::pair<std::int32_t, SlotBytes>> picked;
  const std::int32_t n = countedRecords(AgendaCounterPath, agenda.slots());
  if (n <= 0) return picked;
  static const Column<AgendaRecord> moduleField("Module");
  // The scan compares stored bytes, so the name asked for is put into the file's code page once,
  // before it.
  const std::string stored = base::toCp1252(base::trim(module));
  const std::string marked = std::string(DeletedMarker) + std::string(moduleField.width() - 3, ' ');
  agenda.slots().scan(1, n, [&](std::int32_t slot, Slot bytes) {
    // A retired record's module begins with the marker: it is never the module asked for.
    if (base::trim(moduleField.raw(bytes)) != stored) return;
    auto r = decode<AgendaRecord>(bytes);
    if (!pick(r)) return;
    // Marked only after the choice: `pick` sees the module as it was stored.
    r.Module = marked;
    picked.emplace_back(slot, slotOf(r));
  });
  return picked;
}

WriteResult retireReminders(Commit& commit, std::string_view module,
                            const std::function<bool(const AgendaRecord&)>& pick) {
  // The list is complete before the write begins, so `pick` has judged each record before this
  // call changes a slot.
  return commit.writeSlots(SlotFile(AgendaPath, AgendaRecord::SlotLength), remindersToRetire(module, pick));
}

// Deleted records are returned too, which keeps record n at index n - 1; a caller wanting the live
// ones tests isLiveAgenda.
std::vector<AgendaRecord> readAgenda() {
  // A counter larger than the file (a damaged counter, a truncated file) reads only the slots
  // the file really holds: the others would be empty records belonging to no day.
  RecordFile<AgendaRecord> file(AgendaPath);
  return file.readAll(countedRecords(AgendaCounterPath, file.slots()));
}

namespace {
const Column<AgendaRecord>& dateColumn() {
  static const Column<AgendaRecord> column("Date");
  return column;
}
const Column<AgendaRecord>& moduleColumn() {
  static const Column<AgendaRecord> column("Module");
  return column;
}
const Column<AgendaRecord>& subjectColumn() {
  static const Column<AgendaRecord> column("Subject");
  return column;
}
}  // namespace

std::string_view AgendaMark::date() const { return dateColumn().raw(slot_); }
// Module and subject have a scratch string each, so asking for one does not disturb a view of the
// other.
std::string_view AgendaMark::module() const { return moduleColumn().trimmed(slot_, moduleScratch_); }
std::string_view AgendaMark::subject() const { return subjectColumn().trimmed(slot_, subjectScratch_); }

void scanAgendaMarks(const std::function<void(const AgendaMark&)>& f) {
  const Column<AgendaRecord>& module = moduleColumn();
  SlotFile file(AgendaPath, AgendaRecord::SlotLength);
  // Shared by all the marks of the pass: text that must outlast the callback has to be copied
  // there.
  std::string moduleScratch;
  std::string subjectScratch;
  file.scan(1, countedRecords(AgendaCounterPath, file), [&](std::int32_t, Slot slot) {
    if (module.marksDeleted(slot)) return;
    f(AgendaMark(slot, moduleScratch, subjectScratch));
  });
}

std::string dayNoteName(std::string_view t) {
  // The test on `from` keeps substr from throwing on a short text: "05/03" has no year part and
  // gives "0305.rtf", and an empty text gives ".rtf".
  auto part = [&](std::size_t from, std::size_t len) {
    return from < t.size() ? std::string(t.substr(from, len)) : std::string();
  };
  return part(6, 4) + part(3, 2) + part(0, 2) + ".rtf";
}

std::string dayNotePath(std::string_view dateText) { return "Agendas/" + dayNoteName(dateText); }

}  // namespace store
