// A save through store::Commit is whole or not at all: a failed write puts every file back, a
// power cut at any write (and at any write of the repair) is taken back at the next start, a
// journal left by a failed put-back is never overwritten, a journal is played up to its first piece
// that is not whole, and a journal that names anything but a file of the data folder is refused
// whole and kept aside.
#include "store/commit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iostream>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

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
constexpr const char* kNonce = "0123456789abcdef";
// The name of a journal of kNonce.
const std::string kJournal = store::journalName(kNonce);

// Made for each use: a SlotFile finds its file under the data root of the moment.
SlotFile file(const char* name) { return SlotFile(std::string("Identite/") + name + ".fic", 4); }
constexpr const char* kCounter = "Identite/NbB.fic";

// A save touching every kind of write: a slot rewritten, three records appended and counted, a
// torn last slot rewritten, a file created, one cut short, one removed, a value line replaced.
WriteResult save(Commit& c) {
  if (WriteResult w = c.write(file("A"), 1, "AAAA"); !w) return w;
  for (const char* r : {"b2b2", "b3b3", "b4b4"})
    if (WriteResult w = c.write(file("B"), file("B").slotCount() + 1, r); !w) return w;
  if (WriteResult w = c.writeCounter(kCounter, 4); !w) return w;
  if (WriteResult w = c.write(file("A"), 2, "CC"); !w) return w;
  if (WriteResult w = c.write(file("Z"), 2, "zzzz"); !w) return w;
  if (WriteResult w = c.cut(file("C"), 1); !w) return w;
  if (WriteResult w = c.removeFile("Identite/G.fic"); !w) return w;
  if (WriteResult w = c.writeValues("ExplAdmin.fic", {store::Value::string("Ferme")}); !w) return w;
  return c.finish();
}

class CommitTest : public store_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    fill();
  }
  void TearDown() override {
    store::clearFault();
    TempRoot::TearDown();
  }
  void fill() {
    put("Identite/A.fic", "aaaabb");  // slot 2 cut short
    put("Identite/B.fic", "b1b1");
    put(kCounter, "1\r\n");
    put("Identite/C.fic", "c1c1c2c2");
    put("Identite/G.fic", "gone");
    put("ExplAdmin.fic", "\"Old\"\r\n");
  }
  // The folder as the next start sees it: what a cut replace left beside its file is removed.
  Files seen() {
    (void)store::removeInterruptedTemporaries();
    return files();
  }
  Files afterSave() {
    const Files before = files();
    Commit c(store::SaveWords("un essai"));
    EXPECT_TRUE(save(c));
    Files after = files();
    restore(before);
    return after;
  }
};

TEST_F(CommitTest, AFinishedSaveWritesEveryFileAndLeavesNoJournal) {
  const Files after = afterSave();
  EXPECT_EQ(after.at("Identite/A.fic"), std::string("AAAACC\0\0", 8));  // a torn slot written whole
  EXPECT_EQ(after.at("Identite/B.fic"), "b1b1b2b2b3b3b4b4");
  EXPECT_EQ(after.at(kCounter), "4\r\n");
  EXPECT_EQ(after.at("Identite/Z.fic"), std::string("\0\0\0\0zzzz", 8));
  EXPECT_EQ(after.at("Identite/C.fic"), "c1c1");
  EXPECT_EQ(after.count("Identite/G.fic"), 0u);
  for (const auto& [name, bytes] : after) EXPECT_FALSE(store::isJournalName(name)) << name;
}

// A write that fails, a sync at the end that fails, a save given up before finish(): every file
// is as before and no journal is left.
TEST_F(CommitTest, AFailedOrAbandonedSaveLeavesEveryFileAsBefore) {
  const Files before = files();
  {
    Commit count(store::SaveWords("un essai"));
    ASSERT_TRUE(save(count));
  }
  const store::OperationCounts ops = store::operationCounts();
  restore(before);
  for (const store::Fault fault : {store::Fault::Write, store::Fault::Sync, store::Fault::Rename}) {
    const int kinds = fault == store::Fault::Write  ? ops.writes
                      : fault == store::Fault::Sync ? ops.syncs
                                                    : ops.renames;
    for (int n = 1; n <= kinds; ++n) {
      SCOPED_TRACE(std::to_string(static_cast<int>(fault)) + " #" + std::to_string(n));
      restore(before);
      store::injectFault(fault, n, ENOSPC);
      Commit c(store::SaveWords("un essai"));
      const WriteResult w = save(c);
      store::clearFault();
      if (w) continue;  // a sync the save does not wait on (a folder's)
      EXPECT_EQ(w.error(), ENOSPC);
      EXPECT_FALSE(c.putBackFailed());
      EXPECT_EQ(files(), before);
    }
  }
  restore(before);
  {
    Commit abandoned(store::SaveWords("un essai"));
    ASSERT_TRUE(abandoned.write(file("A"), 1, "XXXX"));
    ASSERT_TRUE(abandoned.writeCounter(kCounter, 9));
  }
  EXPECT_EQ(files(), before);
}

// A power cut after any write of the save, and again after any write of the repair: the repair
// made at the next start leaves the folder as before the save or as after it, never between.
TEST_F(CommitTest, ACutAtAnyWriteOfTheSaveOrOfItsRepairIsTakenBackWhole) {
  const Files before = files();
  const Files after = afterSave();
  store::clearFault();
  {
    Commit c(store::SaveWords("un essai"));
    ASSERT_TRUE(save(c));
  }
  const int steps = store::operationCounts().steps();
  restore(before);
  ASSERT_GT(steps, 8);
  int repairCuts = 0;
  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE("save cut after step " + std::to_string(n));
    restore(before);
    store::injectFault(store::Fault::Cut, n, EIO);
    {
      Commit c(store::SaveWords("un essai"));
      (void)save(c);
    }
    store::clearFault();
    const Files cut = files();
    // The repair itself cut after each of its writes, then started again.
    for (int m = 1;; ++m) {
      restore(cut);
      store::injectFault(store::Fault::Cut, m, EIO);
      (void)store::repairJournal();
      const bool repairDone = store::operationCounts().steps() < m;
      store::clearFault();
      const JournalRepair again = store::repairJournal();
      EXPECT_NE(again.outcome, JournalRepair::Outcome::Refused);
      const Files now = seen();
      EXPECT_TRUE(now == before || now == after) << "repair cut after step " << m;
      if (repairDone) break;
      ++repairCuts;
    }
  }
  EXPECT_GT(repairCuts, 0);
}

// The first save's write and put-back both fail (the disk is gone); the journal it leaves is
// taken back by the next save before that one writes: after the restart the counter counts the
// second save's record alone. While the left journal cannot be taken back, a save is refused
// and writes nothing.
TEST_F(CommitTest, ALeftJournalIsTakenBackBeforeTheNextSaveNeverOverwritten) {
  // The journal and its count, the record, the journal's next piece.
  store::injectFault(store::Fault::Cut, 4, EIO);
  {
    Commit first(store::SaveWords("un essai"));
    ASSERT_TRUE(first.write(file("B"), 2, "XXXX"));
    const WriteResult w = first.writeCounter(kCounter, 2);
    EXPECT_FALSE(w);
    EXPECT_TRUE(first.putBackFailed());
  }
  EXPECT_EQ(store::journalsLeft().size(), 1u);
  const Files left = files();
  {
    Commit refused(store::SaveWords("un essai"));  // the disk still takes nothing
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.refusal().error(), store::JournalLeftError);
    EXPECT_FALSE(refused.write(file("B"), 2, "YYYY"));
  }
  store::clearFault();
  EXPECT_EQ(files(), left);

  Commit second(store::SaveWords("un essai"));
  ASSERT_TRUE(second);
  ASSERT_TRUE(second.write(file("B"), store::nextRecordNo(kCounter, file("B")), "b2b2"));
  ASSERT_TRUE(second.writeCounter(kCounter, 2));
  ASSERT_TRUE(second.finish());
  EXPECT_EQ(store::repairJournal().outcome, JournalRepair::Outcome::None);
  EXPECT_EQ(store::readCounter(kCounter), 2);
  EXPECT_EQ(get("Identite/B.fic"), "b1b1b2b2");
}

// A file kept ahead that the save never wrote, in a folder that is not there: nothing in the way
// of putting the rest back.
TEST_F(CommitTest, AFileKeptAheadButNeverWrittenDoesNotStopThePutBack) {
  const Files before = files();
  {
    Commit c(store::SaveWords("un essai"));
    c.keepAhead(SlotFile("Sanitaire/Medic.fic", 4), {});
    c.keepAhead({"Sanitaire/CourMedic.fic"});
    ASSERT_TRUE(c.write(file("A"), 1, "XXXX"));
    store::injectFault(store::Fault::Write, 1, ENOSPC);
    EXPECT_FALSE(c.write(file("A"), 2, "YYYY"));
    store::clearFault();
    EXPECT_FALSE(c.putBackFailed());
  }
  EXPECT_EQ(files(), before);
}

TEST_F(CommitTest, OneSaveAtATime) {
  Commit outer(store::SaveWords("un essai"));
  ASSERT_TRUE(outer);
  {
    Commit inner(store::SaveWords("un essai"));
    EXPECT_FALSE(inner);
    EXPECT_FALSE(inner.write(file("A"), 1, "XXXX"));
  }
  EXPECT_EQ(get("Identite/A.fic"), "aaaabb");
  ASSERT_TRUE(outer.write(file("A"), 1, "OOOO"));
  ASSERT_TRUE(outer.finish());
  // Once made, the save writes nothing more (a write after it would be kept by no journal, and a
  // journal it left would take the made save back at the next start), and the next one may open
  // while it is still in scope.
  EXPECT_EQ(outer.write(file("A"), 1, "LATE").error(), EALREADY);
  EXPECT_EQ(outer.writeCounter(kCounter, 9).error(), EALREADY);
  EXPECT_EQ(outer.cut(file("C"), 0).error(), EALREADY);
  EXPECT_EQ(get("Identite/A.fic"), "OOOObb");
  EXPECT_EQ(get(kCounter), "1\r\n");
  EXPECT_TRUE(store::journalsLeft().empty());
  Commit next(store::SaveWords("un essai"));
  ASSERT_TRUE(next);
  ASSERT_TRUE(next.write(file("A"), 1, "NNNN"));
  ASSERT_TRUE(next.finish());
  EXPECT_EQ(get("Identite/A.fic"), "NNNNbb");
}

// Appending many records to one file costs the syncs of appending one.
TEST_F(CommitTest, TheSyncsOfASaveDoNotGrowWithItsRecords) {
  const auto syncsFor = [&](int records) {
    store::clearFault();
    Commit c(store::SaveWords("un essai"));
    for (int r = 0; r < records; ++r) EXPECT_TRUE(c.write(file("B"), file("B").slotCount() + 1, "bbbb"));
    EXPECT_TRUE(c.writeCounter(kCounter, file("B").slotCount()));
    EXPECT_TRUE(c.finish());
    return store::operationCounts().syncs;
  };
  EXPECT_EQ(syncsFor(40), syncsFor(1));
  put("Identite/NbC.fic", "0\r\n");
  // Each record counted as it is appended, in two files, their counters kept ahead: the counters
  // are synced once, at the end, whatever the number of records.
  const auto syncsCounting = [&](int records) {
    store::clearFault();
    Commit c(store::SaveWords("un essai"));
    c.keepAhead(file("B"), {});
    c.keepAhead(file("C"), {});
    c.keepAhead({kCounter, "Identite/NbC.fic"});
    for (int r = 0; r < records; ++r)
      for (const auto& [f, counter] :
           {std::pair{file("B"), kCounter}, std::pair{file("C"), "Identite/NbC.fic"}}) {
        const std::int32_t next = f.slotCount() + 1;
        EXPECT_TRUE(c.write(f, next, "rrrr"));
        EXPECT_TRUE(c.writeCounter(counter, next));
      }
    EXPECT_TRUE(c.finish());
    return store::operationCounts().syncs;
  };
  const int counting = syncsCounting(1);
  EXPECT_EQ(syncsCounting(40), counting);
  // The journal and its folder once, its count, the four files (rewritten in place: their folder's
  // names do not change), the journal marked done.
  EXPECT_EQ(counting, 2 + 1 + 4 + 1);
  // Rewriting slots kept ahead: one journal write for all of them.
  const auto syncsRewriting = [&](std::int32_t count) {
    put("Identite/B.fic", std::string(4 * 50, 'b'));
    store::clearFault();
    Commit c(store::SaveWords("un essai"));
    std::vector<std::int32_t> slots;
    for (std::int32_t s = 1; s <= count; ++s) slots.push_back(s);
    c.keepAhead(file("B"), slots);
    for (const std::int32_t s : slots) EXPECT_TRUE(c.write(file("B"), s, "RRRR"));
    EXPECT_TRUE(c.finish());
    return store::operationCounts().syncs;
  };
  EXPECT_EQ(syncsRewriting(50), syncsRewriting(1));
}

TEST_F(CommitTest, OnlyFilesOfTheDataFolderAreKept) {
  fs::create_directories(dir_ / "Identite" / "Sous");
  fs::create_symlink(dir_.parent_path(), dir_ / "Identite" / "Sortie.fic");
  const std::pair<const char*, bool> cases[] = {
      {"Identite/Identites.fic", true},
      {"Propos/Paramètres/Races.fic", true},
      {"Propos\\Animaux\\Boucles.fic", true},
      {"ExplAdmin.fic", true},
      {"../victime.fic", false},
      {"Identite/../../victime.fic", false},
      {"/tmp/victime.fic", false},
      {"\\victime.fic", false},
      {"C:/victime.fic", false},
      {"Identite/./A.fic", false},
      {"Identite//A.fic", false},
      {"Identite/A.txt", false},
      {"Identite/.A.fic.tmp12-3", false},
      {"Inconnu/A.fic", false},
      {"Identite/Sous/A.fic", false},
      {"Journal.jnl", false},
      {"Journal-0123456789abcdef.jnl", false},
      {"Identite/Sortie.fic", false},  // a link out of the folder
      {"", false},
      // The backup's command in each folder at the top of the tree, and the day notes.
      {"Identite/Sauve.bat", true},
      {"Propos/Sauve.bat", true},
      {"Sauve.bat", false},
      {"Propos/Animaux/Sauve.bat", false},
      {"Inconnu/Sauve.bat", false},
      {"Identite/Autre.bat", false},
      {"Agendas/20240305.rtf", true},
      {"Identite/20240305.rtf", false},
      {"Agendas/2024035.rtf", false},
      {"Agendas/2024030a.rtf", false},
      {"Agendas/note.rtf", false},
      {"Agendas/../../20240305.rtf", false},
  };
  for (const auto& [path, kept] : cases) EXPECT_EQ(store::isKeptFile(path), kept) << path;
}

// A journal that names a file outside the data folder, or one the program does not keep, or that
// cannot be read as a journal, is refused whole: nothing in it applied, nothing outside the folder
// touched, the journal kept aside under a name of its own (never over one kept earlier).
TEST_F(CommitTest, ADoubtfulJournalIsRefusedWholeAndKeptAside) {
  const fs::path data = dir_ / "ferme";
  const fs::path victim = dir_ / "victime.fic";
  const auto journalNaming = [](const std::string& file) {
    const std::vector<Commit::Step> steps = {{Kind::Whole, "Identite/A.fic", true, 0, "PUT BACK"},
                                             {Kind::Whole, file, true, 0, "OVERWRITTEN"}};
    return store::journal::encode(steps, kNonce);
  };
  const std::string whole = journalNaming("Identite/B.fic");
  struct Case {
    const char* what;
    std::string journal;  // empty with `folder`: a directory
    bool folder = false;
  };
  const Case cases[] = {
      {"a step out of the folder", journalNaming("../victime.fic")},
      {"an absolute path", journalNaming(victim.string())},
      {"a file the program does not keep", journalNaming("Identite/notes.txt")},
      {"a link out of the folder", journalNaming("Identite/Lien.fic")},
      {"garbage",
       "\x7f"
       "ELF\x02\x01\x01 not a journal"},
      {"not a journal's head", "JOURNAL TELMARO 9\n"},
      {"a head whose number is not one", "JOURNAL TELMARO 3 0123456789abcdeg\n"},
      // Whole as written (its sums match), yet not steps.
      {"a whole piece that is not steps",
       store::journal::head(kNonce, 1) + store::journal::sealed("Z 1\n14\nIdentite/A.fic\nFIN\n", kNonce)},
      {"a directory", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restore({});
    fs::create_directories(data);
    store::setRoot(data);
    put("Identite/A.fic", "aaaa");
    put("Identite/B.fic", "bbbb");
    fs::create_symlink(victim, data / "Identite" / "Lien.fic");
    std::ofstream(victim, std::ios::binary) << "victim";
    // Twice in a row: the second one kept aside beside the first.
    std::vector<std::string> aside;
    for (int time = 0; time < 2; ++time) {
      if (c.folder)
        fs::create_directories(data / kJournal / "x");
      else
        put(kJournal, c.journal);
      const JournalRepair r = store::repairJournal();
      EXPECT_EQ(r.outcome, JournalRepair::Outcome::Refused);
      EXPECT_EQ(r.doubt, JournalRepair::Doubt::Unreadable);
      EXPECT_TRUE(r.failure);
      EXPECT_EQ(r.journal, kJournal);
      EXPECT_TRUE(r.keptAs.starts_with(kJournal + ".ecarte-")) << r.keptAs;
      EXPECT_TRUE(store::isJournalSetAside(r.keptAs));
      EXPECT_FALSE(store::isKeptFile(r.keptAs));
      EXPECT_TRUE(store::journalsLeft().empty());
      if (!c.folder) {
        EXPECT_EQ(get(r.keptAs), c.journal);
      }
      aside.push_back(r.keptAs);
    }
    EXPECT_NE(aside[0], aside[1]);
    EXPECT_EQ(get("Identite/A.fic"), "aaaa");
    EXPECT_EQ(get("Identite/B.fic"), "bbbb");
    std::ifstream in(victim, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "victim");
    store::setRoot(dir_);
  }
  // The same journal naming only kept files is applied.
  restore({});
  put("Identite/A.fic", "aaaa");
  put("Identite/B.fic", "bbbb");
  put(kJournal, whole);
  EXPECT_EQ(store::repairJournal().outcome, JournalRepair::Outcome::TakenBack);
  EXPECT_EQ(get("Identite/A.fic"), "PUT BACK");
  EXPECT_EQ(get("Identite/B.fic"), "OVERWRITTEN");
  EXPECT_TRUE(store::journalsLeft().empty());
}

// The journal's own bytes. A bit flipped in its only piece (its line or any step) is not a cut: the
// journal may have been synced and its save may have written, so it is refused and kept aside,
// nothing applied. Its head and its mark stand each alone in a sector, rewritten in place: a head
// that does not read (its mark open) was being counted when every piece was synced, and is played;
// a mark that does not read was being written once the save was made, and puts nothing back. A journal cut
// while it was written (the file ends inside it, or zeros follow) guards no write: removed, nothing applied,
// the folder as the save left it. A whole piece whose steps do not read is refused and names the files it
// reads.
TEST_F(CommitTest, AJournalIsTakenBackOnlyAsItWasWritten) {
  const std::vector<Commit::Step> steps = {
      {Kind::Note, "", true, 0, "le vêlage de FR1234"}, {Kind::Folder, "Production", false, 0, {}},
      {Kind::Length, "Identite/B.fic", true, 4, {}},    {Kind::Bytes, "Identite/A.fic", true, 0, "PUT0"},
      {Kind::Whole, kCounter, true, 0, "7\r\n"},
  };
  const std::string journal = store::journal::encode(steps, kNonce);
  const Files before = files();
  const auto repaired = [&](const std::string& bytes) {
    restore(before);
    put(kJournal, bytes);
    return store::repairJournal();
  };
  const JournalRepair whole = repaired(journal);
  ASSERT_EQ(whole.outcome, JournalRepair::Outcome::TakenBack);
  EXPECT_EQ(whole.what, "le vêlage de FR1234");
  EXPECT_EQ(get("Identite/A.fic"), "PUT0bb");
  EXPECT_EQ(get("Identite/B.fic"), "b1b1");
  EXPECT_EQ(get(kCounter), "7\r\n");
  const std::size_t bodyAt = journal.find('\n', store::journal::kPiecesAt) + 1;
  const std::size_t countAt = store::journal::kCountAt, countEnd = countAt + 17;
  const std::size_t markEnd = store::journal::kMarkAt + store::journal::markBytes(kNonce, 0).size() - 1;
  int refused = 0, flips = 0;
  // Every byte of its lines; of the blanks after them, the first and the last of each sector.
  std::vector<std::size_t> places;
  for (std::size_t at = 0; at < journal.size(); ++at)
    if (at <= store::journal::kHeadSize || at + 1 == store::journal::kMarkAt ||
        (at >= store::journal::kMarkAt && at <= markEnd) || at + 1 >= store::journal::kPiecesAt)
      places.push_back(at);
  for (const std::size_t at : places)
    for (const int bit : {0, 5}) {
      std::string flipped = journal;
      flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
      const JournalRepair r = repaired(flipped);
      const std::string where = "bit " + std::to_string(bit) + " of byte " + std::to_string(at);
      // Its head's sector (its count or anything of its line, or the blanks after it), or the
      // blanks after its mark: the count being written in place when its piece was synced, played.
      if (at < store::journal::kMarkAt || (at >= markEnd && at < store::journal::kPiecesAt)) {
        EXPECT_EQ(r.outcome, JournalRepair::Outcome::TakenBack) << where;
        EXPECT_EQ(get("Identite/A.fic"), "PUT0bb") << where;
        continue;
      }
      // Its mark: being written, the save made: nothing put back, nothing said.
      if (at < store::journal::kPiecesAt) {
        EXPECT_EQ(r.outcome, JournalRepair::Outcome::None) << where;
        EXPECT_EQ(files(), before) << where;
        continue;
      }
      ++flips;
      ASSERT_EQ(r.outcome, JournalRepair::Outcome::Refused) << where;
      refused += r.outcome == JournalRepair::Outcome::Refused;
      EXPECT_EQ(r.doubt, JournalRepair::Doubt::MaybeWritten) << where;
      // Its piece flipped: nothing vouches for its words.
      EXPECT_TRUE(r.files.empty()) << where;
      EXPECT_EQ(r.what, "") << where;
      Files now = files();
      EXPECT_EQ(now.at(r.keptAs), flipped);
      now.erase(r.keptAs);
      EXPECT_EQ(now, before) << where;  // nothing applied
    }
  (void)countEnd;
  EXPECT_EQ(refused, flips);
  // Its sums matching, its steps not read: refused, naming what it reads of its files.
  const std::string body = journal.substr(bodyAt);
  const std::string unread = body.substr(0, body.size() - 4) + "Z\nFIN\n";
  const JournalRepair named =
      repaired(store::journal::head(kNonce, 1) + store::journal::sealed(unread, kNonce));
  EXPECT_EQ(named.outcome, JournalRepair::Outcome::Refused);
  EXPECT_EQ(named.doubt, JournalRepair::Doubt::Unreadable);
  EXPECT_EQ(named.files,
            (std::vector<std::string>{"Production", "Identite/B.fic", "Identite/A.fic", kCounter}));
  // Cut while written (counting none): any shorter journal, or its length kept with zeros, puts
  // nothing back.
  const std::string uncounted = store::journal::withCount(journal, kNonce, 0);
  std::vector<std::size_t> lengths;  // about each line: the head's, the mark's, the piece's
  for (std::size_t length = 0; length < journal.size(); ++length)
    if (length < 120 || (length + 4 > store::journal::kMarkAt && length < store::journal::kMarkAt + 80) ||
        length + 4 > store::journal::kPiecesAt)
      lengths.push_back(length);
  for (const std::size_t length : lengths) {
    for (const bool zeros : {false, true}) {
      const std::string cut = zeros ? uncounted.substr(0, length) + std::string(journal.size() - length, '\0')
                                    : uncounted.substr(0, length);
      const JournalRepair r = repaired(cut);
      EXPECT_EQ(r.outcome, JournalRepair::Outcome::Cancelled) << length;
      EXPECT_EQ(files(), before) << length;
    }
  }
}

// The head counts the pieces synced, each before the data writes it guards. Past the count
// nothing guards a write: whatever stands there (a piece cut, zeros, stale bytes with or without
// line ends, a whole piece of another journal, a sector never written) is a tear, left out, and
// every counted piece is put back; counting none, the journal is a save cancelled before it wrote
// anything, removed, the folder left as the save left it. A counted piece that does not match its
// sums is damage: refused and kept aside, nothing applied, named only from the counted pieces that
// match theirs. A count that does not match its own sum was being written when every piece of the
// file was synced: all are played when all match, else the journal is refused.
TEST_F(CommitTest, ExactlyTheCountedPiecesArePlayed) {
  constexpr const char* kBig = "Identite/Grand.fic";
  // The same save twice: the first leaves its journal's bytes where the second's will stand.
  std::size_t second = 0;    // where the second piece starts
  std::size_t firstEnd = 0;  // where the first one ends
  Files written;             // the files once the first piece's write is made
  std::string name;
  const auto journalOf = [&](char old) {
    put(kBig, std::string(3000, old));
    Commit c(store::SaveWords("deux morceaux"));
    EXPECT_TRUE(c.write(file("A"), 1, "XXXX"));  // the first piece: the note, A's length, its slot
    name = store::journalsLeft().at(0);
    firstEnd = get(name).size();
    // The second piece begins a sector of its own.
    second = (firstEnd + store::journal::kSector - 1) / store::journal::kSector * store::journal::kSector;
    written = files();
    EXPECT_TRUE(c.replaceFile(kBig, "neuf"));  // the second: Grand.fic's old bytes
    return get(name);
  };  // not finished: put back
  const std::string earlier = journalOf('e');
  const std::string journal = journalOf('n');
  const std::string nonce = name.substr(8, 16);
  ASSERT_EQ(earlier.size(), journal.size());
  written.erase(name);
  const Files before = files();
  const std::size_t first = store::journal::kPiecesAt;
  const std::size_t firstLine = journal.find('\n', first) + 1;
  const std::size_t secondLine = journal.find('\n', second) + 1;
  const auto earlierFrom = [&](std::size_t at) { return journal.substr(0, at) + earlier.substr(at); };
  const auto zerosFrom = [&](std::size_t at) {
    return journal.substr(0, at) + std::string(journal.size() - at, '\0');
  };
  const auto staleFrom = [&](std::size_t at, char c) {
    return journal.substr(0, at) + std::string(journal.size() - at, c);
  };
  std::string sector = journal;
  std::fill_n(sector.begin() + static_cast<std::ptrdiff_t>((second / 512 + 2) * 512), 512, '\0');
  ASSERT_LT((second / 512 + 3) * 512, journal.size());
  std::string damagedFirst = journal;
  damagedFirst[firstEnd - 5] ^= 1;  // in the old bytes the first piece keeps
  std::string damagedSecond = journal;
  damagedSecond[journal.size() - 100] ^= 4;  // in Grand.fic's old bytes
  std::string countTorn = journal;
  countTorn[store::journal::kCountAt + 12] ^= 1;  // in the count's own sum
  using Outcome = JournalRepair::Outcome;
  struct Case {
    const char* what;
    std::uint32_t count;  // what the head counts
    std::string journal;
    Outcome outcome;
    bool named = false;  // Refused: named from the first piece
  };
  const Case cases[] = {
      {"its line alone", 1, journal.substr(0, secondLine), Outcome::TakenBack},
      {"its line begun, then zeros", 1, zerosFrom(second + 10), Outcome::TakenBack},
      {"half its steps, then zeros", 1, zerosFrom(secondLine + 1500), Outcome::TakenBack},
      {"all but its last byte", 1, journal.substr(0, journal.size() - 1), Outcome::TakenBack},
      {"stale bytes without line ends", 1, staleFrom(second, 'x'), Outcome::TakenBack},
      {"stale bytes with line ends", 1, staleFrom(second, '\n'), Outcome::TakenBack},
      {"its line, then stale bytes", 1, staleFrom(secondLine, 'x'), Outcome::TakenBack},
      {"a whole piece of another journal in its place", 1, earlierFrom(second), Outcome::TakenBack},
      {"its line begun over another journal's", 1, earlierFrom(second + 10), Outcome::TakenBack},
      {"its line, then another journal's bytes", 1, earlierFrom(secondLine), Outcome::TakenBack},
      {"half its steps, then another journal's bytes", 1, earlierFrom(secondLine + 1500), Outcome::TakenBack},
      {"a middle sector never written", 1, sector, Outcome::TakenBack},
      {"the first piece's line alone", 0, journal.substr(0, firstLine), Outcome::Cancelled},
      {"the first piece half written, then zeros", 0, zerosFrom(firstLine + 20), Outcome::Cancelled},
      {"another journal's first piece, whole, in its place", 0, earlierFrom(first), Outcome::Cancelled},
      {"the first piece's line begun over another journal's", 0, earlierFrom(first + 10), Outcome::Cancelled},
      {"both pieces whole, counting none", 0, journal, Outcome::Cancelled},
      {"a middle sector of a counted piece lost", 2, sector, Outcome::Refused, true},
      {"the first piece damaged, a whole piece after it", 2, damagedFirst, Outcome::Refused},
      {"a bit flipped in the second counted piece", 2, damagedSecond, Outcome::Refused, true},
      {"a counted piece cut", 2, journal.substr(0, journal.size() - 1), Outcome::Refused, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder as the save left it at the cut.
    const Files cutLeft = c.count == 0 ? before : written;
    restore(cutLeft);
    const std::string bytes = store::journal::withCount(c.journal, nonce, c.count);
    put(name, bytes);
    const JournalRepair r = store::repairJournal();
    EXPECT_EQ(r.outcome, c.outcome);
    Files now = files();
    switch (c.outcome) {
      case Outcome::TakenBack:
        EXPECT_EQ(r.what, "deux morceaux");
        EXPECT_EQ(now, before);  // Grand.fic as the save found it; no journal, none set aside
        break;
      case Outcome::Cancelled:
        // Its words only where its first piece is whole and summed.
        EXPECT_EQ(r.what, c.journal == journal ? "deux morceaux" : "");
        EXPECT_EQ(now, cutLeft);  // nothing touched, the journal removed
        break;
      default:
        EXPECT_EQ(r.doubt, JournalRepair::Doubt::MaybeWritten);
        EXPECT_EQ(r.what, c.named ? "deux morceaux" : "");
        EXPECT_EQ(r.files, c.named ? std::vector<std::string>{"Identite/A.fic"} : std::vector<std::string>{});
        EXPECT_EQ(now.at(r.keptAs), bytes);
        now.erase(r.keptAs);
        EXPECT_EQ(now, cutLeft);  // nothing applied
        break;
    }
  }
  // Its count being written when both pieces were synced: both played, unless one is bad.
  for (const auto& [what, bytes, outcome] :
       {std::tuple{"whole", countTorn, Outcome::TakenBack},
        std::tuple{"the second piece cut", countTorn.substr(0, countTorn.size() - 1), Outcome::Refused}}) {
    SCOPED_TRACE(what);
    restore(written);
    put(name, bytes);
    EXPECT_EQ(store::repairJournal().outcome, outcome);
    if (outcome == Outcome::TakenBack) {
      EXPECT_EQ(files(), before);
    }
  }
}

// A journal an earlier version of the program left (of its first form, steps then "FIN", or of
// its second, pieces summed without a number of their own) is read as that version read it.
TEST_F(CommitTest, AJournalOfAnEarlierVersionIsStillTakenBack) {
  const std::string steps = "L 1 4\n14\nIdentite/B.ficB 0\n14\nIdentite/A.fic4\nPUT0FIN\n";
  const std::string second = "JOURNAL TELMARO 2\nLOT 54 da1a5c4a 3ac9efef\n" + steps;
  std::string changed = second;
  changed[changed.size() - 6] = 'X';
  struct Case {
    const char* what;
    std::string journal;
    JournalRepair::Outcome outcome;
  };
  const Case cases[] = {
      {"the first form", "JOURNAL TELMARO 1\n" + steps, JournalRepair::Outcome::TakenBack},
      {"the second form", second, JournalRepair::Outcome::TakenBack},
      {"the second form, a last piece cut", second + "LOT 5", JournalRepair::Outcome::TakenBack},
      {"the second form, a piece that does not match its sum", changed, JournalRepair::Outcome::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("Identite/A.fic", "aaaabb");
    put("Identite/B.fic", "b1b1b2b2");
    put(store::EarlierJournalFile, c.journal);
    EXPECT_EQ(store::repairJournal().outcome, c.outcome);
    const bool taken = c.outcome == JournalRepair::Outcome::TakenBack;
    EXPECT_EQ(get("Identite/A.fic"), taken ? "PUT0bb" : "aaaabb");
    EXPECT_EQ(get("Identite/B.fic"), taken ? "b1b1" : "b1b1b2b2");
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().starts_with("Journal")) fs::remove(e.path());
  }
}

// A save stopped half way is taken back at the next start in its own words, on one line: a name
// typed with a tab or a line break in it does not break the start's message.
TEST_F(CommitTest, ASaveStoppedHalfWayIsTakenBackInItsOwnWordsOnOneLine) {
  const Files before = files();
  store::injectFault(store::Fault::Cut, 2, EIO);  // the journal written, then one data write
  {
    Commit c(store::SaveWords("la sortie de " + store::animalInWords(" FR 1234 ", "Belle\tde\r\nmai ")));
    (void)c.write(file("A"), 1, "XXXX");
  }
  store::clearFault();
  const JournalRepair r = store::repairJournal();
  ASSERT_EQ(r.outcome, JournalRepair::Outcome::TakenBack);
  EXPECT_TRUE(r.what.starts_with("la sortie de Belle de  mai (FR 1234)")) << r.what;
  EXPECT_EQ(r.what.find_first_of("\t\r\n"), std::string::npos) << r.what;
  EXPECT_EQ(files(), before);
  EXPECT_EQ(store::animalInWords("FR 1234", "  "), "FR 1234");
}

// A save that appends to its journal: the pieces it wrote whole are taken back, the one a cut
// stopped half way guards no write yet.
TEST_F(CommitTest, AJournalOfSeveralPiecesIsTakenBackAsFarAsItWasWritten) {
  const Files before = files();
  std::string journal;
  {
    Commit c(store::SaveWords("deux morceaux"));
    ASSERT_TRUE(c.write(file("A"), 1, "XXXX"));
    const std::string name = store::journalsLeft().at(0);
    const std::size_t first = get(name).size();
    ASSERT_TRUE(c.writeCounter(kCounter, 5));  // not kept ahead: a second piece
    journal = get(name);
    ASSERT_GT(journal.size(), first);
    const Files written = files();
    // The second piece begins a sector of its own: what lies before it is no piece's.
    const std::size_t second =
        (first + store::journal::kSector - 1) / store::journal::kSector * store::journal::kSector;
    for (std::size_t length = first; length < journal.size(); ++length) {
      if (length > first + 8 && length < second) continue;
      restore(written);
      // The second piece cut while written: the head still counts the first alone.
      put(name, store::journal::withCount(journal.substr(0, length), name.substr(8, 16), 1));
      EXPECT_EQ(store::repairJournal().outcome, JournalRepair::Outcome::TakenBack);
      EXPECT_EQ(get("Identite/A.fic"), "aaaabb") << length;
      EXPECT_EQ(get(kCounter), "5\r\n") << length;  // its write came after the piece guarding it
    }
    restore(written);
    put(name, journal);
  }
  // Made anew under its name, the journal is no longer the commit's own: the commit leaves it, and
  // the start takes it back.
  EXPECT_EQ(store::repairJournal().outcome, JournalRepair::Outcome::TakenBack);
  EXPECT_EQ(files(), before);
}

// What the start would refuse, the save never writes; old bytes that cannot be read are never
// written over.
TEST_F(CommitTest, ASaveRefusesBeforeAnyWriteWhatItCouldNotTakeBack) {
  const Files before = files();
  struct Case {
    const char* what;
    std::function<WriteResult(Commit&)> write;
    int error;
  };
  const Case cases[] = {
      {"a record file outside the kept files",
       [](Commit& c) { return c.write(SlotFile("Inconnu/A.fic", 4), 1, "XXXX"); }, EPERM},
      {"a whole file that is not a kept one", [](Commit& c) { return c.replaceFile("Identite/A.txt", "x"); },
       EPERM},
      {"a folder outside the data tree", [](Commit& c) { return c.makeFolder("Inconnu/Sous"); }, EPERM},
      {"an old slot that cannot be read",
       [](Commit& c) {
         store::injectFault(store::Fault::Read, 1, EIO);
         return c.write(file("A"), 1, "XXXX");
       },
       EIO},
      // Cut to its slot, the record would be saved other than it is.
      {"bytes longer than the slot", [](Commit& c) { return c.write(file("A"), 2, "XXXXX"); }, EMSGSIZE},
      {"slots, one longer than the slot",
       [](Commit& c) {
         return c.writeSlots(file("C"),
                             std::vector<std::pair<std::int32_t, std::string>>{{1, "CCCC"}, {2, "CCCCC"}});
       },
       EMSGSIZE},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    restore(before);
    Commit c(store::SaveWords("un essai"));
    ASSERT_TRUE(c.write(file("B"), 1, "FIRS"));
    const WriteResult w = k.write(c);
    store::clearFault();
    EXPECT_EQ(w.error(), k.error);
    EXPECT_FALSE(c.putBackFailed());
    EXPECT_EQ(files(), before);
    EXPECT_FALSE(exists("Inconnu"));
  }
}

// A folder a save makes is taken back with it, and made for good only once it and its parent are
// synced; a failed sync of the journal or of its folder fails the save before any data write; a
// journal's removal the disk does not confirm is said, even when it failed once only: after a
// failed flush the disk may have dropped what it held and still take the next one.
TEST_F(CommitTest, FoldersAndSyncsOfTheJournalAreCheckedBeforeTheSaveIsMade) {
  const Files before = files();
  {
    Commit c(store::SaveWords("un essai"));
    ASSERT_TRUE(c.makeFolder("Production"));
    ASSERT_TRUE(c.replaceFile("Production/NbPesees.fic", "1\r\n"));
  }
  EXPECT_FALSE(fs::exists(dir_ / "Production"));
  EXPECT_EQ(files(), before);
  {
    // A file kept ahead before its folder is made comes first in the journal: it is put back
    // (removed) before the folder, which then goes too.
    Commit c(store::SaveWords("un essai"));
    c.keepAhead({"Production/NbPesees.fic"});
    ASSERT_TRUE(c.makeFolders({"Production", "Agendas"}));
    ASSERT_TRUE(c.replaceFile("Production/NbPesees.fic", "1\r\n"));
  }
  EXPECT_FALSE(fs::exists(dir_ / "Production"));
  EXPECT_FALSE(fs::exists(dir_ / "Agendas"));
  EXPECT_EQ(files(), before);
  {
    store::clearFault();
    Commit c(store::SaveWords("un essai"));
    c.keepAhead({"Production/NbPesees.fic"});  // with the folder, in one journal write
    ASSERT_TRUE(c.makeFolder("Production"));
    ASSERT_TRUE(c.replaceFile("Production/NbPesees.fic", "1\r\n"));
    ASSERT_TRUE(c.finish());
    // The journal and its folder, its count, the file, the folder made and its parent (the root),
    // the journal marked done.
    EXPECT_EQ(store::operationCounts().syncs, 2 + 1 + 1 + 1 + 1 + 1);
    EXPECT_EQ(get("Production/NbPesees.fic"), "1\r\n");
  }
  fs::remove_all(dir_ / "Production");
  // The journal's syncs: its file, then its folder, then its count; any failing writes nothing of
  // the save.
  for (const int nth : {1, 2, 3}) {
    SCOPED_TRACE(nth);
    store::injectFault(store::Fault::Sync, nth, EIO);
    Commit c(store::SaveWords("un essai"));
    EXPECT_EQ(c.write(file("A"), 1, "XXXX").error(), EIO);
    store::clearFault();
    EXPECT_FALSE(c.putBackFailed());
    EXPECT_EQ(files(), before);
  }
}

// A journal whose removal the disk did not keep (the file synced, its name not) comes back after
// the saves made since: marked done before its name went, it puts nothing back, and goes without a
// word, at the start or before the next save.
TEST_F(CommitTest, AJournalBroughtBackAfterItsSaveWasMadeUndoesNothing) {
  std::string name;
  {
    Commit c(store::SaveWords("la pesée"));
    ASSERT_TRUE(c.write(file("A"), 1, "XXXX"));
    ASSERT_TRUE(c.writeCounter(kCounter, 2));
    name = store::journalsLeft().at(0);
    // A second name keeps the journal's file when finish() removes the first.
    fs::create_hard_link(dir_ / name, dir_ / "garde");
    ASSERT_TRUE(c.finish());
  }
  const std::string left = get("garde");
  fs::remove(dir_ / "garde");
  {
    Commit later(store::SaveWords("la suivante"));
    ASSERT_TRUE(later.write(file("A"), 1, "YYYY"));
    ASSERT_TRUE(later.writeCounter(kCounter, 3));
    ASSERT_TRUE(later.finish());
  }
  const Files made = files();
  put(name, left);
  const JournalRepair r = store::repairJournal();
  EXPECT_EQ(r.outcome, JournalRepair::Outcome::None);
  EXPECT_TRUE(store::journalsLeft().empty());
  EXPECT_EQ(files(), made);
  EXPECT_EQ(get("Identite/A.fic"), "YYYYbb");
  EXPECT_EQ(get(kCounter), "3\r\n");
  put(name, left);
  {
    Commit next(store::SaveWords("encore une"));  // takes it back first
    ASSERT_TRUE(next);
    ASSERT_TRUE(next.write(file("A"), 1, "WWWW"));
    ASSERT_TRUE(next.finish());
  }
  EXPECT_EQ(get("Identite/A.fic"), "WWWWbb");
  EXPECT_EQ(get(kCounter), "3\r\n");
  EXPECT_TRUE(store::journalsLeft().empty());
}

// The start's own put-back marks the journal done before its name goes: brought back, it puts
// nothing back over the saves made since; its removal never confirmed, it is said as taken back.
TEST_F(CommitTest, TheStartsPutBackIsSaidTakenBackAndNeverPlayedTwice) {
  const std::string name = store::journalName(kNonce);
  const std::vector<Commit::Step> steps{{Kind::Note, "", true, 0, "le vêlage de Belle"},
                                        {Kind::Bytes, "Identite/A.fic", true, 0, "PUT0"}};
  const Files before = files();
  // The root's sync after the removal fails: said as taken back all the same. The root after the
  // journal was taken, A, its folder and the root, the journal's mark, then the root.
  put(name, store::journal::encode(steps, kNonce));
  store::injectFault(store::Fault::Sync, 6, EIO);
  JournalRepair r = store::repairJournal();
  store::clearFault();
  EXPECT_EQ(r.outcome, JournalRepair::Outcome::TakenBack);
  EXPECT_EQ(r.what, "le vêlage de Belle");
  EXPECT_FALSE(r.failure);
  EXPECT_FALSE(r.markUnconfirmed);
  EXPECT_EQ(get("Identite/A.fic"), "PUT0bb");
  EXPECT_TRUE(store::journalsLeft().empty());
  // Cut right after its mark (the journal taken, A put back, the mark written, nothing flushed
  // since): said taken back now, and again by the next start, which puts nothing back over what
  // was saved since. Of every form.
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "an earlier form" : "this form");
    restore(before);
    put(name, earlier ? store::journal::encodeV4(steps, kNonce) : store::journal::encode(steps, kNonce));
    store::injectCut(3, EIO, store::CutModel::Ordered);
    r = store::repairJournal();
    store::clearFault();
    EXPECT_EQ(r.outcome, JournalRepair::Outcome::TakenBack);
    EXPECT_TRUE(r.markUnconfirmed);
    EXPECT_EQ(get("Identite/A.fic"), "PUT0bb");
    ASSERT_EQ(store::journalsLeft().size(), 1u);  // under the name the start took it under
    store::journal::forgetUnconfirmed();          // the program stopped there
    put("Identite/A.fic", "LATEbb");
    r = store::repairJournal();
    EXPECT_EQ(r.outcome, JournalRepair::Outcome::TakenBack);
    EXPECT_EQ(r.what, "le vêlage de Belle");
    EXPECT_EQ(get("Identite/A.fic"), "LATEbb");
    EXPECT_TRUE(store::journalsLeft().empty());
    EXPECT_EQ(store::repairJournal().outcome, JournalRepair::Outcome::None);
  }
}

// A journal is made new for each save, often in the blocks of the one before it. A cut before its
// one write is synced can leave the new name with the earlier journal's bytes, whole and summed: they
// bear another number than the name, so they guard nothing and put nothing back, and the save the
// earlier journal guarded, made and said made, stays. A journal of the earlier name is still taken
// back.
TEST_F(CommitTest, AnEarlierJournalsBytesUnderANewJournalsNamePutNothingBack) {
  // The earlier save's journal, as it stood before it was removed.
  std::string earlier, earlierName;
  {
    Commit c(store::SaveWords("le contrôle laitier du 12/03"));
    ASSERT_TRUE(c.write(file("A"), 1, "MILK"));
    ASSERT_TRUE(c.writeCounter(kCounter, 2));
    earlierName = store::journalsLeft().at(0);
    earlier = get(earlierName);
    ASSERT_TRUE(c.finish());
  }
  const Files made = files();
  ASSERT_EQ(get("Identite/A.fic"), "MILKbb");
  const std::string name = store::journalName("fedcba9876543210");
  ASSERT_NE(name, earlierName);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"the earlier journal whole", earlier},
      {"the earlier journal, the new one longer", earlier + std::string(300, '\0')},
      {"the earlier journal's first blocks", earlier.substr(0, earlier.size() / 2)},
      {"a journal of the earlier version's form", "JOURNAL TELMARO 2\nLOT 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restore(made);
    put(name, c.bytes);
    const JournalRepair r = store::repairJournal();
    EXPECT_EQ(r.outcome, JournalRepair::Outcome::Cancelled);
    EXPECT_EQ(files(), made);  // the confirmed save kept, the stale journal gone
  }
  // Another file's bytes, no journal's: zeros after them to the end prove its one write not synced;
  // without them nothing proves it, and the journal is refused (a false alarm on such a disk).
  restore(made);
  put(name, std::string("5\r\n") + std::string(200, '\0'));
  EXPECT_EQ(store::repairJournal().outcome, JournalRepair::Outcome::Cancelled);
  EXPECT_EQ(files(), made);
  restore(made);
  put(name, std::string(300, 'x'));
  const JournalRepair unread = store::repairJournal();
  EXPECT_EQ(unread.outcome, JournalRepair::Outcome::Refused);
  EXPECT_EQ(unread.doubt, JournalRepair::Doubt::Unreadable);
  // The same bytes under the name that bears their number, or the earlier versions' one name:
  // the earlier save, not made, is taken back.
  const std::string earlierForm = store::journal::encodeEarlier(
      store::journal::readJournal(earlier, earlierName.substr(8, 16)).steps, "");
  for (const std::string& under : {earlierName, std::string(store::EarlierJournalFile)}) {
    restore(made);
    put(under, under == earlierName ? earlier : earlierForm);
    EXPECT_EQ(store::repairJournal().outcome, JournalRepair::Outcome::TakenBack) << under;
    EXPECT_EQ(get("Identite/A.fic"), "aaaabb") << under;
    EXPECT_EQ(get(kCounter), "1\r\n") << under;
  }
}

// Two journals at once (a save made whose journal's removal the disk did not keep, then another cut):
// one cut before it was synced guards nothing and goes, the other is taken back; two that may both
// have written are played in no order, since none is proved: both are kept aside, nothing applied,
// their files named.
TEST_F(CommitTest, TwoJournalsFoundAtOnceArePlayedOnlyWhenTheirOrderDoesNotMatter) {
  const Files before = files();
  const std::string a = store::journalName("aaaaaaaaaaaaaaaa"), b = store::journalName("bbbbbbbbbbbbbbbb");
  const std::string journalA =
      store::journal::encode(std::vector<Commit::Step>{{Kind::Note, "", true, 0, "la pesée"},
                                                       {Kind::Bytes, "Identite/A.fic", true, 0, "PUTA"}},
                             "aaaaaaaaaaaaaaaa");
  const std::string journalB = store::journal::encode(
      std::vector<Commit::Step>{{Kind::Whole, kCounter, true, 0, "9\r\n"}}, "bbbbbbbbbbbbbbbb");
  put(a, journalA);
  // Cut while written: counting none.
  put(b, store::journal::withCount(journalB.substr(0, journalB.size() - 3), "bbbbbbbbbbbbbbbb", 0));
  JournalRepair r = store::repairJournal();
  EXPECT_EQ(r.outcome, JournalRepair::Outcome::TakenBack);
  EXPECT_EQ(r.what, "la pesée");
  EXPECT_EQ(get("Identite/A.fic"), "PUTAbb");
  EXPECT_EQ(get(kCounter), "1\r\n");
  EXPECT_TRUE(store::journalsLeft().empty());

  restore(before);
  put(a, journalA);
  put(b, journalB);
  r = store::repairJournal();
  EXPECT_EQ(r.outcome, JournalRepair::Outcome::Refused);
  EXPECT_EQ(r.doubt, JournalRepair::Doubt::Several);
  EXPECT_EQ(r.journal, a);
  EXPECT_EQ(r.otherJournals, std::vector<std::string>{b});
  EXPECT_EQ(r.files, (std::vector<std::string>{"Identite/A.fic", kCounter}));
  EXPECT_TRUE(store::journalsLeft().empty());
  Files now = files();
  EXPECT_EQ(now.at(r.keptAs), journalA);
  EXPECT_EQ(now.at(r.otherKeptAs.at(0)), journalB);
  now.erase(r.keptAs);
  now.erase(r.otherKeptAs.at(0));
  EXPECT_EQ(now, before);
}

// A commit removes only its own journal. One another copy of the program took back under it (a
// folder whose lock the file system refuses) fails the save, said; nothing of it is put back again
// over what that copy wrote since.
TEST_F(CommitTest, AJournalTakenBackUnderAnOpenCommitFailsItsSave) {
  const Files before = files();
  for (const bool finish : {true, false}) {
    SCOPED_TRACE(finish ? "finished" : "given up");
    restore(before);
    Commit c(store::SaveWords("un essai"));
    ASSERT_TRUE(c.write(file("A"), 1, "MINE"));
    ASSERT_TRUE(c.writeCounter(kCounter, 3));
    // The other copy's start takes the journal back, then that copy saves A.
    ASSERT_EQ(store::repairJournal().outcome, JournalRepair::Outcome::TakenBack);
    put("Identite/A.fic", "OTHRbb");
    const WriteResult w = finish ? c.finish() : c.cancel();
    if (finish) {
      EXPECT_FALSE(w);
      EXPECT_EQ(w.error(), store::JournalGoneError);
      EXPECT_TRUE(store::isJournalName(w.file())) << w.file();
    }
    EXPECT_FALSE(c.putBackFailed());
    EXPECT_EQ(get("Identite/A.fic"), "OTHRbb");
    EXPECT_EQ(get(kCounter), "1\r\n");
    EXPECT_TRUE(store::journalsLeft().empty());
  }
  EXPECT_FALSE(store::reasonText(store::JournalGoneError).starts_with("erreur système"));
}

// With no getrandom (an old kernel, a sandbox), a journal's number comes from /dev/urandom, and
// without it from the clock, the process and a counter: saves of several files are made, and the
// numbers drawn do not repeat.
TEST_F(CommitTest, ASaveIsMadeWithoutTheSystemsRandomSource) {
  for (const int missing : {1, 2}) {
    SCOPED_TRACE(missing);
    store::journal::injectMissingNonceSources(missing);
    restore({});
    fill();
    Commit c(store::SaveWords("un essai"));
    ASSERT_TRUE(save(c));
    EXPECT_EQ(get("Identite/B.fic"), "b1b1b2b2b3b3b4b4");
    EXPECT_TRUE(store::journalsLeft().empty());
    std::set<std::string> drawn;
    for (int n = 0; n < 20000; ++n) {
      const std::string nonce = store::journal::freshNonce();
      ASSERT_TRUE(store::isJournalName(store::journalName(nonce))) << nonce;
      drawn.insert(nonce);
    }
    EXPECT_EQ(drawn.size(), 20000u);
  }
  store::journal::injectMissingNonceSources(0);
}

}  // namespace

// Another copy of the program (on a folder whose lock the file system refuses) took the journal
// back while the save ran: nothing more is written through the commit, not even a write kept
// ahead that needs no new piece of the journal, and the save fails.
TEST_F(CommitTest, NothingIsWrittenOnceAnotherStartTookTheJournalBack) {
  {
    Commit c(store::SaveWords("deux fiches"));
    c.keepAhead(file("A"), {1, 2});  // both slots' old bytes in the first piece
    ASSERT_TRUE(c.write(file("A"), 1, "XXXX"));
    EXPECT_EQ(store::repairJournal().outcome, JournalRepair::Outcome::TakenBack);  // elsewhere
    const Files taken = files();
    EXPECT_EQ(c.write(file("A"), 2, "YYYY").error(), store::JournalGoneError);
    EXPECT_EQ(c.finish().error(), store::JournalGoneError);
    EXPECT_FALSE(c.putBackFailed());
    EXPECT_EQ(files(), taken);
  }
  // The same when its name holds another file now.
  {
    Commit c(store::SaveWords("deux fiches"));
    c.keepAhead(file("A"), {1, 2});
    ASSERT_TRUE(c.write(file("A"), 1, "XXXX"));
    const std::string name = store::journalsLeft().at(0);
    const std::string bytes = get(name);
    fs::remove(dir_ / name);
    put(name, bytes);
    EXPECT_EQ(c.write(file("A"), 2, "YYYY").error(), store::JournalGoneError);
    EXPECT_EQ(get("Identite/A.fic"), "XXXXbb");  // the second write never made
    EXPECT_TRUE(c.putBackFailed());              // the journal there is left to the start
  }
  EXPECT_EQ(store::repairJournal().outcome, JournalRepair::Outcome::TakenBack);
  EXPECT_EQ(get("Identite/A.fic"), "aaaabb");
}

// Under a journal's name, a link (to a journal's bytes), a hard link (a name the file shares with
// another place) or a fifo is no journal: refused and set aside as it stands, never followed,
// never waited on, no mark written into it; what the link leads to is untouched.
TEST_F(CommitTest, AJournalsNameHoldingALinkOrAFifoIsRefusedAsItStands) {
  const fs::path target = dir_ / "ailleurs.jnl";
  const std::string journal = store::journal::encode(
      std::vector<Commit::Step>{{Kind::Bytes, "Identite/A.fic", true, 0, "LINK"}}, kNonce);
  enum class Way { Link, HardLink, Fifo };
  for (const Way way : {Way::Link, Way::HardLink, Way::Fifo}) {
    SCOPED_TRACE(way == Way::Fifo ? "a fifo" : way == Way::Link ? "a link" : "a hard link");
    std::ofstream(target, std::ios::binary) << journal;
    if (way == Way::Fifo)
      ASSERT_EQ(::mkfifo((dir_ / kJournal).c_str(), 0600), 0);
    else if (way == Way::Link)
      fs::create_symlink(target, dir_ / kJournal);
    else
      fs::create_hard_link(target, dir_ / kJournal);
    const JournalRepair r = store::repairJournal();
    EXPECT_EQ(r.outcome, JournalRepair::Outcome::Refused);
    EXPECT_EQ(r.doubt, JournalRepair::Doubt::Unreadable);
    EXPECT_TRUE(store::journalsLeft().empty());
    const fs::file_status aside = fs::symlink_status(dir_ / r.keptAs);
    EXPECT_EQ(aside.type(), way == Way::Fifo   ? fs::file_type::fifo
                            : way == Way::Link ? fs::file_type::symlink
                                               : fs::file_type::regular);
    EXPECT_EQ(get("Identite/A.fic"), "aaaabb");
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), journal);
    fs::remove(dir_ / r.keptAs);
  }
}

namespace {

// A figure of this process's /proc/self/status, in kB (-1 when missing).
long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(field)) return std::stol(line.substr(std::string_view(field).size()));
  return -1;
}

}  // namespace

// A file kept whole through a commit costs about once its bytes more at the peak (its old bytes),
// never copies of them for the journal: measured in a child process, whose peak is reset first.
TEST_F(CommitTest, KeepingALargeFileCostsAboutOnceItsBytes) {
  constexpr std::size_t kSize = 100u << 20;
  put("Identite/Grand.fic", std::string(kSize, 'o'));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string fresh(kSize, 'n');
    // The peak from here on: a kernel that cannot reset it skips the test.
    if (std::ofstream reset("/proc/self/clear_refs"); !(reset << "5" << std::flush)) ::_exit(77);
    const long before = statusKb("VmRSS:");
    {
      Commit c(store::SaveWords("un gros fichier"));
      if (!c.replaceFile("Identite/Grand.fic", fresh) || !c.finish()) ::_exit(2);
    }
    const long peak = statusKb("VmHWM:");
    if (before < 0 || peak < 0) ::_exit(77);
    // The growth in units of 4 MB (an exit status holds up to 255; 77 is taken).
    const long units = std::max(0L, (peak - before) / 4096);
    ::_exit(static_cast<int>(std::min(units >= 77 ? units + 1 : units, 250L)));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "the peak of a process cannot be reset here";
  const int units = WEXITSTATUS(status) > 77 ? WEXITSTATUS(status) - 1 : WEXITSTATUS(status);
  std::cout << "keeping 100 MB raised the peak by about " << units * 4 << " MB\n";
  EXPECT_LE(units * 4, 150) << "the peak grew by more than half again the file's bytes";
  EXPECT_EQ(get("Identite/Grand.fic").size(), kSize);
}
