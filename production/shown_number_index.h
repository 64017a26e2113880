#pragma once
// Shown national numbers -> a value (the place of a record), for one pass over a file of tens of
// thousands of records: numbers of up to 24 bytes are kept in place in one flat table, so that a
// look-up reads one entry; longer texts (accented letters) go to an ordinary map.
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
  void put(std::string_view key, std::size_t value);
  // The value of `key`, nullptr when it was never put. Keys are compared byte for byte.
  const std::size_t* find(std::string_view key) const;
  std::size_t size() const { return count_ + long_.size(); }

 private:
  static constexpr std::size_t InPlace = 24;
  struct Entry {
    char key[InPlace];  // zero-padded
    std::uint32_t length;
    bool used;
    std::size_t value;
  };
  static std::uint64_t hashOf(std::string_view key);
  static bool holds(const Entry& e, std::string_view key);
  void grow();

  std::vector<Entry> entries_;  // a power of two, at most half full
  std::size_t count_ = 0;
  std::unordered_map<std::string, std::size_t> long_;
};

}  // namespace production
