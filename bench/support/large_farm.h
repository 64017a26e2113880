#pragma once
// A large farm written in the record layouts, for the benchmarks: animals with their pedigree,
// exit and lot-history records, the counters and the register's column settings.
#include <filesystem>

namespace bench_support {

// Writes `animals` animals (a tenth of them exited, a few deleted) under `root`, which becomes the
// data root. Every file is written whole at once.
void writeLargeFarm(const std::filesystem::path& root, int animals = 8000);

// The files of the career dossiers (reproduction events, health interventions, lactations,
// aptitudes, weighings) over twenty years, for the animals of the data root.
void writeLargeFarmCareers(int animals);

}  // namespace bench_support
