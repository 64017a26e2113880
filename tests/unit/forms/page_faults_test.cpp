// The check of printed pages: texts drawn over one another, crossed by a rule or off the sheet.
#include <gtest/gtest.h>

#include "forms/printer.h"

namespace {

using forms::Font;
using forms::LineShape;
using forms::Page;
using forms::PrintJob;
using forms::TextRun;

const Font kArial8{"Arial", 8};
const Font kArial8Bold{"Arial", 8, true};

// Only position, text and font are set; the other fields of the run keep their defaults.
TextRun run(double x, double y, const std::string& text, const Font& font = kArial8) {
  TextRun r;
  r.x = x, r.y = y, r.text = text, r.font = font;
  return r;
}

// Both ends share one x, so the rule is vertical and spans y1 to y2.
LineShape rule(double x, double y1, double y2) {
  LineShape l;
  l.x1 = l.x2 = x, l.y1 = y1, l.y2 = y2;
  return l;
}

TEST(PageFaults, OverlapsRulesAndTheSheetsEdge) {
  // Positions derive from measured sizes, so the cases hold whatever the font metrics: a row at
  // 500 + h just touches the one at 500, while 500 + h / 2 cuts into it.
  const double h = forms::textHeight(kArial8);
  // Measured with the leading blank. " RACE" starts 60 before this end, and its own blank is no
  // ink, so the 60 must exceed that blank's width for the letters to meet.
  const double sexe = forms::textWidth(kArial8Bold, " SEXE");
  struct Case {
    const char* what;
    Page page;
    // Expected count for one page; the job below holds two.
    std::size_t faults;
  } cases[] = {
      {"two titles in one line, the second starting inside the first",
       {{run(1000, 500, " SEXE", kArial8Bold), run(1000 + sexe - 60, 500, " RACE", kArial8Bold)}, {}},
       1},
      {"side by side, touching",
       {{run(1000, 500, "SEXE"), run(1000 + forms::textWidth(kArial8, "SEXE"), 500, "RACE")}, {}},
       0},
      {"the blanks of a run are no ink",
       {{run(1000, 500, "AB      "), run(1000 + forms::textWidth(kArial8, "AB "), 500, "  CD")}, {}},
       0},
      {"one row under the other", {{run(1000, 500, "Allaitant"), run(1000, 500 + h, "Laitier")}, {}}, 0},
      {"rows closer than a line", {{run(1000, 500, "Allaitant"), run(1000, 500 + h / 2, "Laitier")}, {}}, 1},
      {"a rule through a text", {{run(1000, 500, " Allaitant")}, {rule(1200, 500, 500 + h)}}, 1},
      {"the rule at a cell's edge", {{run(1000, 500, " Allaitant")}, {rule(1000, 500, 500 + h)}}, 0},
      {"a rule of another row", {{run(1000, 500, " Allaitant")}, {rule(1200, 500 + h, 500 + 2 * h)}}, 0},
      {"a blank run on a rule", {{run(1000, 500, "   ")}, {rule(1010, 500, 500 + h)}}, 0},
      {"off the sheet", {{run(16500, 500, "Observation bien trop longue")}, {}}, 1},
  };
  for (const Case& c : cases) {
    PrintJob job;
    job.landscape = true;
    job.width = 16838;
    job.height = 11906;
    // The same page twice: a case of 1 must give 2, and a case of 0 stays 0 only if texts are
    // never compared across pages.
    job.pages = {c.page, c.page};
    const auto faults = forms::pageFaults(job);
    EXPECT_EQ(faults.size(), 2 * c.faults) << c.what;
    // EXPECT_EQ does not stop the test, and front() on an empty vector is undefined.
    if (!faults.empty()) {
      EXPECT_EQ(faults.front().rfind("page 1: ", 0), 0u) << faults.front();
      EXPECT_EQ(faults.back().rfind("page 2: ", 0), 0u) << faults.back();
    }
  }
}

TEST(PageFaults, NameTheTextsThatMeet) {
  PrintJob job;
  const double w = forms::textWidth(kArial8Bold, " SEXE");
  job.pages = {{{run(1000, 500, " SEXE", kArial8Bold), run(1000 + w - 60, 500, " RACE", kArial8Bold)}, {}}};
  const auto faults = forms::pageFaults(job);
  // ASSERT, since faults[0] needs an element.
  ASSERT_EQ(faults.size(), 1u);
  // The message quotes the texts without their leading blanks.
  EXPECT_EQ(faults[0], "page 1: \"SEXE\" runs into \"RACE\"");
}

}  // namespace
