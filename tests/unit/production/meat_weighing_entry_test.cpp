// The weighing entry takes its animals from the meat register's selection grid: the first animal's
// lot, national number, work number and name head the window, the group's age and birth weight are
// the means of its rows, and each weighing saved carries its own animal's identity.
#include <gtest/gtest.h>

#include <string>

#include "base/convert.h"
#include "forms/forms.h"
#include "production/meat_grid.h"
#include "production/viande.h"
#include "production/viande_pesee.h"
#include "session/session.h"
#include "store/codec.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "tests/unit/support/window_test.h"

namespace {

using forms::rt;

class MeatWeighingEntry : public WindowTest {
 protected:
  MeatWeighingEntry() : WindowTest({.clock = true}) {}
};

// Two register rows in the selection grid, every column of each holding its own text, so that a
// column read in place of another shows.
struct Animal {
  const char* shown;
  const char* workNo;
  const char* name;
  const char* category;
  const char* lot;
  const char* birthWeight;
  const char* ageDays;
};
constexpr Animal Chosen[] = {{"FR 0000000011", "11", "Alpha", "Génisses", "Lot nord", "40", "100"},
                             {"FR 0000000012", "12", "Bravo", "Mâles", "Lot sud", "42", "120"}};

void fillSelection(forms::FlexGrid& grid) {
  production::resetMeatGrid(grid);
  grid.setRows(3);
  for (int r = 1; r <= 2; ++r) {
    for (int c = 0; c < production::MeatCols; ++c)
      grid.setTextMatrix(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
    const Animal& a = Chosen[r - 1];
    grid.setTextMatrix(r, production::MeatRecordNo, std::to_string(r + 4));
    grid.setTextMatrix(r, production::MeatNationalNo, a.shown);
    grid.setTextMatrix(r, production::MeatWorkNo, a.workNo);
    grid.setTextMatrix(r, production::MeatName, a.name);
    grid.setTextMatrix(r, production::MeatCategory, a.category);
    grid.setTextMatrix(r, production::MeatLot, a.lot);
    grid.setTextMatrix(r, production::MeatBirthWeight, a.birthWeight);
    grid.setTextMatrix(r, production::MeatAge, a.ageDays);
    grid.setTextMatrix(r, 6, "5");  // the group size of the register row, a number as well
  }
}

TEST_F(MeatWeighingEntry, TakesTheSelectedAnimalsFromTheSelectionGrid) {
  rt().event([] { rt().form(production::Viande::FormName).Show(); });
  auto& meat = rt().form<production::Viande>();
  fillSelection(meat.Grid2);
  // The register's own layout, checked against its titles.
  ASSERT_EQ(meat.Grid2.textMatrix(0, production::MeatNationalNo), "N° national");
  ASSERT_EQ(meat.Grid2.textMatrix(0, production::MeatLot), "Lot");

  rt().event([] { rt().form(production::Viande_Pesée::FormName).Show(); });
  auto& w = rt().form<production::Viande_Pesée>();
  EXPECT_EQ(w.LabelTitre(0).caption(), "Lot nord");
  EXPECT_EQ(w.LabelTitre(1).caption(), "FR 0000000011");
  EXPECT_EQ(w.LabelTitre(2).caption(), "11");
  EXPECT_EQ(w.LabelTitre(3).caption(), "Alpha");
  EXPECT_EQ(w.TextGris0(1).text(), "2");    // animals
  EXPECT_EQ(w.TextGris0(0).text(), "110");  // mean age in days
  EXPECT_EQ(w.TextGris0(7).text(), "41");   // mean birth weight

  rt().event([&] {
    w.TextNb(0).setText("300");
    w.Command1(0).onClick();
  });
  ASSERT_EQ(store::readCounter(store::WeighingCounter), 2);
  const store::RecordFile<store::WeighingRecord> file(store::WeighingFile);
  for (int n = 1; n <= 2; ++n) {
    const Animal& a = Chosen[n - 1];
    SCOPED_TRACE(a.shown);
    const store::WeighingRecord saved = file.read(n);
    EXPECT_EQ(base::trim(saved.ShownNationalNo), a.shown);
    EXPECT_EQ(saved.WorkNo, std::stoi(a.workNo));
    EXPECT_EQ(base::trim(saved.Name), a.name);
    EXPECT_EQ(base::trim(saved.Category), a.category);
    EXPECT_EQ(base::trim(saved.Lot), a.lot);
    EXPECT_EQ(saved.GroupSize, 2);
    EXPECT_EQ(saved.AgeDays, 110);
    EXPECT_EQ(base::trim(saved.BirthWeight), "41");
  }
  // The first animal's weighing is listed in the entry's history grid, by its record number.
  EXPECT_EQ(w.Grid1.textMatrix(1, 0), "1");
  EXPECT_TRUE(rt().errors().empty());
}

}  // namespace
