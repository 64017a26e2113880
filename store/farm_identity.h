#pragma once
// The farm identity: one line of values at the root of the data folder (name, address, farm and
// herd numbers, ...), written by the farm data window and read by every caption and printout.
#include <cstddef>

namespace store {

inline constexpr const char* FarmIdentityFile = "ExplAdmin.fic";
inline constexpr std::size_t FarmIdentityValues = 19;

}  // namespace store
