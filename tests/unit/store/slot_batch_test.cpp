// Several slots of a file rewritten by one save: all of them, or none when one cannot be; and the
// records an interrupted save left beyond their counter, marked deleted by the next append's save.
#include <gtest/gtest.h>

#include "store/commit.h"
#include "store/slot_batch.h"
#include "tests/unit/support/slot_peek.h"
#include "tests/unit/support/temp_root.h"

namespace {

using SlotBatch = TempRoot;

TEST_F(SlotBatch, RewritesThePrefixOfEachSlotInPlace) {
  put("Data/R.fic",
      "aaaa"
      "bbbb"
      "cccc");
  store::SlotFile file("Data/R.fic", 4);
  store::Commit commit;
  ASSERT_TRUE(commit.writeSlots(file, {{3, test::slotBytes("XY")}, {1, test::slotBytes("ZZZZZZ")}}));
  ASSERT_TRUE(commit.writeSlots(file, {}));
  ASSERT_TRUE(commit.finish());
  EXPECT_EQ(get("Data/R.fic"),
            "ZZZZ"
            "bbbb"
            "XYcc");
}

// A slot that is none, or a write that fails part-way: the slots written before it get their old
// bytes back and the failure names the file.
TEST_F(SlotBatch, AFailedSlotPutsTheOthersBack) {
  const std::string before =
      "aaaa"
      "bbbb"
      "cc";
  store::SlotFile file("Data/R.fic", 4);
  struct Case {
    const char* what;
    std::int32_t last;
    int writeFailing;  // 0: none
    int error;
  };
  for (const Case& c : {Case{"slot 0", 0, 0, EINVAL}, Case{"second write fails", 2, 3, ENOSPC}}) {
    SCOPED_TRACE(c.what);
    put("Data/R.fic", before);
    store::Commit commit;
    if (c.writeFailing) store::injectFault(store::Fault::Write, c.writeFailing, c.error);
    const auto written =
        commit.writeSlots(file, {{1, test::slotBytes("1111")}, {c.last, test::slotBytes("2222")}});
    store::clearFault();
    EXPECT_EQ(written.error(), c.error);
    EXPECT_EQ(written.file(), "Data/R.fic");
    EXPECT_EQ(get("Data/R.fic"), before);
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
  const auto retire = [&] {
    store::Commit commit;
    return store::retireUncounted(commit, file, "Data/C.fic", 1).ok() && commit.finish().ok();
  };
  ASSERT_TRUE(retire());
  EXPECT_EQ(get("Data/R.fic"),
            "k1aa"
            "k@@@"
            "x@@@"
            "k@@@");
  put("Data/C.fic", "4\r\n");
  put("Data/R.fic",
      "k1aa"
      "k2bb");
  ASSERT_TRUE(retire());  // nothing beyond the counter
  EXPECT_EQ(get("Data/R.fic"),
            "k1aa"
            "k2bb");
}

}  // namespace
