#include "store/kept_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "store/files.h"
#include "temp_root.h"
#include "tests/unit/support/slot_peek.h"

using store_test::TempRoot;

namespace {

constexpr const char* File = "Sanitaire/Medic.fic";
namespace fs = std::filesystem;

class KeptFileTest : public TempRoot {
 protected:
  fs::file_time_type timeOf(const char* relative) { return fs::last_write_time(store::pathOf(relative)); }
  void setTime(const char* relative, fs::file_time_type t) {
    fs::last_write_time(store::pathOf(relative), t);
  }
  // Written an hour ago: the bytes read are kept.
  void putSettled(const char* relative, std::string_view bytes) {
    put(relative, bytes);
    setTime(relative, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
};

// A write in the same tick of the file system's clock as the read before it leaves the file's
// size and time as they were: the bytes of a file just written are never served again.
TEST_F(KeptFileTest, AWriteInTheSameTickIsNeverHiddenByTheBytesReadBefore) {
  put(File, "AAAABBBB");
  const fs::file_time_type tick = timeOf(File);
  store::KeptFile kept(File, 4);
  EXPECT_EQ(*kept.slots(), "AAAABBBB");

  // Same size, same modification time, same file: only the bytes differ.
  put(File, "AAAACCCC");
  setTime(File, tick);
  ASSERT_EQ(timeOf(File), tick);
  EXPECT_EQ(*kept.slots(), "AAAACCCC");
  put(File, "DDDDCCCC");
  setTime(File, tick);
  EXPECT_EQ(*kept.slots(), "DDDDCCCC");
  EXPECT_EQ(kept.reads(), 3u);
}

TEST_F(KeptFileTest, ASettledFileIsReadOnceAndAgainWhenItChanges) {
  putSettled(File, "AAAABBBB");
  const fs::file_time_type old = timeOf(File);
  store::KeptFile kept(File, 4);
  const auto first = kept.slots();
  EXPECT_EQ(*first, "AAAABBBB");
  EXPECT_EQ(kept.slots(), first);  // the same bytes, not read again
  EXPECT_EQ(kept.reads(), 1u);

  // Each change is seen by its size, its time or its file, the others kept as they were; once
  // read, the file (settled) is kept again.
  struct Change {
    const char* name;
    std::function<void()> write;
    std::string bytes;
  };
  const Change changes[] = {
      {"a slot rewritten half an hour later",
       [&] {
         put(File, "AAAAXXXX");
         setTime(File, old + std::chrono::minutes(30));
       },
       "AAAAXXXX"},
      {"a slot appended, the time kept",
       [&] {
         put(File, "AAAAXXXXYYYY");
         setTime(File, old);
       },
       "AAAAXXXXYYYY"},
      {"another file put in its place, size and time kept",
       [&] {
         ASSERT_TRUE(store::replaceFile(File, "ZZZZXXXXYYYY"));
         setTime(File, old);
       },
       "ZZZZXXXXYYYY"},
  };
  std::uint64_t reads = kept.reads();
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.write();
    EXPECT_EQ(*kept.slots(), c.bytes);
    EXPECT_EQ(*kept.slots(), c.bytes);
    EXPECT_EQ(kept.reads(), ++reads);
  }
  // A file written now is read at each ask until it has settled.
  put(File, "AAAABBBBCCCC");
  EXPECT_EQ(*kept.slots(), "AAAABBBBCCCC");
  EXPECT_EQ(*kept.slots(), "AAAABBBBCCCC");
  EXPECT_EQ(kept.reads(), reads + 2);
  kept.release();
  EXPECT_EQ(*kept.slots(), "AAAABBBBCCCC");
  EXPECT_EQ(kept.reads(), reads + 3);
}

TEST_F(KeptFileTest, AMissingOrCutFileReadsAsTheSlotFileReadsIt) {
  store::KeptFile kept(File, 4);
  EXPECT_EQ(*kept.slots(), "");
  EXPECT_EQ(kept.held(), 0u);
  // Created since: read.
  putSettled(File, "AAAAB");
  EXPECT_EQ(*kept.slots(), std::string("AAAAB\0\0\0", 8));  // a last slot cut short, padded
  EXPECT_EQ(kept.held(), 5u);
  EXPECT_EQ(test::peek(*kept.slots()).size(), 8u);
  EXPECT_EQ(kept.held(), 5u);  // the bytes kept say how much the file held
  // Removed: empty again.
  fs::remove(store::pathOf(File));
  EXPECT_EQ(*kept.slots(), "");
  EXPECT_EQ(kept.held(), 0u);
}

TEST_F(KeptFileTest, AnotherDataFolderIsReadAsItsOwnFile) {
  putSettled(File, "AAAA");
  store::KeptFile kept(File, 4);
  EXPECT_EQ(*kept.slots(), "AAAA");
  const fs::path first = store::root();
  const fs::path second = first / "autre";
  fs::create_directories(second / "Sanitaire");
  store::setRoot(second);
  putSettled(File, "BBBB");
  setTime(File, fs::last_write_time(first / File));
  EXPECT_EQ(*kept.slots(), "BBBB");
  store::setRoot(first);
  EXPECT_EQ(*kept.slots(), "AAAA");
}

}  // namespace

namespace {

// A window's rows read when shown: one slot at a time for the first few hundred, then the whole
// file at once; either way each row reads as the file holds it, zeros past its end, nothing
// outside the rows counted.
TEST_F(KeptFileTest, RowsReadWhenShownReadAsTheFileHoldsThem) {
  constexpr int Held = 600, Counted = 602;  // the counter names two slots the file lacks
  std::string bytes;
  for (int n = 1; n <= Held; ++n)
    bytes += std::string(3, static_cast<char>('A' + n % 26)) + static_cast<char>(n % 7);
  put(File, bytes);
  store::SlotsWhenShown rows(File, 4, Counted);
  const std::string zeros(4, '\0');
  for (int n : {0, -1, Counted + 1}) EXPECT_EQ(rows.slot(n), "") << n;
  // A row changed on disk after the window opened reads as it is now, in both ways of reading.
  put(File, bytes.substr(0, 4) + "ZZZZ" + bytes.substr(8));
  EXPECT_EQ(rows.slot(2), "ZZZZ");
  for (int round = 0; round < 2; ++round)
    for (int n = 3; n <= Counted; ++n)
      EXPECT_EQ(rows.slot(n), n <= Held ? bytes.substr(static_cast<std::size_t>(n - 1) * 4, 4) : zeros)
          << n << " round " << round;
  EXPECT_EQ(rows.slot(1), bytes.substr(0, 4));
  EXPECT_EQ(rows.slot(2), "ZZZZ");
}

}  // namespace
