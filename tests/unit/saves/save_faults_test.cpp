// Every save of the program under a failing system: for each save, and for every N up to the
// number of opens, writes, syncs and renames the save makes, the Nth one fails (or the Nth write is
// short and the disk then full). Each time the failure is said, no counter exceeds the records of
// its file, no counted record is torn (each is as it was before the save or as a clean save leaves
// it), the program starts again and opens the save's windows, and the save goes through once the
// fault is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/agenda.h"
#include "app/program.h"
#include "forms/forms.h"
#include "script/lexer.h"
#include "session/health.h"
#include "store/commit.h"
#include "store/files.h"
#include "store/lot_records.h"
#include "tests/unit/support/queued_answers.h"
#include "tests/unit/support/cut_restart.h"
#include "tests/unit/support/fault_sweep.h"
#include "tests/unit/support/slot_peek.h"

namespace fs = std::filesystem;
using forms::rt;

namespace {

// A record file and the counter that counts its records.
struct Counted {
  const char* counter;
  const char* records;
  std::size_t slotLength;
};

struct SavePath {
  const char* name;
  const char* prepare;  // lines run before the save: open the windows, type what is saved
  const char* save;     // the lines that save
  // What the next start says the save was when a power cut stopped it half way: its words, or
  // their beginning. Empty for a save whose one write replaces a whole file at once, which no
  // journal keeps and no start takes back.
  const char* takenBack;
  std::vector<Counted> counted;
  const char* closes = nullptr;        // a window a save that went through has closed
  const char* reopen = nullptr;        // lines that open the windows again after a restart (default: prepare)
  const char* savedDespite = nullptr;  // how a failure says that the save itself went through
  // The failures of a long save are tried in this many tests that run side by side: part k of n
  // tries every nth failure from the kth.
  int parts = 1;
};

// An animal entered through "Enregistrement direct", born on 01/03/2020, of category N of the
// list (0: "Vaches laitières", 4: "Génisses < 1 an", which ages when the program is left).
#define NEW_ANIMAL_OF(category)                                                           \
  "click Agenda.MenuIdentification\nclick Identification.MenuEntrée\n"                   \
  "type Ident_Entrées.TextNb(1) \"1234567890\"\ntype Ident_Entrées.Text(1) \"Belle\"\n" \
  "click Ident_Entrées.Option2(1)\ntype Ident_Entrées.MaskEdBoxDate(3) \"01032020\"\n"  \
  "type Ident_Entrées.TextNb(3) \"40\"\nchoose Ident_Entrées.Combo1(6) #" #category "\n"
#define NEW_ANIMAL NEW_ANIMAL_OF(0)
#define NEW_LIST_ITEM(form, code)                                                              \
  "click Agenda.MenuProposAnimaux\ntype " form ".Text1 \"Essai\"\ntype " form ".Text2 \"" code \
  "\"\nclick " form ".Command1\n"
#define NEW_HEALTH_ITEM(form) \
  "click Agenda.MenuProposSanitaire\ntype " form ".Text1 \"Essai\"\nclick " form ".Command1\n"

// One intervention of the health register, on animal 1, and the register open.
#define ONE_INTERVENTION                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                \
  "file Sanitaire/Medic.fic \"\\x01\\x00\\x01\\x00FR 1234567890       \\x07\\x00Belle                                                                           10/03/2024\\x01\\x00                                        Mammite                                                                                                                                                                                                                                                                                                                                                                                                                                                                               10/03/202410/03/2024Non                                                                                                                                         \"\n" \
  "file Sanitaire/CourMedic.fic \"1\\r\\n\"\nclick Agenda.MenuSanitaire\n"

// One heat of the reproduction register, on animal 1, and the register open.
#define ONE_REPRO_EVENT                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                 \
  "file Sanitaire/Repro.fic \"\\x01\\x00\\x01\\x00FR 1234567890       \\x01\\x00x                   Lot A                                   Vaches                                  \\x01\\x00Chaleurs                                \\x00\\x0010/03/2024__/__/______/__/____                                                                                                                                                                                                                                                                                                                                                    \\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00                                                                                                    \"\n" \
  "file Sanitaire/CourRepro.fic \"1\\r\\n\"\nclick Agenda.MenuRepro\n"

// The entry sheet of the register's first animal with a corrected name, the exit window of the
// register's first animal, and the exit sheet of the first animal gone.
#define ENTRY_SHEET                                                        \
  "dblclick Identification.Grid1 1 1\npopup \"Voir la Fiche d'Entrée\"\n" \
  "clear Ident_Entrées_Cons.Text(1)\ntype Ident_Entrées_Cons.Text(1) \"Bella\"\n"
#define EXIT_WINDOW "dblclick Identification.Grid1 1 1\npopup \"Enregistrer la sortie\"\n"
#define EXIT_SHEET                                                          \
  "click Identification.Check1\nactivate Agenda\nactivate Identification\n" \
  "dblclick Identification.Grid1 1 1\npopup \"Voir la Fiche de Sortie\"\n"

// The weighing entry of the herd list's first animal.
#define WEIGHING_WINDOW                                                                            \
  "click Agenda.MenuViande\nclick Viande.Command0(0)\nselectrows Viande_ListeTroupeau.Grid1 1 1\n" \
  "rightclick Viande_ListeTroupeau.Grid1 1 1\nrightclick Viande.Grid2 1 1\n"

// A building and a building intervention to pick, and the building sanitation entry with both
// picked.
#define BUILDING_AND_INTERVENTION                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                        \
  "file Propos/Admin/PropBat.fic \"\\x01\\x00Stabulation                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                           \"\n" \
  "file Propos/Admin/PropExplBat.fic \"1\\r\\n\"\n"                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                      \
  "file Propos/Sanitaire/Batiments.fic \"D\\xE9sinfection                                \\x00\\x00                                        \\x00\\x00\"\n"
#define BUILDING_SANITATION_PICKED                                                                  \
  "click Agenda.MenuSanitaire\nclick Sanitaire.MenuBâtiments\nclick Sanitaire_Batiments.MenuEnr\n" \
  "choose Sanitaire_Bat_Enr.List1 #0\ndblclick Sanitaire_Bat_Enr.List1\n"                           \
  "choose Sanitaire_Bat_Enr.List2 #0\ndblclick Sanitaire_Bat_Enr.List2\n"

const std::vector<Counted> kMedicineFiles = {
    {"Propos/Sanitaire/PropSanitMedic.fic", "Propos/Sanitaire/PropMedic.fic", 696}};
#define NEW_MEDICINE                                                                 \
  "click Agenda.MenuProposSanitaire\ntype PropSanitMédicaments.Text(0) \"Essai\"\n" \
  "click PropSanitMédicaments.Command1\n"

// A parcel typed into the parcels window of the farm menu.
#define NEW_PARCEL_BOXES                                                  \
  "click Agenda.MenuProposExploitation\nclick PropExpl.MenuAssol\n"       \
  "type PropExplParc.Text(0) \"Pré\"\ntype PropExplParc.Text(1) \"1\"\n" \
  "type PropExplParc.Text(3) \"2\"\n"

// The crop period window of the parcels list's first parcel, from its card.
#define PARCEL_CROP_PERIOD "dblclick PropExplParc.Grid1 1 1\nclick PropExplParc.CommandPlus\n"

const std::vector<Counted> kAdminBookFiles = {
    {"Propos/Admin/PropTiersAdmin.fic", "Propos/Admin/PropTiers.fic", 568}};
#define NEW_ADMIN_CARD                                                        \
  "click Agenda.MenuProposAdresses\ntype PropTiersAdmin.Text(0) \"Mairie\"\n" \
  "click PropTiersAdmin.Command1\n"

// A lot created today, then its move (closing today) and the correction of its stay.
#define NEW_LOT                                                                                      \
  "click Agenda.MenuProposAnimaux\nclick PropAnim.MenuLots\ntype PropAnimLots.Text1 \"Génisses\"\n" \
  "click PropAnimLots.Command1\nclose PropAnim\n"
#define MOVE_WINDOW                                                                             \
  "click Agenda.MenuMouvements\ndblclick Mouvements.Grid1 1 1\npopup \"Déplacement du Lot\"\n" \
  "clear Mouvements_Lots.MaskEdBoxDate(1)\ntype Mouvements_Lots.MaskEdBoxDate(1) \"15032024\"\n"
// Both lot lists opened on the animals without a lot (no lot exists yet), the first list's animal
// right-clicked.
#define LOT_LISTS                                                                                    \
  "click Agenda.MenuMouvements\ndblclick Mouvements.Grid1 1 1\npopup \"Liste des Animaux du Lot\"\n" \
  "activate Mouvements\ndblclick Mouvements.Grid1 1 1\npopup \"Liste des Animaux du Lot\"\n"         \
  "click Mouvements_Lot0.Grid1 1 3\nrightclick Mouvements_Lot0.Grid1 1 3\n"
#define STAY_WINDOW                                                                                     \
  "click Agenda.MenuMouvements\ndblclick Mouvements.Grid1 1 1\npopup \"Suivi des Mouvements du Lot\"\n" \
  "click Mouvements_Lots_Histo.Grid1bis 1 3\ntype Mouvements_Lots_Cons.RichTextBox(1) \"Corrigé\"\n"
// The same for the stay before the present one (the history's second row).
#define EARLIER_STAY_WINDOW                                                                             \
  "click Agenda.MenuMouvements\ndblclick Mouvements.Grid1 1 1\npopup \"Suivi des Mouvements du Lot\"\n" \
  "click Mouvements_Lots_Histo.Grid1bis 2 3\ntype Mouvements_Lots_Cons.RichTextBox(1) \"Corrigé\"\n"
const std::vector<Counted> kFemaleCatalogue = {
    {"Propos/Animaux/PropAnimReproFem.fic", "Propos/Animaux/PropReproFem.fic", 2067}};
// A female typed into the breeding-female catalogue.
#define NEW_FEMALE_ENTRY                                          \
  "click Agenda.MenuProposAnimaux\nclick PropAnim.MenuReproFem\n" \
  "type PropAnimReproFem.Text1(0) \"Belle\"\ntype PropAnimReproFem.Text1(2) \"1234567890\"\n"

const std::vector<Counted> kAnimalFiles = {
    {"Identite/CourIdentites.fic", "Identite/Identites.fic", 1288},
    {"Identite/CourIdentites.fic", "Identite/Etat.fic", 246},
    {"Identite/CourIdentites.fic", "Identite/Généa.fic", 1794},
    {"Identite/CourIdentites.fic", "Identite/Sorties.fic", 657},
    {"Identite/CourAnimLots.fic", "Identite/AnimLots.fic", 205},
    {"Production/CourViande.fic", "Production/Viande.fic", 824},
};

// A cow in lactation since 01/03/2024 (her state and her lactation written as the reproduction
// register leaves them), chosen for a milk control in the cows in lactation, and the control
// entry in group mode with a tank of 600 since the calving.
#define LACTATING_COW                                            \
  NEW_ANIMAL                                                     \
  "click Ident_Entrées.Command1(1)\n"                           \
  "file Identite/Etat.fic \""                                    \
  "\\x01\\x00FR 1234567890       \\x00\\x00"                     \
  "                                        "                     \
  "\\x00\\x00\\x00\\x00\\x01\\x00\\x01\\x0001/03/2024"           \
  "                                                            " \
  "\\x00\\x00\\x00\\x00"                                         \
  "                                                  "           \
  "                                                  "           \
  "\"\n"                                                         \
  "file Production/Lacta.fic \""                                 \
  "\\x01\\x00FR 1234567890       \\x01\\x00\\x00\\x00"           \
  "          01/03/2024"                                         \
  "                                        "                     \
  "\"\n"                                                         \
  "file Production/CourLacta.fic \"1\\r\\n\"\n"
#define MILK_ENTRY                                                                           \
  "click Agenda.MenuLait\nclick Lait.Command0(0)\nselectrows Lait_ListeTroupeau.Grid1 1 1\n" \
  "rightclick Lait_ListeTroupeau.Grid1\nclick Lait.Option1(0)\n"                             \
  "type Lait_Saisie.TextNb(0) \"600\"\n"
const std::vector<Counted> kMilkFiles = {{"Production/CourLait.fic", "Production/Lait.fic", 716}};
// The aptitude entry of the milk control, an aptitude picked and a level typed.
#define APTITUDE_PICKED                                          \
  "click Lait_Saisie.Command2\nchoose Lait_Aptitudes.List1 #0\n" \
  "type Lait_Aptitudes.TextNb(0) \"3\"\n"

// An insemination of the register's first female, and the calf of her calving.
#define REPRO_EVENT "click Agenda.MenuRepro\nrightclick Repro.Grid2 1 2\nclick Repro_Saisie.Option1(2)\n"
#define REPRO_CALF                                                                      \
  "click Agenda.MenuRepro\nrightclick Repro.Grid2 1 2\nclick Repro_Saisie.Option1(9)\n" \
  "type Repro_Saisie.TextRg \"1\"\nclick Repro_Saisie.Command1(0)\n"                    \
  "click Repro_Entrées.Option2(1)\ntype Repro_Entrées.ComboNb(1) \"1234567891\"\n"    \
  "type Repro_Entrées.Text(1) \"Veau\"\ntype Repro_Entrées.TextNb(3) \"40\"\n"
// The correction window of the register's first event.
#define EVENT_CORRECTION                            \
  "click Repro.Grid1 1 1\nshow Repro_Saisie_Cons\n" \
  "type Repro_Saisie_Cons.RichTextBox(0) \"Corrigé\"\n"
const std::vector<Counted> kReproEventFiles = {{"Sanitaire/CourRepro.fic", "Sanitaire/Repro.fic", 652},
                                               {"Agendas/CourAgenda.fic", "Agendas/Agenda.fic", 274}};
const std::vector<Counted> kCalfFiles = {{"Identite/CourIdentites.fic", "Identite/Identites.fic", 1288},
                                         {"Identite/CourIdentites.fic", "Identite/Etat.fic", 246},
                                         {"Identite/CourAnimLots.fic", "Identite/AnimLots.fic", 205},
                                         {"Production/CourViande.fic", "Production/Viande.fic", 824},
                                         {"Production/CourLacta.fic", "Production/Lacta.fic", 86},
                                         {"Sanitaire/CourRepro.fic", "Sanitaire/Repro.fic", 652},
                                         {"Agendas/CourAgenda.fic", "Agendas/Agenda.fic", 274}};

// The save paths of the program. Each is driven with a few journey-like lines:
//   click REF | dblclick REF [ROW COL] | rightclick REF [ROW COL] | type REF "text" | clear REF | choose REF
//   #N | key REF Delete|Enter | selectrows REF ROW1 ROW2 | popup "item" | activate FORM | close FORM | answer
//   Yes|No (the next message box's answer)
// One cow in the herd, with her state, for a new intervention of the health register: the herd
// list opened, the cow copied into the register's list of animals, the entry window opened.
#define ONE_COW_CHOSEN                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                 \
  "file Identite/Identites.fic \"\\x01\\x00FR1234567890          \\x01\\x00Belle                                   66 Prim'Holstein                        \\x00\\x00\\x00\\x00                                         01/01/2020               \\x00\\x00__/__/____\\x00\\x00__/__/____01/01/2020                                                                                                                                                                                                                                                               \\x00\\x00                                        F  \\x00\\x00                                                                                                                                                                                                                                                                                                                                                                        Vaches laiti\\xE8res                        \\x00\\x000001 Laiti\\xE8res                                                                                                                                                                                                                                                      \\x00\\x00\\x00\\x00                                                                                                    \\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\"\n" \
  "file Identite/CourIdentites.fic \"1\\r\\n\"\nfile Identite/Etat.fic \"\\x01\\x00FR 1234567890       \\x01\\x00Belle                                   \\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00__/__/____                                                            \\x00\\x00\\x00\\x00                                                                                                    \"\n"                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                   \
  "click Agenda.MenuSanitaire\nclick Sanitaire.Command0\nselectrows Sanitaire_ListeTroupeau.Grid1 1 1\n"                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               \
  "rightclick Sanitaire_ListeTroupeau.Grid1\nrightclick Sanitaire.Grid2\n"
// One intervention with one prescription line under the number "17", and the register open.
#define ONE_PRESCRIBED_INTERVENTION                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                         \
  "file Sanitaire/Medic.fic \"\\x01\\x00\\x01\\x00FR 1234567890       \\x01\\x00Belle                                   0001 Laiti\\xE8res                          10/03/2024\\x01\\x00                                        Boiterie                                17                                                                                                                                                                                                                                                                                                                                                                                                                                            10/03/202412/03/2024Non       2                                                                                                                                 \"\n" \
  "file Sanitaire/CourMedic.fic \"1\\r\\n\"\nfile Sanitaire/OrdoMedic.fic \"\\x01\\x0017                  Oxyt\\xE9tracycline                                                                                                                                                 5                                       2         \\x00\\x002         2                             \\x01\\x00                                                                                                                                                                                                                                                                                                            __/__/____                    __/__/____10/03/202412/03/2024__/__/____                                                                                                    \"\n"     \
  "file Sanitaire/CourOrdo.fic \"1\\r\\n\"\nfile Identite/Etat.fic \"\\x01\\x00FR 1234567890       \\x01\\x00Belle                                   \\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00__/__/____                                                            \\x00\\x00\\x00\\x00                                                                                                    \"\n"                                                                                                                                                                                                                                                                                                                                                                                                                                                                                            \
  "click Agenda.MenuSanitaire\ndblclick Sanitaire.Grid1 1 3\npopup \"Voir la Fiche complète\"\n"
const std::vector<Counted> kInterventionFiles = {{"Sanitaire/CourMedic.fic", "Sanitaire/Medic.fic", 788},
                                                 {"Sanitaire/CourOrdo.fic", "Sanitaire/OrdoMedic.fic", 746},
                                                 {"Agendas/CourAgenda.fic", "Agendas/Agenda.fic", 274}};

// An abortion just saved "with a health intervention", and the intervention window its entry opens.
#define ONE_EVENT_WITH_INTERVENTION                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                     \
  "file Sanitaire/Repro.fic \"\\x01\\x00\\x01\\x00FR 1234567890       \\x01\\x00Belle               0001                                                                            \\x07\\x00Avortement                              \\x00\\x0010/04/2024__/__/______/__/____                                                                                                                                                                                                                                                                                                                                                    \\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00                                                                                                    \"\n" \
  "file Sanitaire/CourRepro.fic \"1\\r\\n\"\nwithhealthintervention\nshow Repro_Interventions\n"

const SavePath kPaths[] = {
    {"breeds list", NEW_LIST_ITEM("PropAnimRaces", "77"), "close PropAnimRaces\n", "", {}},
    {"entry causes list", NEW_LIST_ITEM("PropAnimEntrées", "Z"), "close PropAnimEntrées\n", "", {}},
    {"species list", NEW_LIST_ITEM("PropAnimEspèces", "Z"), "close PropAnimEspèces\n", "", {}},
    {"exit causes list", NEW_LIST_ITEM("PropAnimSorties", "Z"), "close PropAnimSorties\n", "", {}},
    {"categories list", NEW_LIST_ITEM("PropAnimCateg", "0.5"), "close PropAnimCateg\n", "", {}},
    {"ear tags list",
     "click Agenda.MenuProposAnimaux\nclear PropAnimBoucles.Text1\n"
     "type PropAnimBoucles.Text1 \"1234567890\"\nclick PropAnimBoucles.Command1\n",
     "close PropAnimBoucles\n",
     "",
     {}},
    {"milk window",
     "click Agenda.MenuProposAnimaux\ntype PropAnimLait.Text1 \"Essai\"\nclick PropAnimLait.Command1\n",
     "close PropAnimLait\n",
     "les propositions de la production lait",
     {}},
    {"meat window",
     "click Agenda.MenuProposAnimaux\ntype PropAnimViande.Text1 \"Essai\"\nclick PropAnimViande.Command1\n",
     "close PropAnimViande\n",
     "les propositions de la production viande et la croissance",
     {}},
    {"diseases list", NEW_HEALTH_ITEM("PropSanitAffections"), "close PropSanitAffections\n", "", {}},
    {"prophylaxis list", NEW_HEALTH_ITEM("PropSanitProphylaxie"), "close PropSanitProphylaxie\n", "", {}},
    {"building interventions list",
     NEW_HEALTH_ITEM("PropSanitBatiments"),
     "close PropSanitBatiments\n",
     "",
     {}},
    // Every list window of the health menu writes its list as the menu window closes them: one save.
    {"health lists closed together",
     "click Agenda.MenuProposSanitaire\ntype PropSanitAffections.Text1 \"Essai\"\nclick PropSanitAffections.Command1\n"
     "type PropSanitProphylaxie.Text1 \"Essai\"\nclick PropSanitProphylaxie.Command1\n",
     "close PropSanit\n",
     "les listes des propositions sanitaires",
     {}},
    {"administration list",
     "click Agenda.MenuProposSanitaire\ntype PropSanitAdministration.Text(1) \"Essai\"\n",
     "click PropSanitAdministration.Command(1)\n",
     "",
     {}},
    {"administration list by Enter",
     "click Agenda.MenuProposSanitaire\ntype PropSanitAdministration.Text(2) \"Essai\"\n",
     "key PropSanitAdministration.Text(2) Enter\n",
     "",
     {}},
    {"administration deletion",
     "click Agenda.MenuProposSanitaire\nchoose PropSanitAdministration.List(3) #0\n",
     "answer Yes\nkey PropSanitAdministration.List(3) Delete\n",
     "",
     {}},
    {"new address card", "click Agenda.MenuProposAdresses\ntype PropTiersAdmin.Text(0) \"Mairie\"\n",
     "click PropTiersAdmin.Command1\n", "l'ajout de la fiche « Mairie » du carnet « Administration »",
     kAdminBookFiles},
    {"corrected address card",
     NEW_ADMIN_CARD "dblclick PropTiersAdmin.Grid1 1 1\ntype PropTiersAdmin.Text(5) \"Rodez\"\n",
     "click PropTiersAdmin.Command1\n", "la correction de la fiche « Mairie » du carnet « Administration »",
     kAdminBookFiles},
    {"deleted address card",
     NEW_ADMIN_CARD "type PropTiersAdmin.Text(0) \"Poste\"\nclick PropTiersAdmin.Command1\n"
                    "dblclick PropTiersAdmin.Grid1 1 1\n",
     "answer Yes\nkey PropTiersAdmin.Grid1 Delete\n",
     "la suppression de la fiche « Mairie » du carnet « Administration »", kAdminBookFiles},
    {"new medicine", "click Agenda.MenuProposSanitaire\ntype PropSanitMédicaments.Text(0) \"Essai\"\n",
     "click PropSanitMédicaments.Command1\n", "l'ajout du médicament « Essai »", kMedicineFiles},
    {"corrected medicine",
     NEW_MEDICINE "choose PropSanitMédicaments.List0 #0\ndblclick PropSanitMédicaments.List0\n"
                  "type PropSanitMédicaments.TextQte(6) \"5\"\n",
     "click PropSanitMédicaments.Command1\n", "la correction du médicament « Essai »", kMedicineFiles},
    {"deleted medicine", NEW_MEDICINE "choose PropSanitMédicaments.List0 #0\n",
     "answer Yes\nkey PropSanitMédicaments.List0 Delete\n", "la suppression du médicament « Essai »",
     kMedicineFiles},
    {"lot window",
     "click Agenda.MenuProposAnimaux\nclick PropAnim.MenuLots\ntype PropAnimLots.Text1 \"Génisses\"\n",
     "click PropAnimLots.Command1\n",
     "la création du lot « Génisses »",
     {{"Identite/CourLots.fic", "Identite/Lots.fic", 398},
      {"Identite/CourMvtLots.fic", "Identite/MvtLots.fic", 398}}},
    {"lot renamed",
     "click Agenda.MenuProposAnimaux\nclick PropAnim.MenuLots\ntype PropAnimLots.Text1 \"Génisses\"\n"
     "click PropAnimLots.Command1\nchoose PropAnimLots.List0 #0\nclear PropAnimLots.Text1\n"
     "type PropAnimLots.Text1 \"Taries\"\n",
     "click PropAnimLots.Command1\n",
     "la correction du lot « Taries »",
     {{"Identite/CourLots.fic", "Identite/Lots.fic", 398},
      {"Identite/CourMvtLots.fic", "Identite/MvtLots.fic", 398}}},
    {"lot move",
     NEW_LOT MOVE_WINDOW,
     "click Mouvements_Lots.Command1\n",
     "le déplacement du lot « Génisses » le 15/03/2024",
     {{"Identite/CourMvtLots.fic", "Identite/MvtLots.fic", 398}},
     "Mouvements_Lots",
     MOVE_WINDOW},
    {"change of lot",
     NEW_ANIMAL "click Ident_Entrées.Command1(1)\n" LOT_LISTS,
     "click Mouvements_Lot0.Command1\n",
     "le changement de lot de Belle (FR 1234567890)",
     {{"Identite/CourAnimLots.fic", "Identite/AnimLots.fic", 205}}},
    {"lot move with its animal",
     NEW_LOT NEW_ANIMAL "choose Ident_Entrées.Combo1(7) #0\nclick Ident_Entrées.Command1(1)\n" MOVE_WINDOW,
     "click Mouvements_Lots.Command1\n",
     "le déplacement du lot « Génisses » le 15/03/2024",
     {{"Identite/CourMvtLots.fic", "Identite/MvtLots.fic", 398},
      {"Identite/CourIdentites.fic", "Identite/Identites.fic", 1288}},
     "Mouvements_Lots",
     MOVE_WINDOW},
    {"stay correction",
     NEW_LOT STAY_WINDOW,
     "click Mouvements_Lots_Cons.Command1\n",
     "la correction du séjour du lot « Génisses » du 15/03/2024",
     {{"Identite/CourMvtLots.fic", "Identite/MvtLots.fic", 398}},
     "Mouvements_Lots_Cons",
     STAY_WINDOW},
    // The stay before the lot's move: its one slot.
    {"earlier stay correction",
     NEW_LOT MOVE_WINDOW "click Mouvements_Lots.Command1\n" EARLIER_STAY_WINDOW,
     "click Mouvements_Lots_Cons.Command1\n",
     "la correction du séjour du lot « Génisses » du 15/03/2024",
     {{"Identite/CourMvtLots.fic", "Identite/MvtLots.fic", 398}},
     "Mouvements_Lots_Cons",
     EARLIER_STAY_WINDOW},
    // The lot's present stay moved to another building: its animal follows.
    {"stay correction with its animal",
     NEW_LOT NEW_ANIMAL "choose Ident_Entrées.Combo1(7) #0\nclick Ident_Entrées.Command1(1)\n" STAY_WINDOW
                        "type Mouvements_Lots_Cons.Combo1(1) \"Hangar\"\n",
     "click Mouvements_Lots_Cons.Command1\n",
     "la correction du séjour du lot « Génisses » du 15/03/2024",
     {{"Identite/CourMvtLots.fic", "Identite/MvtLots.fic", 398},
      {"Identite/CourIdentites.fic", "Identite/Identites.fic", 1288}},
     "Mouvements_Lots_Cons",
     STAY_WINDOW "type Mouvements_Lots_Cons.Combo1(1) \"Hangar\"\n"},
    {"lot list columns",
     "click Agenda.MenuMouvements\nclick Mouvements.MenuAffichage\nclick Mouvements_Paramètres.Check(7)\n",
     "click Mouvements_Paramètres.Command1\n",
     "",
     {},
     "Mouvements_Paramètres"},
    {"creation of an animal", NEW_ANIMAL, "click Ident_Entrées.Command1(1)\n",
     "l'entrée de l'animal Belle (FR 1234567890)", kAnimalFiles, "Ident_Entrées"},
    {"correction of an animal", NEW_ANIMAL "click Ident_Entrées.Command1(1)\n" ENTRY_SHEET,
     "click Ident_Entrées_Cons.Command1(1)\n", "la correction de la fiche d'entrée de Bella (FR 1234567890)",
     kAnimalFiles, "Ident_Entrées_Cons", "click Agenda.MenuIdentification\n" ENTRY_SHEET},
    {"exit of an animal", NEW_ANIMAL "click Ident_Entrées.Command1(1)\n" EXIT_WINDOW,
     "click Ident_Sorties.Command1\n", "la sortie de Belle (FR 1234567890) le ", kAnimalFiles,
     "Ident_Sorties", "click Agenda.MenuIdentification\n" EXIT_WINDOW},
    {"cancelled exit",
     NEW_ANIMAL "click Ident_Entrées.Command1(1)\n" EXIT_WINDOW "click Ident_Sorties.Command1\n" EXIT_SHEET,
     "answer Yes\nclick Ident_Sorties_Cons.Command2\n", "l'annulation de la sortie de Belle (FR 1234567890)",
     kAnimalFiles, "Ident_Sorties_Cons", "click Agenda.MenuIdentification\n" EXIT_SHEET},
    {"deletion of an animal", NEW_ANIMAL "click Ident_Entrées.Command1(1)\n",
     "dblclick Identification.Grid1 1 3\nanswer Yes\nanswer Yes\npopup \"Effacer l'enregistrement\"\n",
     "la suppression de l'animal Belle (FR 1234567890)", kAnimalFiles, nullptr,
     "click Agenda.MenuIdentification\n"},
    {"pedigree of a new animal", NEW_ANIMAL "click Ident_Entrées.Command1(0)\n",
     "click Ident_Généalogie.Command1\n", "la généalogie de Belle (FR 1234567890)", kAnimalFiles,
     "Ident_Généalogie",
     "click Agenda.MenuIdentification\nclick Identification.MenuEntrée\n"
     "type Ident_Entrées.TextNb(1) \"1234567891\"\ntype Ident_Entrées.Text(1) \"Bella\"\n"
     "click Ident_Entrées.Option2(1)\ntype Ident_Entrées.MaskEdBoxDate(3) \"01032020\"\n"
     "type Ident_Entrées.TextNb(3) \"40\"\nchoose Ident_Entrées.Combo1(6) #0\nclick Ident_Entrées.Command1(0)\n"},
    {"pedigree correction",
     NEW_ANIMAL "click Ident_Entrées.Command1(1)\n" ENTRY_SHEET "click Ident_Entrées_Cons.Command1(0)\n",
     "click Ident_Généalogie_Cons.Command1\n", "la généalogie de Bella (FR 1234567890)", kAnimalFiles,
     "Ident_Généalogie_Cons",
     "click Agenda.MenuIdentification\n" ENTRY_SHEET "click Ident_Entrées_Cons.Command1(0)\n"},
    {"column settings",
     "click Agenda.MenuIdentification\nclick Identification.MenuAffichage\nclick Ident_Paramètres.Check(4)\n",
     "click Ident_Paramètres.Command1\n",
     "",
     {},
     "Ident_Paramètres"},
    {"meat column settings",
     "click Agenda.MenuViande\nclick Viande.MenuAffichage\nclick Viande_Paramètres.Check(16)\n",
     "click Viande_Paramètres.Command1\n",
     "",
     {},
     "Viande_Paramètres"},
    {"weighing",
     NEW_ANIMAL "click Ident_Entrées.Command1(1)\n" WEIGHING_WINDOW "type Viande_Pesée.TextNb(0) \"150\"\n",
     "click Viande_Pesée.Command1(0)\n", "la pesée du 15/03/2024 de Belle (FR 1234567890)", kAnimalFiles,
     nullptr, WEIGHING_WINDOW "type Viande_Pesée.TextNb(0) \"150\"\n"},
    {"day notepad",
     "selectrows Agenda.Grid2(2) 4 4\nclick Agenda.Grid2(2)\n",
     "click BlocNotes.Command1\n",
     "",
     {},
     "BlocNotes"},
    {"leaving the program", NEW_ANIMAL_OF(4) "click Ident_Entrées.Command1(1)\n", "click Agenda.Image1\n",
     "la mise à jour des catégories de 1 animal selon leur âge", kAnimalFiles, nullptr, ""},
    {"reset of the records", NEW_ANIMAL "click Ident_Entrées.Command1(1)\n",
     "answer Yes\nanswer Yes\nclick Agenda.MenuInitFic\n", "la réinitialisation des fichiers", kAnimalFiles,
     nullptr, "", nullptr, 3},
    {"reset of the lists",
     NEW_LIST_ITEM("PropAnimRaces", "77") "close PropAnimRaces\n",
     "answer Yes\nanswer Yes\nclick Agenda.MenuInitProp\n",
     "la réinitialisation des propositions",
     {},
     nullptr,
     "",
     nullptr,
     8},
    {"appointment",
     "click Agenda.Command1(3)\n",
     "click Lait_Agenda.Command1\n",
     "le rendez-vous « ",
     {{"Agendas/CourAgenda.fic", "Agendas/Agenda.fic", 274}},
     "Lait_Agenda"},
    // The appointment of the day, deleted from the day's notepad.
    {"appointment deleted from the notepad",
     "click Agenda.Command1(3)\nclick Lait_Agenda.Command1\nselectrows Agenda.Grid2(2) 14 14\n"
     "click Agenda.Grid2(2)\nclick BlocNotes.Grid1 1 1\n",
     "answer Yes\nkey BlocNotes.Grid1 Delete\n",
     "la suppression du rendez-vous « ",
     {{"Agendas/CourAgenda.fic", "Agendas/Agenda.fic", 274}}},
    {"agenda object list",
     "click Agenda.Command1(3)\nclick Lait_Agenda.CommandPlus(0)\ntype PropAgendaLait.Text1 \"Essai\"\nclick PropAgendaLait.Command1\n",
     "close PropAgendaLait\n",
     "",
     {}},
    {"display settings",
     "click Agenda.MenuParamètres\nclear Paramètres.Text1\ntype Paramètres.Text1 \"12\"\n",
     "click Paramètres.Command1\n",
     "",
     {}},
    {"reproduction event", NEW_ANIMAL "click Ident_Entrées.Command1(1)\n" REPRO_EVENT,
     "click Repro_Saisie.Command1(0)\n", "l'événement « ", kReproEventFiles, "Repro_Saisie",
     "click Agenda.MenuRepro\n" REPRO_EVENT},
    // The insemination's correction: its two reminders retired, two new ones appended.
    {"event correction",
     NEW_ANIMAL "click Ident_Entrées.Command1(1)\n" REPRO_EVENT
                "click Repro_Saisie.Command1(0)\n" EVENT_CORRECTION,
     "click Repro_Saisie_Cons.Command1(0)\n",
     "la correction de l'événement « Insémination » de Belle (FR 1234567890) du ", kReproEventFiles,
     "Repro_Saisie_Cons", "click Agenda.MenuRepro\n" EVENT_CORRECTION},
    {"calf at a calving", NEW_ANIMAL "click Ident_Entrées.Command1(1)\n" REPRO_CALF,
     "click Repro_Entrées.Command1\n",
     "le vêlage du 15/03/2024 de Belle (FR 1234567890) et son veau Veau (FR 1234567891)", kCalfFiles, nullptr,
     "click Agenda.MenuRepro\n" REPRO_CALF, nullptr, 3},
    {"calf pedigree",
     NEW_ANIMAL "click Ident_Entrées.Command1(1)\n" REPRO_CALF "click Repro_Entrées.Command1\n",
     "click Repro_Généalogie.Command1\n",
     "la généalogie de Veau (FR 1234567891)",
     {{"Identite/CourIdentites.fic", "Identite/Généa.fic", 1794}},
     "Repro_Généalogie",
     "click Agenda.MenuRepro\nrightclick Repro.Grid2 1 2\nclick Repro_Saisie.Option1(9)\n"
     "type Repro_Saisie.TextRg \"1\"\nclick Repro_Saisie.Command1(0)\n"
     "click Repro_Entrées.Option2(1)\ntype Repro_Entrées.ComboNb(1) \"1234567892\"\n"
     "type Repro_Entrées.Text(1) \"Veau2\"\ntype Repro_Entrées.TextNb(3) \"40\"\nclick Repro_Entrées.Command1\n"},
    {"farm identity",
     "click Agenda.MenuProposExploitation\ntype PropExplAdmin.Text(0) \"Essai\"\n"
     "type PropExplAdmin.Text1 \"Dupont\"\nclick PropExplAdmin.Command1\n",
     "click PropExplAdmin.Command0\n",
     "la fiche d'exploitation « Essai »",
     {},
     "PropExplAdmin"},
    {"crop list",
     "click Agenda.MenuProposExploitation\ntype PropExplCultures.Text1 \"Luzerne\"\n",
     "click PropExplCultures.Command1\n",
     "",
     {}},
    {"new building",
     "click Agenda.MenuProposExploitation\ntype PropExplBat.Text(0) \"Stabulation\"\n",
     "click PropExplBat.Command1\n",
     "l'ajout de la fiche « Stabulation » du carnet « Bâtiments d'élevage »",
     {{"Propos/Admin/PropExplBat.fic", "Propos/Admin/PropBat.fic", 568}}},
    {"new parcel",
     NEW_PARCEL_BOXES,
     "click PropExplParc.Command1\n",
     "l'ajout de la fiche « Pré » du carnet « Assolement fourrager »",
     {{"Propos/Admin/PropExplParcelles.fic", "Propos/Admin/PropParcelles.fic", 568}}},
    {"crop period",
     NEW_PARCEL_BOXES "click PropExplParc.Command1\n",
     "click PropExplParc_Cultures.Command1\n",
     "la culture « ",
     {{"Identite/CourRotCultures.fic", "Identite/RotCultures.fic", 368},
      {"Propos/Admin/PropExplParcelles.fic", "Propos/Admin/PropParcelles.fic", 568}},
     "PropExplParc_Cultures"},
    {"crop period ending the previous one",
     NEW_PARCEL_BOXES
     "click PropExplParc.Command1\nclear PropExplParc_Cultures.MaskEdBoxDate(2)\n"
     "type PropExplParc_Cultures.MaskEdBoxDate(2) \"01042023\"\nclick PropExplParc_Cultures.Command1\n"
     "activate PropExplParc\n" PARCEL_CROP_PERIOD,
     "click PropExplParc_Cultures.Command1\n",
     "la culture « ",
     {{"Identite/CourRotCultures.fic", "Identite/RotCultures.fic", 368},
      {"Propos/Admin/PropExplParcelles.fic", "Propos/Admin/PropParcelles.fic", 568}},
     "PropExplParc_Cultures",
     "click Agenda.MenuProposExploitation\nclick PropExpl.MenuAssol\n" PARCEL_CROP_PERIOD},
    {"reproduction column settings",
     "click Agenda.MenuRepro\nclick Repro.MenuAffichage\nclick Repro_Paramètres.Check(5)\n",
     "click Repro_Paramètres.Command1\n",
     "",
     {},
     "Repro_Paramètres"},
    {"health column settings",
     "click Agenda.MenuSanitaire\nclick Sanitaire.MenuAffichage\nclick Sanitaire_Paramètres.Check(3)\n",
     "click Sanitaire_Paramètres.Command1\n",
     "",
     {},
     "Sanitaire_Paramètres"},
    {"building sanitation",
     BUILDING_AND_INTERVENTION BUILDING_SANITATION_PICKED "type Sanitaire_Bat_Enr.TextNb(0) \"12\"\n",
     "click Sanitaire_Bat_Enr.Command3\n",
     "l'intervention « ",
     {{"Sanitaire/TotBat.fic", "Sanitaire/Batiments.fic", 352}},
     "Sanitaire_Bat_Enr",
     BUILDING_SANITATION_PICKED},
    {"deletion of a building sanitation",
     "file Sanitaire/Batiments.fic \"Stabulation\"\nfile Sanitaire/TotBat.fic \"1\"\n"
     "click Agenda.MenuSanitaire\nclick Sanitaire.MenuBâtiments\n",
     "dblclick Sanitaire_Batiments.Grid1 1 2\nanswer Yes\npopup \"Effacer l'enregistrement\"\n",
     "la suppression de l'intervention « ",
     {{"Sanitaire/TotBat.fic", "Sanitaire/Batiments.fic", 352}}},
    {"deletion of an intervention",
     ONE_INTERVENTION,
     "dblclick Sanitaire.Grid1 1 3\nanswer Yes\npopup \"Effacer l'enregistrement\"\n",
     "la suppression de l'intervention « Mammite » de Belle (FR 1234567890) du 10/03/2024",
     {{"Sanitaire/CourMedic.fic", "Sanitaire/Medic.fic", 788}}},
    {"deletion of a reproduction event",
     NEW_ANIMAL "click Ident_Entrées.Command1(1)\n" ONE_REPRO_EVENT,
     "dblclick Repro.Grid1 1 7\nanswer Yes\npopup \"Effacer l'enregistrement\"\n",
     "la suppression de l'événement « Chaleurs » de x (FR 1234567890) du 10/03/2024",
     {{"Sanitaire/CourRepro.fic", "Sanitaire/Repro.fic", 652}},
     nullptr,
     ONE_REPRO_EVENT},
    {"new prescription line",
     ONE_COW_CHOSEN "click Sanitaire_Interventions.Command0\n"
                    "type Sanitaire_Prescriptions.TextNb(3) \"2\"\n",
     "click Sanitaire_Prescriptions.Command1\n",
     "le médicament « ",
     {{"Sanitaire/CourProvOrdo.fic", "Sanitaire/ProvOrdo.fic", 746}},
     "Sanitaire_Prescriptions"},
    {"deletion of a prescription line being entered",
     ONE_COW_CHOSEN "click Sanitaire_Interventions.Command0\n"
                    "click Sanitaire_Prescriptions.Command1\n",
     "answer Yes\nkey Sanitaire_Interventions.Grid1 Delete\n",
     "la suppression du médicament « ",
     {{"Sanitaire/CourProvOrdo.fic", "Sanitaire/ProvOrdo.fic", 746}}},
    // An entry closed with a line typed: its lines are forgotten.
    {"lines of a closed entry",
     ONE_COW_CHOSEN "click Sanitaire_Interventions.Command0\n"
                    "type Sanitaire_Prescriptions.TextNb(3) \"2\"\nclick Sanitaire_Prescriptions.Command1\n",
     "close Sanitaire_Interventions\n",
     "l'effacement des lignes d'ordonnance en cours de saisie",
     {{"Sanitaire/CourProvOrdo.fic", "Sanitaire/ProvOrdo.fic", 746}}},
    {"new health intervention",
     ONE_COW_CHOSEN "type Sanitaire_Interventions.Combo1(1) \"Boiterie\"\n"
                    "type Sanitaire_Interventions.Text(0) \"17\"\nclick Sanitaire_Interventions.Command0\n"
                    "type Sanitaire_Prescriptions.TextNb(3) \"2\"\nclick Sanitaire_Prescriptions.Command1\n",
     "click Sanitaire_Interventions.Command1\n",
     "l'intervention « Boiterie » du 15/03/2024 de Belle (FR 1234567890)", kInterventionFiles,
     "Sanitaire_Interventions"},
    {"correction of a health intervention", ONE_PRESCRIBED_INTERVENTION,
     "click Sanitaire_Interventions_Cons.Command1\n",
     "la correction de l'intervention « Boiterie » du 10/03/2024 de Belle (FR 1234567890)",
     kInterventionFiles, "Sanitaire_Interventions_Cons"},
    {"correction of a saved prescription line",
     ONE_PRESCRIBED_INTERVENTION
     "click Sanitaire_Interventions_Cons.Grid1 1 1\ntype Sanitaire_Prescriptions_Cons.TextNb(3) \"0\"\n",
     "click Sanitaire_Prescriptions_Cons.Command1\n",
     "la correction du médicament « Oxytétracycline » de l'ordonnance 17", kInterventionFiles,
     "Sanitaire_Prescriptions_Cons"},
    {"deletion of a saved prescription line",
     ONE_PRESCRIBED_INTERVENTION "click Sanitaire_Interventions_Cons.Grid1 1 1\n",
     "answer Yes\nkey Sanitaire_Interventions_Cons.Grid1 Delete\n",
     "la suppression du médicament « Oxytétracycline » de l'ordonnance 17", kInterventionFiles},
    {"health intervention of a reproduction event",
     ONE_EVENT_WITH_INTERVENTION
     "type Repro_Interventions.Combo1(1) \"Avortement\"\ntype Repro_Interventions.Text(0) \"17\"\n"
     "click Repro_Interventions.Command0\ntype Repro_Prescriptions.TextNb(3) \"2\"\nclick Repro_Prescriptions.Command1\n",
     "click Repro_Interventions.Command1\n",
     "l'intervention « Avortement » du ",
     {{"Sanitaire/CourMedic.fic", "Sanitaire/Medic.fic", 788},
      {"Sanitaire/CourOrdo.fic", "Sanitaire/OrdoMedic.fic", 746},
      {"Sanitaire/CourRepro.fic", "Sanitaire/Repro.fic", 652}},
     "Repro_Interventions"},
    {"notification marking",
     NEW_ANIMAL "click Ident_Entrées.Command1(1)\nclick Identification.MenuNotification\n"
                "click Ident_Notification.MenuImprimer\n",
     "click Ident_Notification.MenuFermer\n", "le marquage des animaux notifiés le 15/03/2024", kAnimalFiles,
     "Ident_Notification",
     "click Agenda.MenuIdentification\nclick Identification.MenuNotification\nclick Ident_Notification.MenuImprimer\n"},
    {"milk control", LACTATING_COW MILK_ENTRY, "click Lait_Saisie.Command1\n", "le contrôle laitier du ",
     kMilkFiles, "Lait_Saisie", MILK_ENTRY},
    {"deleted milk control", LACTATING_COW MILK_ENTRY "click Lait_Saisie.Command1\n",
     "dblclick Lait.Grid1 1 1\nanswer Yes\npopup \"Effacer l'enregistrement\"\n",
     "la suppression du contrôle laitier du ", kMilkFiles, nullptr, "click Agenda.MenuLait\n"},
    {"milk aptitudes",
     LACTATING_COW MILK_ENTRY APTITUDE_PICKED,
     "click Lait_Aptitudes.AptitudesCommand1\n",
     "l'aptitude laitière « ",
     {{"Production/CourPerf.fic", "Production/Performances.fic", 380}},
     nullptr,
     MILK_ENTRY APTITUDE_PICKED},
    {"new catalogue entry", NEW_FEMALE_ENTRY, "click PropAnimReproFem.Command1\n",
     "l'ajout de la fiche de Belle (FR 1234567890) du catalogue des femelles", kFemaleCatalogue},
    {"catalogue correction",
     NEW_FEMALE_ENTRY "click PropAnimReproFem.Command1\nchoose PropAnimReproFem.List0 #0\n"
                      "clear PropAnimReproFem.Text\ntype PropAnimReproFem.Text \"2\"\n",
     "click PropAnimReproFem.Command1\n",
     "la correction de la fiche de Belle (FR 1234567890) du catalogue des femelles", kFemaleCatalogue},
    {"catalogue deletion",
     NEW_FEMALE_ENTRY "click PropAnimReproFem.Command1\nchoose PropAnimReproFem.List0 #0\n",
     "answer Yes\nkey PropAnimReproFem.List0 Delete\n",
     "la suppression de la fiche de Belle (FR 1234567890) du catalogue des femelles", kFemaleCatalogue},
    {"deletion of a weighing",
     NEW_ANIMAL "click Ident_Entrées.Command1(1)\n" WEIGHING_WINDOW
                "type Viande_Pesée.TextNb(0) \"150\"\nclick Viande_Pesée.Command1(0)\n",
     "answer Yes\nkey Viande_Pesée.Grid1 Delete\n", "la suppression de la pesée du ", kAnimalFiles},
    {"deleted parcel",
     NEW_PARCEL_BOXES "click PropExplParc.Command1\nactivate PropExplParc\ndblclick PropExplParc.Grid1 1 1\n",
     "answer Yes\nkey PropExplParc.Grid1 Delete\n",
     "la suppression de la fiche « Pré » du carnet « Assolement fourrager »",
     {{"Propos/Admin/PropExplParcelles.fic", "Propos/Admin/PropParcelles.fic", 568}}},
};

// One part of the failures of a save.
struct SavePart {
  const SavePath* path;
  int part;  // from 0 to path->parts - 1
};

std::vector<SavePart> allParts() {
  std::vector<SavePart> parts;
  for (const SavePath& path : kPaths)
    for (int k = 0; k < path.parts; ++k) parts.push_back({&path, k});
  return parts;
}

std::string partName(const SavePart& p) {
  std::string n = p.path->name;
  if (p.path->parts > 1) n += " part " + std::to_string(p.part + 1) + " of " + std::to_string(p.path->parts);
  return n;
}

void PrintTo(const SavePart& p, std::ostream* os) { *os << partName(p); }

class SaveFaults : public ::testing::TestWithParam<SavePart> {
 protected:
  void SetUp() override {
    rt().setFrontend(&answers_);
    store::setDiskSyncs(false);  // thousands of saves: their syncs counted, not waited for
  }
  void TearDown() override {
    store::clearFault();
    rt().end(false);
    rt().setFrontend(nullptr);
    rt().useSystemClock();
    for (const auto& d : folders_) {
      std::error_code ec;
      fs::remove_all(d, ec);
    }
  }

  fs::path newFolder() {
    std::random_device rd;
    fs::path d =
        fs::temp_directory_path() / ("telmaro-faults-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    fs::create_directories(d);
    folders_.push_back(d);
    return d;
  }
  // A freshly installed data folder (a copy of one made once by a first start), the program
  // started on it.
  void startFresh() {
    if (installed_.empty()) {
      installed_ = dir_ = newFolder();
      std::ofstream(dir_ / "Init.fic", std::ios::binary) << "0\r\n";
      start();
      rt().end(false);
    }
    dir_ = newFolder();
    fs::copy(installed_, dir_, fs::copy_options::recursive);
    start();
  }
  void start() {
    rt().end(false);
    rt().setClock(base::Date{2024, 3, 15}, base::Time{10, 0, 0});
    app::startProgram(dir_);
    ASSERT_TRUE(rt().errors().empty()) << rt().errors().front();
  }

  forms::Control* control(const std::string& ref, forms::MenuItem** menu) {
    const std::size_t dot = ref.find('.');
    forms::Form& f = rt().form(ref.substr(0, dot));
    std::string name = ref.substr(dot + 1);
    int index = -1;
    if (const std::size_t open = name.find('('); open != std::string::npos) {
      index = std::stoi(name.substr(open + 1));
      name = name.substr(0, open);
    }
    if (menu) *menu = f.findMenu(name, index);
    return f.findControl(name, index);
  }

  void run(const std::string& lines) {
    for (const auto& line : script::splitLines(lines)) {
      const auto words = script::lexLine(line).words;
      if (words.empty()) continue;
      const std::string& verb = words[0].plain;
      if (verb == "answer") {
        answers_.queue.push_back(words[1].plain == "Yes" ? forms::mb::Yes : forms::mb::No);
        continue;
      }
      if (verb == "file") {  // a data file written before the save's windows open
        const std::string path = words[1].plain;
        ASSERT_TRUE(store::makeFolder(path.substr(0, path.rfind('/'))));
        ASSERT_TRUE(store::replaceFile(path, words[2].bytes()));
        continue;
      }
      if (verb == "withhealthintervention") {  // the event entry's "Enregistrer avec Intervention sanitaire"
        session::g_WithHealthIntervention = -1;
        continue;
      }
      if (verb == "show") {  // a window shown as its opener shows it
        const std::string name = words[1].plain;
        rt().event([name] { rt().form(name).Show(); });
        continue;
      }
      if (verb == "activate") {
        rt().activate(rt().form(words[1].plain));
        continue;
      }
      if (verb == "close") {
        rt().close(rt().form(words[1].plain));
        continue;
      }
      if (verb == "popup") {
        forms::MenuItem* p = rt().pendingPopup();
        // A window that shows nothing of a file it could not read offers nothing to act on: the
        // person stops there.
        if (p == nullptr && unreadable_) return;
        ASSERT_NE(p, nullptr) << line;
        forms::MenuItem* item = nullptr;
        for (const auto& c : p->children())
          if (c->caption() == words[1].plain) item = c.get();
        ASSERT_NE(item, nullptr) << line;
        rt().click(*item);
        continue;
      }
      forms::MenuItem* menu = nullptr;
      forms::Control* c = control(words[1].plain, &menu);
      ASSERT_TRUE(c || menu) << line;
      if (verb == "click" && menu)
        rt().click(*menu);
      else if (verb == "click" && words.size() == 4)
        rt().gridClick(static_cast<forms::FlexGrid&>(*c), std::stoi(words[2].plain),
                       std::stoi(words[3].plain));
      else if (verb == "click")
        rt().click(*c);
      else if (verb == "dblclick" && words.size() == 4)
        rt().gridDblClick(static_cast<forms::FlexGrid&>(*c), std::stoi(words[2].plain),
                          std::stoi(words[3].plain));
      else if (verb == "dblclick")
        rt().dblClick(*c);
      else if (verb == "rightclick") {  // on the cell given, else on a grid's selection
        if (auto* g = dynamic_cast<forms::FlexGrid*>(c))
          rt().gridMouseDown(*g, words.size() == 4 ? std::stoi(words[2].plain) : g->rowSel(),
                             words.size() == 4 ? std::stoi(words[3].plain) : g->colSel(), forms::RightButton);
        else
          rt().mouseDown(*c, forms::RightButton);
      } else if (verb == "selectrows")
        rt().gridSelect(static_cast<forms::FlexGrid&>(*c), std::stoi(words[2].plain),
                        std::stoi(words[3].plain),
                        std::min(static_cast<forms::FlexGrid&>(*c).fixedCols,
                                 static_cast<forms::FlexGrid&>(*c).cols() - 1));
      else if (verb == "type")
        rt().typeText(*c, words[2].utf8());
      else if (verb == "clear")
        rt().clearText(*c);
      else if (verb == "choose")
        rt().choose(static_cast<forms::ListBox&>(*c), std::stoi(words[2].plain.substr(1)));
      else if (verb == "key")
        rt().keyDown(*c, words[2].plain == "Enter" ? forms::key::Return : forms::key::Delete);
      else
        FAIL() << "unknown line " << line;
    }
  }

  // Every file of the data folder with its bytes.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (auto& e : fs::recursive_directory_iterator(dir_))
      if (e.is_regular_file())
        files[fs::relative(e.path(), dir_).generic_string()] =
            store::readFile(fs::relative(e.path(), dir_).generic_string()).value_or("");
    return files;
  }

  static std::string slotOf(const std::map<std::string, std::string>& files, const Counted& c,
                            std::int32_t n) {
    auto it = files.find(c.records);
    std::string bytes = it == files.end() ? std::string() : it->second;
    const std::size_t at = static_cast<std::size_t>(n - 1) * c.slotLength;
    std::string slot = at < bytes.size() ? bytes.substr(at, c.slotLength) : std::string();
    slot.resize(c.slotLength, '\0');
    return slot;
  }

  std::size_t boxes() const { return rt().messageBoxes().size(); }
  // A message box since `from` says that something was not saved (or that a reset failed).
  bool saidNotSaved(std::size_t from) const {
    for (std::size_t k = from; k < rt().messageBoxes().size(); ++k) {
      const std::string& t = rt().messageBoxes()[k].text;
      if (t.find("ENREGISTREMENT IMPOSSIBLE") != std::string::npos || t.find("a échoué") != std::string::npos)
        return true;
    }
    return false;
  }
  std::string textsSince(std::size_t from) const {
    std::string t;
    for (std::size_t k = from; k < rt().messageBoxes().size(); ++k) t += rt().messageBoxes()[k].text + "\n";
    return t;
  }
  // A message box since `from` holds `what`.
  bool said(std::size_t from, const char* what) const {
    return textsSince(from).find(what) != std::string::npos;
  }

  QueuedAnswers answers_;
  bool unreadable_ = false;  // a file of the folder cannot be read: a step may find nothing to act on
  fs::path installed_;
  fs::path dir_;
  std::vector<fs::path> folders_;
};

TEST_P(SaveFaults, EveryFailureIsSaidAndCostsNothing) {
  const SavePath& path = *GetParam().path;
  const int part = GetParam().part;
  // A clean save: what it leaves, and how many operations of each kind it makes.
  startFresh();
  run(path.prepare);
  const auto prepared = snapshot();
  const std::size_t cleanBoxes = boxes();
  store::clearFault();
  run(path.save);
  const store::OperationCounts counts = store::operationCounts();
  ASSERT_FALSE(saidNotSaved(cleanBoxes)) << path.name;
  if (path.closes) {
    std::string said;
    for (const auto& b : rt().messageBoxes()) said += b.text + "\n";
    for (const auto& e : rt().errors()) said += e + "\n";
    ASSERT_FALSE(rt().isLoaded(path.closes)) << path.name << " did not save:\n" << said;
  }
  const auto clean = snapshot();
  ASSERT_GT(counts.writes, 0) << path.name << " writes nothing";
  // The old bytes of all it changes go to its journal in one write, whatever the number of records.
  EXPECT_LE(counts.journalWrites, 1) << path.name;

  int failure = 0, tried = 0;
  for (const FaultKind& kind : faultKinds(counts)) {
    for (int n = 1; n <= kind.count; ++n) {
      if (failure++ % path.parts != part) continue;
      ++tried;
      SCOPED_TRACE(std::string(path.name) + ": " + kind.name + " " + std::to_string(n));
      startFresh();
      run(path.prepare);
      const auto before = snapshot();
      const std::size_t from = boxes();
      store::injectFault(kind.fault, n, ENOSPC);
      run(path.save);
      store::clearFault();
      EXPECT_TRUE(rt().errors().empty());
      auto after = snapshot();
      // A save made whose journal's done mark the disk did not confirm keeps that journal, said
      // unconfirmed, for the next save to mark again first: its data are the clean save's.
      if (said(from, "ENREGISTREMENT NON CONFIRMÉ"))
        std::erase_if(after, [](const auto& file) { return store::isJournalName(file.first); });
      // A failure is said, and never followed by a word of success; only a failure that cost
      // nothing (the data as a clean save leaves it) may go unsaid.
      if (after != clean) {
        EXPECT_TRUE(saidNotSaved(from)) << textsSince(from);
        EXPECT_FALSE(said(from, "effectuée")) << textsSince(from);
      }
      for (const Counted& c : path.counted) {
        const std::int32_t count = store::readCounter(c.counter);
        EXPECT_LE(count, store::SlotFile(c.records, c.slotLength).slotCount()) << c.counter;
        for (std::int32_t r = 1; r <= count; ++r) {
          const std::string now = slotOf(after, c, r);
          EXPECT_TRUE(now == slotOf(before, c, r) || now == slotOf(clean, c, r))
              << c.records << " record " << r;
        }
      }
      // The program starts again on what was left, and the save goes through (unless the
      // failure said that the save itself had gone through, a later file aside, or came after
      // the save was made and closed its window: a sync of the folder once the journal is gone).
      // A failure the save does not wait on leaves it made, and unsaid: there is nothing to try again.
      if (after == clean && !saidNotSaved(from)) continue;
      const bool savedDespite = (path.savedDespite && said(from, path.savedDespite)) ||
                                (after == clean && path.closes && !rt().isLoaded(path.closes));
      start();
      run(path.reopen ? path.reopen : path.prepare);
      const std::size_t retry = boxes();
      run(path.save);
      EXPECT_FALSE(saidNotSaved(retry)) << textsSince(retry);
      EXPECT_TRUE(rt().errors().empty());
      if (path.closes && !savedDespite) {
        EXPECT_FALSE(rt().isLoaded(path.closes)) << "the retry did not go through";
      }
    }
  }
  // A disk that cannot read the first block of one file of the folder, each in turn: the save is
  // made whole, or nothing of it is and that is said (the file named unread, or the save refused);
  // never made on fewer bytes than the file holds.
  for (const auto& [file, bytes] : prepared) {
    if (bytes.empty() || store::isJournalName(file)) continue;
    if (failure++ % path.parts != part) continue;
    ++tried;
    SCOPED_TRACE(std::string(path.name) + ": the first block of " + file + " unreadable");
    startFresh();
    run(path.prepare);
    const auto before = snapshot();
    const std::size_t from = boxes();
    store::injectBadBlock(file, 0);
    unreadable_ = true;
    run(path.save);
    unreadable_ = false;
    store::clearFault();
    EXPECT_TRUE(rt().errors().empty());
    const auto after = snapshot();
    EXPECT_TRUE(after == before || after == clean) << "half made" << [&] {
      std::string d;
      for (const auto& [f, b] : after)
        if (!before.contains(f) || before.at(f) != b)
          d += " " + f + (clean.contains(f) && clean.at(f) == b ? "(as clean)" : "(neither)");
      for (const auto& [f, b] : before)
        if (!after.contains(f)) d += " -" + f;
      return d + "\n" + textsSince(from);
    }();
    if (after != clean) {
      EXPECT_TRUE(saidNotSaved(from) || said(from, "LECTURE IMPOSSIBLE")) << textsSince(from);
      EXPECT_FALSE(said(from, "effectuée")) << textsSince(from);
    }
  }
  // Every failure of the save is tried by one part and one only.
  RecordProperty("failures", failure);
  RecordProperty("failures_tried", tried);
  EXPECT_GT(tried, 0) << "a part with no failure to try";
}

INSTANTIATE_TEST_SUITE_P(Program, SaveFaults, ::testing::ValuesIn(allParts()),
                         [](const ::testing::TestParamInfo<SavePart>& p) {
                           std::string n;
                           for (char c : partName(p.param))
                             n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

}  // namespace

namespace {

// A power cut at every step of a save that makes one record name another: the lot naming its
// current stay (a new lot its first one), the animal naming its lot (its lot history counted), the
// calving naming its calf (the calf counted). After the cut
// and a restart the record is as it was or as the whole save leaves it, never naming what is not counted; the
// lists show the old state or the new one; and the save made again gives what one clean save
// gives.
struct CutPath {
  const char* name;
  const char* prepare;
  const char* save;
  const char* records;  // the file of the record that names another
  std::size_t slotLength;
  const char* counter;      // the counter of what it names
  const char* after;        // lines that open the save's windows again after a restart
  std::size_t (*listed)();  // what the lists show of what the save appends
  // What the save appends may be listed before the record names it (the history entry of a
  // change, the first stay of a lot not yet written) until the save made again takes it as its
  // own.
  bool countedAhead = false;
  // A record the save rewrites before the one that names (record 1): as the whole save leaves it
  // whenever the naming record is, as it was whenever the naming record is, and once the save is
  // made again.
  const char* follower = nullptr;
  std::size_t followerLength = 0;
};

// The stays of lot 1 the histories list.
std::size_t staysOfLot1() {
  std::size_t n = 0;
  for (const auto& s : store::listedStays()) n += s.LotNo == 1;
  return n;
}
// The animals counted.
std::size_t countedAnimals() {
  return static_cast<std::size_t>(
      store::countedRecords("Identite/CourIdentites.fic", store::SlotFile("Identite/Identites.fic", 1288)));
}
// The entries of the animals' lot history that are counted and not deleted.
std::size_t liveLotEntries() {
  const store::SlotFile file("Identite/AnimLots.fic", 205);
  const std::int32_t count = store::countedRecords("Identite/CourAnimLots.fic", file);
  std::size_t n = 0;
  for (std::int32_t r = 1; r <= count; ++r) n += test::peek(file.read(r)).substr(2, 3) != "@@@";
  return n;
}

#define LOT_WINDOW \
  "click Agenda.MenuProposAnimaux\nclick PropAnim.MenuLots\ntype PropAnimLots.Text1 \"Génisses\"\n"
const CutPath kCutPaths[] = {
    {"new lot", LOT_WINDOW, "click PropAnimLots.Command1\n", "Identite/Lots.fic", 398,
     "Identite/CourMvtLots.fic", LOT_WINDOW, staysOfLot1, true},
    {"lot move", NEW_LOT MOVE_WINDOW, "click Mouvements_Lots.Command1\n", "Identite/Lots.fic", 398,
     "Identite/CourMvtLots.fic", MOVE_WINDOW, staysOfLot1},
    {"lot move with its animal",
     NEW_LOT NEW_ANIMAL "choose Ident_Entrées.Combo1(7) #0\nclick Ident_Entrées.Command1(1)\n" MOVE_WINDOW,
     "click Mouvements_Lots.Command1\n", "Identite/Lots.fic", 398, "Identite/CourMvtLots.fic", MOVE_WINDOW,
     staysOfLot1, false, "Identite/Identites.fic", 1288},
    {"change of lot", NEW_ANIMAL "click Ident_Entrées.Command1(1)\n" LOT_LISTS,
     "click Mouvements_Lot0.Command1\n", "Identite/Identites.fic", 1288, "Identite/CourAnimLots.fic",
     LOT_LISTS, liveLotEntries},
    // The calving names its calf: it is written with the calf counted, and the dam's state with it.
    {"calf at a calving", NEW_ANIMAL "click Ident_Entrées.Command1(1)\n" REPRO_CALF,
     "click Repro_Entrées.Command1\n", "Sanitaire/Repro.fic", 652, "Identite/CourIdentites.fic",
     "click Agenda.MenuRepro\n" REPRO_CALF, countedAnimals, false, "Identite/Etat.fic", 246},
};

TEST_F(SaveFaults, APowerCutLeavesTheOldStateOrTheWholeNewOne) {
  for (const CutPath& path : kCutPaths) {
    auto record = [&] {
      return std::string(test::peek(store::SlotFile(path.records, path.slotLength).read(1)));
    };
    auto follower = [&] {
      return path.follower
                 ? std::string(test::peek(store::SlotFile(path.follower, path.followerLength).read(1)))
                 : std::string();
    };
    startFresh();
    run(path.prepare);
    const std::string old = record();
    const std::string oldFollower = follower();
    const std::int32_t oldCount = store::readCounter(path.counter);
    const std::size_t oldListed = path.listed();
    store::clearFault();
    run(path.save);
    const store::OperationCounts counts = store::operationCounts();
    const std::string whole = record();
    const std::int32_t wholeCount = store::readCounter(path.counter);
    const std::size_t wholeListed = path.listed();
    const std::string wholeFollower = follower();
    if (path.follower) {
      ASSERT_NE(oldFollower, wholeFollower) << path.name;
    }
    ASSERT_NE(old, whole) << path.name;
    ASSERT_EQ(wholeCount, oldCount + 1) << path.name;

    const int steps = counts.steps();
    for (int n = 1; n <= steps; ++n) {
      SCOPED_TRACE(std::string(path.name) + ": cut after step " + std::to_string(n));
      startFresh();
      run(path.prepare);
      store::injectFault(store::Fault::Cut, n, EIO);
      run(path.save);
      store::clearFault();
      start();  // the restart reads what the cut left

      const std::string now = record();
      const std::int32_t count = store::readCounter(path.counter);
      ASSERT_TRUE(now == old || now == whole);
      if (now == whole) {
        EXPECT_EQ(count, wholeCount) << "the record names what is not counted";
        EXPECT_EQ(path.listed(), wholeListed);
        EXPECT_TRUE(follower() == wholeFollower) << "the record names a half-done save";
      } else {
        EXPECT_TRUE(follower() == oldFollower) << "a record moved without the one that names";
        const std::size_t listed = path.listed();
        EXPECT_TRUE(listed == oldListed || (path.countedAhead && listed == wholeListed))
            << listed << ": what an unfinished save appended is listed";
      }
      const auto lot = store::RecordFile<store::LotRecord>(store::LotsFile).read(1);
      EXPECT_LE(lot.CurStayNo, store::readCounter(store::LotStayCountFile));

      // From the old state, the save made again is whole and lists what one save lists.
      if (now == old) {
        run(path.after);
        const std::size_t from = boxes();
        run(path.save);
        EXPECT_FALSE(saidNotSaved(from)) << textsSince(from);
        EXPECT_NE(record(), old);
        EXPECT_EQ(path.listed(), wholeListed);
        EXPECT_TRUE(follower() == wholeFollower);
      }
      EXPECT_TRUE(rt().errors().empty());
    }
  }
}

// A journal a save finds during the session (one copied in with a restored file, say) that cannot
// be read is kept aside and said once, as the start says it; the save goes on.
TEST_F(SaveFaults, AJournalFoundDuringTheSessionIsKeptAsideAndSaidOnce) {
  startFresh();
  run(NEW_ANIMAL);
  const std::string garbage = "not a journal\r\n";
  const std::string name = store::journalName("0123456789abcdef");
  std::ofstream(dir_ / name, std::ios::binary) << garbage;
  const std::size_t from = boxes();
  run("click Ident_Entrées.Command1(1)\n");
  EXPECT_FALSE(rt().isLoaded("Ident_Entrées")) << textsSince(from);
  ASSERT_EQ(boxes(), from + 1) << textsSince(from);
  EXPECT_TRUE(rt().messageBoxes().back().text.starts_with("JOURNAL REFUSÉ\rLe journal d'enregistrement " +
                                                          name + " n'a pas été repris"))
      << rt().messageBoxes().back().text;
  EXPECT_TRUE(store::journalsLeft().empty());
  int aside = 0;
  for (const auto& f : fs::directory_iterator(dir_))
    if (f.path().filename().string().starts_with(name + ".ecarte-")) {
      ++aside;
      EXPECT_EQ(store::readFile(f.path().filename().string()), garbage);
    }
  EXPECT_EQ(aside, 1);
  // The next save finds nothing left: nothing more is said.
  {
    store::Commit next(store::SaveWords("un essai"));
    EXPECT_TRUE(next);
  }
  EXPECT_EQ(boxes(), from + 1);
}

// Every save the start takes back is named by what it was and whose: each save cut half way,
// after its journal and its first data write, and the program started again, the start's message
// gives the save's words (before the window and the time).
TEST_F(SaveFaults, ASaveTakenBackAtTheNextStartIsNamedByWhatItWasAndWhose) {
  for (const SavePath& path : kPaths) {
    SCOPED_TRACE(path.name);
    startFresh();
    run(path.prepare);
    store::clearFault();
    run(path.save);
    const store::OperationCounts counts = store::operationCounts();
    const std::string words = path.takenBack;
    if (words.empty()) {
      EXPECT_EQ(counts.journalWrites, 0) << "a save through a journal, taken back unsaid";
      continue;
    }
    ASSERT_GT(counts.journalWrites, 0) << "no journal: nothing for the start to take back";
    // The step that writes the journal (the first, unless the save writes a whole file first).
    int journal = 0;
    for (int n = 1; n <= counts.steps() && journal == 0; ++n) {
      startFresh();
      run(path.prepare);
      store::injectFault(store::Fault::Cut, n, EIO);
      run(path.save);
      store::clearFault();
      if (!store::journalsLeft().empty()) journal = n;
    }
    ASSERT_GT(journal, 0);
    ASSERT_LT(journal, counts.steps()) << "no data write after the journal";
    startFresh();
    run(path.prepare);
    store::injectFault(store::Fault::Cut, journal + 1, EIO);
    run(path.save);
    store::clearFault();
    ASSERT_FALSE(store::journalsLeft().empty());
    start();
    const auto& shown = rt().messageBoxes();
    const auto said = std::find_if(shown.rbegin(), shown.rend(), [](const auto& box) {
      return box.text.starts_with("ENREGISTREMENT ANNULÉ\r");
    });
    ASSERT_NE(said, shown.rend()) << "the start said nothing";
    const std::string& text = said->text;
    const std::string lead = "a été annulé en entier : ";
    const std::size_t at = text.find(lead);
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t context = text.find(", fenêtre « ", at) != std::string::npos
                                    ? text.find(", fenêtre « ", at)
                                    : text.rfind(", le ");
    const std::string named = text.substr(at + lead.size(), context - at - lead.size());
    EXPECT_TRUE(named.starts_with(words)) << named;
    EXPECT_EQ(named.find_first_of("\t\r\n"), std::string::npos) << named;
    EXPECT_TRUE(store::journalsLeft().empty());
    // A deletion is asked to be made again, anything else to be typed again.
    EXPECT_TRUE(text.ends_with(words.starts_with("la suppression ")
                                   ? "\rLa suppression n'a pas été faite : faites-la à nouveau."
                                   : "\rIl n'a pas été fait : tapez-le à nouveau."))
        << text;
  }
}

// Each save that writes more than one file or more than one record, cut at each of its steps and
// the program started again: the folder is as before the save or as after it, file by file.
TEST_F(SaveFaults, AnInterruptedSaveIsTakenBackWholeAtTheNextStart) {
  const char* const names[] = {"milk control",
                               "deleted milk control",
                               "weighing",
                               "exit of an animal",
                               "cancelled exit",
                               "deletion of an animal",
                               "correction of an animal",
                               "notification marking",
                               "farm identity",
                               "crop period",
                               "crop period ending the previous one",
                               "lot window",
                               "lot renamed",
                               "meat window",
                               "new catalogue entry",
                               "leaving the program"};
  for (const char* name : names) {
    const auto* path = std::find_if(std::begin(kPaths), std::end(kPaths),
                                    [&](const SavePath& p) { return std::string(p.name) == name; });
    ASSERT_NE(path, std::end(kPaths)) << name;
    expectWholeOrNothingAtEveryCut(
        name,
        [&] {
          startFresh();
          run(path->prepare);
        },
        [&] { run(path->save); }, [&] { return snapshot(); });
  }
}

// Every save of the table cut at each of its steps, on each disk: the folder as before the save or
// as after it once the program has started again, and no journal refused.
TEST_F(SaveFaults, EverySaveOfTheTableIsWholeOrNothingAfterACut) {
  const CutCounts start = cutCounts();
  const std::map<std::string, CutCounts> startByWay = cutCountsByWay();
  for (const SavePath& path : kPaths) {
    // A clean save first: the syncs it makes and its journal's pieces, said.
    startFresh();
    run(path.prepare);
    const auto before = snapshot();
    store::clearFault();
    run(path.save);
    const store::OperationCounts clean = store::operationCounts();
    std::cout << path.name << ": " << clean.syncs << " syncs, " << clean.journalWrites << " journal pieces\n";
    // A path whose save changes nothing the folder's snapshot shows has nothing to cut here.
    if (snapshot() == before) continue;
    expectWholeOrNothingAtEveryCut(
        path.name,
        [&] {
          startFresh();
          run(path.prepare);
        },
        [&] { run(path.save); }, [&] { return snapshot(); });
  }
  const CutCounts& end = cutCounts();
  std::cout << "every save: " << end.cuts - start.cuts << " cuts, " << end.half - start.half << " half, "
            << end.refused - start.refused << " refused, " << end.saidWrong - start.saidWrong
            << " said wrong\n"
            << cutCountsSince(startByWay);
}

// The planner the main window shows: the colour of every day cell of every month column.
std::string plannerColours() {
  std::string out;
  auto& agenda = rt().form<app::Agenda>();
  for (int i = 0; i < 14; ++i) {
    const forms::FlexGrid& days = agenda.Grid1(i);
    for (int r = 0; r < days.rows(); ++r)
      for (int c = 2; c < days.cols(); ++c) out += std::to_string(days.cellBack(r, c)) + ",";
    out += "\n";
  }
  return out;
}

// A calving cut at any step of its save: the start takes it back before the main window reads the
// agenda, so that the planner shows the dam's reminders as before the calving while the calf is not
// counted (her "Retour" and "Vêlage" of the insemination still there), and as after it once it is.
TEST_F(SaveFaults, ThePlannerAfterACutCalvingShowsTheFolderAsBeforeOrAfterIt) {
  const std::string prepare = NEW_ANIMAL "click Ident_Entrées.Command1(1)\n" REPRO_EVENT
                                         "click Repro_Saisie.Command1(0)\n" REPRO_CALF;
  const std::string save = "click Repro_Entrées.Command1\n";
  startFresh();
  run(prepare);
  const std::int32_t animalsBefore = store::readCounter("Identite/CourIdentites.fic");
  start();
  const std::string before = plannerColours();
  startFresh();
  run(prepare);
  store::clearFault();
  run(save);
  const int steps = store::operationCounts().steps();
  ASSERT_EQ(store::readCounter("Identite/CourIdentites.fic"), animalsBefore + 1);
  start();
  const std::string after = plannerColours();
  ASSERT_NE(before, after) << "the calving changes nothing the planner shows";

  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE("cut after step " + std::to_string(n) + " of " + std::to_string(steps));
    startFresh();
    run(prepare);
    store::injectFault(store::Fault::Cut, n, EIO);
    run(save);
    store::clearFault();
    start();
    const bool calfCounted = store::readCounter("Identite/CourIdentites.fic") == animalsBefore + 1;
    EXPECT_EQ(plannerColours(), calfCounted ? after : before)
        << (calfCounted ? "the calf is counted" : "the calf is not counted");
  }
}

// A creation whose animal counter cannot be replaced: the message names the counter, the two
// other counters are put back and the records appended taken back, so that the next try gives
// the animal the same numbers.
TEST_F(SaveFaults, ACreationStoppedAtItsLastCounterIsTakenBackAndTheRetryWorks) {
  startFresh();
  run(NEW_ANIMAL);
  const std::size_t from = boxes();
  // One journal write keeps the six files, the three counters and the current-animal file, its
  // count is written, the six records are written, then the counters in place: the lot
  // history's, the weighing's, then the animal's.
  store::injectFault(store::Fault::Write, 11, ENOSPC);
  run("click Ident_Entrées.Command1(1)\n");
  store::clearFault();
  ASSERT_EQ(boxes(), from + 1);
  EXPECT_EQ(rt().messageBoxes().back().text,
            "ENREGISTREMENT IMPOSSIBLE\rLe fichier Identite/CourIdentites.fic n'a pas été enregistré : "
            "il n'y a plus de place sur le disque.\rL'animal n'est pas enregistré.");
  for (const char* counter :
       {"Identite/CourIdentites.fic", "Identite/CourAnimLots.fic", "Production/CourViande.fic"})
    EXPECT_EQ(store::readFile(counter), "0\r\n") << counter;
  for (const char* records :
       {"Identite/Identites.fic", "Identite/Etat.fic", "Identite/AnimLots.fic", "Production/Viande.fic"})
    EXPECT_EQ(store::readFile(records).value_or("").size(), 0u) << records;
  EXPECT_TRUE(rt().isLoaded("Ident_Entrées"));

  run("click Ident_Entrées.Command1(1)\n");
  EXPECT_EQ(boxes(), from + 1);
  EXPECT_FALSE(rt().isLoaded("Ident_Entrées"));
  for (const char* counter :
       {"Identite/CourIdentites.fic", "Identite/CourAnimLots.fic", "Production/CourViande.fic"})
    EXPECT_EQ(store::readFile(counter), "1\r\n") << counter;
}

}  // namespace
