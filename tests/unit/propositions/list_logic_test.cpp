// The rules of the animal reference lists that hold without a window.
#include <gtest/gtest.h>

#include "propositions/list_logic.h"
#include "store/lot_records.h"

using namespace propositions;

TEST(ListLogic, LabelsThatWouldEndTheListAreMadeStorableOrRefused) {
  struct Case {
    const char* typed;
    const char* stored;  // "" when refused
  } cases[] = {
      {"Traite", "Traite"}, {"  Traite  ", "Traite  "},  // leading blanks dropped; trailing ones do no harm
      {"cc", "cc"},                                      // small letters are above "0"
      {"été", "été"},                                    // so are accented ones
      {"0.5 l", "0.5 l"},                                // "0" itself does not end the list
      {"(test)", ""},       {"-", ""},
      {"   ", ""},          {"", ""},
      {"/2", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::StorableLabel(c.typed), c.stored) << c.typed;
    EXPECT_EQ(ui::EndsList(c.stored), std::string(c.stored).empty()) << c.typed;
  }
}

TEST(ListLogic, EarTagsOfZerosEndTheStock) {
  EXPECT_TRUE(endsEarTagList("0000000000"));
  EXPECT_TRUE(endsEarTagList(""));
  EXPECT_TRUE(endsEarTagList("   "));
  EXPECT_FALSE(endsEarTagList("0000000001"));
  EXPECT_FALSE(endsEarTagList("1234567890"));
}

TEST(ListLogic, DuplicatesCompareTrimmedAndWithCase) {
  const std::vector<std::string> items = {"A  Entrée Achat                         ",
                                          "N  Entrée Naissance                     "};
  EXPECT_EQ(ui::FindTrimmed(items, "A  Entrée Achat"), 0);
  EXPECT_EQ(ui::FindTrimmed(items, " N  Entrée Naissance "), 1);
  EXPECT_EQ(ui::FindTrimmed(items, "a  Entrée Achat"), -1);
  EXPECT_EQ(ui::FindTrimmed(items, "B  Entrée Achat"), -1);
  EXPECT_EQ(ui::FindTrimmed(items, "A  Autre"), -1);
}

TEST(ListLogic, TheLabelBoxGetsTheTextWithoutItsCode) {
  struct Case {
    const char *label, *code, *separator, *text;
  } cases[] = {
      {"A  Entrée Achat                         ", "A   ", "  ", "Entrée Achat"},
      {"38 Charolaise                           ", "38  ", " ", "Charolaise"},
      {"00 Inconnu", "00", " ", "Inconnu"},
      {"Entrée sans code", "A", "  ", "Entrée sans code"},  // a label that lacks its code: whole
      {"AB Autre", "A", "  ", "AB Autre"},
      {"Vaches", "", "  ", "Vaches"},
  };
  for (const auto& c : cases) EXPECT_EQ(textWithoutCode(c.label, c.code, c.separator), c.text) << c.label;
}

TEST(ListLogic, NextEarTagIsTheLastNumberPlusOne) {
  struct Case {
    const char *last, *next;
  } cases[] = {
      {"1234567890", "1234567891"},
      {"0012345678", "12345679"},  // leading zeros dropped: a shorter number
      {"1999999999", "2000000000"},
      {"9999", "10000"},
      {"12345678901234567890", "12345678901234567891"},  // exact beyond 15 digits
      {"0", ""},
      {"", ""},
      {"abc", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(nextEarTag(c.last), c.next) << c.last;
}

TEST(ListLogic, EarTagsGivenToACalfMeanwhileStayOut) {
  // Opened with three numbers; the user added one and deleted one; meanwhile a calf took 222.
  const std::vector<std::string> opening = {"111", "222", "333"};
  const std::vector<std::string> window = {"111", "222", "444"};
  const std::vector<std::string> fileNow = {"111", "333"};
  EXPECT_EQ(mergeEarTags(opening, window, fileNow), (std::vector<std::string>{"111", "444"}));
  // Nothing happened elsewhere: the window's list as it stands.
  EXPECT_EQ(mergeEarTags(opening, window, opening), window);
  // A number that reached the file meanwhile is kept too.
  EXPECT_EQ(mergeEarTags({"111"}, {"111"}, {"111", "555"}), (std::vector<std::string>{"111", "555"}));
}

TEST(ListLogic, CoefficientIsAboveZeroAndAtMostOne) {
  struct Case {
    const char* text;
    Coefficient result;
  } cases[] = {
      {"1", Coefficient::Accepted},  {"0.6", Coefficient::Accepted}, {"0.45", Coefficient::Accepted},
      {".5", Coefficient::Accepted}, {"", Coefficient::Missing},     {".", Coefficient::Missing},
      {"0", Coefficient::Missing},   {"0.00", Coefficient::Missing}, {"1.01", Coefficient::AboveOne},
      {"2", Coefficient::AboveOne},
  };
  for (const auto& c : cases) EXPECT_EQ(checkCoefficient(c.text), c.result) << c.text;
}

TEST(ListLogic, GrowthAgesSortAsNumbers) {
  EXPECT_EQ(growthAge("60"), "060");
  EXPECT_EQ(growthAge("0"), "000");
  EXPECT_EQ(growthAge("1500"), "1500");
  EXPECT_EQ(growthAge(""), "");

  std::vector<GrowthRow> rows = {
      {"001", 40, 1000}, {"030", 70, 1000}, {"090", 130, 1000}, {"120", 160, 1000}, {"200", 250, 900}};
  EXPECT_EQ(growthInsertPosition(rows, "060"), 2u);
  EXPECT_EQ(growthInsertPosition(rows, "000"), 0u);
  EXPECT_EQ(growthInsertPosition(rows, "1500"), 5u);  // after 200, not between 120 and 200
  EXPECT_EQ(growthInsertPosition(rows, "090"), 3u);   // after an equal age

  // A table read in text order comes back in numeric order with its weights and gains.
  std::vector<GrowthRow> read = {{"1500", 900, 800}, {"200", 250, 900}, {"030", 70, 1000}};
  sortGrowthRows(read);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].age, "030");
  EXPECT_EQ(read[1].age, "200");
  EXPECT_EQ(read[1].weight, 250);
  EXPECT_EQ(read[2].age, "1500");
  EXPECT_EQ(read[2].gain, 800);
}

TEST(LotLabel, NumberOnFourDigitsAndTrimmedName) {
  EXPECT_EQ(store::LotLabel(3, "  Génisses  "), "0003 Génisses");
  EXPECT_EQ(store::LotLabel(12345, "Lot"), "12345 Lot");
  EXPECT_EQ(store::lotNoOfLabel("0003 Génisses"), 3);
  EXPECT_EQ(store::lotNoOfLabel("0005 12 x"), 5);
  EXPECT_EQ(store::lotNoOfLabel("0005 E3"), 5);
  EXPECT_EQ(store::lotNoOfLabel("Génisses"), 0);
  EXPECT_EQ(store::lotNoOfLabel(""), 0);
}
