// What a write says when the system fails it, and what it leaves on the disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "store/commit.h"
#include "store/files.h"
#include "store/records.h"
#include "temp_root.h"
#include "tests/unit/support/raw_slots.h"

using namespace store;
using store_test::TempRoot;

namespace {

class Faults : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    clearFault();
  }
  void TearDown() override {
    clearFault();
    TempRoot::TearDown();
  }
  // Every entry of a folder, hidden files included.
  std::vector<std::string> entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace

TEST_F(Faults, AFailureNamesTheFileAsShownAndTheSystemsReasonInFrench) {
  ASSERT_TRUE(makeFolder("Propos/Animaux"));
  std::filesystem::create_directory(dir_ / "Propos" / "Animaux" / "Boucles.fic");
  struct Case {
    const char* what;
    WriteResult result;
    const char* reason;
  };
  const Case cases[] = {
      {"replace over a folder", replaceFile("\\Propos\\Animaux\\Boucles.fic", "x"),
       "un dossier porte ce nom"},
      {"list over a folder", writeList("Propos/Animaux/Boucles.fic", {}), "un dossier porte ce nom"},
      {"slot over a folder", RawSlots::write(SlotFile("Propos\\Animaux\\Boucles.fic", 4), 1, "abcd"),
       "un dossier porte ce nom"},
      {"folder missing", writeCounter("Propos/Absent/Boucles.fic", 1), "le dossier n'existe pas"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.result.ok()) << c.what;
    EXPECT_FALSE(c.result) << c.what;
    EXPECT_NE(c.result.file().find("Propos/"), std::string::npos) << c.what;
    EXPECT_EQ(c.result.file().find('\\'), std::string::npos) << c.what;
    EXPECT_EQ(c.result.reason(), c.reason) << c.what;
  }
  EXPECT_EQ(cases[0].result.file(), "Propos/Animaux/Boucles.fic");
  EXPECT_EQ(reasonText(ENOSPC), "il n'y a plus de place sur le disque");
  WriteResult ok = replaceFile("a.fic", "1");
  EXPECT_TRUE(ok.ok());
  EXPECT_EQ(ok.file(), "");
  EXPECT_EQ(ok.reason(), "");
}

// Every system error is said in French: the errors a disk, a key or a network folder can give have
// their words, and any other its number alone, never the system's English words.
TEST_F(Faults, EverySystemErrorIsSaidInFrench) {
  const std::pair<int, const char*> listed[] = {
      {ENOSYS, "le système ne connaît pas cette opération"},
      {EXDEV, "le fichier ne peut pas passer d'un disque à un autre"},
      {ENODEV, "le disque n'est pas branché ou n'est plus accessible"},
      {ENXIO, "le disque n'est pas branché ou n'est plus accessible"},
      {ETIMEDOUT, "le disque ne répond plus"},
      {ESTALE, "le disque réseau n'est plus accessible"},
      {ENOTEMPTY, "le dossier n'est pas vide"},
      {ENOMEM, "la mémoire manque"},
      {EOPNOTSUPP, "le disque ne permet pas cette opération"},
  };
  for (const auto& [error, words] : listed) EXPECT_EQ(reasonText(error), words) << error;
  for (const int error : {EAGAIN, EINTR, ECANCELED, EALREADY, ELOOP, EINVAL, EFAULT, EOVERFLOW, ENOLCK,
                          ENOTCONN, EBADF, EILSEQ, EMLINK}) {
    EXPECT_EQ(reasonText(error).find("erreur système"), std::string::npos) << error;
    EXPECT_NE(reasonText(error), reasonText(EIO)) << error;
  }
  // One the program has no words for: its number, and nothing in English.
  EXPECT_EQ(reasonText(EDOM), "erreur système " + std::to_string(EDOM));
  EXPECT_EQ(reasonText(4321), "erreur système 4321");
  EXPECT_EQ(WriteResult::failure("a.fic", ENOSYS).reason(), "le système ne connaît pas cette opération");
}

TEST_F(Faults, ASaveCountsItsOperations) {
  ASSERT_TRUE(replaceFile("a.fic", "12"));
  EXPECT_EQ(operationCounts().opens, 1);
  EXPECT_EQ(operationCounts().writes, 1);
  EXPECT_EQ(operationCounts().syncs, 2);  // the file, then its folder
  EXPECT_EQ(operationCounts().renames, 1);
  ASSERT_TRUE(RawSlots::write(SlotFile("s.fic", 4), 2, "ab"));
  EXPECT_EQ(operationCounts().opens, 2);
  EXPECT_EQ(operationCounts().syncs, 3);
  (void)readFile("a.fic");
  (void)SlotFile("s.fic", 4).read(1);
  EXPECT_EQ(operationCounts().opens, 2);  // reads are not counted
  clearFault();
  EXPECT_EQ(operationCounts().opens, 0);
}

TEST_F(Faults, AFailedWholeFileReplaceKeepsTheOldFileAndNoTemporary) {
  const Fault kinds[] = {Fault::Open, Fault::Write, Fault::ShortWrite, Fault::Sync, Fault::Rename};
  for (Fault kind : kinds) {
    put("CourIdentites.fic", "7\r\n");
    injectFault(kind, 1, ENOSPC);
    WriteResult r = writeCounter("CourIdentites.fic", 12345);
    EXPECT_FALSE(r) << static_cast<int>(kind);
    EXPECT_EQ(r.file(), "CourIdentites.fic");
    EXPECT_EQ(r.error(), ENOSPC);
    EXPECT_EQ(get("CourIdentites.fic"), "7\r\n") << static_cast<int>(kind);
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"CourIdentites.fic"}) << static_cast<int>(kind);
    // Once the fault is gone the same write goes through.
    clearFault();
    EXPECT_TRUE(writeCounter("CourIdentites.fic", 12345));
    EXPECT_EQ(get("CourIdentites.fic"), "12345\r\n");
  }
}

// A file saved alone is made durable by its folder's sync after the rename. When the disk does not
// confirm it, the file stays saved (whole under either name) and the save is said unsure at once,
// naming the file; the sync is not tried again. A failing sync of the file itself, before the
// rename, fails the save and leaves the old file.
TEST_F(Faults, ALoneSaveWhoseFolderIsNotConfirmedIsSaidAndKept) {
  static std::vector<WriteResult> told;
  tellUnsureFilesThrough([](const WriteResult& w) { told.push_back(w); });
  struct Save {
    const char* what;
    const char* file;
    WriteResult (*save)();
    std::string bytes;
  };
  const Save saves[] = {
      {"a day note", "Agendas/20240315.rtf", [] { return replaceFile("Agendas/20240315.rtf", "note"); },
       "note"},
      {"a counter", "Identite/CourIdentites.fic",
       [] { return writeCounter("Identite/CourIdentites.fic", 8); }, "8\r\n"},
      {"the settings", "Propos/Paramètres/Affichages.fic",
       [] { return writeValues("Propos/Paramètres/Affichages.fic", {Value::number(10)}); }, "10\r\n"},
      {"a list", "Propos/Animaux/Races.fic",
       [] {
         return writeList("Propos/Animaux/Races.fic", {{"Salers", "SA", 1, "", 0}});
       },
       ""},
      {"the first-run flag", "Init.fic", [] { return replaceFile("Init.fic", "1\r\n"); }, "1\r\n"},
  };
  for (Save s : saves) {
    SCOPED_TRACE(s.what);
    if (s.bytes.empty()) {  // the list: its bytes as written
      put(s.file, "");
      ASSERT_TRUE(s.save());
      s.bytes = get(s.file);
      ASSERT_EQ(s.bytes.size(), ReferenceListRecord::SlotLength);
    }
    // The folder's sync fails, or a power cut falls just after the rename (no sync goes through).
    for (const bool cut : {false, true}) {
      told.clear();
      put(s.file, "old");
      if (cut)
        injectCut(2, EIO, CutModel::Ordered);  // the write, then the rename
      else
        injectFault(Fault::Sync, 2, EIO);  // the file's sync, then its folder's
      EXPECT_TRUE(s.save());
      EXPECT_EQ(operationCounts().syncs, 2);  // never tried again
      clearFault();
      EXPECT_EQ(get(s.file), s.bytes);
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0].file(), s.file);
      EXPECT_EQ(told[0].reason(), "erreur de lecture ou d'écriture sur le disque");
      for (const std::string& e : entries(store::pathOf(s.file).parent_path()))
        EXPECT_FALSE(isTemporaryFile(e)) << e;
    }
    // The file's own sync fails: not saved, said as a failure, the old file kept; nothing unsure.
    told.clear();
    put(s.file, "old");
    injectFault(Fault::Sync, 1, EIO);
    EXPECT_EQ(s.save().error(), EIO);
    clearFault();
    EXPECT_EQ(get(s.file), "old");
    EXPECT_TRUE(told.empty());
    // A sound disk: nothing said.
    EXPECT_TRUE(s.save());
    EXPECT_TRUE(told.empty());
  }
  tellUnsureFilesThrough(nullptr);
}

// A failed save puts a whole file back through a replace synced with its folder. A folder the
// disk does not confirm leaves the put-back unsure: the journal stays for the next start to take
// the save back again, and nothing is said as a lone save.
TEST_F(Faults, APutBackWhoseFolderIsNotConfirmedKeepsItsJournal) {
  static std::vector<WriteResult> told;
  tellUnsureFilesThrough([](const WriteResult& w) { told.push_back(w); });
  put("Identite/CourIdentites.fic", "7\r\n");
  put("Identite/Identites.fic", "aaaa");
  {
    Commit c(SaveWords("un essai"));
    ASSERT_TRUE(c.writeCounter("Identite/CourIdentites.fic", 8));
    // The counter put back: its temporary's sync, then its folder's.
    injectFault(Fault::Sync, 2, EIO);
    EXPECT_EQ(c.write(SlotFile("Identite/Identites.fic", 4), 1, "too long").error(), EMSGSIZE);
    EXPECT_TRUE(c.putBackFailed());
  }
  clearFault();
  EXPECT_EQ(get("Identite/CourIdentites.fic"), "7\r\n");
  EXPECT_TRUE(told.empty());
  // The journal was left: the next start takes the save back again, on a sound disk.
  EXPECT_EQ(repairJournal().outcome, JournalRepair::Outcome::TakenBack);
  EXPECT_EQ(get("Identite/CourIdentites.fic"), "7\r\n");
  tellUnsureFilesThrough(nullptr);
}

TEST_F(Faults, AShortWriteIsContinuedUntilTheRecordIsWhole) {
  put("s.fic", "aaaabbbbcccc");
  injectFault(Fault::ShortWrite, 1, 0);  // the system takes half, then the rest
  EXPECT_TRUE(RawSlots::write(SlotFile("s.fic", 4), 2, "WXYZ"));
  EXPECT_EQ(get("s.fic"), "aaaaWXYZcccc");
  injectFault(Fault::ShortWrite, 1, 0);
  EXPECT_TRUE(replaceFile("c.fic", "123456\r\n"));
  EXPECT_EQ(get("c.fic"), "123456\r\n");
}

TEST_F(Faults, ARecordThatCannotBeWrittenWholeIsLeftAsItWas) {
  const Fault kinds[] = {Fault::Open, Fault::Write, Fault::ShortWrite, Fault::Sync};
  for (Fault kind : kinds) {
    // Rewritten in place: the old record stays, never half old, half new.
    put("s.fic", "aaaabbbbcccc");
    injectFault(kind, 1, ENOSPC);
    WriteResult r = RawSlots::write(SlotFile("\\s.fic", 4), 2, "WXYZ");
    EXPECT_FALSE(r) << static_cast<int>(kind);
    EXPECT_EQ(r.reason(), "il n'y a plus de place sur le disque");
    EXPECT_EQ(get("s.fic"), "aaaabbbbcccc") << static_cast<int>(kind);
    // Appended, or completing a truncated tail: the file keeps its old length and bytes.
    put("t.fic", "aaaabb");
    injectFault(kind, 1, ENOSPC);
    EXPECT_FALSE(RawSlots::write(SlotFile("t.fic", 4), 2, "WXYZ"));
    EXPECT_EQ(get("t.fic"), "aaaabb") << static_cast<int>(kind);
    injectFault(kind, 1, ENOSPC);
    EXPECT_FALSE(RawSlots::write(SlotFile("t.fic", 4), 5, "WXYZ"));
    EXPECT_EQ(get("t.fic"), "aaaabb") << static_cast<int>(kind);
  }
  clearFault();
  EXPECT_TRUE(RawSlots::write(SlotFile("t.fic", 4), 2, "WXYZ"));
  EXPECT_EQ(get("t.fic"), "aaaaWXYZ");
}

TEST_F(Faults, TheNthOperationFailsNotTheOthers) {
  injectFault(Fault::Write, 2, EIO);
  EXPECT_TRUE(replaceFile("a.fic", "1"));
  WriteResult r = replaceFile("b.fic", "2");
  EXPECT_FALSE(r);
  EXPECT_EQ(r.reason(), "erreur de lecture ou d'écriture sur le disque");
  EXPECT_TRUE(replaceFile("c.fic", "3"));
  EXPECT_EQ(listFiles(""), (std::vector<std::string>{"a.fic", "c.fic"}));
}

TEST_F(Faults, FolderAndRemovalFailuresNameWhatWasNotDone) {
  put("Fichier", "x");
  WriteResult r = makeFolder("Fichier/Sous");
  EXPECT_FALSE(r);
  EXPECT_EQ(r.file(), "Fichier/Sous");
  EXPECT_FALSE(emptyFolder("Absent"));
  ASSERT_TRUE(makeFolder("Dossier"));
  EXPECT_EQ(removeFile("Dossier").reason(), "un dossier porte ce nom");
}

TEST_F(Faults, ASaveTakesBackWhatItAppended) {
  put("s.fic", "aaaabbbbcc");
  SlotFile f("s.fic", 4);
  EXPECT_TRUE(RawSlots::cut(f, 5));  // holds fewer: nothing changes
  EXPECT_EQ(get("s.fic"), "aaaabbbbcc");
  EXPECT_TRUE(RawSlots::cut(f, 3));  // the partial last slot counts as one
  EXPECT_EQ(get("s.fic"), "aaaabbbbcc");
  EXPECT_TRUE(RawSlots::cut(f, 1));
  EXPECT_EQ(get("s.fic"), "aaaa");
  EXPECT_TRUE(RawSlots::cut(SlotFile("absent.fic", 4), 0));
  EXPECT_FALSE(fileExists("absent.fic"));
}

// ---- power cuts ---------------------------------------------------------------------------

// A cut after the Nth write or rename: what was written stays, nothing later reaches the disk,
// nothing is put back, and the temporary file of a replace cut short stays for the next start.
TEST_F(Faults, ACutFreezesTheDiskAfterTheNthStep) {
  put("s.fic", "aaaabbbb");
  put("c.fic", "2\r\n");
  struct Case {
    int nth;
    const char* slots;
    const char* counter;
  };
  // One save: slot 3 appended, slot 1 rewritten, the counter replaced (its write, then its rename).
  const Case cases[] = {{1, "aaaabbbbcccc", "2\r\n"},
                        {2, "xxxxbbbbcccc", "2\r\n"},
                        {3, "xxxxbbbbcccc", "2\r\n"},
                        {4, "xxxxbbbbcccc", "3\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nth);
    put("s.fic", "aaaabbbb");
    put("c.fic", "2\r\n");
    SlotFile f("s.fic", 4);
    injectFault(Fault::Cut, c.nth, EIO);
    const bool appended = RawSlots::write(f, 3, "cccc").ok();
    const bool rewritten = appended && RawSlots::write(f, 1, "xxxx").ok();
    const bool counted = rewritten && writeCounter("c.fic", 3).ok();
    // A step refused after the cut is said, and nothing is taken back.
    if (!counted) {
      EXPECT_FALSE(writeCounter("c.fic", 2));
      EXPECT_FALSE(RawSlots::write(f, 2, "zzzz"));
      EXPECT_FALSE(removeFile("c.fic"));
    }
    clearFault();
    EXPECT_EQ(get("s.fic"), c.slots);
    EXPECT_EQ(get("c.fic"), c.counter);
    EXPECT_EQ(counted, c.nth == 4);
    // The counter's temporary written before a cut at its rename stays until the next start.
    EXPECT_EQ(entries(dir_).size(), c.nth == 3 ? 3u : 2u);
    removeInterruptedTemporaries();
  }
}

// ---- interrupted replaces ------------------------------------------------------------------

TEST_F(Faults, TemporariesOfInterruptedReplacesAreRemovedAtTheNextStart) {
  // A process id that no live process holds: the largest the system could give, plus one.
  const std::string gone = "99999999";
  put(".CourIdentites.fic.tmp" + gone + "-0", "12");
  put("Identite/.Identites.fic.tmp" + gone + "-17", "x");
  put("Propos/Paramètres/.Affichages.fic.tmp" + std::to_string(getpid()) + "-3", "x");
  // Files that only look alike stay, and so does the file of a replace still running elsewhere.
  const std::string kept[] = {
      ".tmp1-2",        "CourIdentites.fic.tmp1-2", ".a.tmp12-",    ".a.tmp-3", ".a.tmpx1-2",
      ".a.fic.tmp1-2x", "Identite/Identites.fic",   ".a.fic.tmp1-2"};
  for (const auto& k : kept) put(k, "k");
  EXPECT_EQ(removeInterruptedTemporaries(), 3);
  for (const auto& k : kept) EXPECT_EQ(get(k), "k") << k;  // pid 1 is alive
  EXPECT_FALSE(std::filesystem::exists(dir_ / (".CourIdentites.fic.tmp" + gone + "-0")));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Identite" / (".Identites.fic.tmp" + gone + "-17")));
  EXPECT_EQ(removeInterruptedTemporaries(), 0);
}

TEST_F(Faults, TheCountersOfASaveAreAllReplacedOrNone) {
  const std::vector<CounterUpdate> counters = {{"A.fic", 5}, {"B.fic", 7}, {"C.fic", 9}};
  for (int n = 1; n <= 3; ++n) {
    put("A.fic", "4\r\n");
    put("B.fic", "6 \r\n");            // put back byte for byte
    EXPECT_TRUE(removeFile("C.fic"));  // missing before: missing after
    injectFault(Fault::Rename, n, ENOSPC);
    std::vector<std::string> notPutBack;
    WriteResult r = writeCounters(counters, &notPutBack);
    clearFault();
    EXPECT_FALSE(r) << n;
    EXPECT_EQ(r.file(), std::string(1, static_cast<char>('A' + n - 1)) + ".fic");
    EXPECT_EQ(get("A.fic"), "4\r\n") << n;
    EXPECT_EQ(get("B.fic"), "6 \r\n") << n;
    EXPECT_FALSE(fileExists("C.fic")) << n;
    EXPECT_TRUE(notPutBack.empty()) << n;
  }
  // A counter that cannot be put back is named: B is a folder, and A's way back (the second
  // rename) fails.
  put("A.fic", "4\r\n");
  EXPECT_TRUE(removeFile("B.fic"));
  EXPECT_TRUE(makeFolder("B.fic"));
  injectFault(Fault::Rename, 2, ENOSPC);
  std::vector<std::string> notPutBack;
  EXPECT_EQ(writeCounters(counters, &notPutBack).reason(), "un dossier porte ce nom");
  EXPECT_EQ(notPutBack, std::vector<std::string>{"A.fic"});
  EXPECT_EQ(get("A.fic"), "5\r\n");
  clearFault();
  EXPECT_TRUE(writeCounters({{"A.fic", 6}, {"C.fic", 9}}));
  EXPECT_EQ(get("A.fic"), "6\r\n");
  EXPECT_EQ(get("C.fic"), "9\r\n");
}

// ---- appending ---------------------------------------------------------------------------

TEST_F(Faults, AnAppendTakesTheNumberAfterTheCounterWhateverTheFileHoldsBeyondIt) {
  struct Case {
    const char* counter;  // nullptr: no counter file
    std::size_t records;  // slots of 4 bytes on file
    std::int32_t next;
  };
  const Case cases[] = {
      {nullptr, 0, 1},           // nothing yet
      {"3\r\n", 3, 4},           // counter and file agree
      {"3\r\n", 4, 4},           // an orphan beyond the counter (an interrupted save) is written over
      {"3\r\n", 6, 4},           // however many there are
      {"3\r\n", 1, 4},           // a file shorter than its counter: the counter's numbers stay taken
      {nullptr, 2, 1},           // no counter counts no record: none is read, the first is written
      {"abc\r\n", 2, 1},         // nor does a damaged one
      {"2147483647\r\n", 1, 0},  // no number left
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(removeFile("Cour.fic"));
    if (c.counter) put("Cour.fic", c.counter);
    put("Rec.fic", std::string(c.records * 4, 'r'));
    EXPECT_EQ(nextRecordNo("Cour.fic", SlotFile("Rec.fic", 4)), c.next)
        << (c.counter ? c.counter : "none") << " " << c.records;
  }
  EXPECT_EQ(nextRecordNo("Cour.fic", SlotFile("Absent.fic", 4)), 0);
}

TEST_F(Faults, AFileAtItsLastNumberIsFullAndSaysWhichFile) {
  struct Case {
    const char* counter;
    std::size_t records;  // slots of 4 bytes on file
    std::int32_t count;   // records the save would append
    bool room;
  };
  const Case cases[] = {
      {"32766\r\n", 32766, 1, true},    // the last number is free
      {"32767\r\n", 32767, 1, false},   // taken
      {"32766\r\n", 32767, 1, true},    // an orphan beyond the counter is written over
      {"32765\r\n", 32765, 2, true},    // a set that ends on the last number
      {"32766\r\n", 32766, 2, false},   // a set that would pass it is refused whole
      {"2147483647\r\n", 0, 1, false},  // no number left at all
  };
  for (const auto& c : cases) {
    put("Cour.fic", c.counter);
    put("Sub/Rec.fic", std::string(c.records * 4, 'r'));
    const WriteResult r = roomFor("Cour.fic", SlotFile("\\Sub\\Rec.fic", 4), 32767, c.count);
    EXPECT_EQ(r.ok(), c.room) << c.counter << " " << c.records << " " << c.count;
    EXPECT_EQ(r.full(), !c.room) << c.counter << " " << c.records << " " << c.count;
    EXPECT_EQ(r.file(), c.room ? "" : "Sub/Rec.fic");
  }

  // A full file is no system's error, and a system's error is no full file.
  const WriteResult full = WriteResult::fileFull("Rec.fic");
  EXPECT_FALSE(full);
  EXPECT_NE(full.error(), 0);
  EXPECT_EQ(full.reason(), "il a atteint son dernier numéro de fiche");
  EXPECT_FALSE(WriteResult::failure("Rec.fic", ENOSPC).full());
  EXPECT_FALSE(WriteResult{}.full());
}

TEST_F(Faults, ASaveOfSeveralFilesIsRefusedByTheFirstThatHasNoRoom) {
  // Three files of one save: A with room for 2 more, B for 1, C full.
  put("CourA.fic", "32765\r\n");
  put("CourB.fic", "32766\r\n");
  put("CourC.fic", "32767\r\n");
  const auto plan = [](std::int32_t a, std::int32_t b, std::int32_t c) {
    return std::vector<AppendPlan>{{"CourA.fic", SlotFile("A.fic", 4), 32767, a},
                                   {"CourB.fic", SlotFile("B.fic", 4), 32767, b},
                                   {"CourC.fic", SlotFile("C.fic", 4), 32767, c}};
  };
  struct Case {
    std::int32_t a, b, c;   // records the save appends to each
    const char* refusedBy;  // "" when the save has room
  };
  const Case cases[] = {
      {2, 1, 0, ""},       // a file the save does not append to this time is not asked
      {3, 1, 0, "A.fic"},  // one file short is enough to refuse
      {2, 2, 0, "B.fic"},  // whichever it is
      {1, 1, 1, "C.fic"},  // the last one too
      {3, 2, 1, "A.fic"},  // the first of them is named
  };
  for (const auto& c : cases) {
    const WriteResult r = roomForEach(plan(c.a, c.b, c.c));
    EXPECT_EQ(r.ok(), std::string(c.refusedBy).empty()) << c.a << c.b << c.c;
    EXPECT_EQ(r.full(), !r.ok()) << c.a << c.b << c.c;
    EXPECT_EQ(r.file(), c.refusedBy) << c.a << c.b << c.c;
  }
  EXPECT_TRUE(roomForEach({}));
}
