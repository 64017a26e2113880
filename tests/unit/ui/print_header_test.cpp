// The printed registers' page header and ruled table: column positions, page breaks every 50
// table rows with the titles repeated, the heading of each page and the cancelled dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "forms/forms.h"
#include "ui/print_header.h"

namespace {

using forms::rt;

struct PrintForm : forms::Form {
  static constexpr const char* FormName = "UiPrint";
  forms::CommonDialog& Dialog;
  PrintForm() : Form(FormName), Dialog(add<forms::CommonDialog>("CommonDialog1")) {}
};

class Answers : public forms::Frontend {
 public:
  bool printerOk = true;
  bool printerDialog(int&) override { return printerOk; }
};

class PrintHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt().setFrontend(&fe_);
    rt().registerForm<PrintForm>();
    jobsBefore_ = rt().printJobs().size();
  }
  void TearDown() override {
    rt().end(false);
    rt().setFrontend(nullptr);
  }
  // A table of `rows` data rows ("r1", "r2", ...) under one title row.
  static ui::PrintTable table(int rows) {
    ui::PrintTable t;
    t.farmLine = "Ferme";
    t.title = "Registre     - 15/03/2024";
    t.widths = {1000, 1000};
    t.tableWidth = 2000;
    t.rows.push_back({"TITRE A", "TITRE B"});
    for (int r = 1; r <= rows; ++r) t.rows.push_back({"r" + std::to_string(r), "x"});
    return t;
  }
  // Data rows printed on a page: the texts " rN".
  static std::vector<int> rowsOn(const forms::Page& page) {
    std::vector<int> found;
    for (const auto& run : page.texts)
      if (run.text.size() > 2 && run.text[0] == ' ' && run.text[1] == 'r')
        found.push_back(std::stoi(run.text.substr(2)));
    return found;
  }
  static int count(const forms::Page& page, const std::string& text) {
    int n = 0;
    for (const auto& run : page.texts) n += run.text == text;
    return n;
  }
  bool print(const ui::PrintTable& t) { return ui::GridPrintout(rt().form<PrintForm>().Dialog, t); }
  Answers fe_;
  std::size_t jobsBefore_ = 0;
};

TEST_F(PrintHeaderTest, ColumnSharesOfTheIdentificationRegister) {
  const std::vector<int> widths{1500, 600,  1500, 500,  500, 1500, 1500,
                                1500, 1500, 500,  1500, 400, 1000, 1000};
  const double usable = 10000;
  const auto x = ui::ColumnPositions(widths, 14685, usable);
  const int shares[] = {10, 4, 10, 3, 3, 10, 10, 10, 10, 3, 10, 3, 7, 7};
  ASSERT_EQ(x.size(), 15u);
  EXPECT_EQ(x[0], 200);
  for (std::size_t c = 0; c < 14; ++c) EXPECT_EQ(x[c + 1] - x[c], usable * shares[c] / 100 - 100) << c;
  // The last column ends 1400 twips short of the right border (usable + 200).
  EXPECT_EQ(x[14], usable + 200 - 1400);
}

TEST_F(PrintHeaderTest, PageBreaksBeforeEveryFiftiethRow) {
  struct Case {
    int rows;
    std::vector<std::pair<int, int>> pages;  // first and last data row of each page
  };
  const Case cases[] = {
      {120, {{1, 49}, {50, 99}, {100, 120}}}, {49, {{1, 49}}}, {50, {{1, 49}, {50, 50}}}, {0, {}}};
  for (const auto& c : cases) {
    ASSERT_TRUE(print(table(c.rows)));
    const auto& job = rt().printJobs().back();
    EXPECT_TRUE(job.landscape);
    const std::size_t pages = c.pages.empty() ? 1 : c.pages.size();
    ASSERT_EQ(job.pages.size(), pages) << c.rows;
    for (std::size_t p = 0; p < pages; ++p) {
      const auto& page = job.pages[p];
      const auto rows = rowsOn(page);
      if (!c.pages.empty()) {
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), c.pages[p].first) << c.rows << " page " << p + 1;
        EXPECT_EQ(rows.back(), c.pages[p].second) << c.rows << " page " << p + 1;
        EXPECT_EQ(int(rows.size()), c.pages[p].second - c.pages[p].first + 1);
      }
      EXPECT_EQ(count(page, " TITRE A"), 1) << "titles on every page";
      EXPECT_EQ(count(page, "Ferme"), 1);
      EXPECT_EQ(count(page, "Registre     - 15/03/2024"), 1);
      EXPECT_EQ(count(page, "Page  " + std::to_string(p + 1)), 1);
    }
  }
}

TEST_F(PrintHeaderTest, TitlesBoldRowsRegularSize8) {
  ASSERT_TRUE(print(table(2)));
  for (const auto& run : rt().printJobs().back().pages[0].texts) {
    EXPECT_EQ(run.font.size, 8);
    const bool title = run.text == " TITRE A" || run.text == "Ferme" || run.text.rfind("Page", 0) == 0;
    if (title) {
      EXPECT_TRUE(run.font.bold) << run.text;
    }
    if (run.text == " r1") {
      EXPECT_FALSE(run.font.bold);
    }
  }
}

TEST_F(PrintHeaderTest, AskedForWideCellsStartAtTheColumnEdgeInTheNamedFont) {
  // A cell wider than the whole page: cut at the page's right border, from the column's edge
  // when the table asks for it, else after its blank.
  ui::PrintTable t = table(1);
  const std::string wide(300, 'W');
  t.rows[1] = {wide, "x"};
  for (bool fromEdge : {false, true}) {
    t.wideCellsFromEdge = fromEdge;
    t.fontName = fromEdge ? "Courier New" : "";
    rt().printer().font.name = "Arial";
    ASSERT_TRUE(print(t));
    const auto& job = rt().printJobs().back();
    int wideRuns = 0, narrowRuns = 0;
    for (const auto& run : job.pages[0].texts) {
      if (run.text.find("WW") != std::string::npos) {
        ++wideRuns;
        EXPECT_EQ(run.text.rfind(fromEdge ? "WW" : " WW", 0), 0u);
        EXPECT_LT(run.text.size(), wide.size());
      }
      narrowRuns += run.text == " x";  // a cell that fits keeps its blank
      EXPECT_EQ(run.font.name, fromEdge ? "Courier New" : "Arial") << run.text;
    }
    EXPECT_EQ(wideRuns, 1) << fromEdge;
    EXPECT_EQ(narrowRuns, 1) << fromEdge;
    EXPECT_EQ(forms::pageFaults(job), std::vector<std::string>{});
  }
  rt().printer().font.name = "Arial";
}

// Texts of a page: every run's text.
std::vector<std::string> textsOf(const forms::Page& page) {
  std::vector<std::string> texts;
  for (const auto& run : page.texts) texts.push_back(run.text);
  return texts;
}

TEST_F(PrintHeaderTest, ColumnsWidenToTheirTextsWhenThePageHasRoom) {
  // Narrow shares for long titles and values, as in the identification register: each title and
  // value printed whole, none over its neighbour, the columns in their order.
  ui::PrintTable t;
  t.farmLine = "Ferme";
  t.title = "Registre     - 15/03/2024";
  t.widths = {1500, 500, 500, 500, 400, 1000};
  t.tableWidth = 14685;
  t.rows = {{"        NOM", "SEXE", "RACE", "L/Al", "CAUSE", "NAISSANCE"},
            {"MARGUERITE DES PRES FLEURIS", "F", "38", "Allaitant", "N", "15/03/2023"},
            {"", "", "", "", "", ""}};
  ASSERT_TRUE(print(t));
  const auto& page = rt().printJobs().back().pages[0];
  EXPECT_EQ(forms::pageFaults(rt().printJobs().back()), std::vector<std::string>{});
  const auto texts = textsOf(page);
  for (const auto& row : t.rows)
    for (const auto& cell : row)
      if (!cell.empty()) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), " " + cell), texts.end()) << cell;
      }
  // Left to right in their order, on the titles' line.
  double lastX = -1;
  for (const auto& title : t.rows[0])
    for (const auto& run : page.texts)
      if (run.text == " " + title) {
        EXPECT_GT(run.x, lastX) << title;
        lastX = run.x;
      }
  // Texts that fit their shares leave the proportional edges as they are.
  t.rows = {{"NOM", "S", "R", "L", "C", "N"}, {"A", "F", "38", "L", "N", "1"}};
  EXPECT_EQ(ui::FittedColumnPositions(t, forms::Font{"Arial", 8}, 15718),
            ui::ColumnPositions(t.widths, t.tableWidth, 15718));
}

TEST_F(PrintHeaderTest, TextsCutOnlyWhenThePageIsFull) {
  // Twelve columns of 40-character texts do not fit a landscape page: the short columns keep
  // their texts whole, the long ones share the rest and print the start of their texts.
  ui::PrintTable t = table(0);
  t.widths.assign(12, 1000);
  t.tableWidth = 12000;
  std::vector<std::string> titles, cells;
  for (int c = 0; c < 12; ++c) {
    titles.push_back("T" + std::to_string(c));
    cells.push_back(c % 2 ? "N" : std::string(40, 'M'));
  }
  t.rows = {titles, cells};
  ASSERT_TRUE(print(t));
  const auto& job = rt().printJobs().back();
  EXPECT_EQ(forms::pageFaults(job), std::vector<std::string>{});
  int whole = 0, cut = 0;
  for (const auto& run : job.pages[0].texts) {
    if (run.text == " N") ++whole;
    if (run.text.rfind(" MMM", 0) == 0) {
      ++cut;
      EXPECT_LT(run.text.size(), 41u);
    }
  }
  EXPECT_EQ(whole, 6);
  EXPECT_EQ(cut, 6);
}

TEST_F(PrintHeaderTest, AColumnOfWidthZeroPrintsNothing) {
  ui::PrintTable t = table(1);
  t.widths = {1000, 0, 1000};
  t.rows = {{"TITRE A", "CACHE", "TITRE C"}, {"a", "", "c"}};
  ASSERT_TRUE(print(t));
  const auto& job = rt().printJobs().back();
  EXPECT_EQ(count(job.pages[0], " CACHE"), 0);
  EXPECT_EQ(count(job.pages[0], " TITRE C"), 1);
  EXPECT_EQ(forms::pageFaults(job), std::vector<std::string>{});
}

TEST_F(PrintHeaderTest, CancelledDialogPrintsNothing) {
  fe_.printerOk = false;
  EXPECT_FALSE(print(table(3)));
  EXPECT_EQ(rt().printJobs().size(), jobsBefore_);
  EXPECT_FALSE(rt().printer().busy());
  EXPECT_TRUE(rt().errors().empty());
}

}  // namespace
