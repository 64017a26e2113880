#include "movements/stay_saves.h"

#include "movements/lot_saves.h"
#include "base/convert.h"
#include "store/records.h"
#include "store/commit.h"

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
  const store::LotRecord before = stays.read(c.stayNo);
  store::LotRecord& stay = out.stay;
  stay = before;
  takePlace(stay, c.place);
  const std::int32_t lotNo = stay.LotNo;
  if (!(c.newest && lotNo >= 1)) {
    // An earlier stay: its one slot, a save of its own.
    store::Commit commit(store::SaveWords("la correction du séjour du lot « " + base::trim(stay.Name) +
                                          " » du " + base::trim(stay.Since)));
    out.written = stays.write(commit, c.stayNo, stay);
    if (out.written) out.written = commit.finish();
    out.putBackFailed = commit.putBackFailed();
    return out;
  }
  // The lot's present stay: the lot and its present animals follow, saved as a lot move is, in one
  // commit.
  store::LotSaveLog log;
  log.kind = store::LotSaveLog::Kind::Correction;
  log.lotNo = lotNo;
  log.stayNo = c.stayNo;
  log.stayBefore = before;
  log.stay = stay;
  log.lotBefore = store::RecordFile<store::LotRecord>(store::LotsFile).read(lotNo);
  log.lot = log.lotBefore;
  log.lot.CurStayNo = static_cast<std::int16_t>(c.stayNo);
  takePlace(log.lot, c.place);
  out.written = saveLotPlace(log, &out.putBackFailed);
  if (out.written) {
    out.lotFollowed = true;
    out.lot = log.lot;
  }
  return out;
}

}  // namespace movements
