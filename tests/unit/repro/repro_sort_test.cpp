// The reproduction register's sorts: the first sort after a load orders the rows as any later
// sort does (it keys the rows on their records without writing them), and a sort after a search
// sorts the rows found, not those of the load.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "repro/repro.h"
#include "session/session.h"
#include "store/animal_records.h"
#include "store/files.h"
#include "store/repro_records.h"
#include "tests/unit/support/temp_root.h"

using forms::rt;

namespace {

class Answers : public forms::Frontend {
 public:
  int messageBox(const forms::MessageBoxRequest& r) override { return r.defaultAnswer(); }
};

struct Animal {
  const char* name;
  const char* sex;
  const char* birth;
};
struct Event {
  std::int16_t animal, kind;
  const char* date;
};

// Animal 1 is a bull, so that the females' animal numbers are not their places in the herd grid;
// the events' dates are not in record order.
constexpr Animal kAnimals[] = {{"Taureau", "M", "01/01/2015"},
                               {"Rousse", "F", "10/04/2019"},
                               {"Belle", "F", "02/02/2021"},
                               {"Olga", "F", "__/__/____"},
                               {"Cannelle", "F", "15/06/2018"}};
constexpr Event kEvents[] = {{2, 2, "05/06/2023"},  {3, 1, "20/05/2023"}, {4, 3, "12/01/2024"},
                             {5, 2, "01/09/2023"},  {3, 2, "15/07/2023"}, {2, 7, "10/10/2023"},
                             {5, 10, "02/02/2024"}, {4, 2, "28/04/2023"}};

class ReproSort : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    session::reset();
    session::g_RefDate = "01/03/2024";
    for (const char* f : {"Identite", "Sanitaire", "Agendas", "Production", "Propos/Animaux"})
      ASSERT_TRUE(store::makeFolder(f));
    store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
    std::int16_t n = 0;
    for (const Animal& x : kAnimals) {
      store::AnimalRecord a;
      a.RecNo = ++n;
      a.CountryCode = "FR";
      a.NationalNo = std::to_string(1000000000 + n);
      a.WorkNo = n;
      a.Name = x.name;
      a.Sex = x.sex;
      a.ExitMarker = " ";
      a.BirthDate = x.birth;
      ASSERT_TRUE(animals.write(n, a));
    }
    ASSERT_TRUE(store::writeCounter(store::AnimalsCounterFile, n));
    store::RecordFile<store::ReproRecord> events(store::ReproFile);
    std::int16_t r = 0;
    for (const Event& x : kEvents) {
      store::ReproRecord e;
      e.RecNo = ++r;
      e.AnimalKey = x.animal;
      e.ShownNationalNo = "FR " + std::to_string(1000000000 + x.animal);
      e.Name = kAnimals[x.animal - 1].name;
      e.EventKind = x.kind;
      e.EventLabel = std::string(store::reproEventCaption(x.kind));
      e.EventDate = x.date;
      e.CheckDate = "__/__/____";
      e.DueDate = "__/__/____";
      ASSERT_TRUE(events.write(r, e));
    }
    ASSERT_TRUE(store::writeCounter(store::ReproCounter, r));
    rt().end(false);
    rt().setFrontend(&answers_);
    rt().start("Repro");
  }
  void TearDown() override {
    rt().end(false);
    rt().setFrontend(nullptr);
    TempRoot::TearDown();
  }
  static repro::Repro& reg() { return rt().form<repro::Repro>(); }
  // Column 0 (the record number) of every row, top to bottom.
  static std::vector<std::string> recordNumbers(const forms::FlexGrid& grid) {
    std::vector<std::string> numbers;
    for (int r = 1; r < grid.rows(); ++r) numbers.push_back(grid.textMatrix(r, 0));
    return numbers;
  }
  static void sort(bool herdGrid, int column, bool descending) {
    auto& w = reg();
    w.ClickedColumn = column;
    if (herdGrid && descending)
      w.MenuFlotTriMoins2_Click();
    else if (herdGrid)
      w.MenuFlotTriPlus2_Click();
    else if (descending)
      w.MenuFlotTriMoins_Click();
    else
      w.MenuFlotTriPlus_Click();
  }
  Answers answers_;
};

TEST_F(ReproSort, TheFirstSortAfterALoadOrdersTheRowsAsTheNextOne) {
  struct Case {
    bool herdGrid;
    int column;
    bool descending;
    std::vector<std::string> order;  // column 0 after the sort
  };
  const Case cases[] = {
      // Insemination dates ("I-S-T"), the events of other kinds last in both directions.
      {false, 9, false, {"8", "1", "5", "4", "3", "7", "6", "2"}},
      {false, 9, true, {"3", "4", "5", "1", "8", "7", "6", "2"}},
      // Equal names keep the order of the load (newest event first).
      {false, 4, false, {"5", "2", "7", "4", "8", "3", "6", "1"}},
      // The females by age (no birth date last), by name and by the date of their last event.
      {true, 7, false, {"3", "2", "5", "4"}},
      {true, 4, true, {"2", "4", "5", "3"}},
      {true, 9, false, {"4", "3", "2", "5"}},
  };
  for (const Case& c : cases) {
    const forms::FlexGrid& grid = c.herdGrid ? reg().Grid2 : reg().Grid1;
    reg().Recharge();
    sort(c.herdGrid, c.column, c.descending);
    const auto first = recordNumbers(grid);
    EXPECT_EQ(first, c.order) << "column " << c.column << (c.descending ? " descending" : "");
    sort(c.herdGrid, c.column, c.descending);
    EXPECT_EQ(recordNumbers(grid), first) << "column " << c.column << (c.descending ? " descending" : "");
  }
}

TEST_F(ReproSort, ASortAfterASearchSortsTheRowsFound) {
  auto& w = reg();
  w.Recharge();
  // The events of "Belle" (animal 3), then a sort on their dates.
  w.ClickedColumn = 4;
  w.SearchTarget = 1;
  w.Text(3).setText("Belle");
  w.CommandChercher_Click(3);
  ASSERT_EQ(recordNumbers(w.Grid1).size(), 2u);
  sort(false, 9, false);
  EXPECT_EQ(recordNumbers(w.Grid1), (std::vector<std::string>{"5", "2"}));
  // The females named "Olga", then a sort on age.
  w.ClickedColumn = 4;
  w.SearchTarget = 2;
  w.Text(3).setText("Olga");
  w.CommandChercher_Click(3);
  ASSERT_EQ(recordNumbers(w.Grid2), (std::vector<std::string>{"4"}));
  sort(true, 7, false);
  EXPECT_EQ(recordNumbers(w.Grid2), (std::vector<std::string>{"4"}));
}

TEST_F(ReproSort, ASortAfterARecordIsChangedOnDiskShowsTheChange) {
  // Files written long ago: a load and a sort keep their bytes for the next sorts.
  for (const char* f : {store::AnimalsFile, store::ReproFile})
    std::filesystem::last_write_time(store::pathOf(f),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  auto& w = reg();
  w.Recharge();
  sort(false, 9, false);
  sort(true, 4, false);
  ASSERT_EQ(recordNumbers(w.Grid2), (std::vector<std::string>{"3", "5", "4", "2"}));

  // Event 8's insemination moves from April 2023 to February 2024, and "Belle" becomes "Vanille",
  // each in its file as another program would write it.
  store::RecordFile<store::ReproRecord> events(store::ReproFile);
  store::ReproRecord e = events.read(8);
  e.EventDate = "01/02/2024";
  ASSERT_TRUE(events.write(8, e));
  store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
  store::AnimalRecord a = animals.read(3);
  a.Name = "Vanille";
  ASSERT_TRUE(animals.write(3, a));

  sort(false, 9, false);
  EXPECT_EQ(recordNumbers(w.Grid1), (std::vector<std::string>{"1", "5", "4", "3", "8", "7", "6", "2"}));
  EXPECT_EQ(w.Grid1.textMatrix(5, 9), "01/02/2024");
  EXPECT_EQ(w.Grid1.textMatrix(2, 4), "Vanille");
  sort(true, 4, false);
  EXPECT_EQ(recordNumbers(w.Grid2), (std::vector<std::string>{"5", "4", "2", "3"}));
  EXPECT_EQ(w.Grid2.textMatrix(4, 4), "Vanille");
}

}  // namespace
