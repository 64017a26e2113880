// The animal list's cells, sort keys, ages and column settings file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "register/animal_list.h"
#include "store/files.h"

namespace {

using app::AgeText;
using app::ageDays;

// Checks what the animal list shows and sorts by, using records built in memory, then how the
// column settings and the animal file are read from a temporary folder. One sample animal feeds
// the cell, key and truncated file tests. A cell gives the text on screen and a key the text to
// sort by, so the two differ for coded fields, dates and ages. The file tests need the store's
// root pointed at a fresh folder, which their fixture does before each one.
TEST(AnimalList, AgeTextTable) {
  struct Case {
    const char* birth;
    const char* ref;
    const char* text;  // "" when no age is shown
  } cases[] = {
      {"30/01/2024", "15/03/2024", "45 jours"},  {"18/09/2023", "15/03/2024", "179 jours"},
      {"17/09/2023", "15/03/2024", "5 mois"},    {"16/03/2023", "15/03/2024", "11 mois"},
      {"15/03/2024", "15/03/2024", "0 jours"},   {"14/04/2024", "15/03/2024", "30 jours"},  // later
      {"__/__/____", "15/03/2024", ""},          {"          ", "15/03/2024", ""},
      {"15/03/2024", "__/__/____", ""},          {"15/xx/2024", "15/03/2024", ""},
  };
  // 179 days are still told in days and 180 in months. A month counts for more than 30 days: 180
  // days give 5 and 365 give 11, where a division by 30 would give 6 and 12.
  for (const auto& c : cases) {
    const auto d = ageDays(c.birth, c.ref);
    // A blank or malformed date gives no day count, so the result is tested before it is read and
    // stands as an empty text.
    EXPECT_EQ(d ? AgeText(*d) : std::string(), c.text) << c.birth;
  }
}

// The blanks around the name show whether a reader trims it. The notification date is filled while
// its flag is 0, a pair that the cell and the key of column 24 treat differently.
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
  } cases[] = {{0, "4"},           {1, "FR 1234567890"}, {2, "0012"},     {3, "Belle"},
               {7, "FR 111"},      {11, "Taureau"},      {13, "Engraissement"},
               {14, "Laitier"},    {15, "0"},            {20, "__/__/____"},
               {24, ""},           {27, "5 mois"},       {29, ""},        {32, "01/02/2024"},
               {34, ""}};
  for (const auto& c : cases) EXPECT_EQ(app::animalListCell(c.col, a, g, e, ref), c.text) << c.col;
  // Only the flag and the photo reference change, so the two cells that were empty above now
  // depend on these alone.
  auto b = a;
  b.IdentNotifEntrée = 1;
  b.PhotoRef = "photo1";
  EXPECT_EQ(app::animalListCell(24, b, g, e, ref), "20/09/2023");
  EXPECT_EQ(app::animalListCell(34, b, g, e, ref), "*");
}

// Coded fields sort by their stored number, dates as year, month, day, and ages by days on four
// digits: 17/09/2023 to 15/03/2024 is 180 days, so "0180" although the cell says 5 mois.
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
      {2, "0012", false},      {13, "3", false},        {14, "0", false},
      {23, "20230917", false}, {24, "20230920", false},  // the stored date, whatever the flag
      {27, "0180", false},     {20, "", true},          {29, "", true},
      {3, "Belle", false},     {34, "", false},
  };
  for (const auto& c : cases) {
    const auto k = app::animalListKey(c.col, a, g, e, ref);
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(k) << c.col;
    EXPECT_EQ(k->text, c.key) << c.col;
    EXPECT_EQ(k->absent, c.absent) << c.col;
  }
  // Columns 0 and 35 lie just outside the sortable range and give no key at all, unlike a blank
  // date, which gives a key marked absent.
  EXPECT_FALSE(app::animalListKey(0, a, g, e, ref));
  EXPECT_FALSE(app::animalListKey(35, a, g, e, ref));
  // Four digits is a minimum width: a longer work number is kept whole, not cut.
  a.WorkNo = 10000;
  EXPECT_EQ(app::animalListKey(2, a, g, e, ref)->text, "10000");
  a.BirthDate = "__/__/____";
  EXPECT_TRUE(app::animalListKey(27, a, g, e, ref)->absent);
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's final name over the X's, so it needs a string it can modify.
    std::string pattern = (std::filesystem::temp_directory_path() / "telmaro-reg-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    store::setRoot(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(SettingsFile, WrittenAsOneLineAndReadBack) {
  std::array<int, 36> v{};
  // Column 4 alone is hidden, so a value shifted by one place would show up. Entry 0 stays 0 and
  // is not written to the file.
  for (int k = 1; k <= 34; ++k) v[static_cast<std::size_t>(k)] = k == 4 ? 0 : 1;
  v[35] = 1;
  ASSERT_TRUE(app::writeIdentSettings(v));
  std::string expected;
  for (int k = 1; k <= 35; ++k) expected += std::string(k == 1 ? "" : ",") + (k == 4 ? "0" : "1");
  EXPECT_EQ(store::readFile(app::IdentSettingsFile), expected + "\r\n");
  EXPECT_EQ(app::readIdentSettings(), v);
}

// Without a file, the 34 columns default to shown and the 35th value to 0.
TEST_F(SettingsFile, MissingOrShortFileHidesNothing) {
  auto v = app::readIdentSettings();
  for (int k = 1; k <= 34; ++k) EXPECT_EQ(v[static_cast<std::size_t>(k)], 1) << k;
  EXPECT_EQ(v[35], 0);
  store::makeFolder("Propos/Paramètres");
  ASSERT_TRUE(store::replaceFile(app::IdentSettingsFile, "1,0,1\r\n"));
  v = app::readIdentSettings();
  EXPECT_EQ(v[2], 0);
  EXPECT_EQ(v[4], 1);  // missing values count as shown
  EXPECT_EQ(v[34], 1);
}

TEST_F(SettingsFile, TruncatedAnimalFileIsReadAsFarAsItGoes) {
  store::makeFolder("Identite");
  store::AnimalRecord a = animal();
  std::string bytes = store::encode(a);
  bytes.resize(store::AnimalRecord::SlotLength, ' ');
  // The second slot repeats the first 300 bytes of the first, enough to hold the name.
  bytes += bytes.substr(0, 300);  // a second slot cut short
  ASSERT_TRUE(store::replaceFile(store::AnimalsFile, bytes));
  app::AnimalListRecords r;
  // The count is held to what the file contains, and the partial slot still counts as a record.
  r.read(1000000);  // a damaged counter far beyond the file
  EXPECT_EQ(r.count(), 2);
  EXPECT_EQ(app::animalListCell(1, r.animal(1), r.genealogy(1), r.exit(1), ""), "FR 1234567890");
  // The number follows the slot's position, not the 4 set in the sample animal.
  EXPECT_EQ(r.animal(2).RecNo, 2);
  EXPECT_EQ(store::trim(r.animal(2).Name), "Belle");
  EXPECT_EQ(r.animal(2).Category, "");  // beyond the cut
}

}  // namespace
