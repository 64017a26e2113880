// The registers' column settings: the one-line file read and written from a table, the five
// settings windows laid out from theirs, and the column each box hides, by its name, in each
// register and in a copy of the health register with a column put in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "health/health_register.h"
#include "production/meat_grid.h"
#include "repro/repro_register.h"
#include "tests/unit/support/temp_root.h"
#include "ui/animal_list.h"
#include "ui/column_settings.h"
#include "ui/grid_columns.h"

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

// A window laid out from its register's boxes takes a box put in without a number to change: the
// reproduction register's boxes with a box « Rang », value 19, put in before « Observation » make
// two columns of nine, "OK" and the window's foot following the first column down.
TEST(ColumnSettingsWindow, ABoxPutInTakesItsPlaceAndTheWindowFollows) {
  std::vector<ui::GovernedColumn> governed(repro::EventSettingsColumns.begin(),
                                           repro::EventSettingsColumns.end());
  const auto observation = std::find_if(governed.begin(), governed.end(), [](const ui::GovernedColumn& g) {
    return g.col == repro::EventObservation;
  });
  governed.insert(observation, {repro::EventObservation, {19, "Rang"}});
  constexpr ui::BoxColumn columns[] = {{120, 1215}, {2160, 1215}};
  static constexpr ui::ColumnSettingsFile file{"Propos/Essai/Repro.fic", 19, 2};
  const ui::ColumnSettingsTable table{.file = &file,
                                      .caption = "Essai",
                                      .width = 3870,
                                      .frameWidth = 3855,
                                      .top = 240,
                                      .governed = governed,
                                      .boxColumns = columns,
                                      .okLeft = 480};
  ui::ColumnSettingsWindow w("EssaiParamètres", table);
  EXPECT_EQ(w.height(), 5175);
  EXPECT_EQ(w.FrameIdent.height(), 5175);
  struct Box {
    int index;  // -1: "OK"
    int left, top;
    const char* caption;
  } boxes[] = {{2, 120, 240, "N° national"},   {10, 120, 4080, ""},      {11, 2160, 240, "Gestation"},
               {15, 2160, 2160, "Autre"},      {19, 2160, 2640, "Rang"}, {16, 2160, 3120, "Observation"},
               {18, 2160, 4080, "Ordonnance"}, {-1, 480, 4680, "OK"}};
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.index);
    const forms::Control& control =
        b.index < 0 ? static_cast<const forms::Control&>(w.Command1) : w.Check(b.index);
    EXPECT_EQ(control.left(), b.left);
    EXPECT_EQ(control.top(), b.top);
    EXPECT_EQ(control.caption(), b.caption);
  }
}

// ---- the column each box hides ------------------------------------------------------------------

struct GridForm : forms::Form {
  GridForm() : Form("ColumnSettingsGrid"), grid(add<forms::FlexGrid>("Grid1")) {}
  forms::FlexGrid& grid;
};

// A column's title as row 0 shows it, followed by " (2)", " (3)", ... when columns before it have
// the same title.
std::string titleOf(const forms::FlexGrid& grid, int col) {
  const std::string title = grid.textMatrix(0, col);
  int same = 1;
  for (int c = 0; c < col; ++c)
    if (grid.textMatrix(0, c) == title) ++same;
  return same == 1 ? title : title + " (" + std::to_string(same) + ")";
}

using Hide = std::function<void(forms::FlexGrid&, std::span<const int>)>;

// The titles of the columns that value k hides when it is the only value 0 of `count`: every
// column is given a width first, even those the register keeps hidden.
std::vector<std::string> hiddenBy(forms::FlexGrid& grid, int count, int k, const Hide& hide) {
  std::vector<int> values(static_cast<std::size_t>(count) + 1, 1);
  values[static_cast<std::size_t>(k)] = 0;
  for (int c = 0; c < grid.cols(); ++c) grid.setColWidth(c, 1000);
  hide(grid, values);
  std::vector<std::string> out;
  for (int c = 0; c < grid.cols(); ++c)
    if (grid.colWidth(c) == 0) out.push_back(titleOf(grid, c));
  return out;
}

// A box's caption in its window and the title of the register column it governs.
struct BoxAndColumn {
  const char* caption;
  const char* title;
};
const std::vector<BoxAndColumn> kHealthBoxes = {{"N° national", "N° national"},
                                                {"N° travail", "N° travail"},
                                                {"Nom", "Nom"},
                                                {"Lot", "Lot"},
                                                {"Date", "Date Inter"},
                                                {"Objet", "Objet"},
                                                {"Analyse", "An"},
                                                {"Ordonnance", "Ord"},
                                                {"Observation Acte", "Obs"},
                                                {"Début du traitement", "Début"},
                                                {"Fin du traitement", "Fin"},
                                                {"Rappel", "Rappel"},
                                                {"Rémanence lait", "Lait"},
                                                {"Traites supprimées", "Traites"},
                                                {"Rémanence viande", "Viande"},
                                                {"Intervenant", "Nom Inter"}};
const std::vector<BoxAndColumn> kAnimalListBoxes = {{"N° national", "N° national"},
                                                    {"N° travail", "Trav"},
                                                    {"Nom", "Nom"},
                                                    {"Sexe", "Sexe"},
                                                    {"Race", "Race"},
                                                    {"Catégorie", "Catégorie"},
                                                    {"N° Mère", "N° Mère"},
                                                    {"Nom Mère", "Nom Mère"},
                                                    {"Race Mère", "Race Mère"},
                                                    {"N° Père", "N°Père"},
                                                    {"Nom Père", "Nom Père"},
                                                    {"Race Père", "Race Père"},
                                                    {"Destination", "Destination"},
                                                    {"Laitier Allaitant", "Laitier/Allait"},
                                                    {"Etat", "Etat"},
                                                    {"Lot", "Lot"},
                                                    {"Local 1", "Localisation 1"},
                                                    {"Local 2", "Localisation 2"},
                                                    {"Cause entrée", "Entrée"},
                                                    {"Date entrée", "Date Entrée"},
                                                    {"Origine", "Origine"},
                                                    {"Observation Entrée", "Observation"},
                                                    {"Date naissance", "Naissance"},
                                                    {"Notification naissance", "Notification"},
                                                    {"Intervention naissance", "Intervention"},
                                                    {"Observation naissance", "Observation (2)"},
                                                    {"Age", "Age"},
                                                    {"Sortie", "Sortie"},
                                                    {"Date sortie", "Date Sortie"},
                                                    {"Destination", "Destination (2)"},
                                                    {"Notification sortie", "Notification (2)"},
                                                    {"Passeport sortie", "Passeport"},
                                                    {"Observation Sortie", "Observation (3)"},
                                                    {"Photo", "*"}};

void layOutAnimalList(forms::FlexGrid& grid) {
  grid.setCols(ui::AnimalListCols);
  grid.setRows(2);
  ui::WriteAnimalListTitles(grid);
}

// Each box of each settings window, from its window, and the one column its value hides in the
// register's grid, whatever the column's number.
TEST(ColumnSettingsBoxes, EachBoxHidesItsOwnColumn) {
  struct Case {
    const char* window;
    int count;      // values in the file
    int first;      // the first value with a box
    int boxOffset;  // value k is box k + boxOffset
    std::function<void(forms::FlexGrid&)> layOut;
    Hide hide;
    std::vector<BoxAndColumn> boxes;  // by value, from `first`
  } cases[] = {
      {"Sanitaire_Paramètres", health::SanitaireSettingsCount, 1, 1, health::resetRegisterGrid,
       [](forms::FlexGrid& g, std::span<const int> v) {
         health::SanitaireSettings values{};
         std::copy(v.begin(), v.end(), values.begin());
         health::hideRegisterColumns(g, values);
       },
       kHealthBoxes},
      {"Repro_Paramètres",
       repro::SettingsCount,
       2,
       0,
       [](forms::FlexGrid& g) { ui::LayOutGrid(g, repro::eventColumns()); },
       [](forms::FlexGrid& g, std::span<const int> v) {
         const repro::ColumnSettings s = repro::columnSettingsOf(v);
         for (int c = 0; c < repro::EventCols; ++c)
           if (!s.shown[static_cast<std::size_t>(c)]) g.setColWidth(c, 0);
       },
       {{"N° national", "N° national"},
        {"N° travail", "N° travail"},
        {"Nom", "Nom"},
        {"Lot", "Lot"},
        {"Catégorie", "Catégorie"},
        {"Chaleurs", "Chaleurs"},
        {"Voir le", "Voir le"},
        {"I - S - T", "I-S-T"},
        {"", " (3)"},  // the narrow untitled column, after the two hidden ones
        {"Gestation", "Gestation"},
        {"Avortement", "Avortement"},
        {"Tarissement", "Tarissement"},
        {"Vêlage", "Vêlage"},
        {"Autre", "Autre"},
        {"Observation", "Observation"},
        {"Véto", "Véto"},
        {"Ordonnance", "Ordo"}}},
      {"Viande_Paramètres",
       production::MeatSettingsCount,
       1,
       0,
       production::resetMeatGrid,
       [](forms::FlexGrid& g, std::span<const int> v) {
         production::MeatSettings values{};
         std::copy(v.begin(), v.end(), values.begin());
         production::hideMeatColumns(g, values);
       },
       {{"N° national", "N° national"},
        {"N° travail", "N° travail"},
        {"Nom", "Nom"},
        {"Catégorie", "Catégorie"},
        {"Date", "Date"},
        {"Grp", "Grp"},
        {"Lot", "Lot"},
        {"Poids naissance", "Pds Naiss"},
        {"Age", "Age"},
        {"Poids", "Poids"},
        {"Ecart", "Ecart"},
        {"GMQ", "GMQ"},
        {"Ecart", "Ecart (2)"},
        {"Aptitude", "Aptitude"},
        {"Niveau", "Niv."},
        {"Observation", "Observation"},
        {"Date Prév.", "Date Prév"},
        {"Poids Prév.", "Pds Prév"}}},
      {"Ident_Paramètres", ui::IdentSettingsCount, 1, 0, layOutAnimalList,
       [](forms::FlexGrid& g, std::span<const int> v) {
         std::array<int, ui::IdentSettingsCount + 1> values{};
         std::copy(v.begin(), v.end(), values.begin());
         ui::HideColumns(g, values);
       },
       kAnimalListBoxes},
      // The lot lists hide their columns as the movements' lists do.
      {"Mouvements_Paramètres", ui::AnimalListLastCol, 1, 0, layOutAnimalList,
       [](forms::FlexGrid& g, std::span<const int> v) {
         ui::HideGovernedColumns(g, v, 1, ui::AnimalListSettingsColumns);
       },
       kAnimalListBoxes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    const std::unique_ptr<forms::Form> form = forms::registeredForms().at(c.window)();
    auto* w = dynamic_cast<ui::ColumnSettingsWindow*>(form.get());
    ASSERT_NE(w, nullptr);
    GridForm f;
    c.layOut(f.grid);
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
      const int k = c.first + static_cast<int>(i);
      SCOPED_TRACE(k);
      EXPECT_EQ(w->Check(k + c.boxOffset).caption(), c.boxes[i].caption);
      EXPECT_EQ(hiddenBy(f.grid, c.count, k, c.hide), std::vector<std::string>{c.boxes[i].title});
    }
  }
}

// The health register's names with a column "Diagnostic" put in before "Obs", as the README's
// recipe puts one in: its row in a copy of the table, its name at the same place.
namespace inserted {
enum Names : int {
  RegisterRecNo,
  RegisterAnimalNo,
  RegisterNationalNo,
  RegisterWorkNo,
  RegisterName,
  RegisterLot,
  RegisterInterventionDate,
  RegisterObject,
  RegisterAnalysed,
  RegisterPrescribed,
  RegisterDiagnosis,
  RegisterObservation,
  RegisterTreatmentStart,
  RegisterTreatmentEnd,
  RegisterRecall,
  RegisterMilkWithdrawal,
  RegisterMilkingsDiscarded,
  RegisterMeatWithdrawal,
  RegisterPractitioner,
};
}  // namespace inserted

TEST(ColumnSettingsBoxes, AColumnPutInTheMiddleLeavesEachBoxHidingItsOwnColumn) {
  const ui::GridColumns<health::RegisterRow> shown = health::registerColumns(false);
  std::vector<ui::GridColumn<health::RegisterRow>> columns;
  for (const auto& column : shown) {
    if (columns.size() == inserted::RegisterDiagnosis)
      columns.push_back({"Diagnostic", 1500, forms::Align::Left, ui::SlotText<store::MedicRecord, "Analyses">,
                         ui::SlotTextKey<store::MedicRecord, "Analyses">});
    columns.push_back(column);
  }
  // The register's own names no longer match past the new column; the names that followed it do.
  EXPECT_FALSE(ui::NamesMatchTitles(columns, health::SanitaireSettingsColumns<>));
  EXPECT_TRUE(ui::NamesMatchTitles(columns, health::SanitaireSettingsColumns<inserted::Names>));

  GridForm f;
  ui::LayOutGrid(f.grid, ui::GridColumns<health::RegisterRow>(columns));
  ASSERT_EQ(f.grid.cols(), health::RegisterCols + 1);
  for (int k = 1; k <= health::SanitaireSettingsCount; ++k) {
    const std::vector<std::string> hidden =
        hiddenBy(f.grid, health::SanitaireSettingsCount, k, [](forms::FlexGrid& g, std::span<const int> v) {
          ui::HideGovernedColumns(g, v, 1, health::SanitaireSettingsColumns<inserted::Names>);
        });
    EXPECT_EQ(hidden, std::vector<std::string>{kHealthBoxes[static_cast<std::size_t>(k - 1)].title}) << k;
  }
}

}  // namespace
