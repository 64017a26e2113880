// The year planner: the alert table and the months in view at start and after scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/agenda.h"
#include "app/first_run.h"
#include "program_fixture.h"
#include "register/identification.h"
#include "session/program.h"
#include "store/files.h"

namespace {

using forms::RGB;

TEST(AlertTable, ModuleAndObjectToColumn) {
  struct Case {
    const char* module;
    const char* subject;
    int column;  // 0: nothing painted
    forms::Color back;
  };
  const Case cases[] = {
      {"Identification", "Entrée", 2, RGB(0, 255, 255)},
      {"Mouvements", "", 3, RGB(0, 0, 255)},
      {"Repro", "Chaleurs", 4, RGB(255, 0, 0)},
      {"Repro", "Retour", 5, RGB(255, 0, 255)},
      {"Repro", "Vêlage", 6, RGB(0, 255, 0)},
      {"Repro", "Tarissement", 7, RGB(0, 0, 0)},
      {"Repro", "Insémination", 0, 0},
      {"Sanitaire", "Prophylaxie", 8, RGB(0, 160, 160)},
      {"Sanitaire", "Rémanence", 9, RGB(0, 200, 255)},
      {"Sanitaire", "Traitement", 9, RGB(0, 0, 160)},
      {"Sanitaire", "Intervention sanitaire", 10, RGB(160, 160, 160)},
      {"Sanitaire", "Divers", 10, RGB(160, 160, 160)},
      {"Sanitaire", "Rappel", 10, RGB(160, 160, 160)},
      {"Sanitaire", "Intervention", 0, 0},
      {"Lait", "Contrôle", 11, RGB(255, 255, 150)},
      {"Viande", "Pesée", 12, RGB(255, 0, 0)},
      {"Divers", "Rendez-vous", 13, RGB(0, 180, 0)},
      {"lait", "Contrôle", 0, 0},
      {"@@@", "Divers", 0, 0},
      {"", "", 0, 0},
  };
  for (const auto& c : cases) {
    const auto paint = app::alertFor(c.module, c.subject);
    if (c.column == 0) {
      EXPECT_FALSE(paint) << c.module << " / " << c.subject;
    } else {
      ASSERT_TRUE(paint) << c.module << " / " << c.subject;
      EXPECT_EQ(*paint, (app::AlertPaint{c.column, c.back})) << c.module << " / " << c.subject;
    }
  }
}

class PlannerTest : public ProgramTest {};

TEST_F(PlannerTest, MonthsInViewAtStartAndAfterTheFirstScroll) {
  struct Case {
    base::Date today;
    int firstInView;  // month index at left 0 (12: the extra December)
    int offset, edge;
    int scrollTo;    // first move of the bar
    int valueAfter;  // the bar's value after it
    int firstAfter;  // month index at left 0 afterwards
  };
  const Case cases[] = {
      {{2024, 1, 15}, 12, -1, -1, 510, 0, 0},
      {{2024, 6, 20}, 4, 20400, 0, 510, 510, 1},
      {{2024, 12, 20}, 10, 45901, -2, 1530, 4590, 9},
      {{2024, 3, 15}, 1, 5100, 0, 4590, 4590, 9},
  };
  // Right of the three months in view, the window shows no strip of a fourth: a month column
  // either begins inside the three or lies wholly beyond the window's right edge.
  auto noFourthMonth = [](app::Agenda& a) {
    for (int i = 0; i < 14; ++i)
      for (const forms::Control* c : {static_cast<const forms::Control*>(&a.Grid1(i)),
                                      static_cast<const forms::Control*>(&a.Label1(i))})
        if (c->visible() && c->left() >= 3 * app::Agenda::MonthWidth) {
          EXPECT_GE(c->left(), a.clientWidth()) << c->name() << "(" << i << ") at " << c->left();
        }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(base::formatDate(c.today));
    start(c.today);
    auto& a = forms::rt().form<app::Agenda>();
    noFourthMonth(a);
    EXPECT_EQ(a.PlannerOffset, c.offset);
    EXPECT_EQ(a.EdgeMonth, c.edge);
    EXPECT_EQ(a.Grid1(c.firstInView).left(), 0);
    if (c.firstInView < 12) {
      EXPECT_EQ(a.Grid1(c.firstInView + 1).left(), 5100);
      EXPECT_EQ(a.Grid2(c.firstInView + 1).left(), 5100 + 3200);
      EXPECT_EQ(a.Label1(c.firstInView + 1).left(), 5100);
    } else {
      EXPECT_EQ(a.Grid1(0).left(), 5100);
      EXPECT_EQ(a.Grid1(1).left(), 10200);
    }
    forms::rt().scroll(a.HScroll1, c.scrollTo);
    EXPECT_EQ(a.HScroll1.value(), c.valueAfter);
    EXPECT_EQ(a.EdgeMonth, 0);
    EXPECT_EQ(a.PlannerOffset, c.valueAfter * 10);
    EXPECT_EQ(a.Grid1(c.firstAfter).left(), 0);
    EXPECT_EQ(a.Label1(c.firstAfter).left(), 0);
    noFourthMonth(a);
    EXPECT_FALSE(a.Grid1(12).visible());
    EXPECT_FALSE(a.Grid1(13).visible());
    // A repaint keeps the extra columns away.
    a.Recharge();
    EXPECT_FALSE(a.Grid1(12).visible());
    EXPECT_FALSE(a.Grid1(13).visible());
    EXPECT_TRUE(a.Grid1(11).visible());
    forms::rt().end(false);
  }
}

TEST_F(PlannerTest, LayoutOfTheGrids) {
  start({2024, 3, 15});
  auto& a = forms::rt().form<app::Agenda>();
  auto& g = a.Grid1(0);
  EXPECT_EQ(g.rows(), 31);
  EXPECT_EQ(g.cols(), 15);
  EXPECT_EQ(g.top(), 1200);
  EXPECT_EQ(g.colWidth(0), 1);
  EXPECT_EQ(g.colWidth(1), 750);
  EXPECT_EQ(g.colWidth(7), 200);
  EXPECT_EQ(g.colWidth(14), 1);
  EXPECT_EQ(a.Grid2(0).top(), 1250);
  EXPECT_EQ(a.Grid2(0).width(), 1800);
  EXPECT_EQ(a.Grid2(0).colWidth(0), 1850);
  EXPECT_EQ(a.GridTitre(1).colWidth(1), 830);
  EXPECT_EQ(a.GridTitre(2).left(), 10200);
  EXPECT_EQ(a.HScroll1.max, 4590);
  // The legend: seven labels on its first line; on its second the withdrawal follows the
  // treatment, before the health interventions.
  EXPECT_EQ(a.LabelTitre(6).left(), 2200 * 6);
  EXPECT_EQ(a.LabelTitre(6).top(), 0);
  EXPECT_EQ(a.LabelTitre(7).left(), 0);
  EXPECT_EQ(a.LabelTitre(12).left(), 2200);
  EXPECT_EQ(a.LabelTitre(12).top(), 300);
  EXPECT_EQ(a.LabelTitre(12).backColor(), forms::RGB(0, 200, 255));  // the colour of the withdrawal days
  EXPECT_EQ(a.LabelTitre(8).left(), 2200 * 2);
  EXPECT_EQ(a.LabelTitre(11).left() + a.LabelTitre(11).width(), 2200 * 5 + 2100);
  EXPECT_EQ(a.MonthHomeLeft[0][11], 11 * 5100);
  EXPECT_EQ(a.MonthHomeLeft[1][11], 11 * 5100 + 3200);
  // April has no day 31; the weekday abbreviations follow the calendar.
  EXPECT_EQ(a.Grid1(3).textMatrix(30, 0), "");
  EXPECT_EQ(a.Grid1(3).textMatrix(29, 1), "30 Mar");
  a.WeekdayNumber = 8;
  EXPECT_EQ(a.JourSemaine(), "");
  a.WeekdayNumber = 1;
  EXPECT_EQ(a.JourSemaine(), "Dim");
}

TEST_F(PlannerTest, LeapYearsFollowTheCalendar) {
  start({2024, 3, 15});
  auto& a = forms::rt().form<app::Agenda>();
  const std::pair<int, const char*> cases[] = {{1900, ""}, {2000, "29 Mar"}, {2024, "29 Jeu"}, {2100, ""},
                                               {2023, ""}, {1, ""},          {9999, ""}};
  for (const auto& [year, label] : cases) {
    int m = 0, d = 0;
    a.Affichage(year, m, d);
    EXPECT_EQ(a.Grid1(1).textMatrix(28, 1), label) << year;
  }
}

// The clock line follows the time, the weekday and the reference date; a line written over is
// written again at the next tick, within the same second too.
TEST_F(PlannerTest, TheClockLineFollowsTheClockAndComesBackWhenWrittenOver) {
  start({2024, 3, 15});
  auto& a = forms::rt().form<app::Agenda>();
  const std::string line = "Vendredi  15/03/2024    10:00:00";
  forms::rt().tick(a.Timer1);
  EXPECT_EQ(a.Label2.caption(), line);
  a.Label2.setCaption("autre chose");
  forms::rt().tick(a.Timer1);
  EXPECT_EQ(a.Label2.caption(), line);
  forms::rt().setClock({2024, 3, 15}, base::Time{10, 0, 1});
  forms::rt().tick(a.Timer1);
  EXPECT_EQ(a.Label2.caption(), "Vendredi  15/03/2024    10:00:01");
  session::g_RefDate = "16/03/2024";
  forms::rt().tick(a.Timer1);
  EXPECT_EQ(a.Label2.caption(), "Vendredi  16/03/2024    10:00:01");
  a.WeekdayText = "Sam";
  forms::rt().tick(a.Timer1);
  EXPECT_EQ(a.Label2.caption(), "Samedi  16/03/2024    10:00:01");
}

TEST_F(PlannerTest, ArrowsStopAtTheCalendarsEnds) {
  start({2024, 3, 15});
  auto& a = forms::rt().form<app::Agenda>();
  a.PlannerYear = 9999;
  forms::rt().click(a.Image3);
  EXPECT_EQ(a.PlannerYear, 9999);
  a.PlannerYear = 1;
  forms::rt().click(a.Image2);
  EXPECT_EQ(a.PlannerYear, 1);
  EXPECT_TRUE(forms::rt().errors().empty());
}

TEST_F(PlannerTest, ManualOpensInTheViewerOrIsSaidMissing) {
  start({2024, 3, 15});
  auto& a = forms::rt().form<app::Agenda>();
  forms::rt().event([&] { a.MenuManuel_Click(); });
  EXPECT_TRUE(frontend_.opened.empty());
  ASSERT_FALSE(forms::rt().messageBoxes().empty());
  EXPECT_EQ(forms::rt().messageBoxes().back().text.rfind("Le manuel d'utilisation est introuvable", 0), 0u);

  put("Aide_générale.pdf", "%PDF");
  forms::rt().event([&] { a.MenuManuel_Click(); });
  ASSERT_EQ(frontend_.started.size(), 1u);
  EXPECT_EQ(frontend_.started[0].first, forms::Program::DocumentViewer);
  EXPECT_EQ(frontend_.opened, std::vector<std::string>{store::pathOf("Aide_générale.pdf").string()});

  // The viewer asked, nothing is said until it fails; then the path is given.
  const std::string notOpened =
      "Le manuel d'utilisation n'a pas pu être ouvert :\r" + store::pathOf("Aide_générale.pdf").string();
  auto boxes = forms::rt().messageBoxes().size();
  ASSERT_TRUE(frontend_.failLater);
  EXPECT_EQ(forms::rt().messageBoxes().size(), boxes);
  frontend_.failLater();
  ASSERT_EQ(forms::rt().messageBoxes().size(), boxes + 1);
  EXPECT_EQ(forms::rt().messageBoxes().back().text, notOpened);

  frontend_.canOpen = false;
  boxes = forms::rt().messageBoxes().size();
  forms::rt().event([&] { a.MenuManuel_Click(); });
  ASSERT_EQ(forms::rt().messageBoxes().size(), boxes + 1);
  EXPECT_EQ(forms::rt().messageBoxes().back().text, notOpened);
}

// The manual delivered with the program: copied into a data folder that lacks it, at its first
// start or any later one (never over a copy already there), and opened from the program's folder,
// under its tidy path (the program names its folder as "bin/../share"), when the copy is missing.
TEST_F(PlannerTest, DeliveredManualReachesTheDataFolder) {
  const std::filesystem::path delivered = dir_ / "program";
  std::filesystem::create_directories(delivered);
  std::filesystem::create_directories(dir_ / "bin");
  std::ofstream(delivered / "Aide_générale.pdf", std::ios::binary) << "%PDF delivered";
  forms::rt().setDeliveredFolder(dir_ / "bin" / ".." / "program");
  struct Restore {
    ~Restore() { forms::rt().setDeliveredFolder({}); }
  } restore;

  struct Case {
    const char* init;      // Init.fic before the start
    const char* existing;  // the data folder's manual before the start ("" none)
    const char* after;     // the data folder's manual after it
    const char* opened;    // the manual the help opens
  };
  const Case cases[] = {
      {"0\r\n", "", "%PDF delivered", "data"},
      {"0\r\n", "%PDF farmer's own", "%PDF farmer's own", "data"},
      {"1\r\n", "", "%PDF delivered", "data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.init) + " / " + c.existing);
    forms::rt().end(false);
    std::filesystem::remove(store::pathOf("Aide_générale.pdf"));
    put("Init.fic", c.init);
    if (*c.existing) put("Aide_générale.pdf", c.existing);
    frontend_.opened.clear();
    start({2024, 3, 15});
    EXPECT_EQ(get("Aide_générale.pdf"), c.after);
    auto& a = forms::rt().form<app::Agenda>();
    const auto boxes = forms::rt().messageBoxes().size();
    forms::rt().event([&] { a.MenuManuel_Click(); });
    EXPECT_EQ(forms::rt().messageBoxes().size(), boxes);
    const std::string expected = std::string(c.opened) == "data" ? store::pathOf("Aide_générale.pdf").string()
                                                                 : (delivered / "Aide_générale.pdf").string();
    EXPECT_EQ(frontend_.opened, std::vector<std::string>{expected});
    // Without a viewer the message gives that same path.
    frontend_.canOpen = false;
    forms::rt().event([&] { a.MenuManuel_Click(); });
    frontend_.canOpen = true;
    ASSERT_EQ(forms::rt().messageBoxes().size(), boxes + 1);
    EXPECT_EQ(forms::rt().messageBoxes().back().text,
              "Le manuel d'utilisation n'a pas pu être ouvert :\r" + expected);
  }
}

// The manual's copy into the data folder is no save of the farmer's: whatever step of it fails
// (the copy opened, written, synced, put in its place, or its folder not confirmed), nothing is
// said, nothing half made is left, and « Aide » of a module window and « [Manuel d'utilisation] »
// open whichever copy is there: the data folder's, else the program's own. When the viewer cannot
// open it, the message says so with that copy's path.
TEST_F(PlannerTest, TheManualsCopyFailingIsNotSaidAndTheHelpOpensTheProgramsCopy) {
  const std::filesystem::path delivered = dir_ / "program";
  std::filesystem::create_directories(delivered);
  std::ofstream(delivered / "Aide_générale.pdf", std::ios::binary) << "%PDF delivered";
  forms::rt().setDeliveredFolder(delivered);
  struct Restore {
    ~Restore() { forms::rt().setDeliveredFolder({}); }
  } restore;
  start({2024, 3, 15});
  const std::filesystem::path data = store::pathOf("Aide_générale.pdf");
  ASSERT_EQ(get("Aide_générale.pdf"), "%PDF delivered");
  auto& agenda = forms::rt().form<app::Agenda>();
  forms::rt().form<herd::Identification>().Show();
  auto& identification = forms::rt().form<herd::Identification>();
  // Every file of the data folder's top, the copy's temporary included.
  const auto top = [&] {
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(dir_))
      names.push_back(f.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };

  std::filesystem::remove(data);
  const std::vector<std::string> without = top();
  store::clearFault();
  app::DeliverManual();
  const store::OperationCounts counts = store::operationCounts();
  ASSERT_EQ(counts.syncs, 2);  // the copy, then its folder
  struct Fault {
    const char* name;
    store::Fault fault;
    int steps;
  };
  const Fault faults[] = {{"open", store::Fault::Open, counts.opens},
                          {"write", store::Fault::Write, counts.writes},
                          {"short write", store::Fault::ShortWrite, counts.writes},
                          {"sync", store::Fault::Sync, counts.syncs},
                          {"rename", store::Fault::Rename, counts.renames}};
  int copied = 0, missing = 0;
  for (const Fault& f : faults) {
    for (int n = 1; n <= f.steps; ++n) {
      SCOPED_TRACE(std::string(f.name) + " " + std::to_string(n));
      std::filesystem::remove(data);
      const std::size_t boxes = forms::rt().messageBoxes().size();
      store::injectFault(f.fault, n, ENOSPC);
      app::DeliverManual();
      store::clearFault();
      EXPECT_EQ(forms::rt().messageBoxes().size(), boxes);
      // Whole or not there at all.
      const bool there = std::filesystem::exists(data);
      if (there) {
        EXPECT_EQ(get("Aide_générale.pdf"), "%PDF delivered");
        ++copied;
      } else {
        EXPECT_EQ(top(), without);
        ++missing;
      }
      const std::string opened = (there ? data : delivered / "Aide_générale.pdf").string();
      for (int item = 0; item < 2; ++item) {
        frontend_.opened.clear();
        forms::rt().event([&] {
          if (item == 0)
            agenda.MenuManuel_Click();
          else
            identification.MenuAide_Click();
        });
        EXPECT_EQ(frontend_.opened, std::vector<std::string>{opened});
      }
      EXPECT_EQ(forms::rt().messageBoxes().size(), boxes);
    }
  }
  EXPECT_EQ(copied, 1);  // the folder not confirmed: the copy is in place
  EXPECT_GT(missing, 3);

  // Neither copy opens: said with the copy the help tried.
  std::filesystem::remove(data);
  frontend_.canOpen = false;
  forms::rt().event([&] { identification.MenuAide_Click(); });
  frontend_.canOpen = true;
  EXPECT_EQ(forms::rt().messageBoxes().back().text, "Le manuel d'utilisation n'a pas pu être ouvert :\r" +
                                                        (delivered / "Aide_générale.pdf").string());
  // No copy at all.
  std::filesystem::remove(delivered / "Aide_générale.pdf");
  forms::rt().event([&] { agenda.MenuManuel_Click(); });
  EXPECT_TRUE(
      forms::rt().messageBoxes().back().text.starts_with("Le manuel d'utilisation est introuvable :\r"));
}

}  // namespace
