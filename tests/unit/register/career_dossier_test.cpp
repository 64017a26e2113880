// The career dossier: ages, the sections an animal's records give, and its printed pages.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/runtime.h"
#include "register/career_dossier.h"
#include "register/carrieres.h"
#include "store/records.h"
#include "tests/unit/support/temp_root.h"
#include "tests/unit/support/test_farm.h"

namespace {

using forms::rt;

// Checks the career dossier, from its age texts to its printed pages. The file tests first store
// weighings, events, interventions and lactations in a temporary folder, then gather them with
// CareerRecords, for one animal or for all at once, and compare the lines that careerDossier
// builds; both ways of gathering must agree. The grouping test works in memory alone. The page
// tests print invented lines on the runtime's shared printer, so they check the page layout and
// not the dossier's content.
TEST(CareerDossierAge, DaysThenMonths) {
  struct Case {
    const char* from;
    const char* to;
    const char* age;
  };
  // 2024 is a leap year, so 28/06 comes 179 days after 01/01 and 29/06 comes 180 days after, where
  // months take over. From 01/03/2020 to 15/03/2024 there are 1475 days, told as 48 months.
  const Case cases[] = {
      {"01/01/2024", "28/06/2024", "179 jours"},
      {"01/01/2024", "29/06/2024", "5 mois"},
      {"29/06/2024", "01/01/2024", "5 mois"},  // in either order
      {"01/03/2020", "15/03/2024", "48 mois"},
      {"15/03/2024", "15/03/2024", "0 jours"},
      {"__/__/____", "15/03/2024", ""},
      {"          ", "15/03/2024", ""},
      {"01/03/2020", "", ""},
      {"31/02/2020", "15/03/2024", ""},
  };
  // An empty, blank or impossible date such as 31/02 on either side gives an empty age, not an
  // error.
  for (const Case& c : cases) EXPECT_EQ(herd::ageText(c.from, c.to), c.age) << c.from << " " << c.to;
}

// Gives each test its own store folder and a farm that adds records to the files in it.
class CareerDossierFiles : public TempRoot {
 protected:
  void SetUp() override {
    // The base class prepares the temporary root, so it must run before any folder is made.
    TempRoot::SetUp();
    EXPECT_TRUE(store::makeFolder("Identite"));
    EXPECT_TRUE(store::makeFolder("Production"));
  }
  // A milking cow that was born on the farm, so her entry and birth dates are the same. She
  // carries no record number: careerDossier takes it as its first argument, which lets the same
  // cow stand for animal 1 or animal 2.
  static store::AnimalRecord cow() {
    store::AnimalRecord a;
    a.CountryCode = "FR";
    a.NationalNo = "1000000001";
    a.WorkNo = 12;
    a.Name = "Rosette";
    a.Sex = "F";
    a.Breed = "66 Prim'Holstein";
    a.Category = "Vaches laitières";
    a.EntryType = "N  Entrée Naissance";
    a.EntryDate = "01/03/2020";
    a.BirthDate = "01/03/2020";
    return a;
  }
  // Keeps the text of each line and drops its title mark, in the dossier's order, so that whole
  // dossiers can be compared at once.
  static std::vector<std::string> texts(const herd::Dossier& d) {
    std::vector<std::string> out;
    for (const auto& l : d) out.push_back(l.text);
    return out;
  }
  // The next weighing.
  void weighing(const std::string& shown, const std::string& weight, const std::string& gain,
                const std::string& aptitude = "") {
    // A weighing is tied to its animal by the shown national number alone. The fixed date is 184
    // days after the cow's birth, hence the 6 mois expected below.
    store::WeighingRecord w;
    w.ShownNationalNo = shown;
    w.WeighingDate = "01/09/2020";
    w.Weight = weight;
    w.DailyGain = gain;
    w.WeightDeviation = "-12";
    w.Aptitude = aptitude;
    w.Level = 2;
    farm_.add(w);
  }
  TestFarm farm_;
};

TEST_F(CareerDossierFiles, AnimalWithoutEvents) {
  store::GenealogyRecord g;
  g.Reserved1 = 1;
  g.Ancestors[store::DamSlot].NationalNo = "FR 1000000009";
  const auto d = herd::careerDossier(1, cow(), g, store::ExitRecord{}, herd::CareerRecords{}, "15/03/2024");
  const auto t = texts(d);
  // Guards the fixed indexes read below, which would otherwise run past the end of a shorter
  // dossier.
  ASSERT_GE(t.size(), 13u);
  EXPECT_EQ(t[0], "  IDENTITE");
  EXPECT_EQ(
      t[1],
      "  FR 1000000001    0012    Rosette    Femelle    66 Prim'Holstein    Vaches laitières    (Inscription)");
  EXPECT_EQ(t[2], "    Reproduction    Troupeau Laitier");
  EXPECT_EQ(t[3].rfind("  Mère : FR 1000000009", 0), 0u);
  EXPECT_EQ(t[5], "  Origine : N  Entrée Naissance    le 01/03/2020    ");
  EXPECT_EQ(t[6], "  Naissance le 01/03/2020    Age : 48 mois");
  EXPECT_EQ(t[7], "  ");
  EXPECT_EQ(t[8], "  LOCALISATION");
  EXPECT_EQ(d[8].title, herd::DossierTitle::Location);
  EXPECT_EQ(t[9], "  ");
  EXPECT_EQ(t[10], "  REPRODUCTION");
  // The milk title closes the dossier of a dairy cow even when she has no lactation on file,
  // whereas the meat title needs weighings that justify it.
  EXPECT_EQ(t.back(), "  PRODUCTION LAITIERE");
  EXPECT_EQ(d.back().title, herd::DossierTitle::Milk);
  EXPECT_EQ(std::count(t.begin(), t.end(), "  PRODUCTION VIANDE"), 0);
}

TEST_F(CareerDossierFiles, MeatSectionOnlyWithAnAptitudeOrAGain) {
  auto a = cow();
  // With this category the milk title is left out, so the dossier ends on the health section until
  // a meat section appears.
  a.Category = "Génisses";
  // The weighing made at the entry: a weight, no aptitude, no gain: no meat section.
  weighing("FR 1000000001", "45", "0");
  auto d = herd::careerDossier(1, a, {}, {}, herd::CareerRecords::of(1, "FR 1000000001"), "15/03/2024");
  EXPECT_EQ(d.back().text, "  SANITAIRE");
  // A weighing with a gain: the section lists every weighing with a weight; a deleted one and
  // another animal's are left out.
  weighing("FR 1000000001", "210.5", "950", "Bonne");
  weighing("@@@", "300", "900");
  weighing("FR 1000000002", "300", "900");
  // The records are gathered again, so that the weighings just added are taken into account.
  d = herd::careerDossier(1, a, {}, {}, herd::CareerRecords::of(1, "FR 1000000001"), "15/03/2024");
  auto t = texts(d);
  const auto meat = std::find(t.begin(), t.end(), "  PRODUCTION VIANDE");
  ASSERT_NE(meat, t.end());
  EXPECT_EQ(d[static_cast<std::size_t>(meat - t.begin())].title, herd::DossierTitle::Meat);
  // Takes everything after the meat title to the end, so a line from the deleted weighing or from
  // the other animal would break the count of three.
  const std::vector<std::string> rest(meat + 1, t.end());
  ASSERT_EQ(rest.size(), 3u);
  // The aptitude comes from the second weighing, the only one of this animal to have one, and is
  // padded to ten characters.
  EXPECT_EQ(rest[0].substr(0, 24), "  Aptitudes : Bonne     ");
  EXPECT_EQ(rest[1],
            "  Pesée le 01/09/2020    Age : 6 mois      45 kg    (Ecart/Type :  -12 kg)    GMQ :    0");
  EXPECT_EQ(rest[2],
            "  Pesée le 01/09/2020    Age : 6 mois    210.5 kg    (Ecart/Type :  -12 kg)    GMQ :  950");
  // Every file read at once gives the same dossier.
  const auto all = herd::careerDossier(1, a, {}, {}, herd::CareerRecords::all(), "15/03/2024");
  // Gathering all animals' records must still leave out the deleted weighing and the one of FR
  // 1000000002.
  EXPECT_EQ(texts(all), t);
}

TEST_F(CareerDossierFiles, EventsInterventionsAndLactations) {
  EXPECT_TRUE(store::makeFolder("Sanitaire"));
  // Every event gets a calving rank and a bull, whatever its kind, so what a line leaves out below
  // is decided by the kind and not by missing data.
  auto event = [this](std::int16_t key, const char* shown, store::ReproEventKind kind, const char* label) {
    store::ReproRecord r;
    r.AnimalKey = key;
    r.ShownNationalNo = shown;
    r.EventKind = static_cast<std::int16_t>(kind);
    r.EventLabel = label;
    r.EventDate = "01/02/2024";
    r.CalvingRank = 4;
    r.BullNationalNo = "FR 2000000001";
    r.BullName = "Urbain";
    r.BullBreed = "56 Montbéliarde";
    farm_.add(r);
  };
  event(1, "FR 1000000001", store::ReproEventKind::Heat, "Chaleurs");
  event(1, "FR 1000000001", store::ReproEventKind::NaturalService, "Saillie");
  event(2, "FR 1000000001", store::ReproEventKind::Calving, "Vêlage");  // same number, other animal
  event(1, "@@@", store::ReproEventKind::Calving, "Vêlage");            // deleted
  event(1, "FR 1000000001", store::ReproEventKind::Calving, "Vêlage");
  // The shown number is the same for all interventions, so only the animal key can tell them
  // apart. Key 0 belongs to no animal and must not appear.
  auto intervention = [this](std::int16_t key, const char* affection) {
    store::MedicRecord m;
    m.AnimalKey = key;
    m.ShownNationalNo = "FR 1000000001";
    m.Affection = affection;
    m.InterventionDate = "05/02/2024";
    farm_.add(m);
  };
  intervention(2, "Boiterie");  // the animal that came back under number 2
  intervention(1, "Mammite");
  intervention(0, "Sans animal");
  // A lactation is given no animal key, only the shown number. Its line runs from the calving to
  // the end date, or to the last control while the end date is blank.
  auto lactation = [this](std::int16_t n, const char* calving, const char* lastControl, const char* end) {
    store::LactationRecord l;
    l.ShownNationalNo = "FR 1000000001";
    l.LactationNo = n;
    l.CalvingDate = calving;
    l.LastControlDate = lastControl;
    l.EndDate = end;
    l.CumulatedQuantity = "100";
    farm_.add(l);
  };
  lactation(1, "15/02/2023", "10/03/2023", "20/12/2023");  // dried off: runs to its end
  lactation(2, "15/02/2024", "10/03/2024", "          ");  // running: to its last control
  lactation(3, "15/03/2024", "          ", "          ");  // no control yet: no line

  // Runs the same checks on both ways of gathering, since each has to filter by key and by deleted
  // mark.
  for (const auto& records : {herd::CareerRecords::of(1, "FR 1000000001"), herd::CareerRecords::all()}) {
    const auto t = texts(herd::careerDossier(1, cow(), {}, {}, records, "15/03/2024"));
    // Collects the lines that begin with a label, so a test can count them wherever they fall in
    // the dossier.
    auto starting = [&](const std::string& prefix) {
      std::vector<std::string> out;
      for (const auto& l : t)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
      return out;
    };
    const auto heat = starting("  Chaleurs");
    ASSERT_EQ(heat.size(), 1u);
    // A heat names neither bull nor rank, although both are stored in its record.
    EXPECT_EQ(heat[0].find("Père"), std::string::npos);
    EXPECT_EQ(heat[0].find("Rang"), std::string::npos);
    const auto service = starting("  Saillie");
    ASSERT_EQ(service.size(), 1u);
    EXPECT_NE(service[0].find("    Père : FR 2000000001    Urbain    56 Montbéliarde"), std::string::npos);
    const auto calvings = starting("  Vêlage");
    // Three calvings are stored, but one is deleted and one has key 2, which leaves a single line.
    ASSERT_EQ(calvings.size(), 1u);
    EXPECT_NE(calvings[0].find("le 01/02/2024  (Rang : 4)    "), std::string::npos);
    EXPECT_EQ(starting("  Mammite").size(), 1u);
    EXPECT_TRUE(starting("  Boiterie").empty());
    EXPECT_TRUE(starting("  Sans animal").empty());
    const auto lactations = starting("  Lactation");
    // The third lactation has neither an end nor a control, so no period can be given for it.
    ASSERT_EQ(lactations.size(), 2u);
    // From 15/02/2023 to 20/12/2023 is 308 days. The last control of 10/03/2023 is passed over
    // because the end date is filled.
    EXPECT_EQ(lactations[0],
              "  Lactation n° 1    du 15/02/2023  au 20/12/2023  (308 jours)    Qté : 100       ");
    EXPECT_EQ(lactations[1],
              "  Lactation n° 2    du 15/02/2024  au 10/03/2024  (24 jours)    Qté : 100       ");
  }
  // The animal that came back under number 2: its own calving and intervention only.
  const auto t2 =
      texts(herd::careerDossier(2, cow(), {}, {}, herd::CareerRecords::of(2, "FR 1000000001"), "15/03/2024"));
  // Number 2 shares its national number with number 1, so these counts show that the key separates
  // the two histories in this direction too.
  EXPECT_EQ(
      std::count_if(t2.begin(), t2.end(), [](const std::string& l) { return l.rfind("  Boiterie", 0) == 0; }),
      1);
  EXPECT_EQ(
      std::count_if(t2.begin(), t2.end(), [](const std::string& l) { return l.rfind("  Mammite", 0) == 0; }),
      0);
  EXPECT_EQ(
      std::count_if(t2.begin(), t2.end(), [](const std::string& l) { return l.rfind("  Saillie", 0) == 0; }),
      0);
}

// Blanks are removed at both ends of an observation and kept between its words. An observation
// with nothing left gives no line, not an empty one.
TEST_F(CareerDossierFiles, StoredTextsTrimmedOfTheirBlanks) {
  EXPECT_TRUE(store::makeFolder("Sanitaire"));
  struct Case {
    std::string observation;
    std::string line;  // the line after the intervention's; "" for none
  };
  const Case cases[] = {
      {"  Suivi  ", "  Suivi"},
      {"Suivi de trois jours", "  Suivi de trois jours"},          // blanks past a multiple of eight
      {std::string(200, 'x'), "  " + std::string(200, 'x')},       // the whole width
      {std::string(9, ' ') + "a" + std::string(190, ' '), "  a"},  // one letter amid blanks
      {"Vêlage difficile", "  Vêlage difficile"},                  // beyond ASCII
      {std::string(200, ' '), ""},
      {"", ""},
  };
  std::int16_t n = 0;
  for (const Case& c : cases) {
    store::MedicRecord m;
    // Numbering the interventions from 1 ties each stored record to its case: case i is looked up
    // below as "Cas i+1".
    ++n;
    m.AnimalKey = 1;
    m.ShownNationalNo = "FR 1000000001";
    m.Affection = "Cas " + std::to_string(n);
    m.InterventionDate = "05/02/2024";
    m.Observation = c.observation;
    farm_.add(m);
  }
  for (const auto& records : {herd::CareerRecords::of(1, "FR 1000000001"), herd::CareerRecords::all()}) {
    const auto t = texts(herd::careerDossier(1, cow(), {}, {}, records, "15/03/2024"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      // The blank after the number ends the match, so "Cas 1" could not also find a "Cas 10" if
      // more cases were added.
      const std::string head = "  Cas " + std::to_string(i + 1) + " ";
      const auto at =
          std::find_if(t.begin(), t.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
      ASSERT_NE(at, t.end()) << head;
      // There must be a line after the intervention before at[1] is read.
      ASSERT_NE(at + 1, t.end());
      // With no observation, the next line is either the following intervention, as after case 6,
      // or the blank line that closes the section, as after case 7.
      if (cases[i].line.empty())
        EXPECT_TRUE(at[1].rfind("  Cas ", 0) == 0 || at[1] == "  ") << head << at[1];
      else
        EXPECT_EQ(at[1], cases[i].line) << head;
    }
  }
}

// Records arrive with their groups mixed, here 3, 1, 3, 3, 0, and each group must come back whole,
// with its pieces in the order they were added.
TEST(CareerTextGroups, EachGroupInRecordOrder) {
  herd::TextGroups g;
  auto record = [&](std::uint32_t group, std::vector<std::string> pieces) {
    // The calls have an order: record opens a record in a group, text receives the characters of a
    // piece, and endPiece closes that piece with its kind.
    g.record(group);
    for (const auto& p : pieces) {
      g.text() += p;
      // The piece's length serves as its kind, so the reader can check that each kind still goes
      // with its own text: "c123" must come back with 4.
      g.endPiece(static_cast<std::uint8_t>(p.size()));
    }
  };
  record(3, {"a1", "a2"});
  record(1, {"b1"});
  record(3, {});
  record(3, {"c123"});
  record(0, {"d"});
  // Reading comes after finish, once all the records are in.
  g.finish();
  auto group = [&](std::uint32_t n) {
    std::vector<std::string> out;
    g.each(n, [&](std::uint8_t kind, std::string_view text) {
      EXPECT_EQ(kind, text.size());
      out.emplace_back(text);
    });
    return out;
  };
  // The record without pieces between the two others leaves no trace in the group.
  EXPECT_EQ(group(3), (std::vector<std::string>{"a1", "a2", "c123"}));
  EXPECT_EQ(group(1), std::vector<std::string>{"b1"});
  EXPECT_EQ(group(0), std::vector<std::string>{"d"});
  // A gap between used groups, the number just above the highest and one far beyond are all read
  // as empty, without going out of range.
  EXPECT_TRUE(group(2).empty());
  EXPECT_TRUE(group(4).empty());
  EXPECT_TRUE(group(40000).empty());
  // Groups never read (no file) give nothing.
  const herd::TextGroups none;
  none.each(0, [](std::uint8_t, std::string_view text) { ADD_FAILURE() << text; });
}

class DossierPages : public ::testing::Test {
 protected:
  std::size_t jobsBefore_ = rt().printJobs().size();
  // Prints numbered lines as one job and returns that job by reference into the runtime's list.
  // Read the result before printing again, as the tests do, because a new job could move the
  // list's elements.
  const forms::PrintJob& print(int lineCount) {
    std::vector<std::string> lines;
    for (int i = 0; i < lineCount; ++i) lines.push_back("  ligne " + std::to_string(i));
    forms::Printer& p = rt().printer();
    p.orientation = 1;
    p.font = forms::Font{"Courier New", 8, false, false, false};
    herd::printDossier(p, lines, "GAEC des Prés", "Registre Identification     - 15/03/2024");
    // printDossier leaves the document open, so the caller ends it before looking for the job.
    p.endDoc();
    return rt().printJobs().back();
  }
  // The whole text must match, trailing blanks included.
  static bool holds(const forms::Page& page, const std::string& text) {
    return std::any_of(page.texts.begin(), page.texts.end(), [&](const auto& r) { return r.text == text; });
  }
};

// The limit is tested on both sides: 80 lines fill one page, the 81st opens a second, and 161
// lines split into 80, 80 and 1.
TEST_F(DossierPages, EightyLinesAPage) {
  const auto& one = print(80);
  ASSERT_EQ(one.pages.size(), 1u);
  EXPECT_TRUE(holds(one.pages[0], "Kelvane - Gestion de Troupeau "));
  EXPECT_TRUE(holds(one.pages[0], "  ligne 79"));
  const auto& two = print(81);
  ASSERT_EQ(two.pages.size(), 2u);
  // The single text shows that the heading is printed on the first page only, and that it does not
  // count among the eighty lines.
  ASSERT_EQ(two.pages[1].texts.size(), 1u);
  EXPECT_EQ(two.pages[1].texts[0].text, "  ligne 80");
  const auto& three = print(161);
  ASSERT_EQ(three.pages.size(), 3u);
  EXPECT_EQ(three.pages[2].texts.size(), 1u);
}

}  // namespace
