#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/mapped_blocks.h"
#include "store/files.h"
#include "store/slot_block.h"
#include "temp_root.h"
#include "tests/unit/support/raw_slots.h"
#include "tests/unit/support/slot_peek.h"

using namespace store;
using store_test::TempRoot;

namespace {
std::string zeros(std::size_t n) { return std::string(n, '\0'); }
}  // namespace

// ---- paths and whole files -----------------------------------------------------------------

using Paths = TempRoot;

TEST_F(Paths, EverySeparatorFormNamesTheSameFile) {
  const auto expected = dir_ / "Identite" / "Identites.fic";
  EXPECT_EQ(pathOf("Identite/Identites.fic"), expected);
  EXPECT_EQ(pathOf("\\Identite\\Identites.fic"), expected);
  EXPECT_EQ(pathOf("/Identite/Identites.fic"), expected);
  EXPECT_EQ(pathOf("Identite\\\\Identites.fic"), expected);
  EXPECT_EQ(pathOf(""), dir_);
  EXPECT_EQ(root(), dir_);
}

TEST_F(Paths, AccentedNamesAreTheNamesOnDisk) {
  ASSERT_TRUE(makeFolder("\\Propos\\Paramètres"));
  ASSERT_TRUE(replaceFile("\\Propos\\Paramètres\\Affichages.fic", "x"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Propos" / u8"Paramètres" / "Affichages.fic"));
  EXPECT_EQ(listFiles("Propos/Paramètres"), std::vector<std::string>{"Affichages.fic"});
}

using WholeFiles = TempRoot;

TEST_F(WholeFiles, ReadGivesTheBytesOrNothing) {
  put("a.fic", std::string("x\0y\r\n", 5));
  EXPECT_EQ(readFile("a.fic"), std::string("x\0y\r\n", 5));
  EXPECT_EQ(readFile("missing.fic"), std::nullopt);
  ASSERT_TRUE(makeFolder("Sub"));
  EXPECT_EQ(readFile("Sub"), std::nullopt);
  put("empty.fic", "");
  EXPECT_EQ(readFile("empty.fic"), std::string());
}

TEST_F(WholeFiles, ReplaceWritesWholeAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(replaceFile("\\c.fic", "first version, long"));
  ASSERT_TRUE(replaceFile("\\c.fic", "2"));
  EXPECT_EQ(get("c.fic"), "2");
  EXPECT_EQ(listFiles(""), std::vector<std::string>{"c.fic"});
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir_)) ++entries;
  EXPECT_EQ(entries, 1);  // hidden files included
}

TEST_F(WholeFiles, ReplaceFailsWithoutItsFolderAndOverAFolder) {
  EXPECT_FALSE(replaceFile("NoSuchFolder\\c.fic", "1"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "NoSuchFolder"));
  ASSERT_TRUE(makeFolder("Dir"));
  put("Dir/keep.fic", "kept");
  EXPECT_FALSE(replaceFile("Dir", "1"));
  EXPECT_EQ(get("Dir/keep.fic"), "kept");
  EXPECT_EQ(listFiles("Dir"), std::vector<std::string>{"keep.fic"});
}

TEST_F(WholeFiles, ExistsAndRemove) {
  put("a.fic", "1");
  EXPECT_TRUE(fileExists("a.fic"));
  EXPECT_TRUE(removeFile("\\a.fic"));
  EXPECT_FALSE(fileExists("a.fic"));
  EXPECT_TRUE(removeFile("a.fic"));  // nothing left to remove
  ASSERT_TRUE(makeFolder("Dir"));
  EXPECT_FALSE(fileExists("Dir"));
  EXPECT_FALSE(removeFile("Dir"));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "Dir"));
}

// ---- value lines -------------------------------------------------------------------------

namespace {
struct Expected {
  const char* text;
  bool quoted;
};
void expectValues(const std::vector<Value>& got, std::initializer_list<Expected> want,
                  const std::string& line) {
  ASSERT_EQ(got.size(), want.size()) << line;
  std::size_t k = 0;
  for (const auto& w : want) {
    EXPECT_EQ(got[k].text, w.text) << line << " value " << k + 1;
    EXPECT_EQ(got[k].quoted, w.quoted) << line << " value " << k + 1;
    ++k;
  }
}
}  // namespace

TEST(ValueLines, ParseTexts) {
  expectValues(parseValueLine("\"Ferme des Pr\xE9s, GAEC\",\"12\"\r\n"),
               {{"Ferme des Prés, GAEC", true}, {"12", true}}, "comma inside quotes");
  expectValues(parseValueLine("\"  blanks kept  \"\r\n"), {{"  blanks kept  ", true}}, "blanks");
  expectValues(parseValueLine("\"no closing quote, comma\r\n"), {{"no closing quote, comma", true}},
               "missing closing quote");
  expectValues(parseValueLine("\"a\" junk ,\"b\""), {{"a", true}, {"b", true}}, "text after quote");
  expectValues(parseValueLine("\"\""), {{"", true}}, "empty text");
}

TEST(ValueLines, ParseNumbersAndEmptyValues) {
  auto v = parseValueLine("1,10,1,1,68,,0,0,8\r\n");
  expectValues(v,
               {{"1", false},
                {"10", false},
                {"1", false},
                {"1", false},
                {"68", false},
                {"", false},
                {"0", false},
                {"0", false},
                {"8", false}},
               "nine values");
  EXPECT_DOUBLE_EQ(v[4].asNumber(), 68);
  EXPECT_DOUBLE_EQ(v[5].asNumber(), 0);
  expectValues(parseValueLine(" 12.5 , -3 ,abc\r\n"), {{"12.5", false}, {"-3", false}, {"abc", false}},
               "blanks around numbers");
  EXPECT_EQ(parseValueLine(std::string(18, ',') + "\r\n").size(), 19u);
  EXPECT_EQ(parseValueLine("7,").size(), 2u);
  EXPECT_TRUE(parseValueLine("").empty());
  EXPECT_TRUE(parseValueLine("\r\n").empty());
}

TEST(ValueLines, OnlyTheFirstLineIsRead) {
  expectValues(parseValueLine("1,2\r\n3,4\r\n"), {{"1", false}, {"2", false}}, "two lines");
  expectValues(parseValueLine("\"open\r\n\"x\""), {{"open", true}}, "quote runs to line end only");
}

TEST(ValueLines, CodePageAtTheBoundary) {
  EXPECT_EQ(parseValueLine("\"G\xE9nisses\"")[0].text, "Génisses");
  EXPECT_EQ(formatValueLine({Value::string("Génisses")}), "\"G\xE9nisses\"\r\n");
}

TEST(ValueLines, FormatWritesTheLineForm) {
  EXPECT_EQ(formatValueLine({Value::number(1), Value::number(0.45), Value::number(-3), Value::empty(),
                             Value::string("a, b"), Value::string("")}),
            "1,0.45,-3,,\"a, b\",\"\"\r\n");
  EXPECT_EQ(formatValueLine(std::vector<Value>(19, Value::empty())), std::string(18, ',') + "\r\n");
  EXPECT_EQ(formatValueLine({}), "\r\n");
}

TEST(ValueLines, AQuoteOrLineBreakInATextCannotShiftTheValuesAfterIt) {
  auto line = formatValueLine({Value::string("dit \"le grand\""), Value::string("a\r\nb"), Value::number(5)});
  EXPECT_EQ(line, "\"dit 'le grand'\",\"a  b\",5\r\n");
  auto back = parseValueLine(line);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_DOUBLE_EQ(back[2].asNumber(), 5);
}

TEST(ValueLines, RoundTrip) {
  std::vector<Value> values = {Value::string("Ferme, des Prés"),
                               Value::number(12.5),
                               Value::empty(),
                               Value::string(" € "),
                               Value::number(-7),
                               Value::string("")};
  auto back = parseValueLine(formatValueLine(values));
  ASSERT_EQ(back.size(), values.size());
  for (std::size_t k = 0; k < values.size(); ++k) {
    EXPECT_EQ(back[k].text, values[k].text) << k;
    EXPECT_EQ(back[k].quoted, values[k].quoted) << k;
  }
}

using ValueFiles = TempRoot;

TEST_F(ValueFiles, ReadAlwaysGivesTheCountAsked) {
  put("ExplAdmin.fic", "\"Ferme\",\"FR123\"\r\n");
  std::size_t found = 99;
  auto v = readValues("\\ExplAdmin.fic", 19, &found);
  ASSERT_EQ(v.size(), 19u);
  EXPECT_EQ(found, 2u);
  EXPECT_EQ(v[0].text, "Ferme");
  EXPECT_EQ(v[18].text, "");
  EXPECT_DOUBLE_EQ(v[18].asNumber(), 0);

  v = readValues("Missing.fic", 3, &found);
  EXPECT_EQ(v.size(), 3u);
  EXPECT_EQ(found, 0u);

  put("Long.fic", "1,2,3,4\r\n");
  v = readValues("Long.fic", 2, &found);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(found, 2u);
  EXPECT_EQ(v[1].text, "2");
}

TEST_F(ValueFiles, WriteThenRead) {
  ASSERT_TRUE(writeValues("ExplAdmin.fic", {Value::string("Ferme, GAEC"), Value::string("Génisses")}));
  EXPECT_EQ(get("ExplAdmin.fic"), "\"Ferme, GAEC\",\"G\xE9nisses\"\r\n");
  auto v = readValues("ExplAdmin.fic", 2);
  EXPECT_EQ(v[0].text, "Ferme, GAEC");
  EXPECT_EQ(v[1].text, "Génisses");
}

// ---- counters ----------------------------------------------------------------------------

using Counters = TempRoot;

TEST_F(Counters, ReadNeverFailsAndDamagedContentReadsZero) {
  struct Case {
    const char* content;
    std::int32_t value;
  };
  const Case cases[] = {
      {"12\r\n", 12},   {"0\r\n", 0},
      {"  7  \r\n", 7}, {"45", 45},
      {"", 0},          {"abc\r\n", 0},
      {"\r\n", 0},      {"\"5\"\r\n", 5},
      {"3,9\r\n", 3},   {"-4\r\n", 0},  // a count is never negative
      {"12.5\r\n", 12},                 // halves to even, as a whole-number read does
      {"13.5\r\n", 14}, {"99999999999\r\n", std::numeric_limits<std::int32_t>::max()},
      {"\0\0\0\0", 0},
  };
  for (const auto& c : cases) {
    put("\\Identite\\CourIdentites.fic", c.content);
    EXPECT_EQ(readCounter("\\Identite\\CourIdentites.fic"), c.value) << '"' << c.content << '"';
  }
  EXPECT_EQ(readCounter("\\Identite\\Missing.fic"), 0);
  EXPECT_EQ(readCounter("\\NoFolder\\CourAgenda.fic"), 0);
}

TEST_F(Counters, WriteGivesTheNumberAndCrLfAtomically) {
  ASSERT_TRUE(makeFolder("Agendas"));
  put("Agendas/CourAgenda.fic", "123456789\r\n");
  ASSERT_TRUE(writeCounter("\\Agendas\\CourAgenda.fic", 0));
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "0\r\n");
  ASSERT_TRUE(writeCounter("\\Agendas\\CourAgenda.fic", 4017));
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "4017\r\n");
  EXPECT_EQ(readCounter("\\Agendas\\CourAgenda.fic"), 4017);
  EXPECT_EQ(listFiles("Agendas"), std::vector<std::string>{"CourAgenda.fic"});
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir_ / "Agendas")) ++entries;
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(writeCounter("\\NoFolder\\CourAgenda.fic", 1));
}

TEST_F(Counters, ReadersTakeTheSmallerOfTheCounterAndTheRecordsOnFile) {
  put("Rec.fic", std::string(3 * 4 + 2, 'x'));  // three slots of 4 bytes and a partial fourth
  const struct {
    const char* counter;
    std::int32_t counted;
  } cases[] = {{"2\r\n", 2},          {"4\r\n", 4},  {"1000\r\n", 4},
               {"2147483647\r\n", 4}, {"-5\r\n", 0}, {"abc\r\n", 0}};
  for (const auto& c : cases) {
    put("Cour.fic", c.counter);
    EXPECT_EQ(countedRecords("Cour.fic", SlotFile("Rec.fic", 4)), c.counted) << c.counter;
  }
  put("Cour.fic", "1000\r\n");
  EXPECT_EQ(countedRecords("Cour.fic", SlotFile("Absent.fic", 4)), 0);
  EXPECT_EQ(countedRecords("Absent.fic", SlotFile("Rec.fic", 4)), 0);
}

// ---- random-access files -----------------------------------------------------------------

using Slots = TempRoot;

TEST_F(Slots, AMissingFileReadsEmptyAndTheFirstWriteCreatesIt) {
  SlotFile f("\\Agendas\\Agenda.fic", 4);
  ASSERT_TRUE(makeFolder("Agendas"));
  EXPECT_EQ(f.slotCount(), 0);
  EXPECT_EQ(f.read(1), zeros(4));
  EXPECT_EQ(test::peek(f.readRange(1, 3)), std::vector<std::string>(3, zeros(4)));
  EXPECT_FALSE(fileExists("Agendas/Agenda.fic"));
  ASSERT_TRUE(RawSlots::write(f, 1, "abcd"));
  EXPECT_EQ(get("Agendas/Agenda.fic"), "abcd");
  EXPECT_EQ(f.slotCount(), 1);
}

TEST_F(Slots, WritingInAMissingFolderFails) {
  SlotFile f("NoFolder/x.fic", 4);
  EXPECT_FALSE(RawSlots::write(f, 1, "abcd"));
}

TEST_F(Slots, ZeroSlots) {
  put("x.fic", "");
  SlotFile f("x.fic", 4);
  EXPECT_EQ(f.slotCount(), 0);
  EXPECT_TRUE(f.readRange(1, 0).empty());
  EXPECT_TRUE(f.readRange(1, -5).empty());
  EXPECT_EQ(f.read(0), zeros(4));
  EXPECT_FALSE(RawSlots::write(f, 0, "abcd"));
  EXPECT_FALSE(RawSlots::write(f, -1, "abcd"));
  EXPECT_EQ(get("x.fic"), "");
}

TEST_F(Slots, ATruncatedTailReadsAsZeros) {
  put("x.fic", "aaaabbbbcc");
  SlotFile f("x.fic", 4);
  EXPECT_EQ(f.slotCount(), 3);
  EXPECT_EQ(f.read(2), "bbbb");
  EXPECT_EQ(f.read(3), std::string("cc\0\0", 4));
  EXPECT_EQ(f.read(4), zeros(4));
  EXPECT_EQ(test::peek(f.readRange(2, 3)),
            (std::vector<std::string>{"bbbb", std::string("cc\0\0", 4), zeros(4)}));
  // Completing the tail keeps what it held and writes the slot whole.
  ASSERT_TRUE(RawSlots::write(f, 3, "C"));
  EXPECT_EQ(get("x.fic"), std::string("aaaabbbbCc\0\0", 12));
}

TEST_F(Slots, WritingBeyondTheEndExtendsWithZeros) {
  SlotFile f("x.fic", 4);
  ASSERT_TRUE(RawSlots::write(f, 3, "cc"));
  EXPECT_EQ(get("x.fic"), zeros(8) + std::string("cc\0\0", 4));
  EXPECT_EQ(f.slotCount(), 3);
  EXPECT_EQ(f.read(1), zeros(4));
  ASSERT_TRUE(RawSlots::write(f, 1, "abcdef"));  // cut to the slot
  EXPECT_EQ(f.read(1), "abcd");
  EXPECT_EQ(f.read(2), zeros(4));
  EXPECT_EQ(get("x.fic").size(), 12u);
}

TEST_F(Slots, AShortWriteLeavesTheRestOfAnExistingSlot) {
  put("x.fic", "aaaabbbb");
  SlotFile f("x.fic", 4);
  ASSERT_TRUE(RawSlots::write(f, 1, "XY"));
  EXPECT_EQ(get("x.fic"), "XYaabbbb");
}

TEST_F(Slots, SlotsLongerThanTheirRecord) {
  // Identites.fic: 1288-byte slots holding 1278-byte records.
  SlotFile f("x.fic", 10);
  ASSERT_TRUE(RawSlots::write(f, 1, "12345678"));
  ASSERT_TRUE(RawSlots::write(f, 2, "abcdefgh"));
  EXPECT_EQ(get("x.fic"), std::string("12345678\0\0abcdefgh\0\0", 20));
}

TEST_F(Slots, ReadRangeMatchesReadSlotBySlot) {
  SlotFile f("x.fic", 7);
  const int n = 1000;
  for (int i = 1; i <= n; ++i) {
    std::string s = std::to_string(i);
    ASSERT_TRUE(RawSlots::write(f, i, s + std::string(7 - s.size(), '#')));
  }
  EXPECT_EQ(f.slotCount(), n);
  auto all = test::peek(f.readRange(1, n + 2));
  ASSERT_EQ(all.size(), static_cast<std::size_t>(n + 2));
  for (std::size_t i = 0; i < std::size_t(n); ++i) ASSERT_EQ(all[i], test::peek(f.read(int(i) + 1))) << i + 1;
  EXPECT_EQ(all[n], zeros(7));
  auto middle = test::peek(f.readRange(500, 3));
  EXPECT_EQ(middle, (std::vector<std::string>{"500####", "501####", "502####"}));
  auto before = test::peek(f.readRange(-1, 3));  // slots -1 and 0 hold nothing
  EXPECT_EQ(before, (std::vector<std::string>{zeros(7), zeros(7), "1######"}));
}

TEST_F(Slots, LongRangesAreReadAcrossChunksUpToATruncatedTail) {
  // Slots of 1.5 MB: a range spans several read chunks.
  const std::size_t L = 3u << 19;
  std::string content;
  for (char c : std::string("abc")) content += std::string(L, c);
  content += std::string(L / 2, 'd');
  put("big.fic", content);
  SlotFile f("big.fic", L);
  EXPECT_EQ(f.slotCount(), 4);
  std::vector<std::int32_t> seen;
  std::vector<std::string> got;
  f.scan(0, 6, [&](std::int32_t slot, store::Slot bytes) {
    seen.push_back(slot);
    got.emplace_back(test::peek(bytes));
  });
  EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0], zeros(L));
  EXPECT_EQ(got[1], std::string(L, 'a'));
  EXPECT_EQ(got[2], std::string(L, 'b'));
  EXPECT_EQ(got[3], std::string(L, 'c'));
  EXPECT_EQ(got[4], std::string(L / 2, 'd') + zeros(L - L / 2));
  EXPECT_EQ(got[5], zeros(L));
  EXPECT_EQ(test::peek(f.readRange(3, 2)), (std::vector<std::string>{got[3], got[4]}));
}

TEST_F(Slots, ABlockOfMegabytesHoldsItsFilesBytesReadAgainInPlaceOrCopied) {
  // Slots of 1.5 MB: a block of several megabytes, taken in huge pages where the system has them.
  const std::size_t L = 3u << 19;
  put("big.fic", std::string(L, 'a') + std::string(L, 'b') + std::string(L, 'c') + std::string(L / 2, 'd'));
  SlotFile f("big.fic", L);
  const std::vector<std::string> whole{std::string(L, 'a'), std::string(L, 'b'), std::string(L, 'c'),
                                       std::string(L / 2, 'd') + zeros(L - L / 2), zeros(L)};
  auto slotsOf = [&](const store::SlotBytes& block, std::int32_t count) {
    std::vector<std::string> out;
    const store::SlotBlock view(block, L, 0);
    for (std::int32_t i = 0; i < count; ++i) out.emplace_back(test::peek(view.slot(i)));
    return out;
  };
  store::SlotBytes block = f.readBlock(1, 5);
  EXPECT_EQ(slotsOf(block, 5), whole);
  // Read again into the same bytes: a smaller block, then the whole one, nothing left over.
  f.readBlockInto(2, 1, block);
  EXPECT_EQ(store::SlotBlock(block, L, 0).count(), 1);
  EXPECT_EQ(slotsOf(block, 1), std::vector<std::string>{whole[1]});
  f.readBlockInto(1, 5, block);
  EXPECT_EQ(slotsOf(block, 5), whole);
  // A copy and the block itself outlive each other either way.
  store::SlotBytes copy = block;
  block = store::SlotBytes();
  EXPECT_EQ(slotsOf(copy, 5), whole);
}

TEST_F(Slots, ABlockOfMegabytesFreedIsKeptForTheNextBlockReadWhole) {
  base::giveBackKeptBlocks();
  const std::size_t L = 1u << 20;
  put("a.fic", std::string(6 * L, 'a'));
  put("b.fic", std::string(5 * L, 'b'));
  const SlotFile a("a.fic", L), b("b.fic", L);
  const char* at = nullptr;
  {
    const store::SlotBytes block = a.readBlock(1, 6);
    at = test::peek(block.slot()).data();
  }
  EXPECT_EQ(base::keptBlockBytes(), 6 * L);
  // A small block is the heap's, and leaves the kept one alone.
  EXPECT_EQ(test::peek(b.readBlock(1, 1)), std::string(L, 'b'));
  EXPECT_EQ(base::keptBlockBytes(), 6 * L);
  // The next block of megabytes is read into the kept one: the read's bytes, zeros past the file's
  // end, nothing of the block before.
  const store::SlotBytes again = b.readBlock(1, 6);
  EXPECT_EQ(test::peek(again.slot()).data(), at);
  EXPECT_TRUE(test::peek(again) == std::string(5 * L, 'b') + zeros(L));
  EXPECT_EQ(base::keptBlockBytes(), 0u);
  base::giveBackKeptBlocks();
}

TEST_F(Slots, ABlockOfManyMegabytesIsReadInPiecesEachInItsPlace) {
  // 13 MB whose every 4-byte word tells where it lies: a piece read into the wrong place, or twice,
  // or missed, shows. Slots of an odd length, so that no piece begins on a slot.
  const std::size_t bytes = 13u << 20, L = 4099;
  std::string content(bytes, '\0');
  for (std::size_t at = 0; at + 4 <= bytes; at += 4) {
    const auto word = static_cast<std::uint32_t>(at * 2654435761u);
    std::memcpy(content.data() + at, &word, 4);
  }
  put("huge.fic", content);
  SlotFile f("huge.fic", L);
  const auto held = static_cast<std::int32_t>((bytes + L - 1) / L);
  struct Case {
    std::int32_t first, count;
  } cases[] = {
      {1, held},            // the whole file, its last slot cut short
      {7, held - 20},       // from a slot inside, not to the end
      {held - 2100, 2200},  // past the end: zeros
      {-3, 2100},           // slots before the first: zeros
  };
  for (const Case& c : cases) {
    const store::SlotBytes block = f.readBlock(c.first, c.count);
    std::string want;
    for (std::int32_t n = c.first; n < c.first + c.count; ++n) {
      std::string slot(L, '\0');
      if (n >= 1 && static_cast<std::size_t>(n - 1) * L < bytes) {
        const std::size_t at = static_cast<std::size_t>(n - 1) * L;
        content.copy(slot.data(), std::min(L, bytes - at), at);
      }
      want += slot;
    }
    const std::string got(test::peek(block));
    ASSERT_EQ(got.size(), want.size()) << c.first;
    EXPECT_TRUE(got == want) << "slots " << c.first << " to " << c.first + c.count - 1;
  }
}

TEST_F(Slots, AScanInsideAScanLeavesTheOuterSlotsWhole) {
  put("a.fic", "aaaabbbbcccc");
  put("b.fic", "xxyyzz");
  SlotFile outer("a.fic", 4), inner("b.fic", 2);
  std::vector<std::string> seen;
  outer.scan(1, 3, [&](std::int32_t, store::Slot bytes) {
    std::string innerSeen;
    inner.scan(1, 3, [&](std::int32_t, store::Slot b) { innerSeen += test::peek(b); });
    seen.push_back(std::string(test::peek(bytes)) + "/" + innerSeen);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"aaaa/xxyyzz", "bbbb/xxyyzz", "cccc/xxyyzz"}));
  // A later, shorter file reads its own bytes and zeros, nothing left from the scans before.
  put("c.fic", "q");
  std::string last;
  SlotFile("c.fic", 4).scan(1, 2, [&](std::int32_t, store::Slot b) { last += test::peek(b); });
  EXPECT_EQ(last, std::string("q\0\0\0", 4) + zeros(4));
}

TEST_F(Slots, ABlockHoldsTheSlotsOfARangeEndToEnd) {
  put("x.fic", "aaaabbbbcc");  // a truncated third slot
  SlotFile f("x.fic", 4);
  struct Case {
    std::int32_t first, count;
    std::string block;
  };
  const std::vector<Case> cases = {
      {1, 2, "aaaabbbb"},
      {2, 3, "bbbb" + std::string("cc\0\0", 4) + zeros(4)},
      {-1, 3, zeros(8) + "aaaa"},  // slots -1 and 0 hold nothing
      {5, 2, zeros(8)},
      {1, 0, ""},
      {1, -3, ""},
  };
  // The same into one text reused from case to case, which held a longer block first: nothing of
  // the bytes read before is left.
  SlotBytes reused = test::slotBytes(std::string(40, 'z'));
  for (const auto& c : cases) {
    EXPECT_EQ(test::peek(f.readBlock(c.first, c.count)), c.block) << c.first << "+" << c.count;
    f.readBlockInto(c.first, c.count, reused);
    EXPECT_EQ(test::peek(reused), c.block) << "reused " << c.first << "+" << c.count;
  }
  EXPECT_EQ(test::peek(SlotFile("missing.fic", 4).readBlock(1, 2)), zeros(8));
  reused = test::slotBytes("aaaa");
  SlotFile("missing.fic", 4).readBlockInto(1, 2, reused);
  EXPECT_EQ(test::peek(reused), zeros(8));

  // A block of megabytes, read into memory asked of the system in large pages, holds the same
  // bytes: the file's, its last slot cut short and the slots after its end zeroed.
  std::string big;
  for (int n = 0; n < 6000; ++n) big += std::string(1000, static_cast<char>('a' + n % 26));
  big.resize(big.size() - 300);
  put("big.fic", big);
  const std::string whole = big + zeros(300) + zeros(2000);
  EXPECT_TRUE(test::peek(SlotFile("big.fic", 1000).readBlock(1, 6002)) == whole);
  SlotFile("big.fic", 1000).readBlockInto(2, 6001, reused);
  EXPECT_TRUE(test::peek(reused) == whole.substr(1000));
}

// A block is not cleared before the read: the read writes the bytes the file holds, and the rest
// (slots before slot 1, the end of a slot cut short, slots beyond the file) must come out as zeros,
// never as what the memory held before, whether the block is new, grows or reuses its room.
TEST_F(Slots, ABlockShowsNoBytesTheMemoryHeldBefore) {
  put("short.fic", "aaaabb");  // one slot and the start of the second
  const SlotFile f("short.fic", 4);
  struct Case {
    std::int32_t first, count;
    std::string block;
  };
  const std::vector<Case> cases = {
      {1, 2, "aaaa" + std::string("bb\0\0", 4)},
      {1, 600, "aaaa" + std::string("bb\0\0", 4) + zeros(2392)},
      {-2, 4, zeros(12) + "aaaa"},
      {-1, 500, zeros(8) + "aaaa" + std::string("bb\0\0", 4) + zeros(1984)},
      {3, 400, zeros(1600)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "+" + std::to_string(c.count));
    const std::size_t length = c.block.size();
    // Memory just freed after holding other bytes is what the next block of its size is likely
    // to be given.
    { const SlotBytes dirty = test::slotBytes(std::string(length, 'z')); }
    EXPECT_TRUE(test::peek(f.readBlock(c.first, c.count)) == c.block);
    // A block whose room must grow, and one whose larger room is reused.
    SlotBytes smaller = test::slotBytes(std::string(3, 'y'));
    f.readBlockInto(c.first, c.count, smaller);
    EXPECT_TRUE(test::peek(smaller) == c.block);
    SlotBytes larger = test::slotBytes(std::string(length + 4000, 'x'));
    f.readBlockInto(c.first, c.count, larger);
    EXPECT_TRUE(test::peek(larger) == c.block);
  }

  // The same block read again after its file shrank: the slots it lost read as zeros, not as the
  // bytes the block held from the read before (a block large enough to take its pages at once).
  put("shrinks.fic", std::string(400000, 'k'));
  const SlotFile shrinks("shrinks.fic", 4);
  SlotBytes block = shrinks.readBlock(1, 100000);
  ASSERT_TRUE(test::peek(block) == std::string(400000, 'k'));
  put("shrinks.fic", std::string(10, 'm'));
  shrinks.readBlockInto(1, 100000, block);
  EXPECT_TRUE(test::peek(block) == std::string(10, 'm') + zeros(399990));
}

// scanHeld hands slot n as the file's bytes from (n - 1) × length, zeros after the end of the file,
// with the count of those the file holds; it stops at the end of the file or after `most` slots.
TEST_F(Slots, AScanOfWhatTheFileHoldsStopsAtItsEndOrItsLimit) {
  // 100,000-byte slots are read two to a chunk: slots 3 and 5 begin chunks.
  const std::size_t big = 100000;
  auto runs = [](std::initializer_list<std::pair<char, std::size_t>> parts) {
    std::string s;
    for (const auto& [c, n] : parts) s += std::string(n, c);
    return s;
  };
  struct Case {
    const char* what;
    std::optional<std::string> content;  // nullopt: no file
    std::size_t length;
    std::int32_t most;
    std::int32_t handed;
    std::size_t lastHeld;
  };
  const std::vector<Case> cases = {
      {"whole slots", "aaaabbbb", 4, 100, 2, 4},
      {"cut within the last slot", "aaaabbbbcc", 4, 100, 3, 2},
      {"one byte of a slot", "aaaab", 4, 100, 2, 1},
      {"empty file", "", 4, 100, 0, 0},
      {"missing file", std::nullopt, 4, 100, 0, 0},
      {"more slots than asked", "aaaabbbbccccdd", 4, 2, 2, 4},
      {"as many as asked", "aaaabbbb", 4, 2, 2, 4},
      {"none asked", "aaaabbbb", 4, 0, 0, 0},
      {"fewer than none asked", "aaaabbbb", 4, -3, 0, 0},
      {"ends with a chunk", runs({{'a', big}, {'b', big}, {'c', big}, {'d', big}}), big, 100, 4, big},
      {"cut just past a chunk", runs({{'a', 4 * big}, {'e', 1}}), big, 100, 5, 1},
      {"cut within the first slot of a chunk", runs({{'a', 2 * big}, {'c', big / 2}}), big, 100, 3, big / 2},
      {"stops within a chunk", runs({{'a', 3 * big}, {'d', 2 * big}}), big, 4, 4, big},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(pathOf("x.fic"));
    if (c.content) put("x.fic", *c.content);
    const std::string content = c.content.value_or("");
    std::int32_t expected = 1;
    std::size_t lastHeld = 0;
    const std::int32_t handed =
        SlotFile("x.fic", c.length).scanHeld(c.most, [&](std::int32_t n, store::Slot slot, std::size_t held) {
          ASSERT_EQ(n, expected++) << c.what;
          const std::size_t at = static_cast<std::size_t>(n - 1) * c.length;
          const std::string_view inFile =
              std::string_view(content).substr(std::min(at, content.size()), c.length);
          ASSERT_EQ(held, inFile.size()) << c.what << " slot " << n;
          ASSERT_EQ(test::peek(slot), std::string(inFile) + zeros(c.length - inFile.size()))
              << c.what << " slot " << n;
          lastHeld = held;
        });
    EXPECT_EQ(handed, c.handed) << c.what;
    EXPECT_EQ(expected - 1, c.handed) << c.what;
    EXPECT_EQ(lastHeld, c.lastHeld) << c.what;
  }
}

// scanHeldOf hands of the slots scanHeld would hand those it is asked for, with the same bytes and
// held counts, and counts the slots the file holds up to `most`.
TEST_F(Slots, AScanOfSomeSlotsHandsThemAsTheWholeScanDoes) {
  const std::size_t big = 100000;  // two slots to a chunk: a run of five reads in three
  std::string content;
  for (char c = 'a'; c <= 'g'; ++c) content += std::string(big, c);
  content += std::string(big / 3, 'h');  // slot 8 cut short
  struct Case {
    const char* what;
    std::vector<std::int32_t> wanted;
    std::int32_t most;
    std::int32_t count;
  };
  const std::vector<Case> cases = {
      {"none", {}, 100, 8},
      {"one", {3}, 100, 8},
      {"apart", {1, 4, 7}, 100, 8},
      {"a run over chunks", {2, 3, 4, 5, 6}, 100, 8},
      {"the cut last slot", {7, 8}, 100, 8},
      {"past the end", {8, 9, 12}, 100, 8},
      {"past the limit", {2, 5, 6}, 5, 5},
      {"outside the numbers", {-1, 0, 1, 2}, 100, 8},
  };
  put("x.fic", content);
  const SlotFile file("x.fic", big);
  for (const auto& c : cases) {
    std::vector<std::pair<std::int32_t, std::string>> whole, some;
    file.scanHeld(c.most, [&](std::int32_t n, store::Slot slot, std::size_t held) {
      if (std::find(c.wanted.begin(), c.wanted.end(), n) != c.wanted.end())
        whole.emplace_back(n, std::string(test::peek(slot)) + std::to_string(held));
    });
    const std::int32_t count =
        file.scanHeldOf(c.wanted, c.most, [&](std::int32_t n, store::Slot slot, std::size_t held) {
          some.emplace_back(n, std::string(test::peek(slot)) + std::to_string(held));
        });
    EXPECT_EQ(count, c.count) << c.what;
    EXPECT_TRUE(some == whole) << c.what << ": " << some.size() << " slots against " << whole.size();
  }
  std::filesystem::remove(pathOf("x.fic"));
  EXPECT_EQ(file.scanHeldOf(std::vector<std::int32_t>{1}, 100,
                            [](std::int32_t, store::Slot, std::size_t) {
                              ADD_FAILURE() << "a missing file hands nothing";
                            }),
            0);
}

// ---- folders -----------------------------------------------------------------------------

using Folders = TempRoot;

TEST_F(Folders, MakeCreatesParentsAndAcceptsAnExistingFolder) {
  EXPECT_TRUE(makeFolder("\\Propos\\Animaux"));
  EXPECT_TRUE(makeFolder("\\Propos\\Animaux"));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "Propos" / "Animaux"));
  put("Identite", "a file in the way");
  EXPECT_FALSE(makeFolder("\\Identite"));
}

TEST_F(Folders, EmptyDeletesTheFilesButNotTheSubfolders) {
  put("Identite/Identites.fic", "x");
  put("Identite/Généa.fic", "y");
  put("Identite/Sub/keep.fic", "z");
  EXPECT_TRUE(emptyFolder("\\Identite"));
  EXPECT_TRUE(listFiles("Identite").empty());
  EXPECT_EQ(get("Identite/Sub/keep.fic"), "z");
  EXPECT_TRUE(emptyFolder("\\Identite"));  // nothing to delete
}

TEST_F(Folders, EmptyingAFolderThatCannotBeReachedDeletesNothing) {
  put("Identite", "a file in the way");
  put("other.fic", "kept");
  EXPECT_FALSE(emptyFolder("\\Identite"));
  EXPECT_FALSE(emptyFolder("\\Missing"));
  EXPECT_EQ(get("Identite"), "a file in the way");
  EXPECT_EQ(get("other.fic"), "kept");
}

TEST_F(Folders, ListGivesTheFileNamesSorted) {
  put("P/b.fic", "");
  put("P/Généa.fic", "");
  put("P/a.fic", "");
  put("P/Sub/c.fic", "");
  EXPECT_EQ(listFiles("P"), (std::vector<std::string>{"Généa.fic", "a.fic", "b.fic"}));
  EXPECT_TRUE(listFiles("Missing").empty());
}
