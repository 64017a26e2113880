#pragma once
// Writing the building sanitation records of Sanitaire/Batiments.fic, counted by TotBat.fic.
#include <cstdint>

#include "store/commit.h"
#include "store/files.h"
#include "store/health_records.h"

namespace store {

// Appends a building sanitation record at the next number (one more than the larger of TotBat.fic
// and the records on file: never over a record), then rewrites TotBat.fic with it. `recNo`
// (optional) receives the number. Both through `commit`.
WriteResult appendBuildingSanitation(Commit& commit, const BatimentsRecord& r, std::int32_t* recNo = nullptr);
// Marks record `recNo` deleted: "@@@" and blanks over the building, every other byte zero.
WriteResult deleteBuildingSanitation(Commit& commit, std::int32_t recNo);

}  // namespace store
