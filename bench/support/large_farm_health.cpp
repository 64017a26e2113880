// The health register of the large farm: interventions spread over 20 years (30,000 for 8,000
// animals), one record per animal and intervention, and as many prescription lines (two lines
// per prescription).
#include <cstdlib>
#include <random>
#include <string>

#include "base/convert.h"
#include "bench/support/large_farm.h"
#include "store/files.h"
#include "store/health_records.h"

namespace bench_support {

namespace {

void mustWrite(const store::WriteResult& written) {
  if (!written) std::abort();
}

template <class R>
void appendTo(std::string& file, const R& r) {
  // Shorter records are filled with zero bytes and longer ones cut, so slots stay equal in length.
  std::string bytes = store::encode(r);
  bytes.resize(R::SlotLength, '\0');
  file += bytes;
}

}  // namespace

// Reads no file: names and numbers are made up from an animal number drawn between 1 and
// `animals`. The two registers are built in memory, one after the other from the same generator,
// then written before their counters.
void writeLargeFarmHealth(int animals) {
  // 3.75 interventions per animal, multiplied before dividing so that only the last step rounds
  // down: 8,000 gives 30,000. Record numbers fit 16 bits up to 8,738 animals, which give 32,767.
  const int interventions = animals * 15 / 4, lines = interventions;
  static const char* objects[] = {"Mammite", "Vaccin FCO", "Boiterie",  "Diarrhée",
                                  "Parage",  "Métrite",    "Vermifuge", "Pneumonie"};
  static const char* products[] = {"Alpha 100", "Bétamox", "Cefalexine", "Dexa", "Ivomec"};
  mustWrite(store::makeFolder("Sanitaire"));
  std::mt19937 rng(7);
  std::string medic, ordo;
  for (int n = 1; n <= interventions; ++n) {
    const int animal = 1 + static_cast<int>(rng() % static_cast<unsigned>(animals));
    // Spreads the interventions evenly and in date order: 7,305 days is 20 years with five leap
    // days, so number 15,000 of 30,000 falls on day 3,652, 31 December 2013, and the last on 1
    // January 2024.
    const base::Date day = base::addDays(base::Date{2004, 1, 1}, (n * 7305) / interventions);
    store::MedicRecord r;
    r.RecNo = static_cast<std::int16_t>(n);
    r.AnimalKey = static_cast<std::int16_t>(animal);
    r.ShownNationalNo = n % 997 == 0 ? "@@@" : "FR " + std::to_string(1000000000LL + animal);
    r.WorkNo = static_cast<std::int16_t>(animal % 10000);
    r.Name = "Animal " + std::to_string(animal);
    r.Lot = "0003 Génisses";
    r.InterventionDate = base::formatDate(day);
    r.InterventionKind = static_cast<std::int16_t>(n % 2);
    r.Practitioner = "Dr Martin";
    r.Affection = objects[rng() % 8];
    // Two interventions in a row share a prescription: 1 and 2 give 1, 3 and 4 give 2. The lines
    // below use the same formula, which links them.
    r.PrescriptionNo = std::to_string((n + 1) / 2);
    r.Observation = n % 3 == 0 ? "Suivi" : "";
    r.TreatmentStart = r.InterventionDate;
    r.TreatmentEnd = base::formatDate(base::addDays(day, 5));
    r.Recall = n % 4 == 0 ? "Oui" : "Non";
    r.MilkWithdrawalDays = "5";
    appendTo(medic, r);
  }
  for (int n = 1; n <= lines; ++n) {
    store::OrdoMedicRecord l;
    l.RecNo = static_cast<std::int16_t>(n);
    l.PrescriptionNo = std::to_string((n + 1) / 2);
    l.ProductName = products[rng() % 5];
    l.DoseQty = "5";
    l.DoseUnit = "ml";
    l.DosePer = "100 kg";
    l.TimesPerDay = "2";
    l.FrequencyDays = "5";
    l.MilkWithdrawalDays = "5";
    l.MeatWithdrawalDays = "28";
    // There are as many lines as interventions, so line n gets the treatment dates of intervention
    // n.
    const base::Date day = base::addDays(base::Date{2004, 1, 1}, (n * 7305) / lines);
    l.TreatmentStart = base::formatDate(day);
    l.TreatmentEnd = base::formatDate(base::addDays(day, 5));
    l.RecallDate = "__/__/____";
    appendTo(ordo, l);
  }
  mustWrite(store::replaceFile(store::InterventionsFile, medic));
  mustWrite(store::replaceFile(store::PrescriptionLinesFile, ordo));
  mustWrite(store::writeCounter(store::InterventionCountFile, interventions));
  mustWrite(store::writeCounter(store::PrescriptionLineCountFile, lines));
  std::string settings;
  for (int k = 1; k <= 16; ++k) settings += std::string(k > 1 ? "," : "") + "1";
  mustWrite(store::replaceFile("Propos/Paramètres/SanitaireParamètres.fic", settings + "\r\n"));
}

}  // namespace bench_support
