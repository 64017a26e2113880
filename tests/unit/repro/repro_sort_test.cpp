// The reproduction register's sorts: the first sort after a load orders the rows as any later
// sort does (it keys the rows on their records without writing them), and a sort after a search
// sorts the rows found, not those of the load. Its opening shows what a reload then shows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "repro/repro.h"
#include "session/session.h"
#include "store/animal_records.h"
#include "store/files.h"
#include "store/repro_records.h"
#include "tests/unit/support/run_time_test.h"
#include "tests/unit/support/test_farm.h"

using forms::rt;

namespace {

class Answers : public forms::Frontend {
 public:
  int messageBox(const forms::MessageBoxRequest& r) override {
    said.push_back(r.text);
    return r.defaultAnswer();
  }
  std::vector<std::string> said;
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

class ReproSort : public RunTimeTest {
 protected:
  ReproSort() : RunTimeTest({.refDate = "01/03/2024", .frontend = &answers_}) {}
  void SetUp() override {
    RunTimeTest::SetUp();
    for (const char* f : {"Identite", "Sanitaire", "Agendas", "Production", "Propos/Animaux"})
      ASSERT_TRUE(store::makeFolder(f));
    std::int16_t n = 0;
    for (const Animal& x : kAnimals) {
      ++n;
      store::AnimalRecord a = TestFarm::animal("FR", std::to_string(1000000000 + n), x.name);
      a.WorkNo = n;
      a.Sex = x.sex;
      a.BirthDate = x.birth;
      farm_.add(a);
    }
    for (const Event& x : kEvents) {
      store::ReproRecord e;
      e.AnimalKey = x.animal;
      e.ShownNationalNo = "FR " + std::to_string(1000000000 + x.animal);
      e.Name = kAnimals[x.animal - 1].name;
      e.EventKind = x.kind;
      e.EventLabel = std::string(store::reproEventCaption(x.kind));
      e.EventDate = x.date;
      e.CheckDate = "__/__/____";
      e.DueDate = "__/__/____";
      farm_.add(e);
    }
    rt().start("Repro");
  }
  static repro::Repro& reg() { return rt().form<repro::Repro>(); }
  // The animal and event files dated an hour back: the bytes read of them are kept.
  static void writtenLongAgo() {
    for (const char* f : {store::AnimalsFile, store::ReproFile})
      std::filesystem::last_write_time(store::pathOf(f),
                                       std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  }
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
  TestFarm farm_;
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
  writtenLongAgo();  // a load and a sort keep their bytes for the next sorts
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
  ASSERT_TRUE(committedWrite(events, 8, e));
  store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
  store::AnimalRecord a = animals.read(3);
  a.Name = "Vanille";
  ASSERT_TRUE(committedWrite(animals, 3, a));

  sort(false, 9, false);
  EXPECT_EQ(recordNumbers(w.Grid1), (std::vector<std::string>{"1", "5", "4", "3", "8", "7", "6", "2"}));
  EXPECT_EQ(w.Grid1.textMatrix(5, 9), "01/02/2024");
  EXPECT_EQ(w.Grid1.textMatrix(2, 4), "Vanille");
  sort(true, 4, false);
  EXPECT_EQ(recordNumbers(w.Grid2), (std::vector<std::string>{"5", "4", "2", "3"}));
  EXPECT_EQ(w.Grid2.textMatrix(4, 4), "Vanille");
}

// A sort after the event file changed on disk shows each listed row as the file now holds it, one
// that left the period included, and each female's last event as it now is (her last one deleted:
// the one before it), whatever bytes the load kept.
TEST_F(ReproSort, ASortAfterAnEventLeavesThePeriodOnDiskShowsItAsTheFileHoldsIt) {
  writtenLongAgo();
  auto& w = reg();
  w.Recharge();
  sort(false, 9, false);
  // Belle's last insemination moves back to 2020, out of the period; Cannelle's last event is
  // deleted, so that her one before it becomes her last.
  store::RecordFile<store::ReproRecord> events(store::ReproFile);
  store::ReproRecord e = events.read(5);
  e.EventDate = "01/01/2020";
  ASSERT_TRUE(committedWrite(events, 5, e));
  e = events.read(7);
  e.ShownNationalNo = std::string(store::DeletedMarker) + e.ShownNationalNo;
  ASSERT_TRUE(committedWrite(events, 7, e));

  sort(false, 9, false);
  ASSERT_EQ(recordNumbers(w.Grid1).front(), "5");
  EXPECT_EQ(w.Grid1.textMatrix(1, 9), "01/01/2020");
  sort(true, 9, false);
  std::vector<std::string> lastDates;
  for (int r = 1; r < w.Grid2.rows(); ++r)
    lastDates.push_back(w.Grid2.textMatrix(r, 0) + " " + w.Grid2.textMatrix(r, 9));
  EXPECT_EQ(lastDates,
            (std::vector<std::string>{"3 01/01/2020", "4 28/04/2023", "5 01/09/2023", "2 10/10/2023"}));
}

// The herd shows each female's last event, in the period or not, and the events of the period
// only; the same whether the load reads the files or the bytes a sort kept of them.
TEST_F(ReproSort, TheHerdShowsEachFemalesLastEventWhateverThePeriod) {
  writtenLongAgo();
  auto& w = reg();
  w.MaskEdBoxDate(2).setText("01/01/2023");
  w.MaskEdBoxDate(3).setText("01/06/2023");
  const auto shown = [&] {
    std::vector<std::string> lastEvents;
    for (int r = 1; r < w.Grid2.rows(); ++r)
      lastEvents.push_back(w.Grid2.textMatrix(r, 0) + " " + w.Grid2.textMatrix(r, 9) + " " +
                           w.Grid2.textMatrix(r, 10));
    return std::make_pair(recordNumbers(w.Grid1), lastEvents);
  };
  const std::vector<std::string> events{"8", "2"};  // April and May 2023, newest first
  // In the order of their national numbers; the last events of three are after the period.
  const std::vector<std::string> females{"2 10/10/2023 Avortement", "3 15/07/2023 Insémination",
                                         "4 28/04/2023 Insémination", "5 02/02/2024 Autre Repro"};
  w.Recharge();
  EXPECT_EQ(shown(), std::make_pair(events, females)) << "read from the files";
  sort(true, 2, false);  // the files kept whole
  w.Recharge();
  EXPECT_EQ(shown(), std::make_pair(events, females)) << "read from the kept bytes";
}

// Every column of a grid (title, width, alignments) and every cell with its text colour, one
// line per row.
std::string gridText(const forms::FlexGrid& grid) {
  std::string out;
  for (int c = 0; c < grid.cols(); ++c)
    out += grid.textMatrix(0, c) + "/" + std::to_string(grid.colWidth(c)) + "/" +
           std::to_string(static_cast<int>(grid.colAlignment(c))) + "/" +
           std::to_string(static_cast<int>(grid.cellAlign(0, c))) + "|";
  out += "\n";
  for (int r = 1; r < grid.rows(); ++r) {
    for (int c = 0; c < grid.cols(); ++c) {
      out += grid.textMatrix(r, c);
      if (grid.cellFore(r, c) == forms::RGB(255, 0, 0)) out += "(red)";
      out += "|";
    }
    out += "\n";
  }
  return out;
}

TEST_F(ReproSort, TheGridsShowTheirColumnsAndPrintThem) {
  // One event of every kind on one female, with a check date, a due date, an observation and
  // the two linked records.
  for (std::int16_t kind = 1; kind <= 10; ++kind) {  // events 9 to 18
    store::ReproRecord e;
    e.AnimalKey = 5;
    e.ShownNationalNo = "FR 1000000005";
    e.Name = "Cannelle";
    e.Lot = "Lot " + std::to_string(kind);
    e.Category = "Vache";
    e.EventKind = kind;
    e.EventLabel = std::string(store::reproEventCaption(kind));
    e.EventDate = "0" + std::to_string(kind % 10) + "/01/2024";
    e.CheckDate = kind % 2 ? "21/02/2024" : "__/__/____";
    e.DueDate = kind % 3 ? "10/10/2024" : "__/__/____";
    e.Observation = "Obs " + std::to_string(kind);
    e.CalvingRank = 2;
    e.MedicRecNo = kind % 2;
    e.OrdoRecNo = kind % 3 == 0 ? 4 : 0;
    farm_.add(e);
  }
  auto& w = reg();
  w.Recharge();
  std::string all = gridText(w.Grid1) + gridText(w.Grid2);
  w.MenuImpression_Click();
  all += gridText(w.Grid1bis);
  // The sort keys of every column, each column sorted both ways after a load (a column that
  // cannot be sorted leaves no row).
  for (int col = 0; col < repro::EventCols; ++col)
    for (bool descending : {false, true}) {
      w.Recharge();
      sort(false, col, descending);
      all += std::to_string(col) + (descending ? "-" : "+");
      for (const auto& n : recordNumbers(w.Grid1)) all += " " + n;
      all += "\n";
    }
  for (int col = 0; col < repro::HerdCols; ++col)
    for (bool descending : {false, true}) {
      w.Recharge();
      sort(true, col, descending);
      all += std::to_string(col) + (descending ? "-" : "+");
      for (const auto& n : recordNumbers(w.Grid2)) all += " " + n;
      all += "\n";
    }
  EXPECT_EQ(
      all,
      R"(/0/0/2|/0/0/2|N° national/1800/0/2|N° travail/500/0/2|Nom/1800/0/2|Lot/1800/0/2|Catégorie/1800/0/2|Chaleurs/1000/0/2|Voir le/1000/0/2|I-S-T/1000/0/2|/300/0/2|Gestation/1000/0/2|Avortement/1000/0/2|Tarissement/1000/0/2|Vêlage/1000/0/2|Autre/1000/0/2|Observation/2000/0/2|Véto/500/0/2|Ordo/500/0/2|
18|5|FR 1000000005|0005|Cannelle|Lot 10|Vache|||||||||00/01/2024|Obs 10|Non|Non|
17|5|FR 1000000005|0005|Cannelle|Lot 9|Vache||||||||09/01/2024||Obs 9|Oui|Oui|
16|5|FR 1000000005|0005|Cannelle|Lot 8|Vache|||||||08/01/2024|||Obs 8|Non|Non|
15|5|FR 1000000005|0005|Cannelle|Lot 7|Vache||||||07/01/2024||||Obs 7|Oui|Non|
14|5|FR 1000000005|0005|Cannelle|Lot 6|Vache|||||06/01/2024|||__/__/____(red)||Obs 6|Non|Oui|
13|5|FR 1000000005|0005|Cannelle|Lot 5|Vache|05/01/2024|21/02/2024(red)||||||10/10/2024(red)||Obs 5|Oui|Non|
12|5|FR 1000000005|0005|Cannelle|Lot 4|Vache||__/__/____(red)|04/01/2024|||||10/10/2024(red)||Obs 4|Non|Non|
11|5|FR 1000000005|0005|Cannelle|Lot 3|Vache||21/02/2024(red)|03/01/2024|||||||Obs 3|Oui|Oui|
10|5|FR 1000000005|0005|Cannelle|Lot 2|Vache||__/__/____(red)|02/01/2024|||||10/10/2024(red)||Obs 2|Non|Non|
9|5|FR 1000000005|0005|Cannelle|Lot 1|Vache|01/01/2024|21/02/2024(red)||||||10/10/2024(red)||Obs 1|Oui|Non|
8|4|FR 1000000004|0004|Olga||||__/__/____(red)|28/04/2023||||||||Non|Non|
7|5|FR 1000000005|0005|Cannelle|||||||||||02/02/2024||Non|Non|
6|2|FR 1000000002|0002|Rousse||||||||10/10/2023|||||Non|Non|
5|3|FR 1000000003|0003|Belle||||__/__/____(red)|15/07/2023||||||||Non|Non|
4|5|FR 1000000005|0005|Cannelle||||__/__/____(red)|01/09/2023||||||||Non|Non|
3|4|FR 1000000004|0004|Olga||||__/__/____(red)|12/01/2024||||||||Non|Non|
2|3|FR 1000000003|0003|Belle|||20/05/2023|__/__/____(red)|||||||||Non|Non|
1|2|FR 1000000002|0002|Rousse||||__/__/____(red)|05/06/2023||||||||Non|Non|
/0/0/2|/0/0/2|N° national/1800/0/2|N° travail/500/0/2|Nom/1800/0/2|Lot/1800/0/2|Catégorie/1800/0/2|Age/700/0/2|Rang/500/0/2|Dern. Even./1000/0/2|Objet/1800/0/2|Observation/2000/0/2|Véto/500/0/2|Ordo/500/0/2|Voir/0/0/2|Terme/0/0/2|Race/0/0/2|
2||FR 1000000002|0002|Rousse|||58 mois|0|10/10/2023|Avortement||Non|Non||||
3||FR 1000000003|0003|Belle|||36 mois|0|15/07/2023|Insémination||Non|Non||||
4||FR 1000000004|0004|Olga||||0|28/04/2023|Insémination||Non|Non||||
5||FR 1000000005|0005|Cannelle|||68 mois|2|00/01/2024|Autre Repro|Obs 10|Non|Non||||
     N° NATIONAL/1500/0/0|N°TRA/500/0/0|            LOT/1500/0/0|CHALEURS/800/0/0|  VOIR LE/800/0/0|    I-S-T/800/0/0|  GESTAT./800/0/0|   AVORT/800/0/0|  TARISS/800/0/0|  VELAGE/800/0/0|   AUTRE/800/0/0|         OBSERVATION/2000/0/0|VETO/500/0/0|ORDO/500/0/0|
FR 1000000005|0005|Lot 10||||||||00/01/2024|Obs 10|Non|Non|
FR 1000000005|0005|Lot 9|||||||09/01/2024||Obs 9|Oui|Oui|
FR 1000000005|0005|Lot 8||||||08/01/2024|||Obs 8|Non|Non|
FR 1000000005|0005|Lot 7|||||07/01/2024||||Obs 7|Oui|Non|
FR 1000000005|0005|Lot 6||||06/01/2024|||__/__/____||Obs 6|Non|Oui|
FR 1000000005|0005|Lot 5|05/01/2024|21/02/2024|||||10/10/2024||Obs 5|Oui|Non|
FR 1000000005|0005|Lot 4||__/__/____|04/01/2024||||10/10/2024||Obs 4|Non|Non|
FR 1000000005|0005|Lot 3||21/02/2024|03/01/2024||||||Obs 3|Oui|Oui|
FR 1000000005|0005|Lot 2||__/__/____|02/01/2024||||10/10/2024||Obs 2|Non|Non|
FR 1000000005|0005|Lot 1|01/01/2024|21/02/2024|||||10/10/2024||Obs 1|Oui|Non|
FR 1000000004|0004|||__/__/____|28/04/2023|||||||Non|Non|
FR 1000000005|0005|||||||||02/02/2024||Non|Non|
FR 1000000002|0002||||||10/10/2023|||||Non|Non|
FR 1000000003|0003|||__/__/____|15/07/2023|||||||Non|Non|
FR 1000000005|0005|||__/__/____|01/09/2023|||||||Non|Non|
FR 1000000004|0004|||__/__/____|12/01/2024|||||||Non|Non|
FR 1000000003|0003||20/05/2023|__/__/____||||||||Non|Non|
FR 1000000002|0002|||__/__/____|05/06/2023|||||||Non|Non|
0+ 
0- 
1+ 
1- 
2+ 6 1 5 2 8 3 18 17 16 15 14 13 12 11 10 9 7 4
2- 4 7 9 10 11 12 13 14 15 16 17 18 3 8 2 5 1 6
3+ 6 1 5 2 8 3 18 17 16 15 14 13 12 11 10 9 7 4
3- 4 7 9 10 11 12 13 14 15 16 17 18 3 8 2 5 1 6
4+ 5 2 18 17 16 15 14 13 12 11 10 9 7 4 8 3 6 1
4- 1 6 3 8 4 7 9 10 11 12 13 14 15 16 17 18 2 5
5+ 8 7 6 5 4 3 2 1 9 18 10 11 12 13 14 15 16 17
5- 17 16 15 14 13 12 11 10 18 9 1 2 3 4 5 6 7 8
6+ 8 7 6 5 4 3 2 1 18 17 16 15 14 13 12 11 10 9
6- 9 10 11 12 13 14 15 16 17 18 1 2 3 4 5 6 7 8
7+ 2 9 13 18 17 16 15 14 12 11 10 8 7 6 5 4 3 1
7- 13 9 2 18 17 16 15 14 12 11 10 8 7 6 5 4 3 1
8+ 13 11 9 18 17 16 15 14 12 10 8 7 6 5 4 3 2 1
8- 9 11 13 18 17 16 15 14 12 10 8 7 6 5 4 3 2 1
9+ 8 1 5 4 10 11 12 3 18 17 16 15 14 13 9 7 6 2
9- 3 12 11 10 4 5 1 8 18 17 16 15 14 13 9 7 6 2
10+ 
10- 
11+ 14 18 17 16 15 13 12 11 10 9 8 7 6 5 4 3 2 1
11- 14 18 17 16 15 13 12 11 10 9 8 7 6 5 4 3 2 1
12+ 6 15 18 17 16 14 13 12 11 10 9 8 7 5 4 3 2 1
12- 15 6 18 17 16 14 13 12 11 10 9 8 7 5 4 3 2 1
13+ 16 18 17 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1
13- 16 18 17 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1
14+ 17 13 12 10 9 18 16 15 14 11 8 7 6 5 4 3 2 1
14- 9 10 12 13 17 18 16 15 14 11 8 7 6 5 4 3 2 1
15+ 7 18 17 16 15 14 13 12 11 10 9 8 6 5 4 3 2 1
15- 7 18 17 16 15 14 13 12 11 10 9 8 6 5 4 3 2 1
16+ 
16- 
17+ 
17- 
18+ 
18- 
0+ 2 3 4 5
0- 5 4 3 2
1+ 2 3 4 5
1- 5 4 3 2
2+ 2 3 4 5
2- 5 4 3 2
3+ 2 3 4 5
3- 5 4 3 2
4+ 3 5 4 2
4- 2 4 5 3
5+ 2 3 4 5
5- 5 4 3 2
6+ 2 3 4 5
6- 5 4 3 2
7+ 3 2 5 4
7- 5 2 3 4
8+ 2 3 4 5
8- 5 4 3 2
9+ 4 3 2 5
9- 2 3 4 5
10+ 5 2 3 4
10- 4 3 2 5
11+ 2 3 4 5
11- 5 4 3 2
12+ 2 3 4 5
12- 5 4 3 2
13+ 2 3 4 5
13- 5 4 3 2
14+ 2 3 4 5
14- 5 4 3 2
15+ 2 3 4 5
15- 5 4 3 2
16+ 2 3 4 5
16- 5 4 3 2
)");
}

}  // namespace

TEST_F(ReproSort, TheOpenedWindowShowsWhatAReloadThenShows) {
  // The window loaded first, shown later: what changed in between is shown (the opening does not
  // make the register a second time when nothing did).
  struct Case {
    const char* what;
    std::function<void(repro::Repro&)> between;
    std::size_t events;  // rows of the event register
  };
  const Case cases[] = {
      {"nothing", [](repro::Repro&) {}, 8},
      {"an event moved",
       [](repro::Repro&) {
         store::RecordFile<store::ReproRecord> events(store::ReproFile);
         store::ReproRecord e = events.read(8);
         e.EventDate = "01/02/2024";
         ASSERT_TRUE(committedWrite(events, 8, e));
       },
       8},
      {"a female renamed",
       [](repro::Repro&) {
         store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
         store::AnimalRecord a = animals.read(3);
         a.Name = "Vanille";
         ASSERT_TRUE(committedWrite(animals, 3, a));
       },
       8},
      {"the period shortened", [](repro::Repro& w) { w.MaskEdBoxDate(3).setText("01/06/2023"); }, 1},
      {"another reference date", [](repro::Repro&) { session::g_RefDate = "01/03/2027"; }, 8},
  };
  for (const Case& c : cases) {
    session::g_RefDate = "01/03/2024";
    writtenLongAgo();  // the load keeps their bytes
    auto& w = reg();
    c.between(w);
    rt().show(w);
    const std::string shown = gridText(w.Grid1) + gridText(w.Grid2);
    EXPECT_EQ(recordNumbers(w.Grid1).size(), c.events) << c.what;
    w.Recharge();
    EXPECT_EQ(shown, gridText(w.Grid1) + gridText(w.Grid2)) << c.what;
    EXPECT_TRUE(answers_.said.empty()) << c.what;
    ASSERT_TRUE(rt().unload(w)) << c.what;
  }
  // A period without events is said once by the opening.
  session::g_RefDate = "01/01/2011";
  rt().show(reg());
  EXPECT_EQ(answers_.said, std::vector<std::string>{"\r Rien en fichier pour cette période"});
}
