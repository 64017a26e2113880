// The animal list's cells, sort keys, ages and column settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/unit/support/committed.h"
#include "tests/unit/support/temp_root.h"
#include "ui/animal_list.h"
#include "store/animal_records.h"
#include "store/codec.h"
#include "base/codepage.h"
#include "base/convert.h"
#include "base/date_keys.h"
#include "store/files.h"

namespace {

TEST(AnimalList, AgeTextTable) {
  struct Case {
    const char* birth;
    const char* ref;
    const char* text;  // "" when no age is shown
  } cases[] = {
      {"30/01/2024", "15/03/2024", "45 jours"}, {"18/09/2023", "15/03/2024", "179 jours"},
      {"17/09/2023", "15/03/2024", "5 mois"},   {"16/03/2023", "15/03/2024", "11 mois"},
      {"15/03/2024", "15/03/2024", "0 jours"},  {"14/04/2024", "15/03/2024", "30 jours"},  // later
      {"__/__/____", "15/03/2024", ""},         {"          ", "15/03/2024", ""},
      {"15/03/2024", "__/__/____", ""},         {"15/xx/2024", "15/03/2024", ""},
  };
  for (const auto& c : cases) {
    const auto d = base::ageDays(c.birth, c.ref);
    EXPECT_EQ(d ? ui::AgeText(*d) : std::string(), c.text) << c.birth;
  }
}

// An age text stands for its fewest days, so that ages shown in days and in months order by
// their length; the keys of those days order as the days do, negative and very old ages too.
TEST(AnimalList, AgesSortByTheirDays) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> days;
  } cases[] = {
      {"105 jours", 105},
      {"0 jours", 0},
      {"179 jours", 179},
      {"-3 jours", -3},
      {" 45 jours ", 45},
      {"5 mois", 180},
      {"6 mois", 183},
      {"48 mois", 1464},
      {"11 mois", 336},
      {"", std::nullopt},
      {"48", std::nullopt},
      {"mois", std::nullopt},
      {"4 ans", std::nullopt},
      {"4.5 mois", std::nullopt},
      {"12345678901 jours", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::AgeTextDays(c.text), c.days) << c.text;
  // Every age AgeText writes reads back within its own month, after every shorter text.
  for (std::int64_t d : {0, 1, 179, 180, 181, 210, 211, 365, 1464, 1494, 1495, 40000}) {
    const auto back = ui::AgeTextDays(ui::AgeText(d));
    ASSERT_TRUE(back) << d;
    EXPECT_LE(*back, d) << d;
    EXPECT_EQ(ui::AgeText(*back), ui::AgeText(d)) << d;
  }
  const std::int64_t ordered[] = {-40000, -3, 0, 9, 105, 999, 1464, 9999, 10000, 40000, 3'000'000};
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    const auto a = ui::AgeSortKey(ordered[i]), b = ui::AgeSortKey(ordered[i + 1]);
    EXPECT_FALSE(a.absent);
    EXPECT_LT(a.text, b.text) << ordered[i] << " " << ordered[i + 1];
    EXPECT_TRUE(ui::CollateLess(a.text, b.text)) << ordered[i];
  }
  EXPECT_LT(ui::AgeSortKey(ui::AgeTextDays("105 jours")).text,
            ui::AgeSortKey(ui::AgeTextDays("48 mois")).text);
  EXPECT_TRUE(ui::AgeSortKey(std::nullopt).absent);
}

// An age held as text orders by its days when in days or months, and by the number it begins with
// in any other unit, on the same scale; a text that begins with no number has no key.
TEST(AnimalList, AgeTextsInAnyUnitSortByTheirNumber) {
  // In ascending order; a text beside its equal when it stands for the same number.
  const char* ordered[] = {"-2.5 ans", "-2 jours", "0",  "2 ans",     "2.05 ans", "2.5 ans",   "3 ans",
                           "3 jours",  "3.0 ans",  "45", "105 jours", "5 mois",   "2000 sem.", "9999999 ans"};
  const auto key = [](const char* t) { return ui::AgeTextSortKey(t); };
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    const auto a = key(ordered[i]), b = key(ordered[i + 1]);
    ASSERT_FALSE(a.absent) << ordered[i];
    EXPECT_TRUE(!ui::CollateLess(b.text, a.text)) << ordered[i] << " / " << ordered[i + 1];
  }
  EXPECT_EQ(key("3 ans").text, key("3 jours").text);
  EXPECT_EQ(key("3.0 ans").text, key("3 jours").text);
  EXPECT_TRUE(ui::CollateLess(key("2.5 ans").text, key("3 ans").text));
  EXPECT_TRUE(ui::CollateLess(key("2 ans").text, key("2.05 ans").text));
  EXPECT_TRUE(ui::CollateLess(key("-2.5 ans").text, key("-2 jours").text));
  // Days and months as AgeSortKey keys them.
  EXPECT_EQ(key("48 mois").text, ui::AgeSortKey(1464).text);
  EXPECT_EQ(key(" 105 jours ").text, ui::AgeSortKey(105).text);
  for (const char* none : {"", "   ", "ans", "- ans", ".", "inconnu", "12345678 ans", "-12345678 ans"})
    EXPECT_TRUE(key(none).absent) << none;
}

store::AnimalRecord animal() {
  store::AnimalRecord a;
  a.RecNo = 4;
  a.CountryCode = "FR";
  a.NationalNo = "1234567890";
  a.WorkNo = 12;
  a.Name = "  Belle  ";
  a.ExitMarker = " ";
  a.BirthDate = "17/09/2023";
  a.NotificationDate = "20/09/2023";
  a.IdentNotifEntrée = 0;
  a.EntryDate = "__/__/____";
  a.Destination = 3;
  a.HerdType = 0;
  return a;
}

TEST(AnimalList, CellsAsTheRegisterShowsThem) {
  const auto a = animal();
  store::GenealogyRecord g;
  g.Ancestors[0].NationalNo = "FR 111";
  g.Ancestors[1].Name = "Taureau ";
  store::ExitRecord e;
  e.ExitDate = "__/__/____";
  e.PassportDate = "01/02/2024";
  const char* ref = "15/03/2024";
  struct Case {
    int col;
    const char* text;
  } cases[] = {
      {0, "4"},        {1, "FR 1234567890"},  {2, "0012"},     {3, "Belle"},       {7, "FR 111"},
      {11, "Taureau"}, {13, "Engraissement"}, {14, "Laitier"}, {15, "0"},          {20, "__/__/____"},
      {24, ""},        {27, "5 mois"},        {29, ""},        {32, "01/02/2024"}, {34, ""}};
  for (const auto& c : cases) EXPECT_EQ(ui::AnimalListCell(c.col, a, g, e, ref), c.text) << c.col;
  auto b = a;
  b.IdentNotifEntrée = 1;
  b.PhotoRef = "photo1";
  EXPECT_EQ(ui::AnimalListCell(24, b, g, e, ref), "20/09/2023");
  EXPECT_EQ(ui::AnimalListCell(34, b, g, e, ref), "*");
}

TEST(AnimalList, SortKeys) {
  auto a = animal();
  store::GenealogyRecord g;
  store::ExitRecord e;
  e.ExitDate = "          ";
  const char* ref = "15/03/2024";
  struct Case {
    int col;
    const char* key;
    bool absent;
  } cases[] = {
      {2, "0012", false},      {13, "3", false}, {14, "0", false},    {23, "20230917", false},
      {24, "20230920", false},  // the stored date, whatever the flag
      {20, "", true},          {29, "", true},   {3, "Belle", false}, {34, "", false},
  };
  for (const auto& c : cases) {
    const auto k = ui::AnimalListKey(c.col, a, g, e, ref);
    ASSERT_TRUE(k) << c.col;
    EXPECT_EQ(k->text, c.key) << c.col;
    EXPECT_EQ(k->absent, c.absent) << c.col;
  }
  EXPECT_EQ(ui::AnimalListKey(27, a, g, e, ref)->text, ui::AgeSortKey(180).text);  // "5 mois"
  EXPECT_FALSE(ui::AnimalListKey(0, a, g, e, ref));
  EXPECT_FALSE(ui::AnimalListKey(35, a, g, e, ref));
  a.WorkNo = 10000;
  EXPECT_EQ(ui::AnimalListKey(2, a, g, e, ref)->text, "10000");
  a.BirthDate = "__/__/____";
  EXPECT_TRUE(ui::AnimalListKey(27, a, g, e, ref)->absent);
}

using SettingsFile = TempRoot;

TEST_F(SettingsFile, WrittenAsOneLineAndReadBack) {
  std::array<int, 36> v{};
  for (int k = 1; k <= 34; ++k) v[static_cast<std::size_t>(k)] = k == 4 ? 0 : 1;
  v[35] = 1;
  ASSERT_TRUE(ui::WriteIdentSettings(v));
  std::string expected;
  for (int k = 1; k <= 35; ++k) expected += std::string(k == 1 ? "" : ",") + (k == 4 ? "0" : "1");
  EXPECT_EQ(store::readFile(ui::IdentSettingsFile), expected + "\r\n");
  EXPECT_EQ(ui::ReadIdentSettings(), v);
}

TEST_F(SettingsFile, MissingOrShortFileHidesNothing) {
  auto v = ui::ReadIdentSettings();
  for (int k = 1; k <= 34; ++k) EXPECT_EQ(v[static_cast<std::size_t>(k)], 1) << k;
  EXPECT_EQ(v[35], 0);
  EXPECT_TRUE(store::makeFolder("Propos/Paramètres"));
  ASSERT_TRUE(store::replaceFile(ui::IdentSettingsFile, "1,0,1\r\n"));
  v = ui::ReadIdentSettings();
  EXPECT_EQ(v[2], 0);
  EXPECT_EQ(v[4], 1);  // missing values count as shown
  EXPECT_EQ(v[34], 1);
}

TEST_F(SettingsFile, TruncatedAnimalFileIsReadAsFarAsItGoes) {
  EXPECT_TRUE(store::makeFolder("Identite"));
  store::AnimalRecord a = animal();
  std::string bytes = store::encode(a);
  bytes.resize(store::AnimalRecord::SlotLength, ' ');
  bytes += bytes.substr(0, 300);  // a second slot cut short
  ASSERT_TRUE(store::replaceFile(store::AnimalsFile, bytes));
  ui::AnimalListRecords r;
  r.read(1000000);  // a damaged counter far beyond the file
  EXPECT_EQ(r.count(), 2);
  EXPECT_EQ(ui::AnimalListCell(1, r.animal(1), r.genealogy(1), r.exit(1), ""), "FR 1234567890");
  EXPECT_EQ(r.animal(2).RecNo, 2);
  EXPECT_EQ(base::trim(r.animal(2).Name), "Belle");
  EXPECT_EQ(r.animal(2).Category, "");  // beyond the cut
}

// The fields are taken again from a file changed since they were read, even by a write that left
// its size and time as they were (the same tick of a coarse clock): a sort never shows the fields
// a write replaced.
TEST_F(SettingsFile, AnAnimalRenamedInTheSameTickIsSeenByTheNextRead) {
  EXPECT_TRUE(store::makeFolder("Identite"));
  const auto path = store::pathOf(store::AnimalsFile);
  store::AnimalRecord a = animal();
  a.RecNo = 1;
  const auto rename = [&](const char* name) {
    a.Name = name;
    store::RecordFile<store::AnimalRecord> f(store::AnimalsFile);
    ASSERT_TRUE(committedWrite(f, 1, a));
  };
  rename("Belle");
  const auto tick = std::filesystem::last_write_time(path);
  ui::AnimalListRecords records;
  records.read(1);
  EXPECT_EQ(records.text(ui::AnimalListRecords::Name, 1), "Belle");
  rename("Brune");
  std::filesystem::last_write_time(path, tick);
  records.read(1);
  EXPECT_EQ(records.text(ui::AnimalListRecords::Name, 1), "Brune");

  // Written long ago: kept; a later write is seen by its time.
  std::filesystem::last_write_time(path,
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  records.read(1);
  records.read(1);
  EXPECT_EQ(records.text(ui::AnimalListRecords::Name, 1), "Brune");
  rename("Blanche");
  records.read(1);
  EXPECT_EQ(records.text(ui::AnimalListRecords::Name, 1), "Blanche");
}

// The lists open at the same time (the register, the herd list, a lot list) hold one copy of the
// fields of an unchanged file; a list that reads the file after a write takes the new fields
// while another keeps what it read until its own next read; a file just written is never shared.
TEST_F(SettingsFile, ListsOpenTogetherShareTheFieldsOfAnUnchangedFile) {
  EXPECT_TRUE(store::makeFolder("Identite"));
  const auto path = store::pathOf(store::AnimalsFile);
  store::AnimalRecord a = animal();
  a.RecNo = 1;
  const auto write = [&](const char* name, bool settled) {
    a.Name = name;
    ASSERT_TRUE(committedWrite(store::RecordFile<store::AnimalRecord>(store::AnimalsFile), 1, a));
    if (settled)
      std::filesystem::last_write_time(path,
                                       std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  };
  const auto name = [](const ui::AnimalListRecords& r) { return r.text(ui::AnimalListRecords::Name, 1); };
  write("Belle", true);
  ui::AnimalListRecords registerList, herdList;
  registerList.read(1);
  herdList.read(1);
  EXPECT_EQ(name(herdList), "Belle");
  EXPECT_EQ(name(herdList).data(), name(registerList).data());  // one copy

  write("Brune", true);
  herdList.read(1);
  EXPECT_EQ(name(herdList), "Brune");
  EXPECT_EQ(name(registerList), "Belle");  // as its last read left it
  registerList.read(1);
  EXPECT_EQ(name(registerList).data(), name(herdList).data());

  write("Blanche", false);  // just written: its time may not tell the next write
  registerList.read(1);
  herdList.read(1);
  EXPECT_EQ(name(registerList), "Blanche");
  EXPECT_EQ(name(herdList), "Blanche");
  EXPECT_NE(name(registerList).data(), name(herdList).data());

  // A copy goes with the last list that holds it: a list read afresh after the others released
  // theirs sees the file as it is.
  write("Noiraude", true);
  registerList.read(1);
  registerList.release();
  herdList.release();
  ui::AnimalListRecords lotList;
  lotList.read(1);
  EXPECT_EQ(name(lotList), "Noiraude");
}

// A lot list keeps the fields of its own animals only, each as a read of the whole herd gives it
// (a last slot the end of the file cuts short included); the others read blank until it reads the
// whole herd (a sort, a search). No other list is handed what it kept, and it takes the files
// another list holds unchanged.
TEST_F(SettingsFile, AListOfSomeAnimalsKeepsOnlyTheirFields) {
  EXPECT_TRUE(store::makeFolder("Identite"));
  std::string aBytes, gBytes, eBytes;
  const auto slot = [](std::string bytes, std::size_t length) {
    bytes.resize(length, ' ');
    return bytes;
  };
  std::size_t cut = 0;
  for (int n = 1; n <= 4; ++n) {
    store::AnimalRecord a = animal();
    a.RecNo = static_cast<std::int16_t>(n);
    a.WorkNo = static_cast<std::int16_t>(100 + n);
    a.Lot = n % 2 == 0 ? "0002 Génisses" : "0001 Vaches";
    a.Location2 = "Près du ruisseau";
    if (n == 4) a.Name = "Étoile";
    const std::string bytes = slot(store::encode(a), store::AnimalRecord::SlotLength);
    // The file ends within the last animal's slot, past its lot, within its second place.
    if (n == 4) cut = aBytes.size() + bytes.find(base::toCp1252("Près")) + 3;
    aBytes += bytes;
    store::GenealogyRecord g;
    g.Ancestors[store::DamSlot].Name = "Mère " + std::to_string(n);
    gBytes += slot(store::encode(g), store::GenealogyRecord::SlotLength);
    store::ExitRecord e;
    e.Note = "Note " + std::to_string(n);
    eBytes += slot(store::encode(e), store::ExitRecord::SlotLength);
  }
  aBytes.resize(cut);
  for (const auto& [file, bytes] :
       {std::pair{store::AnimalsFile, &aBytes}, std::pair{store::GenealogyFile, &gBytes},
        std::pair{store::ExitsFile, &eBytes}}) {
    ASSERT_TRUE(store::replaceFile(file, *bytes));
    // Written long ago: what a list reads of it may be handed to the others.
    std::filesystem::last_write_time(store::pathOf(file),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  }
  using R = ui::AnimalListRecords;
  const auto inLot2 = [](const R& list) {
    return [&list](const ui::AnimalListSlots& s) { return list.text(R::Lot, s.recNo) == "0002 Génisses"; };
  };
  // Every field of every animal: the whole read's for the animals shown, blank for the others.
  const auto readsAs = [](const R& list, const R& whole, const std::vector<int>& shown) {
    for (int n = 1; n <= 4; ++n) {
      const bool kept = std::find(shown.begin(), shown.end(), n) != shown.end();
      for (int t = 0; t < R::TextCount; ++t)
        EXPECT_EQ(list.text(R::Text(t), n), kept ? whole.text(R::Text(t), n) : "") << n << " text " << t;
      for (int v = 0; v < R::NumberCount; ++v)
        EXPECT_EQ(list.number(R::Number(v), n), kept ? whole.number(R::Number(v), n) : 0)
            << n << " number " << v;
    }
  };
  R lotList, herdList;
  EXPECT_EQ(lotList.readShown(1000, inLot2(lotList)), (std::vector<int>{2, 4}));
  EXPECT_EQ(lotList.count(), 4);
  herdList.read(4);
  EXPECT_EQ(herdList.text(R::Name, 4), "Étoile");
  EXPECT_EQ(herdList.text(R::Location2, 4), "Prè");
  EXPECT_EQ(herdList.text(R::DamName, 4), "Mère 4");
  readsAs(lotList, herdList, {2, 4});

  // The herd list holds the three files unchanged: a second lot list takes them from it.
  R secondLot;
  EXPECT_EQ(secondLot.readShown(4, inLot2(secondLot)), (std::vector<int>{2, 4}));
  readsAs(secondLot, herdList, {1, 2, 3, 4});

  // What the lot lists kept is never handed on: a list read once the herd list is gone reads the
  // whole herd, and so does a lot list's own next read.
  herdList.release();
  secondLot.release();
  R registerList;
  registerList.read(4);
  lotList.read(4);
  readsAs(lotList, registerList, {1, 2, 3, 4});
  EXPECT_EQ(registerList.text(R::DamName, 3), "Mère 3");
  EXPECT_EQ(registerList.number(R::WorkNo, 1), 101);
}

// The register and the herd list take an animal's pedigree and exit texts when its row is first
// shown, and the rest of each file at once past a few hundred animals: every text reads as a whole
// read gives it, in any order of asking (a slot the end of the file cuts short and the slots past
// a shorter file included), texts handed out before the whole pass stay as they were, a copy of
// the records shares what was taken, and a later whole read replaces what was taken.
TEST_F(SettingsFile, TextsTakenWhenShownReadAsAWholeRead) {
  EXPECT_TRUE(store::makeFolder("Identite"));
  constexpr int Animals = 600;
  const auto slot = [](std::string bytes, std::size_t length) {
    bytes.resize(length, ' ');
    return bytes;
  };
  std::string aBytes, gBytes, eBytes;
  for (int n = 1; n <= Animals; ++n) {
    store::AnimalRecord a = animal();
    a.RecNo = static_cast<std::int16_t>(n);
    aBytes += slot(store::encode(a), store::AnimalRecord::SlotLength);
    store::GenealogyRecord g;
    g.Ancestors[store::DamSlot].Name = "Mère " + std::to_string(n);
    g.Ancestors[store::SireSlot] = {"Charolaise", 0, " FR " + std::to_string(n), "Père"};
    const std::string gSlot = slot(store::encode(g), store::GenealogyRecord::SlotLength);
    // The pedigree file ends within animal 590's dam name.
    if (n == 590) {
      gBytes += gSlot.substr(0, gSlot.find(base::toCp1252("Mère")) + 3);
      break;
    }
    gBytes += gSlot;
  }
  for (int n = 1; n <= 200; ++n) {  // the exit file stops at animal 200
    store::ExitRecord e;
    e.Note = "Vendue à " + std::to_string(n);
    e.ExitDate = "05/06/2023";
    eBytes += slot(store::encode(e), store::ExitRecord::SlotLength);
  }
  while (aBytes.size() < Animals * store::AnimalRecord::SlotLength) {
    store::AnimalRecord a = animal();
    a.RecNo = static_cast<std::int16_t>(aBytes.size() / store::AnimalRecord::SlotLength + 1);
    aBytes += slot(store::encode(a), store::AnimalRecord::SlotLength);
  }
  ASSERT_TRUE(store::replaceFile(store::AnimalsFile, aBytes));
  ASSERT_TRUE(store::replaceFile(store::GenealogyFile, gBytes));
  ASSERT_TRUE(store::replaceFile(store::ExitsFile, eBytes));

  using R = ui::AnimalListRecords;
  R whole;
  whole.read(Animals);
  ASSERT_EQ(whole.count(), Animals);
  EXPECT_EQ(whole.text(R::DamName, 590), "Mèr");
  EXPECT_EQ(whole.text(R::ExitNote, 200), "Vendue à 200");
  EXPECT_EQ(whole.text(R::ExitNote, 201), "");

  const auto sameAsWhole = [&](const R& list, int n) {
    for (int t = R::DamBreed; t < R::TextCount; ++t)
      EXPECT_EQ(list.text(R::Text(t), n), whole.text(R::Text(t), n)) << n << " text " << t;
  };
  for (const bool fromTheEnd : {false, true}) {
    R list;
    list.readWhenShown(Animals);
    ASSERT_EQ(list.count(), Animals);
    const R copy = list;
    // The rows in view first: the cut slot, the slots past the exit file, a few more.
    const std::vector<int> first{590, 591, 201, 200, 1, Animals};
    std::vector<std::string_view> handed;
    for (const int n : first) {
      sameAsWhole(copy, n);
      handed.push_back(list.text(R::DamName, n));
    }
    for (int k = 1; k <= Animals; ++k) sameAsWhole(list, fromTheEnd ? Animals + 1 - k : k);
    for (std::size_t i = 0; i < first.size(); ++i)
      EXPECT_EQ(handed[i], whole.text(R::DamName, first[i])) << first[i];
    EXPECT_EQ(list.text(R::DamName, 0), "");
    EXPECT_EQ(list.text(R::DamName, Animals + 1), "");
  }

  // A whole read after the file changed takes the new texts.
  R list;
  list.readWhenShown(Animals);
  EXPECT_EQ(list.text(R::ExitNote, 3), "Vendue à 3");
  store::ExitRecord e;
  e.Note = "Gardée";
  ASSERT_TRUE(committedWrite(store::RecordFile<store::ExitRecord>(store::ExitsFile), 3, e));
  list.read(Animals);
  EXPECT_EQ(list.text(R::ExitNote, 3), "Gardée");
}

// The register fills its grid and builds its sort keys from the fields it keeps of each file;
// they must read exactly as the whole decoded records do, whatever the bytes hold.
TEST_F(SettingsFile, KeptFieldsGiveTheCellsAndKeysOfTheDecodedRecords) {
  EXPECT_TRUE(store::makeFolder("Identite"));
  std::vector<store::AnimalRecord> animals(3, animal());
  animals[0].Name = "  Génisse à l'étable ";
  animals[0].Breed = "56 Montbéliarde";
  animals[0].BirthNote = std::string(150, ' ') + "fin";
  animals[0].PhotoRef = "  p ";
  animals[0].IdentNotifEntrée = 1;
  animals[0].EntryDate = " 3/04/2021";
  animals[1].CountryCode = " ";
  animals[1].NationalNo = "  0042 ";
  animals[1].WorkNo = -7;
  animals[1].State = 3;
  animals[1].Destination = 1;
  animals[1].HerdType = 5;
  animals[1].ExitMarker = "B";
  animals[1].BirthDate = "0é/03/2020";
  animals[1].NotificationDate = "1€/02/2020";
  animals[1].Lot = "Œuvre";
  animals[2].NationalNo = "@@@";
  animals[2].WorkNo = 10000;
  animals[2].BirthDate = "29/02/2024";
  std::string aBytes, gBytes, eBytes;
  std::vector<store::GenealogyRecord> genealogies(2);
  std::vector<store::ExitRecord> exits(2);
  genealogies[0].Ancestors[store::DamSlot] = {"  Race  ", 1, "FR 2", "Mère Élodie"};
  genealogies[1].Ancestors[store::SireSlot] = {"Charolaise", 0, " FR 3", "Père"};
  exits[0].ExitDate = "__/__/____";
  exits[0].PassportDate = "  12/01/2024";
  exits[1].ExitType = "B  Boucherie";
  exits[1].ExitDate = "05/06/2023";
  exits[1].ExitNotificationDate = "00/00/0000";
  exits[1].Note = "Vendu à Élise";
  auto slot = [](std::string bytes, std::size_t length) {
    bytes.resize(length, ' ');
    return bytes;
  };
  for (int n = 1; n <= 3; ++n) {
    auto& a = animals[static_cast<std::size_t>(n - 1)];
    a.RecNo = static_cast<std::int16_t>(n);
    aBytes += slot(store::encode(a), store::AnimalRecord::SlotLength);
  }
  // The pedigree and exit files stop at animal 2: animal 3 reads blank records there.
  for (const auto& g : genealogies) gBytes += slot(store::encode(g), store::GenealogyRecord::SlotLength);
  for (const auto& e : exits) eBytes += slot(store::encode(e), store::ExitRecord::SlotLength);
  ASSERT_TRUE(store::replaceFile(store::AnimalsFile, aBytes));
  ASSERT_TRUE(store::replaceFile(store::GenealogyFile, gBytes));
  ASSERT_TRUE(store::replaceFile(store::ExitsFile, eBytes));

  ui::AnimalListRecords records;
  records.read(3);
  ASSERT_EQ(records.count(), 3);
  for (const char* ref : {"15/03/2024", "__/__/____"}) {
    ui::AnimalListCells cells(ref);
    for (int n = 0; n <= 4; ++n) {  // 0 and 4 lie outside the records
      const bool in = n >= 1 && n <= 3;
      auto a = in ? store::decode<store::AnimalRecord>(std::string_view(aBytes).substr(
                        static_cast<std::size_t>(n - 1) * store::AnimalRecord::SlotLength,
                        store::AnimalRecord::SlotLength))
                  : store::AnimalRecord{};
      const auto g = in && n <= 2 ? genealogies[static_cast<std::size_t>(n - 1)] : store::GenealogyRecord{};
      const auto e =
          in && n <= 2
              ? store::decode<store::ExitRecord>(store::encode(exits[static_cast<std::size_t>(n - 1)]))
              : store::ExitRecord{};
      const auto s = records.slots(n);
      EXPECT_EQ(s.listedNationalNo(), store::isListedNationalNo(a.NationalNo)) << n;
      EXPECT_EQ(s.hasLeft(), store::hasLeft(a)) << n;
      EXPECT_EQ(s.herdType(), a.HerdType) << n;
      EXPECT_EQ(s.shownNationalNo(), store::shownNationalNo(a)) << n;
      for (int col = 0; col <= ui::AnimalListCols; ++col) {
        std::string text;
        cells.cell(col, s, text);
        EXPECT_EQ(text, ui::AnimalListCell(col, a, g, e, ref)) << n << " col " << col;
        const auto want = ui::AnimalListKey(col, a, g, e, ref), got = cells.key(col, s);
        ASSERT_EQ(got.has_value(), want.has_value()) << n << " col " << col;
        if (!want) continue;
        EXPECT_EQ(got->text, want->text) << n << " col " << col;
        EXPECT_EQ(got->absent, want->absent) << n << " col " << col;
      }
    }
  }
  // A field is taken from its slot when asked: a text with accents asked first reads the same
  // once every other field of every animal was asked after it.
  const std::string_view name = records.text(ui::AnimalListRecords::Name, 1);
  const std::string_view note = records.text(ui::AnimalListRecords::ExitNote, 2);
  for (int t = 0; t < ui::AnimalListRecords::TextCount; ++t)
    for (int n = 1; n <= 3; ++n) (void)records.text(ui::AnimalListRecords::Text(t), n);
  EXPECT_EQ(name, "  Génisse à l'étable");
  EXPECT_EQ(note, "Vendu à Élise");
}

// The lot lists and the herd list search the whole animal file through the kept fields: every
// criterion of their panels finds through them exactly the animals the decoded records match.
TEST_F(SettingsFile, KeptFieldsAnswerEverySearchAsTheDecodedRecords) {
  EXPECT_TRUE(store::makeFolder("Identite"));
  // Animal 1 was bought (purchase origin only), animal 2 born on the farm (birth origin only).
  std::vector<store::AnimalRecord> animals(2, animal());
  for (auto& a : animals) {
    a.Sex = "MF ";
    a.Breed = "38 Charolaise";
    a.Category = "Génisses";
    a.EntryType = "A  Achat";
    a.EntryDate = "01/02/2024";
    a.Lot = "0003 Génisses";
    a.Location1 = "Pré";
    a.Location2 = "Étable";
  }
  animals[0].PurchaseOrigin = "Marché de Rennes";
  animals[1].RecNo = 2;
  animals[1].BirthOrigin = "GAEC Martin";
  store::GenealogyRecord g;
  g.Ancestors[store::DamSlot] = {"56 Montbéliarde", 0, "FR 2", "Mama"};
  g.Ancestors[store::SireSlot] = {"38 Charolaise", 0, "FR 3", "Papa"};
  store::ExitRecord e;
  e.ExitType = "B  Boucherie";
  e.ExitDestination = "Abattoir";
  e.ExitDate = "05/03/2024";
  e.ExitNotificationDate = "06/03/2024";
  e.PassportDate = "07/03/2024";
  auto slot = [](std::string bytes, std::size_t length) {
    bytes.resize(length, ' ');
    return bytes;
  };
  std::string aBytes, gBytes, eBytes;
  for (const auto& a : animals) {
    aBytes += slot(store::encode(a), store::AnimalRecord::SlotLength);
    gBytes += slot(store::encode(g), store::GenealogyRecord::SlotLength);
    eBytes += slot(store::encode(e), store::ExitRecord::SlotLength);
  }
  ASSERT_TRUE(store::replaceFile(store::AnimalsFile, aBytes));
  ASSERT_TRUE(store::replaceFile(store::GenealogyFile, gBytes));
  ASSERT_TRUE(store::replaceFile(store::ExitsFile, eBytes));
  ui::AnimalListRecords records;
  records.read(2);

  // A column and what its panel asks.
  struct Criterion {
    int column = 0;
    ui::SearchAsked asked;
  };
  auto text = [](int column, const char* t) {
    Criterion c{column, {}};
    c.asked.criterion = t;
    return c;
  };
  auto items = [](int column, std::vector<std::string> i) {
    Criterion c{column, {}};
    c.asked.picked = std::move(i);
    return c;
  };
  auto period = [](int column) {
    Criterion c{column, {}};
    c.asked.startKey = base::periodKey("01/01/2023");
    c.asked.endKey = base::periodKey("31/12/2024");
    return c;
  };
  Criterion age{27, {}};
  age.asked.lowerDays = 0;
  age.asked.upperDays = 7200;
  // Each criterion with the animals it finds: 1 both, or only animal 1 or 2.
  const std::pair<Criterion, std::vector<bool>> cases[] = {
      {text(1, "FR 1234567890"), {true, true}},
      {text(2, "0012"), {true, true}},
      {text(3, "Belle"), {true, true}},
      {text(4, "MF"), {true, true}},
      {items(5, {"38 Charolaise"}), {true, true}},
      {items(6, {"Génisses"}), {true, true}},
      {text(7, "FR 2"), {true, true}},
      {text(8, "Mama"), {true, true}},
      {items(9, {"56 Montbéliarde"}), {true, true}},
      {text(10, "FR 3"), {true, true}},
      {text(11, "Papa"), {true, true}},
      {items(12, {"38 Charolaise"}), {true, true}},
      {text(13, "Engraissement"), {true, true}},
      {text(14, "Laitier"), {true, true}},
      {text(16, "0003 Génisses"), {true, true}},
      {text(17, "0003 Génisses"), {true, true}},
      {text(18, "0003 Génisses"), {true, true}},
      {items(19, {"A  Achat"}), {true, true}},
      {period(20), {true, true}},
      {items(21, {"Marché de Rennes"}), {true, false}},
      {items(21, {"GAEC Martin"}), {false, true}},
      {period(23), {true, true}},
      {period(24), {true, true}},
      {age, {true, true}},
      {items(28, {"B  Boucherie"}), {true, true}},
      {period(29), {true, true}},
      {items(30, {"Abattoir"}), {true, true}},
      {period(31), {true, true}},
      {period(32), {true, true}},
  };
  const ui::AnimalListCells cells("15/03/2024");
  for (const auto& [c, found] : cases)
    for (int n = 1; n <= 2; ++n) {
      const auto& a = animals[static_cast<std::size_t>(n - 1)];
      const bool decoded = ui::SearchMatches(
          c.column, c.asked, store::decode<store::AnimalRecord>(store::encode(a)), g, e, "15/03/2024");
      EXPECT_EQ(decoded, found[static_cast<std::size_t>(n - 1)]) << "column " << c.column << " animal " << n;
      const bool kept = ui::SearchMatches(c.column, c.asked, records.animal(n), records.genealogy(n),
                                          records.exit(n), "15/03/2024");
      EXPECT_EQ(kept, decoded) << "column " << c.column << " animal " << n;
      EXPECT_EQ(cells.meets(c.column, c.asked, records.slots(n)), decoded)
          << "column " << c.column << " animal " << n;
    }
}

}  // namespace
