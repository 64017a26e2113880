/*
 * Reads store files whole through SlotFile and returns the sum of their sizes as the file system
 * gives them. One reader holds its blocks until it returns, the other lets each go before the next
 * file. DoNotOptimize keeps the compiler from dropping reads whose result is not used otherwise.
 * giveMemoryBack, called between rounds, keeps freed memory from being handed out again.
 */
#include "bench/support/fresh_memory.h"

#include <malloc.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "base/mapped_blocks.h"
#include "store/animal_records.h"
#include "store/files.h"

namespace bench_support {

std::size_t readIntoFreshMemory(std::initializer_list<FileOfSlots> files) {
  std::size_t bytes = 0;
  // Kept to the end: a block freed would be kept for the next file's, which would not be fresh.
  std::vector<store::SlotBytes> blocks;
  for (const FileOfSlots& f : files) {
    const store::SlotFile file(f.relative, f.slotLength);
    blocks.push_back(file.readBlock(1, file.slotCount()));
    benchmark::DoNotOptimize(&blocks.back());
    std::error_code ec;
    bytes += static_cast<std::size_t>(std::filesystem::file_size(store::pathOf(f.relative), ec));
  }
  return bytes;
}

std::size_t readWhole(std::initializer_list<const char*> files) {
  std::size_t bytes = 0;
  for (const char* f : files) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(store::pathOf(f), ec);
    // With a slot length of 1 a slot is one byte, so the size is also the slot count and must fit
    // in 32 bits signed. A file that is missing or larger is left out of the total.
    if (ec || size > static_cast<std::uintmax_t>(std::numeric_limits<std::int32_t>::max())) continue;
    const auto block = store::SlotFile(f, 1).readBlock(1, static_cast<std::int32_t>(size));
    benchmark::DoNotOptimize(&block);
    bytes += static_cast<std::size_t>(size);
  }
  return bytes;
}

std::size_t readAnimalFilesIntoFreshMemory() {
  return readIntoFreshMemory({{store::AnimalsFile, store::AnimalRecord::SlotLength},
                              {store::GenealogyFile, store::GenealogyRecord::SlotLength},
                              {store::ExitsFile, store::ExitRecord::SlotLength}});
}

void giveMemoryBack(benchmark::State& state) {
  state.PauseTiming();
  malloc_trim(0);
  base::giveBackKeptBlocks();
  state.ResumeTiming();
}

}  // namespace bench_support
