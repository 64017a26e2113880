// A save that fails part-way: its earlier writes are put back, and the failure it says is the write
// that failed, even when a put-back fails after it. A save journaled on disk is put back from its
// journal alone, as the next start does after a power cut.
#include "store/save_undo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>

#include "store/files.h"
#include "tests/unit/store/temp_root.h"
#include "tests/unit/support/slot_peek.h"

namespace {

using store::SlotFile;
using store::Undo;
using store::WriteResult;

class SaveUndo : public store_test::TempRoot {};

TEST_F(SaveUndo, AFailedSaveSaysItsOwnFailureWhetherOrNotThePutBackGoesThrough) {
  struct Case {
    const char* what;
    bool putBackFails;
  };
  const Case cases[] = {{"the put-back goes through", false}, {"the put-back fails too", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    put("A.fic", "aaaabbbb");
    put("B.fic", "xxxx");
    put("B.cpt", "1\r\n");
    const auto before = files();
    SlotFile a("A.fic", 4), b("B.fic", 4);
    Undo undo;
    undo.keep(a, 2);
    ASSERT_TRUE(a.write(2, "cccc"));
    undo.keepAppend(b, "B.cpt");
    ASSERT_TRUE(b.write(2, "yyyy"));
    ASSERT_TRUE(store::writeCounter("B.cpt", 2));

    const WriteResult failure = WriteResult::failure("C.fic", ENOSPC);  // the write after them
    if (c.putBackFails) store::injectFault(store::Fault::Write, 1, EIO);
    const WriteResult said = undo.putBackAfter(failure);
    store::clearFault();
    EXPECT_EQ(said.file(), "C.fic");
    EXPECT_EQ(said.error(), ENOSPC);
    if (!c.putBackFails) {
      EXPECT_EQ(files(), before);
    }
  }
}

// Each step is in the journal before the write it precedes: read back from the file alone, the
// steps put every file back as it was, made twice as well as once; a journal cut short or
// damaged is no journal.
TEST_F(SaveUndo, AJournalPutsTheFilesBackFromTheDiskAlone) {
  put("A.fic", "aaaabbbb");
  put("B.fic", "xxxx");
  put("B.cpt", "1\r\n");
  put("L.fic", std::string("tag1\0\0", 6));
  const auto before = files();
  SlotFile a("A.fic", 4), b("B.fic", 4), c("C.fic", 4);
  Undo undo;
  undo.journalInto("S.jnl", "HEAD 1\r\n");
  ASSERT_TRUE(undo.keep(a, 2));
  ASSERT_EQ(get("S.jnl").substr(0, 8), "HEAD 1\r\n");
  ASSERT_TRUE(a.write(2, "cccc"));
  ASSERT_TRUE(undo.keepSlots(a, {{1, test::slotBytes("aaaa")}}));
  ASSERT_TRUE(a.write(1, "dddd"));
  ASSERT_TRUE(undo.keepAppend(b, "B.cpt"));
  ASSERT_TRUE(b.write(2, "yyyy"));
  ASSERT_TRUE(store::writeCounter("B.cpt", 2));
  ASSERT_TRUE(undo.keepAppend(c, "C.cpt"));  // a file and a counter the save creates
  ASSERT_TRUE(c.write(1, "zzzz"));
  ASSERT_TRUE(store::writeCounter("C.cpt", 1));
  ASSERT_TRUE(undo.keepFile("L.fic"));
  ASSERT_TRUE(store::replaceFile("L.fic", ""));

  const std::string journal = get("S.jnl").substr(8);
  for (int times = 1; times <= 2; ++times) {
    std::optional<Undo> read = Undo::decode(journal);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->putBack());
    auto now = files();
    now.erase("S.jnl");
    EXPECT_EQ(now, before) << times;
  }
  EXPECT_FALSE(Undo::decode(journal.substr(0, journal.size() - 1)).has_value());
  std::string damaged = journal;
  damaged[0] = 'X';
  EXPECT_FALSE(Undo::decode(damaged).has_value());
  EXPECT_TRUE(Undo::decode("").has_value());  // nothing kept
}

// A step whose journal cannot be written says so: the write it precedes is not to be made.
TEST_F(SaveUndo, AKeepWhoseJournalFailsSaysWhy) {
  put("A.fic", "aaaa");
  Undo undo;
  undo.journalInto("S.jnl", "HEAD\r\n");
  store::injectFault(store::Fault::Write, 1, ENOSPC);
  EXPECT_FALSE(undo.keep(SlotFile("A.fic", 4), 1));
  store::clearFault();
  EXPECT_EQ(undo.journalFailure().error(), ENOSPC);
  EXPECT_FALSE(exists("S.jnl"));
}

}  // namespace
