#include "store/agenda_records.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include "store/files.h"
#include "store/records.h"

namespace store {

const FieldTable<AgendaRecord>& AgendaRecord::fields() {
  static const FieldTable<AgendaRecord> table =
      TableBuilder<AgendaRecord>()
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

bool isLiveAgenda(const AgendaRecord& r) { return r.Module.compare(0, 3, "@@@") != 0; }

AgendaAppend appendAgendaRecord(AgendaRecord r) {
  return appendCounted(AgendaPath, AgendaCounterPath, r, MaxAgendaRecords);
}

WriteResult markAgendaDeleted(std::int32_t recNo) {
  if (recNo < 1) return WriteResult::failure(AgendaPath, EINVAL);
  // A record of zeros whose module holds the deleted marker.
  std::string bytes(AgendaRecord::Length, '\0');
  const auto& module = fieldNamed<AgendaRecord>("Module");
  std::string marker(module.width, ' ');
  marker.replace(0, 3, DeletedMarker);
  bytes.replace(module.offset, module.width, marker);
  SlotFile file(AgendaPath, AgendaRecord::SlotLength);
  return file.write(recNo, bytes);
}

std::vector<AgendaRecord> readAgenda() {
  // A counter larger than the file (a damaged counter, a truncated file) reads only the slots
  // the file really holds: the others would be empty records belonging to no day.
  RecordFile<AgendaRecord> file(AgendaPath);
  return file.readAll(countedRecords(AgendaCounterPath, file.slots()));
}

std::string dayNoteName(std::string_view t) {
  auto part = [&](std::size_t from, std::size_t len) {
    return from < t.size() ? std::string(t.substr(from, len)) : std::string();
  };
  return part(6, 4) + part(3, 2) + part(0, 2) + ".rtf";
}

std::string dayNotePath(std::string_view dateText) {
  return "Agendas/" + dayNoteName(dateText);
}

}  // namespace store
