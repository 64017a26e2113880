#pragma once
// When an animal's milk and meat may be sold again after an intervention. Each prescription line
// withholds them from its treatment end (the intervention date when the line has no end) for the
// whole days of its withdrawal; the intervention withholds them until the latest of its lines,
// so its one sale date is the day after that.
#include <optional>
#include <string>
#include <string_view>

#include "base/convert.h"

namespace health {

// The day a line's withdrawals count from: its treatment end when given, else the intervention
// date; nothing when that is no real date.
std::optional<base::Date> withdrawalBase(std::string_view treatmentEnd, std::string_view interventionDate);

// The last day a line withholds the milk or the meat: its base plus the whole days of the
// withdrawal (0 or empty: the base itself); nothing for a withdrawal of -1 or less, or without
// a base date.
std::optional<base::Date> lastWithheldDay(std::string_view treatmentEnd, std::string_view interventionDate,
                                          std::string_view withdrawalDays);

// The latest of an intervention's lines, fed one line at a time: the last withheld day and the
// withdrawal figure of the line that holds it (the larger figure when two lines end together).
class LatestWithdrawal {
 public:
  void add(std::string_view treatmentEnd, std::string_view interventionDate, std::string_view withdrawalDays);
  const std::optional<base::Date>& lastDay() const { return last_; }
  const std::string& days() const { return days_; }  // the figure as typed, trimmed
  // The first day of sale, "dd/mm/yyyy"; "" when no line gives one.
  std::string saleDate() const;

 private:
  std::optional<base::Date> last_;
  std::string days_;
};

}  // namespace health
