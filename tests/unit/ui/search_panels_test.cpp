// The shared parts of the search panels: the lots grid, the criterion read from a panel and the
// criterion comparisons.
#include <gtest/gtest.h>

#include "forms/forms.h"
#include "base/date_keys.h"
#include "store/files.h"
#include "store/lot_records.h"
#include "tests/unit/support/committed.h"
#include "tests/unit/support/temp_root.h"
#include "ui/grid_shading.h"
#include "ui/search_panels.h"

namespace {

// Each test makes a new one, so a grid starts without the rows, shading or selection of another
// filling.
struct LotForm : forms::Form {
  LotForm() : Form("LotGridForm"), grid(add<forms::FlexGrid>("Grid10")) {}
  forms::FlexGrid& grid;
};

class LotGrid : public TempRoot {};

// The record and lot numbers are the same here, and the tests write each lot in the slot of that
// number. `Until` is an empty date mask, which the grid is expected to show as it is.
store::LotRecord lot(std::int16_t no, const std::string& name) {
  store::LotRecord l;
  l.RecNo = no;
  l.LotNo = no;
  l.Name = name;
  l.Since = "01/02/2024";
  l.Until = "__/__/____";
  return l;
}

TEST_F(LotGrid, DeletedLotsAndSlotsNeverWrittenAreLeftOut) {
  ASSERT_TRUE(store::makeFolder("Identite").ok());
  store::RecordFile<store::LotRecord> lots(store::LotsFile);
  ASSERT_TRUE(committedWrite(lots, 1, lot(1, "Génisses")).ok());
  // The "@@@" before the name is what marks a deleted lot: its slot is still there and still
  // readable, but it must not get a row.
  ASSERT_TRUE(committedWrite(lots, 2, lot(2, "@@@Vaches")).ok());
  // Slot 3 never written; lot 4 beyond it; lot 5 beyond the last lot number.
  ASSERT_TRUE(committedWrite(lots, 4, lot(4, "Taurillons")).ok());
  ASSERT_TRUE(committedWrite(lots, 5, lot(5, "Veaux")).ok());
  // The counter, not the length of the file, sets where the reading ends: at 4, lot 5 is left out
  // although its slot is written.
  ASSERT_TRUE(store::writeCounter(store::LastLotNoFile, 4).ok());

  LotForm f;
  ui::FillLotGrid(f.grid, ui::LotOrder::RecordOrder);
  // The heading plus lots 1 and 4. Slot 3, never written, is passed over without ending the
  // reading, otherwise lot 4 would be missing.
  ASSERT_EQ(f.grid.rows(), 3);
  EXPECT_EQ(f.grid.textMatrix(0, 1), "N°Lot");
  EXPECT_EQ(f.grid.textMatrix(1, 1), "0001");
  EXPECT_EQ(f.grid.textMatrix(1, 2), "Génisses");
  EXPECT_EQ(f.grid.textMatrix(1, 6), "__/__/____");
  EXPECT_EQ(f.grid.textMatrix(2, 1), "0004");
  EXPECT_EQ(f.grid.cellBack(1, 3), ui::ShadeColour);
  EXPECT_EQ(f.grid.row(), 1);
  // The criterion is the number on four digits, a space and the name, taken from the current row;
  // filling the grid leaves that on row 1.
  EXPECT_EQ(ui::LotGridCriterion(f.grid), "0001 Génisses");

  // Highest lot first: the same rows the other way up, shading kept on rows 1, 3, 5, ...
  LotForm g;
  ui::FillLotGrid(g.grid, ui::LotOrder::HighestFirst);
  ASSERT_EQ(g.grid.rows(), 3);
  EXPECT_EQ(g.grid.textMatrix(0, 1), "N°Lot");
  // Column 0 holds the number without leading zeros, unlike column 1.
  EXPECT_EQ(g.grid.textMatrix(1, 0), "4");
  EXPECT_EQ(g.grid.textMatrix(1, 2), "Taurillons");
  EXPECT_EQ(g.grid.textMatrix(2, 2), "Génisses");
  EXPECT_EQ(g.grid.cellBack(1, 3), ui::ShadeColour);
  EXPECT_EQ(g.grid.row(), 1);
  // Row 1 is again the current one, so the order changes which lot is proposed first.
  EXPECT_EQ(ui::LotGridCriterion(g.grid), "0004 Taurillons");
}

// No lot file and no counter are written here. The two rows are the heading and one blank row,
// whose criterion trims to nothing and so equals any blank text.
TEST_F(LotGrid, NoLotKeepsOneEmptyRowThatFindsBlankLots) {
  for (const auto order : {ui::LotOrder::RecordOrder, ui::LotOrder::HighestFirst}) {
    LotForm f;
    ui::FillLotGrid(f.grid, order);
    EXPECT_EQ(f.grid.rows(), 2);
    EXPECT_TRUE(ui::EqualTrimmed(ui::LotGridCriterion(f.grid), "   "));
  }
}

TEST(SearchComparisons, TrimmedWholeTextsItemsAndPeriods) {
  EXPECT_TRUE(ui::EqualTrimmed(" Belle ", "Belle"));
  // Spaces around the text do not count, but capitals do, and the start of a name is not enough.
  EXPECT_FALSE(ui::EqualTrimmed("Belle", "belle"));
  EXPECT_FALSE(ui::EqualTrimmed("Belle", "Bel"));
  EXPECT_TRUE(ui::OneOf("Génisse   ", {"Vache", "Génisse"}));
  EXPECT_FALSE(ui::OneOf("Génisse", {}));
  // A blank value is found because both sides trim to the same empty text, whereas an empty list
  // finds nothing.
  EXPECT_TRUE(ui::OneOf("   ", {""}));
  // Dates are compared through keys because day-first text does not sort by date: "01/04/2024"
  // would fall between "01/01/2024" and "31/03/2024". Both ends belong to the period, and a blank
  // date is outside it even when the bounds are empty.
  const std::string from = base::periodKey("01/01/2024"), to = base::periodKey("31/03/2024");
  EXPECT_TRUE(ui::InPeriod(from, to, "01/01/2024"));
  EXPECT_TRUE(ui::InPeriod(from, to, "31/03/2024"));
  EXPECT_FALSE(ui::InPeriod(from, to, "01/04/2024"));
  EXPECT_FALSE(ui::InPeriod("", to, "          "));
}

// A window with the register's panels, its boxes and pick list.
struct PanelForm : forms::Form {
  // The control arrays and the list are declared further down but are ready here, since members
  // are initialised before the constructor's body runs.
  PanelForm() : Form("SearchPanelForm") {
    ui::AddSearchPanels(frames, ui::RegisterSearchPanelPlaces);
    ui::AddModuleSearchBoxes(frames, text, textNb, &list);
  }
  forms::ControlArray<forms::Frame> frames{*this, "FrameRecherche"};
  forms::ControlArray<forms::TextBox> text{*this, "Text"};
  forms::ControlArray<forms::TextBox> textNb{*this, "TextNb"};
  forms::ListBox& list = add<forms::ListBox>("ListeRecherches");
  // The set points to this form's own list, so it must not outlive the form. It has no lot table,
  // and no case below reads lots.
  ui::SearchPanelSet set(bool trimmed) {
    return {.frames = frames,
            .text = text,
            .textNb = textNb,
            .lots = ui::LotTable::none(),
            .list = &list,
            .trimmedCriterion = trimmed};
  }
};

TEST(SearchCriterion, EachPanelReadsItsOwnBoxesTrimmedOnlyWhenTheWindowAsks) {
  PanelForm f;
  f.text(1).setText("FR");
  f.textNb(1).setText(" 1234567890 ");
  f.textNb(2).setText("0042 ");
  f.text(3).setText(" Belle ");
  for (const char* item : {"Vache  ", " Génisse ", "Veau"}) f.list.addItem(item);
  f.list.setSelected(0, true);
  f.list.setSelected(1, true);
  struct Case {
    int panel;
    bool trimmed;
    std::string criterion;
  };
  // Panel 1 joins its two boxes with a space and trims the number even when not asked to; panels 2
  // and 3 keep their spaces unless asked. Panel 5 gives the second of the two picked items,
  // trimmed in any case, and panel 8 reads nothing.
  const Case cases[] = {
      {1, false, "FR 1234567890"}, {1, true, "FR 1234567890"}, {2, false, "0042 "},   {2, true, "0042"},
      {3, false, " Belle "},       {3, true, "Belle"},         {5, false, "Génisse"}, {8, true, ""},
  };
  for (const auto& c : cases) {
    const ui::SearchAsked asked = ui::ReadSearch(f.set(c.trimmed), c.panel);
    EXPECT_EQ(asked.criterion, c.criterion) << "panel " << c.panel << (c.trimmed ? " trimmed" : "");
    // The picked items are filled in for the list's panel only, though the list keeps its two
    // selections throughout the loop.
    EXPECT_EQ(asked.picked.size(), c.panel == 5 ? 2u : 0u) << "panel " << c.panel;
  }
  f.list.setSelected(0, false);
  f.list.setSelected(1, false);
  // With nothing selected any more the criterion is empty; it does not fall back on an item of the
  // list.
  EXPECT_EQ(ui::SearchCriterion(f.set(true), 5), "");
}

}  // namespace
