/*
 * Describes the settings window as constant data and hands it to `ui::ColumnSettingsWindow`; the
 * class adds no behaviour of its own. `kTable` refers to the captions, box columns and locked
 * boxes above it, so a column added to one must be carried through the others.
 */
#include "health/sanitaire_parametres.h"

#include "health/health_register.h"
#include "health/sanitaire.h"

namespace health {

namespace {

// Boxes 2 to 17, box k + 1 for value k: two columns of eight. Each governs its column of
// `SanitaireSettingsColumns`, in the same order.
constexpr const char* kCaptions[] = {"N° national",
                                     "N° travail",
                                     "Nom",
                                     "Lot",
                                     "Date",
                                     "Objet",
                                     "Analyse",
                                     "Ordonnance",
                                     "Observation Acte",
                                     "Début du traitement",
                                     "Fin du traitement",
                                     "Rappel",
                                     "Rémanence lait",
                                     "Traites supprimées",
                                     "Rémanence viande",
                                     "Intervenant"};
// The last two figures of each entry are its first and last box: 2 to 9, then 10 to 17, sixteen
// boxes for sixteen captions.
constexpr ui::BoxColumn kColumns[] = {{120, 2295, 2, 9}, {2520, 2295, 10, 17}};
// Box numbers, not value numbers: "Date" is the fifth caption, so value 5 and box 5 + 1 = 6.
constexpr int kLocked[] = {6, 7};  // "Date" and "Objet"

constexpr ui::ColumnSettingsTable kTable{
    .file = &SanitaireColumnSettings,
    .caption = "Paramètres d'affichage - Sanitaire",
    .width = 4935,
    .height = 4575,
    .frameWidth = 4935,
    .top = 120,
    .columns = kColumns,
    .captions = kCaptions,
    .boxOffset = 1,
    .locked = kLocked,
    .lockedTicked = true,
    .ok = {4200, 4080, 615, 375},
    .applied = ui::ApplyToOpenRegister<Sanitaire, SanitaireSettings>,
};

}  // namespace

Sanitaire_Paramètres::Sanitaire_Paramètres() : ui::ColumnSettingsWindow(FormName, kTable) {}

FORMS_REGISTER(Sanitaire_Paramètres);

}  // namespace health
