// The present animals recap over a small register: heads counted from "Nb animaux", exited and
// deleted animals left out, an animal counted in the first row of its category only, and the
// animals of an unlisted category in a row of their own that the total counts.
#include <gtest/gtest.h>

#include "propositions/prop_expl_anim.h"
#include "store/records.h"
#include "tests/unit/support/temp_root.h"
#include "tests/unit/support/test_farm.h"

namespace {

using propositions::RecapRow;

// Each test writes its own category list and animals under a temporary root, then compares the
// whole recap, total row included.
class FarmRecap : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    ASSERT_TRUE(store::makeFolder("Identite"));
    ASSERT_TRUE(store::makeFolder("Propos/Animaux"));
  }
  // The order given here is the order of the recap's rows, and a label may come twice.
  void categories(const std::vector<std::pair<std::string, std::string>>& items) {
    std::vector<store::ReferenceListRecord> list;
    for (const auto& [label, code] : items) {
      store::ReferenceListRecord r;
      r.Label = label;
      r.Code = code;
      list.push_back(r);
    }
    ASSERT_TRUE(store::writeList("Propos/Animaux/Catégories.fic", list));
  }
  // The head count is text as stored, so it can be blank. A blank exit marker means the animal is
  // still on the farm.
  void animal(const std::string& no, const std::string& category, const std::string& heads,
              const std::string& exit = " ") {
    store::AnimalRecord a;
    a.NationalNo = no;
    a.Category = category;
    a.PurchaseHeadCount = heads;
    a.ExitMarker = exit;
    farm_.add(a);
  }
  static void expectRows(const std::vector<RecapRow>& got, const std::vector<RecapRow>& want) {
    // A different number of rows ends this helper at once, so the loop never reads past the end of
    // the rows received.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].category, want[i].category) << i;
      EXPECT_EQ(got[i].count, want[i].count) << i;
      EXPECT_EQ(got[i].unitsPerAnimal, want[i].unitsPerAnimal) << i;
      EXPECT_EQ(got[i].units, want[i].units) << i;
    }
  }
  TestFarm farm_;
};

TEST_F(FarmRecap, CountsEachPresentAnimalOnceAndShowsTheUnknownCategories) {
  categories({{"Vaches laitières", "1"},
              {"Génisses 1 à 2 ans", "0.6"},
              {"Vaches laitières", "1"},
              {"Taureaux", "1"}});
  // A blank or zero head count is one animal: the cows give 1 + 3 = 4 and the heifers 1 + 1 + 1 =
  // 3. Spaces before the category are ignored, but its case is not, so "vaches laitières" goes to
  // the unknown row.
  animal("1000000001", "Vaches laitières", "");
  animal("1000000002", "Vaches laitières", "3");
  animal("1000000003", "Génisses 1 à 2 ans", "");
  animal("1000000004", "Génisses 1 à 2 ans", "0");
  animal("1000000005", "   Génisses 1 à 2 ans", "");
  animal("1000000006", "Taureaux", "");
  animal("1000000007", "vaches laitières", "");
  animal("1000000008", "Vaches laitières", "", "V");  // left the farm
  animal("@@@", "Vaches laitières", "");              // deleted
  // Units are heads times coefficient, 3 * 0.60 = 1.80. The repeated category keeps its row with a
  // blank count. The unknown animal adds to the heads, 4 + 3 + 1 + 1 = 9, but not to the units,
  // 4.00 + 1.80 + 1.00 = 6.80.
  expectRows(propositions::presentAnimalsRecap(), {{"Vaches laitières", "4", "1.00", "4.00"},
                                                   {"Génisses 1 à 2 ans", "3", "0.60", "1.80"},
                                                   {"Vaches laitières", "", "1.00", "0.00"},
                                                   {"Taureaux", "1", "1.00", "1.00"},
                                                   {"Catégorie inconnue", "1", "", "0.00"},
                                                   {"TOTAL", "9", "", "6.80"}});
}

TEST_F(FarmRecap, AnEmptyListGivesTheTotalOnlyAndAWordCoefficientIsShownAsIt) {
  // No category list has been written yet at this point, and the recap must still give its total
  // row.
  expectRows(propositions::presentAnimalsRecap(), {{"TOTAL", "0", "", "0.00"}});
  // A label that begins with a space gets no row. The coefficient "un" has no numeric value, so it
  // is shown as text, padded to four characters, and its 12 heads bring 0.00 units while still
  // counting in the total of 13.
  categories({{"Boeufs", "un"}, {"Veaux", "0.45"}, {" Caché", "1"}});
  animal("1000000001", "Boeufs", "12");
  animal("1000000002", "Veaux", "");
  expectRows(propositions::presentAnimalsRecap(),
             {{"Boeufs", "12", "un  ", "0.00"}, {"Veaux", "1", "0.45", "0.45"}, {"TOTAL", "13", "", "0.45"}});
}

}  // namespace
