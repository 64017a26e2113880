/*
 * Dates an animal's entry into a lot by the later of two days, and tells a birth from other entry
 * causes.
 */
#include "store/lot_entry.h"

#include <optional>

#include "base/convert.h"

namespace store {

std::string lotEntryDate(std::string_view staySince, std::string_view entryDate, std::string_view birthDate,
                         bool bornOnFarm) {
  const auto stay = base::parseDate(staySince);
  auto came = bornOnFarm ? base::parseDate(birthDate) : std::nullopt;
  if (!came) came = base::parseDate(entryDate);
  if (!stay || !came || *came <= *stay) return std::string(staySince);
  return base::formatDate(*came);
}

bool entryIsBirth(std::string_view entryType) {
  const std::string type = base::trim(entryType);
  // The blank after the letter keeps a longer word, such as "Nx", from passing for the birth code.
  return type == "N" || type.starts_with("N ");
}

}  // namespace store
