#pragma once
// The example farm of the manual's pictures: the GAEC de la Haie, a dairy herd of twenty animals
// with their pedigrees, lots, calvings, inseminations, lactations, milk controls, weighings and
// health interventions, as they stand on 20/03/2024.
//
// The farm is written as the program writes a farm: the data tree of a first start with its
// reference lists, then the farm's own cards and catalogue entries, and the herd through the
// program's own saves (the creation of an animal, a calving with its calf, the move of a lot, a
// reproduction event, a milk control, a health intervention with its prescription lines), so that
// it follows the program when a record layout or a rule changes.
#include <filesystem>
#include <string>

namespace farm {

// The day the farm stands on: the pictures are taken on it, and every record is dated before it.
inline constexpr const char* Today = "20/03/2024";

// Writes the farm into `folder` (created when missing; it should be empty). Returns "" when
// written, or what could not be written.
std::string writeFarm(const std::filesystem::path& folder);

}  // namespace farm
