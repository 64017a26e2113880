// The correction of a saved event, opened on the register's selected event: the event is shown,
// rewritten in place with what the window holds, its own reminders replaced by those of its
// corrected label, and nothing else changes.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "base/convert.h"
#include "forms/forms.h"
#include "repro/repro.h"
#include "repro/repro_saisie.h"
#include "session/herd.h"
#include "session/repro.h"
#include "session/session.h"
#include "store/agenda_records.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "store/repro_records.h"
#include "tests/unit/support/run_time_test.h"
#include "tests/unit/support/test_farm.h"

using forms::rt;

namespace {

class Answers : public forms::Frontend {
 public:
  int messageBox(const forms::MessageBoxRequest& r) override { return r.defaultAnswer(); }
};

store::AgendaRecord reminder(const char* date, std::int16_t source, const char* subject, const char* animal) {
  store::AgendaRecord r;
  r.Date = date;
  r.Module = "Repro";
  r.SourceRecNo = source;
  r.Subject = subject;
  r.Animal = animal;
  return r;
}

class EventCorrection : public RunTimeTest {
 protected:
  EventCorrection() : RunTimeTest({.refDate = "01/04/2005", .frontend = &answers_}) {}
  void SetUp() override {
    RunTimeTest::SetUp();
    for (const char* f : {"Identite", "Sanitaire", "Agendas", "Production", "Propos/Animaux"})
      ASSERT_TRUE(store::makeFolder(f));
    put("Propos/Animaux/PropLait.fic", "280,365,15,250,300,400,305,20\r\n");
    TestFarm farm;
    store::AnimalRecord a = TestFarm::animal("FR", "1000000001", "Belle");
    a.WorkNo = 1;
    a.Sex = "F";
    a.BirthDate = "01/01/2000";
    farm.add(a);
    store::ReproRecord e;
    e.AnimalKey = 1;
    e.ShownNationalNo = "FR 1000000001";
    e.WorkNo = 1;
    e.Name = "Belle";
    e.Lot = "Lot A";
    e.EventKind = 2;
    e.EventLabel = "Insémination";
    e.CalvingRank = 2;
    e.EventDate = "01/03/2005";
    e.CheckDate = "21/03/2005";
    e.DueDate = "06/12/2005";
    e.BullName = "Taureau A";
    e.CalfNo = 7;
    farm.add(e);
    farm.add({reminder("21/03/2005", 1, "Retour", "FR 1000000001"),
              reminder("06/12/2005", 1, "Vêlage", "FR 1000000001"),
              reminder("10/11/2005", 0, "Tarissement", "FR 1000000001")});
  }
  repro::Repro_Saisie_Cons& open() {
    if (!rt().isLoaded("Repro")) rt().start("Repro");
    auto& reg = rt().form<repro::Repro>();
    reg.Grid1.setRow(1);
    rt().form("Repro_Saisie_Cons").Show();
    return rt().form<repro::Repro_Saisie_Cons>();
  }
  static store::AgendaRecord agendaAt(int n) {
    return store::RecordFile<store::AgendaRecord>(store::AgendaPath).read(n);
  }
  Answers answers_;
};

TEST_F(EventCorrection, ACorrectionRewritesTheEventAndReplacesItsReminders) {
  auto& w = open();
  EXPECT_EQ(session::g_CurReproRec, 1);
  EXPECT_EQ(session::g_CurAnimalNo, 1);
  EXPECT_TRUE(w.Option1(2).value());
  EXPECT_EQ(w.Text0(0).text(), "Insémination");
  EXPECT_EQ(w.MaskEdBoxDate(1).text(), "21/03/2005");
  EXPECT_EQ(w.MaskEdBoxDate(2).text(), "06/12/2005");
  EXPECT_EQ(w.Text0(2).text(), "Taureau A");
  EXPECT_EQ(w.TextRg.text(), "2");
  EXPECT_TRUE(rt().isLoaded("Repro_ListeTaureaux"));

  w.RichTextBox(0).setText("Corrigé");
  rt().click(w.Command1(0));
  EXPECT_FALSE(rt().isLoaded("Repro_Saisie_Cons"));
  const auto e = store::RecordFile<store::ReproRecord>(store::ReproFile).read(1);
  EXPECT_EQ(e.RecNo, 1);
  EXPECT_EQ(e.EventKind, 2);
  EXPECT_EQ(e.CalvingRank, 2);
  EXPECT_EQ(e.CalfNo, 7);
  EXPECT_EQ(base::trim(e.Observation), "Corrigé");
  EXPECT_EQ(base::trim(e.DueDate), "06/12/2005");
  EXPECT_EQ(store::readCounter(store::ReproCounter), 1);
  // The event's own reminders are retired, the others stay, and the new ones carry its number.
  EXPECT_EQ(base::trim(agendaAt(1).Module), "@@@");
  EXPECT_EQ(base::trim(agendaAt(2).Module), "@@@");
  EXPECT_EQ(base::trim(agendaAt(3).Module), "Repro");
  EXPECT_EQ(store::readCounter(store::AgendaCounterPath), 5);
  EXPECT_EQ(base::trim(agendaAt(4).Subject), "Retour");
  EXPECT_EQ(agendaAt(4).Date, "21/03/2005");
  EXPECT_EQ(agendaAt(4).SourceRecNo, 1);
  EXPECT_EQ(base::trim(agendaAt(4).Note), "Corrigé");
  EXPECT_EQ(base::trim(agendaAt(5).Subject), "Vêlage");
  EXPECT_EQ(agendaAt(5).Date, "06/12/2005");
}

TEST_F(EventCorrection, ACalvingGetsItsDryingOffReminderAndNothingElse) {
  auto& w = open();
  rt().click(w.Option1(9));
  EXPECT_EQ(w.Text0(0).text(), "Vêlage");
  EXPECT_TRUE(w.TextRg.visible());
  EXPECT_EQ(w.Text0(2).text(), "Taureau A");  // the bull stays
  rt().click(w.Command1(0));
  const auto e = store::RecordFile<store::ReproRecord>(store::ReproFile).read(1);
  EXPECT_EQ(e.EventKind, 9);
  EXPECT_EQ(e.CheckDate, "__/__/____");
  EXPECT_EQ(e.DueDate, "__/__/____");
  EXPECT_EQ(store::readCounter(store::AgendaCounterPath), 4);
  EXPECT_EQ(base::trim(agendaAt(4).Subject), "Tarissement");
  EXPECT_EQ(agendaAt(4).Date, "31/12/2005");
  EXPECT_EQ(agendaAt(4).SourceRecNo, 1);
  EXPECT_FALSE(store::fileExists(store::LactationFile));
}

TEST_F(EventCorrection, WithoutAKindOrADayNothingIsWritten) {
  auto& w = open();
  const auto before = store::readFile(store::ReproFile);
  w.Option1(2).setValue(false);
  rt().click(w.Command1(0));
  ASSERT_FALSE(rt().messageBoxes().empty());
  EXPECT_EQ(rt().messageBoxes().back().text, "Veuillez choisir un Evénement");
  rt().click(w.Option1(5));
  EXPECT_EQ(w.MaskEdBoxDate(1).text(), "__/__/____");  // "Retour" leaves "Voir le" empty
  w.MaskEdBoxDate(0).setText("__/__/____");
  rt().click(w.Command1(0));
  EXPECT_EQ(rt().messageBoxes().back().text, "Veuillez compléter la fiche");
  EXPECT_EQ(store::readFile(store::ReproFile), before);
  EXPECT_EQ(store::readCounter(store::AgendaCounterPath), 3);
}

}  // namespace
