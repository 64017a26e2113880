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
  put("Identite/R.fic",
      "aaaa"
      "bbbb"
      "cccc");
  store::SlotFile file("Identite/R.fic", 4);
  store::Commit commit(store::SaveWords("un essai"));
  ASSERT_TRUE(commit.writeSlots(file, {{3, test::slotBytes("XY")}, {1, test::slotBytes("ZZZZ")}}));
  ASSERT_TRUE(commit.writeSlots(file, std::vector<std::pair<std::int32_t, store::SlotBytes>>{}));
  ASSERT_TRUE(commit.finish());
  EXPECT_EQ(get("Identite/R.fic"),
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
  store::SlotFile file("Identite/R.fic", 4);
  struct Case {
    const char* what;
    std::int32_t last;
    int writeFailing;  // 0: none
    int error;
  };
  for (const Case& c : {Case{"slot 0", 0, 0, EINVAL}, Case{"second write fails", 2, 3, ENOSPC}}) {
    SCOPED_TRACE(c.what);
    put("Identite/R.fic", before);
    store::Commit commit(store::SaveWords("un essai"));
    if (c.writeFailing) store::injectFault(store::Fault::Write, c.writeFailing, c.error);
    const auto written =
        commit.writeSlots(file, {{1, test::slotBytes("1111")}, {c.last, test::slotBytes("2222")}});
    store::clearFault();
    EXPECT_EQ(written.error(), c.error);
    EXPECT_EQ(written.file(), "Identite/R.fic");
    EXPECT_EQ(get("Identite/R.fic"), before);
  }
}

// Records beyond the counter, the torn last one included, are marked deleted at their key; the
// counted ones and those already marked stay as they are.
TEST_F(SlotBatch, UncountedRecordsAreMarkedDeletedBeforeAnAppendCountsThem) {
  put("Identite/C.fic", "1\r\n");
  put("Identite/R.fic",
      "k1aa"
      "k2bb"
      "x@@@"
      "k4");
  store::SlotFile file("Identite/R.fic", 4);
  const auto retire = [&] {
    store::Commit commit(store::SaveWords("un essai"));
    return store::retireUncounted(commit, file, "Identite/C.fic", 1).ok() && commit.finish().ok();
  };
  ASSERT_TRUE(retire());
  EXPECT_EQ(get("Identite/R.fic"),
            "k1aa"
            "k@@@"
            "x@@@"
            "k@@@");
  put("Identite/C.fic", "4\r\n");
  put("Identite/R.fic",
      "k1aa"
      "k2bb");
  ASSERT_TRUE(retire());  // nothing beyond the counter
  EXPECT_EQ(get("Identite/R.fic"),
            "k1aa"
            "k2bb");
}

}  // namespace
