#include "manual/ferme/farm.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/first_run.h"
#include "base/convert.h"
#include "forms/richtext.h"
#include "forms/runtime.h"
#include "health/health_entry.h"
#include "movements/lot_saves.h"
#include "production/meat_calc.h"
#include "production/milk_controls.h"
#include "production/milk_rules.h"
#include "register/animal_saves.h"
#include "repro/event_save.h"
#include "store/address_books.h"
#include "store/commit.h"
#include "store/agenda_records.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/farm_identity.h"
#include "store/files.h"
#include "store/health_records.h"
#include "store/lot_entry.h"
#include "store/lot_records.h"
#include "store/records.h"
#include "store/repro_records.h"
#include "store/reproducer_records.h"
#include "ui/animal_list.h"
#include "ui/time_box.h"

namespace farm {
namespace {

// A write that fails stops the farm: the error names what could not be written.
struct Failed : std::runtime_error {
  using std::runtime_error::runtime_error;
};
void must(const store::WriteResult& r, const std::string& what) {
  if (!r) throw Failed(what + ": " + r.file() + ": " + r.reason());
}
void must(bool ok, const std::string& what) {
  if (!ok) throw Failed(what);
}

// One save through a commit of its own, finished, as its window makes it.
template <class Save>
void mustCommit(const Save& save, const std::string& what) {
  store::Commit commit(store::SaveWords("l'exemple : " + what));
  must(commit.refusal(), what);
  must(save(commit), what);
  must(commit.finish(), what);
}

base::Date day(const std::string& text) {
  const auto d = base::parseDate(text);
  if (!d) throw Failed("not a day: " + text);
  return *d;
}
std::string after(const std::string& date, std::int64_t days) {
  return base::formatDate(base::addDays(day(date), days));
}

// ---- the farm ------------------------------------------------------------------------------

constexpr const char* FarmName = "GAEC de la Haie";
// The farm's number at the livestock identification body, the first digits of the national
// numbers of the calves born on the farm.
constexpr const char* FarmNo = "53421234";
constexpr const char* HerdPrefix = "5342";
constexpr const char* Country = "FR";

constexpr const char* Holstein = "66 Prim' Holstein";
constexpr const char* Normande = "56 Normande";

constexpr const char* Vet = "Cabinet vétérinaire du Haut-Anjou";
constexpr const char* Inseminator = "Coopérative d'insémination";
constexpr const char* Controller = "Contrôle laitier Mayenne";
constexpr const char* Supplier = "EARL du Bocage";
constexpr const char* Buyer = "SARL Bretagne Veaux";

// The bulls of the insemination centre, in the breeding-male catalogue with their parents.
struct Bull {
  const char* name;
  const char* number;
  const char* breed;
  const char* dam;
  const char* sire;
};
const std::vector<Bull> Bulls{
    {"Hélios", "5096312478", Normande, "Jonquille", "Récital"},
    {"Olympe", "2998127734", Holstein, "Lady", "Mascotte"},
    {"Tarot", "5097003321", Normande, "Fauvette", "Ulm"},
    {"Fidèle", "3597441210", Holstein, "Ondine", "Baron"},
};
const Bull& bull(const std::string& name) {
  for (const Bull& b : Bulls)
    if (name == b.name) return b;
  throw Failed("no bull " + name);
}

// The lots: their label, the places of their first stay and of their present one.
struct Lot {
  std::int16_t no;
  const char* name;
  const char* parcel1;
  const char* building1;
  const char* since1;
  const char* until1;  // the first stay's end, "" when it is the present one
  const char* parcel2;
  const char* building2;
  const char* since2;
};
const std::vector<Lot> Lots{
    {1, "Vaches laitières", "Prairie du Moulin", "", "01/04/2023", "31/10/2023", "Prairie du Moulin",
     "Stabulation libre", "01/11/2023"},
    {2, "Génisses", "Pré des Saules", "", "15/04/2023", "14/11/2023", "Pré des Saules", "Hangar des génisses",
     "15/11/2023"},
    {3, "Veaux", "", "Nurserie", "01/04/2023", "", "", "", ""},
};
std::string lotLabel(std::int16_t no) {
  for (const Lot& l : Lots)
    if (l.no == no) {
      std::string n = std::to_string(no);
      return std::string(4 - n.size(), '0') + n + " " + l.name;
    }
  throw Failed("no lot");
}

// The herd, in the order of the register: work number, name, breed, sex, birth, category, lot,
// dam (a work number of the herd, or the name of a cow from outside), sire (a bull of the
// catalogue), and for an animal bought the day it came. The last five are the bull calves of
// the cows' last calvings, sold at three weeks.
struct Animal {
  std::int16_t work;
  const char* name;
  const char* breed;
  const char* sex;
  const char* birth;
  const char* category;
  std::int16_t lot;
  std::int16_t damWork;
  const char* damName;
  const char* sire;
  const char* bought;  // "" for an animal born on the farm
};
const std::vector<Animal> Herd{
    {4501, "Marguerite", Normande, "F", "12/03/2017", "Vaches laitières", 1, 0, "Rosalie", "Tarot",
     "14/04/2019"},
    {4512, "Églantine", Holstein, "F", "02/04/2018", "Vaches laitières", 1, 0, "Gardénia", "Olympe",
     "20/05/2019"},
    {4523, "Capucine", Holstein, "F", "20/02/2018", "Vaches laitières", 1, 0, "Gardénia", "Fidèle",
     "20/05/2019"},
    {4534, "Noisette", Normande, "F", "08/09/2019", "Vaches laitières", 1, 4501, "", "Hélios", ""},
    {4545, "Pâquerette", Normande, "F", "17/10/2019", "Vaches laitières", 1, 4501, "", "Tarot", ""},
    {4556, "Violette", Holstein, "F", "03/01/2020", "Vaches laitières", 1, 4512, "", "Fidèle", ""},
    {4567, "Câline", Holstein, "F", "26/02/2020", "Vaches laitières", 1, 4523, "", "Olympe", ""},
    {4578, "Bergamote", Normande, "F", "11/11/2020", "Vaches laitières", 1, 4534, "", "Tarot", ""},
    {4589, "Framboise", Holstein, "F", "30/12/2020", "Vaches laitières", 1, 4512, "", "Olympe", ""},
    {4590, "Mirabelle", Normande, "F", "14/01/2021", "Vaches laitières", 1, 4545, "", "Hélios", ""},
    {4601, "Réglisse", Holstein, "F", "05/02/2023", "Génisses 1 à 2 ans", 2, 4556, "", "Olympe", ""},
    {4612, "Olive", Normande, "F", "10/03/2023", "Génisses 1 à 2 ans", 2, 4545, "", "Hélios", ""},
    {4623, "Praline", Holstein, "F", "22/04/2022", "Génisses 1 à 2 ans", 2, 4523, "", "Fidèle", ""},
    {4634, "Cerise", Holstein, "F", "14/05/2022", "Génisses 1 à 2 ans", 2, 4567, "", "Olympe", ""},
    {4645, "Prunelle", Holstein, "F", "08/01/2024", "Génisses < 1 an", 3, 4589, "", "Fidèle", ""},
    {4656, "Caramel", Normande, "M", "21/01/2024", "Bovins viande < 1 an", 3, 4578, "", "Hélios", ""},
    {4667, "Vanille", Normande, "F", "15/02/2024", "Génisses < 1 an", 3, 4590, "", "Tarot", ""},
    {4678, "Ulysse", Holstein, "M", "02/03/2024", "Bovins viande < 1 an", 3, 4512, "", "Olympe", ""},
    {4689, "Tonnerre", Normande, "M", "19/06/2018", "Taureaux", 2, 0, "Fauvette", "Hélios", "20/05/2019"},
    {4700, "Bijou", Holstein, "M", "03/11/2023", "Bovins viande < 1 an", 3, 4556, "", "Fidèle", ""},
    {4614, "Titan", Normande, "M", "25/04/2023", "Bovins viande < 1 an", 3, 4534, "", "Hélios", ""},
    {4625, "Tango", Normande, "M", "20/09/2023", "Bovins viande < 1 an", 3, 4545, "", "Tarot", ""},
    {4636, "Tilleul", Normande, "M", "12/10/2023", "Bovins viande < 1 an", 3, 4501, "", "Hélios", ""},
    {4647, "Toupet", Holstein, "M", "05/11/2023", "Bovins viande < 1 an", 3, 4523, "", "Fidèle", ""},
    {4658, "Trésor", Holstein, "M", "15/12/2023", "Bovins viande < 1 an", 3, 4567, "", "Olympe", ""},
};
const Animal& animal(std::int16_t work) {
  for (const Animal& a : Herd)
    if (a.work == work) return a;
  throw Failed("no animal " + std::to_string(work));
}
std::int16_t animalNo(std::int16_t work) {
  for (std::size_t i = 0; i < Herd.size(); ++i)
    if (Herd[i].work == work) return static_cast<std::int16_t>(i + 1);
  return 0;
}
std::string nationalNo(std::int16_t work) {
  std::string w = std::to_string(work);
  return std::string(HerdPrefix) + "00" + std::string(4 - std::min<std::size_t>(4, w.size()), '0') + w;
}
std::string shown(std::int16_t work) { return store::shownNationalNo(Country, nationalNo(work)); }
std::string entryDate(const Animal& a) { return *a.bought ? a.bought : a.birth; }
std::string birthWeight(const Animal& a) { return *a.bought ? "" : *a.sex == 'M' ? "42" : "38"; }

// The cows' lactations: the calving that opened the present one (its rank and its calf), whether
// she is dried off, and the daily yields of the monthly controls.
struct Lactation {
  std::int16_t work;
  const char* rank;
  const char* calving;
  std::int16_t calf;
  bool dried;
  std::vector<double> yields;
};
const std::vector<Lactation> Lactations{
    {4501, "5", "12/10/2023", 4636, false, {31.5, 29.8, 27.2, 26.0, 24.1}},
    {4512, "4", "02/03/2024", 4678, false, {}},
    {4523, "4", "05/11/2023", 4647, false, {36.2, 35.0, 33.4, 31.9}},
    {4534, "3", "25/04/2023", 4614, true, {28.0, 27.1, 25.3, 23.8, 21.0, 18.6, 15.2}},
    {4545, "3", "20/09/2023", 4625, false, {30.4, 29.0, 27.7, 26.3, 25.0, 23.9}},
    {4556, "2", "03/11/2023", 4700, false, {33.1, 32.4, 30.8, 29.5}},
    {4567, "2", "15/12/2023", 4658, false, {34.0, 33.2, 31.7}},
    {4578, "2", "21/01/2024", 4656, false, {27.9, 27.0}},
    {4589, "1", "08/01/2024", 4645, false, {29.3, 28.8}},
    {4590, "1", "15/02/2024", 4667, false, {24.6}},
};
const std::vector<const char*> ControlDays{"14/06/2023", "12/07/2023", "16/08/2023", "14/09/2023",
                                           "15/10/2023", "15/11/2023", "13/12/2023", "16/01/2024",
                                           "14/02/2024", "13/03/2024"};
constexpr const char* DryingOff = "25/01/2024";

// ---- the reference data ----------------------------------------------------------------------

void card(const store::AddressBookFiles& book, const char* title, const char* reference, const char* town) {
  store::AddressCardRecord c;
  c.Title = title;
  c.Reference = reference;
  c.Town = town;
  mustCommit([&](store::Commit& commit) { return store::appendAddressCard(commit, book, c); }, title);
}

// A label the farm uses, added to its reference list when the list does not hold it yet.
void listed(const char* path, const std::string& label) {
  std::vector<store::ReferenceListRecord> items = store::readList(path);
  for (const auto& r : items)
    if (base::trim(r.Label) == label) return;
  store::ReferenceListRecord r;
  r.Label = label;
  r.Number = 1;
  items.push_back(r);
  must(store::writeList(path, items), path);
}

// The ear-tag stock: the national numbers the identification body sent for the calves to come,
// as the stock's list window keeps them.
constexpr const char* EarTagsFile = "Propos/Animaux/Boucles.fic";
std::vector<store::ReferenceListRecord> earTags(const std::vector<std::string>& numbers) {
  std::vector<store::ReferenceListRecord> tags;
  for (const std::string& n : numbers) {
    store::ReferenceListRecord t;
    t.Label = n;
    t.Code = std::string(4, '\0');
    t.Number = static_cast<std::int16_t>(tags.size() + 1);
    tags.push_back(t);
  }
  return tags;
}

void writeIdentity() {
  // As the farm window saves it: its seventeen boxes, the observation and the plan, as texts.
  const std::vector<std::string> boxes{FarmName,
                                       FarmNo,
                                       "Lebreton",
                                       "La Haie Bérard",
                                       "53200",
                                       "Château-Gontier",
                                       "02 43 07 12 34",
                                       "",
                                       "06 12 34 56 78",
                                       "",
                                       "",
                                       FarmNo};
  std::vector<store::Value> v;
  for (std::size_t i = 0; i < store::FarmIdentityValues; ++i)
    v.push_back(store::Value::string(i < boxes.size() ? boxes[i] : ""));
  must(store::writeValues(store::FarmIdentityFile, v), "the farm identity");
}

// A medicine as the catalogue window saves it: its purchase and expiry dates, left empty, are
// the date boxes' mask.
void medicine(store::MedicineRecord& m) {
  m.FrequencyMode = static_cast<std::int16_t>(store::FrequencyMode::ForDays);
  m.PurchaseDate = store::UnsetDate;
  m.ExpiryDate = store::UnsetDate;
  store::Commit commit(store::SaveWords("l'exemple : le médicament « " + m.ProductName + " »"));
  must(store::appendMedicine(commit, m), m.ProductName);
  must(commit.finish(), m.ProductName);
}

void writeCatalogues() {
  card(store::HealthContactsBook, Vet, "", "Château-Gontier");
  card(store::HealthContactsBook, Inseminator, "", "Laval");
  card(store::HealthContactsBook, Controller, "", "Laval");
  card(store::AnimalSuppliersBook, Supplier, "53118402", "Craon");
  card(store::AnimalBuyersBook, Buyer, "", "Rennes");
  for (const char* parcel : {"Prairie du Moulin", "Pré des Saules"}) card(store::ParcelsBook, parcel, "", "");
  for (const char* building : {"Stabulation libre", "Hangar des génisses", "Nurserie"})
    card(store::BuildingsBook, building, "", "");
  std::vector<std::string> tags;
  tags.reserve(Lactations.size() + 3);
  for (const Lactation& l : Lactations) tags.push_back(nationalNo(l.calf));
  for (const std::int16_t spare : {std::int16_t{4711}, std::int16_t{4722}, std::int16_t{4733}})
    tags.push_back(nationalNo(spare));
  must(store::writeList(EarTagsFile, earTags(tags)), EarTagsFile);
  listed("Propos/Sanitaire/Prophylaxie.fic", "Prophylaxie IBR");
  listed("Propos/Sanitaire/Affections.fic", "Mammite clinique");
  listed("Propos/Sanitaire/Affections.fic", "Inflammation");
  listed("Propos/Sanitaire/Unités.fic", "injecteur");
  listed("Propos/Sanitaire/UnitésPar.fic", "quartier");
  listed("Propos/Sanitaire/Conditionnement.fic", "Injecteur");

  // The bulls of the insemination centre, and the farm's own bull, in the breeding-male catalogue.
  auto male = [](const char* name, const std::string& number, const char* breed, const char* dam,
                 const char* sire) {
    store::ReproducerRecord r;
    r.Name = name;
    r.Country = Country;
    r.NationalNo = number;
    r.Breed = breed;
    r.HerdBook = 1;
    r.Ancestors[store::DamSlot] = {breed, 0, "", dam};
    r.Ancestors[store::SireSlot] = {breed, 0, "", sire};
    mustCommit(
        [&](store::Commit& commit) {
          return store::appendCounted(commit, store::BreedingMalesFile, store::BreedingMalesCounterFile, r)
              .written;
        },
        name);
  };
  for (const Bull& b : Bulls) male(b.name, b.number, b.breed, b.dam, b.sire);
  const Animal& tonnerre = animal(4689);
  male(tonnerre.name, nationalNo(tonnerre.work), tonnerre.breed, tonnerre.damName, tonnerre.sire);

  // The medicines of the mastitis treatment, as the catalogue keeps them.
  store::MedicineRecord m;
  m.ProductName = "Injecteur intramammaire";
  m.ActiveSubstance = "Céfalexine, kanamycine";
  m.AdministrationMode = "IMA  Intra-mammaire";
  m.Packaging = "Injecteur";
  m.DoseQty = "1";
  m.DoseUnit = "injecteur";
  m.DosePer = "quartier";
  m.TimesPerDay = "2";
  m.FrequencyDays = "2";
  m.MilkWithdrawalDays = "7";
  m.MeatWithdrawalDays = "10";
  m.MilkingsDiscarded = "10";
  m.Use = static_cast<std::int16_t>(store::TreatmentUse::Curative);
  m.Indication = "Mammite clinique";
  m.Supplier = Vet;
  medicine(m);
  m = store::MedicineRecord{};
  m.ProductName = "Anti-inflammatoire injectable";
  m.ActiveSubstance = "Kétoprofène";
  m.AdministrationMode = "IMU  Intra-musculaire";
  m.Packaging = "Flacon";
  m.DoseQty = "3";
  m.DoseUnit = "ml";
  m.DosePer = "100 kg";
  m.TimesPerDay = "1";
  m.FrequencyDays = "3";
  m.MilkWithdrawalDays = "0";
  m.MeatWithdrawalDays = "4";
  m.Use = static_cast<std::int16_t>(store::TreatmentUse::Curative);
  m.Indication = "Inflammation";
  m.Supplier = Vet;
  medicine(m);
}

// The lots, each with its first stay, as the lot window creates them.
void writeLots() {
  store::RecordFile<store::LotRecord> lots(store::LotsFile), stays(store::LotStaysFile);
  for (const Lot& l : Lots) {
    store::LotRecord lot;
    lot.RecNo = l.no;
    lot.LotNo = l.no;
    lot.Name = l.name;
    lot.Location1 = l.parcel1;
    lot.Location2 = l.building1;
    lot.Since = l.since1;
    lot.Until = store::UnsetDate;
    store::LotRecord stay = lot;
    stay.RecNo = static_cast<std::int16_t>(store::nextRecordNo(store::LotStayCountFile, stays.slots()));
    stay.CurStayNo = l.no;
    stay.Until = "";
    lot.CurStayNo = stay.RecNo;
    mustCommit(
        [&](store::Commit& c) -> store::WriteResult {
          if (auto w = stays.write(c, stay.RecNo, stay); !w) return w;
          if (auto w = c.writeCounter(store::LotStayCountFile, stay.RecNo); !w) return w;
          if (auto w = lots.write(c, l.no, lot); !w) return w;
          return c.writeCounter(store::LastLotNoFile, l.no);
        },
        "a lot and its stay");
  }
}

// The lots that went in for the winter: the move of the lot into its new stay.
void moveLots() {
  store::RecordFile<store::LotRecord> lots(store::LotsFile);
  for (const Lot& l : Lots) {
    if (!*l.since2) continue;
    movements::LotMove m;
    m.lot = lots.read(l.no);
    m.lotNo = l.no;
    m.lot.Location1 = l.parcel2;
    m.lot.Location2 = l.building2;
    m.lot.Since = l.since2;
    m.lot.Until = store::UnsetDate;
    m.closingDate = l.until1;
    must(movements::moveLot(m).ok(), std::string("the move of ") + l.name);
  }
}

// The pedigree of an animal of the herd, as its pedigree window fills it from the catalogues:
// its dam and sire, and their own parents and grandparents as far as three generations reach.
using Ancestors = std::array<store::AncestorEntry, store::AncestorCount>;
void fillAncestors(Ancestors& out, int slot, const Animal& a);
void fillBull(Ancestors& out, int slot, const Bull& b) {
  out[static_cast<std::size_t>(slot)] = {b.breed, 1, store::shownNationalNo(Country, b.number), b.name};
  if (store::sireOf(slot) >= store::AncestorCount) return;
  out[static_cast<std::size_t>(store::damOf(slot))] = {b.breed, 0, "", b.dam};
  out[static_cast<std::size_t>(store::sireOf(slot))] = {b.breed, 0, "", b.sire};
}
void fillAncestors(Ancestors& out, int slot, const Animal& a) {
  out[static_cast<std::size_t>(slot)] = {a.breed, 0, shown(a.work), a.name};
  if (store::sireOf(slot) >= store::AncestorCount) return;
  if (a.damWork)
    fillAncestors(out, store::damOf(slot), animal(a.damWork));
  else
    out[static_cast<std::size_t>(store::damOf(slot))] = {a.breed, 0, "", a.damName};
  fillBull(out, store::sireOf(slot), bull(a.sire));
}
store::GenealogyRecord pedigree(const Animal& a, std::int16_t no) {
  store::GenealogyRecord g;
  g.RecNo = no;
  g.ShownNationalNo = store::genealogyShownNationalNo(shown(a.work));
  g.WorkNo = a.work;
  g.Name = a.name;
  if (a.damWork)
    fillAncestors(g.Ancestors, store::DamSlot, animal(a.damWork));
  else
    g.Ancestors[store::DamSlot] = {a.breed, 0, "", a.damName};
  fillBull(g.Ancestors, store::SireSlot, bull(a.sire));
  for (const Lactation& l : Lactations)
    if (l.calf == a.work) g.DamCalvingRank = static_cast<std::int16_t>(base::val(l.rank));
  return g;
}

// The calving of a cow of the herd as the calf window makes it, with its calf.
repro::CalvingEntry calving(const Lactation& l) {
  const Animal& cow = animal(l.work);
  repro::CalvingEntry c;
  c.rank = l.rank;
  c.damNo = animalNo(l.work);
  // The calf's ear tag leaves the stock.
  c.earTagsFile = EarTagsFile;
  std::vector<std::string> left;
  for (const auto& t : store::readEarTagList(EarTagsFile))
    if (base::trim(t.Label) != nationalNo(l.calf)) left.push_back(base::trim(t.Label));
  c.earTags = earTags(left);
  store::ReproRecord& e = c.event;
  e.AnimalKey = animalNo(l.work);
  e.ShownNationalNo = shown(l.work);
  e.WorkNo = l.work;
  e.Name = cow.name;
  e.Lot = lotLabel(cow.lot);
  e.Category = cow.category;
  e.EventKind = static_cast<std::int16_t>(store::ReproEventKind::Calving);
  e.EventLabel = "Vêlage";
  e.CalvingRank = static_cast<std::int16_t>(base::val(l.rank));
  e.EventDate = l.calving;
  e.CheckDate = store::UnsetDate;
  e.DueDate = store::UnsetDate;
  const Bull& sire = bull(animal(l.calf).sire);
  e.BullNationalNo = store::shownNationalNo(Country, sire.number);
  e.BullName = sire.name;
  e.BullBreed = sire.breed;
  e.CalfNo = animalNo(l.calf);
  return c;
}

// An animal as the entry window (or, for a calf, the calf window of its dam's calving) creates
// it: it enters its lot on the later of the lot's stay start and its own birth or entry.
void createAnimal(const Animal& a, const Lactation* birth) {
  const bool calf = birth != nullptr;
  herd::NewAnimalNumbers n;
  must(herd::numberNewAnimal(n), a.name);
  must(n.animalNo == animalNo(a.work), std::string("the number of ") + a.name);
  const Lot& lot = Lots[static_cast<std::size_t>(a.lot - 1)];
  const std::string entry = entryDate(a);
  // The lot as it stood before the winter moves, which take its animals along.
  const std::string lotDate = store::lotEntryDate(lot.since1, entry, a.birth, !*a.bought);
  const bool male = *a.sex == 'M';
  const bool fattening = male && std::string(a.category) != "Taureaux";
  const std::string label = lotLabel(a.lot);

  herd::NewAnimal c;
  c.numbers = n;
  store::AnimalRecord& r = c.animal;
  r.RecNo = n.animalNo;
  r.CountryCode = Country;
  r.NationalNo = nationalNo(a.work);
  r.WorkNo = a.work;
  r.Name = a.name;
  r.Breed = a.breed;
  r.Destination = fattening ? store::DestinationFattening : store::DestinationReproduction;
  r.HerdType = store::HerdDairy;
  r.EntryType = *a.bought ? "A  Entrée Achat" : "N  Entrée Naissance";
  r.ExitMarker = store::ExitMarkerPresent;
  r.EntryDate = entry;
  // The births of Ulysse and Vanille are still to be notified.
  const bool notified = a.work != 4678 && a.work != 4667;
  r.IdentNotifEntrée = notified ? 1 : 0;
  r.NotificationDate = notified ? after(entry, 2) : store::UnsetDate;
  r.PassportDate = store::UnsetDate;
  r.BirthDate = a.birth;
  r.BirthWeight = birthWeight(a);
  r.BirthOrigin = *a.bought ? Supplier : std::string(FarmName) + " " + FarmNo;
  r.Sex = a.sex;
  r.PurchaseOrigin = *a.bought ? Supplier : "";
  r.Category = a.category;
  r.Lot = label;
  r.Location1 = lot.parcel1;
  r.Location2 = lot.building1;
  r.LotSince = lotDate;
  c.state =
      store::EtatRecord::forNewAnimal(n.animalNo, shown(a.work), a.work, a.name, r.Destination, r.HerdType);
  c.genealogy = pedigree(a, n.animalNo);
  c.exit.RecNo = n.animalNo;
  c.exit.ShownNationalNo = shown(a.work);
  c.exit.WorkNo = a.work;
  c.exit.Name = a.name;
  c.exit.Breed = a.breed;
  c.lotEntry.RecNo = n.lotHistoryNo;
  c.lotEntry.ShownNationalNo = shown(a.work);
  c.lotEntry.Lot = label;
  c.lotEntry.Kind = calf ? store::AnimalLotBirth : store::AnimalLotEnters;
  c.lotEntry.Date = lotDate;
  c.lotEntry.Location1 = r.Location1;
  c.lotEntry.Location2 = r.Location2;
  c.weighing = store::WeighingRecord::birthWeighing(n.weighingNo, shown(a.work), a.work, a.name, a.category,
                                                    label, a.birth, r.BirthWeight);
  // A calf and its dam's calving are one save, as the calf window makes it.
  herd::AlongsideWrites alongside;
  if (calf) alongside = repro::calvingWrites(calving(*birth));
  const herd::AnimalCreated created =
      herd::createAnimal(c, store::SaveWords("l'exemple : l'entrée de " + std::string(a.name)), alongside);
  must(created.written, a.name);
}

// An event typed in the event entry: its reminders and dates as the entry proposes them.
void event(std::int16_t work, store::ReproEventKind kind, const std::string& date, const std::string& rank,
           const Bull* b) {
  const Animal& cow = animal(work);
  const repro::HerdReferenceValues values = repro::readHerdReferenceValues();
  repro::EventEntry entry;
  store::ReproRecord& e = entry.event;
  e.AnimalKey = animalNo(work);
  e.ShownNationalNo = shown(work);
  e.WorkNo = work;
  e.Name = cow.name;
  e.Lot = lotLabel(cow.lot);
  e.Category = cow.category;
  e.EventKind = static_cast<std::int16_t>(kind);
  e.EventLabel = std::string(store::reproEventCaption(e.EventKind));
  e.CalvingRank = static_cast<std::int16_t>(base::val(rank));
  e.EventDate = date;
  const int k = static_cast<int>(kind);
  e.CheckDate = repro::hasCheckDate(k) ? after(date, values.heatReturnDays) : store::UnsetDate;
  e.DueDate = repro::hasDueDate(k) ? after(date, values.gestationDays) : store::UnsetDate;
  if (b) {
    e.BullNationalNo = store::shownNationalNo(Country, b->number);
    e.BullName = b->name;
    e.BullBreed = b->breed;
    e.Practitioner = Inseminator;
  }
  entry.rank = rank;
  entry.checkDate = e.CheckDate;
  entry.dueDate = e.DueDate;
  mustCommit([&](store::Commit& c) { return repro::saveEvent(c, std::move(entry)).ok(); },
             std::string("an event of ") + cow.name);
}

// The monthly controls of the lactating cows, control day by control day, each cow's period
// running from her calving or her previous control.
void controls() {
  struct Control {
    base::Date date;
    std::size_t cow;  // in the register's order
    const Lactation* lactation;
    std::size_t n;  // from 0
    std::string start;
  };
  std::vector<Control> all;
  for (const Lactation& l : Lactations) {
    std::string start = l.calving;
    std::size_t n = 0;
    for (const char* d : ControlDays) {
      if (n == l.yields.size() || !(day(l.calving) < day(d))) continue;
      all.push_back({day(d), static_cast<std::size_t>(animalNo(l.work)), &l, n++, start});
      start = d;
    }
  }
  std::sort(all.begin(), all.end(), [](const Control& a, const Control& b) {
    return a.date != b.date ? a.date < b.date : a.cow < b.cow;
  });
  for (const Control& x : all) {
    const Lactation& l = *x.lactation;
    const Animal& cow = animal(l.work);
    const std::string date = base::formatDate(x.date);
    milk::ControlEntry e;
    e.periodStart = x.start;
    e.controlDate = date;
    e.periodDays = *milk::periodDays(x.start, date);
    e.quantity = base::numberText(static_cast<double>(base::roundEven(l.yields[x.n] * e.periodDays)));
    e.fatRate = base::numberText(39.5 + 0.6 * static_cast<double>(x.n + 1));
    e.proteinRate = base::numberText(31.8 + 0.4 * static_cast<double>(x.n + 1));
    e.cellCount = l.work == 4523 && x.n == 3 ? "410" : std::to_string(95 + 12 * (x.n + 1));
    e.controller = Controller;
    e.animalsInControl = static_cast<std::int16_t>(
        std::count_if(all.begin(), all.end(), [&](const Control& o) { return o.date == x.date; }));
    milk::ControlCow c;
    c.shownNo = shown(l.work);
    c.workNo = std::to_string(l.work);
    c.name = cow.name;
    c.lot = lotLabel(cow.lot);
    c.calvingDate = l.calving;
    c.lactationNo = l.rank;
    c.age = ui::AgeText(*base::ageDays(cow.birth, date));
    c.controlNo = milk::nextControlNo(c.shownNo);
    store::MilkControlRecord r = milk::controlRecord(e, c);
    must(milk::recordControl(r).ok(), std::string("a control of ") + cow.name);
  }
}

// The weighing of the heifers and calves on 01/03/2024, one animal at a time, as the weighing
// window writes it.
void weighings() {
  const std::string date = "01/03/2024";
  const auto growth = store::readList("Propos/Animaux/CroissViande.fic");
  std::vector<double> typeAges;
  typeAges.reserve(growth.size());
  for (const auto& g : growth) typeAges.push_back(base::val(g.Label));
  store::RecordFile<store::WeighingRecord> file(store::WeighingFile);
  for (const auto& [work, weight] : std::vector<std::pair<std::int16_t, int>>{
           {4601, 352}, {4612, 331}, {4623, 448}, {4634, 436}, {4645, 76}, {4656, 74}, {4667, 52}}) {
    const Animal& a = animal(work);
    production::WeighingInput in;
    in.totalWeight = weight;
    in.animalCount = 1;
    in.meanBirthWeight = static_cast<float>(base::val(birthWeight(a)));
    in.ageDays = static_cast<double>(*base::ageDays(a.birth, date));
    if (const auto t = production::nearestTypeAge(typeAges, in.ageDays)) {
      const auto& g = growth[static_cast<std::size_t>(*t)];
      in.typeAge = typeAges[static_cast<std::size_t>(*t)];
      in.typeWeight = g.Number;
      in.typeDailyGain = g.Number2;
    }
    const auto f = production::weighingFigures(in);
    must(f.has_value(), std::string("the weighing of ") + a.name);
    store::WeighingRecord w;
    w.ShownNationalNo = shown(work);
    w.WorkNo = work;
    w.Name = a.name;
    w.Category = a.category;
    w.Lot = lotLabel(a.lot);
    w.WeighingDate = date;
    w.AgeDays = static_cast<std::int16_t>(in.ageDays);
    w.BirthWeight = birthWeight(a);
    w.TotalWeight = std::to_string(weight);
    w.GroupSize = 1;
    w.Weight = std::to_string(f->individualWeight);
    w.DailyGain = f->dailyGain ? std::to_string(*f->dailyGain) : "";
    w.DailyGainDeviation = f->dailyGainDeviation ? production::signedText(*f->dailyGainDeviation) : "";
    w.GainSinceBirth = base::numberText(f->gain);
    w.WeightDeviation =
        f->weightDeviation ? production::signedText(static_cast<double>(*f->weightDeviation)) : "";
    // The target daily gain the window proposes is the gain just worked out; the target dates
    // stay empty, as their boxes' mask.
    w.TargetDailyGain = w.DailyGain;
    w.TargetDate = store::UnsetDate;
    w.TargetWeightDate = store::UnsetDate;
    mustCommit(
        [&](store::Commit& commit) {
          return store::appendCounted(commit, store::WeighingFile, store::WeighingCounter, w).written;
        },
        w.Name);
  }
}

health::ChosenAnimal chosen(std::int16_t work) {
  const Animal& a = animal(work);
  return {animalNo(work), shown(work), std::to_string(work), a.name, lotLabel(a.lot)};
}

// The herd's prophylaxis in January, and Capucine's mastitis with its prescription.
void interventions() {
  health::InterventionEntry p;
  p.date = "16/01/2024";
  p.kind = static_cast<std::int16_t>(store::InterventionKind::Prophylaxis);
  p.practitioner = Vet;
  p.affection = "Prophylaxie IBR";
  p.cost = "4.50";
  std::vector<health::ChosenAnimal> herd;
  herd.reserve(Lactations.size() + 5);
  for (const Lactation& l : Lactations) herd.push_back(chosen(l.work));
  for (std::int16_t w :
       {std::int16_t{4601}, std::int16_t{4612}, std::int16_t{4623}, std::int16_t{4634}, std::int16_t{4689}})
    herd.push_back(chosen(w));
  mustCommit([&](store::Commit& c) { return health::saveNewIntervention(c, p, herd, {}, true).ok(); },
             "the prophylaxis");

  health::InterventionEntry m;
  m.date = "12/03/2024";
  m.kind = static_cast<std::int16_t>(store::InterventionKind::Affection);
  m.mastitis = true;
  m.practitioner = Vet;
  m.affection = "Mammite";
  m.prescriptionNo = "2024-0312";
  m.cost = "38.00";
  m.observation = "Quartier arrière gauche, lait grumeleux";
  std::vector<store::OrdoMedicRecord> lines;
  store::RecordFile<store::MedicineRecord> medicines(store::MedicinesFile);
  for (std::int32_t i = 1; i <= store::readCounter(store::MedicineCountFile); ++i) {
    // The line as the prescription line window copies it from the catalogue, its treatment
    // from the intervention's day over the medicine's days.
    const store::MedicineRecord c = medicines.read(i);
    store::OrdoMedicRecord l;
    l.ProductName = c.ProductName;
    l.ActiveSubstance = c.ActiveSubstance;
    l.AdministrationMode = c.AdministrationMode;
    l.Packaging = c.Packaging;
    l.DoseQty = c.DoseQty;
    l.DoseUnit = c.DoseUnit;
    l.DosePer = c.DosePer;
    l.TimesPerDay = c.TimesPerDay;
    l.FrequencyMode = c.FrequencyMode;
    l.FrequencyDays = c.FrequencyDays;
    l.MilkWithdrawalDays = c.MilkWithdrawalDays;
    l.MeatWithdrawalDays = c.MeatWithdrawalDays;
    l.MilkingsDiscarded = c.MilkingsDiscarded;
    l.Use = c.Use;
    l.Indication = c.Indication;
    l.Supplier = c.Supplier;
    l.PurchaseDate = store::UnsetDate;
    l.ExpiryDate = store::UnsetDate;
    l.TreatmentStart = m.date;
    l.TreatmentEnd = *health::treatmentEndFrom(m.date, c.FrequencyDays);
    // The quarter to be seen again a week after the intervention.
    l.RecallDate = i == store::readCounter(store::MedicineCountFile) ? "19/03/2024" : store::UnsetDate;
    lines.push_back(l);
  }
  mustCommit(
      [&](store::Commit& c) { return health::saveNewIntervention(c, m, {chosen(4523)}, lines, true).ok(); },
      "the mastitis");
}

// The exits as the exit window records them: the bull calves sold at three weeks, Bijou sold for
// breeding in December, all notified, and Caramel, sold two days ago and still to be notified.
// The window proposes one head and the first buyer; the time, the carrier and the passport are
// left as they come (an empty time box is its mask).
void exits() {
  struct Exit {
    std::int16_t work;
    const char* date;
    const char* weight;
    const char* price;
    const char* notified;  // "" while still to notify
  };
  const std::vector<Exit> sold{{4614, "16/05/2023", "55", "150", "17/05/2023"},
                               {4625, "11/10/2023", "56", "160", "12/10/2023"},
                               {4636, "02/11/2023", "54", "150", "03/11/2023"},
                               {4647, "24/11/2023", "57", "170", "27/11/2023"},
                               {4700, "15/12/2023", "58", "320", "18/12/2023"},
                               {4658, "05/01/2024", "55", "160", "08/01/2024"},
                               {4656, "18/03/2024", "88", "210", ""}};
  for (const Exit& x : sold) {
    const std::int16_t no = animalNo(x.work);
    store::RecordFile<store::ExitRecord> exitFile(store::ExitsFile);
    const store::ExitRecord identity = exitFile.read(no);
    store::ExitRecord e;
    e.RecNo = no;
    e.ShownNationalNo = identity.ShownNationalNo;
    e.WorkNo = identity.WorkNo;
    e.Name = identity.Name;
    e.Breed = identity.Breed;
    e.ExitType = "E  Sortie Elevage ou Vente";
    e.ExitDestination = Buyer;
    e.ExitDate = x.date;
    e.ExitTime = ui::EmptyTime;
    e.HeadCount = "1";
    e.TotalLiveWeight = x.weight;
    e.TotalPrice = x.price;
    e.ExitNotified = *x.notified ? 1 : 0;
    e.ExitNotificationDate = *x.notified ? x.notified : store::UnsetDate;
    e.PassportFlag = 0;
    e.PassportDate = store::UnsetDate;
    store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
    store::AnimalRecord a = animals.read(no);
    a.ExitMarker = "E";
    mustCommit(
        [&](store::Commit& c) -> store::WriteResult {
          if (auto w = exitFile.write(c, no, e); !w) return w;
          return animals.write(c, no, a);
        },
        std::string("the exit of ") + e.Name);
  }
}

// The appointments the farmer wrote in the agenda himself, as the appointment windows write
// them, and the note of the day.
void agenda() {
  struct Entry {
    const char* date;
    const char* module;
    const char* subject;
    std::int16_t work;
    std::int16_t lot;
    const char* note;
  };
  const std::vector<Entry> entries{
      {"22/03/2024", "Identification", "Entrée", 4678, 3, "Notifier la naissance"},
      {"27/03/2024", "Divers", "Livraison", 0, 0, "Livraison d'aliment"},
      {"02/04/2024", "Mouvements", "Pâturage", 0, 1, "Mise à l'herbe, Prairie du Moulin"},
      {"10/04/2024", "Lait", "Contrôle", 0, 1, "Contrôle laitier"},
      {"15/04/2024", "Viande", "Pesée", 0, 3, "Pesée des veaux"},
  };
  for (const Entry& x : entries) {
    store::AgendaRecord r;
    r.Date = x.date;
    r.Module = x.module;
    r.Subject = x.subject;
    if (x.work) r.Animal = shown(x.work);
    if (x.lot) r.Lot = lotLabel(x.lot);
    r.Note = x.note;
    mustCommit(
        [&](store::Commit& commit) {
          return store::appendCounted(commit, store::AgendaPath, store::AgendaCounterPath, r).written;
        },
        "the agenda");
  }
  // The note of the day, as the day notepad saves it: its first line in bold.
  forms::RichDoc note;
  note.text =
      "Mercredi\r\n"
      "Capucine : quartier arrière gauche à revoir ce soir, lait jeté jusqu'au 21.\r\n"
      "Appeler l'inséminateur pour Framboise (chaleurs ce matin).\r\n"
      "Commander 3 tonnes de correcteur azoté.";
  note.apply(0, 8, forms::CharFormat{true, false, false, 0});
  must(store::replaceFile(store::dayNotePath(Today), forms::writeRtf(note)), "the note of the day");
}

}  // namespace

std::string writeFarm(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return folder.string() + ": " + ec.message();
  store::setRoot(folder);
  forms::rt().setClock(day(Today), base::Time{10, 0, 0});
  try {
    // The data tree of a first start, with its reference lists.
    app::InitialiseDataTree();
    must(app::writeFirstRunDone(), "Init.fic");
    writeIdentity();
    writeCatalogues();
    writeLots();
    // The herd, in the order of the register; a calf comes with its dam's calving.
    for (const Animal& a : Herd) {
      const auto born = std::find_if(Lactations.begin(), Lactations.end(),
                                     [&](const Lactation& l) { return l.calf == a.work; });
      createAnimal(a, born != Lactations.end() ? &*born : nullptr);
    }
    moveLots();
    // The inseminations of the cows calved long enough ago, and Noisette's drying off.
    for (const Lactation& l : Lactations) {
      const std::int64_t days = base::daysBetween(day(l.calving), day(Today));
      if (days <= 80) continue;
      const Animal& cow = animal(l.work);
      const std::string service = after(l.calving, l.work == 4534 ? 55 : 75);
      event(l.work, store::ReproEventKind::Insemination, service, l.rank,
            &bull(std::string(cow.breed) == Holstein ? "Olympe" : "Tarot"));
    }
    controls();
    for (const Lactation& l : Lactations)
      if (l.dried) event(l.work, store::ReproEventKind::DryingOff, DryingOff, l.rank, nullptr);
    weighings();
    exits();
    interventions();
    agenda();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace farm
