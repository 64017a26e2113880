// The printed day list: what each column prints and the pages of a long list.
#include <gtest/gtest.h>

#include "app/agenda_grille.h"

#include "program_fixture.h"

namespace {

// Checks how a day list goes to paper: the characters a column width gives, the cut texts of the
// printed table, and where the page breaks. The second test fills the grid, reads the table built
// from it, then clicks the print menu and searches the pages of the job that adds.
class DayListTest : public ProgramTest {};

TEST_F(DayListTest, PrintedCharactersOfTheColumns) {
  // The three pairs agree with twelve characters per thousand units of width, rounded down: 1700
  // gives 20.4, hence 20.
  EXPECT_EQ(app::printedChars(1700), 20);
  EXPECT_EQ(app::printedChars(2000), 24);
  EXPECT_EQ(app::printedChars(5100), 61);
}

TEST_F(DayListTest, LongTextsAreCutOnPaperOnlyAndSixtyRowsTakeTwoPages) {
  start(base::Date{2024, 3, 15});
  auto& list = forms::rt().form<app::Agenda_Grille>();
  list.Show();
  auto& grid = list.GridAgenda;
  // Row 0 is the heading, which leaves rows 1 to 60 for the entries.
  grid.setRows(61);
  const std::string note(80, 'n'), module(30, 'm');
  for (int r = 1; r <= 60; ++r) {
    grid.setTextMatrix(r, 0, " " + std::to_string(r));
    grid.setTextMatrix(r, 1, " " + std::to_string(r) + " Mars 2024");
    grid.setTextMatrix(r, 2, module);
    grid.setTextMatrix(r, 6, note);
  }
  const auto t = list.printTable();
  ASSERT_EQ(t.rows.size(), 61u);
  EXPECT_EQ(t.rows[0][0], "Date");
  EXPECT_EQ(t.rows[1][1], std::string(24, 'm'));
  // Grid column 6 becomes printed column 5, as grid column 2 became column 1 above.
  EXPECT_EQ(t.rows[1][5], std::string(61, 'n'));
  EXPECT_EQ(grid.textMatrix(1, 6), note);  // the list keeps its full texts

  const std::size_t before = forms::rt().printJobs().size();
  forms::rt().click(list.MenuImpression);
  ASSERT_EQ(forms::rt().printJobs().size(), before + 1);
  const auto& job = forms::rt().printJobs().back();
  ASSERT_EQ(job.pages.size(), 2u);
  auto has = [](const forms::Page& p, const std::string& text) {
    for (const auto& run : p.texts)
      if (run.text == text) return true;
    return false;
  };
  // The match is on a whole text run, and a printed run has one more leading space than its cell.
  EXPECT_TRUE(has(job.pages[0], "  49 Mars 2024"));
  EXPECT_FALSE(has(job.pages[0], "  50 Mars 2024"));
  EXPECT_TRUE(has(job.pages[1], " Date"));
  EXPECT_TRUE(has(job.pages[1], "  50 Mars 2024"));
  EXPECT_TRUE(has(job.pages[1], "  60 Mars 2024"));
  EXPECT_TRUE(has(job.pages[1], "Page  2"));
}

}  // namespace
