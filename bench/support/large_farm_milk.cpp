// The milk module's files of the large farm: state records, lactations and milk controls.
#include <cstdlib>
#include <string>
#include <vector>

#include "base/convert.h"
#include "bench/support/large_farm.h"
#include "store/records.h"

namespace bench_support {

namespace {

void mustWrite(const store::WriteResult& written) {
  if (!written) std::abort();
}

template <class R>
void add(std::string& file, const R& r) {
  std::string bytes = store::encode(r);
  bytes.resize(R::SlotLength, '\0');
  file += bytes;
}

std::string dayOf(int serialDay) { return base::formatDate(base::fromSerial(serialDay)); }

}  // namespace

// Reads the herd back, then writes state records, lactations and controls. The first loop picks
// the cows in lactation; the other two go over them round after round until their totals are
// reached, so at least one cow is needed for them to end.
void writeLargeFarmMilk(int animals) {
  mustWrite(store::makeFolder("Production"));
  const store::RecordFile<store::AnimalRecord> identities(store::AnimalsFile);
  const auto herd = identities.readAll(animals);
  // Dates are offsets from this fixed day, not from today, so that the files do not change with
  // the day of the run.
  const int ref = static_cast<int>(base::serial(base::Date{2024, 3, 15}));
  std::string etat, lacta, lait;
  std::vector<std::size_t> lactating;  // indexes into herd
  int dried = 0;
  for (std::size_t i = 0; i < herd.size(); ++i) {
    const auto& a = herd[i];
    const std::string shown = store::shownNationalNo(a);
    auto s = store::EtatRecord::forNewAnimal(a.RecNo, shown, a.WorkNo, a.Name, a.Destination, a.HerdType);
    const bool present = base::trim(a.ExitMarker).empty() && base::val(a.NationalNo) != 0;
    // In file order, the first 1,000 present animals of herd type 0 are in lactation and the next
    // 300 dried off. The others keep the state forNewAnimal gave them but still get a record, so
    // that the state file follows the animals file slot by slot.
    if (present && a.HerdType == 0 && lactating.size() < 1000) {
      s.LactationState = store::LactationState::Lactating;
      s.LactationRank = static_cast<std::int16_t>(1 + i % 5);
      s.LactationDate = dayOf(ref - 20 - static_cast<int>(i % 280));
      // The withdrawal ends four days after ref, on 19 March 2024, so it is still running on that
      // day.
      if (i % 9 == 0) {
        s.HealthSubject = "Mammite";
        s.HealthDate = dayOf(ref - 3);
        s.MilkWithdrawalEnd = dayOf(ref + 4);
      }
      lactating.push_back(i);
    } else if (present && a.HerdType == 0 && dried < 300) {
      s.LactationState = store::LactationState::DriedOff;
      ++dried;
    }
    add(etat, s);
  }
  mustWrite(store::replaceFile(store::EtatFile, etat));

  // Lactations: each cow in lactation has her current one last; earlier ones fill up to 8,000.
  int lactations = 0;
  for (int round = 0; lactations < 8000; ++round)
    for (std::size_t k = 0; k < lactating.size() && lactations < 8000; ++k) {
      const auto& a = herd[lactating[k]];
      store::LactationRecord l;
      l.RecNo = static_cast<std::int16_t>(++lactations);
      l.ShownNationalNo = store::shownNationalNo(a);
      l.LactationNo = static_cast<std::int16_t>(round + 1);
      // With 1,000 cows there are eight rounds, 365 days apart. The first cow calves 2,575 days
      // before ref in round 0 and 20 days before, on 24 February 2024, in round 7, her current
      // lactation.
      l.CalvingDate = dayOf(ref - 20 - static_cast<int>(k % 280) - 365 * (7 - round));
      l.CumulatedQuantity = "0";
      add(lacta, l);
    }
  mustWrite(store::replaceFile(store::LactationFile, lacta));
  mustWrite(store::writeCounter(store::LactationCounter, lactations));

  // 30,000 controls, one herd control a month of every cow in lactation, oldest first.
  int controls = 0;
  // With 1,000 cows this makes 30 months, and record numbers up to 30,000 fit 16 bits.
  for (int month = 0; controls < 30000; ++month)
    for (std::size_t k = 0; k < lactating.size() && controls < 30000; ++k) {
      const auto& a = herd[lactating[k]];
      store::MilkControlRecord c;
      c.RecNo = static_cast<std::int16_t>(++controls);
      c.ShownNationalNo = store::shownNationalNo(a);
      c.WorkNo = a.WorkNo;
      c.Name = a.Name;
      c.Lot = a.Lot;
      c.CalvingDate = dayOf(ref - 400);
      c.LactationNo = 1;
      // Each period starts on the day of the control before: month 0 runs from 930 to 900 days
      // before ref, month 1 from 900 to 870, month 29 from 60 to 30.
      c.PeriodStart = dayOf(ref - 30 * (31 - month));
      c.ControlDate = dayOf(ref - 30 * (30 - month));
      c.PeriodDays = 30;
      c.ControlNo = static_cast<std::int16_t>(month + 1);
      c.Quantity = "900";
      c.DailyYield = "30";
      c.FatRate = "41.2";
      c.ProteinRate = "33.1";
      c.CellCount = "180";
      c.Observation = "Contrôle mensuel";
      add(lait, c);
    }
  mustWrite(store::replaceFile(store::MilkControlFile, lait));
  mustWrite(store::writeCounter(store::MilkControlCounter, controls));
}

}  // namespace bench_support
