// Leaving the program: the ageing of the young animals' categories and the count of the
// notifications still to be sent.
#include <gtest/gtest.h>

#include "session/program.h"
#include "app/agenda_leaving.h"
#include "store/animal_records.h"
#include "base/convert.h"
#include "store/files.h"
#include "tests/unit/support/temp_root.h"
#include "tests/unit/support/test_farm.h"

namespace {

// Exercises what happens on leaving the program: moving young animals to the next age category and
// counting notifications not yet sent. Each test builds a small herd on disk through the fixture,
// runs the app function, then reads the files back. Animals are numbered from 1 in the order they
// are added, and exit records are tied to them by that number, so inserting an animal in the
// middle of a test shifts the numbers used after it.
class LeavingTest : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    EXPECT_TRUE(store::makeFolder("Identite"));
    // Ages are measured against this global date, so it must stay equal to the date from which
    // animal() counts back.
    session::g_RefDate = "15/03/2024";
  }
  // The next animal, with a category, born `daysOld` days before the reference date.
  void animal(const std::string& category, long long daysOld, bool present = true,
              const std::string& number = "1234567890", std::int16_t notified = 1) {
    store::AnimalRecord a = TestFarm::animal("FR", number);
    a.ExitMarker = present ? " " : "B";
    a.Category = category;
    a.IdentNotifEntrée = notified;
    // 365 days before 15/03/2024 is 16/03/2023, as 29 February 2024 lies between. A negative age
    // gives a later birth: -400 becomes 19/04/2025.
    a.BirthDate = base::formatDate(base::addDays(base::Date{2024, 3, 15}, -daysOld));
    farm_.add(a);
  }
  std::string category(std::int16_t n) {
    // Opens the file anew on each call, so it sees what the ageing wrote; the trim removes the
    // padding of the field.
    return base::trim(store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(n).Category);
  }
  // The exit of animal n.
  void exitRecord(std::int16_t n, const std::string& date, std::int16_t notified) {
    store::ExitRecord e;
    e.ExitDate = date;
    e.ExitNotified = notified;
    farm_.addAt(n, e);
  }
  TestFarm farm_;
};

TEST_F(LeavingTest, CategoryTable) {
  struct Case {
    const char* from;
    long long days;
    const char* to;
  };
  // An empty result means the category stays. The limits are inclusive (365 and 730 days), outer
  // blanks are ignored, case matters, and one call moves one step only: 800 days still gives "1 à
  // 2 ans".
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
  animal("Génisses < 1 an", 365);
  animal("Génisses < 1 an", 800);
  animal("Génisses < 1 an", 900, false);        // left the farm
  animal("Génisses < 1 an", -400);              // born after the reference date
  animal("Génisses < 1 an", 900, true, "@@@");  // deleted
  animal("Bovins viande 1 à 2 ans", 730);
  // Copied from animal 1 before any ageing, so it keeps the youngest category and differs only in
  // its blank date mask.
  store::AnimalRecord noBirth = store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(1);
  noBirth.BirthDate = "__/__/____";
  farm_.add(noBirth);  // 7
  // Slots are 1288 bytes, so animal 4 starts at 3 * 1288 = 3864. Comparing the whole slot shows
  // that no other field changed either.
  const std::string before4 = store::readFile(store::AnimalsFile)->substr(3 * 1288, 1288);

  // Animals 1, 2 and 6 move.
  EXPECT_EQ(app::CategoryAgeing(), 3);
  EXPECT_EQ(category(1), "Génisses 1 à 2 ans");
  EXPECT_EQ(category(2), "Génisses 1 à 2 ans");  // one step per exit
  EXPECT_EQ(category(3), "Génisses < 1 an");
  EXPECT_EQ(category(4), "Génisses < 1 an");
  EXPECT_EQ(category(6), "Bovins viande > 2 ans");
  EXPECT_EQ(category(7), "Génisses < 1 an");
  EXPECT_EQ(store::readFile(store::AnimalsFile)->substr(3 * 1288, 1288), before4);
  // On the second run animal 2, at 800 days, passes the 730-day limit, while animal 1, at 365,
  // stays.
  app::CategoryAgeing();
  EXPECT_EQ(category(2), "Génisses > 2 ans");
  EXPECT_EQ(category(1), "Génisses 1 à 2 ans");
}

TEST_F(LeavingTest, PendingNotifications) {
  animal("Vaches", 1000, true, "1000000001", 0);   // 1
  animal("Vaches", 1000, false, "1000000002", 0);  // 1 + its exit: 2
  exitRecord(2, "10/03/2024", 0);
  animal("Vaches", 1000, false, "1000000003", 1);  // notified, its exit not yet: 1
  exitRecord(3, "10/03/2024", 0);
  // Adds nothing to the count but still takes number 4, just as the deleted one takes 5, which is
  // why the next exit belongs to animal 6.
  animal("Vaches", 1000, true, "          ", 0);   // no number yet
  animal("Vaches", 1000, true, "@@@", 0);          // deleted
  animal("Vaches", 1000, false, "1000000006", 0);  // exit notified: 1
  exitRecord(6, "10/03/2024", 1);
  // Animals 1, 2, 3 and 6 give 1 + 2 + 1 + 1 = 5.
  EXPECT_EQ(app::PendingNotificationCount(), 5);
}

TEST_F(LeavingTest, EmptyHerdWritesNothing) {
  EXPECT_EQ(app::CategoryAgeing(), 0);
  EXPECT_EQ(app::PendingNotificationCount(), 0);
  // Neither call may create the animals file just by looking for it.
  EXPECT_FALSE(exists(store::AnimalsFile));
}

}  // namespace
