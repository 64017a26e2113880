// Reproduction events and lactations: their byte layouts, the blank slot of a deleted event, the
// current lactation of a female and the transitions of her lactation state.
#include <gtest/gtest.h>

#include <string>

#include "layout.h"
#include "store/codec.h"
#include "store/records.h"
#include "store/repro_records.h"
#include "temp_root.h"
#include "tests/unit/support/committed.h"
#include "tests/unit/support/saved_records.h"

namespace {

using namespace store;
using store_test::expectLayout;

// Each row gives a field's name, byte offset and width. The fields follow one another without
// gaps, so a row's offset is the previous offset plus the previous width, up to 612 + 40 = 652.
// The slot is as long as the record, which puts record n at byte (n - 1) * 652.
TEST(ReproRecords, EventLayout) {
  expectLayout<ReproRecord>({{"RecNo", 0, 2},
                             {"AnimalKey", 2, 2},
                             {"ShownNationalNo", 4, 20},
                             {"WorkNo", 24, 2},
                             {"Name", 26, 20},
                             {"Lot", 46, 40},
                             {"Category", 86, 40},
                             {"EventKind", 126, 2},
                             {"EventLabel", 128, 40},
                             {"CalvingRank", 168, 2},
                             {"EventDate", 170, 10},
                             {"CheckDate", 180, 10},
                             {"DueDate", 190, 10},
                             {"BullNationalNo", 200, 20},
                             {"BullName", 220, 40},
                             {"BullBreed", 260, 40},
                             {"Practitioner", 300, 40},
                             {"Observation", 340, 200},
                             {"CalfNo", 540, 2},
                             {"CalvingEase", 542, 2},
                             {"MedicRecNo", 544, 2},
                             {"OrdoRecNo", 546, 2},
                             {"Reserved3", 548, 2},
                             {"Reserved4", 550, 2},
                             {"Reserved5", 552, 10},
                             {"Reserved6", 562, 10},
                             {"Reserved7", 572, 40},
                             {"Reserved8", 612, 40}});
  EXPECT_EQ(ReproRecord::Length, 652u);
  EXPECT_EQ(ReproRecord::SlotLength, 652u);
}

// Same rule as for the events: the last field ends at 76 + 10 = 86 and slots touch. Later tests
// rely on the number at offset 2 and on the control fields at offsets 24 and 26.
TEST(ReproRecords, LactationLayout) {
  expectLayout<LactationRecord>({{"RecNo", 0, 2},
                                 {"ShownNationalNo", 2, 20},
                                 {"LactationNo", 22, 2},
                                 {"LastControlNo", 24, 2},
                                 {"LastControlDate", 26, 10},
                                 {"CalvingDate", 36, 10},
                                 {"EndDate", 46, 10},
                                 {"PlannedDryOffDate", 56, 10},
                                 {"CumulatedQuantity", 66, 10},
                                 {"Reserved1", 76, 10}});
  EXPECT_EQ(LactationRecord::Length, 86u);
  EXPECT_EQ(LactationRecord::SlotLength, 86u);
}

TEST(ReproRecords, KindsCaptionsAndLactationEffect) {
  struct Case {
    std::int16_t kind;
    const char* caption;
    bool opens;
  };
  // Only kinds 7 and 9 open a lactation. Kinds 0 and 11 lie just outside the captioned range and
  // must give an empty caption and no lactation, not an error.
  const Case cases[] = {{0, "", false},
                        {1, "Chaleurs", false},
                        {2, "Insémination", false},
                        {5, "Retour", false},
                        {6, "Gestation", false},
                        {7, "Avortement", true},
                        {8, "Tarissement", false},
                        {9, "Vêlage", true},
                        {10, "Autre Repro", false},
                        {11, "", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(reproEventCaption(c.kind), c.caption) << c.kind;
    EXPECT_EQ(opensLactation(c.kind), c.opens) << c.kind;
  }
}

TEST(ReproRecords, DeletedSlotIsZerosWithTheMarker) {
  const std::string slot = deletedReproSlot();
  ASSERT_EQ(slot.size(), 652u);
  // The blank slot is not uniform: the record number and animal key before the marker are zero
  // bytes, the 20-byte national number is the marker padded with blanks, and the remaining 628
  // bytes are zeros again.
  EXPECT_EQ(slot.substr(0, 4), std::string(4, '\0'));
  EXPECT_EQ(slot.substr(4, 20), "@@@" + std::string(17, ' '));
  EXPECT_EQ(slot.substr(24), std::string(628, '\0'));
  const ReproRecord r = decode<ReproRecord>(slot);
  EXPECT_TRUE(isDeleted(r.ShownNationalNo));
  EXPECT_EQ(r.AnimalKey, 0);
}

class ReproFiles : public store_test::TempRoot {
 protected:
  void SetUp() override {
    // This override replaces the base set-up, so it has to call it itself, and before the folders
    // are made in the temporary root.
    TempRoot::SetUp();
    ASSERT_TRUE(makeFolder("Sanitaire"));
    ASSERT_TRUE(makeFolder("Production"));
    ASSERT_TRUE(makeFolder("Identite"));
  }
  // RecNo is not set here; the tests expect the saved lactations to be numbered 1, 2, 3 in the
  // order they were saved.
  static LactationRecord lactation(const std::string& no, const std::string& calving) {
    LactationRecord l;
    l.ShownNationalNo = no;
    l.CalvingDate = calving;
    return l;
  }
};

TEST_F(ReproFiles, BlankingAnEventKeepsTheCounterAndTheOtherSlots) {
  for (int k = 0; k < 3; ++k) {
    ReproRecord r;
    r.AnimalKey = 4;
    r.ShownNationalNo = "FR 1234";
    ASSERT_TRUE(test::savedAppend(ReproFile, ReproCounter, r).ok());
  }
  const std::string before = get(ReproFile);
  // Slots are numbered from 1, so event 2 fills bytes 652 to 1303 and event 3 starts at 1304. The
  // comparisons below show that its neighbours keep their bytes.
  ASSERT_TRUE(committed([](Commit& c) { return blankReproEvent(c, 2); }));
  const std::string after = get(ReproFile);
  ASSERT_EQ(after.size(), 3u * 652u);
  EXPECT_EQ(after.substr(652, 652), deletedReproSlot());
  EXPECT_EQ(after.substr(0, 652), before.substr(0, 652));
  EXPECT_EQ(after.substr(1304), before.substr(1304));
  // The counter counts slots, not live events. Were it lowered to 2, the next append would take
  // number 3 and overwrite a live event; instead it takes 4, and the blanked slot is not reused.
  EXPECT_EQ(get(ReproCounter), "3\r\n");
  EXPECT_EQ(reproEventCount(), 3);
  ReproRecord next;
  ASSERT_EQ(test::savedAppend(ReproFile, ReproCounter, next).recNo, 4);
}

TEST_F(ReproFiles, CurrentLactationIsTheLastLiveOneOfTheFemale) {
  auto a = lactation("FR 1111", "01/01/2022");
  auto b = lactation("BE 2222", "01/02/2022");
  // The blanks around this number check that the female is matched on trimmed text; otherwise
  // record 1 would be found instead of 3.
  auto c = lactation("  FR 1111 ", "01/03/2023");
  for (auto* l : {&a, &b, &c}) ASSERT_TRUE(test::savedLactation(*l).ok());
  auto cur = currentLactation("FR 1111");
  ASSERT_TRUE(cur);
  EXPECT_EQ(cur->RecNo, 3);
  EXPECT_EQ(cur->CalvingDate, "01/03/2023");

  // Marking the latest one deleted makes the previous one current again.
  EtatRecord state = EtatRecord::forNewAnimal(1, "FR 1111", 1, "Une", 0, 0);
  // A calving is rolled back only for a female in lactation, so the state is set by hand to fit
  // the lactation just found.
  state.LactationState = LactationState::Lactating;
  state.LactationRank = 2;
  ASSERT_TRUE(rollBackCalving(state, &*cur, "01/03/2023").any());
  // The roll back changes only the two records in memory. The lactation has to be written back
  // through a commit before a new search can see the marker.
  ASSERT_TRUE(committed([&](store::Commit& commit) { return store::rewriteLactation(commit, *cur); }));
  // Slot 3 starts at 2 * 86 = 172 and the national number is 2 bytes into it, hence 174.
  EXPECT_EQ(get(LactationFile).substr(2 * 86 + 2, 20), "@@@" + std::string(17, ' '));
  cur = currentLactation("FR 1111");
  ASSERT_TRUE(cur);
  // Record 3 is now skipped as deleted and record 2 belongs to another female, so the search falls
  // back to record 1.
  EXPECT_EQ(cur->RecNo, 1);

  EXPECT_FALSE(currentLactation("FR 9999"));
  // A blank number finds nothing, like an unknown one.
  EXPECT_FALSE(currentLactation("   "));
}

TEST_F(ReproFiles, CurrentLactationReadsOnlyWhatTheFileHolds) {
  auto a = lactation("FR 1111", "01/01/2022");
  ASSERT_TRUE(test::savedLactation(a).ok());
  // The search has to stop at the single slot present, whatever the counter says, and still find
  // it.
  ASSERT_TRUE(writeCounter(LactationCounter, 40));  // a counter beyond the file
  auto cur = currentLactation("FR 1111");
  ASSERT_TRUE(cur);
  EXPECT_EQ(cur->RecNo, 1);
  // Thirty bytes are less than one 86-byte slot and stop inside LastControlDate. Only the absence
  // of an exception is required here; the result is not checked.
  put(LactationFile, get(LactationFile).substr(0, 30));  // a truncated file
  EXPECT_NO_THROW(currentLactation("FR 1111"));
}

TEST_F(ReproFiles, StateRecordFoundByTrimmedNationalNumberWithinTheAnimalCount) {
  RecordFile<EtatRecord> etat(EtatFile);
  ASSERT_TRUE(committedWrite(etat, 1, EtatRecord::forNewAnimal(1, "FR 1", 1, "A", 0, 0)));
  ASSERT_TRUE(committedWrite(etat, 2, EtatRecord::forNewAnimal(2, "BE 22", 2, "B", 0, 0)));
  ASSERT_TRUE(committedWrite(etat, 3, EtatRecord::forNewAnimal(3, "FR 333", 3, "C", 0, 0)));
  // Three states are written but the animal count says 2, so the third is in the file and still
  // out of the search.
  ASSERT_TRUE(writeCounter("Identite/CourIdentites.fic", 2));
  EXPECT_EQ(stateRecordOf(" BE 22 "), 2);
  EXPECT_EQ(stateRecordOf("FR 333"), 0);  // beyond the animal count
  // Zero means not found, which cannot be confused with a record since they are numbered from 1.
  EXPECT_EQ(stateRecordOf(""), 0);
}

// ---- transitions of the lactation state ------------------------------------------------------

EtatRecord female(std::int16_t lactationState, std::int16_t rank, const std::string& date) {
  // The animal's identity is fixed, and "FR 7" is the number the opened lactation is expected to
  // carry. State, rank and date are set independently, so a test can start from combinations of
  // its choice.
  EtatRecord s = EtatRecord::forNewAnimal(7, "FR 7", 7, "Sept", 0, 0);
  s.LactationState = lactationState;
  s.LactationRank = rank;
  s.LactationDate = date;
  return s;
}

TEST(LactationRules, OpeningStartsALactationWhateverTheState) {
  for (std::int16_t st :
       {LactationState::NotLactating, LactationState::Lactating, LactationState::DriedOff}) {
    EtatRecord s = female(st, 1, "");
    // The rank is the one passed in, not the old one plus one: the female starts at 1 and ends at
    // 3. The call updates her state in place and returns the new lactation, which it does not
    // save.
    const LactationRecord l = openLactation(s, 3, "15/03/2024", 305);
    EXPECT_EQ(s.LactationState, LactationState::Lactating);
    EXPECT_EQ(s.LactationRank, 3);
    EXPECT_EQ(s.LactationDate, "15/03/2024");
    EXPECT_EQ(l.ShownNationalNo, "FR 7");
    EXPECT_EQ(l.LactationNo, 3);
    EXPECT_EQ(l.CalvingDate, "15/03/2024");
    // From 15/03/2024, 291 days lead to 31/12/2024 and the other 14 to 14/01/2025.
    EXPECT_EQ(l.PlannedDryOffDate, "14/01/2025");  // 305 days later, over a leap day
    EXPECT_EQ(l.LastControlNo, 0);
    EXPECT_EQ(l.EndDate, "");
    EXPECT_EQ(l.CumulatedQuantity, "");
  }
  EtatRecord fresh = female(0, 0, "");
  const std::string bytes = encode(openLactation(fresh, 1, "01/01/2024", 305));
  // Bytes 24 to 35 are the last control's number, two zero bytes, and its date, ten blanks: an
  // empty text is stored as blanks, not zeros. The explicit length 12 is needed because the
  // literal begins with a null character.
  EXPECT_EQ(bytes.substr(24, 12), std::string("\0\0          ", 12));  // no control yet
}

TEST(LactationRules, DryingOffOnlyFromLactation) {
  struct Case {
    std::int16_t state;
    bool withLactation;
    bool accepted;
  };
  // A missing lactation record does not prevent drying off: the female's state still changes. What
  // decides is that she is in lactation.
  const Case cases[] = {{LactationState::Lactating, true, true},
                        {LactationState::Lactating, false, true},
                        {LactationState::NotLactating, true, false},
                        {LactationState::DriedOff, true, false}};
  for (const auto& c : cases) {
    EtatRecord s = female(c.state, 2, "01/01/2024");
    LactationRecord l;
    // This earlier end date is a witness: it must be replaced when the lactation is passed and
    // accepted, and stay when the call is refused or gets nullptr.
    l.EndDate = "20/05/2024";
    EXPECT_EQ(dryOff(s, c.withLactation ? &l : nullptr, "01/11/2024"), c.accepted) << c.state;
    if (c.accepted) {
      EXPECT_EQ(s.LactationState, LactationState::DriedOff);
      EXPECT_EQ(s.LactationRank, 2);
      // Drying off clears the date but keeps the rank; undoDryingOff later has to take the date
      // from the lactation again.
      EXPECT_EQ(s.LactationDate, "");
      EXPECT_EQ(l.EndDate, c.withLactation ? "01/11/2024" : "20/05/2024");
    } else {
      EXPECT_EQ(s.LactationState, c.state);
      EXPECT_EQ(s.LactationDate, "01/01/2024");
      EXPECT_EQ(l.EndDate, "20/05/2024");
    }
  }
}

TEST(LactationRules, DeletedCalvingRollsBackOnlyTheLactationItOpened) {
  struct Case {
    const char* what;
    std::int16_t state;
    const char* calvingDate;  // of the current lactation; nullptr: none
    const char* eventDate;
    bool rolledBack;
  };
  // Each refused case breaks one condition: the dates must match, the female must be in lactation,
  // a lactation must exist, and the date must not be blank. The last row matters because two blank
  // dates are equal as text.
  const Case cases[] = {
      {"its own running lactation", LactationState::Lactating, "10/02/2024", "10/02/2024", true},
      {"an older calving", LactationState::Lactating, "10/02/2024", "03/01/2023", false},
      {"a dried-off female", LactationState::DriedOff, "10/02/2024", "10/02/2024", false},
      {"no lactation on file", LactationState::Lactating, nullptr, "10/02/2024", false},
      {"a blank date matches nothing", LactationState::Lactating, "          ", "          ", false},
  };
  for (const auto& c : cases) {
    EtatRecord s = female(c.state, 3, "10/02/2024");
    LactationRecord l;
    l.ShownNationalNo = "FR 7";
    if (c.calvingDate) l.CalvingDate = c.calvingDate;
    // The null date in the table stands for a missing lactation, so nullptr is passed and the
    // local record serves only to show that nothing touched it.
    const RollBack r = rollBackCalving(s, c.calvingDate ? &l : nullptr, c.eventDate);
    EXPECT_EQ(r.any(), c.rolledBack) << c.what;
    if (c.rolledBack) {
      // The female goes back to not lactating, not to dried off, and her rank drops by one, from 3
      // to 2.
      EXPECT_EQ(s.LactationState, LactationState::NotLactating);
      EXPECT_EQ(s.LactationRank, 2);
      EXPECT_EQ(s.LactationDate, "");
      EXPECT_TRUE(isDeleted(l.ShownNationalNo));
      // The marker fills the whole 20-byte field, as in the file, instead of being three bare
      // characters.
      EXPECT_EQ(l.ShownNationalNo.size(), 20u);
    } else {
      EXPECT_EQ(s.LactationState, c.state) << c.what;
      EXPECT_EQ(s.LactationRank, 3) << c.what;
      // A refusal must leave the lactation live, since a marked one would no longer be found as
      // current.
      EXPECT_EQ(l.ShownNationalNo, "FR 7") << c.what;
    }
  }
}

TEST(LactationRules, DeletedDryingOffUndoneOnlyWhenItIsThePresentState) {
  struct Case {
    const char* what;
    std::int16_t state;
    const char* endDate;  // of the current lactation; nullptr: none
    bool undone;
  };
  // The undo needs a dried-off female and a current lactation whose end date is that of the
  // deleted event, here 01/11/2024. A date four days later is enough to refuse it.
  const Case cases[] = {
      {"dried off on that date", LactationState::DriedOff, "01/11/2024", true},
      {"dried off on another date", LactationState::DriedOff, "05/11/2024", false},
      {"in lactation again", LactationState::Lactating, "01/11/2024", false},
      {"no lactation running", LactationState::NotLactating, "01/11/2024", false},
      {"no lactation on file", LactationState::DriedOff, nullptr, false},
  };
  for (const auto& c : cases) {
    EtatRecord s = female(c.state, 2, "");
    LactationRecord l;
    l.CalvingDate = "10/02/2024";
    if (c.endDate) l.EndDate = c.endDate;
    const RollBack r = undoDryingOff(s, c.endDate ? &l : nullptr, "01/11/2024");
    EXPECT_EQ(r.any(), c.undone) << c.what;
    if (c.undone) {
      EXPECT_EQ(s.LactationState, LactationState::Lactating);
      // The date cleared by drying off is rebuilt from the lactation's calving date, while the
      // rank, which drying off had not changed, stays at 2.
      EXPECT_EQ(s.LactationDate, "10/02/2024");
      EXPECT_EQ(s.LactationRank, 2);
      EXPECT_EQ(l.EndDate, "");
    } else {
      EXPECT_EQ(s.LactationState, c.state) << c.what;
      // With no lactation on file, the local record was never given an end date, so it must still
      // be empty.
      EXPECT_EQ(l.EndDate, c.endDate ? c.endDate : "") << c.what;
    }
  }
}

TEST(LactationRules, MilkControlsMoveTheEndAndTheirRollBackClearsIt) {
  LactationRecord l;
  l.CalvingDate = "10/02/2024";
  // A milk control also moves the lactation's end to its own date, so EndDate follows the latest
  // control recorded even while the lactation runs.
  recordMilkControl(l, 1, "10/03/2024", "812.5");
  EXPECT_EQ(l.LastControlNo, 1);
  EXPECT_EQ(l.LastControlDate, "10/03/2024");
  EXPECT_EQ(l.EndDate, "10/03/2024");
  EXPECT_EQ(l.CumulatedQuantity, "812.5");
  clearMilkControls(l);
  EXPECT_EQ(l.LastControlNo, 0);
  EXPECT_EQ(l.LastControlDate, "");
  EXPECT_EQ(l.EndDate, "");
  // The cleared quantity is the text "0", unlike a newly opened lactation, where it is empty.
  EXPECT_EQ(l.CumulatedQuantity, "0");
  // The calving date has to survive: rollBackCalving compares it with the event's date, and
  // undoDryingOff restores the female's date from it.
  EXPECT_EQ(l.CalvingDate, "10/02/2024");
}

}  // namespace
