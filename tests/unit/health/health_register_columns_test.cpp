// The health register's columns as the window shows them on three interventions: every title,
// width and alignment, every cell on the load and after a sort, each column's sort key, the
// columns the settings hide, the search panel of each column and what a search on it finds, and
// the printed columns.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/convert.h"
#include "forms/forms.h"
#include "health/health_register.h"
#include "health/sanitaire.h"
#include "store/codec.h"
#include "store/files.h"
#include "store/health_records.h"
#include "tests/unit/support/window_test.h"
#include "tests/unit/support/test_farm.h"
#include "ui/column_settings.h"
#include "ui/grid_shading.h"

namespace {

using forms::rt;
using M = store::MedicRecord;
using enum health::RegisterColumn;

// Builds one intervention with the fields all three share; the callers set the others afterwards,
// and what they leave out keeps the record's default.
M intervention(std::int16_t n, const char* nationalNo, std::int16_t workNo, const char* name, const char* lot,
               const char* date, const char* object) {
  M r;
  r.RecNo = n;
  // The animal's key is offset by ten from the record number, so record 3 belongs to animal 13.
  // The two hidden number columns therefore never hold the same value, and a swap between them
  // shows.
  r.AnimalKey = static_cast<std::int16_t>(10 + n);
  r.ShownNationalNo = nationalNo;
  r.WorkNo = workNo;
  r.Name = name;
  r.Lot = lot;
  r.InterventionDate = date;
  r.Affection = object;
  return r;
}

// The three records differ in every way the tests rely on: Belle has a numeric prescription number
// and a treatment in 2023, Albert has analyses but blank masks for dates and no lot, Cerise has a
// treatment in March 2024. Changing one value moves the expected rows, keys and search results
// further down.
std::vector<M> interventions() {
  M belle = intervention(1, "FR 1111111111", 7, "Belle", "0001 Laitières", "17/03/2023", "Mammite");
  belle.PrescriptionNo = "105";
  belle.TreatmentStart = "17/03/2023";
  belle.TreatmentEnd = "21/03/2023";
  belle.Recall = "Non";
  belle.MilkWithdrawalDays = "5";
  belle.Practitioner = "Dr Martin";
  M albert = intervention(2, "FR 5555555555", 105, "Albert", "", "__/__/____", "Vaccin FCO");
  albert.Analyses = "Sang";
  albert.Observation = "Rappel dans un an";
  albert.TreatmentStart = "__/__/____";
  albert.TreatmentEnd = "__/__/____";
  albert.Recall = "Oui";
  M cerise = intervention(3, "FR 3333333333", 12, "Cerise", "0002 Génisses", "10/03/2024", "Boiterie");
  // A prescription number that starts with a letter does not count as one: Cerise's row expects
  // "Non" under RegisterPrescribed, where Belle's "105" gives "Oui".
  cerise.PrescriptionNo = "A12";
  cerise.Observation = "Parage";
  cerise.TreatmentStart = "10/03/2024";
  cerise.TreatmentEnd = "20/03/2024";
  cerise.Recall = "Non";
  cerise.MilkingsDiscarded = "2";
  cerise.MeatWithdrawalDays = "3";
  cerise.Practitioner = "Dr Durand";
  return {belle, albert, cerise};
}

// Cerise's row as the load writes it (the work number in four digits), column by column.
const std::pair<int, const char*> kCeriseRow[] = {{RegisterRecNo, "3"},
                                                  {RegisterAnimalNo, "13"},
                                                  {RegisterNationalNo, "FR 3333333333"},
                                                  {RegisterWorkNo, "0012"},
                                                  {RegisterName, "Cerise"},
                                                  {RegisterLot, "0002 Génisses"},
                                                  {RegisterInterventionDate, "10/03/2024"},
                                                  {RegisterObject, "Boiterie"},
                                                  {RegisterAnalysed, "Non"},
                                                  {RegisterPrescribed, "Non"},
                                                  {RegisterObservation, "Parage"},
                                                  {RegisterTreatmentStart, "10/03/2024"},
                                                  {RegisterTreatmentEnd, "20/03/2024"},
                                                  {RegisterRecall, "Non"},
                                                  {RegisterMilkWithdrawal, ""},
                                                  {RegisterMilkingsDiscarded, "2"},
                                                  {RegisterMeatWithdrawal, "3"},
                                                  {RegisterPractitioner, "Dr Durand"}};

// Cerise's row in grid row `row`, her work number written `workNo`.
void expectCerise(const forms::FlexGrid& grid, int row, const std::string& workNo = "0012") {
  // Only the work number depends on who wrote the row, so it is the one cell replaced by the
  // argument; the others must read the same after a load, a sort or a search.
  for (const auto& [col, text] : kCeriseRow)
    EXPECT_EQ(grid.textMatrix(row, col), col == RegisterWorkNo ? workNo : text) << row << " " << col;
}

// Gives each test a farm holding the three interventions and the register opened on it, and reads
// back which records the grid lists and in what order.
class HealthRegisterColumns : public WindowTest {
 protected:
  health::Sanitaire& open() {
    // The records go in before the window is shown, because opening it loads the grid. The farm
    // object ends with this method, yet later reloads and searches in the tests still find the
    // records.
    TestFarm farm;
    for (const M& r : interventions()) farm.add(r);
    return show<health::Sanitaire>();
  }
  // Row 0 holds the titles, so reading starts at 1. Column 0 carries the record number and keeps
  // its text although its width is 0, which makes it a steady way to identify a row under any
  // sort.
  static std::vector<int> rowsOf(const health::Sanitaire& w) {
    std::vector<int> out;
    for (int r = 1; r < w.Grid1.rows(); ++r) out.push_back(base::valAs<int>(w.Grid1.textMatrix(r, 0)));
    return out;
  }
};

// Fills the same grid three ways in turn, by the load, by a sort and by the treatments in
// progress, because the load pads the work number to four digits and the other two do not.
TEST_F(HealthRegisterColumns, TitlesWidthsAndCellsOnTheLoadAndAfterASort) {
  auto& w = open();
  const struct {
    int col;
    const char* title;
    int width;
  } columns[] = {{RegisterRecNo, "", 0},
                 {RegisterAnimalNo, "", 0},
                 {RegisterNationalNo, "N° national", 1300},
                 {RegisterWorkNo, "N° travail", 500},
                 {RegisterName, "Nom", 1700},
                 {RegisterLot, "Lot", 1700},
                 {RegisterInterventionDate, "Date Inter", 1000},
                 {RegisterObject, "Objet", 2000},
                 {RegisterAnalysed, "An", 400},
                 {RegisterPrescribed, "Ord", 400},
                 {RegisterObservation, "Obs", 2000},
                 {RegisterTreatmentStart, "Début", 1000},
                 {RegisterTreatmentEnd, "Fin", 1000},
                 {RegisterRecall, "Rappel", 500},
                 {RegisterMilkWithdrawal, "Lait", 500},
                 {RegisterMilkingsDiscarded, "Traites", 500},
                 {RegisterMeatWithdrawal, "Viande", 500},
                 {RegisterPractitioner, "Nom Inter", 1300}};
  ASSERT_EQ(w.Grid1.cols(), health::RegisterCols);
  for (const auto& c : columns) {
    EXPECT_EQ(w.Grid1.textMatrix(0, c.col), c.title) << c.col;
    EXPECT_EQ(w.Grid1.colWidth(c.col), c.width) << c.col;
  }
  for (int c = 0; c < health::RegisterCols; ++c) EXPECT_EQ(w.Grid1.colAlignment(c), forms::Align::Left) << c;
  // The load lists the highest record number first. The checks below address rows by position (1
  // is Cerise, 2 Albert, 3 Belle), so a wrong order stops the test here.
  ASSERT_EQ(rowsOf(w), (std::vector<int>{3, 2, 1}));
  expectCerise(w.Grid1, 1);
  EXPECT_EQ(w.Grid1.textMatrix(2, RegisterWorkNo), "0105");
  EXPECT_EQ(w.Grid1.textMatrix(2, RegisterAnalysed), "Oui");
  EXPECT_EQ(w.Grid1.textMatrix(3, RegisterPrescribed), "Oui");
  // The marker is green while no column is hidden by the settings; the settings test below expects
  // it red.
  EXPECT_EQ(w.Label0.backColor(), ui::MarkerGreen);

  // A sort writes the work number as its plain number; the titles stay.
  w.ColonneChoisie = RegisterWorkNo;
  w.MenuFlotTriPlus_Click();
  ASSERT_EQ(rowsOf(w), (std::vector<int>{2, 3, 1}));  // "105", "12", "7" as texts
  for (const auto& c : columns) EXPECT_EQ(w.Grid1.textMatrix(0, c.col), c.title) << c.col;
  // Sorting by text puts Cerise's "12" between "105" and "7", so she is now in row 2.
  expectCerise(w.Grid1, 2, "12");
  // The treatments in progress write it plain too.
  session::g_RefDate = "15/03/2024";
  // The reference date must be set before this call. 15/03/2024 falls within Cerise's treatment,
  // 10/03 to 20/03/2024; Belle's ended in 2023 and Albert has no dates, so one row remains.
  w.RechargeEnCours();
  ASSERT_EQ(rowsOf(w), (std::vector<int>{3}));
  expectCerise(w.Grid1, 1, "12");
}

// Each column's key, from the record and from its stored bytes alike: the dates by their date key
// (none without a date), every other column by its text, the work number as its plain number.
TEST_F(HealthRegisterColumns, EachColumnSortsByItsKey) {
  const auto records = interventions();
  const struct {
    int col;
    const char* belle;
    const char* albert;  // "-" for no key: kept after the others
  } keys[] = {
      {RegisterRecNo, "1", "2"},
      {RegisterAnimalNo, "11", "12"},
      {RegisterNationalNo, "FR 1111111111", "FR 5555555555"},
      {RegisterWorkNo, "7", "105"},
      {RegisterName, "Belle", "Albert"},
      {RegisterLot, "0001 Laitières", ""},
      {RegisterInterventionDate, "20230317", "-"},
      {RegisterObject, "Mammite", "Vaccin FCO"},
      {RegisterAnalysed, "Non", "Oui"},
      {RegisterPrescribed, "Oui", "Non"},
      {RegisterObservation, "", "Rappel dans un an"},
      {RegisterTreatmentStart, "20230317", "-"},
      {RegisterTreatmentEnd, "20230321", "-"},
      {RegisterRecall, "Non", "Oui"},
      {RegisterMilkWithdrawal, "5", ""},
      {RegisterMilkingsDiscarded, "", ""},
      {RegisterMeatWithdrawal, "", ""},
      {RegisterPractitioner, "Dr Martin", ""},
  };
  for (const auto& k : keys) {
    // Each key is computed twice, from the record and from its encoded slot, and the two must
    // agree, so a change to one path has to be made in the other.
    for (const auto& [r, expected] : {std::pair{records[0], k.belle}, std::pair{records[1], k.albert}}) {
      const bool absent = std::string(expected) == "-";
      const ui::SortKey key = health::registerSortKey(r, k.col);
      EXPECT_EQ(key.absent, absent) << k.col << " " << r.RecNo;
      // An absent key must also have an empty text. The flag alone tells it from a real empty key,
      // such as Albert's lot, which is present and empty.
      EXPECT_EQ(key.text, absent ? "" : expected) << k.col << " " << r.RecNo;
      const auto stored = health::registerSortKeyOfSlot(store::slotOf(r).slot(), k.col);
      // The slot version may return no key at all, as it does for a deleted intervention, so this
      // stops the test before the result is dereferenced.
      ASSERT_TRUE(stored) << k.col;
      EXPECT_EQ(stored->absent, absent) << k.col << " " << r.RecNo;
      EXPECT_EQ(stored->text, key.text) << k.col << " " << r.RecNo;
    }
  }
  auto& w = open();
  // Shows the difference between an absent and an empty key in the window. By treatment start,
  // Albert has no date and comes last (1, 3, 2); by practitioner, his empty text is a key like the
  // others and comes first (2, 3, 1).
  for (const auto& [col, rows] : {std::pair{RegisterName, std::vector<int>{2, 1, 3}},
                                  std::pair{RegisterTreatmentStart, std::vector<int>{1, 3, 2}},
                                  std::pair{RegisterPractitioner, std::vector<int>{2, 3, 1}}}) {
    w.ColonneChoisie = col;
    w.MenuFlotTriPlus_Click();
    EXPECT_EQ(rowsOf(w), rows) << col;
  }
}

// Each value of the settings hides its column; a search lays out the standard widths again, all
// but the last column's, which keeps the width it had.
TEST_F(HealthRegisterColumns, SettingsHideTheirColumnsAndASearchShowsThemAgainButTheLast) {
  using namespace health;
  SanitaireSettings values{};
  // A 1 shows a column and a 0 hides it. The indexes below are positions in the settings array,
  // not register columns; the loop further down names the columns they hide.
  values.fill(1);
  values[3] = 0;   // "Nom"
  values[9] = 0;   // "Observation Acte"
  values[16] = 0;  // "Intervenant"
  // The settings are written before the window opens, since the widths checked next are those of
  // the first load.
  ASSERT_TRUE(ui::WriteColumnSettings(SanitaireColumnSettings, values));
  auto& w = open();
  // Goes over every column, so it also proves that no other column was hidden. The record and
  // animal numbers have no width whatever the settings say.
  for (int c = 0; c < RegisterCols; ++c)
    EXPECT_EQ(w.Grid1.colWidth(c) == 0, c == RegisterRecNo || c == RegisterAnimalNo || c == RegisterName ||
                                            c == RegisterObservation || c == RegisterPractitioner)
        << c;
  EXPECT_EQ(w.Label0.backColor(), ui::MarkerRed);

  w.ColonneChoisie = RegisterObservation;  // a column without a search keeps every row
  // Panel 3 belongs to the name, but the chosen column is the observations, which has no panel.
  // The click still lays out the grid again with all three rows.
  w.CommandChercher_Click(3);
  EXPECT_EQ(rowsOf(w), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(w.Grid1.colWidth(RegisterName), 1700);
  EXPECT_EQ(w.Grid1.colWidth(RegisterObservation), 2000);
  // Ties the exception to the column's position: the practitioner stays hidden because it is the
  // last column, and adding one after it would change what the next lines test.
  EXPECT_EQ(RegisterPractitioner, RegisterLastCol);
  EXPECT_EQ(w.Grid1.colWidth(RegisterPractitioner), 0);
  EXPECT_EQ(w.Grid1.textMatrix(0, RegisterPractitioner), "Nom Inter");
}

// "Recherche" opens the panel of the chosen column, and "Chercher" finds the interventions whose
// value in that column meets what was asked.
TEST_F(HealthRegisterColumns, EachColumnSearchesItsOwnPanel) {
  auto& w = open();
  const int panels[] = {1, 2, 3, 5, 8, 10};
  // The three date columns share panel 8. A column missing from this map must open none.
  const std::map<int, int> expected = {
      {RegisterNationalNo, 1},     {RegisterWorkNo, 2},           {RegisterName, 3},
      {RegisterLot, 10},           {RegisterInterventionDate, 8}, {RegisterObject, 5},
      {RegisterTreatmentStart, 8}, {RegisterTreatmentEnd, 8}};
  for (int c = 0; c < health::RegisterCols; ++c) {
    // Closes what the previous column opened; otherwise a column without a panel would report its
    // neighbour's.
    w.CommandFermer_Click(1);
    w.ColonneChoisie = c;
    w.MenuFlotRecherche_Click();
    int shown = 0;
    for (const int p : panels)
      if (w.FrameRecherche(p).visible()) shown = p;
    EXPECT_EQ(shown, expected.contains(c) ? expected.at(c) : 0) << c;  // 0: no panel
  }

  // One search for each column that has a panel: what to type once it is open, and the records
  // expected. The national number is asked in two parts, "FR" and the digits, and the work number
  // as "0105" finds the record that holds 105.
  const struct {
    int col, panel;
    std::function<void(health::Sanitaire&)> ask;
    std::vector<int> found;
  } searches[] = {
      {RegisterNationalNo,
       1,
       [](health::Sanitaire& s) { s.Text(1).setText("FR"), s.TextNb(1).setText("3333333333"); },
       {3}},
      {RegisterWorkNo, 2, [](health::Sanitaire& s) { s.TextNb(2).setText("0105"); }, {2}},
      {RegisterName, 3, [](health::Sanitaire& s) { s.Text(3).setText("Belle"); }, {1}},
      {RegisterLot,
       10,
       [](health::Sanitaire& s) {
         // One title row and one lot. Its number and name sit in separate cells, while the record
         // holds them joined as "0002 Génisses"; the current row is the lot searched for.
         s.Grid10.setRows(2);
         s.Grid10.setTextMatrix(1, 1, "0002");
         s.Grid10.setTextMatrix(1, 2, "Génisses");
         s.Grid10.setRow(1);
       },
       {3}},
      {RegisterInterventionDate,
       8,
       [](health::Sanitaire& s) {
         s.MaskEdBoxDate(0).setText("01/01/2024");
         s.MaskEdBoxDate(1).setText("15/03/2024");
       },
       {3}},
      {RegisterObject,
       5,
       [](health::Sanitaire& s) {
         // The list is refilled with two known objects so that index 1, counted from 0, is
         // "Mammite", which only Belle has.
         s.ListeRecherches.clear();
         s.ListeRecherches.addItem("Boiterie");
         s.ListeRecherches.addItem("Mammite");
         s.ListeRecherches.setSelected(1, true);
       },
       {1}},
      {RegisterTreatmentStart,
       8,
       [](health::Sanitaire& s) {
         s.MaskEdBoxDate(0).setText("01/01/2023");
         s.MaskEdBoxDate(1).setText("31/12/2023");
       },
       {1}},
      {RegisterTreatmentEnd,
       8,
       [](health::Sanitaire& s) {
         // The period starts on the very day Cerise's treatment ends, 20/03/2024, so this also
         // checks that the first day is included.
         s.MaskEdBoxDate(0).setText("20/03/2024");
         s.MaskEdBoxDate(1).setText("31/03/2024");
       },
       {3}},
  };
  for (const auto& s : searches) {
    // The previous search left only its own finds in the grid; reloading starts each case from the
    // full register.
    w.Recharge();
    w.ColonneChoisie = s.col;
    w.MenuFlotRecherche_Click();
    // The fields are filled after the panel opens, so nothing the opening does to them can replace
    // the values asked for.
    s.ask(w);
    w.CommandChercher_Click(s.panel);
    EXPECT_EQ(rowsOf(w), s.found) << s.col;
    // Rows written by a search carry the plain work number, as after a sort.
    if (s.found == std::vector<int>{3}) expectCerise(w.Grid1, 1, "12");
  }
}

TEST_F(HealthRegisterColumns, ThePrintoutTakesSixteenColumnsOfTheRowsShown) {
  auto& w = open();
  const ui::PrintTable t = health::sanitairePrintTable(w.Grid1);
  // The table's width is a figure of its own, not the sum of the column widths, which add up to
  // 15900.
  EXPECT_EQ(t.tableWidth, 15405);
  EXPECT_EQ(t.widths, (std::vector<int>{1500, 600, 1500, 1500, 1000, 1500, 400, 400, 2000, 1000, 1000, 500,
                                        500, 500, 500, 1500}));
  // The title row and the three interventions, in the grid's order.
  ASSERT_EQ(t.rows.size(), 4u);
  EXPECT_EQ(t.rows[0], (std::vector<std::string>{"     N° NATIONAL", "TRAV", "          NOM", "          LOT",
                                                 "DATE INTER", "     INTERVENTION", "ANA", "ORD",
                                                 "         OBSERVATION", "DEB. TRAIT.", " FIN TRAIT.", "RAPP",
                                                 "LAIT", "TRAI", "VIAN", "     NOM INTER"}));
  // The two hidden number columns are not printed, which leaves sixteen of the eighteen. The cells
  // are appended in the order of kCeriseRow, so that table must stay in column order.
  std::vector<std::string> cerise;  // her cells from the national number on
  for (const auto& [col, text] : kCeriseRow)
    if (col >= RegisterNationalNo) cerise.emplace_back(text);
  EXPECT_EQ(t.rows[1], cerise);
  // With those two columns gone, the work number is printed cell 1 and the national number cell 0.
  // It is still padded because the grid comes straight from the load.
  EXPECT_EQ(t.rows[2][1], "0105");
  EXPECT_EQ(t.rows[3][0], "FR 1111111111");
}

}  // namespace
