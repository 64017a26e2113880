// The end of a calving: the calf's pedigree saved, the health intervention opens while the event
// entry still shows the calving, then the event entry, the calf's entry and the pedigree close.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/program.h"
#include "forms/forms.h"
#include "forms/runtime.h"
#include "repro/repro_saisie.h"
#include "session/health.h"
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
  void calving(bool withIntervention) {
    rt().click(*rt().form("Agenda").findMenu("MenuRepro", -1));
    rt().gridMouseDown(static_cast<forms::FlexGrid&>(c("Repro", "Grid2")), 1, 2, forms::RightButton);
    rt().click(c("Repro_Saisie", "Option1", 9));
    rt().click(c("Repro_Saisie", "Command1", withIntervention ? 1 : 0));
    ASSERT_TRUE(rt().isLoaded("Repro_Entrées"));
    rt().click(c("Repro_Entrées", "Option2", 1));
    rt().choose(static_cast<forms::ListBox&>(c("Repro_Entrées", "ComboNb", 1)), 0);
    rt().typeText(c("Repro_Entrées", "Text", 1), "Veau");
    rt().typeText(c("Repro_Entrées", "TextNb", 3), "40");
    rt().click(c("Repro_Entrées", "Option3", 1));
    rt().click(c("Repro_Entrées", "Command1"));
    ASSERT_TRUE(rt().isLoaded("Repro_Généalogie"));
    rt().click(c("Repro_Généalogie", "Command1"));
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

}  // namespace
