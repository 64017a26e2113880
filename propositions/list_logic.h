#pragma once
// The rules of the animal reference lists that do not depend on a window (beside the label rules
// every list shares, ui/list_labels.h): the ear-tag proposal and merge, the livestock-unit
// coefficient and the standard growth table.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/list_labels.h"

namespace propositions {

// An ear-tag number ends the stock when read back if its numeric value is below 1.
bool endsEarTagList(std::string_view number);

// The label text of a coded item without its code and separator: "A  Entrée Achat" with code
// "A" and separator "  " gives "Entrée Achat"; a label that does not begin with them is given
// whole (trimmed).
std::string textWithoutCode(std::string_view label, std::string_view code, std::string_view separator);

// The number proposed after the last ear tag of the stock: its value plus one, digits only
// (leading zeros dropped), exact for any number of digits. Empty when the last number's value is
// not above 0.
std::string nextEarTag(std::string_view last);

// The stock to write when the ear-tag window closes: the window's list, less the numbers that
// were in the file when the window opened and are no longer in it (given to a calf meanwhile),
// followed by the numbers that reached the file meanwhile and the window does not hold.
std::vector<std::string> mergeEarTags(const std::vector<std::string>& atOpening,
                                      const std::vector<std::string>& inWindow,
                                      const std::vector<std::string>& fileNow);

// A livestock-unit coefficient may be stored when its value is above 0 and at most 1.
enum class Coefficient { Accepted, Missing, AboveOne };
Coefficient checkCoefficient(std::string_view text);

// ---- the standard growth table --------------------------------------------------------------
struct GrowthRow {
  std::string age;          // age text as listed ("030", or a loaded label with its blanks)
  std::int16_t weight = 0;  // kg
  std::int16_t gain = 0;    // g per day
};

inline constexpr std::size_t MaxGrowthRows = 11;

// An age as stored: at least three digits, leading zeros added ("60" -> "060"); an empty text
// stays empty.
std::string growthAge(std::string_view typed);

// Position at which a row of age `age` goes: after every row whose age is numerically lower or
// equal (ages sort as numbers: 1500 days after 200).
std::size_t growthInsertPosition(const std::vector<GrowthRow>& rows, std::string_view age);

// Rows in ascending numeric order of their ages (equal ages keep their order).
void sortGrowthRows(std::vector<GrowthRow>& rows);

}  // namespace propositions
