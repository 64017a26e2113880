// Blocks of megabytes in mappings of the program's own: kept once given back, for the next block
// asked for, and returned to the system all at once.
#include "base/mapped_blocks.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/unit/support/mappings.h"

namespace {

constexpr std::size_t kMB = std::size_t{1} << 20;

// The page at `address`: not mapped (-1), mapped but not in memory (0), in memory (1).
int pageAt(const char* address) {
  unsigned char in = 0;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  auto* start = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) / page * page);
  return mincore(start, 1, &in) != 0 ? -1 : in & 1;
}
bool mapped(const char* address) { return pageAt(address) >= 0; }

// The mapping that holds `address` (an empty one when none does).
test::Mapping mappingAt(const void* address) {
  for (const test::Mapping& m : test::mappings())
    if (m.holds(address)) return m;
  return {};
}

class MappedBlocks : public ::testing::Test {
 protected:
  void SetUp() override { base::giveBackKeptBlocks(); }
  void TearDown() override { base::giveBackKeptBlocks(); }
};

TEST_F(MappedBlocks, ABlockBeginsOnAHugePageAndAsksForHugePages) {
  const base::MappedBlock block = base::takeMappedBlock(5 * kMB + 1);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.bytes) % (2 * kMB), 0u);
  EXPECT_EQ(block.length, 6 * kMB);
  std::memset(block.bytes, 'a', 5 * kMB + 1);
  if (std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled").good()) {
    EXPECT_TRUE(mappingAt(block.bytes).has("hg")) << mappingAt(block.bytes).flags;
  }
  base::keepMappedBlock(block);
}

TEST_F(MappedBlocks, ABlockGivenBackIsTakenAgainWithItsPagesUntilAllGoBack) {
  base::MappedBlock block = base::takeMappedBlock(8 * kMB);
  std::memset(block.bytes, 'a', block.length);
  char* const at = block.bytes;
  base::keepMappedBlock(block);
  EXPECT_EQ(base::keptBlockBytes(), 8 * kMB);
  // Kept: its pages stay in memory, and the next block of its length is the same one.
  EXPECT_EQ(pageAt(at + 8 * kMB - 1), 1);
  block = base::takeMappedBlock(7 * kMB + 5);
  EXPECT_EQ(block.bytes, at);
  EXPECT_EQ(base::keptBlockBytes(), 0u);
  EXPECT_EQ(block.bytes[8 * kMB - 1], 'a');  // not given new pages
  base::keepMappedBlock(block);
  // All given back: the mapping is gone.
  base::giveBackKeptBlocks();
  EXPECT_EQ(base::keptBlockBytes(), 0u);
  EXPECT_FALSE(mapped(at));
  EXPECT_FALSE(mapped(at + 8 * kMB - 1));
}

TEST_F(MappedBlocks, TheKeptBlockWithTheLeastRoomToSpareIsTakenWholeAndTakenAgainForTheSameRead) {
  base::MappedBlock small = base::takeMappedBlock(4 * kMB), middle = base::takeMappedBlock(10 * kMB),
                    large = base::takeMappedBlock(16 * kMB);
  for (const base::MappedBlock& b : {small, middle, large}) {
    std::memset(b.bytes, 'a', b.length);
    base::keepMappedBlock(b);
  }
  EXPECT_EQ(base::keptBlockBytes(), 30 * kMB);
  // 6 MB: the block of 10, whole, its pages all still there.
  base::MappedBlock taken = base::takeMappedBlock(6 * kMB);
  EXPECT_EQ(taken.bytes, middle.bytes);
  EXPECT_EQ(taken.length, 10 * kMB);
  EXPECT_EQ(pageAt(middle.bytes + 10 * kMB - 1), 1);
  EXPECT_EQ(base::keptBlockBytes(), 20 * kMB);
  base::keepMappedBlock(taken);
  EXPECT_EQ(base::keptBlockBytes(), 30 * kMB);
  // The same read again, then one of 10 MB: the same block, whole, each time.
  for (const std::size_t bytes : {6 * kMB, 10 * kMB}) {
    taken = base::takeMappedBlock(bytes);
    EXPECT_EQ(taken.bytes, middle.bytes) << bytes;
    EXPECT_EQ(taken.length, 10 * kMB) << bytes;
    EXPECT_EQ(taken.bytes[10 * kMB - 1], 'a') << bytes;
    base::keepMappedBlock(taken);
  }
  EXPECT_EQ(base::keptBlockBytes(), 30 * kMB);
}

TEST_F(MappedBlocks, ABlockLargerThanAnyKeptIsMappedAfreshTheKeptOnesStayKept) {
  const base::MappedBlock small = base::takeMappedBlock(4 * kMB), middle = base::takeMappedBlock(6 * kMB);
  base::keepMappedBlock(small);
  base::keepMappedBlock(middle);
  const base::MappedBlock large = base::takeMappedBlock(12 * kMB);
  EXPECT_EQ(large.length, 12 * kMB);
  EXPECT_EQ(base::keptBlockBytes(), 10 * kMB);
  EXPECT_TRUE(mapped(small.bytes));
  EXPECT_TRUE(mapped(middle.bytes));
  std::memset(large.bytes, 'b', large.length);  // the whole block is the caller's
  base::keepMappedBlock(large);
  EXPECT_EQ(base::keptBlockBytes(), 22 * kMB);
}

TEST_F(MappedBlocks, PastTheMostKeptABlockGivenBackGoesBackToTheSystem) {
  // Three blocks of 100 MB, their pages never touched: two are kept, the third is unmapped.
  const base::MappedBlock one = base::takeMappedBlock(100 * kMB), two = base::takeMappedBlock(100 * kMB),
                          three = base::takeMappedBlock(100 * kMB);
  base::keepMappedBlock(one);
  base::keepMappedBlock(two);
  EXPECT_EQ(base::keptBlockBytes(), 200 * kMB);
  base::keepMappedBlock(three);
  EXPECT_EQ(base::keptBlockBytes(), 200 * kMB);
  EXPECT_FALSE(mapped(three.bytes));
  EXPECT_TRUE(mapped(one.bytes));
  EXPECT_TRUE(mapped(two.bytes));
}

}  // namespace
