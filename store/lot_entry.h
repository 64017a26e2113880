#pragma once
// The day an animal coming to the farm enters its lot, by its birth or by any other entry.
#include <string>
#include <string_view>

namespace store {

// The day an animal coming to the farm enters its lot: the start of the lot's current stay
// `staySince`, or the day the animal came when that is later, so that no register counts it in
// the lot before it was there. The day it came is its birth date when it was born on the farm
// (and that date is a day), else its entry date. When the stay's start or the day it came is not
// a day, the stay's start stands as it is.
std::string lotEntryDate(std::string_view staySince, std::string_view entryDate, std::string_view birthDate,
                         bool bornOnFarm);
// Whether an entry cause is the birth on the farm: its code, the word it begins with, is "N"
// ("N  Entrée Naissance").
bool entryIsBirth(std::string_view entryType);

}  // namespace store
