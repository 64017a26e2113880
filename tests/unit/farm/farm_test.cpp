// The example farm of the manual, read back as the program reads a data folder: it must keep the
// rules the program's own saves keep, since the manual's pictures show it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/first_run.h"
#include "app/program.h"
#include "app/installation.h"
#include "base/convert.h"
#include "forms/runtime.h"
#include "health/health_entry.h"
#include "manual/ferme/farm.h"
#include "register/notification_rules.h"
#include "store/address_books.h"
#include "store/agenda_records.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/farm_identity.h"
#include "store/files.h"
#include "store/health_records.h"
#include "store/lot_records.h"
#include "store/milk_records.h"
#include "store/records.h"
#include "store/repro_records.h"
#include "store/reproducer_records.h"
#include "ui/animal_list.h"
#include "ui/time_box.h"

namespace {

namespace fs = std::filesystem;

// The farm is written once for the whole suite, into a fresh temporary folder that the tests then
// share. A test that changed a file there would change what the later ones read. SetUp points the
// store at the folder before each test, whatever root the previous one left.
class Farm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "telmaro-farm-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a writable buffer; afterwards pattern holds
    // the real folder name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    // The folder is deleted when the suite ends, so its files need not survive a crash.
    store::setDiskSyncs(false);
    written_ = farm::writeFarm(folder_);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    // With an error code the removal does not throw, so a file that cannot be deleted does not
    // upset the teardown.
    fs::remove_all(folder_, ec);
  }
  void SetUp() override {
    // writeFarm gives an empty text on success. Any other text stops each test here with that
    // message, before it reads a farm written only in part.
    ASSERT_EQ(written_, "");
    store::setRoot(folder_);
  }

  // The number of records read comes from the counter file together with the slots the file holds.
  // Index i of the result is record number i + 1, which the tests below rely on to follow
  // AnimalKey and CalfNo.
  template <class R>
  static std::vector<R> records(const char* file, const char* counter) {
    store::RecordFile<R> f(file);
    return f.readAll(store::countedRecords(counter, f.slots()));
  }
  static std::vector<store::AnimalRecord> animals() {
    return records<store::AnimalRecord>(store::AnimalsFile, store::AnimalsCounterFile);
  }
  // An unreadable text is reported as a failure, yet the test goes on with a default Date. A
  // comparison that fails after such a message says nothing of its own.
  static base::Date day(const std::string& text) {
    const auto d = base::parseDate(base::trim(text));
    EXPECT_TRUE(d) << "not a day: '" << text << "'";
    return d.value_or(base::Date{});
  }

  // Static because GoogleTest builds a new fixture object for each test, while the folder and the
  // result of writing it belong to the suite.
  static inline fs::path folder_;
  static inline std::string written_;
};

// Every counter counts the records of its file, no more and no fewer.
TEST_F(Farm, CountersCountTheirRecords) {
  struct Counted {
    const char* file;
    const char* counter;
    std::size_t slot;
  };
  // Four files share the animals' counter, so each must have exactly one slot per animal. Other
  // tests depend on this when they use an animal's position to find its exit or its state.
  const Counted table[] = {
      {store::AnimalsFile, store::AnimalsCounterFile, store::AnimalRecord::SlotLength},
      {store::ExitsFile, store::AnimalsCounterFile, store::ExitRecord::SlotLength},
      {store::GenealogyFile, store::AnimalsCounterFile, store::GenealogyRecord::SlotLength},
      {store::EtatFile, store::AnimalsCounterFile, store::EtatRecord::SlotLength},
      {store::AnimalLotsFile, store::AnimalLotsCounterFile, store::AnimalLotRecord::SlotLength},
      {store::LotsFile, store::LastLotNoFile, store::LotRecord::SlotLength},
      {store::LotStaysFile, store::LotStayCountFile, store::LotRecord::SlotLength},
      {store::ReproFile, store::ReproCounter, store::ReproRecord::SlotLength},
      {store::LactationFile, store::LactationCounter, store::LactationRecord::SlotLength},
      {store::MilkControlFile, store::MilkControlCounter, store::MilkControlRecord::SlotLength},
      {store::WeighingFile, store::WeighingCounter, store::WeighingRecord::SlotLength},
      {store::InterventionsFile, store::InterventionCountFile, store::MedicRecord::SlotLength},
      {store::PrescriptionLinesFile, store::PrescriptionLineCountFile, store::OrdoMedicRecord::SlotLength},
      {store::AgendaPath, store::AgendaCounterPath, store::AgendaRecord::SlotLength},
      {store::MedicinesFile, store::MedicineCountFile, store::MedicineRecord::SlotLength},
      {store::BreedingMalesFile, store::BreedingMalesCounterFile, store::ReproducerRecord::SlotLength},
      {store::BreedingFemalesFile, store::BreedingFemalesCounterFile, store::ReproducerRecord::SlotLength},
  };
  for (const Counted& c : table) {
    const store::SlotFile f(c.file, c.slot);
    EXPECT_EQ(store::readCounter(c.counter), f.slotCount()) << c.file;
    // An empty file with a counter of 0 would pass the check above, so each file must also hold
    // something.
    EXPECT_GT(f.slotCount(), 0) << c.file;
  }
  // These 25 include the animals that have left; RecordsHoldWhatTheWindowsWrite counts 7 of them.
  EXPECT_EQ(store::readCounter(store::AnimalsCounterFile), 25);
  EXPECT_EQ(store::readCounter(store::ProvisionalLineCountFile), 0);
  EXPECT_EQ(app::readFirstRunFlag(), app::FirstRun::Done);
  // What the notification document shows: the births of Vanille and Ulysse, the sale of Caramel.
  EXPECT_EQ(herd::PendingNotificationCount(), 3);
}

// The farm number of the farm window's "N° exploitation" is its number at the identification
// body (" EDE 1"), which the captions show.
TEST_F(Farm, IdentityNamesTheFarmOnce) {
  // The values are found by position: 0 is the farm's name, 1 and 11 hold the same number. A value
  // inserted among them would shift the indexes used here.
  const auto v = store::readValues(store::FarmIdentityFile, store::FarmIdentityValues);
  EXPECT_EQ(v[0].text, "GAEC de la Haie");
  EXPECT_EQ(v[1].text, "53421234");
  EXPECT_EQ(v[11].text, v[1].text);
  EXPECT_EQ(app::readCaptionSuffix(), " - GAEC de la Haie - 53200 Château-Gontier - EDE : 53421234");
}

// Every pick list of a first start is there, with what the farm's records name.
TEST_F(Farm, ReferenceListsHoldWhatTheFarmUses) {
  for (const app::InstalledList& l : app::installedLists()) {
    if (l.path == "Propos/Animaux/Boucles.fic") continue;  // an empty ear-tag stock
    EXPECT_FALSE(store::readList(l.path).empty()) << l.path;
  }
  // Labels and the fields compared with them are both trimmed, so padding blanks cannot make equal
  // names differ.
  auto labels = [](const char* path) {
    std::set<std::string> out;
    for (const auto& r : store::readList(path)) out.insert(base::trim(r.Label));
    return out;
  };
  auto titles = [](const store::AddressBookFiles& book) {
    std::set<std::string> out;
    for (const auto& c : store::listAddressCards(book)) out.insert(base::trim(c.Title));
    return out;
  };
  const auto breeds = labels("Propos/Animaux/Races.fic"),
             categories = labels("Propos/Animaux/Catégories.fic"),
             entries = labels("Propos/Animaux/Entrées.fic");
  // An animal may have no place, but a place it does have must be listed: Location1 among the
  // parcels, Location2 among the buildings.
  const auto parcels = titles(store::ParcelsBook), buildings = titles(store::BuildingsBook);
  for (const auto& a : animals()) {
    EXPECT_TRUE(breeds.contains(base::trim(a.Breed))) << a.Name;
    EXPECT_TRUE(categories.contains(base::trim(a.Category))) << a.Name;
    EXPECT_TRUE(entries.contains(base::trim(a.EntryType))) << a.Name;
    for (const std::string& place : {a.Location1})
      EXPECT_TRUE(base::trim(place).empty() || parcels.contains(base::trim(place))) << a.Name;
    EXPECT_TRUE(base::trim(a.Location2).empty() || buildings.contains(base::trim(a.Location2))) << a.Name;
  }
  // One address book serves both the practitioners of the interventions and the controllers of the
  // milk controls. Unlike a place, an empty name is given no exception here.
  const auto contacts = titles(store::HealthContactsBook);
  for (const auto& m : records<store::MedicRecord>(store::InterventionsFile, store::InterventionCountFile))
    EXPECT_TRUE(contacts.contains(base::trim(m.Practitioner)));
  for (const auto& c : records<store::MilkControlRecord>(store::MilkControlFile, store::MilkControlCounter))
    EXPECT_TRUE(contacts.contains(base::trim(c.Controller)));
  const auto modes = labels("Propos/Sanitaire/ModeAdministration.fic"),
             units = labels("Propos/Sanitaire/Unités.fic"), per = labels("Propos/Sanitaire/UnitésPar.fic");
  for (const auto& l :
       records<store::OrdoMedicRecord>(store::PrescriptionLinesFile, store::PrescriptionLineCountFile)) {
    EXPECT_TRUE(modes.contains(base::trim(l.AdministrationMode))) << l.ProductName;
    EXPECT_TRUE(units.contains(base::trim(l.DoseUnit))) << l.ProductName;
    EXPECT_TRUE(per.contains(base::trim(l.DosePer))) << l.ProductName;
  }
}

// Every animal came on or after its birth, and each entry of the lot history is dated no earlier
// than the animal's birth and entry; the animal's lot is that of its last entry.
TEST_F(Farm, LotHistoriesFollowTheAnimals) {
  const auto history = records<store::AnimalLotRecord>(store::AnimalLotsFile, store::AnimalLotsCounterFile);
  for (const auto& a : animals()) {
    const std::string shown = store::shownNationalNo(a);
    // Written as "not earlier than" so that equal days pass: an animal born on the farm may enter
    // on the day of its birth.
    EXPECT_FALSE(day(a.EntryDate) < day(a.BirthDate)) << a.Name;
    const store::AnimalLotRecord* last = nullptr;
    for (const auto& h : history) {
      if (base::trim(h.ShownNationalNo) != shown) continue;
      // This ends as the last entry in file order, not the latest by date. The history of an
      // animal must therefore be written oldest first for its lot to match below.
      last = &h;
      EXPECT_FALSE(day(h.Date) < day(a.BirthDate)) << a.Name;
      EXPECT_FALSE(day(h.Date) < day(a.EntryDate)) << a.Name;
      // The limit is the farm's own day, not that of the machine running the test.
      EXPECT_FALSE(day(farm::Today) < day(h.Date)) << a.Name;
    }
    // An animal without any history must stop the test here, since the next line dereferences the
    // entry.
    ASSERT_NE(last, nullptr) << a.Name;
    EXPECT_EQ(base::trim(last->Lot), base::trim(a.Lot)) << a.Name;
    EXPECT_FALSE(day(a.LotSince) < day(a.BirthDate)) << a.Name;
  }
}

// Each calving opened the lactation of its rank on its day; the cow's state names her latest.
TEST_F(Farm, LactationsFollowTheCalvings) {
  const auto lactations = records<store::LactationRecord>(store::LactationFile, store::LactationCounter);
  const auto states = records<store::EtatRecord>(store::EtatFile, store::AnimalsCounterFile);
  const auto all = animals();
  int calvings = 0;
  for (const auto& e : records<store::ReproRecord>(store::ReproFile, store::ReproCounter)) {
    if (e.EventKind != static_cast<std::int16_t>(store::ReproEventKind::Calving)) continue;
    ++calvings;
    int found = 0;
    // All matches are counted instead of stopping at the first, so a lactation written twice fails
    // just as a missing one does. Number, calving day and rank must agree together.
    for (const auto& l : lactations)
      if (base::trim(l.ShownNationalNo) == base::trim(e.ShownNationalNo) &&
          base::trim(l.CalvingDate) == base::trim(e.EventDate) && l.LactationNo == e.CalvingRank)
        ++found;
    EXPECT_EQ(found, 1) << e.Name;
    // AnimalKey counts from 1, so key 1 is index 0. A key of 0 or one past the end makes at()
    // throw instead of reading outside the vector, and the next line checks that the slot really
    // is this cow's.
    const auto& state = states.at(static_cast<std::size_t>(e.AnimalKey - 1));
    EXPECT_EQ(base::trim(state.ShownNationalNo), base::trim(e.ShownNationalNo));
    // The cow has a single state, compared with every calving she has on file. Two calvings of
    // different rank for one cow could not both pass.
    EXPECT_EQ(state.LactationRank, e.CalvingRank) << e.Name;
    EXPECT_NE(state.LactationState, store::LactationState::NotLactating) << e.Name;
    // The date of the state is compared only while the cow is lactating; in another state it may
    // differ from the calving day.
    if (state.LactationState == store::LactationState::Lactating) {
      EXPECT_EQ(base::trim(state.LactationDate), base::trim(e.EventDate)) << e.Name;
    }
    // The calf window writes a calving only with its calf, born that day, and the bull.
    ASSERT_GT(e.CalfNo, 0) << e.Name;
    // CalfNo is the calf's record number counted from 1: calf 8 is at index 7. The assertion above
    // keeps 0 from turning into a huge index.
    const auto& calf = all.at(static_cast<std::size_t>(e.CalfNo - 1));
    EXPECT_EQ(base::trim(calf.BirthDate), base::trim(e.EventDate)) << calf.Name;
    EXPECT_FALSE(base::trim(e.BullName).empty()) << e.Name;
    EXPECT_TRUE(base::trim(e.BullNationalNo).starts_with("FR ")) << e.Name;
  }
  // One lactation was found for each calving, so equal totals also bring out a lactation that no
  // calving opened.
  EXPECT_EQ(calvings, static_cast<int>(lactations.size()));
}

// "hh:mm", as a time box holds a time typed whole.
bool clockTime(const std::string& t) {
  const auto digit = [&](std::size_t i) { return t[i] >= '0' && t[i] <= '9'; };
  // The length is tested first, and && stops there, so digit never reads past the end of a shorter
  // text.
  return t.size() == 5 && digit(0) && digit(1) && t[2] == ':' && digit(3) && digit(4);
}

// A box the window leaves empty is written as the window writes it: a date box as its mask, a
// time box as its mask; and what the window proposes (one head on an exit, the daily gain as
// the target of a weighing) is there.
TEST_F(Farm, RecordsHoldWhatTheWindowsWrite) {
  // Date accepts a real date or the unset mask, Time a clock time or the empty mask, and Filled
  // anything but blanks. An entirely blank date or time fails, since a mask is expected in its
  // place.
  enum Kind { Date, Time, Filled };
  struct Field {
    std::string where;
    std::string text;
    Kind kind;
  };
  // The boxes of all the files are gathered first and judged in one loop at the end, each with a
  // text that names its record in the failure message.
  std::vector<Field> fields;
  const auto all = animals();
  const auto exits = records<store::ExitRecord>(store::ExitsFile, store::AnimalsCounterFile);
  int exited = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (base::trim(all[i].ExitMarker) == base::trim(store::ExitMarkerPresent)) continue;
    ++exited;
    // The exits file is read by the animal's own position, so the exit of the animal at index 4 is
    // also at index 4. Slots of animals still present are passed over.
    const store::ExitRecord& e = exits.at(i);
    const std::string who = "the exit of " + base::trim(e.Name) + ": ";
    fields.insert(fields.end(), {{who + "date", e.ExitDate, Date},
                                 {who + "time", e.ExitTime, Time},
                                 {who + "heads", e.HeadCount, Filled},
                                 {who + "notification", e.ExitNotificationDate, Date},
                                 {who + "passport", e.PassportDate, Date}});
  }
  // Without this count the exit checks would pass unnoticed if no animal were marked as gone.
  EXPECT_EQ(exited, 7);
  for (const auto& w : records<store::WeighingRecord>(store::WeighingFile, store::WeighingCounter)) {
    if (w.AgeDays <= 1) continue;  // the birth weight the entry writes
    const std::string who = "the weighing of " + base::trim(w.Name) + ": ";
    EXPECT_EQ(base::trim(w.TargetDailyGain), base::trim(w.DailyGain)) << who;
    fields.insert(fields.end(), {{who + "daily gain", w.DailyGain, Filled},
                                 {who + "target date", w.TargetDate, Date},
                                 {who + "date of the target weight", w.TargetWeightDate, Date}});
  }
  for (const auto& m : records<store::MedicineRecord>(store::MedicinesFile, store::MedicineCountFile)) {
    const std::string who = base::trim(m.ProductName) + ": ";
    fields.insert(fields.end(),
                  {{who + "purchase", m.PurchaseDate, Date}, {who + "expiry", m.ExpiryDate, Date}});
  }
  for (const auto& l :
       records<store::OrdoMedicRecord>(store::PrescriptionLinesFile, store::PrescriptionLineCountFile)) {
    const std::string who = "the line of " + base::trim(l.ProductName) + ": ";
    fields.insert(fields.end(), {{who + "purchase", l.PurchaseDate, Date},
                                 {who + "expiry", l.ExpiryDate, Date},
                                 {who + "start", l.TreatmentStart, Date},
                                 {who + "end", l.TreatmentEnd, Date},
                                 {who + "recall", l.RecallDate, Date}});
  }
  for (const Field& f : fields) {
    const std::string t = base::trim(f.text);
    switch (f.kind) {
      case Date:
        EXPECT_TRUE(t == store::UnsetDate || base::parseDate(t)) << f.where << " '" << t << "'";
        break;
      case Time: EXPECT_TRUE(t == ui::EmptyTime || clockTime(t)) << f.where << " '" << t << "'"; break;
      case Filled: EXPECT_FALSE(t.empty()) << f.where; break;
    }
  }
}

// Ages in the program's own units, computed on the control day.
TEST_F(Farm, ControlsGiveAgesAsTheProgramWritesThem) {
  std::map<std::string, std::string> births;
  for (const auto& a : animals()) births[store::shownNationalNo(a)] = base::trim(a.BirthDate);
  const auto controls = records<store::MilkControlRecord>(store::MilkControlFile, store::MilkControlCounter);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(controls.empty());
  for (const auto& c : controls) {
    // The age is taken on the day of the control, not today. births.at throws when a control names
    // a cow that is not among the animals.
    const auto days = base::ageDays(births.at(base::trim(c.ShownNationalNo)), c.ControlDate);
    ASSERT_TRUE(days) << c.Name;
    EXPECT_EQ(base::trim(c.Age), ui::AgeText(*days)) << c.Name;
    // The text must also be one that the program's own reader of ages accepts.
    EXPECT_TRUE(ui::AgeTextDays(base::trim(c.Age))) << c.Age;
  }
}

// Every shown national number carries its country code, as the program writes it.
TEST_F(Farm, NationalNumbersCarryTheirCountry) {
  std::vector<std::string> shown;
  for (const auto& a : animals()) {
    EXPECT_EQ(base::trim(a.CountryCode), "FR") << a.Name;
    shown.push_back(store::shownNationalNo(a));
  }
  for (const auto& r : records<store::ExitRecord>(store::ExitsFile, store::AnimalsCounterFile))
    shown.push_back(r.ShownNationalNo);
  for (const auto& r : records<store::AnimalLotRecord>(store::AnimalLotsFile, store::AnimalLotsCounterFile))
    shown.push_back(r.ShownNationalNo);
  for (const auto& r : records<store::ReproRecord>(store::ReproFile, store::ReproCounter)) {
    shown.push_back(r.ShownNationalNo);
    // The bull of an event, the animal of an agenda entry and an ancestor may be left empty, and
    // only filled ones are collected. The other records must always carry a number, so an empty
    // one there fails below.
    if (!base::trim(r.BullNationalNo).empty()) shown.push_back(r.BullNationalNo);
  }
  for (const auto& r : records<store::MedicRecord>(store::InterventionsFile, store::InterventionCountFile))
    shown.push_back(r.ShownNationalNo);
  for (const auto& r : records<store::WeighingRecord>(store::WeighingFile, store::WeighingCounter))
    shown.push_back(r.ShownNationalNo);
  for (const auto& r : records<store::AgendaRecord>(store::AgendaPath, store::AgendaCounterPath))
    if (!base::trim(r.Animal).empty()) shown.push_back(r.Animal);
  for (const auto& g : records<store::GenealogyRecord>(store::GenealogyFile, store::AnimalsCounterFile))
    for (const auto& a : g.Ancestors)
      if (!base::trim(a.NationalNo).empty()) shown.push_back(a.NationalNo);
  // The blank after FR is part of the check: a number written straight after the code would fail.
  for (const std::string& s : shown) EXPECT_TRUE(base::trim(s).starts_with("FR ")) << s;
}

// Each prescription line has its number of days, and its treatment ends that many days on.
TEST_F(Farm, PrescriptionLinesHaveTheirDays) {
  const auto lines =
      records<store::OrdoMedicRecord>(store::PrescriptionLinesFile, store::PrescriptionLineCountFile);
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& l : lines) {
    EXPECT_GE(base::val(l.FrequencyDays), 1) << l.ProductName;
    // The end is worked out again from the start and the number of days, then compared with the
    // stored text, so changing one of the three in the farm means changing another.
    EXPECT_EQ(health::treatmentEndFrom(l.TreatmentStart, l.FrequencyDays), base::trim(l.TreatmentEnd))
        << l.ProductName;
    // Two blanks between "pdt" and "jrs" are what the sentence shows when the number of days is
    // empty.
    EXPECT_EQ(health::posologyText(l).find("pdt  jrs"), std::string::npos) << health::posologyText(l);
  }
}

// The program opens the farm on its day as any data folder: no first start, no question, no
// fault, the farm's name in the captions.
TEST_F(Farm, OpensAsTheProgramsDataFolder) {
  // Takes the place of the user: it notes each message and gives the default answer, so a start
  // that asks something does not wait but is caught by the check on texts.
  struct Asked : forms::Frontend {
    std::vector<std::string> texts;
    int messageBox(const forms::MessageBoxRequest& r) override {
      texts.push_back(r.text);
      return r.defaultAnswer();
    }
  } frontend;
  // The program runs on a copy, so whatever it writes while opening does not reach the folder the
  // other tests read.
  const fs::path copy = folder_.string() + "-opened";
  fs::copy(folder_, copy, fs::copy_options::recursive);
  forms::rt().setFrontend(&frontend);
  // Frontend and clock are set before the start, so that the program's questions and its idea of
  // today go through them from the first step.
  forms::rt().setClock(day(farm::Today), base::Time{10, 0, 0});
  // The checks from here on do not stop the test, since leaving early would skip the cleanup at
  // the end. That is also why main is tested again before its caption is read.
  EXPECT_TRUE(app::startProgram(copy));
  EXPECT_TRUE(forms::rt().errors().empty()) << forms::rt().errors().front();
  EXPECT_TRUE(frontend.texts.empty()) << frontend.texts.front();
  forms::Form* main = forms::rt().find(app::StartupForm);
  EXPECT_NE(main, nullptr);
  if (main) {
    EXPECT_NE(main->caption().find("GAEC de la Haie"), std::string::npos) << main->caption();
  }
  forms::rt().end(false);
  // The frontend is a local object, so the runtime must let go of it before the test returns. The
  // runtime outlives the test, which is why the clock is put back too.
  forms::rt().setFrontend(nullptr);
  forms::rt().useSystemClock();
  std::error_code ec;
  // The suite's teardown removes only folder_; the copy lies beside it and has to be deleted here.
  fs::remove_all(copy, ec);
}

}  // namespace
