#include "base/mapped_blocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace base {

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;
// The most bytes kept at once: past them, a block given back goes back to the system.
constexpr std::size_t MostKeptBytes = std::size_t{256} << 20;

// The blocks kept, each a mapping of its own; read and changed by any thread under the lock. Never
// destroyed: a block may be given back by an object destroyed at the program's end.
struct KeptBlocks {
  std::mutex lock;
  std::vector<MappedBlock> blocks;
};
KeptBlocks& kept() {
  static auto* k = new KeptBlocks;
  return *k;
}

void unmap(const MappedBlock& block) noexcept {
  if (block.bytes) (void)::munmap(block.bytes, block.length);
}

// A new mapping of `length` bytes (whole huge pages) that begins on a huge page's start: mapped a
// huge page longer, what lies before that start and past its end given back at once.
MappedBlock mapBlock(std::size_t length) {
  const std::size_t mapped = length + HugePage;
  void* at = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) throw std::bad_alloc();
  auto* start = static_cast<char*>(at);
  const std::size_t head = (HugePage - reinterpret_cast<std::uintptr_t>(start) % HugePage) % HugePage;
  if (head > 0) (void)::munmap(start, head);
  (void)::munmap(start + head + length, mapped - head - length);
#ifdef MADV_HUGEPAGE
  // Advice only: a system without huge pages gives plain ones.
  (void)::madvise(start + head, length, MADV_HUGEPAGE);
#endif
  return {start + head, length};
}

}  // namespace

MappedBlock takeMappedBlock(std::size_t bytes) {
  const std::size_t length = (std::max<std::size_t>(bytes, 1) + HugePage - 1) / HugePage * HugePage;
  {
    KeptBlocks& k = kept();
    const std::lock_guard<std::mutex> hold(k.lock);
    auto best = k.blocks.end();
    for (auto b = k.blocks.begin(); b != k.blocks.end(); ++b)
      if (b->length >= length && (best == k.blocks.end() || b->length < best->length)) best = b;
    if (best != k.blocks.end()) {
      const MappedBlock fitting = *best;
      k.blocks.erase(best);
      return fitting;
    }
  }
  return mapBlock(length);
}

void keepMappedBlock(MappedBlock block) noexcept {
  if (!block.bytes) return;
  try {
    KeptBlocks& k = kept();
    const std::lock_guard<std::mutex> hold(k.lock);
    std::size_t keptBytes = 0;
    for (const MappedBlock& b : k.blocks) keptBytes += b.length;
    if (keptBytes + block.length <= MostKeptBytes) {
      k.blocks.push_back(block);
      return;
    }
  } catch (...) {
    // no room to note it: it goes back at once
  }
  unmap(block);
}

void giveBackKeptBlocks() noexcept {
  std::vector<MappedBlock> blocks;
  {
    KeptBlocks& k = kept();
    const std::lock_guard<std::mutex> hold(k.lock);
    blocks.swap(k.blocks);
  }
  for (const MappedBlock& b : blocks) unmap(b);
}

std::size_t keptBlockBytes() noexcept {
  KeptBlocks& k = kept();
  const std::lock_guard<std::mutex> hold(k.lock);
  std::size_t bytes = 0;
  for (const MappedBlock& b : k.blocks) bytes += b.length;
  return bytes;
}

}  // namespace base
