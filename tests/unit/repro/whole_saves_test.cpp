// The reproduction and health saves that write several files, each cut by a power cut at every one
// of its steps, and at every step of the start's repair after it: once the program has started
// again, the data folder is, file by file, as it was before the save or as the whole save leaves
// it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "health/health_entry.h"
#include "health/health_register.h"
#include "repro/event_save.h"
#include "store/agenda_records.h"
#include "store/commit.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "store/records.h"
#include "store/repro_records.h"
#include "tests/unit/repro/dam_fixture.h"
#include "tests/unit/support/whole_saves.h"
#include "tests/unit/support/fault_sweep.h"

namespace {

using namespace repro;

store::OrdoMedicRecord line(const char* start, const char* end, const char* milk) {
  store::OrdoMedicRecord l;
  l.ProductName = "Oxytétracycline";
  l.TreatmentStart = start;
  l.TreatmentEnd = end;
  l.MilkWithdrawalDays = milk;
  l.RecallDate = "15/03/2024";
  return l;
}

health::InterventionEntry intervention(const char* observation) {
  health::InterventionEntry e;
  e.date = "01/03/2024";
  e.affection = "Boiterie";
  e.prescriptionNo = "2024-17";
  e.observation = observation;
  return e;
}

const std::vector<health::ChosenAnimal> kTwoCows{{1, Dam, "0001", "Belle", "0001 Laitières"},
                                                 {2, "FR 1000000002", "0002", "Cerise", "0001 Laitières"}};
const std::vector<store::OrdoMedicRecord> kTwoLines{line("01/03/2024", "05/03/2024", "3"),
                                                    line("02/03/2024", "04/03/2024", "2")};

struct WholeSave {
  const char* name;
  std::function<bool()> before;  // what the farm holds before the save, beyond the fixture's
  std::function<bool()> save;    // true when it went through
};

class WholeSaves : public DamLactation {
 protected:
  // Belle, in lactation since her calving of 10/03/2024 (event 1) with its drying-off reminder, a
  // "Retour" reminder and an insemination (event 2) expecting a calving; Cerise beside her; and an
  // intervention on Belle (1) with its lines, reminders and her health state.
  void farm() {
    freshFemale();
    store::EtatRecord cerise;
    cerise.ShownNationalNo = "FR 1000000002";
    farm_.add(cerise);
    {
      store::Commit commit(store::SaveWords("un essai"));
      calvedOn10March(commit);
      ASSERT_TRUE(AddDryOffReminder(Dam, "", "10/03/2024", "", commit).ok());
      ASSERT_TRUE(appendReminder({"01/04/2024", "Retour", Dam, "", "", 2}, commit).ok());
      store::ReproRecord calving;
      calving.AnimalKey = 1;
      calving.ShownNationalNo = Dam;
      calving.EventKind = 9;
      calving.EventLabel = "Vêlage";
      calving.EventDate = "10/03/2024";
      ASSERT_TRUE(appendEvent(calving, commit).ok());
      store::ReproRecord insemination = inseminationOfHers();
      insemination.AnimalKey = 1;
      ASSERT_TRUE(appendEvent(insemination, commit).ok());
      ASSERT_TRUE(commit.finish());
    }
    ASSERT_TRUE(whole::saveNewIntervention(intervention("Suivi"), {kTwoCows[0]}, kTwoLines, true).ok());
  }
  void farmBefore(const WholeSave& s) {
    farm();
    if (s.before) {
      ASSERT_TRUE(s.before()) << s.name;
    }
  }
};

// Her event `recNo` deleted from its register row: a calving or a drying-off.
bool deleted(std::int32_t recNo, const char* calving, const char* dryingOff) {
  EventDeletion d;
  d.recNo = recNo;
  d.animalNo = 1;
  d.calving = calving;
  d.dryingOff = dryingOff;
  d.lactationEvent = true;
  return committed([&](store::Commit& c) { return deleteEvent(c, d); }).ok();
}

const WholeSave kSaves[] = {
    // her reminders retired, the insemination's expected calving cancelled, the event, its
    // "Voir le" and "Terme le" reminders
    {"insemination", nullptr,
     [] { return whole::saveEvent(eventOfHers(store::ReproEventKind::Insemination, "Insémination")).ok(); }},
    // her drying-off reminders retired, her lactation closed, her state, the event
    {"drying-off", nullptr,
     [] { return whole::saveEvent(eventOfHers(store::ReproEventKind::DryingOff, "Tarissement")).ok(); }},
    // her category, a lactation opened, her state, the event
    {"abortion", nullptr,
     [] { return whole::saveEvent(eventOfHers(store::ReproEventKind::Abortion, "Avortement")).ok(); }},
    // the insemination corrected: its reminders retired, the event rewritten, the new reminders
    {"event correction", nullptr,
     [] {
       store::ReproRecord r = store::RecordFile<store::ReproRecord>(store::ReproFile).read(2);
       r.RecNo = 2;
       r.EventDate = "02/06/2024";
       return committed([&](store::Commit& c) {
                return correctEvent(
                    c, r,
                    {{"23/06/2024", "Retour", Dam, "", "", 2}, {"08/03/2025", "Vêlage", Dam, "", "", 2}});
              })
           .ok();
     }},
    // the calving blanked, its reminders, her lactation and state rolled back, her drying-off
    // reminder retired
    {"deletion of a calving", nullptr, [] { return deleted(1, "10/03/2024", ""); }},
    // the drying-off blanked, her lactation open again, her state
    {"deletion of a drying-off",
     [] { return whole::saveEvent(eventOfHers(store::ReproEventKind::DryingOff, "Tarissement")).ok(); },
     [] { return deleted(3, "", "01/09/2024"); }},
    // for each cow her two lines, her intervention, its reminders and her state, then the counters
    {"intervention of two cows with two lines", nullptr,
     [] { return whole::saveNewIntervention(intervention("Suivi"), kTwoCows, kTwoLines, true).ok(); }},
    // the intervention, its reminders retired, its new ones, her state, the agenda's counter
    {"intervention correction", nullptr,
     [] {
       return whole::correctIntervention(1, store::readIntervention(1), intervention("Revu"), kTwoLines, true)
           .ok();
     }},
    // the intervention blanked, its reminders retired, her health state cleared
    {"deletion of an intervention", nullptr, [] { return whole::deleteIntervention(1, 1).ok(); }},
};

void restart() {
  (void)store::removeInterruptedTemporaries();
  (void)store::repairJournal();
}

TEST_F(WholeSaves, APowerCutAnywhereLeavesTheSaveWholeOrNotAtAll) {
  for (const WholeSave& s : kSaves) {
    const auto reset = [&] { farmBefore(s); };
    reset();
    const auto before = files();
    ASSERT_TRUE(s.save()) << s.name;
    const auto after = files();
    ASSERT_NE(after, before) << s.name;
    int taken = 0, kept = 0;
    sweepPowerCutsAndRestarts(s.name, reset, s.save, restart, [&] {
      const auto now = files();
      EXPECT_TRUE(now == before || now == after);
      ++(now == after ? kept : taken);
    });
    // Cuts fall both before the save is made and after.
    EXPECT_GT(taken, 0) << s.name;
    EXPECT_GT(kept, 0) << s.name;
  }
}

// A failed write takes the whole save back, whichever write it is; the journal goes with it.
TEST_F(WholeSaves, AFailedWriteLeavesTheFolderAsItWas) {
  for (const WholeSave& s : kSaves) {
    std::map<std::string, std::string> before;
    sweepWriteFaults(
        s.name,
        [&] {
          farmBefore(s);
          before = files();
        },
        s.save,
        [&](bool saved) {
          EXPECT_FALSE(saved);
          EXPECT_EQ(files(), before);
        });
  }
}

}  // namespace
