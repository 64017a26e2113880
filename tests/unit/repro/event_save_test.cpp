// What saving a reproduction event writes beyond the event: the reminder tables of a first save
// and of a correction, the dates each kind keeps, and the dam's lactation moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/convert.h"
#include "repro/event_save.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "store/records.h"
#include "store/repro_records.h"
#include "tests/unit/support/committed.h"
#include "tests/unit/repro/dam_fixture.h"

namespace {

using namespace repro;
using R = PlannedReminder;

// The dam's records after an event of kind `kind`, saved on their own.
DamResult damAfter(int kind, const char* dam, const char* date, const char* rank) {
  // Only a Done outcome is finished. For any other result the commit goes out of scope unfinished,
  // and the drying-off test counts on that when it expects the state file unchanged after a
  // refusal.
  store::Commit commit(store::SaveWords("un essai"));
  const DamResult r = UpdateDamLactation(kind, dam, date, rank, commit);
  if (r.outcome == DamOutcome::Done) {
    EXPECT_TRUE(commit.finish());
  }
  return r;
}
constexpr auto Check = ReminderDate::CheckDate;
constexpr auto Due = ReminderDate::DueDate;
constexpr auto DryOff = ReminderDate::DryOff;

// Trailing blanks in a label are ignored but its case is not: "Retour  " still gives its reminder,
// while "chaleurs" gives none. The order within each list matters too, since the vectors are
// compared element by element.
TEST(EventSave, FirstSaveRemindersFollowTheLabel) {
  struct Case {
    const char* label;
    std::vector<R> reminders;
  };
  const Case cases[] = {
      {"Chaleurs", {{"Chaleurs", Check}}},
      {"Retour  ", {{"Retour", Check}}},
      {"Insémination", {{"Retour", Check}, {"Vêlage", Due}}},
      {"Saillie", {{"Retour", Check}, {"Vêlage", Due}}},
      {"Transplantation", {{"Retour", Check}, {"Vêlage", Due}}},
      {"Gestation", {}},
      {"Avortement", {}},
      {"Tarissement", {}},
      {"Autre Repro", {}},
      {"chaleurs", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(entryReminders(c.label), c.reminders) << c.label;
}

// With the calving option on, "Vêlage", "Chaleurs" and "Insémination" all give the single
// drying-off reminder, but "Gestation" still gives none. With it off the label decides, and not
// always as on a first save: "Retour" gives a reminder there and none here.
TEST(EventSave, CorrectionRemindersFollowTheLabelAndTheCalvingOption) {
  struct Case {
    const char* label;
    bool calving;
    std::vector<R> reminders;
  };
  const Case cases[] = {
      {"Vêlage", true, {{"Tarissement", DryOff}}},
      {"Chaleurs", true, {{"Tarissement", DryOff}}},
      {"Insémination", true, {{"Tarissement", DryOff}}},
      {"Chaleurs", false, {{"Chaleurs", Check}}},
      {"Vêlage", false, {{"Retour", Check}}},
      {"Saillie", false, {{"Retour", Check}, {"Vêlage", Due}}},
      {"Transplantation", false, {{"Retour", Check}, {"Vêlage", Due}}},
      {"Retour", false, {}},
      {"Gestation", true, {}},
      {"Tarissement", false, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(correctionReminders(c.label, c.calving), c.reminders) << c.label << c.calving;
}

TEST(EventSave, KindsKeepTheirDatesAndRanks) {
  for (int kind = 1; kind <= 10; ++kind) {
    EXPECT_EQ(hasCheckDate(kind), kind <= 5) << kind;
    EXPECT_EQ(hasDueDate(kind), kind == 2 || kind == 3 || kind == 4 || kind == 6) << kind;
    EXPECT_EQ(takesTypedRank(kind), kind == 7 || kind == 9) << kind;
    // The kinds that close reminders are 1, 2, 3, 5, 7 and 9. The next check has the same set
    // without 9, so a calving closes reminders yet leaves the due date alone.
    EXPECT_EQ(closesReminders(kind), kind != 4 && kind != 6 && kind != 8 && kind != 10) << kind;
    EXPECT_EQ(cancelsDueDate(kind), kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 7) << kind;
  }
  // The starting day is not counted: from 01/03/2005, 30 days reach 31/03, 274 reach 30/11 and the
  // last six give 06/12.
  EXPECT_EQ(dateAfter("01/03/2005", 280), "06/12/2005");
  EXPECT_EQ(dateAfter("01/03/2005", 20), "21/03/2005");
  // An unfilled date and a day missing from the calendar both give an empty text; 30/02/2024 is
  // not rolled over into March.
  EXPECT_EQ(dateAfter("__/__/____", 20), "");
  EXPECT_EQ(dateAfter("30/02/2024", 20), "");
  EXPECT_FALSE(isRealDay("__/__/____"));
  EXPECT_TRUE(isRealDay("29/02/2024"));
}

TEST_F(DamLactation, CalvingOpensALactationAndSetsTheCategory) {
  for (std::int16_t herd : {store::HerdDairy, store::HerdSuckler}) {
    female(0, herd);
    const DamResult r = damAfter(9, "FR 1000000001", "10/03/2024", "3");
    ASSERT_EQ(r.outcome, DamOutcome::Done);
    EXPECT_EQ(r.animalNo, 1);
    const auto s = state();
    EXPECT_EQ(s.LactationState, 1);
    EXPECT_EQ(s.LactationRank, 3);
    EXPECT_EQ(s.LactationDate, "10/03/2024");
    const auto a = store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(1);
    // The herd type alone changes the category; the lactation state, rank and dates are expected
    // to be the same for both.
    EXPECT_EQ(base::trim(a.Category), herd == 0 ? "Vaches laitières" : "Vaches allaitantes");
    const auto l = store::currentLactation("FR 1000000001");
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->LactationNo, 3);
    EXPECT_EQ(l->CalvingDate, "10/03/2024");
    // The planned drying-off falls 305 days after the calving: 296 days from 10/03/2024 to
    // 31/12/2024, then nine in January.
    EXPECT_EQ(l->PlannedDryOffDate, "09/01/2025");
  }
}

TEST_F(DamLactation, DryingOffEndsTheLactationOrIsRefused) {
  female(0);
  ASSERT_EQ(damAfter(9, "FR 1000000001", "10/03/2024", "3").outcome, DamOutcome::Done);
  EXPECT_FALSE(dryingOffRefused("FR 1000000001"));
  // The rank "9" passed here must have no effect: the state keeps rank 3 from the calving, because
  // a drying-off ends the current lactation and opens none.
  const DamResult r = damAfter(8, "FR 1000000001", "10/12/2024", "9");
  ASSERT_EQ(r.outcome, DamOutcome::Done);
  EXPECT_EQ(state().LactationState, -1);
  EXPECT_EQ(state().LactationRank, 3);
  // Once she is dried off the state holds no lactation date; the day goes to the end date of the
  // lactation record instead.
  EXPECT_EQ(base::trim(state().LactationDate), "");
  EXPECT_EQ(store::currentLactation("FR 1000000001")->EndDate, "10/12/2024");

  // Dried off: a second drying-off is refused and changes nothing.
  EXPECT_TRUE(dryingOffRefused("FR 1000000001"));
  const auto before = store::readFile(store::EtatFile);
  EXPECT_EQ(damAfter(8, "FR 1000000001", "11/12/2024", "3").outcome, DamOutcome::Refused);
  EXPECT_EQ(store::readFile(store::EtatFile), before);
  // An animal without a state record gets its own outcome, distinct from the refusal of a cow
  // already dry.
  EXPECT_EQ(damAfter(8, "FR 9999999999", "11/12/2024", "3").outcome, DamOutcome::NoState);
}

TEST_F(DamLactation, TheCatalogueListsADamOnceByHerStoredNumber) {
  female(1);
  store::AnimalRecord a = store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(1);
  a.NationalNo = "12345678901234567";  // longer than the catalogue keeps
  ASSERT_TRUE(committedWrite(store::RecordFile<store::AnimalRecord>(store::AnimalsFile), 1, a));
  bool added = false;
  ASSERT_TRUE(committed([&](store::Commit& c) { return AddDamToFemaleCatalogue(1, "3", &added, c); }));
  EXPECT_TRUE(added);
  // The catalogue holds only the first 15 of her 17 characters, so she is found again only if the
  // comparison allows for that cut. This call must also reset the flag, still true from the first
  // one, and leave the listed rank at 3 rather than 4.
  ASSERT_TRUE(committed([&](store::Commit& c) { return AddDamToFemaleCatalogue(1, "4", &added, c); }));
  EXPECT_FALSE(added);
  EXPECT_EQ(store::readCounter(store::BreedingFemalesCounterFile), 1);
  const auto r = store::RecordFile<store::ReproducerRecord>(store::BreedingFemalesFile).read(1);
  EXPECT_EQ(base::trim(r.NationalNo), "123456789012345");
  EXPECT_EQ(r.CalvingRank, 3);
  EXPECT_EQ(base::trim(r.Name), "Belle");
}

// An entry is the dam's when it holds her country and her number; a deleted entry never is.
TEST_F(DamLactation, TheCatalogueFindsADamByCountryAndNumber) {
  female(1);  // FR 1000000001
  store::ReproducerRecord listed;
  listed.Name = "Belle";
  listed.Country = "BE";
  listed.NationalNo = "1000000001";
  // The record is captured by reference, so changing its fields between the two commits appends
  // two different entries with the same lambda.
  const auto list = [&](store::Commit& c) {
    return store::appendCounted(c, store::BreedingFemalesFile, store::BreedingFemalesCounterFile, listed);
  };
  ASSERT_TRUE(committed(list).ok());
  // Country and number now match hers exactly, which leaves the "@@@" mark at the start of the
  // name as the only reason to pass this entry over.
  listed.Name = "@@@Belle";
  listed.Country = "FR";
  ASSERT_TRUE(committed(list).ok());
  bool added = false;
  ASSERT_TRUE(committed([&](store::Commit& c) { return AddDamToFemaleCatalogue(1, "2", &added, c); }));
  EXPECT_TRUE(added);
  // Two entries were placed by hand, one Belgian and one deleted; hers is appended third and
  // neither of them is reused.
  EXPECT_EQ(store::readCounter(store::BreedingFemalesCounterFile), 3);
  const auto r = store::RecordFile<store::ReproducerRecord>(store::BreedingFemalesFile).read(3);
  EXPECT_EQ(base::trim(r.Country) + " " + base::trim(r.NationalNo), "FR 1000000001");

  // Listed now: "FR 1000000001" is not added again; "BE 1000000001" was never taken for her.
  ASSERT_TRUE(committed([&](store::Commit& c) { return AddDamToFemaleCatalogue(1, "3", &added, c); }));
  EXPECT_FALSE(added);
  EXPECT_EQ(store::readCounter(store::BreedingFemalesCounterFile), 3);
}

}  // namespace
