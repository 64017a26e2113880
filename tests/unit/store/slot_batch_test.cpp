// Several slots of a file rewritten together: all of them, or none when one cannot be.
#include <gtest/gtest.h>

#include "store/slot_batch.h"
#include "tests/unit/support/temp_root.h"

namespace {

using SlotBatch = TempRoot;

TEST_F(SlotBatch, RewritesThePrefixOfEachSlotInPlace) {
  put("Data/R.fic",
      "aaaa"
      "bbbb"
      "cccc");
  store::SlotFile file("Data/R.fic", 4);
  ASSERT_TRUE(store::rewriteSlots(file, {{3, "XY"}, {1, "ZZZZZZ"}}).ok());
  EXPECT_EQ(get("Data/R.fic"),
            "ZZZZ"
            "bbbb"
            "XYcc");
  EXPECT_TRUE(store::rewriteSlots(file, std::vector<std::pair<std::int32_t, std::string>>{}).ok());
}

TEST_F(SlotBatch, ASlotTheFileDoesNotHoldPutsTheOthersBack) {
  put("Data/R.fic",
      "aaaa"
      "bbbb"
      "cc");
  store::SlotFile file("Data/R.fic", 4);
  for (std::int32_t bad : {0, 3, 4}) {
    const auto written = store::rewriteSlots(file, {{1, "1111"}, {2, "2222"}, {bad, "9999"}});
    EXPECT_FALSE(written.ok()) << bad;
    EXPECT_EQ(written.file(), "Data/R.fic");
    EXPECT_EQ(get("Data/R.fic"),
              "aaaa"
              "bbbb"
              "cc")
        << bad;
  }
}

// Records beyond the counter, the torn last one included, are marked deleted at their key; the
// counted ones and those already marked stay as they are.
TEST_F(SlotBatch, UncountedRecordsAreMarkedDeletedBeforeAnAppendCountsThem) {
  put("Data/C.fic", "1\r\n");
  put("Data/R.fic",
      "k1aa"
      "k2bb"
      "x@@@"
      "k4");
  store::SlotFile file("Data/R.fic", 4);
  ASSERT_TRUE(store::retireUncounted(file, "Data/C.fic", 1).ok());
  EXPECT_EQ(get("Data/R.fic"),
            "k1aa"
            "k@@@"
            "x@@@"
            "k@@@");
  put("Data/C.fic", "4\r\n");
  put("Data/R.fic",
      "k1aa"
      "k2bb");
  ASSERT_TRUE(store::retireUncounted(file, "Data/C.fic", 1).ok());  // nothing beyond the counter
  EXPECT_EQ(get("Data/R.fic"),
            "k1aa"
            "k2bb");
}

TEST_F(SlotBatch, AFailingWriteIsSaidAndLosesNothing) {
  put("Data/R.fic",
      "aaaa"
      "bbbb");
  store::SlotFile file("Data/R.fic", 4);
  store::injectFault(store::Fault::Write, 2, ENOSPC);
  const auto written = store::rewriteSlots(file, {{1, "1111"}, {2, "2222"}});
  store::clearFault();
  EXPECT_EQ(written.error(), ENOSPC);
  EXPECT_EQ(get("Data/R.fic"),
            "aaaa"
            "bbbb");
}

}  // namespace
