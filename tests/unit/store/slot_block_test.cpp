#include "store/slot_block.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "store/files.h"
#include "tests/unit/support/committed.h"
#include "temp_root.h"
#include "tests/unit/support/slot_peek.h"

using namespace store;
using store_test::TempRoot;

namespace {

struct BlockCase {
  const char* name;
  std::string bytes;
  std::size_t slotLength;
  std::int32_t first;
  std::int32_t count;
  std::int32_t asked;
  std::string slot;  // what slot `asked` reads ("" when the block does not hold it)
};

}  // namespace

TEST(SlotBlock, ASlotIsFoundByItsNumberInTheFile) {
  const BlockCase cases[] = {
      {"first slot", "aaabbbccc", 3, 1, 3, 1, "aaa"},
      {"last slot", "aaabbbccc", 3, 1, 3, 3, "ccc"},
      {"block read from slot 5", "aaabbbccc", 3, 5, 3, 6, "bbb"},
      {"before the block", "aaabbbccc", 3, 5, 3, 4, ""},
      {"after the block", "aaabbbccc", 3, 1, 3, 4, ""},
      {"slot zero", "aaabbbccc", 3, 1, 3, 0, ""},
      {"incomplete tail is no slot", "aaabbbcc", 3, 1, 2, 3, ""},
      {"empty block", "", 3, 1, 0, 1, ""},
      {"no slot length", "aaa", 0, 1, 0, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SlotBytes bytes = test::slotBytes(c.bytes);
    const SlotBlock block(bytes, c.slotLength, c.first);
    EXPECT_EQ(block.count(), c.count);
    EXPECT_EQ(block.holds(c.asked), !c.slot.empty());
    EXPECT_EQ(test::peek(block.slot(c.asked)), c.slot);
  }
}

TEST(SlotBlock, AnEmptyViewHoldsNothing) {
  const SlotBlock block;
  EXPECT_EQ(block.count(), 0);
  EXPECT_FALSE(block.holds(1));
  EXPECT_TRUE(block.slot(1).empty());
}

using SlotBlockOfFile = TempRoot;

TEST_F(SlotBlockOfFile, TheSlotsOfABlockAreTheSlotsTheFileReads) {
  SlotFile file("Blocks.fic", 4);
  ASSERT_TRUE(committedWrite(file, 1, "one!"));
  ASSERT_TRUE(committedWrite(file, 2, "two!"));
  ASSERT_TRUE(committedWrite(file, 4, "four"));  // slot 3 never written: zeros
  const SlotBytes bytes = file.readBlock(2, 3);
  const SlotBlock block(bytes, file.slotLength(), 2);
  EXPECT_EQ(block.count(), 3);
  for (std::int32_t n = 2; n <= 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(test::peek(block.slot(n)), test::peek(file.read(n)));
  }
  EXPECT_FALSE(block.holds(1));
  EXPECT_FALSE(block.holds(5));
}

// Slots kept stay whole however they are passed on: a copy holds its own bytes, a move leaves its
// source empty, and appends past the room held keep the bytes already there.
TEST(SlotBytesKept, CopiesMovesAndAppendsKeepEveryByte) {
  SlotBytes kept = test::slotBytes("aaaa");
  SlotBytes copy = kept;
  kept.append(test::slotOf("bbbb"));
  EXPECT_EQ(test::peek(copy), "aaaa");
  EXPECT_EQ(test::peek(kept), "aaaabbbb");

  // Many appends, the room growing many times over.
  std::string expected = "aaaabbbb";
  for (char c = 'c'; c <= 'z'; ++c) {
    const std::string slot(37, c);
    kept.append(test::slotOf(slot));
    expected += slot;
  }
  EXPECT_EQ(test::peek(kept), expected);

  // A copy over bytes held already, longer or shorter, holds exactly the copied ones.
  copy = kept;
  EXPECT_EQ(test::peek(copy), expected);
  copy = test::slotBytes("xy");
  EXPECT_EQ(test::peek(copy), "xy");
  EXPECT_TRUE(copy == std::string_view("xy"));

  SlotBytes moved = std::move(kept);
  EXPECT_EQ(test::peek(moved), expected);
  EXPECT_TRUE(kept.empty());  // NOLINT(bugprone-use-after-move): a moved-from block holds nothing
  kept.append(test::slotOf("q"));
  EXPECT_EQ(test::peek(kept), "q");

  // Emptied, then filled again from its own room.
  moved.clear();
  EXPECT_TRUE(moved.empty());
  moved.append(test::slotOf("new"));
  EXPECT_EQ(test::peek(moved), "new");

  EXPECT_EQ(test::peek(SlotBytes::zeros(5)), std::string(5, '\0'));
  EXPECT_TRUE(SlotBytes().empty());
  EXPECT_TRUE(SlotBytes() == SlotBytes::zeros(0));
}
