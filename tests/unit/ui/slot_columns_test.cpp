// A register whose columns read the stored record itself: each column shows and orders the one
// field it names, straight from the record's bytes.
#include <gtest/gtest.h>

#include <array>

#include "forms/forms.h"
#include "store/codec.h"
#include "store/health_records.h"
#include "ui/grid_columns.h"

namespace {

using M = store::MedicRecord;
using Row = ui::SlotRow<M>;

// The tests address columns by their position here, 0 to 3, so moving or inserting one shifts
// every number they use. The last entry's null key makes "Obs" the column without an order.
constexpr std::array<ui::GridColumn<Row>, 4> kColumns{{
    {"N° travail", 500, forms::Align::Right, ui::SlotText<M, "WorkNo">, ui::SlotNumberKey<M, "WorkNo">},
    {"Nom", 1700, forms::Align::Left, ui::SlotText<M, "Name">, ui::SlotTextKey<M, "Name">},
    {"Date Inter", 1000, forms::Align::Left, ui::SlotText<M, "InterventionDate">,
     ui::SlotDateKey<M, "InterventionDate">},
    {"Obs", 2000, forms::Align::Left, ui::SlotText<M, "Observation">, nullptr},
}};

struct GridForm : forms::Form {
  GridForm() : Form("GridForm"), grid(add<forms::FlexGrid>("Grid1")) {}
  forms::FlexGrid& grid;
};

// The blanks around the observation are deliberate: the row test expects "boiterie" without them.
M record(std::int16_t workNo, const std::string& name, const std::string& date) {
  M r;
  r.WorkNo = workNo;
  r.Name = name;
  r.InterventionDate = date;
  r.Observation = "  boiterie  ";
  return r;
}

TEST(SlotColumns, ARowShowsEachNamedFieldOfTheStoredRecord) {
  ASSERT_EQ(store::encode(record(7, "Étoile", "05/03/2024")).size(), M::SlotLength);
  // The slot is held in a named local because the row reads its bytes, so it has to outlive the
  // row.
  const store::SlotBytes slot = store::slotOf(record(7, "Étoile", "05/03/2024"));
  GridForm f;
  forms::FlexGrid& grid = f.grid;
  const ui::GridColumns<Row> columns(kColumns);
  ui::LayOutGrid(grid, columns);
  ui::FillGridRow(grid, 1, columns, Row{slot.slot()});
  EXPECT_EQ(grid.textMatrix(0, 1), "Nom");
  EXPECT_EQ(grid.textMatrix(1, 0), "7");
  EXPECT_EQ(grid.textMatrix(1, 1), "Étoile");  // decoded from the code page
  EXPECT_EQ(grid.textMatrix(1, 2), "05/03/2024");
  EXPECT_EQ(grid.textMatrix(1, 3), "boiterie");
}

TEST(SlotColumns, KeysOrderNumbersDatesAndTextsAndKeepRowsWithoutADateLast) {
  const ui::GridColumns<Row> columns(kColumns);
  const auto key = [&](int col, const M& r) {
    const store::SlotBytes slot = store::slotOf(r);
    return ui::ColumnSortKey(columns, col, Row{slot.slot()});
  };
  // As plain texts "10" would come before "9"; the key has to order them as numbers.
  EXPECT_LT(key(0, record(9, "", "")).text, key(0, record(10, "", "")).text);
  // Compared as written, day first, "01/01/2024" would come before "31/12/2023"; the key has to
  // put the year first.
  EXPECT_LT(key(2, record(0, "", "31/12/2023")).text, key(2, record(0, "", "01/01/2024")).text);
  EXPECT_TRUE(key(2, record(0, "", "")).absent);
  // A date of zeros counts as no date, just like an empty one.
  EXPECT_TRUE(key(2, record(0, "", "00/00/0000")).absent);
  EXPECT_EQ(key(1, record(0, " Rose ", "")).text, "Rose");
  EXPECT_TRUE(key(3, record(0, "", "")).absent);  // a column without a key
}

}  // namespace
