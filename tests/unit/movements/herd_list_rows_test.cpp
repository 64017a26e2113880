// The herd list on a small herd: each row is written when it is first read, from the records of
// the list's load, whatever the order its rows are read in and whatever was written to the animal
// file or changed in the reference date since; only the row of the current animal is written
// again when the list comes back to the front.
#include <gtest/gtest.h>

#include <string>

#include "forms/forms.h"
#include "movements/mouvements_troupeau.h"
#include "session/session.h"
#include "store/animal_records.h"
#include "store/codec.h"
#include "store/files.h"
#include "tests/unit/support/test_farm.h"
#include "tests/unit/support/window_test.h"

using namespace forms;

namespace {

class HerdListRows : public WindowTest {
 protected:
  HerdListRows() : WindowTest({.clock = true}) {}
  void SetUp() override {
    WindowTest::SetUp();
    const char* numbers[] = {"1000000001", "@@@", "1000000003", "1000000004"};
    std::int16_t n = 0;
    for (const char* number : numbers) {
      store::AnimalRecord a = TestFarm::animal("FR", number, "Animal " + std::to_string(++n));
      a.WorkNo = static_cast<std::int16_t>(100 + n);
      a.BirthDate = "01/01/2024";
      farm.add(a);
    }
  }
  TestFarm farm;
};

TEST_F(HerdListRows, RowsReadInAnyOrderShowTheAnimalsAsTheListLoadedThem) {
  rt().event([] { rt().form(movements::Mouvements_Troupeau::FormName).Show(); });
  auto& list = rt().form<movements::Mouvements_Troupeau>();
  // Changed after the load: new names in the file, a later reference date.
  for (int n : {1, 4}) {
    store::AnimalRecord renamed = store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(n);
    renamed.Name = "Renamed " + std::to_string(n);
    ASSERT_TRUE(committedWrite(store::RecordFile<store::AnimalRecord>(store::AnimalsFile), n, renamed));
  }
  session::g_RefDate = "15/03/2025";
  // Animal 4's entry record was corrected: its row, the first, is written again.
  session::g_CurAnimalNo = 4;
  rt().event([&] { list.Form_Activate(); });

  struct Row {
    int row;
    const char* animal;
    const char* shown;
    const char* workNo;
    const char* name;
    const char* age;
  };
  // The highest animal first, the deleted one left out; read bottom row first.
  const Row rows[] = {{3, "1", "FR 1000000001", "0101", "Animal 1", "74 jours"},
                      {1, "4", "FR 1000000004", "0104", "Renamed 4", "14 mois"},
                      {2, "3", "FR 1000000003", "0103", "Animal 3", "74 jours"}};
  const FlexGrid& g = list.Grid1;
  ASSERT_EQ(g.rows(), 4);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.shown);
    EXPECT_EQ(g.textMatrix(r.row, 0), r.animal);
    EXPECT_EQ(g.textMatrix(r.row, 1), r.shown);
    EXPECT_EQ(g.textMatrix(r.row, 2), r.workNo);
    EXPECT_EQ(g.textMatrix(r.row, 3), r.name);
    EXPECT_EQ(g.textMatrix(r.row, 27), r.age);
  }
}

}  // namespace
