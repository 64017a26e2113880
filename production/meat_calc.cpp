/*
 * Turns dates, weights and ages handed in by the caller into the figures of a weighing, keeping
 * nothing between calls. A figure that cannot be worked out comes back empty, except the age,
 * which falls back to 0. Rounding differs by figure: half to even, down, or towards zero.
 */
#include "production/meat_calc.h"

#include <cmath>
#include <limits>

namespace production {

namespace {

// Tested on the double before the cast, because converting a value outside the 16-bit range is
// undefined. NaN fails both comparisons and is refused too.
bool fits16(double x) {
  return x >= std::numeric_limits<std::int16_t>::min() && x <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

// The sign is dropped, so a reference date before the birth gives the same count as one after it.
// A result of 0 means either the same day or a date that could not be read.
std::int64_t ageFromBirth(const std::string& birthDate, const std::string& refDate) {
  const auto birth = base::parseDate(base::trim(birthDate));
  const auto ref = base::parseDate(base::trim(refDate));
  if (!birth || !ref) return 0;
  const std::int64_t d = base::daysBetween(*birth, *ref);
  return d < 0 ? -d : d;
}

std::optional<std::int16_t> meanAgeDays(const std::vector<double>& ages) {
  if (ages.empty()) return std::nullopt;
  double sum = 0;
  for (double a : ages) sum += a;
  const double mean = static_cast<double>(base::roundEven(sum / static_cast<double>(ages.size())));
  if (!fits16(mean)) return std::nullopt;
  return static_cast<std::int16_t>(mean);
}

std::optional<float> meanBirthWeight(const std::vector<double>& weights) {
  if (weights.empty()) return std::nullopt;
  double sum = 0;
  for (double w : weights) sum += w;
  // The text round trip does the rounding to two decimals.
  return static_cast<float>(base::val(base::format(sum / static_cast<double>(weights.size()), "0.00")));
}

std::optional<int> nearestTypeAge(const std::vector<double>& ages, double age) {
  if (ages.size() < 2) return std::nullopt;
  int chosen = static_cast<int>(ages.size()) - 1;
  // Walks down the pairs of neighbouring ages and stops at the first whose upper age is at least
  // as near. With 0, 30, 60 and age 45, 15 <= 15 picks 60; with age 40, 20 <= 10 fails and the
  // next pair picks 30.
  for (int i = chosen; i >= 1; --i) {
    const double hi = ages[static_cast<std::size_t>(i)], lo = ages[static_cast<std::size_t>(i) - 1];
    if (hi - age <= age - lo) {
      chosen = i;
      break;
    }
    chosen = i - 1;
  }
  return chosen;
}

std::optional<WeighingFigures> weighingFigures(const WeighingInput& in) {
  if (in.totalWeight <= 0 || in.animalCount <= 0) return std::nullopt;
  const double each = static_cast<double>(base::roundEven(in.totalWeight / in.animalCount));
  if (!fits16(each)) return std::nullopt;
  WeighingFigures f;
  f.individualWeight = static_cast<std::int16_t>(each);
  // The gain starts from the rounded weight: 1000 kg for 3 animals is 333, less 40.67 gives
  // 292.33, which over 300 days is 974 g per day.
  const double gain = each - static_cast<double>(in.meanBirthWeight);
  f.gain = static_cast<float>(gain);
  if (in.ageDays != 0) {
    // Rounds down for losses too: -0.5 becomes -1. A value outside 32 bits leaves the daily gain
    // and its deviation empty while the other figures stand.
    const double daily = std::floor(gain / in.ageDays * 1000);
    if (daily >= std::numeric_limits<std::int32_t>::min() &&
        daily <= std::numeric_limits<std::int32_t>::max()) {
      f.dailyGain = static_cast<std::int32_t>(daily);
      f.dailyGainDeviation = daily - in.typeDailyGain;
    }
  }
  if (in.typeAge != 0) {
    // The type line is straight and starts at 40 kg on day 0, whatever the mean birth weight. For
    // 340 kg at 300 days, an animal aged 150 days is expected to have put on 150; at 200 kg it has
    // 160, a deviation of 10.
    const double expected = (in.typeWeight - 40) / in.typeAge * in.ageDays;
    f.weightDeviation = base::roundEven((each - 40) - expected);
  }
  return f;
}

std::string signedText(double x) {
  const std::string t = base::numberText(x);
  return x > 0 ? "+" + t : t;
}

std::optional<std::int64_t> weightAtDate(double weight, double dailyGain, const std::string& weighingDate,
                                         const std::string& targetDate) {
  const auto from = base::parseDate(base::trim(weighingDate));
  const auto to = base::parseDate(base::trim(targetDate));
  if (!from || !to) return std::nullopt;
  const std::int64_t n = base::daysBetween(*from, *to);
  if (n < 0) return std::nullopt;
  // Dividing by 1000 turns grams into kilograms: 300 kg at 1250 g over 10 days is 312.5, returned
  // as 312.
  return base::roundEven(weight + static_cast<double>(n) * dailyGain / 1000);
}

std::optional<std::string> dateForWeight(double weight, double dailyGain, double targetWeight,
                                         const std::string& weighingDate) {
  const auto from = base::parseDate(base::trim(weighingDate));
  if (!from || targetWeight == 0 || dailyGain == 0) return std::nullopt;
  // From 300 to 400 kg at 1200 g takes 83.33 days, so 83. A target already passed gives negative
  // days and a date before the weighing.
  const double days = std::floor((targetWeight - weight) / (dailyGain / 1000));
  if (std::abs(days) > 3'000'000) return std::nullopt;  // beyond any calendar day
  const base::Date d = base::addDays(*from, static_cast<std::int64_t>(days));
  if (!base::isValid(d)) return std::nullopt;
  return base::formatDate(d);
}

std::vector<std::optional<double>> animalSeries(const std::vector<double>& typeAges,
                                                const std::vector<PastWeighing>& history) {
  std::vector<std::optional<double>> points(typeAges.size());
  for (std::size_t i = 0; i < typeAges.size() && i < history.size(); ++i) {
    // The history is read from its end, so the oldest weighing meets the first standard age;
    // weighings beyond the last standard age are left out.
    const PastWeighing& w = history[history.size() - 1 - i];
    // Grams gained since the standard age: 150 kg at 100 days with 1000 g per day, carried to 90
    // days, takes off 10 kg and gives 140. Only whole kilograms are carried, 1900 g counting as 1.
    const double carried = static_cast<double>(base::roundEven(w.dailyGain * (w.ageDays - typeAges[i])));
    const double weight = w.weight - std::trunc(carried / 1000);
    // A weighing saved without a weight, or one carried far back along a steep gain, comes to
    // nothing or less: no animal weighs that, and the chart leaves the age without a point.
    if (weight > 0) points[i] = weight;
  }
  return points;
}

}  // namespace production
