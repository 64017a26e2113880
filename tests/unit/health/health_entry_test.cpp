// The rules of a new or corrected health intervention: posology, treatment end, the summary of
// its lines with its reminders, and what a save and a correction write.
#include <gtest/gtest.h>

#include "base/convert.h"
#include "health/health_entry.h"
#include "store/agenda_records.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "store/health_records.h"
#include "tests/unit/support/temp_root.h"

namespace {

store::OrdoMedicRecord line(const char* start, const char* end, const char* milk,
                            const char* recall = "__/__/____") {
  store::OrdoMedicRecord l;
  l.ProductName = "Oxytétracycline";
  l.TreatmentStart = start;
  l.TreatmentEnd = end;
  l.MilkWithdrawalDays = milk;
  l.RecallDate = recall;
  return l;
}

std::vector<std::string> texts(const std::vector<health::Reminder>& rs) {
  std::vector<std::string> out;
  for (const auto& r : rs) out.push_back(r.subject + " " + r.date);
  return out;
}

}  // namespace

TEST(HealthEntry, PosologyKeepsItsSeparatorsForEmptyFields) {
  store::OrdoMedicRecord l;
  l.DoseQty = " 5 ";
  l.DoseUnit = "ml";
  l.DosePer = "100 kg";
  l.TimesPerDay = "2";
  l.FrequencyMode = 1;
  l.FrequencyDays = "4";
  EXPECT_EQ(health::posologyText(l), "5 ml /100 kg 2 fois/jr ts  4 jrs");
  l.FrequencyMode = 0;
  EXPECT_EQ(health::posologyText(l), "5 ml /100 kg 2 fois/jr pdt  4 jrs");
  EXPECT_EQ(health::posologyText(store::OrdoMedicRecord{}), "  /  fois/jr pdt   jrs");
}

TEST(HealthEntry, TreatmentEndFromStartAndDays) {
  struct Case {
    const char* start;
    const char* days;
    const char* end;  // "" : none
  } cases[] = {
      {"10/03/2024", "5", "15/03/2024"},
      {"28/02/2024", "2", "01/03/2024"},
      {"10/03/2024", "2.5", "12/03/2024"},
      {"10/03/2024", "0", ""},
      {"10/03/2024", "", ""},
      {"__/__/____", "5", ""},
      {"29/02/2023", "3", ""},
      {"31/12/9999", "1", ""},
      {"01/01/2024", "99999999", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " + " + c.days);
    const auto end = health::treatmentEndFrom(c.start, c.days);
    EXPECT_EQ(end.value_or(""), c.end);
  }
}

TEST(HealthEntry, SummaryTakesTheLargestWithdrawalAndEveryTreatedDayOnce) {
  // Line 1 ends last and has the longest milk withdrawal; line 2 carries the recall.
  const auto s = health::summarise("01/03/2024", {line("01/03/2024", "05/03/2024", "3"),
                                                  line("02/03/2024", "04/03/2024", "2", "15/03/2024")});
  EXPECT_EQ(s.start, "01/03/2024");
  EXPECT_EQ(s.end, "05/03/2024");
  EXPECT_EQ(s.recall, "Oui");
  EXPECT_EQ(s.milkDays, "3");
  EXPECT_EQ(s.withdrawalEnd, "08/03/2024");
  EXPECT_EQ(texts(s.reminders), (std::vector<std::string>{"Rappel 15/03/2024", "Traitement 01/03/2024",
                                                          "Traitement 02/03/2024", "Traitement 03/03/2024",
                                                          "Traitement 04/03/2024", "Rémanence 06/03/2024",
                                                          "Rémanence 07/03/2024", "Rémanence 08/03/2024"}));
}

TEST(HealthEntry, SummaryEdgeCases) {
  // An earlier line's longer withdrawal is kept when the last line has none.
  auto s = health::summarise("01/03/2024",
                             {line("01/03/2024", "__/__/____", "3"), line("01/03/2024", "__/__/____", "")});
  EXPECT_EQ(s.milkDays, "3");
  EXPECT_EQ(texts(s.reminders), (std::vector<std::string>{"Rémanence 02/03/2024", "Rémanence 03/03/2024",
                                                          "Rémanence 04/03/2024"}));
  // A start before the intervention makes it start earlier; a withdrawal below one day and a
  // start equal to the end write no reminder; equal largest values keep the first text.
  s = health::summarise("10/04/2024",
                        {line("09/04/2024", "09/04/2024", "0.5"), line("10/04/2024", "__/__/____", "5.0"),
                         line("10/04/2024", "__/__/____", "5")});
  EXPECT_EQ(s.start, "09/04/2024");
  EXPECT_EQ(s.end, "10/04/2024");
  EXPECT_EQ(s.milkDays, "5.0");
  EXPECT_EQ(s.recall, "Non");
  EXPECT_EQ(s.reminders.size(), 5u);
  EXPECT_EQ(s.withdrawalEnd, "15/04/2024");
  s = health::summarise("10/04/2024", {line("10/04/2024", "10/04/2024", "0.5")});
  EXPECT_TRUE(s.reminders.empty());
  EXPECT_EQ(s.withdrawalEnd, "");
  // Without lines: the intervention's date, no recall, nothing to remind.
  s = health::summarise("10/04/2024", {});
  EXPECT_EQ(s.start + s.end + s.recall + s.milkDays, "10/04/202410/04/2024Non");
  EXPECT_TRUE(s.reminders.empty());
}

class HealthEntrySave : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    put("Sanitaire/CourOrdo.fic", "10\r\n");
    put("Sanitaire/CourMedic.fic", "20\r\n");
    put("Agendas/CourAgenda.fic", "30\r\n");
    put("Sanitaire/CourProvOrdo.fic", "2\r\n");
    put("Identite/Etat.fic", "");
    store::RecordFile<store::EtatRecord> etat(store::EtatFile);
    for (std::int16_t n = 1; n <= 2; ++n) {
      store::EtatRecord e;
      e.RecNo = n;
      ASSERT_TRUE(etat.write(n, e));
    }
  }
  std::vector<health::ChosenAnimal> twoCows() {
    health::ChosenAnimal a{1, "FR 1234567890", "0001", "Belle", "0001 Laitières"};
    health::ChosenAnimal none{0, "", "", "", ""};
    health::ChosenAnimal b{2, "FR 5555555555", "0002", "Cerise", "0001 Laitières"};
    return {a, none, b};
  }
  health::InterventionEntry entry() {
    health::InterventionEntry e;
    e.date = "01/03/2024";
    e.affection = "Boiterie";
    e.prescriptionNo = "2024-17";
    e.observation = "Suivi";
    return e;
  }
};

TEST_F(HealthEntrySave, EveryAnimalGetsItsLinesInterventionRemindersAndState) {
  const auto saved = health::saveNewIntervention(
      entry(), twoCows(),
      {line("01/03/2024", "05/03/2024", "3"), line("02/03/2024", "04/03/2024", "2", "15/03/2024")}, true);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.interventions, (std::vector<std::int32_t>{21, 22}));
  EXPECT_EQ(saved.lastLineNo, 14);
  EXPECT_EQ(get("Sanitaire/CourOrdo.fic"), "14\r\n");
  EXPECT_EQ(get("Sanitaire/CourMedic.fic"), "22\r\n");
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "46\r\n");
  EXPECT_EQ(get("Sanitaire/CourProvOrdo.fic"), "0\r\n");
  const auto m = store::readIntervention(22);
  EXPECT_EQ(m.AnimalKey, 2);
  EXPECT_EQ(m.WorkNo, 2);
  EXPECT_EQ(base::trim(m.MilkWithdrawalDays), "3");
  EXPECT_EQ(base::trim(m.TreatmentEnd), "05/03/2024");
  const auto agenda = store::RecordFile<store::AgendaRecord>(store::AgendaPath).readAll(46);
  EXPECT_EQ(agenda[45].SourceRecNo, 22);
  EXPECT_EQ(base::trim(agenda[45].Subject), "Rémanence");
  EXPECT_EQ(base::trim(agenda[38].Animal), "FR 5555555555");
  EXPECT_EQ(base::trim(agenda[30].Note), "Suivi");
  for (int n : {1, 2}) {
    const auto state = store::RecordFile<store::EtatRecord>(store::EtatFile).read(n);
    EXPECT_EQ(base::trim(state.MilkWithdrawalEnd), "08/03/2024");
    EXPECT_EQ(base::trim(state.HealthSubject), "Boiterie");
  }
  const auto l = store::readPrescriptionLine(13);
  EXPECT_EQ(l.RecNo, 13);
  EXPECT_EQ(base::trim(l.PrescriptionNo), "2024-17");
}

TEST_F(HealthEntrySave, MastitisWithoutLinesAndTheReproductionSide) {
  auto e = entry();
  e.mastitis = true;
  e.affection = "Mammite";
  ASSERT_TRUE(health::saveNewIntervention(e, twoCows(), {}, true).ok());
  EXPECT_EQ(store::readIntervention(21).InterventionKind, 0);
  EXPECT_EQ(base::trim(store::readIntervention(21).Recall), "Non");
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "30\r\n");
  EXPECT_EQ(get("Sanitaire/CourOrdo.fic"), "10\r\n");
  EXPECT_EQ(base::trim(store::RecordFile<store::EtatRecord>(store::EtatFile).read(1).MilkWithdrawalEnd),
            "00/00/0000");
  // A reproduction intervention: kind 2, no reminder, no state, the largest withdrawals.
  auto r = entry();
  r.kind = 2;
  r.date = "10/04/2024";
  auto l1 = line("10/04/2024", "14/04/2024", "3");
  l1.MeatWithdrawalDays = "8";
  l1.MilkingsDiscarded = "6";
  auto l2 = line("09/04/2024", "__/__/____", "5", "20/04/2024");
  l2.MilkingsDiscarded = "2";
  const auto saved = health::saveNewIntervention(r, {twoCows()[0]}, {l1, l2}, false);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.lastLineNo, 12);
  const auto m = store::readIntervention(23);
  EXPECT_EQ(base::trim(m.TreatmentStart) + base::trim(m.TreatmentEnd), "09/04/202414/04/2024");
  EXPECT_EQ(base::trim(m.MilkWithdrawalDays) + "/" + base::trim(m.MeatWithdrawalDays) + "/" +
                base::trim(m.MilkingsDiscarded),
            "5/8/6");
  EXPECT_EQ(m.InterventionKind, 2);
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "30\r\n");
}

TEST_F(HealthEntrySave, NumbersPastSixteenBitsAreRefusedBeforeAnyWrite) {
  put("Sanitaire/CourOrdo.fic", "32766\r\n");
  const auto saved =
      health::saveNewIntervention(entry(), twoCows(), {line("01/03/2024", "__/__/____", "")}, true);
  EXPECT_FALSE(saved.ok());
  EXPECT_TRUE(saved.failure.full());
  EXPECT_EQ(saved.failure.file(), "Sanitaire/OrdoMedic.fic");
  EXPECT_FALSE(exists("Sanitaire/Medic.fic"));
  EXPECT_FALSE(exists("Sanitaire/OrdoMedic.fic"));
  EXPECT_EQ(get("Sanitaire/CourMedic.fic"), "20\r\n");
}

TEST_F(HealthEntrySave, ACorrectionRetiresItsOwnRemindersOnly) {
  const std::vector<store::OrdoMedicRecord> lines{line("01/03/2024", "05/03/2024", "3"),
                                                  line("02/03/2024", "04/03/2024", "2", "15/03/2024")};
  ASSERT_TRUE(health::saveNewIntervention(entry(), twoCows(), lines, true).ok());
  const store::MedicRecord stored = store::readIntervention(22);
  auto e = entry();
  e.observation = "Revu";
  ASSERT_TRUE(health::correctIntervention(22, stored, e, lines, true).ok());
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "54\r\n");
  const auto agenda = store::RecordFile<store::AgendaRecord>(store::AgendaPath).readAll(54);
  for (int i = 30; i < 38; ++i)
    EXPECT_EQ(base::trim(agenda[static_cast<std::size_t>(i)].Module), "Sanitaire");
  for (int i = 38; i < 46; ++i) EXPECT_EQ(base::trim(agenda[static_cast<std::size_t>(i)].Module), "@@@");
  for (int i = 46; i < 54; ++i) {
    EXPECT_EQ(agenda[static_cast<std::size_t>(i)].SourceRecNo, 22);
    EXPECT_EQ(base::trim(agenda[static_cast<std::size_t>(i)].Note), "Revu");
  }
  const auto m = store::readIntervention(22);
  EXPECT_EQ(m.AnimalKey, 2);
  EXPECT_EQ(base::trim(m.ShownNationalNo), "FR 5555555555");
  EXPECT_EQ(base::trim(m.Observation), "Revu");
}
