/*
 * Turns milk control texts into figures: base::val reads the numbers, base::ageDays the days
 * between two dates, and the results go back as text or 16-bit fields. controlFigures feeds
 * controlRecord, and followUp gathers the rows from which yieldSeries and ratesSeries draw.
 * NewestControls::read is the one place that opens a file; the other functions work on what the
 * caller passes. NewestControls, progressFrom and followUp pass over deleted records, and trim the
 * texts by which they match records.
 */
#include "production/milk_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "base/convert.h"
#include "base/date_keys.h"
#include "store/column.h"
#include "store/records.h"

namespace milk {

namespace {

std::int16_t clamp16(double x) { return base::saturating<std::int16_t>(x); }

// The floor goes down for negative values too (-0.5 gives "-1"), and the cast to an integer keeps
// decimals out of the text.
std::string wholeText(double x) { return std::to_string(static_cast<long long>(std::floor(x))); }

}  // namespace

std::optional<std::int16_t> periodDays(std::string_view start, std::string_view controlDate) {
  const auto days = base::ageDays(start, controlDate);
  if (!days) return std::nullopt;
  // A control dated on the first day of the period, or before it, counts as 1 day, so the result
  // is never 0 or negative.
  return clamp16(std::max<double>(1.0, static_cast<double>(*days)));
}

ControlFigures controlFigures(std::int16_t days, std::string_view quantity, std::string_view previousTotal) {
  ControlFigures f;
  // Raised to 1 here as well, because a caller can pass 0 and the yield divides by it. A quantity
  // of "250" over 11 days gives 22.7, kept as "22"; with a previous total of "1000" the cumulated
  // text is "1250".
  f.periodDays = std::max<std::int16_t>(1, days);
  const double q = base::val(quantity);
  f.dailyYield = wholeText(q / f.periodDays);
  f.cumulated = base::numberText(q + base::val(previousTotal));
  return f;
}

namespace {

std::int16_t whole16(const std::string& text) {
  return base::saturating<std::int16_t>(static_cast<double>(base::roundEven(base::val(text))));
}

}  // namespace

store::MilkControlRecord controlRecord(const ControlEntry& e, const ControlCow& cow) {
  store::MilkControlRecord m;
  m.ShownNationalNo = cow.shownNo;
  m.WorkNo = whole16(cow.workNo);
  // The cut counts bytes, not letters.
  m.Name = cow.name.substr(0, std::min<std::size_t>(cow.name.size(), 40));
  m.Age = cow.age;
  m.Lot = cow.lot;
  m.AnimalsInControl = e.animalsInControl;
  m.CalvingDate = cow.calvingDate;
  m.LactationNo = whole16(cow.lactationNo);
  m.PeriodStart = e.periodStart;
  m.ControlDate = e.controlDate;
  m.ControlNo = cow.controlNo;
  m.Controller = e.controller;
  m.CowsControlled = e.cowsControlled;
  m.CowsLactating = e.cowsLactating;
  m.CowsExcluded = e.cowsExcluded;
  m.DaysExcluded = e.daysExcluded;
  m.CowsDry = e.cowsDry;
  m.Reference = e.reference;
  m.Quantity = e.quantity;
  // The days and the daily yield are taken from the result and its cumulated text is dropped: the
  // running total belongs to the save. PeriodDays takes the figure raised to at least 1, so it
  // agrees with the divisor of DailyYield.
  const ControlFigures figures = controlFigures(e.periodDays, m.Quantity, "");
  m.PeriodDays = figures.periodDays;
  m.DailyYield = figures.dailyYield;
  m.FatRate = e.fatRate;
  m.ProteinRate = e.proteinRate;
  m.Germs = e.germs;
  m.CellCount = e.cellCount;
  m.Spores = e.spores;
  m.Lipolysis = e.lipolysis;
  m.Inhibitors = e.inhibitors;
  m.MastitisDate = cow.mastitisDate;
  m.Observation = e.observation;
  return m;
}

std::optional<std::int16_t> wholeNumber16(std::string_view typed) {
  const std::string t = base::trim(typed);
  // Five digits are enough for 32,767, and the limit keeps std::stol within the range of a long.
  // Leading zeros count towards it: "00012" is 12, "000012" is refused.
  if (t.empty() || t.size() > 5) return std::nullopt;
  // Signs are refused with the letters, so the result is never negative and std::stol always finds
  // digits to read.
  if (!std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const long v = std::stol(t);
  // Five digits can still be too many: "40000" gets this far and is refused here instead of
  // wrapping in the cast.
  if (v > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  return static_cast<std::int16_t>(v);
}

// ---- the list ------------------------------------------------------------------------------------

std::optional<std::int64_t> daysInMilk(std::string_view calvingDate, std::string_view refDate) {
  const auto days = base::ageDays(calvingDate, refDate);
  if (!days) return std::nullopt;
  return std::max<std::int64_t>(1, *days);
}

bool nearDryingOff(std::int64_t days, double lactationDays) {
  // With a lactation length of 305 the limit is day 298, that day included.
  return static_cast<double>(days) >= lactationDays - 7;
}

bool underTreatment(std::string_view refDate, std::string_view healthDate, std::string_view withdrawalEnd) {
  // An unset date box ("__/__/____") counts as no date, not as a date after every other.
  auto key = [](std::string_view date) {
    std::string k = base::dateKey(base::trim(date));
    return k.find('_') == std::string::npos ? k : std::string();
  };
  const std::string ref = key(refDate), from = key(healthDate), to = key(withdrawalEnd);
  // The two ends differ when blank: an empty start key is below any reference, so the end alone
  // decides, while an empty end key is below it too and makes the test false.
  return !ref.empty() && ref >= from && ref <= to;
}

bool isMastitis(std::string_view healthSubject) { return healthSubject.starts_with("Mammite"); }

// ---- newest controls -----------------------------------------------------------------------------

namespace {

// With std::equal_to<> this lets the map be searched by a string_view, so a std::string is built
// only when a new cow is added. Stored keys and searched views go through the same operator and so
// hash alike.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

NewestControls NewestControls::read(std::int32_t count) {
  NewestControls out;
  store::RecordFile<store::MilkControlRecord> file(store::MilkControlFile);
  // The counter may run ahead of the file; the lower of the two bounds both passes.
  const std::int32_t n = std::min(count, file.slotCount());
  if (n <= 0) return out;
  // A first pass reads only the national numbers and finds each one's latest record; a second
  // decodes those records alone.
  static const store::Column<store::MilkControlRecord> shown("ShownNationalNo");
  std::unordered_map<std::string, std::int32_t, KeyHash, std::equal_to<>> latest;
  file.slots().scan(1, n, [&](std::int32_t recNo, store::Slot bytes) {
    if (shown.marksDeleted(bytes)) return;
    const std::string_view key = store::trimBlanks(shown.raw(bytes));
    if (key.empty()) return;
    // A later slot replaces an earlier one, so the highest record number is kept as long as the
    // scan goes by rising numbers.
    if (auto it = latest.find(key); it != latest.end())
      it->second = recNo;
    else
      latest.emplace(std::string(key), recNo);
  });
  // One place more than the records, so that a record number, which starts at 1, is the index
  // itself.
  std::vector<bool> wanted(static_cast<std::size_t>(n) + 1, false);
  for (const auto& kept : latest) wanted[static_cast<std::size_t>(kept.second)] = true;
  store::MilkControlRecord r;
  file.slots().scan(1, n, [&](std::int32_t recNo, store::Slot bytes) {
    if (!wanted[static_cast<std::size_t>(recNo)]) return;
    store::decodeInto(r, bytes);
    out.add(recNo, r);
  });
  return out;
}

void NewestControls::add(std::int32_t recNo, const store::MilkControlRecord& r) {
  if (r.deleted()) return;
  std::string key = base::trim(r.ShownNationalNo);
  if (key.empty()) return;
  // A new cow gets an entry with number 0, which any real record number beats. An equal number
  // replaces the record, so adding a record again refreshes it.
  auto& slot = newest_[std::move(key)];
  if (recNo >= slot.first) slot = {recNo, r};
}

// The key must come already trimmed. The pointer leads into the map: a later add for the same cow
// changes the record behind it.
const store::MilkControlRecord* NewestControls::of(const std::string& key) const {
  const auto it = newest_.find(key);
  return it == newest_.end() ? nullptr : &it->second.second;
}

// ---- roll-back -------------------------------------------------------------------------------------

LactationProgress progressFrom(const std::vector<store::MilkControlRecord>& cowControls,
                               std::string_view calvingDate) {
  LactationProgress p;
  const std::string calving = base::trim(calvingDate);
  double total = 0;
  const store::MilkControlRecord* newest = nullptr;
  for (const auto& c : cowControls) {
    // The cow is not tested here, so the caller must pass the controls of one cow; another cow
    // with the same calving date would be added in.
    if (c.deleted() || base::trim(c.CalvingDate) != calving) continue;
    total += base::val(c.Quantity);
    // Record numbers are compared, so the order of the vector does not matter. With "100" in
    // record 5 and "120" in record 9, both live, the number and date come from record 9 and the
    // total is "220".
    if (!newest || c.RecNo >= newest->RecNo) newest = &c;
  }
  if (!newest) return p;
  p.lastControlNo = newest->ControlNo;
  p.lastControlDate = newest->ControlDate;
  p.cumulated = base::numberText(total);
  return p;
}

// ---- follow-up -------------------------------------------------------------------------------------

FollowUp followUp(const std::vector<store::MilkControlRecord>& controls, std::string_view key) {
  FollowUp f;
  const std::string k = base::trim(key);
  std::optional<std::int16_t> lactation;
  for (std::size_t i = controls.size(); i-- > 0;) {
    const auto& c = controls[i];
    if (c.deleted() || base::trim(c.ShownNationalNo) != k) continue;
    // Going backwards, the first live control found is the cow's latest and sets the lactation
    // number that the earlier ones must share.
    if (!lactation) lactation = c.LactationNo;
    if (c.LactationNo != *lactation) continue;
    f.rows.push_back({static_cast<std::int32_t>(i + 1), c, 1});
  }
  if (f.rows.empty()) return f;

  // The live controls by trimmed period start and by trimmed control date, gathered once.
  std::unordered_map<std::string, std::vector<std::size_t>> byStart, byDate;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].deleted()) continue;
    byStart[base::trim(controls[i].PeriodStart)].push_back(i);
    byDate[base::trim(controls[i].ControlDate)].push_back(i);
  }
  double herdCount = 0, herdYield = 0, fatSum = 0, fatCount = 0, protSum = 0, protCount = 0, cellSum = 0,
         cellCount = 0;
  for (auto& row : f.rows) {
    // A set, because a record with both the same period start and the same control date is found
    // twice and must count once.
    std::unordered_set<std::size_t> group;
    if (auto it = byStart.find(base::trim(row.control.PeriodStart)); it != byStart.end())
      group.insert(it->second.begin(), it->second.end());
    if (auto it = byDate.find(base::trim(row.control.ControlDate)); it != byDate.end())
      group.insert(it->second.begin(), it->second.end());
    double groupSum = 0, groupCount = 0;
    for (std::size_t i : group) {
      const auto& c = controls[i];
      const double yield = base::val(c.DailyYield);
      groupSum += yield;
      groupCount += 1;
      // The herd totals run on over the groups of all rows, so a record that is in the groups of
      // two rows counts in both.
      herdCount += 1;
      herdYield += yield;
      f.herd.quantity += base::val(c.Quantity);
      // A rate that is blank or 0 stays out of both sum and count: fat rates 40, 0 and 44 give a
      // mean of 42, not 28.
      if (const double v = base::val(c.FatRate); v > 0) fatSum += v, fatCount += 1;
      if (const double v = base::val(c.ProteinRate); v > 0) protSum += v, protCount += 1;
      if (const double v = base::val(c.CellCount); v > 0) cellSum += v, cellCount += 1;
    }
    row.herdMean = static_cast<int>(std::floor(std::max(groupSum, 1.0) / std::max(groupCount, 1.0)));
  }
  auto mean = [](double sum, double count) {
    // The count raised to 1 avoids a division by zero when no control has a rate; sum and count
    // are then both 1 and the mean is 1.
    return static_cast<int>(std::floor(std::max(sum, 1.0) / std::max(count, 1.0)));
  };
  f.herd.dailyMean = mean(herdYield, herdCount);
  f.herd.fat = mean(fatSum, fatCount);
  f.herd.protein = mean(protSum, protCount);
  f.herd.cells = mean(cellSum, cellCount);
  return f;
}

FollowUpHeader followUpHeader(std::string_view calvingDate, std::string_view newestControlDate,
                              std::string_view lactationTotal, double lactationDays) {
  FollowUpHeader h;
  const auto days = base::ageDays(calvingDate, newestControlDate);
  if (!days) return h;
  const std::int64_t duration = std::max<std::int64_t>(1, *days);
  // The mean loses its fraction before the projection uses it: a total of 6100 over 200 days gives
  // 30, and 305 days project to 9150, not 9302.5.
  const double mean = std::floor(base::val(lactationTotal) / static_cast<double>(duration));
  h.duration = std::to_string(duration);
  h.dailyMean = wholeText(mean);
  h.projection = base::numberText(lactationDays * mean);
  return h;
}

ChartSeries yieldSeries(const FollowUp& f) {
  ChartSeries s;
  s.values.resize(2);
  // The rows hold the newest control first and a chart starts with the oldest, so they are read
  // from the end.
  for (auto it = f.rows.rbegin(); it != f.rows.rend(); ++it) {
    s.labels.push_back(std::to_string(it->control.ControlNo));
    s.values[0].push_back(base::val(it->control.DailyYield));
    s.values[1].push_back(it->herdMean);
  }
  return s;
}

ChartSeries ratesSeries(const FollowUp& f) {
  ChartSeries s;
  s.values.resize(3);
  auto drawn = [](double v) { return v == 0 ? 1.0 : std::floor(v); };
  for (auto it = f.rows.rbegin(); it != f.rows.rend(); ++it) {
    s.labels.push_back(std::to_string(it->control.ControlNo));
    s.values[0].push_back(drawn(base::val(it->control.FatRate)));
    s.values[1].push_back(drawn(base::val(it->control.ProteinRate)));
    s.values[2].push_back(drawn(base::val(it->control.CellCount) / 10));
  }
  return s;
}

}  // namespace milk
