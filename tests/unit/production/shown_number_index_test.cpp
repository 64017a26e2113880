// The index of shown national numbers that the herd list for weighings builds over the weighing
// file: exact keys, the last value put wins, and thousands of numbers once the table has grown.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "production/shown_number_index.h"

namespace {

using production::ShownNumberIndex;

TEST(ShownNumberIndex, KeysMatchByteForByteAndTheLastValueWins) {
  using namespace std::string_literals;
  const std::string nuls(20, '\0');  // the key of a slot never written
  const std::string place24(24, '7');
  const std::string long25(25, '7');
  const std::string accented = "FR Pr\xC3\xA9s de la rivi\xC3\xA8re 1234";  // more than 24 bytes
  ShownNumberIndex index;
  struct Put { std::string key; std::size_t value; } puts[] = {
      {"FR 0000000001", 1}, {"", 2}, {nuls, 3}, {place24, 4}, {long25, 5}, {accented, 6},
      {"FR 0000000001", 7}, {long25, 8}};
  for (const auto& p : puts) index.put(p.key, p.value);
  EXPECT_EQ(index.size(), 6u);

  struct Case { std::string key; std::optional<std::size_t> value; } cases[] = {
      {"FR 0000000001", 7}, {"", 2}, {nuls, 3}, {place24, 4}, {long25, 8}, {accented, 6},
      {"FR 000000000", std::nullopt},         // a prefix of a key
      {"FR 0000000001\0"s, std::nullopt},     // a key and one more zero byte
      {std::string(19, '\0'), std::nullopt},  // fewer zero bytes
      {std::string(23, '7'), std::nullopt}, {std::string(26, '7'), std::nullopt},
      {"fr 0000000001", std::nullopt}};
  for (const auto& c : cases) {
    const std::size_t* found = index.find(c.key);
    if (c.value) {
      ASSERT_NE(found, nullptr) << c.key;
      EXPECT_EQ(*found, *c.value) << c.key;
    } else {
      EXPECT_EQ(found, nullptr) << c.key;
    }
  }
}

TEST(ShownNumberIndex, ThousandsOfNumbersEachKeepTheirValue) {
  ShownNumberIndex index;
  EXPECT_EQ(index.find("FR 0000000001"), nullptr);
  auto key = [](int n) {
    std::string digits = std::to_string(n);
    return "FR " + std::string(10 - digits.size(), '0') + digits;
  };
  for (int round = 0; round < 2; ++round)
    for (int n = 1; n <= 20000; ++n) index.put(key(n), static_cast<std::size_t>(n * 10 + round));
  EXPECT_EQ(index.size(), 20000u);
  for (int n = 1; n <= 20000; ++n) {
    const std::size_t* found = index.find(key(n));
    ASSERT_NE(found, nullptr) << n;
    EXPECT_EQ(*found, static_cast<std::size_t>(n * 10 + 1)) << n;
  }
  EXPECT_EQ(index.find(key(20001)), nullptr);
  EXPECT_EQ(index.find(key(0)), nullptr);
}

}  // namespace
