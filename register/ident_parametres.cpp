/*
 * Fills in a constant description of the animal list's column settings and hands it to the shared
 * settings window, which does the work and passes the chosen values to an open Identification
 * window.
 */
#include "register/ident_parametres.h"

#include "register/identification.h"
#include "ui/animal_list.h"

namespace herd {

namespace {

constexpr ui::HiddenBox kHidden[] = {{0}, {35, "Voir les animaux sortis", {5760, 3600, 1095, 615}}};
constexpr int kLocked[] = {15};  // "Etat"

// The array type in `applied` has one element more than the settings count and must match the
// parameter of Identification::applyColumnSettings.
constexpr ui::ColumnSettingsTable kTable{
    .file = &ui::IdentColumnSettings,
    .caption = "Kelvane - TELMARO - Paramètres d'affichage d' Identité des animaux",
    .width = 7350,
    .height = 5175,
    .frameWidth = 7335,
    .top = 240,
    .columns = ui::AnimalColumnBoxes,
    .captions = ui::AnimalColumnCaptions,
    .hidden = kHidden,
    .locked = kLocked,
    .ok = {6600, 4680, 615, 375},
    .applied = ui::ApplyToOpenRegister<Identification, std::array<int, ui::IdentSettingsCount + 1>>,
};

}  // namespace

Ident_Paramètres::Ident_Paramètres() : ui::ColumnSettingsWindow(FormName, kTable) {}

FORMS_REGISTER(Ident_Paramètres);

}  // namespace herd
