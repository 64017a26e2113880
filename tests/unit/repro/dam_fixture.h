#pragma once
// A data root holding one female, "FR 1000000001" (animal 1), for the tests of the reproduction
// saves (shared by the test files of this folder).
#include <gtest/gtest.h>

#include <cstdint>

#include "repro/event_save.h"
#include "store/animal_records.h"
#include "store/files.h"
#include "store/records.h"
#include "tests/unit/support/temp_root.h"
#include "tests/unit/support/test_farm.h"

class DamLactation : public TempRoot {
 protected:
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
