#include "production/milk_controls.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "base/convert.h"
#include "production/milk_rules.h"
#include "store/records.h"
#include "store/save_undo.h"

namespace milk {

std::int16_t nextControlNo(const std::string& shownNationalNo) {
  const auto current = store::currentLactation(shownNationalNo);
  if (!current) return 1;
  if (current->LastControlNo >= std::numeric_limits<std::int16_t>::max()) return current->LastControlNo;
  return static_cast<std::int16_t>(std::max<int>(0, current->LastControlNo) + 1);
}

namespace {

// The cow's running total once control `r` is added to her current lactation's.
std::string cumulatedQuantity(const store::MilkControlRecord& r,
                              const std::optional<store::LactationRecord>& lactation) {
  return base::numberText(base::val(r.Quantity) +
                          base::val(lactation ? lactation->CumulatedQuantity : std::string()));
}

}  // namespace

std::string store::MilkControlRecord::*firstCutFigure(const store::MilkControlRecord& r) {
  using M = store::MilkControlRecord;
  if (const auto cut =
          store::firstCutField(r, {&M::Quantity, &M::DailyYield, &M::FatRate, &M::ProteinRate, &M::Germs,
                                   &M::CellCount, &M::Spores, &M::Lipolysis, &M::Inhibitors, &M::Reference}))
    return cut;
  const std::string total = cumulatedQuantity(r, store::currentLactation(r.ShownNationalNo));
  if (!store::fitsField(&M::CumulatedQuantity, total) ||
      !store::fitsField(&store::LactationRecord::CumulatedQuantity, total))
    return &M::CumulatedQuantity;
  return nullptr;
}

Recorded recordControl(store::MilkControlRecord& r) {
  Recorded out;
  store::RecordFile<store::MilkControlRecord> file(store::MilkControlFile);
  if (!(out.written = store::roomFor(store::MilkControlCounter, file.slots(), store::MaxMilkControlNo)))
    return out;
  const std::int32_t next = store::nextRecordNo(store::MilkControlCounter, file.slots());
  auto lactation = store::currentLactation(r.ShownNationalNo);
  r.CumulatedQuantity = cumulatedQuantity(r, lactation);
  r.RecNo = static_cast<std::int16_t>(next);

  // As a power cut sees it: the control is written and counted before her lactation takes its
  // number and total, so that no lactation ever counts a control that is not on file.
  store::Undo undo;
  const auto failed = [&](const store::WriteResult& w) {
    out.written = undo.putBackAfter(w);
    return out;
  };
  undo.keepAppend(file.slots(), store::MilkControlCounter);
  if (auto w = file.write(next, r); !w) return failed(w);
  if (auto w = store::writeCounter(store::MilkControlCounter, next); !w) return failed(w);
  if (lactation) {
    store::recordMilkControl(*lactation, r.ControlNo, r.ControlDate, r.CumulatedQuantity);
    undo.keep(store::SlotFile(store::LactationFile, store::LactationRecord::SlotLength), lactation->RecNo);
    if (auto w = store::rewriteLactation(*lactation); !w) return failed(w);
  }
  out.written = {};
  out.recNo = next;
  return out;
}

namespace {

// Her current lactation as it stands without control `gone` (read as `r`), recomputed from her
// other counted controls in one pass over the file; nothing when the control is not of her
// current lactation.
std::optional<store::LactationRecord> lactationWithout(
    const store::RecordFile<store::MilkControlRecord>& file, std::int32_t count, std::int32_t gone,
    const store::MilkControlRecord& r) {
  const std::string key = base::trim(r.ShownNationalNo);
  auto lactation = store::currentLactation(key);
  if (!lactation || base::trim(lactation->CalvingDate) != base::trim(r.CalvingDate)) return std::nullopt;
  std::vector<store::MilkControlRecord> hers;
  store::MilkControlRecord c;
  file.slots().scan(1, count, [&](std::int32_t n, store::Slot bytes) {
    if (n == gone) return;
    store::decodeInto(c, bytes);
    if (c.deleted() || base::trim(c.ShownNationalNo) != key) return;
    c.RecNo = static_cast<std::int16_t>(n);
    hers.push_back(c);
  });
  const LactationProgress p = progressFrom(hers, lactation->CalvingDate);
  if (p.lastControlNo == 0 && base::trim(p.lastControlDate).empty())
    store::clearMilkControls(*lactation);
  else
    store::recordMilkControl(*lactation, p.lastControlNo, p.lastControlDate, p.cumulated);
  return lactation;
}

}  // namespace

Deleted deleteControl(std::int32_t recNo) {
  Deleted out;
  store::RecordFile<store::MilkControlRecord> file(store::MilkControlFile);
  const std::int32_t count = store::countedRecords(store::MilkControlCounter, file.slots());
  if (recNo < 1 || recNo > count) return out;
  const store::MilkControlRecord r = file.read(recNo);
  if (r.deleted()) return out;
  store::MilkControlRecord marked = r;
  marked.ShownNationalNo = store::DeletedMarker;
  const auto lactation = lactationWithout(file, count, recNo, r);

  // As a power cut sees it: her lactation stops counting the control before the control is
  // marked, so that no lactation ever counts a deleted control. A cut between the two leaves the
  // control in the register, uncounted, and deleting it again finishes the deletion.
  store::Undo undo;
  const auto failed = [&](const store::WriteResult& w) {
    out.written = undo.putBackAfter(w);
    return out;
  };
  if (lactation) {
    undo.keep(store::SlotFile(store::LactationFile, store::LactationRecord::SlotLength), lactation->RecNo);
    if (auto w = store::rewriteLactation(*lactation); !w) return failed(w);
  }
  undo.keep(file.slots(), recNo);
  if (auto w = file.write(recNo, marked); !w) return failed(w);
  out.deleted = true;
  out.lactationRolledBack = lactation.has_value();
  return out;
}

}  // namespace milk
