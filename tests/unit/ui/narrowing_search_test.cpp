// The narrowing search the registers and herd lists share: how a value meets a panel's criterion,
// the pass over the listed rows, and the rows found shown (or the message that none was).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "base/date_keys.h"
#include "ui/grid_shading.h"
#include "ui/narrowing_search.h"

namespace {

using forms::rt;
using ui::Meets;

// Only the criterion is set. The picked items and the period keys keep the defaults of
// SearchAsked.
ui::SearchAsked text(const std::string& criterion) {
  ui::SearchAsked asked;
  asked.criterion = criterion;
  return asked;
}
ui::SearchAsked picked(std::vector<std::string> items) {
  ui::SearchAsked asked;
  asked.picked = std::move(items);
  return asked;
}
// Both ends go through base::periodKey, "00/00/0000" included, so a case can open its period at
// the zero date and check how each kind of search treats it.
ui::SearchAsked period(const std::string& from, const std::string& to) {
  ui::SearchAsked asked;
  asked.startKey = base::periodKey(from);
  asked.endKey = base::periodKey(to);
  return asked;
}

TEST(SearchTest, EachKindOfCriterionMeetsTheValuesItShould) {
  struct Case {
    const char* what;
    Meets how;
    ui::SearchAsked asked;
    std::string value;
    bool meets;
  };
  // The values carry the padding of stored fields: " 0012 " and "0012    " both come down to
  // "0012" and meet, while inner blanks and letter case are kept and compared. For the periods,
  // "31/12/2019" tells a comparison by date from one by text: as plain text it would fall between
  // "01/01/2020" and "31/12/2020", as a date it is before both.
  const Case cases[] = {
      {"blanks around either side are cut", Meets::Text, text(" 0012 "), "0012    ", true},
      {"the whole text, not its start", Meets::Text, text("Rose"), "Rosette", false},
      {"letter case counts", Meets::Text, text("ROSE"), "Rose", false},
      {"inner blanks count", Meets::Text, text("FR 1234"), "FR  1234", false},
      {"a blank criterion finds a blank value", Meets::Text, text("  "), "      ", true},
      {"a blank criterion finds no other", Meets::Text, text(""), "Rose", false},
      {"one of the items picked", Meets::Picked, picked({"Génisse", "Vache"}), "Vache   ", true},
      {"none of them", Meets::Picked, picked({"Génisse", "Vache"}), "Veau", false},
      {"nothing picked finds nothing", Meets::Picked, picked({}), "", false},
      {"nothing picked finds the blank values", Meets::PickedOrBlank, picked({}), "    ", true},
      {"... and those only", Meets::PickedOrBlank, picked({}), "Vache", false},
      {"an item picked still finds its own", Meets::PickedOrBlank, picked({"Vache"}), "Vache", true},
      {"inside the period", Meets::Period, period("01/01/2020", "31/12/2020"), "15/06/2020", true},
      {"its first day", Meets::Period, period("01/01/2020", "31/12/2020"), "01/01/2020", true},
      {"its last day", Meets::Period, period("01/01/2020", "31/12/2020"), "31/12/2020", true},
      {"the day after", Meets::Period, period("01/01/2020", "31/12/2020"), "01/01/2021", false},
      {"a later day of an earlier year", Meets::Period, period("01/01/2020", "31/12/2020"), "31/12/2019",
       false},
      {"a blank date never", Meets::Period, period("01/01/1900", "31/12/2099"), "          ", false},
      {"an empty mask never", Meets::Period, period("01/01/1900", "31/12/2099"), "__/__/____", false},
      {"a zero date in the period", Meets::Period, period("00/00/0000", "31/12/2099"), "00/00/0000", true},
      {"a zero date is no date", Meets::DatedPeriod, period("00/00/0000", "31/12/2099"), "00/00/0000", false},
      {"a dated day is", Meets::DatedPeriod, period("01/01/2020", "31/12/2020"), "02/03/2020", true},
  };
  for (const Case& c : cases) {
    const ui::SearchTest test(c.how, c.asked);
    EXPECT_EQ(test(c.value), c.meets) << c.what;
    // What is found is the value as it was given, not the cut one: "0012    " comes back with its
    // four blanks. A value that does not meet gives nullopt, not an empty string, because a blank
    // value can itself be a find.
    EXPECT_EQ(test.found(c.value), c.meets ? std::optional(c.value) : std::nullopt) << c.what;
  }
}

TEST(SearchColumns, TheTableGivesEachColumnItsPanelAndNoneToTheOthers) {
  // Each entry is a column, its panel and how its values are met. Panel 0 stands for a searched
  // column that has no panel.
  constexpr ui::SearchColumn table[] = {{2, 1, Meets::Text}, {6, 8, Meets::Period}, {10, 0, Meets::Text}};
  EXPECT_EQ(ui::PanelOfSearchColumn(table, 6), 8);
  EXPECT_EQ(ui::FindSearchColumn(table, 6)->meets, Meets::Period);
  EXPECT_EQ(ui::PanelOfSearchColumn(table, 10), 0);  // searched without a panel of its own
  // PanelOfSearchColumn answers 0 for column 10, which is in the table, and for column 3, which is
  // not. Only the pointer from FindSearchColumn tells the two apart.
  EXPECT_NE(ui::FindSearchColumn(table, 10), nullptr);
  EXPECT_EQ(ui::FindSearchColumn(table, 3), nullptr);
  EXPECT_EQ(ui::PanelOfSearchColumn(table, 3), 0);
}

// A register of six rows: the grid shows a row's name and lot, the list holds its number.
struct Row {
  std::string name, lot, date;
};
// The map runs by number, so the form lists 11 to 16 in that order, and the expected orders below
// rest on it. Row 12 has a date of ten blanks and row 14 an empty name, for the searches on blank
// values.
const std::map<int, Row> Rows = {
    {11, {"Rose", "0001 Génisses", "02/03/2020"}}, {12, {"Lilas", "0002 Vaches", "          "}},
    {13, {"Iris", "0001 Génisses", "15/07/2021"}}, {14, {"", "0001 Génisses", "01/01/2022"}},
    {15, {"Dahlia", "0002 Vaches", "30/11/2020"}}, {16, {"Pivoine", "0001 Génisses", "03/04/2019"}}};

struct RegisterForm : forms::Form {
  RegisterForm()
      : Form("NarrowingRegister"),
        grid(add<forms::FlexGrid>("Grid1")),
        listed(add<forms::ListBox>("List0Bis")),
        also(add<forms::ListBox>("List0ter")),
        frames(*this, "FrameRecherche") {
    grid.setCols(3);
    frames.add(1).setVisible(true);
    // One more than the rows of data, since row 0 is kept for titles: six rows make seven. fill
    // therefore starts at row 1, as names() does.
    grid.setRows(static_cast<int>(Rows.size()) + 1);
    int row = 0;
    for (const auto& [n, r] : Rows) {
      fill(++row, n);
      listed.addItem(r.name);
      // newIndex() is the place of the item just added, so it is read before another is added. The
      // number stored there is what the searches go by, the name being only the text shown.
      listed.setItemData(listed.newIndex(), n);
    }
  }
  void fill(int row, int n) {
    // Counting the writes lets a test see when a row is written, not only what it holds at the
    // end.
    ++filled;
    grid.setTextMatrix(row, 1, Rows.at(n).name);
    grid.setTextMatrix(row, 2, Rows.at(n).lot);
  }
  // One "Chercher" on a column of the rows listed.
  bool search(std::string Row::*column, Meets how, const ui::SearchAsked& asked, ui::FoundRows options) {
    const ui::SearchTest meets(how, asked);
    // The numbers are read from the list as it stands now, and ShowFound rebuilds that list
    // afterwards. This is what makes a second search narrow the first instead of starting again
    // from all six rows.
    const auto found = ui::Narrow(ui::ListedNumbers(listed), ui::Examine::LastToFirst,
                                  [&](int n) { return meets.found(Rows.at(n).*column); });
    // The criterion is what the message begins with when nothing is found. The options are a copy,
    // so the caller's own stay as they were.
    options.said = asked.criterion;
    return ui::ShowFound(found, options);
  }
  ui::FoundRows rows() {
    // fillRow holds this form and the other members refer to its controls, so the form must
    // outlive the options and any row still waiting to be written. The true beside the second list
    // asks for the grid's order instead of the order examined.
    return {.grid = grid,
            .fillRow = [this](int row, int n) { fill(row, n); },
            .lists = {{&listed}, {&also, true}},
            .itemText = [](const ui::Found& f) { return Rows.at(f.n).name; },
            .hidePanels = &frames};
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    // Reading a cell is also what gets a deferred row written, so calling this can raise the count
    // in filled.
    for (int row = 1; row < grid.rows(); ++row) out.push_back(grid.textMatrix(row, 1));
    return out;
  }
  std::vector<int> numbers(const forms::ListBox& list) const { return ui::ListedNumbers(list); }
  forms::FlexGrid& grid;
  forms::ListBox& listed;
  forms::ListBox& also;
  forms::ControlArray<forms::Frame> frames;
  int filled = 0;
};

class Narrowing : public ::testing::Test {
 protected:
  // The boxes shown are kept by rt(), outside the fixture, so each test counts from the number
  // already there.
  void SetUp() override { boxes0 = rt().messageBoxes().size(); }
  std::size_t boxes() const { return rt().messageBoxes().size() - boxes0; }
  std::size_t boxes0 = 0;
};

TEST_F(Narrowing, ASecondSearchNarrowsTheRowsTheFirstFound) {
  RegisterForm f;
  // The lot: examined from the last listed row, the grid keeps the list's order; the list is
  // rebuilt in the order examined, the other list in the grid's order.
  ASSERT_TRUE(f.search(&Row::lot, Meets::Text, text("0001 Génisses"), f.rows()));
  // Examined from the last, the rows are found as 16, 14, 13, 11. The last found goes first in the
  // grid, which brings back 11, 13, 14, 16.
  EXPECT_EQ(f.names(), (std::vector<std::string>{"Rose", "Iris", "", "Pivoine"}));
  EXPECT_EQ(f.numbers(f.listed), (std::vector<int>{16, 14, 13, 11}));
  EXPECT_EQ(f.listed.list(0), "Pivoine");
  EXPECT_EQ(f.numbers(f.also), (std::vector<int>{11, 13, 14, 16}));
  EXPECT_EQ(f.grid.cellBack(1, 1), ui::ShadeColour);
  EXPECT_NE(f.grid.cellBack(2, 1), ui::ShadeColour);
  EXPECT_FALSE(f.frames(1).visible());

  // Then a period, among those rows only: Dahlia (30/11/2020) is in it but no longer listed.
  ASSERT_TRUE(f.search(&Row::date, Meets::Period, period("01/01/2020", "31/12/2021"), f.rows()));
  // The list now reads 16, 14, 13, 11, so the pass starts at 11: 11 and 13 are in the period, 14
  // (2022) and 16 (2019) are not. The last found again goes first, which puts Iris (13) above Rose
  // (11).
  EXPECT_EQ(f.names(), (std::vector<std::string>{"Iris", "Rose"}));
  EXPECT_EQ(f.numbers(f.listed), (std::vector<int>{11, 13}));
  EXPECT_EQ(f.grid.rows(), 3);
  EXPECT_EQ(boxes(), 0u);
}

TEST_F(Narrowing, NothingFoundSaysSoAndLeavesTheRowsToTheWindow) {
  RegisterForm f;
  int reloads = 0;
  auto options = f.rows();
  options.whenNothing = [&reloads] { ++reloads; };
  options.nothingFound = "\r Rien en fichier pour cette période";
  const int filledBefore = f.filled;
  EXPECT_FALSE(f.search(&Row::name, Meets::Text, text("Tulipe"), options));
  ASSERT_EQ(boxes(), 1u);
  EXPECT_EQ(rt().messageBoxes().back().text, "Tulipe\r Rien en fichier pour cette période");
  EXPECT_EQ(rt().messageBoxes().back().icon, forms::mb::Critical);
  EXPECT_EQ(reloads, 1);
  // No row was written again, and the list and the panel checked next are as they were: after an
  // empty search, whenNothing alone decides what the window shows.
  EXPECT_EQ(f.filled, filledBefore);
  EXPECT_EQ(f.numbers(f.listed), (std::vector<int>{11, 12, 13, 14, 15, 16}));
  EXPECT_TRUE(f.frames(1).visible());
}

TEST_F(Narrowing, ABlankCellIsFoundByABlankCriterionAndNeverByAPeriod) {
  RegisterForm f;
  ASSERT_TRUE(f.search(&Row::name, Meets::Text, text(""), f.rows()));
  EXPECT_EQ(f.numbers(f.listed), (std::vector<int>{14}));

  // A new form, because the search above left only row 14 in the first one's list.
  RegisterForm g;  // Lilas has no date
  ASSERT_TRUE(g.search(&Row::date, Meets::Period, period("01/01/1900", "31/12/2099"), g.rows()));
  EXPECT_EQ(g.names(), (std::vector<std::string>{"Rose", "Iris", "", "Dahlia", "Pivoine"}));
}

TEST_F(Narrowing, RowsInTheOrderFoundAndWrittenWhenFirstShown) {
  RegisterForm f;
  const int filledBefore = f.filled;
  auto options = f.rows();
  // The rows of this lot are found as 15 then 12, and the grid now keeps that order instead of
  // turning it round.
  options.lastFoundFirst = false;
  options.deferred = true;
  options.hidePanels = nullptr;
  options.firstCell = true;
  // The current row is put on the titles first, so that row 1 at the end can only come from
  // firstCell.
  f.grid.setRow(0);
  ASSERT_TRUE(f.search(&Row::lot, Meets::Text, text("0002 Vaches"), options));
  // This must come before names(), whose reading writes the two rows.
  EXPECT_EQ(f.filled, filledBefore);  // nothing written yet
  EXPECT_EQ(f.names(), (std::vector<std::string>{"Dahlia", "Lilas"}));
  EXPECT_EQ(f.filled, filledBefore + 2);
  EXPECT_EQ(f.numbers(f.also), (std::vector<int>{15, 12}));
  EXPECT_EQ(f.grid.row(), 1);
  EXPECT_EQ(f.grid.col(), 1);
  EXPECT_TRUE(f.frames(1).visible());
}

TEST(NarrowPass, EachListedRowIsAskedOnceInTheOrderGiven) {
  const std::vector<int> listed = {3, 1, 2};
  for (const auto order : {ui::Examine::LastToFirst, ui::Examine::FirstToLast}) {
    std::vector<int> asked;
    const auto found = ui::Narrow(listed, order, [&](int n) -> std::optional<std::string> {
      asked.push_back(n);
      // A row refused is still asked: the three numbers are in asked, and only two are in found.
      if (n == 1) return std::nullopt;
      return std::to_string(n * 10);
    });
    const bool fromLast = order == ui::Examine::LastToFirst;
    EXPECT_EQ(asked, fromLast ? std::vector<int>({2, 1, 3}) : listed);
    ASSERT_EQ(found.size(), 2u);
    // From the last, 2, 1, 3 are asked and 2 is found first. From the first, 3, 1, 2 are asked and
    // it is 3.
    EXPECT_EQ(found[0].n, fromLast ? 2 : 3);
    EXPECT_EQ(found[0].value, fromLast ? "20" : "30");
  }
}

}  // namespace
