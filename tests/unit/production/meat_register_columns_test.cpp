// The columns of the meat register and of the herd list for weighings on a small farm: what each
// column shows, how wide and aligned it is, how the rows order on it either way, which search panel
// its "Recherche" opens and what "Chercher" finds on it, and which register column each printed
// column shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "production/meat_grid.h"
#include "production/viande.h"
#include "production/viande_liste_troupeau.h"
#include "session/session.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "tests/unit/support/test_farm.h"
#include "tests/unit/support/window_test.h"
#include "ui/print_header.h"

namespace {

using forms::rt;
using production::Viande;
using production::Viande_ListeTroupeau;

constexpr auto L = forms::Align::Left, C = forms::Align::Center;

// One row of the fixture table, filled by position, so the field order must match the rows of
// kWeighings. The values go into the records as written; nothing in the fixture works out a gain
// or deviation from the weights and ages.
struct Weighing {
  const char* shown;
  std::int16_t workNo;
  const char* name;
  const char* category;
  const char* lot;
  const char* aptitude;
  std::int16_t level;
  const char* date;
  std::int16_t age;
  const char* birthWeight;
  std::int16_t group;
  const char* weight;
  const char* gain;
  const char* gainDeviation;
  const char* weightDeviation;
  const char* observation;
  const char* target;
  const char* targetDate;
};

// Weighings 1 to 3 are listed by the register (newest record first: 3, 2, 1); 4 is deleted.
const Weighing kWeighings[] = {
    {"FR 0000000002", 2, "Bravo", "Broutards", "0003 Prés", "Muscle", 3, "01/02/2024", 186, "40", 2, "150",
     "591", "-12", "5", "  Boiterie légère ", "450", "10/05/2024"},
    {"FR 0000000001", 1, "Alpha", "Génisses", "0001 Étable", "Type race", 1, "01/03/2024", 86, "38.5", 1,
     "140", "1162", "30", "-3", "", "", ""},
    {"DÉ 0000000042", 42, "Delta", "Vaches", "", "", 12, "14/03/2024", 101, "45", 10, "200", "1584", "7",
     "12", "Pesée groupée", "612.5", "01/04/2024"},
    {"@@@", 0, "", "", "", "", 0, "14/03/2024", 0, "", 0, "99", "", "", "", "", "", ""},
};

class MeatColumns : public WindowTest {
 protected:
  MeatColumns() : WindowTest({.clock = true}) {}
  void SetUp() override {
    WindowTest::SetUp();

    TestFarm farm;
    // Records are added in table order, so a weighing's record number is its place in the table:
    // Bravo 1, Alpha 2, Delta 3, and 4 for the deleted row. The tests below name rows by these
    // numbers.
    for (const Weighing& x : kWeighings) {
      store::WeighingRecord w;
      w.ShownNationalNo = x.shown;
      w.WorkNo = x.workNo;
      w.Name = x.name;
      w.Category = x.category;
      w.Lot = x.lot;
      w.Aptitude = x.aptitude;
      w.Level = x.level;
      w.WeighingDate = x.date;
      w.AgeDays = x.age;
      w.BirthWeight = x.birthWeight;
      w.GroupSize = x.group;
      w.Weight = x.weight;
      w.DailyGain = x.gain;
      w.DailyGainDeviation = x.gainDeviation;
      w.WeightDeviation = x.weightDeviation;
      w.Observation = x.observation;
      w.TargetWeight = x.target;
      w.TargetWeightDate = x.targetDate;
      farm.add(w);
    }
  }
  Viande& open() { return show<Viande>(); }
  // Reads one column from top to bottom, starting at row 1 because row 0 holds the titles. Called
  // with column 0 it gives the record numbers, which is how the sort and search tests check both
  // which rows remain and their order.
  static std::vector<std::string> column(const forms::FlexGrid& g, int col) {
    std::vector<std::string> texts;
    for (int r = 1; r < g.rows(); ++r) texts.push_back(g.textMatrix(r, col));
    return texts;
  }
};

using Texts = std::vector<std::string>;

// Indexed by grid column. "Ecart" stands twice: column 11, after the weight, shows the weight
// deviation, and column 13, after the daily gain, shows the gain deviation. Columns 0 and 19 carry
// record numbers and have no title.
const char* const kTitles[] = {"",      "N° national", "N° travail", "Nom",       "Catégorie",
                               "Date",  "Grp",         "Lot",        "Pds Naiss", "Age",
                               "Poids", "Ecart",       "GMQ",        "Ecart",     "Aptitude",
                               "Niv.",  "Observation", "Date Prév",  "Pds Prév",  ""};
// Same index as kTitles. Width 0 hides columns 0 and 19, yet their texts can still be read, and
// the tests rely on that.
const int kWidths[] = {0,   1800, 500, 1800, 1800, 1000, 500,  1800, 700, 700,
                       700, 700,  700, 700,  1800, 500,  2000, 1000, 700, 0};

TEST_F(MeatColumns, TheRegisterLaysOutItsColumnsAndHidesThoseTheSettingsSwitchOff) {
  // Eighteen values, one for each of columns 1 to 18; the outer two columns have no box. Box 10
  // governs column 10 and box 17 governs column 17.
  std::vector<store::Value> settings;
  // "Poids" (box 10) and "Date Prév." (box 17) switched off.
  for (int k = 1; k <= 18; ++k) settings.push_back(store::Value::number(k == 10 || k == 17 ? 0 : 1));
  // The settings must be on disk before the window opens, as the widths are checked straight after
  // opening.
  ASSERT_TRUE(store::writeValues(production::MeatSettingsFile, settings));
  auto& w = open();
  // Both grids of the window must share one layout, since rows of either are read by the same
  // column numbers.
  for (forms::FlexGrid* g : {&w.Grid1, &w.Grid2}) {
    ASSERT_EQ(g->cols(), 20);
    for (int c = 0; c < 20; ++c) {
      SCOPED_TRACE(c);
      EXPECT_EQ(g->textMatrix(0, c), kTitles[c]);
      EXPECT_EQ(g->colWidth(c),
                c == production::MeatWeight || c == production::MeatTargetDate ? 0 : kWidths[c]);
      if (c < 19) {
        EXPECT_EQ(g->colAlignment(c), c <= 4 ? L : C);
      }
      // Titles are centred even over columns 1 to 4, whose contents are left-aligned.
      EXPECT_EQ(g->cellAlign(0, c), C);
    }
  }
  // "Détails" shows every column at its width, then hides the switched-off ones again.
  rt().event([&] { w.CommandDétails_Click(); });
  // After the first click the switched-off weight column still has width 0; only after the second
  // does each column have its width from kWidths.
  EXPECT_EQ(w.Grid1.colWidth(production::MeatWeight), 0);
  rt().event([&] { w.CommandDétails_Click(); });
  for (int c = 0; c < 20; ++c) EXPECT_EQ(w.Grid1.colWidth(c), kWidths[c]) << c;
  // Switching a column off changes its width only, so its title is still in place.
  EXPECT_EQ(w.Grid1.textMatrix(0, production::MeatTargetDate), "Date Prév");
}

TEST_F(MeatColumns, ARegisterRowShowsEachFieldOfItsWeighing) {
  auto& w = open();
  // The title row plus three live weighings; the deleted fourth gets no row.
  ASSERT_EQ(w.Grid1.rows(), 4);
  EXPECT_EQ(column(w.Grid1, 0), (Texts{"3", "2", "1"}));
  // Record 1 is the oldest, so it stands in the last row, 3. The observation is stored with spaces
  // around it and shown without them.
  const Texts bravo{"1",
                    "FR 0000000002",
                    "2",
                    "Bravo",
                    "Broutards",
                    "01/02/2024",
                    "2",
                    "0003 Prés",
                    "40",
                    "186",
                    "150",
                    "5",
                    "591",
                    "-12",
                    "Muscle",
                    "3",
                    "Boiterie légère",
                    "10/05/2024",
                    "450",
                    ""};
  for (int c = 0; c < 20; ++c) EXPECT_EQ(w.Grid1.textMatrix(3, c), bravo[static_cast<std::size_t>(c)]) << c;
  EXPECT_EQ(w.Grid1.textMatrix(1, 1), "DÉ 0000000042");
  EXPECT_EQ(w.Grid1.textMatrix(2, 8), "38.5");
  // Row 2 is Alpha, stored without a target date: the cell stays empty and shows no date mask or
  // zero.
  EXPECT_EQ(w.Grid1.textMatrix(2, 17), "");
}

TEST_F(MeatColumns, EachColumnSortsTheRegisterBothWaysAndRowsWithoutADateComeLast) {
  struct Case {
    int col;
    Texts ascending;  // record numbers, top to bottom
  };
  // Number columns order by value, not as text: ages 186, 86 and 101 give records 2, 3, 1, where
  // text order would put "101" first. Levels 3, 1 and 12 give 2, 1, 3 in the same way. An empty
  // lot or aptitude comes first in ascending order, but an empty target date comes last. Columns 0
  // and 19 do not sort, so the newest-first order stays.
  const Case cases[] = {
      {0, {"3", "2", "1"}},  {1, {"3", "2", "1"}},  {2, {"2", "1", "3"}},  {3, {"2", "1", "3"}},
      {4, {"1", "2", "3"}},  {5, {"1", "2", "3"}},  {6, {"2", "1", "3"}},  {7, {"3", "2", "1"}},
      {8, {"2", "1", "3"}},  {9, {"2", "3", "1"}},  {10, {"2", "1", "3"}}, {11, {"2", "1", "3"}},
      {12, {"1", "2", "3"}}, {13, {"1", "3", "2"}}, {14, {"3", "1", "2"}}, {15, {"2", "1", "3"}},
      {16, {"2", "1", "3"}}, {17, {"3", "1", "2"}}, {18, {"2", "1", "3"}}, {19, {"3", "2", "1"}},
  };
  std::vector<store::Value> settings(18, store::Value::number(1));
  // The vector counts from 0 and the boxes from 1, so index 9 is box 10.
  settings[9] = store::Value::number(0);  // "Poids" hidden
  ASSERT_TRUE(store::writeValues(production::MeatSettingsFile, settings));
  auto& w = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    // Reloading puts the rows back to newest first and hides the weight column again, undoing what
    // the previous case's sort left behind. Without it the unsorted columns 0 and 19 would show
    // the order of an earlier case.
    rt().event([&] { w.RefreshMeatRegister(); });
    EXPECT_EQ(w.Grid1.colWidth(production::MeatWeight), 0);
    // The menu handlers take no argument and read the column from here, so it must be set before
    // each click.
    w.ClickedColumn = c.col;
    rt().event([&] { w.MenuFlotTriPlus_Click(); });
    EXPECT_EQ(column(w.Grid1, 0), c.ascending);
    rt().event([&] { w.MenuFlotTriMoins_Click(); });
    Texts descending = column(w.Grid1, 0);
    // Descending is not the mirror of ascending here: 3, 1, 2 becomes 1, 3, 2, because record 2
    // has no target date and stays at the bottom both ways.
    if (c.col == 17) {
      EXPECT_EQ(descending, (Texts{"1", "3", "2"}));  // the weighing without a date stays last
    } else if (c.col != 0 && c.col != 19) {
      EXPECT_EQ(descending, (Texts(c.ascending.rbegin(), c.ascending.rend())));
    }
    EXPECT_EQ(w.Grid1.textMatrix(0, c.col), kTitles[c.col]);
  }
  // A sort lays out every column again, whatever the settings.
  EXPECT_EQ(w.Grid1.colWidth(production::MeatWeight), 700);
}

TEST_F(MeatColumns, EachSearchableColumnOpensItsPanelAndFindsByItsField) {
  auto& w = open();
  // Indexed by column, giving the number of the panel it opens, or 0 for none. Both date columns,
  // 5 and 17, share panel 8.
  const int panels[20] = {0, 1, 2, 3, 5, 8, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0};
  for (int c = 0; c < 20; ++c) {
    SCOPED_TRACE(c);
    rt().event([&] { w.RefreshMeatRegister(); });
    w.ClickedColumn = c;
    rt().event([&] { w.MenuFlotRecherche_Click(); });
    // Checks the other panels too, so one opened for an earlier column must be gone: column 6 has
    // to leave panel 8 of column 5 hidden.
    for (int p : {1, 2, 3, 5, 8, 10}) EXPECT_EQ(w.FrameRecherche(p).visible(), p == panels[c]) << p;
  }

  struct Case {
    int col;
    int panel;
    std::function<void()> ask;
    Texts found;
  };
  // The date bounds are inclusive: from 01/03/2024 finds Alpha, weighed that very day, and from
  // 01/04/2024 finds Delta, whose target date is that day. Alpha, with no target date, is not
  // found on column 17.
  const Case cases[] = {
      {1, 1, [&] { w.Text(1).setText("FR"), w.TextNb(1).setText("0000000002"); }, {"1"}},
      {2, 2, [&] { w.TextNb(2).setText("0042"); }, {"3"}},
      {3, 3, [&] { w.Text(3).setText("Alpha"); }, {"2"}},
      {4,
       5,
       [&] {
         // The list is refilled by hand so that the test controls exactly which category is
         // picked.
         w.ListeRecherches.clear();
         w.ListeRecherches.addItem("Vaches");
         w.ListeRecherches.setSelected(0, true);
       },
       {"3"}},
      {5,
       8,
       [&] { w.MaskEdBoxDate(0).setText("01/03/2024"), w.MaskEdBoxDate(1).setText("15/03/2024"); },
       {"3", "2"}},
      {7,
       10,
       [&] {
         // The lot panel gives number and name in separate cells; together they must match the
         // stored lot "0003 Prés". The current row is the one searched for.
         w.Grid10.setRows(2);
         w.Grid10.setTextMatrix(1, 1, "0003");
         w.Grid10.setTextMatrix(1, 2, "Prés");
         w.Grid10.setRow(1);
       },
       {"1"}},
      {17,
       8,
       [&] { w.MaskEdBoxDate(0).setText("01/04/2024"), w.MaskEdBoxDate(1).setText("30/04/2024"); },
       {"3"}},
      {6, 3, [&] { w.Text(3).setText("Alpha"); }, {"3", "2", "1"}},  // no search: every row stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    rt().event([&] { w.RefreshMeatRegister(); });
    // The column decides the field as well as the panel: panel 8 searches weighing dates for
    // column 5 and target dates for column 17.
    w.ClickedColumn = c.col;
    rt().event([&] { w.MenuFlotRecherche_Click(); });
    c.ask();
    rt().event([&] { w.CommandChercher_Click(c.panel); });
    EXPECT_EQ(rt().messageBoxes().size(), 0U);
    EXPECT_EQ(column(w.Grid1, 0), c.found);
  }
}

TEST_F(MeatColumns, ThePrintoutShowsItsFifteenColumnsFromTheirRegisterColumns) {
  auto& w = open();
  // Each cell is overwritten with its own column number, so a printed column taken from the wrong
  // place shows at once.
  rt().event([&] {
    w.Grid1.setRows(2);
    for (int c = 0; c < 20; ++c) w.Grid1.setTextMatrix(1, c, "c" + std::to_string(c));
  });
  production::MeatSettings shown{};
  shown.fill(1);
  const ui::PrintTable t = production::meatPrintTable(w.Grid1, shown);
  ASSERT_EQ(t.rows.size(), 2U);
  // The name, the target date, the target weight and the two untitled columns are not printed,
  // which leaves 15 of 20.
  EXPECT_EQ(t.rows[1], (Texts{"c1", "c2", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11", "c12", "c13",
                              "c14", "c15", "c16"}));
}

// ---- the herd list for weighings ---------------------------------------------------------------

class MeatHerdColumns : public MeatColumns {
 protected:
  void SetUp() override {
    MeatColumns::SetUp();
    struct Animal {
      const char* number;
      std::int16_t workNo;
      const char* name;
      const char* category;
      const char* lot;
      const char* birth;
      const char* birthWeight;
    };
    // Values differ on purpose from the weighings: Bravo's birth weight is 42 here and 40 there,
    // and Alpha has no lot here but one on its weighing. Echo has no weighing at all.
    const Animal animals[] = {{"0000000002", 2, "Bravo", "Broutards", "0003 Prés", "15/09/2023", "42"},
                              {"0000000001", 1, "Alpha", "Génisses", "", "06/12/2023", "38"},
                              {"0000000007", 7, "Echo", "", "0001 Étable", "", ""}};
    TestFarm farm;
    for (const Animal& x : animals) {
      store::AnimalRecord a = TestFarm::animal("FR", x.number, x.name);
      a.WorkNo = x.workNo;
      a.Category = x.category;
      a.Lot = x.lot;
      a.BirthDate = x.birth;
      a.BirthWeight = x.birthWeight;
      farm.add(a);
    }
  }
  Viande_ListeTroupeau& openList() { return show<Viande_ListeTroupeau>(); }
};

TEST_F(MeatHerdColumns, EachAnimalShowsItsIdentityAndItsLastWeighingInTheRegisterLayout) {
  auto& l = openList();
  const forms::FlexGrid& g = l.Grid1;
  ASSERT_EQ(g.rows(), 4);
  for (int c = 0; c < 20; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(g.textMatrix(0, c), kTitles[c]);
    EXPECT_EQ(g.colWidth(c), kWidths[c]);
    if (c < 19) {
      EXPECT_EQ(g.colAlignment(c), c <= 4 ? L : C);
    }
  }
  // Column 0 is the animal's record number and column 19 that of its last weighing. The work
  // number is padded to four digits, and the age is counted from the birth date, not taken from
  // the 186 days stored with the weighing.
  const Texts bravo{
      "1",          "FR 0000000002", "0002", "Bravo", "Broutards", "01/02/2024", "2", "0003 Prés",
      "42",  // the animal's own birth weight
      "5 mois",     "150",           "5",    "591",   "-12",       "Muscle",     "3", "Boiterie légère",
      "10/05/2024", "450",           "1"};
  // With neither a weighing nor a birth date, only the identity columns are filled; the rest stay
  // empty, not 0.
  const Texts echo{"3",    "FR 0000000007",
                   "0007", "Echo",
                   "",     "",
                   "",     "0001 Étable",
                   "",     "",
                   "",     "",
                   "",     "",
                   "",     "",
                   "",     "",
                   "",     ""};
  for (int c = 0; c < 20; ++c) {
    EXPECT_EQ(g.textMatrix(1, c), bravo[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(g.textMatrix(3, c), echo[static_cast<std::size_t>(c)]) << c;
  }
  EXPECT_EQ(g.textMatrix(2, 1), "FR 0000000001");
  EXPECT_EQ(g.textMatrix(2, 19), "2");
}

TEST_F(MeatHerdColumns, TheIdentityColumnsSortTheListAndTheOthersKeepItsOrder) {
  auto& l = openList();
  struct Case {
    int col;
    Texts ascending;
  };
  // Column 7 keeps the list order: sorted by lot, Echo's 0001 would come before Bravo's 0003.
  const Case cases[] = {{1, {"2", "1", "3"}}, {2, {"2", "1", "3"}}, {3, {"2", "1", "3"}},
                        {4, {"1", "2", "3"}}, {7, {"1", "2", "3"}}, {10, {"1", "2", "3"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    rt().event([&] { l.MenuFlotEnsemble_Click(); });
    l.ChosenColumn = static_cast<std::int16_t>(c.col);
    rt().event([&] { l.MenuFlotTriPlus_Click(); });
    EXPECT_EQ(column(l.Grid1, 0), c.ascending);
  }
}

TEST_F(MeatHerdColumns, EachSearchableColumnOpensItsPanelAndFindsByItsField) {
  auto& l = openList();
  // Unlike in the register, the date columns 5 and 17 open no panel here.
  const int panels[20] = {0, 1, 2, 3, 5, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int c = 0; c < 20; ++c) {
    SCOPED_TRACE(c);
    l.ChosenColumn = static_cast<std::int16_t>(c);
    rt().event([&] { l.MenuFlotRecherche_Click(); });
    for (int p : {1, 2, 3, 5, 10}) EXPECT_EQ(l.FrameRecherche(p).visible(), p == panels[c]) << p;
    rt().event([&] { l.CommandFermer_Click(1); });
  }

  struct Case {
    int col;
    int panel;
    std::function<void()> ask;
    Texts found;
  };
  const Case cases[] = {
      {1, 1, [&] { l.Text(1).setText("FR"), l.TextNb(1).setText("0000000001"); }, {"2"}},
      {2, 2, [&] { l.TextNb(2).setText("0007"); }, {"3"}},
      {3, 3, [&] { l.Text(3).setText("Bravo"); }, {"1"}},
      {4, 5, [&] { l.ListeRecherches.clear(); }, {"3"}},  // nothing picked: no category
      {7,
       10,
       [&] {
         // Only Echo is found: Alpha's weighing carries lot 0001, but the search goes by the
         // animal's own lot, which is empty.
         l.Grid10.setRows(2);
         l.Grid10.setTextMatrix(1, 1, "0001");
         l.Grid10.setTextMatrix(1, 2, "Étable");
         l.Grid10.setRow(1);
       },
       {"3"}},
      {10, 3, [&] { l.Text(3).setText("Bravo"); }, {"1", "2", "3"}},  // no search: every animal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    // Brings back every animal, so that each search starts from the full list and not from the
    // previous result.
    rt().event([&] { l.MenuFlotEnsemble_Click(); });
    l.ChosenColumn = static_cast<std::int16_t>(c.col);
    rt().event([&] { l.MenuFlotRecherche_Click(); });
    c.ask();
    rt().event([&] { l.CommandChercher_Click(c.panel); });
    EXPECT_EQ(rt().messageBoxes().size(), 0U);
    EXPECT_EQ(column(l.Grid1, 0), c.found);
  }
}

}  // namespace
