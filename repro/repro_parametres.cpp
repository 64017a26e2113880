#include "repro/repro_parametres.h"

#include "forms/runtime.h"
#include "repro/repro.h"
#include "repro/repro_register.h"

namespace repro {

namespace {

// The boxes of the event grid's columns, in two columns.
constexpr ui::BoxColumn kColumns[] = {{120, 1215}, {2160, 1215}};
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
    .frameWidth = 3855,
    .top = 240,
    .governed = EventSettingsColumns,
    .boxColumns = kColumns,
    .okLeft = 480,
    .hidden = kHidden,
    .applied = applyToRegister,
};

}  // namespace

Repro_Paramètres::Repro_Paramètres() : ui::ColumnSettingsWindow(FormName, kTable) {}

FORMS_REGISTER(Repro_Paramètres);

}  // namespace repro
