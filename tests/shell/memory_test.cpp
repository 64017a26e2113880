// The memory a closed window freed: kept for the windows opened next while the program goes on,
// given back to the system once the program rests.
#include <malloc.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

using namespace shelltest;

// The pages the process holds (resident), in bytes.
std::int64_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

constexpr std::int64_t kMB = 1 << 20;

// The flags the system keeps for the mapping that holds `address` ("hg": huge pages asked for,
// "nh": refused), empty when none holds it.
std::string mappingFlags(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') {
      inside = at >= from && at < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line.substr(8) + ' ';
    }
  }
  return {};
}
bool asksHugePages(const void* address) { return mappingFlags(address).find(" hg ") != std::string::npos; }

// A register's window: its rows, 64 MB of small blocks of the allocator's heap.
class RowsForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellRowsForm";
  std::vector<std::string> rows;
  RowsForm() : Form(FormName) {}
};

class FreedMemory : public ShellTest {
 protected:
  // Blocks allocated between the rows and kept: the rows freed leave holes in the heap, as the
  // windows that stay open leave them, which the allocator never gives back by itself.
  std::vector<std::unique_ptr<char[]>> survivors;

  // The form shown, its rows filled; then closed as its window closes.
  void openAndClose() {
    auto& form = showForm<RowsForm>();
    form.rows.reserve(16384);
    for (int i = 0; i < 16384; ++i) {
      form.rows.emplace_back(4000, static_cast<char>('a' + i % 26));
      if (i % 16 == 15) survivors.emplace_back(new char[4000]());  // as large: taken after the rows
    }
    shell.input([&form] { forms::rt().close(form); });
    ASSERT_EQ(forms::rt().find(RowsForm::FormName), nullptr);
  }

  // Runs the program's events for `ms`.
  static void rest(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
};

// The sanitizer's own allocator keeps what is freed, whatever the program asks of the system's.
#if defined(__SANITIZE_ADDRESS__)
#define TELMARO_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TELMARO_OWN_ALLOCATOR 1
#endif
#endif

TEST_F(FreedMemory, IsKeptForTheNextWindowsThenGivenBackOnceTheProgramRests) {
#ifdef TELMARO_OWN_ALLOCATOR
  GTEST_SKIP() << "the sanitizer's allocator gives no memory back";
#endif
  // What the tests before left freed goes back first: the rows take new memory, not their holes.
  malloc_trim(0);
  const std::int64_t start = residentBytes();
  openAndClose();
  // Closed: the memory stays with the program, for a window opened again soon.
  EXPECT_GT(residentBytes() - start, 48 * kMB);
  // Another window opened and closed before the rest is over: the wait starts again.
  rest(shell::Shell::MemoryRestMs * 2 / 3);
  openAndClose();
  rest(shell::Shell::MemoryRestMs * 2 / 3);
  // A block held past the rest, taken from the room at the heap's top, which the close's input
  // asked for in huge pages.
  survivors.emplace_back(new char[8 * kMB]());
  survivors.emplace_back(new char[4000]());
  ASSERT_TRUE(asksHugePages(survivors[survivors.size() - 2].get()));
  const std::int64_t held = residentBytes();
  EXPECT_GT(held - start, 48 * kMB);
  // At rest: the freed memory goes back to the system (the blocks kept hold a few pages each).
  rest(shell::Shell::MemoryRestMs / 3 + 1000);
  EXPECT_GT(held - residentBytes(), 40 * kMB);
  // The heap the windows left holes in takes plain pages, or the system would fill the holes
  // given back with huge pages of zeros; the free room at its top is for the windows opened next,
  // in huge pages.
  EXPECT_FALSE(asksHugePages(survivors[survivors.size() - 2].get()));
  EXPECT_TRUE(asksHugePages(static_cast<char*>(sbrk(0)) - 1));
}

TEST_F(FreedMemory, RoomTheHeapGrewByIsAskedForInHugePagesAtTheNextInput) {
#ifdef TELMARO_OWN_ALLOCATOR
  GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#endif
  const char* before = static_cast<char*>(sbrk(0));
  // More than the heap holds free: it grows.
  const auto free = static_cast<std::int64_t>(mallinfo2().fordblks);
  std::vector<std::unique_ptr<char[]>> blocks;
  for (std::int64_t taken = 0; taken < free + 8 * kMB; taken += 64 * 1024)
    blocks.emplace_back(new char[64 * 1024]);
  const char* grown = static_cast<char*>(sbrk(0));
  ASSERT_GT(grown, before);
  EXPECT_FALSE(asksHugePages(grown - 1));
  shell.input([] {});
  EXPECT_TRUE(asksHugePages(grown - 1));
}

}  // namespace
