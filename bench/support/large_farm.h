#pragma once
// A large farm written in the record layouts, for the benchmarks: animals with their pedigree,
// exit and lot-history records, the counters and the register's column settings.
#include <filesystem>
#include <string>

namespace bench_support {

// A new folder under the system's temporary folder, named from `prefix`, removed with all it holds
// when the benchmark program ends (a large farm takes some 150 MB).
std::string temporaryFolder(const char* prefix);

// Writes `animals` animals (a tenth of them exited, a few deleted) under `root`, which becomes the
// data root. Every file is written whole at once. The events, interventions and reminders grow
// with the animals (those given below are for 8,000).
void writeLargeFarm(const std::filesystem::path& root, int animals = 8000);

// Makes the large farm of `animals` animals the data root: written in a temporary folder the first
// time it is asked for, then kept for the program's run, so that a benchmark can run at two farm
// sizes.
void useLargeFarm(int animals);

// The reproduction events, states, lactations and reminders of the farm's animals (written by
// writeLargeFarm after the animals).
void writeLargeFarmRepro();
// The breeding-animal catalogues of that farm, in the data root: females and males with their
// pedigrees, a few deleted (large_farm_pedigree.cpp).
void writeLargeCatalogues(int females = 2000, int males = 300);
// Each module's files of the large farm, written by writeLargeFarm under the data root.
void writeLargeFarmCategories();  // the animal categories (large_farm_farm.cpp)
// Each module's files, written by writeLargeFarm after the animals (large_farm_<module>.cpp).
void writeLargeFarmMovements(int animals);
// The health register of the farm written by writeLargeFarm (the data root): interventions over
// 20 years on its animals (30,000 for 8,000 animals) and as many prescription lines, with their
// counters and the register's column settings (large_farm_health.cpp).
void writeLargeFarmHealth(int animals);
// The files of the career dossiers (reproduction events, health interventions, lactations,
// aptitudes, weighings) over twenty years, for the animals of the data root.
void writeLargeFarmCareers(int animals);
// The weighing file of the farm's animals (already written): a birth weighing each, then
// `weighings` weighings over 20 years (large_farm_meat.cpp).
void writeLargeMeat(int animals, int weighings = 22000);
// The milk module's files for the animals written above (the data root already set): their state
// records with 1,000 present dairy cows in lactation, 8,000 lactations and 30,000 milk controls.
void writeLargeFarmMilk(int animals);

}  // namespace bench_support
