#pragma once
// The sort keys of date texts, year then month then day, that registers, lists and searches
// compare: one function for each way a date text is keyed.
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// Key of a date text as it stands, as the registers compare stored dates: characters 7-10, 4-5
// and 1-2, taken without validation ("15/03/2024" -> "20240315", "__/__/____" -> "________", ten
// blanks -> eight blanks, "31/04/2024" -> "20240431"). A text shorter than 10 characters gives "".
std::string dateKey(std::string_view text);

// Key of a date typed in a period box or shown in a grid cell, for the period searches and the date
// columns' sorts: the blanks around it ignored, then its last four characters, characters 4-5 and
// characters 1-2. The same key as dateKey for a date of ten characters; "" for a blank text; a
// shorter text keys with the characters it has.
std::string periodKey(std::string_view text);

// The same keys as numbers that order as the texts do, for loaders that compare thousands of stored
// dates: the bytes of a key of eight characters as one number, and the key of ten stored date
// bytes without a text made for it (keyNumber(dateKey(d)) for plain characters).
// Both inline: the loaders call them three times for every record they pass over.
inline std::uint64_t keyNumber(std::string_view key) {
  std::uint64_t v = 0;
  for (char ch : key.substr(0, 8)) v = v << 8 | static_cast<unsigned char>(ch);
  return v;
}
inline std::uint64_t dateKeyNumber(const char* d) {
  auto b = [d](int i, int shift) { return std::uint64_t{static_cast<unsigned char>(d[i])} << shift; };
  return b(6, 56) | b(7, 48) | b(8, 40) | b(9, 32) | b(3, 24) | b(4, 16) | b(0, 8) | b(1, 0);
}

// The follow-up key of a reproduction event from its three dates: the key of its "Voir le" date when
// that comes after the event date, else the event date's; a set due date (a key whose leading
// digits are above 0) that comes before it takes its place. An unset date "__/__/____" keys as
// eight "_", after every date.
std::string followUpKey(std::string_view eventDate, std::string_view checkDate, std::string_view dueDate);

}  // namespace base
