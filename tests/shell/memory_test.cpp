// The memory a closed window freed: kept for the windows opened next while the program goes on,
// given back to the system once the program rests.
#include <malloc.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/mapped_blocks.h"
#include "support.h"
#include "tests/unit/support/mappings.h"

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

// A register's window: its rows, 64 MB of small blocks of the allocator's heap, and its block of
// slots, 16 MB in a mapping of the program's own.
class RowsForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellRowsForm";
  std::vector<std::string> rows;
  base::MappedBlock block;
  RowsForm() : Form(FormName) {}
  ~RowsForm() override { base::keepMappedBlock(block); }
};

class FreedMemory : public ShellTest {
 protected:
  // Blocks allocated between the rows and kept: the rows freed leave holes in the heap, as the
  // windows that stay open leave them, which the allocator never gives back by itself.
  std::vector<std::unique_ptr<char[]>> survivors;

  // The form shown, its rows filled and its block of slots written; then closed as its window
  // closes. Returns where its block of slots was.
  const char* openAndClose() {
    auto& form = showForm<RowsForm>();
    form.rows.reserve(16384);
    for (int i = 0; i < 16384; ++i) {
      form.rows.emplace_back(4000, static_cast<char>('a' + i % 26));
      if (i % 16 == 15) survivors.emplace_back(new char[4000]());  // as large: taken after the rows
    }
    form.block = base::takeMappedBlock(16 * kMB);
    std::memset(form.block.bytes, 's', form.block.length);
    const char* at = form.block.bytes;
    shell.input([&form] { forms::rt().close(form); });
    EXPECT_EQ(forms::rt().find(RowsForm::FormName), nullptr);
    return at;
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
  base::giveBackKeptBlocks();
  const std::int64_t start = residentBytes();
  const char* block = openAndClose();
  // Closed: the memory stays with the program, for a window opened again soon, its block of
  // slots too.
  EXPECT_GT(residentBytes() - start, 64 * kMB);
  EXPECT_EQ(base::keptBlockBytes(), 16 * kMB);
  // Another window opened and closed before the rest is over: the wait starts again. Its block of
  // slots is the one the first left.
  rest(shell::Shell::MemoryRestMs * 2 / 3);
  EXPECT_EQ(openAndClose(), block);
  rest(shell::Shell::MemoryRestMs * 2 / 3);
  const std::int64_t held = residentBytes();
  EXPECT_GT(held - start, 64 * kMB);
  // At rest: the freed memory goes back to the system (the blocks kept hold a few pages each),
  // the block of slots with it.
  rest(shell::Shell::MemoryRestMs / 3 + 1000);
  EXPECT_GT(held - residentBytes(), 56 * kMB);
  EXPECT_EQ(base::keptBlockBytes(), 0u);
}

// The heap's pages are the allocator's: the program asks nothing of the system about them (a
// block another thread takes from the heap meanwhile would be changed under it), neither while
// windows open and close nor once it rests.
TEST_F(FreedMemory, TheHeapIsNeverAdvised) {
#ifdef TELMARO_OWN_ALLOCATOR
  GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#endif
  const auto expectNoAdvice = [](const char* when) {
    int heap = 0;
    for (const test::Mapping& m : test::mappings()) {
      if (m.name != "[heap]") continue;
      ++heap;
      EXPECT_FALSE(m.has("hg") || m.has("nh")) << when << ":" << m.flags;
    }
    EXPECT_GT(heap, 0) << when;
  };
  // The heap grown by a window's rows, then the window closed.
  openAndClose();
  shell.input([] {});
  expectNoAdvice("after an input");
  rest(shell::Shell::MemoryRestMs + 1000);
  expectNoAdvice("at rest");
}

}  // namespace
