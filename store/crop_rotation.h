#pragma once
// The crop history of the farm's parcels: Identite/RotCultures.fic, one record per crop period
// ever entered, with its counter beside it. Periods are never deleted or reused; the periods of a
// parcel are the records holding its card number, in the order they were entered.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/codec.h"
#include "store/files.h"

namespace store {

inline constexpr const char* CropRotationFile = "Identite/RotCultures.fic";
inline constexpr const char* CropRotationCountFile = "Identite/CourRotCultures.fic";

// One crop period of one parcel (368 bytes). Dates are "dd/mm/yyyy" or "__/__/____".
struct CropRotationRecord {
  std::int16_t RecNo = 0;        // its own record number
  std::int16_t ParcelRecNo = 0;  // the parcel's card number in Propos/Admin/PropParcelles.fic
  std::int16_t BlockNo = 0;      // the parcel's block number when the period was entered
  std::string ParcelName;        // 40, the parcel's name when the period was entered
  std::string Area;              // 10, its hectares as text ("3.5")
  std::string Crop;              // 40
  std::string Since;             // 10, first day
  std::string Until;             // 10, last day; "__/__/____" while the period runs
  std::string Note;              // 200
  std::int16_t Reserved1 = 0;    // written 0
  std::string Reserved2;         // 10, written blank
  std::string Reserved3;         // 40, written blank
  static constexpr std::size_t Length = 368;
  static constexpr std::size_t SlotLength = 368;
  static const FieldTable<CropRotationRecord>& fields();
};

// Period numbers live in a 16-bit field.
inline constexpr std::int32_t MaxCropPeriodNo = MaxRecNo16;

// The empty date of a period: "__/__/____".
inline constexpr const char* NoCropDate = "__/__/____";

// Periods 1..counter in one pass, never beyond what the file holds (a truncated file gives the
// periods it has).
std::vector<CropRotationRecord> readCropPeriods();
// Period `recNo` as stored (an empty record past the end of the file).
CropRotationRecord readCropPeriod(std::int32_t recNo);
// The parcel's latest period among records 1..before-1 (the highest record number holding
// `parcelRecNo`); nullopt when it has none. `before` 0 looks at every period on file.
std::optional<CropRotationRecord> latestCropPeriod(std::int32_t parcelRecNo, std::int32_t before = 0);
// True while the period runs: its `Until` holds no real date.
bool cropPeriodRuns(const CropRotationRecord& r);

// Appends a period at the next record number (the counter's next, over any record an interrupted
// save left beyond it), reserved fields written empty, then the counter, as writes of `commit`;
// `r.RecNo` receives the number. Refused, nothing written, once the file holds period 32767.
AppendResult appendCropPeriod(Commit& commit, CropRotationRecord& r);
// Rewrites period `r.RecNo` (1 to 32767) in its own slot, reserved fields written empty.
WriteResult rewriteCropPeriod(Commit& commit, CropRotationRecord r);

}  // namespace store
