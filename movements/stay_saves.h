#pragma once
// The correction of one stay of a lot after the fact, which writes the stay and, for the lot's
// newest stay, the lot and the animals present in it. The window checks the boxes and says what happened;
// this function does the files, in the order a power cut leaves sound, and takes back what it wrote when a
// later write fails.
#include <cstdint>

#include "store/files.h"
#include "store/lot_records.h"

namespace movements {

struct StayCorrection {
  std::int32_t stayNo = 0;  // the stay corrected, its record number in the stays file
  // The corrected place: Location1, Location2, Since, Until, Note and the reserved fields, as the
  // window's frame gives them (the other fields are not read).
  store::LotRecord place;
  bool newest = false;  // the lot's newest stay: the lot takes the corrected place too
};
struct StayCorrected {
  store::WriteResult written;  // what could not be written: what was written before it is put back
  store::LotRecord stay;       // the stay as saved
  bool putBackFailed = false;  // failed, and not all put back: the next start takes the rest back
  bool lotFollowed = false;    // the lot (and its present animals) took the stay's place
  store::LotRecord lot;        // the lot as saved, when it followed
  bool ok() const { return written.ok(); }
};
// Rewrites stay `c.stayNo` in place with the corrected place, every other field as read. When
// the stay is its lot's newest (and names a lot), the animals present in the lot (not those that
// left the farm) take the stay's parcel and building, and its corrected dates where they held its
// former ones, as a move gives them; the lot's record then takes the same place and names this
// stay as its current one. Earlier stays change no animal. That save goes as a lot move's does
// (movements::saveLotPlace), in one commit: a failing write or a power cut leaves every file as
// it was.
StayCorrected correctStay(const StayCorrection& c);

}  // namespace movements
