/*
 * Builds a made-up farm on disk and makes it the data root. useLargeFarm picks a folder by farm
 * size, temporaryFolder creates it and writeLargeFarm fills it: one loop builds the identity,
 * pedigree, exit and lot records in memory, then the files are written whole and the other
 * modules' writers run. Those writers work on the root set here, and some read the animals file
 * back, so it is written before them. A failed write ends the program.
 */
#include "bench/support/large_farm.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "store/animal_records.h"
#include "base/convert.h"
#include "store/files.h"

namespace bench_support {

namespace {

// The folders temporaryFolder made, removed when the program ends.
struct TemporaryFolders {
  std::vector<std::filesystem::path> made;
  ~TemporaryFolders() {
    std::error_code ec;
    for (const auto& f : made) std::filesystem::remove_all(f, ec);
  }
};

// A bench's data must be written whole: it stops at once when it cannot be.
void must(const store::WriteResult& written) {
  if (!written) std::abort();
}

template <class R>
void append(std::string& file, const R& r) {
  // Pads with zero bytes, or cuts, to the slot length, so that record n starts at (n - 1) *
  // SlotLength.
  std::string bytes = store::encode(r);
  bytes.resize(R::SlotLength, '\0');
  file += bytes;
}

std::string dateOf(std::mt19937& rng, int fromYear, int years) {
  const base::Date d =
      base::addDays(base::Date{fromYear, 1, 1}, std::uniform_int_distribution<int>(0, 365 * years)(rng));
  return base::formatDate(d);
}

}  // namespace

std::string temporaryFolder(const char* prefix) {
  static TemporaryFolders folders;
  // mkdtemp replaces the six X in place, so the string it is given ends up holding the folder's
  // name.
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) std::abort();
  folders.made.emplace_back(pattern);
  return pattern;
}

void useLargeFarm(int animals) {
  static std::map<int, std::string> written;
  // A size not seen yet gets an empty path, filled in below; a known one only has its folder made
  // the root again.
  const auto [at, added] = written.try_emplace(animals);
  if (!added) {
    store::setRoot(at->second);
    return;
  }
  at->second = temporaryFolder("telmaro-bench");
  writeLargeFarm(at->second, animals);
}

void writeLargeFarm(const std::filesystem::path& root, int animals) {
  store::setRoot(root);
  must(store::makeFolder("Identite"));
  must(store::makeFolder("Propos/Paramètres"));
  static const char* names[] = {"Belle",  "étoile",     "Marguerite", "Noisette", "Cannelle", "Biche",
                                "Rousse", "Paquerette", "Vanille",    "Olga",     "Ulysse",   "Zinzin"};
  static const char* breeds[] = {"66 Prim'Holstein", "38 Charolaise", "56 Montbéliarde", "34 Limousine",
                                 "12 Normande"};
  static const char* categories[] = {"Vaches", "Génisses", "Taurillons", "Veaux", "Taureaux"};
  // A fixed seed gives the same farm at each run. The draws share one generator, so one more or
  // one fewer shifts the values drawn after it.
  std::mt19937 rng(42);
  std::string identities, genealogy, exits, lots;
  int lotRecords = 0;
  for (int n = 1; n <= animals; ++n) {
    // Ten digits starting with 1, different for each animal: 1 gives 1000007919, 8000 gives
    // 1063352000. The pedigree below drops the leading 1.
    const std::string number = std::to_string(1000000000LL + n * 7919LL % 1000000000LL);
    store::AnimalRecord a;
    a.RecNo = static_cast<std::int16_t>(n);
    a.CountryCode = "FR";
    a.NationalNo = n % 500 == 0 ? "@@@" : number;  // a few deleted animals
    a.WorkNo = static_cast<std::int16_t>(n % 10000);
    a.Name = std::string(names[rng() % 12]) + " " + std::to_string(n);
    a.Breed = breeds[rng() % 5];
    a.Destination = static_cast<std::int16_t>(rng() % 2);
    a.HerdType = static_cast<std::int16_t>(rng() % 2);
    a.EntryType = "N  Entrée Naissance";
    // One in ten has left; the exit record below uses the same test, so the two files agree. The
    // deleted animals, one in 500, are among them.
    a.ExitMarker = n % 10 == 0 ? "B" : " ";
    a.EntryDate = dateOf(rng, 2010, 14);
    a.IdentNotifEntrée = static_cast<std::int16_t>(rng() % 2);
    a.NotificationDate = a.IdentNotifEntrée ? dateOf(rng, 2010, 14) : "__/__/____";
    a.PassportDate = "__/__/____";
    a.BirthDate = n % 37 == 0 ? "__/__/____" : dateOf(rng, 2008, 16);
    a.BirthAttendant = "Vétérinaire";
    a.BirthOrigin = "Ferme du Bois";
    a.Sex = rng() % 2 ? "F" : "M";
    a.Category = categories[rng() % 5];
    a.Lot = "0003 Génisses";
    a.Location1 = "Pré du moulin";
    a.Location2 = "Stabulation";
    a.LotSince = a.EntryDate;
    a.EntryNote = "Animal né sur l'exploitation";
    append(identities, a);

    store::GenealogyRecord g;
    g.RecNo = a.RecNo;
    g.ShownNationalNo = store::genealogyShownNationalNo(store::shownNationalNo(a));
    g.WorkNo = a.WorkNo;
    g.Name = a.Name;
    g.Ancestors[store::DamSlot] = {breeds[rng() % 5], 1, "FR 2" + number.substr(1),
                                   "Mère " + std::to_string(n)};
    g.Ancestors[store::SireSlot] = {breeds[rng() % 5], 1, "FR 3" + number.substr(1),
                                    "Père " + std::to_string(n % 50)};
    append(genealogy, g);

    // An animal still present gets an exit record too, with blank dates, so that slot n of the
    // exits file is animal n.
    store::ExitRecord e;
    e.RecNo = a.RecNo;
    e.ShownNationalNo = store::shownNationalNo(a);
    e.WorkNo = a.WorkNo;
    e.Name = a.Name;
    e.Breed = a.Breed;
    e.ExitDate = e.ExitNotificationDate = e.PassportDate = "__/__/____";
    if (n % 10 == 0) {
      e.ExitType = "B  Boucherie";
      e.ExitDestination = "Abattoir";
      e.ExitDate = dateOf(rng, 2020, 4);
      e.Note = "Vendu";
    }
    append(exits, e);

    for (const char* kind : {"N", "E"}) {
      store::AnimalLotRecord l;
      // The record number wraps to 0 at 32,768 to fit 16 bits, while lotRecords goes on and gives
      // the counter: 8,000 animals make 16,000.
      l.RecNo = static_cast<std::int16_t>(++lotRecords % 32768);
      l.ShownNationalNo = e.ShownNationalNo;
      l.Lot = "0003 Génisses";
      l.Kind = kind;
      l.Date = a.EntryDate;
      l.Location1 = a.Location1;
      l.Location2 = a.Location2;
      append(lots, l);
    }
  }
  must(store::replaceFile(store::AnimalsFile, identities));
  must(store::replaceFile(store::GenealogyFile, genealogy));
  must(store::replaceFile(store::ExitsFile, exits));
  must(store::replaceFile(store::AnimalLotsFile, lots));
  must(store::writeCounter(store::AnimalsCounterFile, animals));
  must(store::writeCounter(store::AnimalLotsCounterFile, lotRecords));
  std::string settings;
  for (int k = 1; k <= 35; ++k) settings += std::string(k > 1 ? "," : "") + (k == 35 ? "0" : "1");
  must(store::replaceFile("Propos/Paramètres/IdentParamètres.fic", settings + "\r\n"));
  // Order matters: writeLargeFarmCareers fills only files that have no content yet, so it follows
  // the health writer; writeLargeMeat and writeLargeFarmMilk then replace the weighing and
  // lactation files.
  writeLargeCatalogues();
  writeLargeFarmCategories();
  writeLargeFarmMovements(animals);
  writeLargeFarmRepro();
  writeLargeFarmHealth(animals);
  writeLargeFarmCareers(animals);
  writeLargeMeat(animals);
  writeLargeFarmMilk(animals);
}

}  // namespace bench_support
