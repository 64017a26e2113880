// The journal through the disk's own failures: a block it cannot read, a sector it spoils while
// writing the count or the done mark, a flush of the mark it does not confirm, a name it does not
// remove; and another copy of the program taking the journal back while a save runs.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "store/commit.h"
#include "store/files.h"
#include "store/journal.h"
#include "tests/unit/store/temp_root.h"

namespace {

namespace fs = std::filesystem;
using store::Commit;
using store::JournalRepair;
using store::SlotFile;
using store::WriteResult;
using Files = std::map<std::string, std::string>;
using Kind = Commit::Step::Kind;
using Outcome = JournalRepair::Outcome;
constexpr const char* kNonce = "0123456789abcdef";
const std::string kJournal = store::journalName(kNonce);
constexpr const char* kCounter = "Identite/NbB.fic";

SlotFile slots() { return SlotFile("Identite/A.fic", 4); }

class JournalDiskTest : public store_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    put("Identite/A.fic", "aaaabbbb");
    put(kCounter, "2\r\n");
  }
  void TearDown() override {
    store::clearFault();
    store::journal::forgetUnconfirmed();
    store::tellUnsureSavesThrough(nullptr);
    TempRoot::TearDown();
  }
  // A save of a slot and its counter.
  static WriteResult save() {
    Commit c(store::SaveWords("la pesée de Belle"));
    if (!c) return c.refusal();
    if (WriteResult w = c.write(slots(), 1, "XXXX"); !w) return w;
    if (WriteResult w = c.writeCounter(kCounter, 3); !w) return w;
    return c.finish();
  }
  // A journal left by a save stopped after it wrote A's first slot.
  std::string leftJournal() {
    return store::journal::encode(std::vector<Commit::Step>{{Kind::Note, "", true, 0, "la pesée de Belle"},
                                                            {Kind::Bytes, "Identite/A.fic", true, 0, "aaaa"}},
                                  kNonce);
  }
};

// A block of the journal the disk cannot read (its first, or one of its pieces, read short before
// it) is never read as fewer bytes: the journal is refused, set aside, and said as unread.
TEST_F(JournalDiskTest, AJournalTheDiskCannotReadIsRefusedNeverReadAsFewerBytes) {
  const Files before = files();
  for (const std::uint64_t block : {0u, 2u}) {
    SCOPED_TRACE("block " + std::to_string(block));
    restore(before);
    put("Identite/A.fic", "XXXXbbbb");  // the save's write, made
    const std::string journal = leftJournal();
    put(kJournal, journal);
    for (std::uint64_t b = block * 4096 / store::BadBlockBytes; b < (block + 1) * 4096 / store::BadBlockBytes;
         ++b)
      store::injectBadBlock(kJournal, b);
    const JournalRepair r = store::repairJournal();
    store::clearFault();
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_EQ(r.doubt, JournalRepair::Doubt::NotRead);
    EXPECT_EQ(r.unread.error(), EIO);
    EXPECT_EQ(get(r.keptAs), journal);
    EXPECT_TRUE(store::journalsLeft().empty());
    EXPECT_EQ(get("Identite/A.fic"), "XXXXbbbb");  // nothing applied
  }
}

// A piece the disk cannot read is not needed where the head and the mark alone say the journal
// guards nothing: counting no piece (its save stopped before its first data write), it is
// cancelled; marked done (its save made), it goes unsaid. Neither is refused, and nothing is
// applied to the data.
TEST_F(JournalDiskTest, APieceTheDiskCannotReadIsNotNeededWhereTheHeadSaysTheJournalGuardsNothing) {
  const Files before = files();
  struct Case {
    const char* what;
    std::string journal;
    Outcome outcome;
  };
  const std::string counted = leftJournal();
  const Case cases[] = {
      {"no piece counted", store::journal::withCount(counted, kNonce, 0), Outcome::Cancelled},
      {"marked done", store::journal::withMark(counted, kNonce, store::journal::kDone), Outcome::None},
      {"a piece counted", counted, Outcome::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restore(before);
    put(kJournal, c.journal);
    store::injectBadBlock(kJournal, store::journal::kPiecesAt / store::BadBlockBytes);
    const JournalRepair r = store::repairJournal();
    store::clearFault();
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(get("Identite/A.fic"), "aaaabbbb");
    if (c.outcome == Outcome::Refused) {
      EXPECT_EQ(r.doubt, JournalRepair::Doubt::NotRead);
      EXPECT_EQ(get(r.keptAs), c.journal);
    } else {
      EXPECT_FALSE(exists(kJournal));
    }
  }
}

// The count and the done mark are rewritten in place, each in a sector of its own: a disk that
// spoils the whole sector it was writing (zeros, noise, or two bytes past the write) leaves the
// save as before it when the count was being written, and made, unsaid, when the mark was.
TEST_F(JournalDiskTest, ASpoiledSectorOfTheCountOrTheMarkLeavesTheSaveWhole) {
  const Files before = files();
  store::clearFault();
  ASSERT_TRUE(save());
  const int steps = store::operationCounts().steps();
  const Files after = files();
  // The journal's first write, its count, A, the counter; then the mark, then its removal.
  struct Case {
    const char* what;
    int step;
    const Files* left;
  };
  const Case cases[] = {{"the count", 2, &before}, {"the done mark", steps - 1, &after}};
  const std::pair<store::CutModel, const char*> disks[] = {
      {store::CutModel::TornSectorZeros, "zeros"},
      {store::CutModel::TornSectorNoise, "noise"},
      {store::CutModel::TornSectorTwoBytes, "two bytes"},
  };
  for (const Case& c : cases)
    for (const auto& [model, spoiled] : disks) {
      SCOPED_TRACE(std::string(c.what) + ", " + spoiled);
      restore(before);
      store::injectCut(c.step, EIO, model);
      (void)save();
      store::clearFault();
      store::journal::forgetUnconfirmed();  // the program stopped with the power
      const JournalRepair r = store::repairJournal();
      EXPECT_NE(r.outcome, Outcome::Refused);
      // A save made is never said cancelled.
      if (c.left == &after) {
        EXPECT_EQ(r.outcome, Outcome::None);
      }
      EXPECT_EQ(files(), *c.left);
    }
}

// The done mark's flush fails: the save is made and said unsure, and its journal stays under its
// name. The next save, a lone one too, writes the mark again and flushes it before anything else
// (refused when that flush fails again), then removes it: brought back by a power cut, the journal
// puts nothing back over that later save.
TEST_F(JournalDiskTest, ADoneMarkNotConfirmedIsWrittenAgainBeforeTheNextSave) {
  static std::vector<WriteResult> told;
  told.clear();
  store::tellUnsureSavesThrough([](const WriteResult& w) { told.push_back(w); });
  store::clearFault();
  ASSERT_TRUE(save());
  const int syncs = store::operationCounts().syncs;  // the mark's is the last
  put("Identite/A.fic", "aaaabbbb");
  put(kCounter, "2\r\n");
  store::injectFault(store::Fault::Sync, syncs, EIO);
  ASSERT_TRUE(save());
  store::clearFault();
  ASSERT_EQ(told.size(), 1u);
  const std::vector<std::string> left = store::journalsLeft();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(told[0].file(), left[0]);
  const std::string journal = get(left[0]);  // as the disk may hold it once its mark is flushed
  // Its flush failing again: the lone save refused, nothing written.
  store::injectFault(store::Fault::Sync, 1, EIO);
  const WriteResult refused = store::writeCounter(kCounter, 9);
  store::clearFault();
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.file(), left[0]);
  EXPECT_EQ(get(kCounter), "3\r\n");
  // Then it holds: the mark first, then the save's own file and folder.
  ASSERT_TRUE(store::writeCounter(kCounter, 9));
  EXPECT_EQ(store::operationCounts().syncs, 3);
  EXPECT_TRUE(store::journalsLeft().empty());
  // The power cut: the journal's removal lost, the journal back as flushed.
  put(left[0], journal);
  EXPECT_EQ(store::repairJournal().outcome, Outcome::None);
  EXPECT_EQ(get(kCounter), "9\r\n");
  EXPECT_EQ(get("Identite/A.fic"), "XXXXbbbb");
  EXPECT_TRUE(store::journalsLeft().empty());
}

// The start's put-back made whole is said taken back, whatever its mark's flush did: the journal
// then stays for the next save to mark again first. A done journal whose name cannot be removed
// guards nothing: no word, no save refused.
TEST_F(JournalDiskTest, TheStartSaysWhatItDidWhateverTheDiskConfirms) {
  put("Identite/A.fic", "XXXXbbbb");
  put(kJournal, leftJournal());
  // The root once the journal is taken, A, its folder and the root; then the mark.
  store::injectFault(store::Fault::Sync, 5, EIO);
  JournalRepair r = store::repairJournal();
  store::clearFault();
  EXPECT_EQ(r.outcome, Outcome::TakenBack);
  EXPECT_EQ(r.what, "la pesée de Belle");
  EXPECT_TRUE(r.markUnconfirmed);
  EXPECT_EQ(get("Identite/A.fic"), "aaaabbbb");
  EXPECT_EQ(store::journalsLeft().size(), 1u);
  {
    Commit c(store::SaveWords("la suivante"));
    ASSERT_TRUE(c);  // the mark written again, the journal gone
    EXPECT_TRUE(store::journalsLeft().empty());
  }
  // Done, its name not removed (the finished save's, then the start's).
  store::injectFault(store::Fault::Remove, 1, EACCES);
  ASSERT_TRUE(save());
  store::clearFault();
  ASSERT_EQ(store::journalsLeft().size(), 1u);
  store::injectFault(store::Fault::Remove, 1, EACCES);
  r = store::repairJournal();
  store::clearFault();
  EXPECT_EQ(r.outcome, Outcome::None);
  EXPECT_EQ(store::journalsLeft().size(), 1u);
  {
    Commit c(store::SaveWords("encore une"));
    EXPECT_TRUE(c);
    EXPECT_TRUE(c.write(slots(), 2, "YYYY"));
    EXPECT_TRUE(c.finish());
  }
  EXPECT_EQ(get("Identite/A.fic"), "XXXXYYYY");
  EXPECT_TRUE(store::journalsLeft().empty());
}

// Another copy of the program (a folder whose lock the file system refuses) takes the journal for
// itself before it puts anything back: a write of the open save, kept ahead, finds its journal
// gone and is refused, even while that put-back has not finished.
TEST_F(JournalDiskTest, AnotherCopysPutBackTakesTheJournalBeforeAnyStep) {
  Commit c(store::SaveWords("deux fiches"));
  c.keepAhead(slots(), {1, 2});
  ASSERT_TRUE(c.write(slots(), 1, "XXXX"));
  store::injectFault(store::Fault::Write, 1, EIO);  // the other copy's put-back stops at its first write
  EXPECT_EQ(store::repairJournal().outcome, Outcome::Failed);
  store::clearFault();
  EXPECT_EQ(c.write(slots(), 2, "YYYY").error(), store::JournalGoneError);
  EXPECT_EQ(get("Identite/A.fic"), "XXXXbbbb");
  EXPECT_FALSE(c.putBackFailed());
  // That copy's next start puts the save back whole.
  EXPECT_EQ(store::repairJournal().outcome, Outcome::TakenBack);
  EXPECT_EQ(get("Identite/A.fic"), "aaaabbbb");
  EXPECT_TRUE(store::journalsLeft().empty());
}

}  // namespace
