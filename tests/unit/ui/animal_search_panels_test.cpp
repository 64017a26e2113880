// The search panels as one component: what each column's "Chercher" reads from the panels.
#include <gtest/gtest.h>

#include "forms/forms.h"
#include "store/address_books.h"
#include "store/files.h"
#include "tests/unit/support/temp_root.h"
#include "ui/animal_list.h"
#include "ui/search_panels.h"
#include "tests/unit/support/saved_records.h"

namespace {

struct PanelForm : forms::Form {
  ui::SearchPanels Search{*this, ui::RegisterSearchPanelLayout, ui::LotOrder::RecordOrder,
                          ui::AnimalSearchPanel};
  PanelForm() : Form("SearchPanelsTest") {}
};

TEST(SearchPanels, EachColumnReadsItsOwnPanel) {
  PanelForm f;
  auto& s = f.Search;
  s.TextNb(1).setText("0000000007");
  s.TextNb(2).setText("0012");
  s.Text(3).setText(" Belle ");
  s.Option4(7).setValue(true);
  s.Option7(1).setValue(true);
  s.MaskEdBoxDate(0).setText("01/02/2024");
  s.MaskEdBoxDate(1).setText("15/03/2024");
  s.Option9(1).setValue(true);
  s.TextNb(9).setText("2");
  struct Case {
    int column;
    const char* text;
  } cases[] = {{1, "FR 0000000007"}, {10, "FR 0000000007"}, {2, "0012"}, {8, "Belle"}, {4, "FA"},
               {13, "Reproduction"}, {14, "Allaitant"}};
  for (const auto& c : cases) {
    const auto got = s.criterion(c.column);
    ASSERT_TRUE(got) << c.column;
    EXPECT_EQ(got->criterion, c.text) << c.column;
  }
  const auto period = s.criterion(23);
  ASSERT_TRUE(period);
  EXPECT_EQ(period->startKey, "20240201");
  EXPECT_EQ(period->endKey, "20240315");
  // Months count 30.5 days; an empty upper bound is 7200 days.
  const auto age = s.criterion(27);
  ASSERT_TRUE(age);
  EXPECT_DOUBLE_EQ(age->lowerDays, 61);
  EXPECT_DOUBLE_EQ(age->upperDays, 7200);
  // Columns without a panel have no criterion: the list stays as it is.
  for (int col : {0, 15, 22, 25, 26, 33, 34}) EXPECT_FALSE(s.criterion(col)) << col;
}

TEST(SearchPanels, EveryPanelKeepsItsControlsInside) {
  PanelForm f;
  for (int p = 1; p <= 10; ++p) {
    const auto& frame = f.Search.FrameRecherche(p);
    for (const forms::Control* c : f.controls()) {
      if (c->container() != &frame) continue;
      EXPECT_LE(c->left() + c->width(), frame.width()) << p << " " << c->name();
      EXPECT_LE(c->top() + c->height(), frame.height()) << p << " " << c->name();
    }
  }
}

// Opening a column's panel: a typed or picked panel takes the column's title, the panels of
// choices and the age panel keep their own captions, and the supplier and buyer columns offer the
// titles of their own address book.
using OpeningPanels = TempRoot;

TEST_F(OpeningPanels, EachColumnOpensItsOwnKindOfPanel) {
  store::AddressCardRecord supplier, buyer;
  supplier.Title = "GAEC Martin";
  buyer.Title = "Abattoir de Vitré";
  ASSERT_TRUE(store::makeFolder("Propos/Admin"));
  ASSERT_TRUE(test::savedAddressCard(store::AnimalSuppliersBook, supplier));
  ASSERT_TRUE(test::savedAddressCard(store::AnimalBuyersBook, buyer));
  PanelForm f;
  auto& s = f.Search;
  forms::FlexGrid& grid = f.add<forms::FlexGrid>("Grid1");
  grid.setCols(35);
  grid.setRows(2);
  for (int c = 0; c < 35; ++c) grid.setTextMatrix(0, c, "Titre " + std::to_string(c));
  struct Case {
    int column, panel;
    const char* caption;
    const char* firstItem;  // the pick list's first item, nullptr when it stays empty
  } cases[] = {
      {3, 3, "Titre 3", nullptr},
      {4, 4, "Sexe", nullptr},
      {13, 6, "Destination", nullptr},
      {14, 7, "Troupeau", nullptr},
      {27, 9, "Age", nullptr},
      {21, 5, "Titre 21", "GAEC Martin"},
      {30, 5, "Titre 30", "Abattoir de Vitré"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    s.hide();
    s.open(grid, c.column);
    EXPECT_TRUE(s.FrameRecherche(c.panel).visible());
    EXPECT_EQ(s.FrameRecherche(c.panel).caption(), c.caption);
    EXPECT_EQ(grid.col(), c.column);
    if (c.firstItem) {
      ASSERT_EQ(s.ListeRecherches.listCount(), 1);
      EXPECT_EQ(s.ListeRecherches.list(0), c.firstItem);
    } else {
      EXPECT_EQ(s.ListeRecherches.listCount(), 0);
    }
  }
  // A column without a panel shows none.
  s.hide();
  s.open(grid, 22);
  for (int p = 1; p <= 10; ++p) EXPECT_FALSE(s.FrameRecherche(p).visible()) << p;
}

}  // namespace
