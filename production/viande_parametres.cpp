#include "production/viande_parametres.h"

#include "production/meat_grid.h"
#include "production/viande.h"

namespace production {

namespace {

// Two columns of nine boxes.
constexpr const char* kCaptions[] = {
    "N° national", "N° travail",      "Nom",    "Catégorie",   "Date",       "Grp",
    "Lot",         "Poids naissance", "Age",    "Poids",       "Ecart",      "GMQ",
    "Ecart",       "Aptitude",        "Niveau", "Observation", "Date Prév.", "Poids Prév."};
constexpr ui::BoxColumn kColumns[] = {{120, 1815, 1, 9}, {2040, 1455, 10, 18}};
constexpr int kLocked[] = {5};  // the weighing date is always shown
// "Poids" and its "Ecart", "GMQ" and its "Ecart", "Aptitude" and the level, "Date Prév." and the
// expected weight.
constexpr std::pair<int, int> kDependents[] = {{10, 11}, {12, 13}, {14, 15}, {17, 18}};

constexpr ui::ColumnSettingsTable kTable{
    .file = &MeatColumnSettings,
    .caption = "Paramètres d'affichage - Viande",
    .width = 3525,
    .height = 5340,
    .frameWidth = 3525,
    .top = 240,
    .columns = kColumns,
    .captions = kCaptions,
    .locked = kLocked,
    .dependents = kDependents,
    .ok = {1320, 4680, 615, 375},
    .applied = ui::ApplyToOpenRegister<Viande, MeatSettings>,
};

}  // namespace

Viande_Paramètres::Viande_Paramètres() : ui::ColumnSettingsWindow(FormName, kTable) {}

FORMS_REGISTER(Viande_Paramètres);

}  // namespace production
