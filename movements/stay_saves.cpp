#include "movements/stay_saves.h"

#include "store/records.h"
#include "store/save_undo.h"

namespace movements {

namespace {

// `record` with the place of `place`: its locations, dates, note and reserved fields.
void takePlace(store::LotRecord& record, const store::LotRecord& place) {
  record.Location1 = place.Location1;
  record.Location2 = place.Location2;
  record.Since = place.Since;
  record.Until = place.Until;
  record.Note = place.Note;
  record.Reserved1 = place.Reserved1;
  record.Reserved2 = place.Reserved2;
  record.Reserved3 = place.Reserved3;
}

}  // namespace

StayCorrected correctStay(const StayCorrection& c) {
  StayCorrected out;
  store::RecordFile<store::LotRecord> stays(store::LotStaysFile);
  store::LotRecord& stay = out.stay;
  stay = stays.read(c.stayNo);
  takePlace(stay, c.place);
  const std::int32_t lotNo = stay.LotNo;
  const bool lotFollows = c.newest && lotNo >= 1;
  store::RecordFile<store::LotRecord> lots(store::LotsFile);
  if (lotFollows) {
    out.lot = lots.read(lotNo);
    out.lot.CurStayNo = static_cast<std::int16_t>(c.stayNo);
    takePlace(out.lot, c.place);
  }

  // The stay first, then the lot that names it.
  store::Undo undo;
  const auto failed = [&](const store::WriteResult& w) {
    out.written = undo.putBackAfter(w);
    return out;
  };
  undo.keep(stays.slots(), c.stayNo);
  if (auto w = stays.write(c.stayNo, stay); !w) return failed(w);
  if (lotFollows) {
    undo.keep(lots.slots(), lotNo);
    if (auto w = lots.write(lotNo, out.lot); !w) return failed(w);
    out.lotFollowed = true;
  }
  return out;
}

}  // namespace movements
