// The intervention recorded with a reproduction event, driven through its windows as the event
// entry leaves them: its lines, its save for the event's female and the link written into the
// event; then its sheet.
#include <gtest/gtest.h>

#include "app/first_run.h"
#include "base/convert.h"
#include "forms/forms.h"
#include "health/intervention_window.h"
#include "health/prescription_line.h"
#include "session/health.h"
#include "session/session.h"
#include "store/files.h"
#include "store/health_records.h"
#include "store/repro_records.h"
#include "tests/unit/support/committed.h"
#include "tests/unit/support/window_test.h"

using namespace forms;

namespace {

class ReproIntervention : public WindowTest {
 protected:
  ReproIntervention() : WindowTest({.refDate = "15/04/2024"}) {}
  void SetUp() override {
    WindowTest::SetUp();
    // Fourteen events before; the fifteenth, just saved, is the female's abortion.
    store::RecordFile<store::ReproRecord> events(store::ReproFile);
    store::ReproRecord e;
    e.RecNo = 15;
    e.AnimalKey = 3;
    e.ShownNationalNo = "FR 3333333333";
    e.WorkNo = 3;
    e.Name = "Cerise";
    e.Lot = "0001 Laitières";
    e.EventKind = 7;
    ASSERT_TRUE(committedWrite(events, 15, e));
    ASSERT_TRUE(store::writeCounter(store::ReproCounter, 15));
    ASSERT_TRUE(store::writeCounter(store::PrescriptionLineCountFile, 40));
    ASSERT_TRUE(store::writeCounter(store::InterventionCountFile, 70));
    ASSERT_TRUE(store::writeCounter("Agendas/CourAgenda.fic", 5));
    session::g_WithHealthIntervention = -1;
  }
  // One line typed in the line window opened by the prescriptions button.
  void addLine(health::Repro_Interventions& w, const char* start, const char* end, const char* milk,
               const char* meat, const char* milkings, const char* recall) {
    rt().click(w.Command0);
    auto& l = rt().form<health::Repro_Prescriptions>();
    const std::pair<int, const char*> numbers[] = {{3, milk}, {4, meat}, {5, milkings}};
    for (auto [i, text] : numbers) rt().typeText(l.TextNb(i), text);
    const std::pair<int, const char*> dates[] = {{2, start}, {3, end}, {4, recall}};
    for (auto [i, text] : dates)
      if (*text) rt().typeText(l.MaskEdBoxDate(i), text);
    rt().click(l.Command1);
    ASSERT_FALSE(rt().isLoaded(health::Repro_Prescriptions::FormName));
  }
};

}  // namespace

TEST_F(ReproIntervention, SavedForTheEventsFemaleAndLinkedIntoTheEvent) {
  rt().event([] { rt().form(health::Repro_Interventions::FormName).Show(); });
  auto& w = rt().form<health::Repro_Interventions>();
  EXPECT_EQ(w.Option1, nullptr);  // no kind options here
  rt().clearText(w.MaskEdBoxDate(0));
  rt().typeText(w.MaskEdBoxDate(0), "10042024");
  addLine(w, "10042024", "14042024", "3", "8", "6", "");
  addLine(w, "09042024", "", "5", "", "2", "20042024");
  ASSERT_EQ(w.Grid1.rows(), 3);
  EXPECT_EQ(w.Grid1.textMatrix(2, 0), "2");

  // The object is required.
  rt().click(w.Command1);
  ASSERT_FALSE(rt().messageBoxes().empty());
  EXPECT_EQ(rt().messageBoxes().back().text, "Veuillez compléter la fiche (Affection - Intervention)");
  EXPECT_FALSE(exists("Sanitaire/Medic.fic"));

  rt().typeText(w.Combo1(1), "Avortement");
  rt().typeText(w.Text(0), "R-15");
  rt().click(w.Command1);
  EXPECT_FALSE(rt().isLoaded(health::Repro_Interventions::FormName));
  EXPECT_EQ(get("Sanitaire/CourMedic.fic"), "71\r\n");
  EXPECT_EQ(get("Sanitaire/CourOrdo.fic"), "42\r\n");
  EXPECT_EQ(get("Sanitaire/CourProvOrdo.fic"), "0\r\n");
  EXPECT_FALSE(exists("Sanitaire/ProvOrdo.fic"));
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "5\r\n");  // no reminder
  const auto m = store::readIntervention(71);
  EXPECT_EQ(m.AnimalKey, 3);
  EXPECT_EQ(base::trim(m.ShownNationalNo), "FR 3333333333");
  EXPECT_EQ(m.InterventionKind, 2);
  EXPECT_EQ(base::trim(m.TreatmentStart) + " " + base::trim(m.TreatmentEnd) + " " + base::trim(m.Recall),
            "09/04/2024 14/04/2024 Oui");
  // The milk withdrawal of line 1 (to 17/04, from its end), longer than line 2's (to 15/04, from
  // the intervention date); the meat's of line 1; the most milkings.
  EXPECT_EQ(base::trim(m.MilkWithdrawalDays) + "/" + base::trim(m.MeatWithdrawalDays) + "/" +
                base::trim(m.MilkingsDiscarded),
            "3/8/6");
  const auto event = store::RecordFile<store::ReproRecord>(store::ReproFile).read(15);
  EXPECT_EQ(event.MedicRecNo, 71);
  EXPECT_EQ(event.OrdoRecNo, 42);
  EXPECT_EQ(session::g_WithHealthIntervention, 0);
  EXPECT_EQ(base::trim(store::readPrescriptionLine(42).PrescriptionNo), "R-15");

  // Its sheet lists the two lines and corrects it as a reproduction intervention.
  session::g_CurMedicRec = 71;
  rt().event([] { rt().form(health::Repro_Interventions_Cons::FormName).Show(); });
  auto& sheet = rt().form<health::Repro_Interventions_Cons>();
  ASSERT_EQ(sheet.Grid1.rows(), 3);
  EXPECT_EQ(sheet.Grid1.textMatrix(1, 0), "41");
  rt().clearText(sheet.TextNb(1));
  rt().typeText(sheet.TextNb(1), "80");
  rt().click(sheet.Command1);
  EXPECT_FALSE(rt().isLoaded(health::Repro_Interventions_Cons::FormName));
  EXPECT_EQ(base::trim(store::readIntervention(71).Cost), "80");
  EXPECT_EQ(store::readIntervention(71).InterventionKind, 2);
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "5\r\n");
}

TEST_F(ReproIntervention, ClosedWithoutSavingLeavesTheEventUnlinked) {
  rt().event([] { rt().form(health::Repro_Interventions::FormName).Show(); });
  auto& w = rt().form<health::Repro_Interventions>();
  addLine(w, "15042024", "", "2", "", "", "");
  EXPECT_EQ(get("Sanitaire/CourProvOrdo.fic"), "1\r\n");
  rt().close(w);
  EXPECT_EQ(get("Sanitaire/CourProvOrdo.fic"), "0\r\n");
  EXPECT_FALSE(exists("Sanitaire/ProvOrdo.fic"));
  EXPECT_FALSE(exists("Sanitaire/Medic.fic"));
  EXPECT_EQ(store::RecordFile<store::ReproRecord>(store::ReproFile).read(15).MedicRecNo, 0);
}
