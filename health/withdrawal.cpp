/*
 * Turns a prescription line's typed texts into its last withheld day, keeps the latest over the
 * lines added, and gives the day after as the sale date.
 */
#include "health/withdrawal.h"

#include <cstdint>

namespace health {

std::optional<base::Date> withdrawalBase(std::string_view treatmentEnd, std::string_view interventionDate) {
  // Any end starting with a number above 0 counts as given: "31/02/2024" yields nothing, without
  // falling back to the intervention date.
  if (base::val(treatmentEnd) > 0) return base::parseDate(base::trim(treatmentEnd));
  return base::parseDate(base::trim(interventionDate));
}

std::optional<base::Date> lastWithheldDay(std::string_view treatmentEnd, std::string_view interventionDate,
                                          std::string_view withdrawalDays) {
  const double n = base::val(withdrawalDays);
  if (!(n > -1) || n > 3'000'000) return std::nullopt;  // none, or past the year 9999 from any base
  const auto base = withdrawalBase(treatmentEnd, interventionDate);
  if (!base) return std::nullopt;
  // The cast drops the fraction: 2.9 gives 2 days, -0.5 gives 0.
  const auto days = static_cast<std::int64_t>(n);
  const base::Date last = base::addDays(*base, days);
  if (!base::isValid(last) || base::daysBetween(*base, last) != days) return std::nullopt;
  return last;
}

void LatestWithdrawal::add(std::string_view treatmentEnd, std::string_view interventionDate,
                           std::string_view withdrawalDays) {
  const auto last = lastWithheldDay(treatmentEnd, interventionDate, withdrawalDays);
  if (!last) return;
  const bool later = !last_ || *last > *last_;
  // 10/03 plus 7 days and 13/03 plus 4 both end on 17/03: the 7 is kept, whichever line came
  // first.
  if (later || (*last == *last_ && base::val(withdrawalDays) > base::val(days_))) {
    last_ = last;
    days_ = base::trim(withdrawalDays);
  }
}

std::string LatestWithdrawal::saleDate() const {
  if (!last_) return {};
  const base::Date sale = base::addDays(*last_, 1);
  return base::isValid(sale) ? base::formatDate(sale) : std::string();
}

}  // namespace health
