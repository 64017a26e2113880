// The health herd list's columns: their titles, widths and alignments, the cells of an animal with
// and without interventions, each column's sorts both ways, the panel each column's "Recherche"
// opens, and what a search on each column finds and says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/forms.h"
#include "health/sanitaire_liste_troupeau.h"
#include "store/animal_records.h"
#include "store/files.h"
#include "store/health_records.h"
#include "store/records.h"
#include "tests/unit/health/herd_list_fixture.h"

using namespace forms;

namespace {

// Builds a five-animal herd with five interventions and checks the herd list grid built from it:
// its titles and cells, its sorts and its searches. SetUp writes the records before a test opens
// the window, so the opened list already shows them. The tests then set ClickedColumn, call the
// menu and button handlers directly, and compare the grid with tables worked out by hand from the
// two record tables. Those tables depend on record order: an animal or intervention is known by
// its position, so inserting an entry shifts the expected numbers.
class HerdListColumns : public HealthHerdList {
 protected:
  void SetUp() override {
    HealthHerdList::SetUp();
    struct Animal {
      const char* national;
      std::int16_t work;
      const char* name;
      const char* lot;
      const char* category;
      std::int16_t state;
      const char* exit;
    };
    // Position gives the animal number used by the interventions and by the expected rows. Animal
    // 5 differs in its exit marker "S" and would match "Lot A" and "Vaches laitières", so a search
    // that failed to leave it out would show a 5.
    const Animal herd[] = {{"1000000001", 1, "Animal 1", "Lot A", "Vaches laitières", 2, " "},
                           {"1000000002", 12, "Belle", "Lot B", "Génisses < 1 an", 0, " "},
                           {"1000000003", 305, "Cerise", "", "Vaches laitières", 1, " "},
                           {"1000000004", 7, "Dune", "Lot A", "Génisses 1 à 2 ans", 3, " "},
                           {"1000000005", 9, "Sortie", "Lot A", "Vaches laitières", 2, "S"}};
    TestFarm farm;
    for (const auto& h : herd) {
      store::AnimalRecord a = TestFarm::animal("FR", h.national, h.name);
      a.WorkNo = h.work;
      a.Lot = h.lot;
      a.Category = h.category;
      a.State = h.state;
      a.ExitMarker = h.exit;
      farm.add(a);
    }

    // Interventions are numbered 1 to 5 in this order. Animal 1's last is number 3; animal 3's is
    // number 5, although it is dated before number 4, which is marked deleted. "Traitée" and
    // "Mammite" stand on animal 1's older intervention, so its row does not show them.
    addInterventions(farm, {{1, "10/01/2023", "Mammite", "105", "Traitée", "15/01/2023", "Oui", false},
                            {2, "01/02/2024", "Boiterie", "2", "", "10/02/2024", "Oui", false},
                            {1, "05/03/2024", "Vaccin FCO", "", "Rappel à faire", "", "Non", false},
                            {3, "20/12/2023", "Mammite", "", "", "20/12/2023", "Oui", true},
                            {3, "01/06/2022", "Parage", "31", "", "01/06/2022", "Non", false}});
  }
  // Reads as many cells as the grid has columns, so a column added or lost makes the comparison
  // with an expected row fail.
  static std::vector<std::string> rowTexts(const health::Sanitaire_ListeTroupeau& w, int row) {
    std::vector<std::string> v;
    for (int c = 0; c < w.Grid1.cols(); ++c) v.push_back(w.Grid1.textMatrix(row, c));
    return v;
  }
};

TEST_F(HerdListColumns, TitlesWidthsAndTheCellsOfAnimalsWithAndWithoutInterventions) {
  auto& w = open();
  struct Title {
    const char* title;
    int width;
  };
  // The columns of width 0 still hold text: shown() reads the animal number from column 0, and the
  // searches check the intervention number in column 1.
  const Title titles[] = {{"N° animal", 0},     {"N° acte", 0},  {"N° national", 1300}, {"N° travail", 500},
                          {"Nom", 1500},        {"Lot", 1500},   {"Catégorie", 1500},   {"Etat (F)", 0},
                          {"Dern.Inter", 1000}, {"Objet", 2000}, {"Ord", 500},          {"Obs", 2000},
                          {"Fin Trait.", 1000}, {"Rappel", 1000}};
  // Stops the test here if the count differs, since the loop below reads 14 columns by number.
  ASSERT_EQ(w.Grid1.cols(), 14);
  for (int c = 0; c < 14; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(w.Grid1.textMatrix(0, c), titles[c].title);
    EXPECT_EQ(w.Grid1.colWidth(c), titles[c].width);
    EXPECT_EQ(w.Grid1.colAlignment(c), Align::Left);
  }
  // The animal created last first; an exited animal is not listed; each row shows the animal's
  // last intervention (appended last, whatever its date), its prescription number as stored.
  using Row = std::vector<std::string>;
  // An intervention without a prescription number gives 20 blanks, the stored field's full width,
  // while an animal without interventions gives an empty cell. The two also sort apart, the empty
  // cell first.
  const Row rows[] = {
      {"4", "", "FR 1000000004", "0007", "Dune", "Lot A", "Génisses 1 à 2 ans", "3", "", "", "", "", "", ""},
      {"3", "5", "FR 1000000003", "0305", "Cerise", "", "Vaches laitières", "1", "01/06/2022", "Parage",
       "31                  ", "", "01/06/2022", "Non"},
      {"2", "2", "FR 1000000002", "0012", "Belle", "Lot B", "Génisses < 1 an", "0", "01/02/2024", "Boiterie",
       "2                   ", "", "10/02/2024", "Oui"},
      {"1", "3", "FR 1000000001", "0001", "Animal 1", "Lot A", "Vaches laitières", "2", "05/03/2024",
       "Vaccin FCO", std::string(20, ' '), "Rappel à faire", "", "Non"},
  };
  // Four listed animals and the title row.
  ASSERT_EQ(w.Grid1.rows(), 5);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(rowTexts(w, r), rows[r - 1]) << "row " << r;
}

TEST_F(HerdListColumns, EachColumnSortsBothWaysAndOpensItsPanel) {
  auto& w = open();
  struct Case {
    int column;
    std::vector<int> up, down;
    int panel;  // the search panel its "Recherche" opens, 0 for none
  };
  // Texts order as texts (the numbers too); dates by their date, a row without one kept last.
  const Case cases[] = {
      {0, {1, 2, 3, 4}, {4, 3, 2, 1}, 0},  {1, {4, 2, 1, 3}, {3, 1, 2, 4}, 0},
      {2, {1, 2, 3, 4}, {4, 3, 2, 1}, 1},  {3, {1, 4, 2, 3}, {3, 2, 4, 1}, 2},
      {4, {1, 2, 3, 4}, {4, 3, 2, 1}, 3},  {5, {3, 4, 1, 2}, {2, 1, 4, 3}, 10},
      {6, {4, 2, 1, 3}, {3, 1, 2, 4}, 5},  {7, {2, 3, 1, 4}, {4, 1, 3, 2}, 0},
      {8, {3, 2, 1, 4}, {1, 2, 3, 4}, 8},  {9, {4, 2, 3, 1}, {1, 3, 2, 4}, 3},
      {10, {4, 1, 2, 3}, {3, 2, 1, 4}, 0}, {11, {3, 2, 4, 1}, {1, 4, 2, 3}, 0},
      {12, {3, 2, 1, 4}, {2, 3, 1, 4}, 8}, {13, {4, 3, 1, 2}, {2, 1, 3, 4}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    w.ClickedColumn = c.column;
    w.MenuFlotTriPlus2_Click();
    EXPECT_EQ(shown(w), c.up);
    w.MenuFlotTriMoins2_Click();
    EXPECT_EQ(shown(w), c.down);
    // The title row must stay out of the sort.
    EXPECT_EQ(w.Grid1.textMatrix(0, 4), "Nom");
    // Closes the search panel first, so that column 7, which opens none, is not credited with
    // panel 5 from column 6.
    w.CommandFermer_Click(0);
    w.MenuFlotRecherche2_Click();
    int panel = 0;
    for (int p : {1, 2, 3, 5, 8, 10})
      if (w.FrameRecherche(p).visible()) panel = p;
    EXPECT_EQ(panel, c.panel);
  }
  // A sorted row is written whole.
  w.ClickedColumn = 4;
  w.MenuFlotTriPlus2_Click();
  // By name the rows run Animal 1, Belle, Cerise, Dune, so row 3 is animal 3.
  EXPECT_EQ(rowTexts(w, 3), (std::vector<std::string>{"3", "5", "FR 1000000003", "0305", "Cerise", "",
                                                      "Vaches laitières", "1", "01/06/2022", "Parage",
                                                      "31                  ", "", "01/06/2022", "Non"}));
}

TEST_F(HerdListColumns, WhatASearchOnEachColumnFindsListsAndSays) {
  auto& w = open();
  const std::vector<int> herd{4, 3, 2, 1};
  struct Case {
    int column, button;
    const char* text;  // Text(button), the lot, or the category picked
    const char* nb;    // TextNb(button)
    const char* from;
    const char* to;
    std::vector<int> found;          // empty: nothing found, the herd listed again
    std::vector<std::string> items;  // the hidden list's items of the animals found
    const char* said;                // before the message that nothing was found
  };
  // Rows found come in the opposite order to the herd's 4, 3, 2, 1, while the hidden list's items
  // run upward. For the 2024 dates the items are 20240201 (animal 2) then 20240305 (animal 1), but
  // the rows are 1, 2. In column 12 animal 1 matches by its older intervention's end, 15/01/2023,
  // and animal 3 by 01/06/2022, not by the deleted one's 20/12/2023. Columns 0, 7, 11 and 13 find
  // nothing even though the value or period looks as if it should match.
  const Case cases[] = {
      {2, 1, "FR", "1000000002", "", "", {2}, {"FR 1000000002"}, nullptr},
      {2, 1, " FR", "1000000009 ", "", "", {}, {}, " FR 1000000009"},
      {3, 2, "", "0305", "", "", {3}, {"0305"}, nullptr},
      {4, 3, "Belle", "", "", "", {2}, {"Belle"}, nullptr},
      {4, 3, "Zoé", "", "", "", {}, {}, "Zoé"},
      {5, 10, "Lot A", "", "", "", {1, 4}, {"Lot A", "Lot A"}, nullptr},
      {5, 10, "Lot Z", "", "", "", {}, {}, "Lot Z "},
      {6, 5, "Vaches laitières", "", "", "", {1, 3}, {"Vaches laitières", "Vaches laitières"}, nullptr},
      {8, 8, "", "", "01/01/2024", "31/12/2024", {1, 2}, {"20240201", "20240305"}, nullptr},
      {8, 8, "", "", "01/01/2020", "31/12/2020", {}, {}, ""},
      {9, 3, "Parage", "", "", "", {3}, {"Parage"}, nullptr},
      {9, 3, "Mammite", "", "", "", {1}, {"Mammite"}, nullptr},
      {9, 3, "Rien", "", "", "", {}, {}, "Rien"},
      {10, 3, "105", "", "", "", {1}, {"105"}, nullptr},
      {10, 3, "31", "", "", "", {3}, {"31"}, nullptr},
      {10, 3, "77", "", "", "", {}, {}, "77"},
      {11, 3, "Traitée", "", "", "", {}, {}, ""},
      {12, 8, "", "", "01/01/2022", "31/12/2023", {1, 3}, {"20220601", "20230115"}, nullptr},
      {13, 8, "", "", "01/01/2000", "__/__/____", {}, {}, ""},
      {0, 3, "1", "", "", "", {}, {}, ""},
      {7, 3, "2", "", "", "", {}, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " " + c.text + c.nb + c.from);
    // Lists the whole herd again, because a search looks only among the animals already found;
    // without this, a case would depend on the one before.
    w.MenuEnsemble_Click();
    w.ClickedColumn = c.column;
    w.MenuFlotRecherche2_Click();
    if (c.button == 1) {
      w.Text(1).setText(c.text);
      w.TextNb(1).setText(c.nb);
    }
    if (c.button == 2) w.TextNb(2).setText(c.nb);
    if (c.button == 3) w.Text(3).setText(c.text);
    // Sets each entry's selection both ways, so a category picked earlier does not stay picked.
    if (c.button == 5)
      for (int i = 0; i < w.ListeRecherches.listCount(); ++i)
        w.ListeRecherches.setSelected(i, w.ListeRecherches.list(i).starts_with(c.text));
    if (c.button == 8) {
      w.MaskEdBoxDate(0).setText(c.from);
      w.MaskEdBoxDate(1).setText(c.to);
    }
    if (c.button == 10) {
      // Row 1 has to exist before the lot is written into it and it is made the current row.
      if (w.Grid10.rows() < 2) w.Grid10.setRows(2);
      w.Grid10.setTextMatrix(1, 1, c.text);
      w.Grid10.setTextMatrix(1, 2, "");
      w.Grid10.setRow(1);
    }
    // The run time keeps the messages of earlier cases, so each case compares the count before and
    // after its search.
    const std::size_t boxes = rt().messageBoxes().size();
    w.CommandChercher_Click(c.button);
    if (c.found.empty()) {
      // Stops here if no message was added, as back() would otherwise read an older message or an
      // empty list.
      ASSERT_EQ(rt().messageBoxes().size(), boxes + 1);
      EXPECT_EQ(rt().messageBoxes().back().text,
                std::string(c.said) + "\r Rien en fichier pour cette période");
      EXPECT_EQ(shown(w), herd);
      continue;
    }
    EXPECT_EQ(rt().messageBoxes().size(), boxes);
    EXPECT_EQ(shown(w), c.found);
    std::vector<std::string> items;
    for (int i = 0; i < w.List0Bis.listCount(); ++i) items.push_back(w.List0Bis.list(i));
    EXPECT_EQ(items, c.items);
    // Each row found is written whole, with the animal's last intervention.
    const int last = c.found.back();
    // The number of the animal's last live intervention, even when an older one matched: "Mammite"
    // finds animal 1 by number 1, but the row shows 3. Animal 4, last in the "Lot A" case, has
    // none.
    const std::string lastIntervention = last == 1 ? "3" : last == 2 ? "2" : last == 3 ? "5" : "";
    EXPECT_EQ(w.Grid1.textMatrix(static_cast<int>(c.found.size()), 1), lastIntervention);
    EXPECT_EQ(w.Grid1.textMatrix(static_cast<int>(c.found.size()), 2), "FR 100000000" + std::to_string(last));
  }
}

}  // namespace
