// The registers' column settings: the one-line file read and written from a table, and the five
// settings windows laid out from theirs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "tests/unit/support/temp_root.h"
#include "ui/column_settings.h"

namespace {

int installedLastHidden(int k) { return k == 5 ? 0 : 1; }

// Five values, the first meaning nothing, the last installed hidden, in a folder of its own.
constexpr ui::ColumnSettingsFile kFile{"Propos/Essai/Colonnes.fic", 5, 2, installedLastHidden};

using ColumnSettingsFile = TempRoot;

TEST_F(ColumnSettingsFile, ValuesReadAsShownHiddenOrInstalled) {
  struct Case {
    const char* bytes;        // nullptr: no file
    std::vector<int> values;  // values[0] and the unused value 1 stay -1
  } cases[] = {
      {nullptr, {-1, -1, 1, 1, 1, 0}},              // missing: the installed values
      {"0,1,0,7,1\r\n", {-1, -1, 1, 0, 1, 1}},      // any number but 0 shows
      {",,1,0,1\r\n", {-1, -1, 0, 1, 0, 1}},        // an empty value hides
      {"1,0\r\n", {-1, -1, 0, 1, 1, 0}},            // cut short: the rest as installed
      {"1,1,1,1,1,1,1\r\n", {-1, -1, 1, 1, 1, 1}},  // values past the count are not read
  };
  for (const auto& c : cases) {
    std::filesystem::remove(store::pathOf(kFile.path));
    if (c.bytes != nullptr) put(kFile.path, c.bytes);
    std::vector<int> values(6, -1);
    ui::ReadColumnSettings(kFile, values);
    EXPECT_EQ(values, c.values) << (c.bytes != nullptr ? c.bytes : "no file");
  }
}

TEST_F(ColumnSettingsFile, WrittenWholeWithTheUnusedValuesEmpty) {
  // The folder is made when missing.
  ASSERT_TRUE(ui::WriteColumnSettings(kFile, std::vector<int>{9, 9, 1, 0, 0, 1}).ok());
  EXPECT_EQ(get(kFile.path), ",1,0,0,1\r\n");
  ASSERT_TRUE(ui::WriteColumnSettings(kFile, std::vector<int>{0, 0, 0, 1, 1, 1}).ok());
  EXPECT_EQ(get(kFile.path), ",0,1,1,1\r\n");

  std::vector<int> values(6, -1);
  ui::ReadColumnSettings(kFile, values);
  EXPECT_EQ(values, (std::vector<int>{-1, -1, 0, 1, 1, 1}));
}

// Each window's size, and the place and caption of a few of its boxes (the first and last of each
// column, the invisible ones) and of "OK".
TEST(ColumnSettingsWindow, EachWindowIsLaidOutFromItsTable) {
  struct Box {
    int index;  // -1: "OK"
    int left, top, width, height;
    const char* caption;
    bool visible = true;
  };
  struct Case {
    const char* window;
    int width, height, frameWidth;
    std::vector<Box> boxes;
  } cases[] = {
      {"Ident_Paramètres",
       7350,
       5175,
       7335,
       {{1, 120, 240, 2100, 375, "N° national"},
        {10, 120, 4560, 2100, 375, "N° Père"},
        {11, 2280, 240, 1740, 375, "Nom Père"},
        {21, 4080, 240, 1500, 375, "Origine"},
        {34, 5640, 1680, 1575, 375, "Photo"},
        {35, 5760, 3600, 1095, 615, "Voir les animaux sortis", false},
        {-1, 6600, 4680, 615, 375, "OK"}}},
      {"Mouvements_Paramètres",
       7350,
       5175,
       7335,
       {{1, 120, 240, 2100, 375, "N° national"},
        {30, 4080, 4560, 1500, 375, "Destination"},
        {31, 5640, 240, 1575, 375, "Notification sortie"},
        {-1, 6600, 4680, 615, 375, "OK"}}},
      {"Repro_Paramètres",
       3870,
       4695,
       3855,
       {{2, 120, 240, 1215, 375, "N° national"},
        {9, 120, 3600, 1215, 375, "I - S - T"},
        {10, 2160, 240, 1215, 375, ""},
        {18, 2160, 4080, 1215, 375, "Ordonnance"},
        {-1, 480, 4200, 615, 375, "OK"}}},
      {"Sanitaire_Paramètres",
       4935,
       4575,
       4935,
       {{2, 120, 120, 2295, 375, "N° national"},
        {9, 120, 3480, 2295, 375, "Ordonnance"},
        {10, 2520, 120, 2295, 375, "Observation Acte"},
        {17, 2520, 3480, 2295, 375, "Intervenant"},
        {-1, 4200, 4080, 615, 375, "OK"}}},
      {"Viande_Paramètres",
       3525,
       5340,
       3525,
       {{1, 120, 240, 1815, 375, "N° national"},
        {9, 120, 4080, 1815, 375, "Age"},
        {10, 2040, 240, 1455, 375, "Poids"},
        {18, 2040, 4080, 1455, 375, "Poids Prév."},
        {-1, 1320, 4680, 615, 375, "OK"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    const std::unique_ptr<forms::Form> form = forms::registeredForms().at(c.window)();
    auto* w = dynamic_cast<ui::ColumnSettingsWindow*>(form.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->width(), c.width);
    EXPECT_EQ(w->height(), c.height);
    EXPECT_EQ(w->FrameIdent.width(), c.frameWidth);
    EXPECT_EQ(w->FrameIdent.height(), c.height);
    for (const Box& b : c.boxes) {
      SCOPED_TRACE(b.index);
      const forms::Control& control =
          b.index < 0 ? static_cast<const forms::Control&>(w->Command1) : w->Check(b.index);
      EXPECT_EQ(control.left(), b.left);
      EXPECT_EQ(control.top(), b.top);
      EXPECT_EQ(control.width(), b.width);
      EXPECT_EQ(control.height(), b.height);
      EXPECT_EQ(control.caption(), b.caption);
      EXPECT_EQ(control.visible(), b.visible);
    }
  }
}

}  // namespace
