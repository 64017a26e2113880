// The health register's rules: treatments in progress, sort keys, the deletion of one
// intervention and the prescription lines joined to an intervention.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "base/convert.h"
#include "base/date_keys.h"
#include "forms/forms.h"
#include "health/health_register.h"
#include "health/sanitaire.h"
#include "health/sanitaire_carnet.h"
#include "health/withdrawal.h"
#include "session/session.h"
#include "store/agenda_records.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "store/records.h"
#include "tests/unit/support/whole_saves.h"
#include "tests/unit/support/slot_peek.h"
#include "tests/unit/support/window_test.h"
#include "tests/unit/support/test_farm.h"

using namespace forms;

namespace {

store::MedicRecord intervention(std::int16_t recNo, std::int16_t animal, const char* object, const char* date,
                                const char* start, const char* end) {
  store::MedicRecord r;
  r.RecNo = recNo;
  r.AnimalKey = animal;
  r.ShownNationalNo = "FR 100000000" + std::to_string(animal);
  r.Affection = object;
  r.InterventionDate = date;
  r.TreatmentStart = start;
  r.TreatmentEnd = end;
  return r;
}

class HealthRegister : public WindowTest {
 protected:
  TestFarm farm_;
};

TEST_F(HealthRegister, TreatmentsInProgressHoldTheReferenceDateNewestFirst) {
  auto deleted = intervention(4, 4, "Boiterie", "01/03/2024", "01/03/2024", "31/03/2024");
  deleted.ShownNationalNo = "@@@";
  farm_.add({intervention(1, 1, "Mammite", "10/03/2024", "10/03/2024", "15/03/2024"),          // ends today
             intervention(2, 2, "Diarrhée", "01/03/2024", "01/03/2024", "14/03/2024"),         // ended
             intervention(3, 3, "Vaccin", "15/03/2024", "15/03/2024", "15/03/2024"),           // today only
             deleted, intervention(5, 5, "Rappel", "16/03/2024", "16/03/2024", "20/03/2024"),  // not begun
             intervention(6, 6, "Parage", "__/__/____", "__/__/____", "__/__/____")});
  EXPECT_EQ(health::interventionsInProgress(store::readInterventions(), "15/03/2024"),
            (std::vector<std::int32_t>{1, 3}));

  rt().event([] { rt().form(health::Sanitaire::FormName).Show(); });
  auto& w = rt().form<health::Sanitaire>();
  ASSERT_EQ(w.Grid1.rows(), 6);  // the register: five listed interventions
  w.RechargeEnCours();
  ASSERT_EQ(w.Grid1.rows(), 3);
  EXPECT_EQ(w.Grid1.textMatrix(1, 0), "3");
  EXPECT_EQ(w.Grid1.textMatrix(2, 0), "1");
  EXPECT_EQ(w.Grid1.textMatrix(0, health::RegisterObject), "Objet");
  EXPECT_EQ(w.Grid1.cellBack(1, health::RegisterLot), forms::RGB(255, 255, 225));
  EXPECT_EQ(w.List0.listCount(), 2);

  // Nothing in progress: the titles and one empty row.
  session::g_RefDate = "01/01/2020";
  w.RechargeEnCours();
  EXPECT_EQ(w.Grid1.rows(), 2);
  EXPECT_EQ(w.Grid1.textMatrix(1, 0), "");
}

// The register sorted on its intervention date, up, down and up again, each time from the rows as
// the load or the last sort left them: equal dates keep the rows' order, rows without a date stay
// last both ways, a deleted intervention is never listed, and every cell reads as its record's.
TEST_F(HealthRegister, DateSortKeepsTiesInRowOrderAndRowsWithoutDateLast) {
  auto on = [](std::int16_t recNo, const char* date) {
    return intervention(recNo, recNo, "Mammite", date, "", "");
  };
  auto deleted = on(6, "01/01/2020");
  deleted.ShownNationalNo = "@@@";
  farm_.add({on(1, "10/03/2024"), on(2, ""), on(3, "29/02/2024"), on(4, "10/03/2024"),
             on(5, "1O/03/2024"),  // a letter O for a zero
             deleted, on(7, "00/01/2024"), on(8, "05/01/2023"), on(9, "31/12/2023"),
             on(10, " 5/01/2024")});  // too short for a date key: an empty key, first
  rt().event([] { rt().form(health::Sanitaire::FormName).Show(); });
  auto& w = rt().form<health::Sanitaire>();
  const auto records = store::readInterventions();
  auto rowsOf = [&w] {
    std::vector<int> out;
    for (int r = 1; r < w.Grid1.rows(); ++r) out.push_back(base::valAs<int>(w.Grid1.textMatrix(r, 0)));
    return out;
  };
  ASSERT_EQ(rowsOf(), (std::vector<int>{10, 9, 8, 7, 5, 4, 3, 2, 1}));

  w.ColonneChoisie = health::RegisterInterventionDate;
  const struct {
    bool descending;
    std::vector<int> rows;
  } sorts[] = {
      {false, {10, 8, 9, 3, 4, 1, 5, 7, 2}},
      {true, {5, 1, 4, 3, 9, 8, 10, 7, 2}},
      {false, {10, 8, 9, 3, 1, 4, 5, 7, 2}},
  };
  for (const auto& sort : sorts) {
    if (sort.descending)
      w.MenuFlotTriMoins_Click();
    else
      w.MenuFlotTriPlus_Click();
    ASSERT_EQ(rowsOf(), sort.rows) << sort.descending;
    for (int r = 1; r < w.Grid1.rows(); ++r) {
      const auto& record = records[static_cast<std::size_t>(sort.rows[static_cast<std::size_t>(r - 1)] - 1)];
      for (int c = 0; c < health::RegisterCols; ++c)
        EXPECT_EQ(w.Grid1.textMatrix(r, c), health::registerCell(record, c, false)) << r << " " << c;
      EXPECT_EQ(w.Grid1.cellBack(r, health::RegisterName) == forms::RGB(255, 255, 225), r % 2 == 1) << r;
    }
  }
  ASSERT_EQ(w.List1.listCount(), 9);
  EXPECT_EQ(w.List1.list(0), "");
  EXPECT_EQ(w.List1.list(3), "20240229");
  EXPECT_EQ(w.List1.itemData(6), 5);

  // The chosen cell of a double click, then a sort: the same rows.
  w.Grid1.setRow(2);
  w.Grid1.setCol(health::RegisterInterventionDate);
  w.Grid1_DblClick();
  w.MenuFlotTriMoins_Click();
  EXPECT_EQ(rowsOf(), (std::vector<int>{5, 4, 1, 3, 9, 8, 10, 7, 2}));

  // Rows written by another hand (a search keeping two of them) are the rows sorted.
  w.Grid1.clear();
  w.Grid1.setRows(3);
  health::fillRegisterRow(w.Grid1, 1, records[2], false);
  health::fillRegisterRow(w.Grid1, 2, records[8], false);
  w.MenuFlotTriPlus_Click();
  EXPECT_EQ(rowsOf(), (std::vector<int>{9, 3}));
  w.MenuFlotTriMoins_Click();
  EXPECT_EQ(rowsOf(), (std::vector<int>{3, 9}));
}

// The sorts and searches of the register read the intervention file as its load read it while it
// is unchanged on disk: a record changed since is seen by the next sort or search, even when its
// write left the file's size and time as they were (a write in the same tick of the clock).
TEST_F(HealthRegister, ASortOrSearchAfterAnInterventionChangedOnDiskShowsTheChange) {
  farm_.add({intervention(1, 1, "Mammite", "10/03/2024", "", ""),
             intervention(2, 2, "Boiterie", "01/02/2024", "", ""),
             intervention(3, 3, "Vaccin", "05/03/2024", "", "")});
  const auto path = store::pathOf(store::InterventionsFile);
  const auto rowsOf = [](const forms::FlexGrid& g) {
    std::vector<std::string> out;
    for (int r = 1; r < g.rows(); ++r) out.push_back(g.textMatrix(r, health::RegisterRecNo));
    return out;
  };
  const auto change = [&](std::int32_t recNo, const char* date, std::filesystem::file_time_type time) {
    store::RecordFile<store::MedicRecord> f(store::InterventionsFile);
    store::MedicRecord r = f.read(recNo);
    r.InterventionDate = date;
    ASSERT_TRUE(committedWrite(f, recNo, r));
    std::filesystem::last_write_time(path, time);
  };
  const auto now = [] { return std::filesystem::file_time_type::clock::now(); };
  const struct {
    const char* name;
    std::filesystem::file_time_type loaded;  // the file's time when the register is loaded
    bool sameTick;                           // the changes keep that time
  } cases[] = {{"loaded an hour after it was written, changed now", now() - std::chrono::hours(1), false},
               {"changed in the same tick as the load", now(), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    change(1, "10/03/2024", c.loaded);
    change(2, "01/02/2024", c.loaded);
    rt().event([] { rt().form(health::Sanitaire::FormName).Show(); });
    auto& w = rt().form<health::Sanitaire>();
    w.Recharge();
    w.ColonneChoisie = health::RegisterInterventionDate;
    w.MenuFlotTriPlus_Click();
    ASSERT_EQ(rowsOf(w.Grid1), (std::vector<std::string>{"2", "3", "1"}));

    // Intervention 1 moves to January, the file keeping its size and (same tick) its time.
    change(1, "15/01/2024", c.sameTick ? c.loaded : now());
    w.MenuFlotTriPlus_Click();
    EXPECT_EQ(rowsOf(w.Grid1), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(w.Grid1.textMatrix(1, health::RegisterInterventionDate), "15/01/2024");

    // Intervention 2 moves to April: a search of the period from March finds it.
    change(2, "02/04/2024", c.sameTick ? c.loaded : now());
    w.MaskEdBoxDate(0).setText("01/03/2024");
    w.MaskEdBoxDate(1).setText("30/04/2024");
    w.CommandChercher_Click(8);
    EXPECT_EQ(rowsOf(w.Grid1), (std::vector<std::string>{"3", "2"}));
    EXPECT_EQ(w.Grid1.textMatrix(2, health::RegisterInterventionDate), "02/04/2024");
    w.Unload();
  }
}

TEST(HealthRegisterKeys, DatesSortByKeyAndRowsWithoutDateStayLast) {
  auto r = intervention(1, 7, "Mammite", "25/12/2024", "__/__/____", " 03/01/2025 ");
  r.WorkNo = 105;
  r.Practitioner = "Dr Martin";
  struct Case {
    int col;
    std::string text;
    bool absent;
  };
  const Case cases[] = {
      {health::RegisterInterventionDate, "20241225", false},
      {health::RegisterTreatmentStart, "", true},
      {health::RegisterTreatmentEnd, "20250103", false},
      {health::RegisterWorkNo, "105", false},
      {health::RegisterObject, "Mammite", false},
      {health::RegisterPractitioner, "Dr Martin", false},
      {health::RegisterAnalysed, "Non", false},
  };
  for (const auto& c : cases) {
    const auto key = health::registerSortKey(r, c.col);
    EXPECT_EQ(key.text, c.text) << c.col;
    EXPECT_EQ(key.absent, c.absent) << c.col;
  }
  r.InterventionDate = "00/12/2024";  // a day of 0 is no date
  EXPECT_TRUE(health::registerSortKey(r, health::RegisterInterventionDate).absent);
  EXPECT_EQ(health::registerCell(r, health::RegisterWorkNo, true), "0105");
  EXPECT_EQ(health::registerCell(r, health::RegisterWorkNo, false), "105");
  r.PrescriptionNo = "  12B";
  EXPECT_EQ(health::registerCell(r, health::RegisterPrescribed, false), "Oui");
  r.PrescriptionNo = "B12";
  EXPECT_EQ(health::registerCell(r, health::RegisterPrescribed, false), "Non");
}

// A date column's key read from the slot follows the plain rule over awkward dates: no date when
// the text's number reads 0 or less, else the date key of the trimmed text. Other columns sort by
// the record's cell, and a deleted intervention has no key.
TEST(HealthRegisterKeys, KeysFromTheSlotFollowThePlainRule) {
  const char* dates[] = {"10/03/2024", "29/02/2024", "00/03/2024", "0/03/2024",  "",
                         "  ",         "__/__/____", "1O/03/2024", "5/1/2024",   " 5/01/2024",
                         "-1/03/2024", "+7/03/2024", "07.5/03/24", "05/03/2024", "31/12/1999",
                         "1é/03/2024", "99/99/9999", "00",         "01/"};
  for (const char* date : dates) {
    auto r = intervention(3, 3, "Boiterie", date, date, "");
    const store::SlotBytes kept = store::slotOf(r);
    const store::Slot slot = kept.slot();
    const std::string trimmed = base::trim(store::decode<store::MedicRecord>(slot).InterventionDate);
    for (const int col : {health::RegisterInterventionDate, health::RegisterTreatmentStart}) {
      const auto key = health::registerSortKeyOfSlot(slot, col);
      ASSERT_TRUE(key) << date;
      EXPECT_EQ(key->absent, base::val(trimmed) <= 0) << date;
      EXPECT_EQ(key->text, key->absent ? "" : base::dateKey(trimmed)) << date;
    }
    EXPECT_EQ(health::registerSortKeyOfSlot(slot, health::RegisterObject)->text, "Boiterie");
    r.ShownNationalNo = "@@@";
    EXPECT_FALSE(health::registerSortKeyOfSlot(store::slotOf(r).slot(), health::RegisterInterventionDate))
        << date;
  }
}

TEST_F(HealthRegister, DeletionBlanksTheRecordItsRemindersAndTheStateThatNamesIt) {
  auto a = intervention(1, 1, "Mammite", "10/03/2024", "08/03/2024", "12/03/2024");
  auto b = intervention(2, 2, "Mammite", "10/03/2024", "08/03/2024", "12/03/2024");
  farm_.add({a, b});
  // Reminders: two of record 1, one of record 2, one of another module numbered 1, one typed.
  const struct {
    const char* module;
    std::int16_t source;
  } reminders[] = {{"Sanitaire", 1}, {"Sanitaire", 2}, {"Repro", 1}, {"Sanitaire", 1}, {"Sanitaire", 0}};
  for (const auto& rem : reminders) {
    store::AgendaRecord r;
    r.Module = rem.module;
    r.SourceRecNo = rem.source;
    farm_.add(r);
  }
  // Animal 1's state names the intervention (its withdrawal ends after the treatment); animal 2's
  // names a later one.
  store::EtatRecord s1;
  s1.HealthSubject = "Mammite";
  s1.HealthDate = "10/03/2024";
  s1.MilkWithdrawalEnd = "20/03/2024";
  s1.Name = "Belle";
  farm_.add(s1);
  store::EtatRecord s2 = s1;
  s2.HealthDate = "11/03/2024";
  farm_.add(s2);
  const store::RecordFile<store::EtatRecord> etat(store::EtatFile);

  const std::string medicBefore = get(store::InterventionsFile);
  const auto none = whole::deleteIntervention(1, 0);  // no animal: nothing written
  EXPECT_TRUE(none.failure.ok());
  EXPECT_EQ(get(store::InterventionsFile), medicBefore);

  const auto d1 = whole::deleteIntervention(1, 1);
  ASSERT_TRUE(d1.failure.ok());
  EXPECT_EQ(d1.remindersMarked, 2);
  EXPECT_TRUE(d1.stateCleared);
  std::string blank(788, '\0');
  blank.replace(4, 20, "@@@" + std::string(17, ' '));
  const std::string medic = get(store::InterventionsFile);
  EXPECT_EQ(medic.substr(0, 788), blank);
  EXPECT_EQ(medic.substr(788), medicBefore.substr(788));
  const auto marks = store::readAgenda();
  ASSERT_EQ(marks.size(), 5u);
  const bool deleted[] = {true, false, false, true, false};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(store::isDeleted(marks[i].Module), deleted[i]) << i;
  const auto state = etat.read(1);
  EXPECT_EQ(base::trim(state.HealthSubject), "");
  EXPECT_EQ(base::trim(state.MilkWithdrawalEnd), "");
  EXPECT_EQ(base::trim(state.Name), "Belle");

  const auto d2 = whole::deleteIntervention(2, 2);
  ASSERT_TRUE(d2.failure.ok());
  EXPECT_FALSE(d2.stateCleared);
  EXPECT_EQ(base::trim(etat.read(2).HealthSubject), "Mammite");
}

TEST(PrescriptionLines, EveryLineOfTheNumberOnceWhateverItsStart) {
  auto line = [](std::int16_t recNo, const char* number, const char* product, const char* start) {
    store::OrdoMedicRecord l;
    l.RecNo = recNo;
    l.PrescriptionNo = number;
    l.ProductName = product;
    l.TreatmentStart = start;
    return l;
  };
  // One intervention of two lines saved for two animals, another prescription, a deleted line.
  const std::vector<store::OrdoMedicRecord> lines{
      line(1, "105", "Alpha", "17/03/2023"),  line(2, "105", "Beta", "20/03/2023"),
      line(3, "105", "Alpha", "17/03/2023"),  line(4, "105", "Beta", "20/03/2023"),
      line(5, "1050", "Gamma", "17/03/2023"), line(6, "@@@", "", ""),
      line(7, " 105 ", "Delta", "__/__/____")};
  std::string bytes;
  for (const auto& l : lines) bytes += store::encode(l);
  const store::SlotBytes slots = test::slotBytes(bytes);
  const auto found = health::prescriptionLinesOf(slots, "105  ");
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].RecNo, 1);
  EXPECT_EQ(found[1].RecNo, 2);
  EXPECT_EQ(found[2].RecNo, 7);
  EXPECT_EQ(base::trim(found[1].ProductName), "Beta");
  EXPECT_TRUE(health::prescriptionLinesOf(slots, "   ").empty());
}

// The join read from the file takes the lines up to the counter only, whatever the file holds
// past it, and decodes them as stored.
TEST_F(HealthRegister, PrescriptionLinesReadFromTheFileStopAtTheCounter) {
  auto line = [](std::int16_t recNo, const char* number, const char* product) {
    store::OrdoMedicRecord l;
    l.RecNo = recNo;
    l.PrescriptionNo = number;
    l.ProductName = product;
    return l;
  };
  const std::vector<store::OrdoMedicRecord> lines{line(1, "7", "Bétamox"), line(2, "7", "Bétamox"),
                                                  line(3, "8", "Alpha"),   line(4, "@@@7", "Beta"),
                                                  line(5, " 7", "Gamma"),  line(6, "7", "Past the counter")};
  store::RecordFile<store::OrdoMedicRecord> file(store::PrescriptionLinesFile);
  for (const auto& l : lines) ASSERT_TRUE(committedWrite(file, l.RecNo, l));
  ASSERT_TRUE(store::writeCounter(store::PrescriptionLineCountFile, 5));

  const auto found = health::prescriptionLinesOf(" 7 ");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].RecNo, 1);
  EXPECT_EQ(base::trim(found[0].ProductName), "Bétamox");
  EXPECT_EQ(found[1].RecNo, 5);
  EXPECT_TRUE(health::prescriptionLinesOf("9").empty());
  EXPECT_TRUE(health::prescriptionLinesOf("").empty());
  // A counter beyond the file's lines reads the lines there are.
  ASSERT_TRUE(store::writeCounter(store::PrescriptionLineCountFile, 900));
  EXPECT_EQ(health::prescriptionLinesOf("7").size(), 3u);
}

TEST(PrescriptionLines, CopiesAreTheSameBytesButTheNumber) {
  store::OrdoMedicRecord l;
  l.RecNo = 3;
  l.PrescriptionNo = "105";
  l.ProductName = "Bétamox";
  l.Observations = "Œil droit";
  const std::string stored = store::encode(l);
  l.RecNo = 300;
  const std::string copy = store::encode(l);
  l.Observations = "Œil gauche";
  const std::string other = store::encode(l);
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {stored, stored, true},
      {stored, copy, true},
      {copy, other, false},
      {stored, stored.substr(0, 100), false},
      {stored.substr(0, 1), stored.substr(0, 1), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(health::sameLineButNumber(test::slotOf(c.a), test::slotOf(c.b)), c.same)
        << c.a.size() << " " << c.b.size();

  // Slots are compared as stored: whatever code-page byte a line holds, its record encodes back
  // to the same bytes, so the slots and the records keep the same lines.
  std::string slot = stored;
  const auto& observations = store::fieldNamed<store::OrdoMedicRecord>("Observations");
  const auto& reserved = store::fieldNamed<store::OrdoMedicRecord>("Reserved1");  // then Reserved2
  for (std::size_t b = 0; b < 256; ++b) {
    // Bytes 255 down to 56 in the observations, 55 down to 0 across the two reserved texts.
    const std::size_t at =
        b < observations.width ? observations.offset + b : reserved.offset + b - observations.width;
    slot[at] = static_cast<char>(255 - b);
  }
  EXPECT_EQ(store::encode(store::decode<store::OrdoMedicRecord>(slot)), slot);
}

TEST(HealthBooklet, FirstSaleDatesAndDosage) {
  struct Case {
    const char* base;
    const char* days;
    const char* sale;
  };
  const Case cases[] = {
      {"21/03/2023", "5", "27/03/2023"}, {"21/03/2023", "", "22/03/2023"},
      {"28/02/2024", "0", "29/02/2024"}, {"31/12/2023", "3", "04/01/2024"},
      {"21/03/2023", "-1", ""},          {"21/03/2023", "-2", ""},
      {"__/__/____", "5", ""},           {"21/03/2023", "2.5", "24/03/2023"},
  };
  for (const auto& c : cases) {
    health::LatestWithdrawal line;  // one line, counted from its end
    line.add(c.base, "", c.days);
    EXPECT_EQ(line.saleDate(), c.sale) << c.base << " " << c.days;
  }
  EXPECT_EQ(health::dosageText("5 ", "ml", " 100 kg", "2", 1, "5"), "5 ml /100 kg 2 fois/jr ts  5 jrs");
  EXPECT_EQ(health::dosageText("1", "cp", "animal", "1", 0, "3"), "1 cp /animal 1 fois/jr pdt  3 jrs");
}

}  // namespace

// The register writes its rows from the slots' bytes: every cell reads as the decoded record's,
// accented, blank, full-width and negative values alike, over a row that held other texts.
TEST(HealthRegisterRows, RowFromTheSlotReadsAsTheRecordsRow) {
  struct GridForm : Form {
    FlexGrid& grid;
    GridForm() : Form("HealthRowsForm"), grid(add<FlexGrid>("Grid1")) {}
  } form;
  form.grid.setCols(health::RegisterCols);
  form.grid.setRows(3);
  auto full = intervention(12, 7, "Mammite aiguë", " 25/12/2024", "26/12/2024", "");
  full.WorkNo = 105;
  full.Name = "Étoile";
  full.Lot = "0003 Génisses";
  full.Analyses = "  Numération ";
  full.PrescriptionNo = "  12B";
  full.Observation = std::string(200, 'x');
  full.Recall = "Oui";
  full.MilkWithdrawalDays = "7";
  full.MilkingsDiscarded = " 14 ";
  full.MeatWithdrawalDays = "30";
  full.Practitioner = "Dr Müller";
  auto bare = intervention(-3, 0, "", "", "", "");
  bare.ShownNationalNo = "";
  bare.WorkNo = -42;
  bare.PrescriptionNo = "B12";
  for (const auto& r : {full, bare}) {
    for (const bool fourDigits : {true, false}) {
      for (int c = 0; c < health::RegisterCols; ++c) form.grid.setTextMatrix(2, c, "old");
      const store::SlotBytes kept = store::slotOf(r);
      const store::Slot slot = kept.slot();
      health::fillRegisterRow(form.grid, 1, store::decode<store::MedicRecord>(slot), fourDigits);
      health::fillRegisterRowFromSlot(form.grid, 2, slot, fourDigits);
      for (int c = 0; c < health::RegisterCols; ++c)
        EXPECT_EQ(form.grid.textMatrix(2, c), form.grid.textMatrix(1, c)) << r.RecNo << " col " << c;
      if (r.RecNo == 12) {
        EXPECT_EQ(form.grid.textMatrix(2, health::RegisterName), "Étoile");
        EXPECT_EQ(form.grid.textMatrix(2, health::RegisterInterventionDate),
                  "25/12/202");  // the date as stored, cut to its width
      }
    }
  }
}
