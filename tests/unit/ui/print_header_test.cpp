// The printed registers' page header and ruled table: column positions, page breaks every 50
// table rows with the titles repeated, the heading of each page and the cancelled dialog.
#include <gtest/gtest.h>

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
  const std::vector<int> widths{1500, 600, 1500, 500, 500, 1500, 1500,
                                1500, 1500, 500, 1500, 400, 1000, 1000};
  const double usable = 10000;
  const auto x = ui::columnPositions(widths, 14685, usable);
  const int shares[] = {10, 4, 10, 3, 3, 10, 10, 10, 10, 3, 10, 3, 7, 7};
  ASSERT_EQ(x.size(), 15u);
  EXPECT_EQ(x[0], 200);
  for (std::size_t c = 0; c < 14; ++c)
    EXPECT_EQ(x[c + 1] - x[c], usable * shares[c] / 100 - 100) << c;
  // The last column ends 1400 twips short of the right border (usable + 200).
  EXPECT_EQ(x[14], usable + 200 - 1400);
}

TEST_F(PrintHeaderTest, PageBreaksBeforeEveryFiftiethRow) {
  struct Case {
    int rows;
    std::vector<std::pair<int, int>> pages;  // first and last data row of each page
  };
  const Case cases[] = {{120, {{1, 49}, {50, 99}, {100, 120}}},
                        {49, {{1, 49}}},
                        {50, {{1, 49}, {50, 50}}},
                        {0, {}}};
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
  ui::PrintTable t = table(1);
  const std::string wide(150, 'W');
  t.rows[1] = {wide, "x"};
  for (bool fromEdge : {false, true}) {
    t.wideCellsFromEdge = fromEdge;
    t.fontName = fromEdge ? "Courier New" : "";
    rt().printer().font.name = "Arial";
    ASSERT_TRUE(print(t));
    int wideRuns = 0, narrowRuns = 0;
    for (const auto& run : rt().printJobs().back().pages[0].texts) {
      wideRuns += run.text == (fromEdge ? wide : " " + wide);
      narrowRuns += run.text == " x";  // a cell that fits keeps its blank
      EXPECT_EQ(run.font.name, fromEdge ? "Courier New" : "Arial") << run.text;
    }
    EXPECT_EQ(wideRuns, 1) << fromEdge;
    EXPECT_EQ(narrowRuns, 1) << fromEdge;
  }
  rt().printer().font.name = "Arial";
}

TEST_F(PrintHeaderTest, CancelledDialogPrintsNothing) {
  fe_.printerOk = false;
  EXPECT_FALSE(print(table(3)));
  EXPECT_EQ(rt().printJobs().size(), jobsBefore_);
  EXPECT_FALSE(rt().printer().busy());
  EXPECT_TRUE(rt().errors().empty());
}

}  // namespace
