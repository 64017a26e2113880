/*
 * Trims blanks by narrowing a view, without copying, so the result lives only as long as the
 * caller's bytes.
 */
#include "store/column.h"

#include <cstring>

namespace store {

std::string_view trimBlanks(std::string_view text) {
  std::size_t end = text.size();
  constexpr std::uint64_t blanks = 0x2020202020202020ULL;
  while (end >= 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + end - 8, 8);
    // At most seven trailing blanks remain here, left to the byte loop below.
    if (word != blanks) break;
    end -= 8;
  }
  while (end > 0 && text[end - 1] == ' ') --end;
  // For text all blank, end is already 0 and the result is empty.
  std::size_t first = 0;
  while (first < end && text[first] == ' ') ++first;
  return text.substr(first, end - first);
}

}  // namespace store
