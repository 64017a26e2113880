// The meat register's printed table, the performance window and the chart window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "forms/forms.h"
#include "production/meat_grid.h"
#include "production/viande_consultation.h"
#include "production/viande_graph.h"
#include "session/session.h"
#include "tests/unit/support/window_test.h"
#include "ui/print_header.h"

namespace {

using forms::rt;

// A bare form with just a grid and a print dialog, so the printing tests can run without opening
// the real register window. Its two members are references to the controls that add returns, and
// the tests work on them directly.
struct GridForm : forms::Form {
  static constexpr const char* FormName = "MeatPrintGrid";
  GridForm()
      : Form(FormName),
        grid(add<forms::FlexGrid>("Grid1")),
        dialog(add<forms::CommonDialog>("CommonDialog1")) {}
  forms::FlexGrid& grid;
  forms::CommonDialog& dialog;
};

class Frontend : public forms::Frontend {
 public:
  // Answers for the user by accepting the printer dialog and leaving the number it is passed
  // unchanged, so a printout goes on to produce a job.
  bool printerDialog(int&) override { return true; }
};

// Every setting is 1, meaning shown. A test that wants a column hidden takes a copy and sets the
// entry of that column to 0.
production::MeatSettings allShown() {
  production::MeatSettings s{};
  s.fill(1);
  return s;
}

// A register of `rows` rows, cell (r, c) reading "rN cM" and the observation 40 characters long.
void fillRegister(forms::FlexGrid& grid, int rows) {
  production::resetMeatGrid(grid);
  // Row 0 holds the titles, hence one row more than asked for; the loop below starts at 1 to leave
  // them alone.
  grid.setRows(rows + 1);
  for (int r = 1; r <= rows; ++r)
    for (int c = 0; c < production::MeatCols; ++c)
      grid.setTextMatrix(r, c, "r" + std::to_string(r) + " c" + std::to_string(c));
  grid.setTextMatrix(1, 16, std::string(40, 'o'));
  grid.setTextMatrix(1, 7, "0003 Prés de la rivière du bas");
}

TEST(MeatPrintTable, TitlesColumnsWholeTextsAndHiddenColumns) {
  GridForm f;
  fillRegister(f.grid, 2);
  const ui::PrintTable t = production::meatPrintTable(f.grid, allShown());
  // The table width is a figure of its own and not the sum of the column widths, which add up to
  // 15700.
  EXPECT_EQ(t.tableWidth, 15345);
  ASSERT_EQ(t.rows.size(), 3u);
  const std::vector<std::string> titles{"N° national", "N° tra",    "Catégorie", "Date",  "Grp",
                                        "Lot",         "Pds Naiss", "Age",       "Poids", "Ecart",
                                        "GMQ",         "Ecart",     "Aptitude",  "Niv.",  "Observation"};
  EXPECT_EQ(t.rows[0], titles);
  EXPECT_EQ(t.widths, (std::vector<int>{1800, 500, 1800, 1000, 500, 1800, 700, 700, 700, 700, 700, 700, 1800,
                                        500, 1800}));
  // The name (column 3) is never printed; texts are taken whole, the printout fits them.
  EXPECT_EQ(t.rows[2][0], "r2 c1");
  // Leaving out grid column 3 shifts what follows: from here on, print column p shows grid column
  // p + 2. Print column 5 is thus the lot in grid column 7, and print column 14 the observation in
  // grid column 16.
  EXPECT_EQ(t.rows[2][2], "r2 c4");
  EXPECT_EQ(t.rows[1][14], std::string(40, 'o'));
  EXPECT_EQ(t.rows[1][5], "0003 Prés de la rivière du bas");
  EXPECT_EQ(t.rows[2][1], "r2 c2");

  // "Poids" hidden: its print column has width 0 and empty cells; the national number prints
  // whatever its setting.
  auto s = allShown();
  // Settings are indexed by grid column, not by print column: entry 10 governs print column 8,
  // since 10 - 2 = 8.
  s[10] = 0;
  s[1] = 0;
  const ui::PrintTable h = production::meatPrintTable(f.grid, s);
  EXPECT_EQ(h.widths[8], 0);
  // The title text stays in the table and only the cells under it are emptied, so the other
  // columns keep their indexes.
  EXPECT_EQ(h.rows[0][8], "Poids");
  EXPECT_EQ(h.rows[1][8], "");
  EXPECT_EQ(h.widths[0], 1800);
  EXPECT_EQ(h.rows[1][0], "r1 c1");
  // On paper the hidden column takes no room and shows nothing, not even its title.
  const auto x = ui::FittedColumnPositions(h, forms::Font{"Arial", 8}, 15000);
  // x[8] is the left edge of print column 8 and x[9] that of the next one, so equal values mean a
  // column without width.
  EXPECT_EQ(x[9], x[8]);
  // Fifteen columns give sixteen positions, the last being the right edge of the table. Fitted to
  // 15000, a width of 1800 takes 1700 (200 to 1900), 500 takes 350 and 700 takes 650.
  const auto all = ui::ColumnPositions(t.widths, t.tableWidth, 15000);
  EXPECT_EQ(all, (std::vector<double>{200, 1900, 2250, 3950, 4900, 5250, 6950, 7600, 8250, 8900, 9550, 10200,
                                      10850, 12550, 12900, 14600}));
}

class MeatWindows : public WindowTest {
 protected:
  // The base is built before fe_, so its constructor may keep this pointer but must not call
  // through it yet.
  MeatWindows() : WindowTest({.frontend = &fe_}) {}
  void SetUp() override {
    rt().registerForm<GridForm>();
    WindowTest::SetUp();
  }
  Frontend fe_;
};

// The first page takes 49 rows, so 120 rows need three pages. The checks follow the rows over the
// page break, then compare the ruled lines with the table's edges.
TEST_F(MeatWindows, PrintedRegisterPagesRulesAndHeading) {
  auto& f = rt().form<GridForm>();
  fillRegister(f.grid, 120);
  ui::PrintTable t = production::meatPrintTable(f.grid, allShown());
  t.farmLine = "Ferme";
  t.title = "Registre Production de viande     - 15/03/2024";
  // Jobs pile up in the runtime, so the count is taken first; one more afterwards proves that
  // back() is the job printed here.
  const std::size_t before = rt().printJobs().size();
  ASSERT_TRUE(ui::GridPrintout(f.dialog, t));
  ASSERT_EQ(rt().printJobs().size(), before + 1);
  const forms::PrintJob& job = rt().printJobs().back();
  EXPECT_TRUE(job.landscape);
  ASSERT_EQ(job.pages.size(), 3u);
  // Matches a whole text, not a part of it. Titles and cells are printed with a leading blank,
  // which is why the searches below ask for " Observation" and " r49 c1", while the heading has
  // none.
  auto has = [](const forms::Page& p, const std::string& text) {
    return std::any_of(p.texts.begin(), p.texts.end(), [&](const auto& r) { return r.text == text; });
  };
  for (std::size_t p = 0; p < 3; ++p) {
    EXPECT_TRUE(has(job.pages[p], "Registre Production de viande     - 15/03/2024"));
    EXPECT_TRUE(has(job.pages[p], "Page  " + std::to_string(p + 1)));
    EXPECT_TRUE(has(job.pages[p], " Observation"));
  }
  EXPECT_TRUE(has(job.pages[0], " r49 c1"));
  // Together with the line above and the one below, this pins the page break: row 50 opens on the
  // second page and is not printed twice.
  EXPECT_FALSE(has(job.pages[0], " r50 c1"));
  EXPECT_TRUE(has(job.pages[1], " r50 c1"));
  EXPECT_TRUE(has(job.pages[2], " r120 c1"));
  // Every horizontal rule runs over the table's width, from its left edge to its last
  // column's edge, where the right border stands: no ruled box without a title beyond it.
  double right = 0;
  // Vertical lines have equal x values; the one furthest right is the table's right border, which
  // the horizontal rules must reach.
  for (const auto& line : job.pages[0].lines)
    if (line.x1 == line.x2) right = std::max(right, line.x1);
  for (const auto& line : job.pages[0].lines)
    if (line.y1 == line.y2) {
      // 200 is the left edge ColumnPositions gives the first column in the test above.
      EXPECT_EQ(line.x1, 200 + 360);
      EXPECT_EQ(line.x2, right);
    }
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
  // faults found.
  EXPECT_EQ(forms::pageFaults(job), std::vector<std::string>{});
}

TEST_F(MeatWindows, ConsultationShowsTitledGridsAndOpensTheWeighingEntry) {
  // Set before the window opens, because the caption checked below ends with this suffix.
  session::g_CaptionSuffix = " - Ferme";
  rt().event([] { rt().form(production::Viande_Consultation::FormName).Show(); });
  auto& w = rt().form<production::Viande_Consultation>();
  EXPECT_EQ(w.caption(), "Kelvane - TELMARO - Performances Viande - Ferme");
  EXPECT_EQ(w.left(), 0);
  EXPECT_EQ(w.top(), 0);
  const auto& weighings = w.ViandePeséeMSFlexGrid1;
  // One title row and one blank row. The check stops the test on failure, since the loop below
  // reads row 1.
  ASSERT_EQ(weighings.rows(), 2);
  const char* titles[] = {"Date", "Poids", "Ecart", "GMQ", "Ecart", "Observation"};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(weighings.textMatrix(0, c), titles[c]);
    EXPECT_EQ(weighings.textMatrix(1, c), "");
    EXPECT_EQ(weighings.colWidth(c), c == 5 ? 2000 : 1000);
  }
  const auto& aptitudes = w.ViandeAptitudesMSFlexGrid1;
  // The grid has six columns but only four titles, so the last two must be blank.
  const char* aptitudeTitles[] = {"Date", "Aptitude", "Niveau", "Observation", "", ""};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(aptitudes.textMatrix(0, c), aptitudeTitles[c]);
  EXPECT_EQ(aptitudes.colWidth(1), 2000);
  EXPECT_EQ(aptitudes.colWidth(2), 1000);
  EXPECT_EQ(aptitudes.colWidth(3), 2000);
  EXPECT_EQ(w.ViandeGraphiqueFrame1.caption(), "Graphique de croissance");
  EXPECT_EQ(w.ViandeGraphiqueFrame2.caption(), "Graphique Aptitudes et Performances");
  EXPECT_EQ(w.MenuPesée.caption(), "Enregistrer Pesée");

  rt().event([&] { w.MenuPesée.onClick(); });
  // The weighing window is looked up by name, which avoids including its header; a null result
  // would mean that the click opened nothing.
  EXPECT_NE(rt().find("Viande_Pesée"), nullptr);
  EXPECT_TRUE(rt().errors().empty());
  rt().event([&] { w.MenuFermer.onClick(); });
  EXPECT_EQ(rt().find(production::Viande_Consultation::FormName), nullptr);
}

TEST_F(MeatWindows, ChartWindowShowsTwoRisingCurvesEveryTime) {
  // The second opening would show four series instead of two if the window added its curves to
  // those of an earlier one.
  for (int opening = 0; opening < 2; ++opening) {
    rt().event([] { rt().form(production::Viande_Graph::FormName).Show(); });
    auto& g = rt().form<production::Viande_Graph>();
    EXPECT_EQ(g.caption(), "Kelvane - TELMARO - Production de viande");
    const forms::Chart& c = g.Graph1;
    EXPECT_EQ(c.kind, forms::Chart::Line);
    EXPECT_EQ(c.xTitle, "Age (jours)");
    EXPECT_EQ(c.yTitle, "Poids (kg)");
    ASSERT_EQ(c.series.size(), 2u);
    EXPECT_EQ(c.series[0].legend, "Type");
    EXPECT_EQ(c.series[1].legend, "Animal");
    EXPECT_EQ(c.series[0].values, (std::vector<double>{45, 90, 120, 150}));
    EXPECT_EQ(c.series[1].values, (std::vector<double>{60, 100, 130, 180}));
    // Closing here makes the next round start from a new opening rather than from the window still
    // on screen.
    rt().close(g);
  }
}

}  // namespace
