// The printed health booklet: the grid's rows as shown, the titles again on every page after the
// first, the period of the boxes in the title, Arial, the hidden columns' edges, and a text wider
// than its column printed from the column's edge.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "forms/forms.h"
#include "health/sanitaire_carnet.h"
#include "session/session.h"
#include "store/files.h"
#include "store/records.h"
#include "tests/unit/support/test_farm.h"
#include "tests/unit/support/window_test.h"

using namespace forms;

namespace {

class Answers : public Frontend {
 public:
  bool printerOk = true;
  bool printerDialog(int&) override { return printerOk; }
};

class BookletPrint : public WindowTest {
 protected:
  BookletPrint() : WindowTest({.frontend = &fe_}) {}
  // `count` interventions of the period, "Objet 1" recorded first; the last has a practitioner's
  // name wider than its column.
  static void writeInterventions(int count, const std::string& wide) {
    TestFarm farm;
    for (int n = 1; n <= count; ++n) {
      store::MedicRecord r;
      r.AnimalKey = 1;
      r.ShownNationalNo = "FR 1000000001";
      r.InterventionDate = "10/03/2024";
      r.Affection = "Objet " + std::to_string(n);
      r.PrescriptionNo = "P" + std::to_string(n);
      r.Practitioner = n == count ? wide : "Dr Martin";
      farm.add(r);
    }
  }
  // Where the page's printable area begins: the heading is printed from its left edge.
  static double originOf(const forms::Page& page, const std::string& heading) {
    for (const auto& run : page.texts)
      if (run.text == heading) return run.x;
    ADD_FAILURE() << "no heading";
    return 0;
  }
  health::Sanitaire_Carnet& open() { return show<health::Sanitaire_Carnet>(); }
  Answers fe_;
};

TEST_F(BookletPrint, EveryRowOnceUnderThePeriodTitlesOnEveryPage) {
  const std::string wide(40, 'W');
  writeInterventions(60, wide);
  auto& w = open();
  ASSERT_EQ(w.Grid1.rows(), 61);
  // The title takes the boxes as they are, even changed since the last "Consulter".
  w.MaskEdBoxDate(0).setText("01/01/2020");
  const std::size_t before = rt().printJobs().size();
  rt().click(w.MenuImpr);
  ASSERT_EQ(rt().printJobs().size(), before + 1);
  const auto& job = rt().printJobs().back();
  EXPECT_TRUE(job.landscape);
  ASSERT_EQ(job.pages.size(), 2u);

  const std::string heading = "Carnet Sanitaire     -  Du  01/01/2020  au  15/03/2024";
  const double usable = rt().printer().scaleWidth() - 400;
  const ui::PrintTable table = health::carnetPrintTable(w.Grid1, "01/01/2020", "15/03/2024");
  EXPECT_EQ(table.widths,
            (std::vector<int>{0, 0, 1000, 1000, 1000, 1500, 2000, 3100, 2000, 2000, 1000, 1000}));
  auto x = ui::FittedColumnPositions(table, forms::Font{"Arial", 8}, usable);
  EXPECT_EQ(x[1], 200);  // the hidden columns take no room: the dates begin at the table's edge
  EXPECT_EQ(x[2], 200);
  const double origin = originOf(job.pages[0], heading);
  for (double& edge : x) edge += origin;

  std::map<int, int> printed;  // intervention number -> times printed
  for (std::size_t p = 0; p < job.pages.size(); ++p) {
    const auto& page = job.pages[p];
    int titles = 0, headings = 0;
    std::vector<int> onPage;
    for (const auto& run : page.texts) {
      EXPECT_EQ(run.font.name, "Arial") << run.text;
      EXPECT_EQ(run.font.size, 8);
      headings += run.text == heading;
      titles += run.text.find("Date Inter") != std::string::npos;
      if (const auto at = run.text.find("Objet "); at != std::string::npos) {
        EXPECT_EQ(run.x, x[8]);
        const int n = std::stoi(run.text.substr(at + 6));
        ++printed[n];
        onPage.push_back(n);
      }
      // The intervention date starts at the hidden columns' edge.
      if (run.text.find("10/03/2024") != std::string::npos) {
        EXPECT_EQ(run.x, x[2]);
      }
    }
    EXPECT_EQ(headings, 1) << "page " << p + 1;
    EXPECT_EQ(titles, 1) << "page " << p + 1;
    ASSERT_FALSE(onPage.empty());
    // The grid lists the one recorded last first: grid row r holds intervention 61 - r.
    EXPECT_EQ(onPage.front(), p == 0 ? 60 : 61 - 50) << "page " << p + 1;
    EXPECT_EQ(onPage.size(), p == 0 ? 49u : 11u);
  }
  EXPECT_EQ(printed.size(), 60u);
  for (const auto& [n, times] : printed) EXPECT_EQ(times, 1) << n;

  // The wide name, far wider than its column's share, widens its column and prints whole; the
  // next column starts after it.
  int wideRuns = 0, narrowRuns = 0;
  for (const auto& page : job.pages)
    for (const auto& run : page.texts) {
      if (run.text == " " + wide && run.x == x[9]) {
        ++wideRuns;
        EXPECT_LE(run.x + forms::textWidth(run.font, run.text), x[10]);
      }
      if (run.text == " Dr Martin" && run.x == x[9]) ++narrowRuns;
    }
  EXPECT_EQ(wideRuns, 1);
  EXPECT_EQ(narrowRuns, 59);
  EXPECT_EQ(forms::pageFaults(job), std::vector<std::string>{});
  EXPECT_EQ(w.MaskEdBoxDate(0).text(), "01/01/2020");
  EXPECT_EQ(w.Grid1.rows(), 61);
}

TEST_F(BookletPrint, AnEmptyBookletPrintsItsTitlesAndOneRuledRowAndACancelPrintsNothing) {
  auto& w = open();
  ASSERT_EQ(w.Grid1.rows(), 2);
  fe_.printerOk = false;
  const std::size_t before = rt().printJobs().size();
  rt().click(w.MenuImpr);
  EXPECT_EQ(rt().printJobs().size(), before);
  EXPECT_TRUE(rt().errors().empty());

  fe_.printerOk = true;
  rt().click(w.MenuImpr);
  ASSERT_EQ(rt().printJobs().size(), before + 1);
  const auto& page = rt().printJobs().back().pages.at(0);
  const std::string heading = "Carnet Sanitaire     -  Du  17/03/2023  au  15/03/2024";
  int headings = 0;
  for (const auto& run : page.texts) headings += run.text == heading;
  EXPECT_EQ(headings, 1);
  // The header's rule, then the rules under the title row and the empty row, each over the
  // table's width.
  const double origin = originOf(page, heading);
  int horizontal = 0;
  for (const auto& l : page.lines) horizontal += l.y1 == l.y2 && l.x1 == 200 + origin && l.x2 > l.x1;
  EXPECT_EQ(horizontal, 3);
}

}  // namespace
