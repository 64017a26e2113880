/*
 * Describes the per-animal record files in one table, so that code marking an animal's records can
 * treat them alike without knowing their types. Each entry takes its slot length and the place of
 * the shown number from the record type's own field table, then shownNo and markedDeleted work on
 * raw slots with those values. Nothing here reads or writes a file.
 */
#include "store/animal_acts.h"

#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/health_records.h"
#include "store/milk_records.h"
#include "store/repro_records.h"

namespace store {

const FieldTable<NumberedActHead>& NumberedActHead::fields() {
  using R = NumberedActHead;
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .int16("AnimalNo", &R::AnimalNo)
                                         .text("ShownNationalNo", 20, &R::ShownNationalNo)
                                         .done();
  return table;
}

const FieldTable<ActHead>& ActHead::fields() {
  using R = ActHead;
  static const FieldTable<R> table =
      TableBuilder<R>().int16("RecNo", &R::RecNo).text("ShownNationalNo", 20, &R::ShownNationalNo).done();
  return table;
}

namespace {

// Whether the records of R begin with the fields of the head H: the same places, widths and kinds.
template <class R, class H>
bool beginsWith() {
  const auto& record = R::fields();
  const auto& head = H::fields();
  if (record.size() < head.size()) return false;
  // Names are not compared, only layout. A record without an animal number has its shown number at
  // byte 2, where NumberedActHead has AnimalNo, so the second field already differs.
  for (std::size_t i = 0; i < head.size(); ++i)
    if (record[i].offset != head[i].offset || record[i].width != head[i].width ||
        record[i].kind != head[i].kind)
      return false;
  return true;
}

// A file of records of type R, each naming its animal in its field ShownNationalNo.
template <class R>
AnimalActsFile actsFile(const char* path, const char* counter, const char* reminderModule = nullptr) {
  const auto& shown = fieldNamed<R>("ShownNationalNo");
  return {path,          counter, R::SlotLength, shown.offset, shown.width, beginsWith<R, NumberedActHead>(),
          reminderModule};
}

}  // namespace

const std::vector<AnimalActsFile>& animalActsFiles() {
  // Built at the first call and kept, so the reference returned stays valid. The reminder names
  // must match the agenda's Module text, which retireReminders compares exactly once trimmed.
  static const std::vector<AnimalActsFile> files{
      actsFile<AnimalLotRecord>(AnimalLotsFile, AnimalLotsCounterFile),
      actsFile<MedicRecord>(InterventionsFile, InterventionCountFile, "Sanitaire"),
      actsFile<ReproRecord>(ReproFile, ReproCounter, "Repro"),
      actsFile<WeighingRecord>(WeighingFile, WeighingCounter),
      actsFile<LactationRecord>(LactationFile, LactationCounter),
      actsFile<MilkControlRecord>(MilkControlFile, MilkControlCounter),
  };
  return files;
}

SlotBytes AnimalActsFile::markedDeleted(Slot slot) const {
  // Works on a copy: the slot passed in is unchanged, and the record's numbers and other fields
  // are carried over as stored.
  SlotBytes marked(slot.bytes_);
  codec_detail::encodeText(marked.data() + shownNoOffset, shownNoWidth, std::string(DeletedMarker));
  return marked;
}

}  // namespace store
