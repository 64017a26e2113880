// Several slots of a file rewritten together: all of them, or none when one cannot be.
#include <gtest/gtest.h>

#include "store/slot_batch.h"
#include "tests/unit/support/temp_root.h"

namespace {

using SlotBatch = TempRoot;

TEST_F(SlotBatch, RewritesThePrefixOfEachSlotInPlace) {
  put("Data/R.fic", "aaaa" "bbbb" "cccc");
  store::SlotFile file("Data/R.fic", 4);
  ASSERT_TRUE(store::rewriteSlots(file, {{3, "XY"}, {1, "ZZZZZZ"}}).ok());
  EXPECT_EQ(get("Data/R.fic"), "ZZZZ" "bbbb" "XYcc");
  EXPECT_TRUE(store::rewriteSlots(file, {}).ok());
}

TEST_F(SlotBatch, ASlotTheFileDoesNotHoldPutsTheOthersBack) {
  put("Data/R.fic", "aaaa" "bbbb" "cc");
  store::SlotFile file("Data/R.fic", 4);
  for (std::int32_t bad : {0, 3, 4}) {
    const auto written = store::rewriteSlots(file, {{1, "1111"}, {2, "2222"}, {bad, "9999"}});
    EXPECT_FALSE(written.ok()) << bad;
    EXPECT_EQ(written.file(), "Data/R.fic");
    EXPECT_EQ(get("Data/R.fic"), "aaaa" "bbbb" "cc") << bad;
  }
}

TEST_F(SlotBatch, AFailingWriteIsSaidAndLosesNothing) {
  put("Data/R.fic", "aaaa" "bbbb");
  store::SlotFile file("Data/R.fic", 4);
  store::injectFault(store::Fault::Write, 2, ENOSPC);
  const auto written = store::rewriteSlots(file, {{1, "1111"}, {2, "2222"}});
  store::clearFault();
  EXPECT_EQ(written.error(), ENOSPC);
  EXPECT_EQ(get("Data/R.fic"), "aaaa" "bbbb");
}

}  // namespace
