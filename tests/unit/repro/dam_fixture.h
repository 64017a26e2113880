#pragma once
// A data root holding one female, "FR 1000000001" (animal 1), for the tests of the reproduction
// saves (shared by the test files of this folder).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "repro/event_save.h"
#include "store/animal_records.h"
#include "store/commit.h"
#include "store/files.h"
#include "store/records.h"
#include "tests/unit/support/temp_root.h"
#include "tests/unit/support/test_farm.h"

// Her shown number.
inline constexpr const char* Dam = "FR 1000000001";

class DamLactation : public TempRoot {
 protected:
  // The root emptied, then she alone in it, not in lactation: what a sweep writes again before
  // each of its saves.
  void freshFemale() {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    female(0);
  }
  // Her lactation opened by her calving of 10/03/2024, her rank "3", in `commit`.
  static void calvedOn10March(store::Commit& commit) {
    ASSERT_EQ(repro::UpdateDamLactation(9, Dam, "10/03/2024", "3", commit).outcome, repro::DamOutcome::Done);
  }
  void female(std::int16_t state, std::int16_t herdType = store::HerdDairy) {
    for (const char* folder : {"Identite", "Production", "Propos/Animaux", "Agendas", "Sanitaire"})
      ASSERT_TRUE(store::makeFolder(folder));
    farm_ = TestFarm();  // animal 1 again, whatever the test wrote before
    store::AnimalRecord a = TestFarm::animal("FR", "1000000001", "Belle");
    a.HerdType = herdType;
    a.Category = "Génisses";
    farm_.add(a);
    store::EtatRecord e;
    e.ShownNationalNo = "FR 1000000001";
    e.LactationState = state;
    e.LactationRank = 2;
    e.LactationDate = state == 1 ? "10/05/2022" : "";
    farm_.add(e);
    put("Propos/Animaux/PropLait.fic", "280,365,15,250,300,400,305,20\r\n");
  }
  store::EtatRecord state() { return store::RecordFile<store::EtatRecord>(store::EtatFile).read(1); }
  TestFarm farm_;
};

// Her insemination of 01/06/2024, "Voir le" 22/06/2024, expecting a calving on 07/03/2025.
inline store::ReproRecord inseminationOfHers() {
  store::ReproRecord r;
  r.ShownNationalNo = Dam;
  r.EventKind = 2;
  r.EventLabel = "Insémination";
  r.EventDate = "01/06/2024";
  r.CheckDate = "22/06/2024";
  r.DueDate = "07/03/2025";
  return r;
}

// An event of hers on 01/09/2024 as its entry gives it: rank "3", "Voir le" 22/09/2024, "Terme
// le" 08/06/2025, the note "Note".
inline repro::EventEntry eventOfHers(store::ReproEventKind kind, const char* label) {
  repro::EventEntry entry;
  entry.event.AnimalKey = 1;
  entry.event.ShownNationalNo = "FR 1000000001";
  entry.event.EventKind = static_cast<std::int16_t>(kind);
  entry.event.EventLabel = label;
  entry.event.EventDate = "01/09/2024";
  entry.rank = "3";
  entry.checkDate = "22/09/2024";
  entry.dueDate = "08/06/2025";
  entry.observation = "Note";
  return entry;
}
