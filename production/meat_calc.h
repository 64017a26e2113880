#pragma once
// The arithmetic of a weighing: the group's means, the standard age nearest to the animals' age,
// the weighing figures against the standard growth curve, the two growth estimates and the
// "Animal" series of the growth chart. Plain functions over numbers and dates; the windows read
// their boxes, call these and write the results back. Every result that would need a division
// by zero (no animal, age 0, type age 0, daily gain 0) is absent: its box stays empty.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/convert.h"

namespace production {

// ---- the group -------------------------------------------------------------------------------

// The age in days of a selection-grid row. A herd-list row (an animal number in column 0) counts
// from the animal's birth date to the reference date; a register row holds a bare day count. An
// unknown birth date counts 0.
std::int64_t ageFromBirth(const std::string& birthDate, const std::string& refDate);

// Mean of the ages in days, rounded to the whole day (halves to the even day). Absent with no
// age or when the mean does not fit a 16-bit age.
std::optional<std::int16_t> meanAgeDays(const std::vector<double>& ages);

// Mean of the birth weights in kg with two decimals ("###.00"): 40, 41, 41 give 40.67. Absent
// with no weight.
std::optional<float> meanBirthWeight(const std::vector<double>& weights);

// ---- the standard growth curve -----------------------------------------------------------------

// Index of the standard age nearest to `age` among `ages` (ascending), a tie going to the larger
// age; an age beyond either end gives that end. Absent with fewer than two ages.
std::optional<int> nearestTypeAge(const std::vector<double>& ages, double age);

// ---- the weighing figures -----------------------------------------------------------------------

struct WeighingInput {
  double totalWeight = 0;  // kg, the group's total
  int animalCount = 0;
  float meanBirthWeight = 0;  // kg
  double ageDays = 0;         // the age used for the daily gain and the deviation
  double typeAge = 0;         // days, the selected standard age
  double typeWeight = 0;      // kg at the type age
  double typeDailyGain = 0;   // g per day at the type age
};

struct WeighingFigures {
  std::int16_t individualWeight = 0;            // kg, halves to even
  float gain = 0;                               // kg since birth
  std::optional<std::int32_t> dailyGain;        // g per day, rounded down; absent at age 0
  std::optional<double> dailyGainDeviation;     // g per day against the type; with the daily gain
  std::optional<std::int64_t> weightDeviation;  // kg against the type line; absent at type age 0
};

// Absent when the total weight is not above 0, there is no animal, or the individual weight does
// not fit 16 bits.
std::optional<WeighingFigures> weighingFigures(const WeighingInput& in);

// A deviation as the boxes show it: "+" before a positive number ("+100", "0", "-17").
std::string signedText(double x);

// ---- the estimates --------------------------------------------------------------------------------

// Weight at the target date: the weight plus the daily gain (g per day) over the days from the
// weighing date, halves to even. Absent when either date is not a real day or the target date
// lies before the weighing date.
std::optional<std::int64_t> weightAtDate(double weight, double dailyGain, const std::string& weighingDate,
                                         const std::string& targetDate);

// Date at which the target weight is reached at the daily gain (g per day), the days rounded
// down. Absent when the weighing date is not a real day, the target weight or the daily gain is 0.
std::optional<std::string> dateForWeight(double weight, double dailyGain, double targetWeight,
                                         const std::string& weighingDate);

// ---- the growth chart -------------------------------------------------------------------------------

struct PastWeighing {
  double ageDays = 0, weight = 0, dailyGain = 0;
};

// The "Animal" series: the oldest weighing carried to the first standard age along its own daily
// gain, the next to the second, and so on; a standard age without a weighing has no point, nor
// has one whose carried weight comes to zero or below (a weighing saved without a weight).
// `history` lists the weighings newest first.
std::vector<std::optional<double>> animalSeries(const std::vector<double>& typeAges,
                                                const std::vector<PastWeighing>& history);

}  // namespace production
