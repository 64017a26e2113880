// Leaving the program: the ageing of the young animals' categories and the count of the
// notifications still to be sent.
#include <gtest/gtest.h>

#include "session/program.h"
#include "app/agenda_leaving.h"
#include "store/animal_records.h"
#include "base/convert.h"
#include "store/files.h"
#include "tests/unit/support/temp_root.h"

namespace {

class LeavingTest : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    EXPECT_TRUE(store::makeFolder("Identite"));
    session::g_RefDate = "15/03/2024";
  }
  // Animal n with a category born `daysOld` days before the reference date.
  void animal(std::int16_t n, const std::string& category, long long daysOld, bool present = true,
              const std::string& number = "1234567890", std::int16_t notified = 1) {
    store::AnimalRecord a;
    a.RecNo = n;
    a.CountryCode = "FR";
    a.NationalNo = number;
    a.ExitMarker = present ? " " : "B";
    a.Category = category;
    a.IdentNotifEntrée = notified;
    a.BirthDate = base::formatDate(base::addDays(base::Date{2024, 3, 15}, -daysOld));
    EXPECT_TRUE(store::RecordFile<store::AnimalRecord>(store::AnimalsFile).write(n, a));
    if (n > store::readCounter(store::AnimalsCounterFile)) {
      EXPECT_TRUE(store::writeCounter(store::AnimalsCounterFile, n));
    }
  }
  std::string category(std::int16_t n) {
    return base::trim(store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(n).Category);
  }
  void exitRecord(std::int16_t n, const std::string& date, std::int16_t notified) {
    store::ExitRecord e;
    e.RecNo = n;
    e.ExitDate = date;
    e.ExitNotified = notified;
    EXPECT_TRUE(store::RecordFile<store::ExitRecord>(store::ExitsFile).write(n, e));
  }
};

TEST_F(LeavingTest, CategoryTable) {
  struct Case {
    const char* from;
    long long days;
    const char* to;
  };
  const Case cases[] = {{"Génisses < 1 an", 365, "Génisses 1 à 2 ans"},
                        {"Génisses < 1 an", 364, ""},
                        {"Génisses < 1 an", 800, "Génisses 1 à 2 ans"},
                        {"Bovins viande < 1 an", 365, "Bovins viande 1 à 2 ans"},
                        {"Génisses 1 à 2 ans", 730, "Génisses > 2 ans"},
                        {"Génisses 1 à 2 ans", 729, ""},
                        {"Bovins viande 1 à 2 ans", 730, "Bovins viande > 2 ans"},
                        {"  Génisses < 1 an  ", 365, "Génisses 1 à 2 ans"},
                        {"génisses < 1 an", 900, ""},
                        {"Vaches", 5000, ""}};
  for (const auto& c : cases) EXPECT_EQ(app::agedCategory(c.from, c.days), c.to) << c.from << " " << c.days;
}

TEST_F(LeavingTest, AgeingRewritesOnlyPresentAnimalsWithAnAge) {
  animal(1, "Génisses < 1 an", 365);
  animal(2, "Génisses < 1 an", 800);
  animal(3, "Génisses < 1 an", 900, false);        // left the farm
  animal(4, "Génisses < 1 an", -400);              // born after the reference date
  animal(5, "Génisses < 1 an", 900, true, "@@@");  // deleted
  animal(6, "Bovins viande 1 à 2 ans", 730);
  store::AnimalRecord noBirth = store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(1);
  noBirth.BirthDate = "__/__/____";
  EXPECT_TRUE(store::RecordFile<store::AnimalRecord>(store::AnimalsFile).write(7, noBirth));
  EXPECT_TRUE(store::writeCounter(store::AnimalsCounterFile, 7));
  const std::string before4 = store::readFile(store::AnimalsFile)->substr(3 * 1288, 1288);

  EXPECT_EQ(app::CategoryAgeing(), 3);
  EXPECT_EQ(category(1), "Génisses 1 à 2 ans");
  EXPECT_EQ(category(2), "Génisses 1 à 2 ans");  // one step per exit
  EXPECT_EQ(category(3), "Génisses < 1 an");
  EXPECT_EQ(category(4), "Génisses < 1 an");
  EXPECT_EQ(category(6), "Bovins viande > 2 ans");
  EXPECT_EQ(category(7), "Génisses < 1 an");
  EXPECT_EQ(store::readFile(store::AnimalsFile)->substr(3 * 1288, 1288), before4);
  app::CategoryAgeing();
  EXPECT_EQ(category(2), "Génisses > 2 ans");
  EXPECT_EQ(category(1), "Génisses 1 à 2 ans");
}

TEST_F(LeavingTest, PendingNotifications) {
  animal(1, "Vaches", 1000, true, "1000000001", 0);   // 1
  animal(2, "Vaches", 1000, false, "1000000002", 0);  // 1 + its exit: 2
  exitRecord(2, "10/03/2024", 0);
  animal(3, "Vaches", 1000, false, "1000000003", 1);  // notified, its exit not yet: 1
  exitRecord(3, "10/03/2024", 0);
  animal(4, "Vaches", 1000, true, "          ", 0);   // no number yet
  animal(5, "Vaches", 1000, true, "@@@", 0);          // deleted
  animal(6, "Vaches", 1000, false, "1000000006", 0);  // exit notified: 1
  exitRecord(6, "10/03/2024", 1);
  EXPECT_EQ(app::PendingNotificationCount(), 5);
}

TEST_F(LeavingTest, EmptyHerdWritesNothing) {
  EXPECT_EQ(app::CategoryAgeing(), 0);
  EXPECT_EQ(app::PendingNotificationCount(), 0);
  EXPECT_FALSE(exists(store::AnimalsFile));
}

}  // namespace
