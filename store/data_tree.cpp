/*
 * Holds the tables of folders and files that a reset rebuilds, and turns each file's ResetContent
 * into the bytes to write or to compare. Both writers and the check switch on the same enum, so a
 * new kind of content needs a case in all three. The tables are built once, on first use, and
 * handed out by reference.
 */
#include "store/data_tree.h"

#include "store/address_books.h"
#include "store/agenda_records.h"
#include "store/animal_records.h"
#include "store/commit.h"
#include "store/crop_rotation.h"
#include "store/entry_records.h"
#include "store/health_records.h"
#include "store/lot_records.h"
#include "store/milk_records.h"
#include "store/repro_records.h"
#include "store/reproducer_records.h"

namespace store {
namespace {

// Only the pointer is kept, so the path must outlive the static tables that hold it.
ResetFile counter(const char* path) { return {path, ResetContent::Counter}; }

}  // namespace

const std::vector<ResetFolder>& recordFolders() {
  static const std::vector<ResetFolder> folders{
      {"Sanitaire",
       true,
       {counter(InterventionCountFile), counter(ProvisionalLineCountFile), counter(PrescriptionLineCountFile),
        counter(ReproCounter)}},
      {"Identite",
       true,
       {counter(AnimalsCounterFile),
        {CurrentAnimalFile::Path, ResetContent::NoCurrentAnimal},
        counter("Identite/IdentParamètres.fic"),  // a value line of one 0, as a counter holds it
        counter(LastLotNoFile),
        counter(LotStayCountFile),
        counter(AnimalLotsCounterFile),
        counter(CropRotationCountFile)}},
      {"Production",
       true,
       {counter(WeighingCounter), counter(MilkControlCounter), counter(LactationCounter),
        counter(PerformanceCounter)}},
      {"Agendas", true, {counter(AgendaCounterPath)}},
  };
  return folders;
}

// Propos stands before its subfolders, so a pass in table order meets the parent first.
// Propos/Agendas is emptied but has no counter to write.
const std::vector<ResetFolder>& propositionFolders() {
  static const std::vector<ResetFolder> folders{
      {"Propos", false, {}},
      {"Propos/Paramètres", false, {}},
      {"Propos/Admin",
       true,
       {counter(AnimalSuppliersBook.counter), counter(AnimalBuyersBook.counter),
        counter(HealthContactsBook.counter), counter(FeedSuppliersBook.counter),
        counter(OtherSuppliersBook.counter), counter(AdministrationsBook.counter),
        counter(OtherThirdPartiesBook.counter), counter(ParcelsBook.counter),
        counter(BuildingsBook.counter)}},
      {"Propos/Animaux", true, {counter(BreedingMalesCounterFile), counter(BreedingFemalesCounterFile)}},
      {"Propos/Sanitaire", true, {counter(MedicineCountFile)}},
      {"Propos/Agendas", true, {}},
  };
  return folders;
}

WriteResult writeAsReset(const ResetFile& f) {
  switch (f.content) {
    case ResetContent::Counter: return writeCounter(f.path, 0);
    // This branch does not use `f.path`, whereas the Commit overload writes to it; the two agree
    // because the table entry carries CurrentAnimalFile::Path.
    case ResetContent::NoCurrentAnimal: return CurrentAnimalFile::writeEmpty();
  }
  // Reached only by a value outside the enum, with nothing written.
  return {};
}

WriteResult writeAsReset(Commit& commit, const ResetFile& f) {
  switch (f.content) {
    case ResetContent::Counter: return commit.writeCounter(f.path, 0);
    case ResetContent::NoCurrentAnimal: return commit.replaceFile(f.path, CurrentAnimalFile::emptyLine());
  }
  return {};
}

bool isAsReset(const ResetFile& f) {
  switch (f.content) {
    // The comparison is exact: a 0 without its line ending, or written as 00, does not count as
    // reset.
    case ResetContent::Counter: return readFile(f.path) == "0\r\n";  // as writeCounter writes 0
    case ResetContent::NoCurrentAnimal: return readFile(f.path) == CurrentAnimalFile::emptyLine();
  }
  return false;
}

}  // namespace store
