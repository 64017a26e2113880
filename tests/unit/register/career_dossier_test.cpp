// The career dossier: ages, the sections an animal's records give, and its printed pages.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/runtime.h"
#include "register/career_dossier.h"
#include "register/carrieres.h"
#include "store/records.h"
#include "tests/unit/support/temp_root.h"

namespace {

using forms::rt;

TEST(CareerDossierAge, DaysThenMonths) {
  struct Case {
    const char* from;
    const char* to;
    const char* age;
  };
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
  for (const Case& c : cases) EXPECT_EQ(herd::ageText(c.from, c.to), c.age) << c.from << " " << c.to;
}

class CareerDossierFiles : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    EXPECT_TRUE(store::makeFolder("Identite"));
    EXPECT_TRUE(store::makeFolder("Production"));
  }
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
  static std::vector<std::string> texts(const herd::Dossier& d) {
    std::vector<std::string> out;
    for (const auto& l : d) out.push_back(l.text);
    return out;
  }
  void weighing(std::int16_t n, const std::string& shown, const std::string& weight,
                const std::string& gain, const std::string& aptitude = "") {
    store::WeighingRecord w;
    w.RecNo = n;
    w.ShownNationalNo = shown;
    w.WeighingDate = "01/09/2020";
    w.Weight = weight;
    w.DailyGain = gain;
    w.WeightDeviation = "-12";
    w.Aptitude = aptitude;
    w.Level = 2;
    EXPECT_TRUE(store::RecordFile<store::WeighingRecord>(store::WeighingFile).write(n, w));
    EXPECT_TRUE(store::writeCounter(store::WeighingCounter, n));
  }
};

TEST_F(CareerDossierFiles, AnimalWithoutEvents) {
  store::GenealogyRecord g;
  g.Reserved1 = 1;
  g.Ancestors[store::DamSlot].NationalNo = "FR 1000000009";
  const auto d = herd::careerDossier(1, cow(), g, store::ExitRecord{}, herd::CareerRecords{}, "15/03/2024");
  const auto t = texts(d);
  ASSERT_GE(t.size(), 13u);
  EXPECT_EQ(t[0], "  IDENTITE");
  EXPECT_EQ(t[1], "  FR 1000000001    0012    Rosette    Femelle    66 Prim'Holstein    Vaches laitières    (Inscription)");
  EXPECT_EQ(t[2], "    Reproduction    Troupeau Laitier");
  EXPECT_EQ(t[3].rfind("  Mère : FR 1000000009", 0), 0u);
  EXPECT_EQ(t[5], "  Origine : N  Entrée Naissance    le 01/03/2020    ");
  EXPECT_EQ(t[6], "  Naissance le 01/03/2020    Age : 48 mois");
  EXPECT_EQ(t[7], "  ");
  EXPECT_EQ(t[8], "  LOCALISATION");
  EXPECT_EQ(d[8].title, herd::DossierTitle::Location);
  EXPECT_EQ(t[9], "  ");
  EXPECT_EQ(t[10], "  REPRODUCTION");
  EXPECT_EQ(t.back(), "  PRODUCTION LAITIERE");
  EXPECT_EQ(d.back().title, herd::DossierTitle::Milk);
  EXPECT_EQ(std::count(t.begin(), t.end(), "  PRODUCTION VIANDE"), 0);
}

TEST_F(CareerDossierFiles, MeatSectionOnlyWithAnAptitudeOrAGain) {
  auto a = cow();
  a.Category = "Génisses";
  // The weighing made at the entry: a weight, no aptitude, no gain: no meat section.
  weighing(1, "FR 1000000001", "45", "0");
  auto d = herd::careerDossier(1, a, {}, {}, herd::CareerRecords::of(1, "FR 1000000001"), "15/03/2024");
  EXPECT_EQ(d.back().text, "  SANITAIRE");
  // A weighing with a gain: the section lists every weighing with a weight; a deleted one and
  // another animal's are left out.
  weighing(2, "FR 1000000001", "210.5", "950", "Bonne");
  weighing(3, "@@@", "300", "900");
  weighing(4, "FR 1000000002", "300", "900");
  d = herd::careerDossier(1, a, {}, {}, herd::CareerRecords::of(1, "FR 1000000001"), "15/03/2024");
  auto t = texts(d);
  const auto meat = std::find(t.begin(), t.end(), "  PRODUCTION VIANDE");
  ASSERT_NE(meat, t.end());
  EXPECT_EQ(d[static_cast<std::size_t>(meat - t.begin())].title, herd::DossierTitle::Meat);
  const std::vector<std::string> rest(meat + 1, t.end());
  ASSERT_EQ(rest.size(), 3u);
  EXPECT_EQ(rest[0].substr(0, 24), "  Aptitudes : Bonne     ");
  EXPECT_EQ(rest[1], "  Pesée le 01/09/2020    Age : 6 mois      45 kg    (Ecart/Type :  -12 kg)    GMQ :    0");
  EXPECT_EQ(rest[2], "  Pesée le 01/09/2020    Age : 6 mois    210.5 kg    (Ecart/Type :  -12 kg)    GMQ :  950");
  // Every file read at once gives the same dossier.
  const auto all = herd::careerDossier(1, a, {}, {}, herd::CareerRecords::all(), "15/03/2024");
  EXPECT_EQ(texts(all), t);
}

class DossierPages : public ::testing::Test {
 protected:
  std::size_t jobsBefore_ = rt().printJobs().size();
  const forms::PrintJob& print(int lineCount) {
    std::vector<std::string> lines;
    for (int i = 0; i < lineCount; ++i) lines.push_back("  ligne " + std::to_string(i));
    forms::Printer& p = rt().printer();
    p.orientation = 1;
    p.font = forms::Font{"Courier New", 8, false, false, false};
    herd::printDossier(p, lines, "GAEC des Prés", "Registre Identification     - 15/03/2024");
    p.endDoc();
    return rt().printJobs().back();
  }
  static bool holds(const forms::Page& page, const std::string& text) {
    return std::any_of(page.texts.begin(), page.texts.end(), [&](const auto& r) { return r.text == text; });
  }
};

TEST_F(DossierPages, EightyLinesAPage) {
  const auto& one = print(80);
  ASSERT_EQ(one.pages.size(), 1u);
  EXPECT_TRUE(holds(one.pages[0], "Kelvane - Gestion de Troupeau "));
  EXPECT_TRUE(holds(one.pages[0], "  ligne 79"));
  const auto& two = print(81);
  ASSERT_EQ(two.pages.size(), 2u);
  ASSERT_EQ(two.pages[1].texts.size(), 1u);
  EXPECT_EQ(two.pages[1].texts[0].text, "  ligne 80");
  const auto& three = print(161);
  ASSERT_EQ(three.pages.size(), 3u);
  EXPECT_EQ(three.pages[2].texts.size(), 1u);
}

}  // namespace
