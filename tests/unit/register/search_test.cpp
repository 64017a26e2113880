// The matching rule of every search column of the register, and the keys of the period search.
#include <gtest/gtest.h>

#include "forms/forms.h"
#include "base/date_keys.h"
#include "register/identification_print.h"
#include "register/identification_search.h"
#include "store/animal_records.h"
#include "ui/animal_list.h"
#include "ui/search_panels.h"

namespace {

struct Animal {
  store::AnimalRecord a;
  store::GenealogyRecord g;
  store::ExitRecord e;
  Animal() {
    a.CountryCode = "FR";
    a.NationalNo = "1234567890          ";
    a.WorkNo = 12;
    a.Name = "Belle                ";
    a.Sex = "MF ";
    a.Breed = "38 Charolaise        ";
    a.BirthOrigin = "GAEC Martin";
    a.PurchaseOrigin = "Marché de Rennes";
    a.Lot = "0003 Génisses ";
    a.BirthDate = "15/03/2023";
    a.EntryDate = "01/01/2003";
    e.ExitDate = "          ";
    g.Ancestors[store::DamSlot].Name = "Mama";
    g.Ancestors[store::SireSlot].NationalNo = "FR 2222222222";
  }
};

// A column and what its panel asks.
struct Criterion {
  int column = 0;
  ui::SearchAsked asked;
};

Criterion text(int column, const std::string& t) {
  Criterion c{column, {}};
  c.asked.criterion = t;
  return c;
}

Criterion items(int column, std::vector<std::string> i) {
  Criterion c{column, {}};
  c.asked.picked = std::move(i);
  return c;
}

Criterion period(int column, const std::string& from, const std::string& to) {
  Criterion c{column, {}};
  c.asked.startKey = base::periodKey(from);
  c.asked.endKey = base::periodKey(to);
  return c;
}

Criterion age(double lower, double upper) {
  Criterion c{27, {}};
  c.asked.lowerDays = lower;
  c.asked.upperDays = upper;
  return c;
}

bool meets(const Criterion& c, const Animal& x) {
  return ui::SearchMatches(c.column, c.asked, x.a, x.g, x.e, "15/03/2024");
}

TEST(RegisterSearch, EachColumnMatchesItsField) {
  const Animal x;
  struct Case {
    const char* what;
    Criterion c;
    bool matches;
  };
  const Case cases[] = {
      {"national number", text(1, "FR 1234567890"), true},
      {"one-letter country code", text(1, "F 1234567890"), false},
      {"work number 0012", text(2, "0012"), true},
      {"work number 12", text(2, "12"), false},
      {"name", text(3, "Belle"), true},
      {"name, other case", text(3, "belle"), false},
      {"dam's name", text(8, "Mama"), true},
      {"sire's number", text(10, "FR 2222222222"), true},
      {"sex M covers MF", text(4, "M"), true},
      {"sex MF", text(4, "MF"), true},
      {"sex MA", text(4, "MA"), false},
      {"sex F", text(4, "F"), false},
      {"breed among two", items(5, {"34 Limousine", "38 Charolaise"}), true},
      {"no breed selected", items(5, {}), false},
      {"purchase origin", items(21, {"Marché de Rennes"}), true},
      {"birth origin", items(21, {"GAEC Martin"}), true},
      {"destination", text(13, "Reproduction"), true},
      {"herd type", text(14, "Allaitant"), false},
      {"lot", text(16, "0003 Génisses"), true},
      {"entry in 2003", period(20, "01/01/2003", "31/12/2003"), true},
      {"entry on its own day", period(20, "01/01/2003", "01/01/2003"), true},
      {"entry in 2004", period(20, "01/01/2004", "31/12/2004"), false},
      {"no upper limit", period(20, "01/01/2003", "__/__/____"), true},
      {"blank exit date", period(29, "01/01/2000", "__/__/____"), false},
      {"age 1 to 2 years", age(360, 720), true},
      {"age under a year", age(0, 364), false},
      {"no panel", text(22, ""), false},
  };
  for (const auto& c : cases) EXPECT_EQ(meets(c.c, x), c.matches) << c.what;
}

TEST(RegisterSearch, AgeBoundsAreInclusiveAndNeedABirthDate) {
  Animal x;
  x.a.BirthDate = "13/09/2023";  // 184 days before 15/03/2024
  EXPECT_TRUE(meets(age(184, 184), x));
  EXPECT_FALSE(meets(age(185, 7200), x));
  x.a.BirthDate = "__/__/____";
  EXPECT_FALSE(meets(age(0, 7200), x));
}

TEST(RegisterPrint, TextsWholeCodesCutEveryColumnTitled) {
  forms::FlexGrid* grid = nullptr;
  struct GridForm : forms::Form {
    forms::FlexGrid& g;
    GridForm() : Form("RegisterPrintGrid"), g(add<forms::FlexGrid>("Grid1")) {}
  } form;
  grid = &form.g;
  grid->setCols(35);
  grid->setRows(2);
  grid->setTextMatrix(1, 3, "Abcdefghijklmnopqrstuvwxy");  // 25 characters
  grid->setTextMatrix(1, 5, "38 Charolaise");
  grid->setTextMatrix(1, 14, "Allaitant");
  grid->setTextMatrix(1, 19, "N  Entrée Naissance");
  grid->setTextMatrix(1, 23, "15/03/2023");
  const auto t = herd::identificationPrintTable(*grid);
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[0][0], "     N° NATIONAL");
  for (const std::string& title : t.rows[0]) EXPECT_NE(title, "");
  EXPECT_EQ(t.rows[0][11], "CAUSE");
  EXPECT_EQ(t.rows[1][2], "Abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(t.rows[1][4], "38");
  EXPECT_EQ(t.rows[1][9], "Allaitant");
  EXPECT_EQ(t.rows[1][11], "N");
  EXPECT_EQ(t.rows[1][13], "15/03/2023");
  EXPECT_EQ(t.tableWidth, 14685);
}

}  // namespace
