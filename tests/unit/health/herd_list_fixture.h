#pragma once
// The health herd list over a small herd of the test's own (shared by the test files of this
// folder): its interventions written from a table, the window opened, the animals its rows show.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "health/sanitaire_liste_troupeau.h"
#include "store/records.h"
#include "tests/unit/support/test_farm.h"
#include "tests/unit/support/window_test.h"

class HealthHerdList : public WindowTest {
 protected:
  // An intervention on animal `animal` ("FR 10000000NN"), or a deleted one ("@@@").
  struct Inter {
    std::int16_t animal;
    const char* date;
    const char* object;
    const char* ordo;
    const char* observation;
    const char* end;
    const char* recall;
    bool deleted;
  };
  static void addInterventions(TestFarm& farm, std::initializer_list<Inter> inters) {
    for (const auto& i : inters) {
      store::MedicRecord r;
      r.AnimalKey = i.animal;
      r.ShownNationalNo = i.deleted ? "@@@" : "FR " + std::to_string(1000000000 + i.animal);
      r.InterventionDate = i.date;
      r.Affection = i.object;
      r.PrescriptionNo = i.ordo;
      r.Observation = i.observation;
      r.TreatmentEnd = i.end;
      r.Recall = i.recall;
      farm.add(r);
    }
  }
  static health::Sanitaire_ListeTroupeau& open() { return show<health::Sanitaire_ListeTroupeau>(); }
  // The animal numbers of the grid's rows, top to bottom.
  static std::vector<int> shown(const health::Sanitaire_ListeTroupeau& w) {
    std::vector<int> v;
    for (int r = 1; r < w.Grid1.rows(); ++r)
      if (const std::string n = w.Grid1.textMatrix(r, 0); !n.empty()) v.push_back(std::stoi(n));
    return v;
  }
};
