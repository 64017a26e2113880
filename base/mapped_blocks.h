#pragma once
// Blocks of megabytes in memory the program maps itself, apart from the allocator's heap: a
// register's files read whole. Each block is a mapping of its own, whole huge pages asked for
// (one fault for 2 MB instead of 512). A block given back is kept, its pages with it, for the next
// block asked for (a window opened again reads into the pages its last opening left), until
// giveBackKeptBlocks returns them all to the system (the shell, once the program rests). A kept
// block is taken whole, its pages unchanged: a window that reads blocks of several lengths finds
// each of them, opened again, in the block its last opening left.
#include <cstddef>

namespace base {

struct MappedBlock {
  char* bytes = nullptr;
  std::size_t length = 0;  // the mapping's, at least the length asked for
};

// A block of at least `bytes` bytes, their values unset: the kept block that holds them with the
// least room to spare, whole, or a new mapping of the huge pages they need when none holds them
// (the kept blocks stay kept). Throws std::bad_alloc when the system has no memory to map.
MappedBlock takeMappedBlock(std::size_t bytes);

// The block, no longer used, kept for the next one asked for; given back to the system at once when
// the blocks kept already hold 256 MB.
void keepMappedBlock(MappedBlock block) noexcept;

// Every kept block goes back to the system.
void giveBackKeptBlocks() noexcept;

// The bytes of the blocks kept now.
std::size_t keptBlockBytes() noexcept;

}  // namespace base
