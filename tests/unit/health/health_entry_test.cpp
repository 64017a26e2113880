// The rules of a new or corrected health intervention: posology, treatment end, the summary of
// its lines with its reminders, and what a save and a correction write.
#include <gtest/gtest.h>

#include "base/convert.h"
#include "health/health_entry.h"
#include "store/agenda_records.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "store/health_records.h"
#include "tests/unit/support/whole_saves.h"
#include "tests/unit/support/temp_root.h"
#include "tests/unit/support/test_farm.h"

namespace {

// Builds a prescription line for the tests. "__/__/____" is a date box left blank, so by default
// the line has no recall; fields not set here, such as the meat withdrawal, keep the record's
// defaults until a test fills them.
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
  // An empty line still gives every separator, so the spaces pile up: two before the slash, two
  // after it and three before "jrs".
  EXPECT_EQ(health::posologyText(store::OrdoMedicRecord{}), "  /  fois/jr pdt   jrs");
}

TEST(HealthEntry, TreatmentEndFromStartAndDays) {
  // The end is the start plus the whole days, so 2.5 days from the 10th end on the 12th, and
  // 28/02/2024 plus 2 crosses the leap day to 01/03. No end comes back for zero or empty days, a
  // blank start, a day that does not exist such as 29/02/2023, or a result past 31/12/9999.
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

TEST(HealthEntry, SummaryTakesTheLongestWithdrawalAndEveryTreatedDayOnce) {
  // Line 1 ends last and has the longest milk withdrawal; line 2 carries the recall.
  const auto s = health::summarise("01/03/2024", {line("01/03/2024", "05/03/2024", "3"),
                                                  line("02/03/2024", "04/03/2024", "2", "15/03/2024")});
  EXPECT_EQ(s.start, "01/03/2024");
  EXPECT_EQ(s.end, "05/03/2024");
  EXPECT_EQ(s.recall, "Oui");
  EXPECT_EQ(s.milkDays, "3");
  EXPECT_EQ(s.withdrawalEnd, "08/03/2024");
  EXPECT_EQ(texts(s.reminders), (std::vector<std::string>{
                                    "Rappel 15/03/2024", "Traitement 01/03/2024", "Traitement 02/03/2024",
                                    "Traitement 03/03/2024", "Traitement 04/03/2024", "Rémanence 05/03/2024",
                                    "Rémanence 06/03/2024", "Rémanence 07/03/2024", "Rémanence 08/03/2024"}));
}

// The days an intervention marks in the planner: with a milk withdrawal, every day from its first
// treatment day to the last day a line withholds the milk (a line counts from its end, else from
// the intervention date), the days a line is given as treatment days and the others as
// withdrawal days; the figures are those of the line that withholds longest.
TEST(HealthEntry, EveryDayFromTheFirstTreatmentToTheLastWithdrawalIsMarked) {
  struct Line {
    const char* start;
    const char* end;
    const char* milk;
    const char* meat;
  };
  // The figure comes from the line that withholds longest, not from the largest number. In the
  // first case the spray gives 23 + 3 = 26/03 and the injection 20 + 5 = 25/03, so milk is "3";
  // for meat the spray gives 30/03 and the injection 01/04, so meat is "12". Only when two lines
  // end together does the larger number win, as with 03 + 2 and 01 + 4, both 05/03.
  struct Case {
    const char* what;
    const char* date;
    std::vector<Line> lines;
    const char* days;  // T: a treatment day, W: a withdrawal day (day/month)
    // Empty when no line has a milk withdrawal of at least one day: "0.5" and "-1" count as none,
    // and a line without an end date then marks no day at all.
    const char* end;   // the last withdrawal day
    const char* milk;  // the figures of the intervention
    const char* meat;
  } cases[] = {
      {"a spray for 3 days and a one-day injection withholding longer from the intervention",
       "20/03/2024",
       {{"20/03/2024", "23/03/2024", "3", "7"}, {"20/03/2024", "__/__/____", "5", "12"}},
       "T20/03 T21/03 T22/03 W23/03 W24/03 W25/03 W26/03",
       "26/03/2024",
       "3",
       "12"},
      {"one line: its end day is withheld too",
       "01/03/2024",
       {{"01/03/2024", "04/03/2024", "2", ""}},
       "T01/03 T02/03 T03/03 W04/03 W05/03 W06/03",
       "06/03/2024",
       "2",
       ""},
      {"a one-day injection: its day is a treatment day",
       "20/03/2024",
       {{"20/03/2024", "__/__/____", "5", ""}},
       "T20/03 W21/03 W22/03 W23/03 W24/03 W25/03",
       "25/03/2024",
       "5",
       ""},
      {"the days between two courses are marked",
       "01/03/2024",
       {{"01/03/2024", "03/03/2024", "1", ""}, {"08/03/2024", "10/03/2024", "2", ""}},
       "T01/03 T02/03 T08/03 T09/03 W03/03 W04/03 W05/03 W06/03 W07/03 W10/03 W11/03 W12/03",
       "12/03/2024",
       "2",
       ""},
      {"a line ending later without a withdrawal keeps the milk withheld to its end",
       "01/03/2024",
       {{"01/03/2024", "06/03/2024", "0", "2"}, {"01/03/2024", "__/__/____", "2", "1"}},
       "T01/03 T02/03 T03/03 T04/03 T05/03 W06/03",
       "06/03/2024",
       "0",
       "2"},
      {"two lines ending their withdrawal together: the larger figure",
       "01/03/2024",
       {{"01/03/2024", "03/03/2024", "2", ""}, {"01/03/2024", "__/__/____", "4", ""}},
       "T01/03 T02/03 W03/03 W04/03 W05/03",
       "05/03/2024",
       "4",
       ""},
      {"a half day counts whole days",
       "01/03/2024",
       {{"01/03/2024", "03/03/2024", "2.5", ""}},
       "T01/03 T02/03 W03/03 W04/03 W05/03",
       "05/03/2024",
       "2.5",
       ""},
      {"without a milk withdrawal the treatment days alone",
       "01/03/2024",
       {{"01/03/2024", "04/03/2024", "", "30"}, {"06/03/2024", "__/__/____", "0.5", ""}},
       "T01/03 T02/03 T03/03",
       "",
       "",
       "30"},
      {"a withdrawal of -1 day withholds nothing",
       "01/03/2024",
       {{"01/03/2024", "03/03/2024", "-1", ""}},
       "T01/03 T02/03",
       "",
       "",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<store::OrdoMedicRecord> lines;
    for (const auto& l : c.lines) {
      lines.push_back(line(l.start, l.end, l.milk));
      lines.back().MeatWithdrawalDays = l.meat;
    }
    const auto s = health::summarise(c.date, lines);
    std::string days;
    for (const auto& r : s.reminders) {
      if (!days.empty()) days += ' ';
      days += (r.subject == "Traitement" ? "T" : r.subject == "Rémanence" ? "W" : "?") + r.date.substr(0, 5);
    }
    EXPECT_EQ(days, c.days);
    EXPECT_EQ(s.withdrawalEnd, c.end);
    EXPECT_EQ(s.milkDays, c.milk);
    EXPECT_EQ(s.meatDays, c.meat);
  }
}

TEST(HealthEntry, SummaryEdgeCases) {
  // An earlier line's longer withdrawal is kept when the last line has none.
  auto s = health::summarise("01/03/2024",
                             {line("01/03/2024", "__/__/____", "3"), line("01/03/2024", "__/__/____", "")});
  EXPECT_EQ(s.milkDays, "3");
  EXPECT_EQ(texts(s.reminders), (std::vector<std::string>{"Traitement 01/03/2024", "Rémanence 02/03/2024",
                                                          "Rémanence 03/03/2024", "Rémanence 04/03/2024"}));
  // A start before the intervention makes it start earlier and is its first treatment day; a
  // withdrawal below one day counts as none; equal figures keep the first text.
  s = health::summarise("10/04/2024",
                        {line("09/04/2024", "09/04/2024", "0.5"), line("10/04/2024", "__/__/____", "5.0"),
                         line("10/04/2024", "__/__/____", "5")});
  EXPECT_EQ(s.start, "09/04/2024");
  EXPECT_EQ(s.end, "10/04/2024");
  EXPECT_EQ(s.milkDays, "5.0");
  EXPECT_EQ(s.recall, "Non");
  // One reminder a day from the 9th to the 15th: two treatment days, then five of withdrawal, as
  // 10/04 plus 5 is 15/04.
  EXPECT_EQ(s.reminders.size(), 7u);
  EXPECT_EQ(s.withdrawalEnd, "15/04/2024");
  // A treatment that ends on its start day has no day before its end, and half a day of withdrawal
  // counts as none, so nothing is marked.
  s = health::summarise("10/04/2024", {line("10/04/2024", "10/04/2024", "0.5")});
  EXPECT_TRUE(s.reminders.empty());
  EXPECT_EQ(s.withdrawalEnd, "");
  // Without lines: the intervention's date, no recall, nothing to remind.
  s = health::summarise("10/04/2024", {});
  EXPECT_EQ(s.start + s.end + s.recall + s.milkDays, "10/04/202410/04/2024Non");
  EXPECT_TRUE(s.reminders.empty());
}

// Saves against a temporary data folder whose counters hold the last number given out: 10 for
// lines, 20 for interventions, 30 for the agenda. The next save continues from there, and the
// different tens show at once which counter a number came from.
class HealthEntrySave : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    put("Sanitaire/CourOrdo.fic", "10\r\n");
    put("Sanitaire/CourMedic.fic", "20\r\n");
    put("Agendas/CourAgenda.fic", "30\r\n");
    put("Sanitaire/CourProvOrdo.fic", "2\r\n");
    put("Identite/Etat.fic", "");
    TestFarm farm;
    farm.add({store::EtatRecord{}, store::EtatRecord{}});  // the states of animals 1 and 2
  }
  std::vector<health::ChosenAnimal> twoCows() {
    health::ChosenAnimal a{1, "FR 1234567890", "0001", "Belle", "0001 Laitières"};
    // A choice with key 0 stands for no animal; the save has to pass over it, which is why two
    // interventions are expected from three entries.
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
  // Each of the two cows gets its own copy of everything: 2 x 2 lines take the line counter from
  // 10 to 14, two interventions take theirs from 20 to 22, and 2 x 9 reminders take the agenda
  // from 30 to 48.
  const auto saved = whole::saveNewIntervention(
      entry(), twoCows(),
      {line("01/03/2024", "05/03/2024", "3"), line("02/03/2024", "04/03/2024", "2", "15/03/2024")}, true);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.interventions, (std::vector<std::int32_t>{21, 22}));
  EXPECT_EQ(saved.lastLineNo, 14);
  EXPECT_EQ(get("Sanitaire/CourOrdo.fic"), "14\r\n");
  EXPECT_EQ(get("Sanitaire/CourMedic.fic"), "22\r\n");
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "48\r\n");
  EXPECT_EQ(get("Sanitaire/CourProvOrdo.fic"), "0\r\n");
  const auto m = store::readIntervention(22);
  EXPECT_EQ(m.AnimalKey, 2);
  EXPECT_EQ(m.WorkNo, 2);
  EXPECT_EQ(base::trim(m.MilkWithdrawalDays), "3");
  EXPECT_EQ(base::trim(m.TreatmentEnd), "05/03/2024");
  const auto agenda = store::RecordFile<store::AgendaRecord>(store::AgendaPath).readAll(48);
  // readAll() gives a list from 0 while records count from 1: agenda[47] is record 48, the second
  // cow's last reminder. The first cow has records 31 to 39, so the animal changes between
  // agenda[38] and agenda[39].
  EXPECT_EQ(agenda[47].SourceRecNo, 22);
  EXPECT_EQ(base::trim(agenda[47].Subject), "Rémanence");
  EXPECT_EQ(base::trim(agenda[47].Date), "08/03/2024");
  EXPECT_EQ(base::trim(agenda[38].Animal), "FR 1234567890");
  EXPECT_EQ(base::trim(agenda[39].Animal), "FR 5555555555");
  EXPECT_EQ(base::trim(agenda[30].Note), "Suivi");
  // The state's record number is the animal's key. Both states take the last withdrawal day from
  // the summary and the affection from the entry.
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
  // Both cows get an intervention, 21 and 22, but without lines nothing is withheld: no reminder
  // and no line is numbered, and the state's withdrawal end holds a date of zeros.
  ASSERT_TRUE(whole::saveNewIntervention(e, twoCows(), {}, true).ok());
  EXPECT_EQ(store::readIntervention(21).InterventionKind, 0);
  EXPECT_EQ(base::trim(store::readIntervention(21).Recall), "Non");
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "30\r\n");
  EXPECT_EQ(get("Sanitaire/CourOrdo.fic"), "10\r\n");
  EXPECT_EQ(base::trim(store::RecordFile<store::EtatRecord>(store::EtatFile).read(1).MilkWithdrawalEnd),
            "00/00/0000");
  // A reproduction intervention: kind 2, no reminder, no state, the withdrawals of the lines that
  // withhold longest (line 1 from its end, line 2 from the intervention date), the most milkings.
  auto r = entry();
  r.kind = 2;
  r.date = "10/04/2024";
  auto l1 = line("10/04/2024", "14/04/2024", "3");
  l1.MeatWithdrawalDays = "8";
  l1.MilkingsDiscarded = "6";
  auto l2 = line("09/04/2024", "__/__/____", "5", "20/04/2024");
  l2.MilkingsDiscarded = "2";
  const auto saved = whole::saveNewIntervention(r, {twoCows()[0]}, {l1, l2}, false);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.lastLineNo, 12);
  const auto m = store::readIntervention(23);
  EXPECT_EQ(base::trim(m.TreatmentStart) + base::trim(m.TreatmentEnd), "09/04/202414/04/2024");
  EXPECT_EQ(base::trim(m.MilkWithdrawalDays) + "/" + base::trim(m.MeatWithdrawalDays) + "/" +
                base::trim(m.MilkingsDiscarded),
            "3/8/6");
  EXPECT_EQ(m.InterventionKind, 2);
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "30\r\n");
}

TEST_F(HealthEntrySave, NumbersPastSixteenBitsAreRefusedBeforeAnyWrite) {
  // The highest signed 16-bit number is 32767. One line for each of two cows would need 32767 and
  // 32768, so the second does not fit.
  put("Sanitaire/CourOrdo.fic", "32766\r\n");
  const auto saved =
      whole::saveNewIntervention(entry(), twoCows(), {line("01/03/2024", "__/__/____", "")}, true);
  EXPECT_FALSE(saved.ok());
  EXPECT_TRUE(saved.failure.full());
  EXPECT_EQ(saved.failure.file(), "Sanitaire/OrdoMedic.fic");
  // Neither record file exists and the intervention counter is still 20: the room for the numbers
  // is checked before the first write, so nothing is left half saved.
  EXPECT_FALSE(exists("Sanitaire/Medic.fic"));
  EXPECT_FALSE(exists("Sanitaire/OrdoMedic.fic"));
  EXPECT_EQ(get("Sanitaire/CourMedic.fic"), "20\r\n");
}

TEST_F(HealthEntrySave, ACorrectionRetiresItsOwnRemindersOnly) {
  const std::vector<store::OrdoMedicRecord> lines{line("01/03/2024", "05/03/2024", "3"),
                                                  line("02/03/2024", "04/03/2024", "2", "15/03/2024")};
  ASSERT_TRUE(whole::saveNewIntervention(entry(), twoCows(), lines, true).ok());
  const store::MedicRecord stored = store::readIntervention(22);
  auto e = entry();
  e.observation = "Revu";
  store::clearFault();
  ASSERT_TRUE(whole::correctIntervention(22, stored, e, lines, true).ok());
  // The intervention, the reminders retired and appended, their counter and the animal's state:
  // their old bytes go to the journal in one write.
  EXPECT_EQ(store::operationCounts().journalWrites, 1);
  // The nine reminders of intervention 22 are not rewritten in place: nine new ones are appended,
  // 48 + 9 = 57.
  EXPECT_EQ(get("Agendas/CourAgenda.fic"), "57\r\n");
  const auto agenda = store::RecordFile<store::AgendaRecord>(store::AgendaPath).readAll(57);
  for (int i = 30; i < 39; ++i)
    EXPECT_EQ(base::trim(agenda[static_cast<std::size_t>(i)].Module), "Sanitaire");
  // Records 40 to 48 are the old reminders of 22. They stay in the file, marked "@@@" in Module,
  // so the other records keep their numbers.
  for (int i = 39; i < 48; ++i) EXPECT_EQ(base::trim(agenda[static_cast<std::size_t>(i)].Module), "@@@");
  for (int i = 48; i < 57; ++i) {
    EXPECT_EQ(agenda[static_cast<std::size_t>(i)].SourceRecNo, 22);
    EXPECT_EQ(base::trim(agenda[static_cast<std::size_t>(i)].Note), "Revu");
  }
  const auto m = store::readIntervention(22);
  // The entry names no animal: the key and the national number have to survive from the stored
  // intervention.
  EXPECT_EQ(m.AnimalKey, 2);
  EXPECT_EQ(base::trim(m.ShownNationalNo), "FR 5555555555");
  EXPECT_EQ(base::trim(m.Observation), "Revu");
}
