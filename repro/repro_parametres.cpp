#include "repro/repro_parametres.h"

#include "forms/runtime.h"
#include "repro/repro.h"
#include "repro/repro_register.h"

namespace repro {

namespace {

// Boxes 2 to 18; box 10, the narrow untitled column, has no caption.
constexpr const char* kCaptions[] = {"N° national", "N° travail",  "Nom",       "Lot",   "Catégorie",
                                     "Chaleurs",    "Voir le",     "I - S - T", "",      "Gestation",
                                     "Avortement",  "Tarissement", "Vêlage",    "Autre", "Observation",
                                     "Véto",        "Ordonnance"};
constexpr ui::BoxColumn kColumns[] = {{120, 1215, 2, 9}, {2160, 1215, 10, 18}};
constexpr ui::HiddenBox kHidden[] = {{0}, {1}};

// The register's event grid is laid out again with the new settings; its rows stay.
void applyToRegister(const std::vector<int>& values) {
  forms::Form* f = forms::rt().find(Repro::FormName);
  if (f == nullptr) return;
  auto* register_ = static_cast<Repro*>(f);
  register_->standardColumns();
  register_->applyColumnSettings(columnSettingsOf(values));
}

constexpr ui::ColumnSettingsTable kTable{
    .file = &ReproColumnSettings,
    .caption = "Paramètres d'affichage - Repro",
    .width = 3870,
    .height = 4695,
    .frameWidth = 3855,
    .top = 240,
    .columns = kColumns,
    .captions = kCaptions,
    .hidden = kHidden,
    .ok = {480, 4200, 615, 375},
    .applied = applyToRegister,
};

}  // namespace

Repro_Paramètres::Repro_Paramètres() : ui::ColumnSettingsWindow(FormName, kTable) {}

FORMS_REGISTER(Repro_Paramètres);

}  // namespace repro
