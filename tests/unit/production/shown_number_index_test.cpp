// The index of shown national numbers that the herd list for weighings builds over the weighing
// file: exact keys, the last value put wins, and thousands of numbers once the table has grown;
// the quick readings of a national number agree with base::val and store::shownNationalNo.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/convert.h"
#include "production/shown_number_index.h"
#include "store/animal_records.h"

namespace {

using production::ShownNumberIndex;

TEST(ShownNumberIndex, KeysMatchByteForByteAndTheLastValueWins) {
  using namespace std::string_literals;
  const std::string nuls(20, '\0');  // the key of a slot never written
  // These two keys differ only in length, one of exactly 16 bytes and one just above, so a key cut
  // at 16 would confuse them.
  const std::string place16(16, '7');
  const std::string long17(17, '7');
  const std::string accented = "FR Pr\xC3\xA9s de la rivi\xC3\xA8re 1234";  // more than 16 bytes
  ShownNumberIndex index;
  struct Put {
    std::string key;
    std::uint32_t value;
  } puts[] = {{"FR 0000000001", 1}, {"", 2},    {nuls, 3}, {place16, 4}, {long17, 5}, {accented, 6},
              {"FR 0000000001", 7}, {long17, 8}};
  // Eight puts but six distinct keys: the first number and the 17-byte key come twice, and their
  // second values, 7 and 8, must replace the first ones without adding an entry.
  for (const auto& p : puts) index.put(p.key, p.value);
  EXPECT_EQ(index.size(), 6u);

  // The keys without a value are near misses of stored ones: shorter, longer, or in another case.
  // The s suffix keeps the final zero byte, which a plain literal turned into a string would lose.
  struct Case {
    std::string key;
    std::optional<std::uint32_t> value;
  } cases[] = {{"FR 0000000001", 7},
               {"", 2},
               {nuls, 3},
               {place16, 4},
               {long17, 8},
               {accented, 6},
               {"FR 000000000", std::nullopt},         // a prefix of a key
               {"FR 0000000001\0"s, std::nullopt},     // a key and one more zero byte
               {std::string(19, '\0'), std::nullopt},  // fewer zero bytes
               {std::string(15, '7'), std::nullopt},
               {std::string(18, '7'), std::nullopt},
               {"fr 0000000001", std::nullopt}};
  for (const auto& c : cases) {
    // find gives a pointer to the value, or null for an unknown key. An empty key is a key like
    // another, so it must be found with its value 2.
    const std::uint32_t* found = index.find(c.key);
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
  // A search before the first put must simply find nothing.
  EXPECT_EQ(index.find("FR 0000000001"), nullptr);
  // Pads the number to ten digits, so 42 becomes "FR 0000000042".
  auto key = [](int n) {
    std::string digits = std::to_string(n);
    return "FR " + std::string(10 - digits.size(), '0') + digits;
  };
  // The second round puts the same keys again in the grown table: number 20000 goes from 200000 to
  // 200001. The size must stay at 20000, and a value ending in 0 would show that the first round's
  // entry survived.
  for (int round = 0; round < 2; ++round)
    for (int n = 1; n <= 20000; ++n) index.put(key(n), static_cast<std::uint32_t>(n * 10 + round));
  EXPECT_EQ(index.size(), 20000u);
  for (int n = 1; n <= 20000; ++n) {
    const std::uint32_t* found = index.find(key(n));
    ASSERT_NE(found, nullptr) << n;
    EXPECT_EQ(*found, static_cast<std::uint32_t>(n * 10 + 1)) << n;
  }
  // The neighbours just outside the range were never put, so they must not be found.
  EXPECT_EQ(index.find(key(20001)), nullptr);
  EXPECT_EQ(index.find(key(0)), nullptr);
}

TEST(ShownNationalNumbers, QuickReadingsAgreeWithTheGeneralOnes) {
  // Besides ordinary ten-digit numbers padded to 20 characters, the list holds forms on which a
  // shortcut could go wrong: zeros only, spaces before or between digits, decimals, a sign,
  // exponents too small or too large for a double, letters, zero bytes and accents. No answers are
  // written out, since the general functions give them.
  const std::string numbers[] = {"1234567890          ",
                                 "0000000000          ",
                                 "0012345678          ",
                                 "                    ",
                                 "  42                ",
                                 "0.5                 ",
                                 "12.5                ",
                                 "1e-999              ",
                                 "1E999               ",
                                 "0 5                 ",
                                 "5 0                 ",
                                 "-5                  ",
                                 "@@@                 ",
                                 "12AB                ",
                                 "0000000001",
                                 "",
                                 "00",
                                 std::string(3, '\0'),
                                 "Pr\xC3\xA9s 12"};
  const std::string codes[] = {"FR", "  ", "", " B", "D "};
  // The same string is reused for every call and starts longer than the results. Text left over
  // from the call before would make the comparison fail.
  std::string shown = "a text longer than the small-string buffer";
  for (const auto& n : numbers) {
    EXPECT_EQ(production::hasNumberValue(n), base::val(n) != 0) << '"' << n << '"';
    for (const auto& c : codes) {
      production::writeShownNationalNo(shown, c, n);
      EXPECT_EQ(shown, store::shownNationalNo(c, n)) << '"' << c << "\" \"" << n << '"';
    }
  }
}

}  // namespace
