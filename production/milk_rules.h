#pragma once
// The arithmetic of the milk module, apart from its windows: the figures of a new control, each
// cow's newest control, the roll-back of a lactation after a deletion, the lactation follow-up
// (herd groups, means, chart series) and the aptitude level.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/milk_records.h"

namespace milk {

// ---- a new control ---------------------------------------------------------------------------
// Days between the period's start and its control date, read by position ("dd/mm/yyyy"), at
// least 1; nullopt when either holds no date.
std::optional<std::int16_t> periodDays(std::string_view start, std::string_view controlDate);

struct ControlFigures {
  std::int16_t periodDays = 1;
  std::string dailyYield;  // whole part of quantity / days, as integer text
  std::string cumulated;   // quantity + previous total, digits and a point only for a fraction
};
// The figures written with a control of `quantity` over `days`, after a lactation total of
// `previousTotal` (texts read by their leading number, nothing counting 0).
ControlFigures controlFigures(std::int16_t days, std::string_view quantity, std::string_view previousTotal);

// What the control entry holds for one save, the same for every cow of it: the period, the
// figures as typed, the controller, the herd counts (0 for an empty box) and the observation.
struct ControlEntry {
  std::string periodStart, controlDate;
  std::int16_t periodDays = 1;
  std::string reference, quantity, fatRate, proteinRate, germs, cellCount, spores, lipolysis, inhibitors;
  std::string controller, observation;
  std::int16_t cowsControlled = 0, cowsLactating = 0, cowsExcluded = 0, daysExcluded = 0, cowsDry = 0;
  std::int16_t animalsInControl = 0;  // the cows of the selection
};
// One cow of the save: her row of the selection as it shows her (number, work number, name, lot,
// calving, lactation), her age on the control date, the date of a mastitis under way and the
// number this control takes in her lactation.
struct ControlCow {
  std::string shownNo, workNo, name, lot, calvingDate, lactationNo;
  std::string age, mastitisDate;
  std::int16_t controlNo = 0;
};
// The control of `cow` the entry saves, but for its record number and lactation total (the save's
// own): her daily yield over the period, her name within its 40 characters, her work number and
// lactation rounded to whole 16-bit numbers.
store::MilkControlRecord controlRecord(const ControlEntry& e, const ControlCow& cow);

// A typed 16-bit whole number ("N° contrôle", the herd counts, a level): blanks around allowed;
// nullopt for anything else (empty, a point, letters, above 32,767).
std::optional<std::int16_t> wholeNumber16(std::string_view typed);

// ---- the list of the cows in lactation ------------------------------------------------------------
// Days in milk at the reference date, at least 1; nullopt when either date is missing.
std::optional<std::int64_t> daysInMilk(std::string_view calvingDate, std::string_view refDate);
// Shown in red from the herd's lactation length less a week.
bool nearDryingOff(std::int64_t daysInMilk, double lactationDays);
// The reference date lies within the treatment, both ends included (date keys compared as text:
// a blank or unset end, "__/__/____" included, never holds it).
bool underTreatment(std::string_view refDate, std::string_view healthDate, std::string_view withdrawalEnd);
// The health subject begins with "Mammite", in that case.
bool isMastitis(std::string_view healthSubject);

// ---- the newest control of each cow ------------------------------------------------------------
// The newest live control of each cow (by trimmed shown national number), in one pass over the
// controls 1..count: the record with the highest number wins.
class NewestControls {
 public:
  // Reads Lait.fic once: records 1..count (never beyond the file).
  static NewestControls read(std::int32_t count);
  void add(std::int32_t recNo, const store::MilkControlRecord& r);
  // nullptr when the cow has no live control.
  const store::MilkControlRecord* of(const std::string& trimmedShownNationalNo) const;
  std::size_t size() const { return newest_.size(); }

 private:
  std::unordered_map<std::string, std::pair<std::int32_t, store::MilkControlRecord>> newest_;
};

// ---- the roll-back of a deletion ---------------------------------------------------------------
// What a lactation holds of its controls: the newest control's number and date (its end date too)
// and the total of the lactation.
struct LactationProgress {
  std::int16_t lastControlNo = 0;
  std::string lastControlDate;  // blanks when no control remains
  std::string cumulated = "0";
  friend bool operator==(const LactationProgress&, const LactationProgress&) = default;
};
// The lactation begun on `calvingDate` recomputed from the cow's live controls of that lactation
// (same trimmed calving date; deleted ones left out): number and date of the newest (highest
// record number), total the sum of their quantities. None left: 0, blanks, "0".
LactationProgress progressFrom(const std::vector<store::MilkControlRecord>& cowControls,
                               std::string_view calvingDate);

// ---- the lactation follow-up -------------------------------------------------------------------
struct FollowUpRow {
  std::int32_t recNo = 0;
  store::MilkControlRecord control;
  int herdMean = 1;  // whole part of the daily yields of its herd group / their count, at least 1
};
struct HerdFigures {
  double quantity = 0;  // sum of the quantities of every group record
  int dailyMean = 1, fat = 1, protein = 1, cells = 1;
};
struct FollowUp {
  std::vector<FollowUpRow> rows;  // the lactation shown, newest written first
  HerdFigures herd;
};
// The cow's controls of the lactation of her most recently written control, each with the herd
// mean of its group (every live control with the same trimmed period start or the same trimmed
// control date). `controls` are the records 1..n of Lait.fic (index 0 is record 1). Empty rows
// when the cow has no live control.
FollowUp followUp(const std::vector<store::MilkControlRecord>& controls, std::string_view key);

// The header of the follow-up from the lactation kept for it. Duration: days between the newest
// control shown and the calving, at least 1; daily mean: whole part of the total / the duration;
// projection: the herd's lactation length times the mean. All empty without a calving or control
// date.
struct FollowUpHeader {
  std::string duration, dailyMean, projection;
};
FollowUpHeader followUpHeader(std::string_view calvingDate, std::string_view newestControlDate,
                              std::string_view lactationTotal, double lactationDays);

// One chart's points, oldest control first: labels and one value list per series.
struct ChartSeries {
  std::vector<std::string> labels;
  std::vector<std::vector<double>> values;  // values[series][point]
};
// "Lait par Jour": the cow's daily yield and the herd mean of the same control.
ChartSeries yieldSeries(const FollowUp& f);
// "TB", "TP" and the cell count / 10: whole parts, 0 drawn as 1.
ChartSeries ratesSeries(const FollowUp& f);

}  // namespace milk
