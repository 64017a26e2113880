// A file the disk cannot read (a bad block) is never read as fewer records: every way of reading
// it gets the failure, said once through the program's teller with the file named, and no save
// writes into it until the next start. A record an interrupted save left beyond its counter is
// never made visible: the next append takes its place, and a cut of that append puts its bytes back.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "store/commit.h"
#include "store/files.h"
#include "store/kept_file.h"
#include "tests/unit/store/temp_root.h"

namespace {

using store::Commit;
using store::SlotFile;
using store::WriteResult;

constexpr const char* kRecords = "Identite/R.fic";
constexpr const char* kCounter = "Identite/NbR.fic";
constexpr std::size_t kSlot = 100;  // five slots a bad block of 512 bytes: 5 whole, the 6th across

std::vector<WriteResult>& told() {
  static std::vector<WriteResult> t;
  return t;
}

class ReadErrors : public store_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    told().clear();
    store::tellUnreadFilesThrough([](const WriteResult& w) { told().push_back(w); });
    std::string bytes;
    for (char c = 'a'; c < 'a' + 12; ++c) bytes += std::string(kSlot, c);  // slots 1..12
    put(kRecords, bytes);
    put(kCounter, "12\r\n");
  }
  void TearDown() override {
    store::tellUnreadFilesThrough(nullptr);
    store::clearFault();
    TempRoot::TearDown();
  }
  static SlotFile records() { return SlotFile(kRecords, kSlot); }
  // Each failure told names the records' file and the disk's error.
  void expectToldUnread() {
    ASSERT_FALSE(told().empty());
    for (const WriteResult& w : told()) {
      EXPECT_EQ(w.file(), kRecords);
      EXPECT_EQ(w.error(), EIO);
    }
    EXPECT_EQ(store::readFailure(kRecords).error(), EIO);
  }
};

// Every reader of a record file over a bad block in its second block (bytes 512..1023: slots 6 to
// 11 lie on it): the slots before it are read, the rest is never handed as records, and the failure
// is told, whichever way the file is read.
TEST_F(ReadErrors, EveryWayOfReadingAFileOverABadBlockSaysItAndHandsNothingPastIt) {
  struct Way {
    const char* name;
    std::function<store::SlotBytes()> read;  // what the reader got, slot after slot
    std::size_t slots;                       // of the file's slots, those it got
    std::size_t zeros;                       // then zero slots
  };
  const std::vector<Way> ways = {
      {"one slot",
       [] {
         int error = 0;
         store::SlotBytes s = records().read(7, &error);
         EXPECT_EQ(error, EIO);
         return s;
       },
       0, 1},
      {"a block", [] { return records().readBlock(1, 12); }, 5, 7},
      {"a scan",
       [] {
         store::SlotBytes s;
         records().scan(1, 12, [&](std::int32_t, store::Slot slot) { s.append(slot); });
         return s;
       },
       5, 7},
      {"the slots held",
       [] {
         store::SlotBytes s;
         records().scanHeld(12, [&](std::int32_t, store::Slot slot, std::size_t) { s.append(slot); });
         return s;
       },
       5, 0},
      {"some slots held",  // 2 and 3, then 8 and 9 on the bad block
       [] {
         const std::vector<std::int32_t> wanted = {2, 3, 8, 9};
         store::SlotBytes s;
         records().scanHeldOf(wanted, 12,
                              [&](std::int32_t, store::Slot slot, std::size_t) { s.append(slot); });
         return s;
       },
       0, 0},
      {"kept", [] { return *store::KeptFile(kRecords, kSlot).slots(); }, 5, 7},
  };
  const std::string bytes = get(kRecords);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    store::setRoot(dir_);  // a new start: nothing unread yet
    told().clear();
    store::injectBadBlock(kRecords, 1);
    std::string expected = bytes.substr(0, way.slots * kSlot) + std::string(way.zeros * kSlot, '\0');
    if (std::string_view(way.name) == "some slots held") expected = bytes.substr(kSlot, 2 * kSlot);
    EXPECT_EQ(way.read(), expected);
    expectToldUnread();
  }
  // A whole file (a counter, a list) is not read as its first bytes.
  store::setRoot(dir_);
  told().clear();
  store::injectBadBlock(kRecords, 1);
  EXPECT_EQ(store::readFile(kRecords), std::nullopt);
  expectToldUnread();

  // Mended, the same file reads whole and nothing is told.
  store::setRoot(dir_);
  told().clear();
  EXPECT_EQ(records().readBlock(1, 12), get(kRecords));
  EXPECT_TRUE(told().empty());
  EXPECT_TRUE(store::readFailure(kRecords));
}

// Once a file could not be read, no save writes into it, not even a record far from the bad block
// or its counter alone; a file read whole is written as before; the next start writes again.
TEST_F(ReadErrors, NothingIsWrittenIntoAFileThatCouldNotBeRead) {
  const auto before = files();
  store::injectBadBlock(kRecords, 0);
  (void)records().readBlock(1, 12);
  expectToldUnread();
  store::clearFault();  // the disk reads again: the program still writes nothing there
  {
    Commit c(store::SaveWords("un essai"));
    ASSERT_TRUE(c);
    const WriteResult w =
        c.write(records(), store::nextRecordNo(kCounter, records()), std::string(kSlot, 'n'));
    EXPECT_EQ(w.error(), store::UnreadFileError);
    EXPECT_EQ(w.file(), kRecords);
    EXPECT_EQ(w.reason(),
              "le disque n'a pas pu le lire : rien n'est écrit dans un fichier qui ne peut pas être lu");
  }
  EXPECT_EQ(files(), before);

  // A counter whose read fails is not taken for 0 and written over.
  store::injectBadBlock(kCounter, 0);
  EXPECT_EQ(store::readCounter(kCounter), 0);
  store::clearFault();
  EXPECT_EQ(store::writeCounter(kCounter, 1).error(), store::UnreadFileError);
  EXPECT_EQ(files(), before);

  store::setRoot(dir_);  // the next start
  Commit c(store::SaveWords("un essai"));
  ASSERT_TRUE(c.write(records(), 13, std::string(kSlot, 'n')));
  ASSERT_TRUE(c.writeCounter(kCounter, 13));
  ASSERT_TRUE(c.finish());
  EXPECT_EQ(store::readCounter(kCounter), 13);
}

// A save made in the action where a read failed would stand on fewer bytes than the disk holds (a
// counter read as 0): it is refused whatever files it writes, the file not read named, before its
// first write or, the read failing after it, at its end, undone whole. The next action's saves of
// other files go through.
TEST_F(ReadErrors, NoSaveIsMadeInTheActionWhereAReadFailed) {
  static std::uint64_t action = 1;
  store::countActionsWith([] { return action; });
  const auto before = files();
  constexpr const char* kOther = "Identite/O.fic";
  const auto saveOther = [](bool readFirst) {
    Commit c(store::SaveWords("un essai"));
    if (!c) return c.refusal();
    if (readFirst) (void)store::readCounter(kCounter);
    if (WriteResult w = c.write(SlotFile(kOther, kSlot), 1, std::string(kSlot, 'o')); !w) return w;
    if (!readFirst) (void)store::readCounter(kCounter);
    return c.finish();
  };
  for (const bool readFirst : {true, false}) {
    SCOPED_TRACE(readFirst ? "read before the first write" : "read after the first write");
    ++action;
    store::injectBadBlock(kCounter, 0);
    const WriteResult w = saveOther(readFirst);
    store::clearFault();
    EXPECT_EQ(w.error(), store::UnreadFileError);
    EXPECT_EQ(w.file(), kCounter);
    EXPECT_EQ(files(), before);
  }
  ++action;  // the next action: the other file is saved
  EXPECT_TRUE(saveOther(false));
  EXPECT_EQ(get(kOther), std::string(kSlot, 'o'));
  store::countActionsWith(nullptr);
}

// A record beyond the counter (an interrupted save's) is written over by the next append, at the
// counter's next number, and never counted; a power cut at any step of that append puts the
// orphan's bytes back with the old counter, or leaves the new record counted.
TEST_F(ReadErrors, AnAppendTakesTheOrphansPlaceAndACutPutsItsBytesBack) {
  put(kCounter, "10\r\n");  // slots 11 and 12 are orphans
  const auto before = files();
  const std::string record(kSlot, 'n');
  const auto append = [&] {
    Commit c(store::SaveWords("un essai"));
    const std::int32_t next = store::nextRecordNo(kCounter, records());
    WriteResult w = c ? c.write(records(), next, record) : c.refusal();
    if (w) w = c.writeCounter(kCounter, next);
    if (w) w = c.finish();
    return w;
  };
  ASSERT_TRUE(append());
  EXPECT_EQ(store::readCounter(kCounter), 11);
  EXPECT_EQ(get(kRecords).substr(10 * kSlot), record + std::string(kSlot, 'l'));
  EXPECT_EQ(store::countedRecords(kCounter, records()), 11);
  const auto after = files();
  const int steps = store::operationCounts().steps();

  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE("cut after step " + std::to_string(n));
    for (const auto& [name, bytes] : before) put(name, bytes);
    store::injectFault(store::Fault::Cut, n, EIO);
    (void)append();
    store::clearFault();
    (void)store::repairJournal();
    (void)store::removeInterruptedTemporaries();
    const auto now = files();
    EXPECT_TRUE(now == before || now == after);
  }
}

}  // namespace
