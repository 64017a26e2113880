#pragma once
// A large farm written in the record layouts, for the benchmarks: animals with their pedigree,
// exit and lot-history records, the counters and the register's column settings.
#include <filesystem>

namespace bench_support {

// Writes `animals` animals (a tenth of them exited, a few deleted) under `root`, which becomes the
// data root. Every file is written whole at once.
void writeLargeFarm(const std::filesystem::path& root, int animals = 8000);

// The milk module's files for the animals written above (the data root already set): their state
// records with 1,000 present dairy cows in lactation, 8,000 lactations and 30,000 milk controls.
void writeLargeFarmMilk(int animals);

}  // namespace bench_support
