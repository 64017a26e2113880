// The health herd list's searches on the interventions: any live intervention of the animal may
// match, the row then showing its last one; the period's open and empty ends; the columns
// without a criterion; a search that finds nothing lists the whole herd again; the sorts keep the
// animals found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/first_run.h"
#include "forms/forms.h"
#include "health/sanitaire_liste_troupeau.h"
#include "session/session.h"
#include "store/animal_records.h"
#include "store/files.h"
#include "store/health_records.h"
#include "store/records.h"
#include "tests/unit/health/herd_list_fixture.h"

using namespace forms;

namespace {

class HerdListSearch : public HealthHerdList {
 protected:
  void SetUp() override {
    HealthHerdList::SetUp();

    const char* categories[] = {"Vaches laitières", "Génisses < 1 an", "Vaches laitières",
                                "Génisses 1 à 2 ans"};
    TestFarm farm;
    for (std::int16_t n = 1; n <= 4; ++n) {
      store::AnimalRecord a =
          TestFarm::animal("FR", std::to_string(1000000000 + n), "Animal " + std::to_string(n));
      a.WorkNo = n;
      a.Category = categories[n - 1];
      farm.add(a);
    }

    addInterventions(farm, {{1, "10/01/2023", "Mammite", "105", "", "15/01/2023", "Oui", false},
                            {1, "05/03/2024", "Vaccin FCO", "", "", "05/03/2024", "Oui", false},
                            {2, "01/02/2024", "Boiterie", "", "", "10/02/2024", "Oui", false},
                            {3, "20/12/2023", "Mammite", "", "", "20/12/2023", "Oui", true},
                            {3, "01/06/2022", "Parage", "", "", "01/06/2022", "Oui", false}});
  }
};

TEST_F(HerdListSearch, InterventionCriteriaTheirPeriodEndsAndTheColumnsWithoutACriterion) {
  auto& w = open();
  ASSERT_EQ(shown(w), (std::vector<int>{4, 3, 2, 1}));
  struct Case {
    const char* what;
    int column, button;
    const char* from;
    const char* to;
    const char* text;
    std::vector<int> found;  // empty: nothing found, the whole herd listed again
  };
  const Case cases[] = {
      {"a year holding an intervention that is not the last", 8, 8, "01/01/2023", "31/12/2023", "", {1}},
      {"no end: no upper limit", 8, 8, "01/01/2022", "__/__/____", "", {1, 2, 3}},
      {"no start: nothing", 8, 8, "__/__/____", "15/03/2024", "", {}},
      {"an end before the start", 8, 8, "01/01/2024", "01/01/2023", "", {}},
      {"treatment end", 12, 8, "01/02/2024", "29/02/2024", "", {2}},
      {"any live intervention's object, a deleted one aside", 9, 3, "", "", "Mammite", {1}},
      {"prescription number", 10, 3, "", "", "105", {1}},
      {"observation: no criterion", 11, 3, "", "", "", {}},
      {"recall holds no date: no criterion", 13, 8, "01/01/2000", "__/__/____", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w.MenuEnsemble_Click();
    w.ClickedColumn = c.column;
    if (c.button == 8) {
      w.MaskEdBoxDate(0).setText(c.from);
      w.MaskEdBoxDate(1).setText(c.to);
    } else {
      w.Text(3).setText(c.text);
    }
    const std::size_t boxes = rt().messageBoxes().size();
    w.CommandChercher_Click(c.button);
    if (c.found.empty()) {
      ASSERT_EQ(rt().messageBoxes().size(), boxes + 1);
      EXPECT_NE(rt().messageBoxes().back().text.find(" Rien en fichier pour cette période"),
                std::string::npos);
      EXPECT_EQ(shown(w), (std::vector<int>{4, 3, 2, 1}));
    } else {
      EXPECT_EQ(rt().messageBoxes().size(), boxes);
      EXPECT_EQ(shown(w), c.found);
    }
  }
  // The row of an animal found by an older intervention shows its last one.
  w.MenuEnsemble_Click();
  w.ClickedColumn = 8;
  w.MaskEdBoxDate(0).setText("01/01/2023");
  w.MaskEdBoxDate(1).setText("31/12/2023");
  w.CommandChercher_Click(8);
  ASSERT_EQ(shown(w), (std::vector<int>{1}));
  EXPECT_EQ(w.Grid1.textMatrix(1, 1), "2");
  EXPECT_EQ(w.Grid1.textMatrix(1, 9), "Vaccin FCO");
}

TEST_F(HerdListSearch, CategoriesNarrowingAndSortsKeepTheAnimalsFound) {
  auto& w = open();
  w.ClickedColumn = 6;
  w.MenuFlotRecherche2_Click();
  ASSERT_GE(w.ListeRecherches.listCount(), 5);
  w.MenuFlotRecherche2_Click();  // opened twice: each category once
  ASSERT_EQ(w.ListeRecherches.listCount(), 9);
  w.ListeRecherches.setSelected(0, true);  // "Vaches laitières"
  w.ListeRecherches.setSelected(4, true);  // "Génisses < 1 an"
  w.CommandChercher_Click(5);
  ASSERT_EQ(shown(w), (std::vector<int>{1, 2, 3}));

  // A second search examines only the animals found, each search reversing the order.
  w.ClickedColumn = 8;
  w.MaskEdBoxDate(0).setText("01/01/2022");
  w.MaskEdBoxDate(1).setText("__/__/____");
  w.CommandChercher_Click(8);
  EXPECT_EQ(shown(w), (std::vector<int>{3, 2, 1}));
  w.ClickedColumn = 6;
  w.ListeRecherches.setSelected(0, false);
  w.CommandChercher_Click(5);
  EXPECT_EQ(shown(w), (std::vector<int>{2}));

  // No category picked: nothing found, the whole herd again.
  w.ListeRecherches.setSelected(4, false);
  w.CommandChercher_Click(5);
  EXPECT_EQ(shown(w), (std::vector<int>{4, 3, 2, 1}));

  // The sorts keep the animals of the last search.
  w.ClickedColumn = 8;
  w.MaskEdBoxDate(0).setText("01/01/2022");
  w.CommandChercher_Click(8);
  ASSERT_EQ(shown(w).size(), 3u);
  w.ClickedColumn = 3;
  w.MenuFlotTriMoins2_Click();
  EXPECT_EQ(shown(w), (std::vector<int>{3, 2, 1}));
  w.MenuFlotTriPlus2_Click();
  EXPECT_EQ(shown(w), (std::vector<int>{1, 2, 3}));
}

}  // namespace
