#pragma once
// A large farm written in the record layouts, for the benchmarks: animals with their pedigree,
// exit and lot-history records, the counters and the register's column settings.
#include <filesystem>

namespace bench_support {

// Writes `animals` animals (a tenth of them exited, a few deleted) under `root`, which becomes the
// data root. Every file is written whole at once.
void writeLargeFarm(const std::filesystem::path& root, int animals = 8000);

// The reproduction events, states, lactations and reminders of the farm's animals (written by
// writeLargeFarm after the animals).
void writeLargeFarmRepro();
// The breeding-animal catalogues of that farm, in the data root: females and males with their
// pedigrees, a few deleted (large_farm_pedigree.cpp).
void writeLargeCatalogues(int females = 2000, int males = 300);
// Each module's files of the large farm, written by writeLargeFarm under the data root.
void writeLargeFarmCategories();  // the animal categories (large_farm_farm.cpp)

}  // namespace bench_support
