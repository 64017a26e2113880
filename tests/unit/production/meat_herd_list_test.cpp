// The herd list for weighings on a small herd: the animals the filter lets through, each with the
// figures of its last live weighing (a number written with an accented letter included), whatever
// the order in which its rows are first read, and the ages counted to the date of the load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/forms.h"
#include "production/viande_liste_troupeau.h"
#include "session/herd.h"
#include "session/session.h"
#include "store/animal_records.h"
#include "store/codec.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "tests/unit/support/test_farm.h"
#include "tests/unit/support/window_test.h"

using namespace forms;

namespace {

class MeatHerdList : public WindowTest {
 protected:
  // No reference date: the list sets its own from the clock.
  MeatHerdList() : WindowTest({.refDate = nullptr, .clock = true}) {}
  void SetUp() override {
    WindowTest::SetUp();

    struct Animal {
      const char* country;
      const char* number;
      const char* birth;
      char exit;
      std::int16_t herd;
    };
    const Animal animals[] = {{"FR", "1000000001", "05/12/2023", ' ', store::HerdSuckler},
                              {"FR", "@@@", "01/01/2024", ' ', store::HerdSuckler},         // deleted
                              {"FR", "1000000003", "01/01/2020", 'V', store::HerdSuckler},  // left
                              {"FR", "1000000004", "", ' ', store::HerdDairy},
                              {"D\xC3\x89", "1000000005", "15/09/2023", ' ', store::HerdSuckler}};
    TestFarm farm;
    std::int16_t n = 0;
    for (const auto& x : animals) {
      store::AnimalRecord a = TestFarm::animal(x.country, x.number, "Animal " + std::to_string(++n));
      a.WorkNo = n;
      a.ExitMarker = std::string(1, x.exit);
      a.HerdType = x.herd;
      a.BirthDate = x.birth;
      a.BirthWeight = "4" + std::to_string(n);
      farm.add(a);
    }

    struct Weighing {
      const char* shown;
      const char* weight;
    };
    const Weighing weighings[] = {{"FR 1000000001", "41"},  {"DÉ 1000000005", "45"},
                                  {"FR 1000000001", "150"}, {"FR 1000000004", "300"},
                                  {"DÉ 1000000005", "210"}, {"@@@", "999"},
                                  {"FR 1000000001", "180"}, {"@@@ 1000000004", "320"}};
    for (const auto& x : weighings) {
      store::WeighingRecord r;
      r.ShownNationalNo = x.shown;
      r.Weight = x.weight;
      r.WeighingDate = "01/03/2024";
      farm.add(r);
    }
  }
  production::Viande_ListeTroupeau& open() { return show<production::Viande_ListeTroupeau>(); }
};

TEST_F(MeatHerdList, EachAnimalWithItsLastLiveWeighingAndItsAgeAtTheLoad) {
  struct Row {
    const char* animal;
    const char* shown;
    const char* age;
    const char* weight;
    const char* weighing;
  };
  auto check = [](const FlexGrid& g, const std::vector<Row>& rows, const std::vector<int>& order) {
    ASSERT_EQ(g.rows(), static_cast<int>(rows.size()) + 1);
    for (int i : order) {  // bottom rows first: each row is written when first read
      const Row& r = rows[static_cast<std::size_t>(i)];
      SCOPED_TRACE(r.shown);
      EXPECT_EQ(g.textMatrix(i + 1, 0), r.animal);
      EXPECT_EQ(g.textMatrix(i + 1, 1), r.shown);
      EXPECT_EQ(g.textMatrix(i + 1, 9), r.age);
      EXPECT_EQ(g.textMatrix(i + 1, 10), r.weight);
      EXPECT_EQ(g.textMatrix(i + 1, 19), r.weighing);
    }
  };

  session::g_HerdFilter = 2;  // "Allaitant", without the animals that left
  auto& w = open();
  EXPECT_EQ(session::g_RefDate, "15/03/2024");
  session::g_RefDate = "15/03/2025";  // changed after the load: the ages stay as loaded
  check(w.Grid1,
        {{"1", "FR 1000000001", "101 jours", "180", "7"}, {"5", "DÉ 1000000005", "5 mois", "210", "5"}},
        {1, 0});
  ASSERT_EQ(w.List0.listCount(), 2);
  EXPECT_EQ(w.List0.list(1), "DÉ 1000000005");
  EXPECT_EQ(w.List0.itemData(1), 5);
  rt().event([&] { w.Unload(); });

  session::g_HerdFilter = 0;  // "Ensemble", with the animals that left
  session::g_ShowExited = 1;
  auto& all = open();
  check(all.Grid1,
        {{"1", "FR 1000000001", "101 jours", "180", "7"},
         {"3", "FR 1000000003", "50 mois", "", ""},
         {"4", "FR 1000000004", "", "300", "4"},
         {"5", "DÉ 1000000005", "5 mois", "210", "5"}},
        {3, 1, 2, 0});
}

}  // namespace
