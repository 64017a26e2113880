// The installation content of the reference lists and settings files.
#include <gtest/gtest.h>

#include <set>

#include "app/installation.h"
#include "base/codepage.h"
#include "tests/unit/support/temp_root.h"

namespace {

// Checks the content a new installation receives, first in memory (paths, item counts, labels,
// codes, numbers) and then as the bytes it becomes on disk. The plain tests only query the lists
// the app offers, while the fixture tests write lists and settings below a temporary root and
// compare the raw bytes. The expected records are assembled by hand here, not by the store's
// encoder, so a change of layout shows up even if writer and reader still agree with each other.
std::string pad(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }
// One 88-byte list record as it lies in the file (texts already in the code page).
std::string rec(const std::string& label, const std::string& code, char n1lo, char n1hi, char n2lo = 0,
                char n2hi = 0) {
  // The widths add up to 40 + 4 + 2 + 40 + 2 = 88 bytes. Each number goes low byte first: '\xE8',
  // 3 is 232 + 3 * 256 = 1000. A text must not exceed its width, because the unsigned subtraction
  // in pad would wrap around.
  return pad(label, 40) + pad(code, 4) + std::string{n1lo, n1hi} + std::string(40, ' ') +
         std::string{n2lo, n2hi};
}

TEST(Installation, ListsAreThe23WithContentInWritingOrder) {
  const std::vector<std::string> expected = {"Propos/Admin/ExplInter.fic",
                                             "Propos/Admin/Cultures.fic",
                                             "Propos/Animaux/Races.fic",
                                             "Propos/Animaux/Catégories.fic",
                                             "Propos/Animaux/Entrées.fic",
                                             "Propos/Animaux/Sorties.fic",
                                             "Propos/Animaux/Espèces.fic",
                                             "Propos/Animaux/Boucles.fic",
                                             "Propos/Animaux/PerfViande.fic",
                                             "Propos/Animaux/CroissViande.fic",
                                             "Propos/Animaux/PerfLait.fic",
                                             "Propos/Sanitaire/Affections.fic",
                                             "Propos/Sanitaire/Prophylaxie.fic",
                                             "Propos/Sanitaire/ModeAdministration.fic",
                                             "Propos/Sanitaire/Unités.fic",
                                             "Propos/Sanitaire/UnitésPar.fic",
                                             "Propos/Sanitaire/Conditionnement.fic",
                                             "Propos/Agendas/Ident.fic",
                                             "Propos/Agendas/Mvts.fic",
                                             "Propos/Agendas/Sanitaire.fic",
                                             "Propos/Agendas/Divers.fic",
                                             "Propos/Agendas/Viande.fic",
                                             "Propos/Agendas/Lait.fic"};
  std::vector<std::string> paths;
  for (const auto& l : app::installedLists()) paths.push_back(l.path);
  // Comparing whole vectors checks length and order too, so an added, dropped or moved list fails
  // here.
  EXPECT_EQ(paths, expected);
  // A path without installed content throws; it does not come back as an empty list.
  EXPECT_THROW(app::installedList("Propos/Sanitaire/Batiments.fic"), std::out_of_range);
}

TEST(Installation, ItemCountsAndFirstItems) {
  struct Case {
    const char* path;
    std::size_t count;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {"Propos/Admin/Cultures.fic", 5, "Prairies naturelles (pâture)", "Maïs ensilage"},
      {"Propos/Animaux/Races.fic", 24, "00 Inconnu", "93 Coopelso 93"},
      {"Propos/Animaux/Catégories.fic", 9, "Vaches laitières", "Bovins viande < 1 an"},
      {"Propos/Animaux/Entrées.fic", 7, "A  Entrée Achat", "X  Autre Entrée"},
      {"Propos/Animaux/Sorties.fic", 10, "B  Sortie Boucherie", "U  Sortie Multipropriété"},
      {"Propos/Animaux/Espèces.fic", 15, "B  Bovin", "Z  Petits ruminants"},
      {"Propos/Sanitaire/Affections.fic", 42, "Acétonémie", "Couchée après vêlage"},
      {"Propos/Sanitaire/Prophylaxie.fic", 10, "Prise de sang vente", "Vaccination Colibacile"},
      {"Propos/Sanitaire/Unités.fic", 7, "cc", "goutte"},
      {"Propos/Agendas/Viande.fic", 2, "Pesée", "Divers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto& items = app::installedList(c.path).items;
    // A wrong count ends the test at this point, so front() and back() are not reached with an
    // empty list.
    ASSERT_EQ(items.size(), c.count);
    EXPECT_EQ(items.front().Label, c.first);
    EXPECT_EQ(items.back().Label, c.last);
  }
}

TEST(Installation, EveryItemFitsItsFieldsAndIsReadBackAsAListItem) {
  for (const auto& l : app::installedLists()) {
    SCOPED_TRACE(l.path);
    for (const auto& it : l.items) {
      // The limits are in characters because the file holds one byte per character in its code
      // page. "Génisses 1 à 2 ans" is 18 characters and fills 18 bytes there, but takes 20 bytes
      // in UTF-8.
      EXPECT_LE(base::charCount(it.Label), 40u) << it.Label;
      EXPECT_LE(base::charCount(it.Code), 4u);
      EXPECT_TRUE(it.Label2.empty());
      // Every label but the ear-tag stock's blank one begins at or above "0", so readers
      // list every installed item.
      if (l.path != "Propos/Animaux/Boucles.fic") {
        EXPECT_GE(base::firstChar(it.Label), U'0');
      }
    }
  }
}

TEST(Installation, OfficialNumbersAndCodes) {
  const auto& races = app::installedList("Propos/Animaux/Races.fic").items;
  EXPECT_EQ(races[0].Number, 0);  // "00 Inconnu" stays editable
  // From the second race on, the label's first two characters give both code and number: "93
  // Coopelso 93" must have code "93" and number 93. A code that is not numeric makes std::stoi
  // throw, which also fails the test.
  for (std::size_t i = 1; i < races.size(); ++i) {
    EXPECT_EQ(races[i].Code, races[i].Label.substr(0, 2));
    EXPECT_EQ(races[i].Number, std::stoi(races[i].Code));
  }
  const auto& cats = app::installedList("Propos/Animaux/Catégories.fic").items;
  // In list order, so entry i belongs to the category numbered i + 1. The fourth, for example, has
  // "0.6" and number 4, the same values the byte comparison of that record expects further down.
  const char* coefficients[] = {"1", "1", "1", "0.6", "0.45", "1", "1", "0.6", "0.45"};
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(cats[i].Code, coefficients[i]);
    EXPECT_EQ(cats[i].Number, int(i) + 1);
  }
  const auto& exits = app::installedList("Propos/Animaux/Sorties.fic").items;
  EXPECT_EQ(exits[9].Code, "U");
  // The number is not the position in the list: this is the tenth and last exit, yet it carries
  // 17. Renumbering the items by index would break it.
  EXPECT_EQ(exits[9].Number, 17);
  const auto& species = app::installedList("Propos/Animaux/Espèces.fic").items;
  EXPECT_EQ(species[14].Code, "Z");
  EXPECT_EQ(species[14].Number, 15);
  for (const auto& a : app::installedList("Propos/Animaux/PerfViande.fic").items) EXPECT_EQ(a.Number, 0);
  for (const auto& a : app::installedList("Propos/Animaux/PerfLait.fic").items) EXPECT_EQ(a.Number, 0);
}

// The tests that write files need a fixture, and GoogleTest does not allow TEST and TEST_F to
// share a suite name, hence the separate class.
class InstallationFiles : public TempRoot {};

TEST_F(InstallationFiles, ListsLieInTheFileAs88ByteRecords) {
  ASSERT_TRUE(store::makeFolder("Propos/Animaux"));
  ASSERT_TRUE(store::makeFolder("Propos/Admin"));
  for (const char* p : {"Propos/Animaux/CroissViande.fic", "Propos/Animaux/Boucles.fic",
                        "Propos/Admin/ExplInter.fic", "Propos/Animaux/Catégories.fic"})
    ASSERT_TRUE(store::writeList(p, app::installedList(p).items));

  // The first numbers are 40, 70, 130 and 160, and the second is 1000 in all four records. 130 and
  // 160 exceed a signed char, so they are cast explicitly; a braced list would otherwise reject
  // the narrowing.
  EXPECT_EQ(get("Propos/Animaux/CroissViande.fic"),
            rec("001", "", 40, 0, '\xE8', 3) + rec("030", "", 70, 0, '\xE8', 3) +
                rec("090", "", char(130), 0, '\xE8', 3) + rec("120", "", char(160), 0, '\xE8', 3));
  EXPECT_EQ(get("Propos/Animaux/Boucles.fic"), rec("", "", 1, 0));
  EXPECT_EQ(get("Propos/Admin/ExplInter.fic"), rec("Exploitant", "", 1, 0));
  const std::string cats = get("Propos/Animaux/Catégories.fic");
  ASSERT_EQ(cats.size(), 9u * 88);
  // Record index 3 starts at byte 3 * 88 = 264. The accented letters must be the single bytes E9
  // and E0; left in UTF-8 they would take two bytes each and shift the rest of the label.
  EXPECT_EQ(cats.substr(3 * 88, 88), rec("G\xE9nisses 1 \xE0 2 ans", "0.6", 4, 0));

  // The file does hold one record, with a blank label and number 1, but the ear-tag reader must
  // not return it as a tag.
  EXPECT_TRUE(store::readEarTagList("Propos/Animaux/Boucles.fic").empty());
  EXPECT_EQ(store::readList("Propos/Animaux/Catégories.fic").size(), 9u);
}

TEST_F(InstallationFiles, SettingsLines) {
  ASSERT_TRUE(store::makeFolder("Propos/Paramètres"));
  ASSERT_TRUE(store::makeFolder("Propos/Animaux"));
  for (const auto& s : app::installedDisplaySettings()) ASSERT_TRUE(app::writeInstalledSettings(s));
  ASSERT_TRUE(app::writeInstalledSettings(app::installedHerdReferenceValues()));
  ASSERT_TRUE(app::writeInstalledSettings(app::installedMeatReferenceValues()));

  EXPECT_EQ(get("Propos/Paramètres/Affichages.fic"), "1,10,1,1,68,1,0,0,8\r\n");
  std::string ident;
  // Thirty-four ones, each with its comma, then the closing 0 without one: 35 values on the line.
  for (int i = 0; i < 34; ++i) ident += "1,";
  EXPECT_EQ(get("Propos/Paramètres/IdentParamètres.fic"), ident + "0\r\n");
  EXPECT_EQ(get("Propos/Paramètres/MvtsParamètres.fic"),
            "1,1,1,1,1,1,0,0,0,0,0,0,1,1,1,1,1,1,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,1\r\n");
  EXPECT_EQ(get("Propos/Paramètres/SanitaireParamètres.fic"), "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n");
  EXPECT_EQ(get("Propos/Paramètres/ReproParamètres.fic"), "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n");
  EXPECT_EQ(get("Propos/Paramètres/ViandeParamètres.fic"), "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n");
  EXPECT_EQ(get("Propos/Animaux/PropLait.fic"), "280,330,15,200,400,800,305,20\r\n");
  EXPECT_EQ(get("Propos/Animaux/PropViande.fic"), "280,330,12,20\r\n");
}

}  // namespace
