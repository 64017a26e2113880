// The end of a calving: the calf's pedigree saved, the health intervention opens while the event
// entry still shows the calving, then the event entry, the calf's entry and the pedigree close.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "forms/forms.h"
#include "forms/runtime.h"
#include "repro/repro_saisie.h"
#include "session/health.h"
#include "store/commit.h"
#include "store/files.h"
#include "tests/unit/support/run_time_test.h"

namespace {

namespace fs = std::filesystem;
using forms::rt;

// What the intervention window finds when it opens.
struct Seen {
  bool opened = false;
  bool eventEntryOpen = false;
  int kind = 0;
};
Seen g_seen;

class InterventionStandIn : public forms::Form {
 public:
  static constexpr const char* FormName = "Repro_Interventions";
  InterventionStandIn() : forms::Form(FormName) {}
  void Form_Load() override {
    g_seen.opened = true;
    if (forms::Form* f = rt().find("Repro_Saisie")) {
      g_seen.eventEntryOpen = true;
      g_seen.kind = static_cast<repro::Repro_Saisie*>(f)->chosenKind();
    }
  }
};

class CalfPedigreeRoad : public RunTimeTest {
 protected:
  CalfPedigreeRoad() : RunTimeTest({.refDate = nullptr}) {}
  void SetUp() override {
    RunTimeTest::SetUp();
    const char* data = std::getenv("TELMARO_TEST_DATA");
    ASSERT_NE(data, nullptr);
    fs::copy(fs::path(data).parent_path() / "journeys" / "repro" / "data" / "calf", dir_,
             fs::copy_options::recursive);
    rt().setClock(base::Date{2005, 4, 1}, base::Time{10, 0, 0});
    app::startProgram(dir_);
    ASSERT_TRUE(rt().errors().empty());
    rt().registerForm<InterventionStandIn>();
    g_seen = {};
  }
  static forms::Control& c(const std::string& form, const std::string& name, int index = -1) {
    forms::Control* found = rt().form(form).findControl(name, index);
    EXPECT_NE(found, nullptr) << form << "." << name;
    return *found;
  }
  // The calving of the register's first female and its calf, saved with or without the
  // intervention.
  // `date`: the calving's date as typed in the event entry (digits), else the one it proposes.
  void calving(bool withIntervention, const char* date = nullptr) {
    calvingEntry(withIntervention, date);
    rt().click(c("Repro_Entrées", "Command1"));
    ASSERT_TRUE(rt().isLoaded("Repro_Généalogie"));
    rt().click(c("Repro_Généalogie", "Command1"));
  }
  // Up to the calf's entry, filled, not saved.
  void calvingEntry(bool withIntervention, const char* date = nullptr) {
    rt().click(*rt().form("Agenda").findMenu("MenuRepro", -1));
    rt().gridMouseDown(static_cast<forms::FlexGrid&>(c("Repro", "Grid2")), 1, 2, forms::RightButton);
    rt().click(c("Repro_Saisie", "Option1", 9));
    if (date) {
      rt().clearText(c("Repro_Saisie", "MaskEdBoxDate", 0));
      rt().typeText(c("Repro_Saisie", "MaskEdBoxDate", 0), date);
    }
    rt().click(c("Repro_Saisie", "Command1", withIntervention ? 1 : 0));
    ASSERT_TRUE(rt().isLoaded("Repro_Entrées"));
    rt().click(c("Repro_Entrées", "Option2", 1));
    rt().choose(static_cast<forms::ListBox&>(c("Repro_Entrées", "ComboNb", 1)), 0);
    rt().typeText(c("Repro_Entrées", "Text", 1), "Veau");
    rt().typeText(c("Repro_Entrées", "TextNb", 3), "40");
    rt().click(c("Repro_Entrées", "Option3", 1));
  }
};

TEST_F(CalfPedigreeRoad, TheInterventionOpensBeforeTheEventEntryCloses) {
  calving(true);
  EXPECT_TRUE(g_seen.opened);
  EXPECT_TRUE(g_seen.eventEntryOpen);
  EXPECT_EQ(g_seen.kind, 9);
  EXPECT_EQ(session::g_WithHealthIntervention, -1);  // the intervention's own save resets it
  for (const char* closed : {"Repro_Saisie", "Repro_Entrées", "Repro_Généalogie"})
    EXPECT_FALSE(rt().isLoaded(closed)) << closed;
  EXPECT_TRUE(rt().isLoaded("Repro_Interventions"));
}

TEST_F(CalfPedigreeRoad, WithoutTheInterventionTheThreeWindowsCloseAlone) {
  calving(false);
  EXPECT_FALSE(g_seen.opened);
  for (const char* closed : {"Repro_Saisie", "Repro_Entrées", "Repro_Généalogie", "Repro_Interventions"})
    EXPECT_FALSE(rt().isLoaded(closed)) << closed;
}

// The calving's save names the calving by the date typed for it (not the day it is typed on), in
// the shape of the other saves' words: a power cut after its first data write, and the start
// that takes it back says « le vêlage du 28/03/2005 de … et son veau … ».
TEST_F(CalfPedigreeRoad, TheCalvingIsNamedWithItsTypedDate) {
  calvingEntry(false, "28032005");
  store::injectFault(store::Fault::Cut, 2, EIO);  // the journal, then one data write
  rt().click(c("Repro_Entrées", "Command1"));
  store::clearFault();
  const store::JournalRepair repair = store::repairJournal();
  ASSERT_EQ(repair.outcome, store::JournalRepair::Outcome::TakenBack);
  // The day it was typed on (01/04/2005) comes after, with the window.
  EXPECT_TRUE(repair.what.starts_with(
      "le vêlage du 28/03/2005 de Belle (FR 1000000001) et son veau Veau (FR 5000000009), fenêtre « "))
      << repair.what;
  EXPECT_TRUE(repair.what.ends_with(", le 01/04/2005 à 10:00")) << repair.what;
}

}  // namespace
