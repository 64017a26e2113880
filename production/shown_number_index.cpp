/*
 * Maps shown national numbers to values through an open-addressing table with linear probing, with
 * a std::unordered_map for keys over 16 bytes. put and find choose between the two by the same
 * length test, which must stay the same in both. Two helpers beside the class test and write the
 * numbers.
 */
#include "production/shown_number_index.h"

#include "base/convert.h"
#include "base/date_keys.h"

namespace production {

ShownNumberIndex::Key::Key(std::string_view key)
    : words{base::keyNumber(key), key.size() > 8 ? base::keyNumber(key.substr(8)) : 0},
      length(static_cast<std::uint8_t>(key.size())) {}

std::uint64_t ShownNumberIndex::Key::hash() const {
  std::uint64_t h = length;
  for (std::uint64_t w : words) {
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  return h ^ (h >> 32);
}

void ShownNumberIndex::put(std::string_view key, std::uint32_t value) {
  if (key.size() > InPlace) {
    long_[std::string(key)] = value;
    return;
  }
  putInPlace(Key(key), value);
}

void ShownNumberIndex::putInPlace(const Key& key, std::uint32_t value) {
  // Growing before the table passes half full keeps free entries, and these end the probe loops.
  // The 513th key takes 1024 entries to 2048; the size must stay a power of two for the mask.
  if ((count_ + 1) * 2 > entries_.size()) grow();
  const std::size_t mask = entries_.size() - 1;
  for (std::size_t i = key.hash() & mask;; i = (i + 1) & mask) {
    Entry& e = entries_[i];
    if (!e.used) {
      e.words = key.words;
      e.length = key.length;
      e.used = true;
      e.value = value;
      ++count_;
      return;
    }
    if (e.holds(key)) {
      e.value = value;
      return;
    }
  }
}

const std::uint32_t* ShownNumberIndex::find(std::string_view key) const {
  if (key.size() > InPlace) {
    const auto it = long_.find(std::string(key));
    return it == long_.end() ? nullptr : &it->second;
  }
  if (entries_.empty()) return nullptr;
  const Key k(key);
  const std::size_t mask = entries_.size() - 1;
  for (std::size_t i = k.hash() & mask;; i = (i + 1) & mask) {
    const Entry& e = entries_[i];
    // Entries are never removed one by one, so a free one proves the key absent.
    if (!e.used) return nullptr;
    if (e.holds(k)) return &e.value;
  }
}

void ShownNumberIndex::grow() {
  std::vector<Entry> old(entries_.empty() ? 1024 : entries_.size() * 2, Entry{});
  old.swap(entries_);
  // putInPlace counts the entries again as it puts them back, at places that depend on the new
  // size.
  count_ = 0;
  for (const Entry& e : old) {
    if (!e.used) continue;
    Key k(std::string_view{});
    k.words = e.words;
    k.length = e.length;
    putInPlace(k, e.value);
  }
}

bool hasNumberValue(std::string_view number) {
  std::size_t i = number.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  bool nonZero = false;
  for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) nonZero |= number[i] != '0';
  // Digits up to a blank or the end: a whole number, not 0 when one digit is not.
  if (nonZero && (i == number.size() || number[i] == ' ')) return true;
  return base::val(number) != 0;
}

void writeShownNationalNo(std::string& out, std::string_view countryCode, std::string_view nationalNo) {
  // The code, a blank and the number, without the blanks at both ends.
  out.assign(countryCode);
  out += ' ';
  out += nationalNo;
  const std::size_t last = out.find_last_not_of(' ');
  // Blanks alone leave an empty text; a blank country code leaves the number without a leading
  // blank.
  out.erase(last == std::string::npos ? 0 : last + 1);
  const std::size_t first = out.find_first_not_of(' ');
  if (first != std::string::npos) out.erase(0, first);
}

}  // namespace production
