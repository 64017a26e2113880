// A save that fails part-way: its earlier writes are put back, and the failure it says is the write
// that failed, even when a put-back fails after it.
#include "store/save_undo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "store/files.h"
#include "tests/unit/store/temp_root.h"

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

}  // namespace
