#include "production/milk_controls.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "base/convert.h"
#include "production/milk_rules.h"
#include "store/records.h"
#include "store/commit.h"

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

Recorded recordControls(store::Commit& commit, std::vector<store::MilkControlRecord>& controls) {
  Recorded out;
  if (controls.empty()) return out;
  store::RecordFile<store::MilkControlRecord> file(store::MilkControlFile);
  const auto count = static_cast<std::int32_t>(controls.size());
  if (!(out.written =
            store::roomFor(store::MilkControlCounter, file.slots(), store::MaxMilkControlNo, count)))
    return out;
  const std::int32_t first = store::nextRecordNo(store::MilkControlCounter, file.slots());

  // Each cow's running total from her current lactation, as the controls before hers in the
  // group left it; the lactations are rewritten together after the controls and their counter.
  std::vector<store::LactationRecord> lactations;  // in the order the group first touches them
  for (std::int32_t i = 0; i < count; ++i) {
    store::MilkControlRecord& r = controls[static_cast<std::size_t>(i)];
    const std::string key = base::trim(r.ShownNationalNo);
    auto held = std::find_if(lactations.begin(), lactations.end(), [&](const store::LactationRecord& l) {
      return base::trim(l.ShownNationalNo) == key;
    });
    std::optional<store::LactationRecord> lactation;
    if (held != lactations.end())
      lactation = *held;
    else
      lactation = store::currentLactation(r.ShownNationalNo);
    r.CumulatedQuantity = cumulatedQuantity(r, lactation);
    r.RecNo = static_cast<std::int16_t>(first + i);
    if (!lactation) continue;
    store::recordMilkControl(*lactation, r.ControlNo, r.ControlDate, r.CumulatedQuantity);
    if (held != lactations.end())
      *held = *lactation;
    else
      lactations.push_back(*lactation);
  }

  // One save: the controls, their counter, then the lactations that take them; a failed write
  // puts every file back and a power cut is taken back at the next start.
  if (!commit) {
    out.written = commit.refusal();
    return out;
  }
  // The old bytes of all it writes go to the journal in one write: the length of the controls'
  // file, their counter and the lactations.
  std::vector<std::int32_t> slots;
  slots.reserve(lactations.size());
  for (const auto& l : lactations) slots.push_back(l.RecNo);
  commit.keepAhead(file.slots(), {});
  commit.keepAhead({store::MilkControlCounter});
  commit.keepAhead(store::SlotFile(store::LactationFile, store::LactationRecord::SlotLength), slots);
  for (std::int32_t i = 0; i < count; ++i)
    if (auto w = file.write(commit, first + i, controls[static_cast<std::size_t>(i)]); !w) {
      out.written = w;
      return out;
    }
  if (auto w = commit.writeCounter(store::MilkControlCounter, first + count - 1); !w) {
    out.written = w;
    return out;
  }
  for (const auto& l : lactations)
    if (auto w = store::rewriteLactation(commit, l); !w) {
      out.written = w;
      return out;
    }
  if (!(out.written = commit.finish())) return out;
  out.recNo = first;
  return out;
}

Recorded recordControl(store::MilkControlRecord& r) {
  std::vector<store::MilkControlRecord> one{r};
  store::Commit commit(store::SaveWords("le contrôle laitier du " + base::trim(r.ControlDate) + " de " +
                                        store::animalInWords(r.ShownNationalNo, r.Name)));
  Recorded done = recordControls(commit, one);
  r = one.front();
  return done;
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

Deleted deleteControl(store::Commit& commit, std::int32_t recNo) {
  Deleted out;
  store::RecordFile<store::MilkControlRecord> file(store::MilkControlFile);
  const std::int32_t count = store::countedRecords(store::MilkControlCounter, file.slots());
  if (recNo < 1 || recNo > count) return out;
  const store::MilkControlRecord r = file.read(recNo);
  if (r.deleted()) return out;
  store::MilkControlRecord marked = r;
  marked.ShownNationalNo = store::DeletedMarker;
  const auto lactation = lactationWithout(file, count, recNo, r);

  // One save: her lactation stops counting the control and the control is marked, together.
  if (!commit) {
    out.written = commit.refusal();
    return out;
  }
  // The old bytes of both go to the journal in one write.
  if (lactation)
    commit.keepAhead(store::SlotFile(store::LactationFile, store::LactationRecord::SlotLength),
                     {lactation->RecNo});
  commit.keepAhead(file.slots(), {recNo});
  if (lactation)
    if (auto w = store::rewriteLactation(commit, *lactation); !w) {
      out.written = w;
      return out;
    }
  if (auto w = file.write(commit, recNo, marked); !w) {
    out.written = w;
    return out;
  }
  if (!(out.written = commit.finish())) return out;
  out.deleted = true;
  out.lactationRolledBack = lactation.has_value();
  return out;
}

store::SaveWords controlDeletionWords(std::int32_t recNo) {
  const store::MilkControlRecord r =
      store::RecordFile<store::MilkControlRecord>(store::MilkControlFile).read(recNo);
  return store::SaveWords("la suppression du contrôle laitier du " + base::trim(r.ControlDate) + " de " +
                          store::animalInWords(r.ShownNationalNo, r.Name));
}

Deleted deleteControl(std::int32_t recNo) {
  store::Commit commit(controlDeletionWords(recNo));
  return deleteControl(commit, recNo);
}

}  // namespace milk
