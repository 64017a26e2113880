#pragma once
// The yardsticks a benchmark of a window is measured against. A first opening reads its files
// into memory newly asked of the system, which costs a fault at the first touch of each page
// (more than the read itself in some machines): its yardstick reads the same bytes into fresh
// memory too, never into a buffer reused from the round before.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <initializer_list>

namespace bench_support {

struct FileOfSlots {
  const char* relative;
  std::size_t slotLength;
};

// Each file read whole, as the store reads a block of slots (SlotFile::readBlock), into a block of
// its own newly allocated; the blocks are freed at the end of the call. Returns the bytes read.
std::size_t readIntoFreshMemory(std::initializer_list<FileOfSlots> files);

// Each file of the data root read whole the same way, one after the other, each block freed before
// the next file is read: the yardstick of a window that reads them again, warm. Returns the bytes
// read.
std::size_t readWhole(std::initializer_list<const char*> files);

// The same for the animal, pedigree and exit files: what the animal register and the herd and lot
// lists read.
std::size_t readAnimalFilesIntoFreshMemory();

// Gives the memory the program freed back to the system, timing paused: what the next round
// allocates is fresh, as in a program that has just started.
void giveMemoryBack(benchmark::State& state);

}  // namespace bench_support
