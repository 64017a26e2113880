// The lot movements of the large farm: 60 lots with 10,000 stays over twenty years, 20 buildings
// and 40 parcels with 800 crop periods, and the farm's animals spread over the lots (150 in lot 1).
#include <cstdlib>
#include <string>
#include <vector>

#include "base/convert.h"
#include "bench/support/large_farm.h"
#include "store/address_books.h"
#include "store/animal_records.h"
#include "store/crop_rotation.h"
#include "store/files.h"
#include "store/lot_records.h"

namespace bench_support {

namespace {

// A failed write ends the run at once, so no later step builds on a half-written farm.
void must(const store::WriteResult& written) {
  if (!written) std::abort();
}

// Pads the encoded record with NULs, or cuts it, to exactly SlotLength bytes, so records lie at
// fixed steps and must be appended in record number order.
template <class R>
void append(std::string& file, const R& r) {
  std::string bytes = store::encode(r);
  bytes.resize(R::SlotLength, '\0');
  file += bytes;
}

std::string buildingName(int b) { return "Bâtiment " + std::to_string(b); }
std::string parcelName(int p) { return "Parcelle " + std::to_string(p); }

}  // namespace

// The animals file must already exist: it is read back at the end, given its lots and replaced.
// The lots therefore have to be built before the animals are handled.
void writeLargeFarmMovements(int animals) {
  must(store::makeFolder("Propos/Admin"));
  constexpr int kLots = 60, kStays = 10000, kBuildings = 20, kParcels = 40;

  std::string cards;
  for (int b = 1; b <= kBuildings; ++b) {
    store::AddressCardRecord c;
    c.RecNo = static_cast<std::int16_t>(b);
    c.Title = buildingName(b);
    c.Reference = "B" + std::to_string(b);
    c.PostCode = std::to_string(100 + b);
    append(cards, c);
  }
  must(store::replaceFile(store::BuildingsBook.cards, cards));
  must(store::writeCounter(store::BuildingsBook.counter, kBuildings));
  cards.clear();
  for (int p = 1; p <= kParcels; ++p) {
    store::AddressCardRecord c;
    c.RecNo = static_cast<std::int16_t>(p);
    c.Title = parcelName(p);
    append(cards, c);
  }
  must(store::replaceFile(store::ParcelsBook.cards, cards));
  must(store::writeCounter(store::ParcelsBook.counter, kParcels));

  // 800 crop periods: twenty per parcel, each lasting a year, the last still running.
  std::string crops;
  for (int n = 1; n <= 800; ++n) {
    // Period 1 is parcel 1 in 2004, period 41 is parcel 1 again in 2005, and period 800 is parcel
    // 40 in 2023, the year left open below.
    const int parcel = 1 + (n - 1) % kParcels, year = 2004 + (n - 1) / kParcels;
    store::CropRotationRecord c;
    c.RecNo = static_cast<std::int16_t>(n);
    c.ParcelRecNo = static_cast<std::int16_t>(parcel);
    c.BlockNo = static_cast<std::int16_t>(parcel);
    c.ParcelName = parcelName(parcel);
    c.Area = std::to_string(1 + n % 9) + ".5";
    // Since 40 is even, a parcel's periods share one parity: it keeps the same crop for all its
    // years.
    c.Crop = n % 2 ? "Blé" : "Prairie";
    c.Since = base::formatDate(base::Date{year, 1, 1});
    c.Until = year < 2023 ? base::formatDate(base::Date{year, 12, 31}) : store::NoCropDate;
    append(crops, c);
  }
  must(store::replaceFile(store::CropRotationFile, crops));
  must(store::writeCounter(store::CropRotationCountFile, 800));

  // Stays taken in turn by the lots, each lasting until the lot's next one; the last is open.
  std::vector<store::LotRecord> lots(kLots);
  std::string stays;
  const base::Date first{2004, 1, 1};
  // 10000 / 60 + 1 = 167 turns. Lots 1 to 40 have that many stays, lots 41 to 60 one fewer.
  const int perLot = kStays / kLots + 1;
  for (int n = 1; n <= kStays; ++n) {
    const int lotIndex = (n - 1) % kLots, turn = (n - 1) / kLots;
    store::LotRecord s;
    s.RecNo = static_cast<std::int16_t>(n);
    s.LotNo = static_cast<std::int16_t>(lotIndex + 1);
    s.Name = "Lot " + std::to_string(lotIndex + 1);
    // Names come from the same helpers as the cards, so they match the card titles. Lot 1
    // alternates between Parcelle 2 and Parcelle 22 but stays in Bâtiment 2, as 60 is a multiple
    // of 20.
    s.Location1 = parcelName(1 + (n % kParcels));
    s.Location2 = buildingName(1 + (n % kBuildings));
    s.Since = base::formatDate(base::addDays(first, turn * 7300 / perLot));
    // A stay ends the day before the lot's next one starts: turn 0 covers days 0 to 42 and turn 1
    // starts on day 43. Stays 9941 to 10000 have no successor and stay open.
    s.Until = n + kLots <= kStays ? base::formatDate(base::addDays(first, (turn + 1) * 7300 / perLot - 1))
                                  : std::string();
    s.Note = "Séjour " + std::to_string(n);
    s.CurStayNo = turn == 0 ? s.LotNo : 0;
    append(stays, s);
    store::LotRecord& lot = lots[static_cast<std::size_t>(lotIndex)];
    // Each stay overwrites its lot's entry, so after the loop the entry describes the last stay.
    // It is then renumbered by lot and points back to that stay: lot 1 ends on stay 9961.
    lot = s;
    lot.RecNo = s.LotNo;
    lot.CurStayNo = s.RecNo;
    if (lot.Until.empty()) lot.Until = "__/__/____";
  }
  std::string lotFile;
  for (const auto& l : lots) append(lotFile, l);
  must(store::replaceFile(store::LotStaysFile, stays));
  must(store::writeCounter(store::LotStayCountFile, kStays));
  must(store::replaceFile(store::LotsFile, lotFile));
  must(store::writeCounter(store::LastLotNoFile, kLots));

  // The animals' lots: 150 in lot 1, the others spread over lots 2 to 60.
  store::RecordFile<store::AnimalRecord> file(store::AnimalsFile);
  std::string identities;
  int n = 0;
  for (const auto& a : file.readAll(animals)) {
    store::AnimalRecord r = a;
    ++n;
    // Past the first 150 the remainder by 59 gives lots 2 to 60: animal 151 goes to lot 35.
    // Unlisted animals are counted too, though their lot is cleared below.
    const int lot = n <= 150 ? 1 : 2 + n % (kLots - 1);
    const store::LotRecord& l = lots[static_cast<std::size_t>(lot - 1)];
    if (!store::isListedNationalNo(r.NationalNo))
      r.Lot.clear();
    else
      r.Lot = store::LotLabel(lot, l.Name);
    append(identities, r);
  }
  must(store::replaceFile(store::AnimalsFile, identities));
  must(store::replaceFile("Propos/Paramètres/MvtsParamètres.fic",
                          "1,1,1,1,1,1,0,0,0,0,0,0,1,1,1,1,1,1,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,1\r\n"));
}

}  // namespace bench_support
