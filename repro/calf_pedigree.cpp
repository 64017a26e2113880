/*
 * Answers three lookups for a calf's pedigree, each by one pass over a file in record order. The
 * two event lookups overwrite their result as they go, so the highest matching record wins, while
 * the catalogue lookup keeps its first match. Deleted records are passed over, and nothing is
 * written.
 */
#include "repro/calf_pedigree.h"

#include <algorithm>

#include "base/convert.h"
#include "store/column.h"
#include "store/files.h"
#include "store/repro_records.h"

namespace repro {

namespace {

bool isService(std::int16_t kind) {
  return kind == static_cast<std::int16_t>(store::ReproEventKind::Insemination) ||
         kind == static_cast<std::int16_t>(store::ReproEventKind::NaturalService) ||
         kind == static_cast<std::int16_t>(store::ReproEventKind::EmbryoTransfer);
}

}  // namespace

std::optional<ServiceBull> lastServiceBull(std::int32_t damNo) {
  // An event whose AnimalKey is 0 would otherwise match a dam number of 0.
  if (damNo < 1) return std::nullopt;
  const store::RecordFile<store::ReproRecord> events(store::ReproFile);
  const std::int32_t n = store::reproEventCount();
  // One pass over the events: only the dam's live services are decoded, the last one kept.
  static const store::Column<store::ReproRecord> animal("AnimalKey");
  static const store::Column<store::ReproRecord> shown("ShownNationalNo");
  static const store::Column<store::ReproRecord> kind("EventKind");
  // Slots are scanned from 1, so 0 can stand for no service found.
  std::int32_t last = 0;
  if (n > 0)
    events.slots().scan(1, n, [&](std::int32_t slot, store::Slot bytes) {
      if (animal.int16(bytes) != damNo) return;
      if (shown.marksDeleted(bytes)) return;
      if (isService(kind.int16(bytes))) last = slot;
    });
  if (last == 0) return std::nullopt;
  const store::ReproRecord r = events.read(last);
  return ServiceBull{last, base::trim(r.BullNationalNo), base::trim(r.BullName), base::trim(r.BullBreed)};
}

std::optional<std::int16_t> calvingRankOf(std::int32_t calfNo) {
  if (calfNo < 1) return std::nullopt;
  const store::RecordFile<store::ReproRecord> events(store::ReproFile);
  const std::int32_t n = store::reproEventCount();
  static const store::Column<store::ReproRecord> calf("CalfNo");
  static const store::Column<store::ReproRecord> shown("ShownNationalNo");
  static const store::Column<store::ReproRecord> kind("EventKind");
  static const store::Column<store::ReproRecord> rank("CalvingRank");
  std::optional<std::int16_t> found;
  if (n > 0)
    events.slots().scan(1, n, [&](std::int32_t, store::Slot bytes) {
      // Both tests read raw bytes; no event is decoded in this lookup.
      if (calf.int16(bytes) != calfNo || shown.marksDeleted(bytes)) return;
      // Each match replaces the one before: with calvings in slots 12 and 40 naming the calf, the
      // rank of slot 40 is returned.
      if (kind.int16(bytes) == static_cast<std::int16_t>(store::ReproEventKind::Calving))
        found = rank.int16(bytes);
    });
  return found;
}

std::optional<store::ReproducerRecord> breedingMaleShownAs(std::string_view shownNo) {
  const std::string wanted = base::trim(shownNo);
  if (wanted.empty()) return std::nullopt;
  const store::RecordFile<store::ReproducerRecord> file(store::BreedingMalesFile);
  const std::int32_t count = store::countedRecords(store::BreedingMalesCounterFile, file.slots());
  std::optional<store::ReproducerRecord> found;
  if (count > 0)
    file.slots().scan(1, count, [&](std::int32_t, store::Slot bytes) {
      // The callback has no way to stop the scan, so after a match the remaining slots are dropped
      // here, before the cost of decoding them.
      if (found) return;
      store::ReproducerRecord r;
      store::decodeInto(r, bytes);
      // A slot never written, or an entry deleted since: no pedigree to take.
      if (r.RecNo == 0 || store::isDeletedEntry(r)) return;
      // The shown number is built from the decoded record, which is why this lookup decodes whole
      // entries instead of comparing one column.
      if (store::shownNationalNo(r) == wanted) found = std::move(r);
    });
  return found;
}

}  // namespace repro
