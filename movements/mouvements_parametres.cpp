/*
 * Sets up the column choice window of the lot lists: a constant table of captions, sizes and
 * locked columns goes to the shared settings window.
 */
#include "movements/mouvements_parametres.h"

#include "movements/movement_rules.h"

namespace movements {

namespace {

constexpr int kLocked[] = {16, 17, 18};  // the lot lists always show the lot and its locations

constexpr ui::ColumnSettingsTable kTable{
    .file = &MvtsColumnSettings,
    .caption = "Kelvane - TELMARO - Paramètres d'affichage (Lots)",
    .width = 7350,
    .height = 5175,
    .frameWidth = 7335,
    .top = 240,
    .columns = ui::AnimalColumnBoxes,
    .captions = ui::AnimalColumnCaptions,
    .locked = kLocked,
    .ok = {6600, 4680, 615, 375},
};

}  // namespace

// kTable is a namespace constant, so it outlives each window built on it.
Mouvements_Paramètres::Mouvements_Paramètres() : ui::ColumnSettingsWindow(FormName, kTable) {}

FORMS_REGISTER(Mouvements_Paramètres);

}  // namespace movements
