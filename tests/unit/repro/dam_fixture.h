#pragma once
// A data root holding one female, "FR 1000000001" (animal 1), for the tests of the reproduction
// saves (shared by the test files of this folder).
#include <gtest/gtest.h>

#include <cstdint>

#include "store/animal_records.h"
#include "store/files.h"
#include "store/records.h"
#include "tests/unit/support/temp_root.h"

class DamLactation : public TempRoot {
 protected:
  void female(std::int16_t state, std::int16_t herdType = store::HerdDairy) {
    for (const char* folder : {"Identite", "Production", "Propos/Animaux", "Agendas", "Sanitaire"})
      ASSERT_TRUE(store::makeFolder(folder));
    store::AnimalRecord a;
    a.RecNo = 1;
    a.CountryCode = "FR";
    a.NationalNo = "1000000001";
    a.Name = "Belle";
    a.HerdType = herdType;
    a.Category = "Génisses";
    ASSERT_TRUE(store::RecordFile<store::AnimalRecord>(store::AnimalsFile).write(1, a));
    store::EtatRecord e;
    e.RecNo = 1;
    e.ShownNationalNo = "FR 1000000001";
    e.LactationState = state;
    e.LactationRank = 2;
    e.LactationDate = state == 1 ? "10/05/2022" : "";
    ASSERT_TRUE(store::RecordFile<store::EtatRecord>(store::EtatFile).write(1, e));
    ASSERT_TRUE(store::writeCounter(store::AnimalsCounterFile, 1));
    put("Propos/Animaux/PropLait.fic", "280,365,15,250,300,400,305,20\r\n");
  }
  store::EtatRecord state() { return store::RecordFile<store::EtatRecord>(store::EtatFile).read(1); }
};
