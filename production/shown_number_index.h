#pragma once
// Shown national numbers -> a value (the number of a record), for one pass over a file of tens of
// thousands of records: numbers of up to 16 bytes ("FR 1234567890" has 13) are kept in place in
// one flat table of small entries, so that a look-up reads one entry; longer texts go to an
// ordinary map.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace production {

class ShownNumberIndex {
 public:
  // Sets the value of `key`, adding the key when it is new.
  void put(std::string_view key, std::uint32_t value);
  // The value of `key`, nullptr when it was never put. Keys are compared byte for byte.
  const std::uint32_t* find(std::string_view key) const;
  std::size_t size() const { return count_ + long_.size(); }

 private:
  static constexpr std::size_t InPlace = 16;
  // A key of up to 16 bytes as two words (base::keyNumber of its halves), with its length.
  struct Key {
    std::array<std::uint64_t, 2> words;
    std::uint8_t length;
    explicit Key(std::string_view key);
    std::uint64_t hash() const;
  };
  struct Entry {
    std::array<std::uint64_t, 2> words;
    std::uint32_t value;
    std::uint8_t length;
    bool used;
    bool holds(const Key& k) const { return used && length == k.length && words == k.words; }
  };
  void putInPlace(const Key& key, std::uint32_t value);
  void grow();

  std::vector<Entry> entries_;  // a power of two, at most half full
  std::size_t count_ = 0;
  std::unordered_map<std::string, std::uint32_t> long_;
};

// Whether a national number has a numeric value other than 0, as base::val reads it: a plain run
// of digits is judged in place, any other text by base::val.
bool hasNumberValue(std::string_view number);

// store::shownNationalNo written into `out`, whose storage serves from one animal to the next.
void writeShownNationalNo(std::string& out, std::string_view countryCode, std::string_view nationalNo);

}  // namespace production
