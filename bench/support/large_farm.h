#pragma once
// A large farm written in the record layouts, for the benchmarks: animals with their pedigree,
// exit and lot-history records, the counters and the register's column settings.
#include <filesystem>

namespace bench_support {

// Writes `animals` animals (a tenth of them exited, a few deleted) under `root`, which becomes the
// data root. Every file is written whole at once.
void writeLargeFarm(const std::filesystem::path& root, int animals = 8000);

// The weighing file of the farm's animals (already written): a birth weighing each, then
// `weighings` weighings over 20 years (large_farm_meat.cpp).
void writeLargeMeat(int animals, int weighings = 22000);

}  // namespace bench_support
