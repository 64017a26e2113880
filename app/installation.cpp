/*
 * Holds the installation content of the reference lists and settings files as tables in code,
 * finds it by path or folder, and writes the settings out. The lists come from buildLists, which
 * assembles records with the small helpers before it; the settings come from functions of their
 * own. Each table is built on first demand and stays unchanged for the rest of the run, so callers
 * may keep references and pointers into it. The order of the entries matters as much as their
 * content, because the folder lookups pass it on. Lists are only supplied to callers, while
 * settings can be written directly or through a store::Commit.
 */
#include "app/installation.h"

#include <stdexcept>

#include "store/commit.h"
#include "store/milk_records.h"

namespace app {
namespace {

// The defaults carry meaning for the callers: a record built from a label alone has an empty code,
// number 1 and second number 0. Only the growth table passes all four values, so changing a
// default here changes the installed content of many lists at once.
store::ReferenceListRecord item(std::string label, std::string code = "", std::int16_t number = 1,
                                std::int16_t number2 = 0) {
  store::ReferenceListRecord r;
  r.Label = std::move(label);
  r.Code = std::move(code);
  r.Number = number;
  r.Number2 = number2;
  return r;
}

// A list whose items all have an empty code and the same number.
std::vector<store::ReferenceListRecord> labels(std::initializer_list<const char*> texts,
                                               std::int16_t number = 1) {
  // Every record gets the same number, so within such a list only the label and the position tell
  // two items apart.
  std::vector<store::ReferenceListRecord> v;
  for (const char* t : texts) v.push_back(item(t, "", number));
  return v;
}

// The breeds: label "NN Name", code "NN", number NN ("00 Inconnu" stays editable: number 0).
std::vector<store::ReferenceListRecord> breeds() {
  // Each name must begin with exactly two digits, because code and number are both cut from it.
  static const char* const names[] = {"00 Inconnu",
                                      "12 Abondance",
                                      "14 Aubrac",
                                      "15 Jersiaise",
                                      "21 Brune",
                                      "23 Salers",
                                      "24 Bazadaise",
                                      "29 Bretonne Pie Noire",
                                      "31 Tarentaise",
                                      "33 Lourdaise",
                                      "34 Limousine",
                                      "38 Charolaise",
                                      "39 Croisé",
                                      "44 Autre race étrangère traite",
                                      "46 Montbéliarde",
                                      "48 Autre race étrangère allaitante",
                                      "56 Normande",
                                      "57 Vosgienne",
                                      "61 Béarnaise",
                                      "66 Prim' Holstein",
                                      "68 Frisonne Holstein",
                                      "71 Parthenaise",
                                      "79 Blonde d'Aquitaine",
                                      "93 Coopelso 93"};
  std::vector<store::ReferenceListRecord> v;
  for (const char* n : names) {
    // The first two bytes become the code and, read as a number, the record's number: "66 Prim'
    // Holstein" gives code "66" and number 66, while "00 Inconnu" gives code "00" and number 0. A
    // name that began with letters would make std::stoi throw, and the lists could not be built at
    // all.
    std::string code(n, 2);
    v.push_back(item(n, code, static_cast<std::int16_t>(std::stoi(code))));
  }
  return v;
}

// The sequence of push_back calls is the order that installedLists promises, so a new list goes
// where the first start should write it, not simply at the end. The paths are compared byte for
// byte by the lookups, accents included.
std::vector<InstalledList> buildLists() {
  std::vector<InstalledList> lists;
  lists.push_back({"Propos/Admin/ExplInter.fic", {item("Exploitant")}});
  lists.push_back(
      {"Propos/Admin/Cultures.fic",
       labels({"Prairies naturelles (pâture)", "Prairies naturelles (foin)",
               "Prairies artificielles (pâture)", "Prairies artificielles (foin)", "Maïs ensilage"})});
  lists.push_back({"Propos/Animaux/Races.fic", breeds()});
  // Here the code is no identifier: it holds a decimal number as text, with a point, and several
  // categories share the same one. The number, 1 to 9 in list order, is what distinguishes them:
  // "0.6" stands under both 4 and 8.
  lists.push_back(
      {"Propos/Animaux/Catégories.fic",
       {item("Vaches laitières", "1", 1), item("Vaches allaitantes", "1", 2),
        item("Génisses > 2 ans", "1", 3), item("Génisses 1 à 2 ans", "0.6", 4),
        item("Génisses < 1 an", "0.45", 5), item("Taureaux", "1", 6), item("Bovins viande > 2 ans", "1", 7),
        item("Bovins viande 1 à 2 ans", "0.6", 8), item("Bovins viande < 1 an", "0.45", 9)}});
  lists.push_back({"Propos/Animaux/Entrées.fic",
                   {item("A  Entrée Achat", "A", 1), item("F  Entrée Centre rassemblement", "F", 6),
                    item("G  Entrée Négoce", "G", 7), item("L  Entrée Location", "L", 9),
                    item("N  Entrée Naissance", "N", 12), item("P  Entrée Prêt ou Pension", "P", 13),
                    item("X  Autre Entrée", "X", 18)}});
  // The numbers of entries and exits form one series without duplicates across the two lists,
  // although the letters are unique only within each. "L" is both an entry by hire, number 9, and
  // an exit by hire, number 10, so a letter alone does not say which movement is meant. A new item
  // needs a number used in neither list.
  lists.push_back({"Propos/Animaux/Sorties.fic",
                   {item("B  Sortie Boucherie", "B", 2), item("C  Sortie Auto-consommation", "C", 3),
                    item("D  Sortie Don", "D", 4), item("E  Sortie Elevage ou Vente", "E", 5),
                    item("H  Sortie Prêt ou Pension", "H", 8), item("L  Sortie Location", "L", 10),
                    item("M  Sortie Mort", "M", 11), item("S  Sortie Centre rassemblement", "S", 15),
                    item("T  Sortie Négoce", "T", 16), item("U  Sortie Multipropriété", "U", 17)}});
  {
    static const char* const species[] = {"B  Bovin",           "C  Caprin",
                                          "D  Dinde",           "E  Caille",
                                          "F  Faisan",          "G  Perdrix",
                                          "H  Pigeon",          "J  Pintade",
                                          "K  Canard",          "L  Oie",
                                          "M  Poule - Poulet",  "O  Ovin",
                                          "P  Porcin",          "V  Volailles (regroupement)",
                                          "Z  Petits ruminants"};
    std::vector<store::ReferenceListRecord> v;
    std::int16_t n = 0;
    // The code is the label's first byte, so a label must begin with a plain ASCII letter; an
    // accented one would be cut in half. Numbers follow the position, from 1 for "B  Bovin" to 15
    // for "Z  Petits ruminants", so inserting a species renumbers those after it.
    for (const char* s : species) v.push_back(item(s, std::string(s, 1), ++n));
    lists.push_back({"Propos/Animaux/Espèces.fic", v});
  }
  // The ear-tag stock: one blank record, which ends the list at once (an empty stock).
  lists.push_back({"Propos/Animaux/Boucles.fic", {item("", "", 1)}});
  // The items take number 0 instead of the default 1, as do those of the milk aptitude list
  // further on.
  lists.push_back(
      {"Propos/Animaux/PerfViande.fic",
       labels({"Naissance", "Allaitement", "Qualités maternelles", "Muscle", "Squelette", "Type race"}, 0)});
  // The standard growth table: age in days, weight in kg, daily gain in g per day.
  lists.push_back({"Propos/Animaux/CroissViande.fic",
                   {item("001", "", 40, 1000), item("030", "", 70, 1000), item("090", "", 130, 1000),
                    item("120", "", 160, 1000)}});
  // The path is the constant of store/milk_records.h rather than a literal, so that this list and
  // the code using that constant cannot drift apart.
  lists.push_back({store::MilkAptitudeList, labels({"Mamelle", "Traite", "Vélage"}, 0)});
  lists.push_back({"Propos/Sanitaire/Affections.fic", labels({"Acétonémie",
                                                              "Acidose",
                                                              "Alcalose",
                                                              "Arthrite",
                                                              "Avortement",
                                                              "Blessure",
                                                              "Boîterie du membre",
                                                              "Boîterie du pied",
                                                              "Brucellose",
                                                              "Déplacement de la caillette",
                                                              "Diarrhée",
                                                              "Fièvre de lait",
                                                              "Grippe",
                                                              "Gros nombril",
                                                              "Indigestion",
                                                              "Leucose",
                                                              "Mammite",
                                                              "Météorisation",
                                                              "Métrite",
                                                              "Occlusion intestinale",
                                                              "Panaris",
                                                              "Parasitisme",
                                                              "Grande douve",
                                                              "Petite douve",
                                                              "Strongles intestinaux",
                                                              "Strongles pulmonaires",
                                                              "Ascaris",
                                                              "Ténia",
                                                              "Coccidies",
                                                              "Piroplasmes",
                                                              "Gales",
                                                              "Tiques",
                                                              "Teignes",
                                                              "Varron",
                                                              "Poux",
                                                              "Pneumonie",
                                                              "Rétention placenta",
                                                              "Retournement matrice",
                                                              "Tarissement",
                                                              "Tuberculose",
                                                              "Vêlage avec intervention",
                                                              "Couchée après vêlage"})});
  lists.push_back({"Propos/Sanitaire/Prophylaxie.fic",
                   labels({"Prise de sang vente", "Prise de sang brucellose", "Prise de sang tuberculose",
                           "Prise de sang IBR", "Prise de sang leucose", "Vaccination BVD", "Vaccination RSV",
                           "Vaccination Salmonellose", "Vaccination IBR", "Vaccination Colibacile"})});
  // The abbreviation is only part of the label here: the code stays empty, unlike in the entry and
  // exit lists, where the leading letter is repeated as the code.
  lists.push_back({"Propos/Sanitaire/ModeAdministration.fic",
                   labels({"IMU  Intra-musculaire", "IMA  Intra-mammaire", "IPE  Intra-péritonéale",
                           "IVE  Intra-veineuse", "SSC  Sous-cutanée", "VOR  Voie orale"})});
  lists.push_back({"Propos/Sanitaire/Unités.fic",
                   labels({"cc", "ml", "sachet", "ampoule", "comprimé", "flacon", "goutte"})});
  lists.push_back({"Propos/Sanitaire/UnitésPar.fic", labels({"kg", "100 kg", "Bovin adulte", "Veau"})});
  lists.push_back({"Propos/Sanitaire/Conditionnement.fic",
                   labels({"Sachets", "Ampoules", "Comprimés", "Flacon", "Tube"})});
  // Six lists, one for each appointment window, but not in the order of AppointmentWindows: there
  // Lait comes fourth and Divers last, here Divers comes fourth and Lait last. A button index
  // therefore must not be used to pick one of these lists.
  lists.push_back({"Propos/Agendas/Ident.fic", labels({"Entrée", "Sortie", "Divers"})});
  lists.push_back({"Propos/Agendas/Mvts.fic", labels({"Pâturage", "Bâtiment", "Divers"})});
  lists.push_back({"Propos/Agendas/Sanitaire.fic", labels({"Prophylaxie", "Intervention", "Divers"})});
  lists.push_back({"Propos/Agendas/Divers.fic", labels({"Rendez-vous", "Livraison", "Divers"})});
  lists.push_back({"Propos/Agendas/Viande.fic", labels({"Pesée", "Divers"})});
  lists.push_back({"Propos/Agendas/Lait.fic", labels({"Contrôle", "Divers"})});
  return lists;
}

// A negative n would become a huge size in the cast and make the vector throw, so n must be 0 or
// more.
std::vector<double> repeated(double v, int n) { return std::vector<double>(std::size_t(n), v); }

// True for a file of the folder itself, not of a subfolder. "Propos/Animaux/Races.fic" is directly
// in "Propos/Animaux"; it is not in "Propos", since a second slash follows, nor in "Propos/Anim",
// since the next character is no slash. The length test comes first because it makes the index
// valid. The folder is given without a final slash: with one, nothing matches.
bool directlyIn(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/' &&
         path.find('/', folder.size() + 1) == std::string_view::npos;
}

}  // namespace

// The local static is built at the first call and kept until the program ends; the pointers handed
// out by installedListsIn rely on that.
const std::vector<InstalledList>& installedLists() {
  static const std::vector<InstalledList> lists = buildLists();
  return lists;
}

// The comparison is exact, so a different case or a missing accent counts as an unknown path and
// throws.
const InstalledList& installedList(std::string_view path) {
  for (const auto& l : installedLists())
    if (l.path == path) return l;
  throw std::out_of_range("no installation content for " + std::string(path));
}

// Values are known by their position alone: inserting one in the middle shifts the meaning of
// those after it. The files are listed in the order in which installedSettingsIn returns them.
const std::vector<InstalledSettings>& installedDisplaySettings() {
  static const std::vector<InstalledSettings> files = [] {
    std::vector<InstalledSettings> v;
    v.push_back({"Propos/Paramètres/Affichages.fic", {1, 10, 1, 1, 68, 1, 0, 0, 8}});
    // Thirty-four values of 1 followed by a single 0: 35 values in all.
    std::vector<double> ident = repeated(1, 34);
    ident.push_back(0);
    v.push_back({"Propos/Paramètres/IdentParamètres.fic", ident});
    v.push_back(
        {"Propos/Paramètres/MvtsParamètres.fic", {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
                                                  1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}});
    v.push_back({"Propos/Paramètres/SanitaireParamètres.fic", repeated(1, 16)});
    v.push_back({"Propos/Paramètres/ReproParamètres.fic", repeated(1, 18)});
    v.push_back({"Propos/Paramètres/ViandeParamètres.fic", repeated(1, 18)});
    return v;
  }();
  return files;
}

// Kept apart from the display settings, so code that walks installedDisplaySettings does not meet
// this file; installedSettingsIn adds it by name.
const InstalledSettings& installedHerdReferenceValues() {
  static const InstalledSettings s{"Propos/Animaux/PropLait.fic", {280, 330, 15, 200, 400, 800, 305, 20}};
  return s;
}

const InstalledSettings& installedMeatReferenceValues() {
  static const InstalledSettings s{"Propos/Animaux/PropViande.fic", {280, 330, 12, 20}};
  return s;
}

namespace {
// Both forms of writeInstalledSettings convert through here, so a file gets the same values
// whichever way it is written.
std::vector<store::Value> valuesOf(const InstalledSettings& s) {
  std::vector<store::Value> values;
  values.reserve(s.values.size());
  for (double x : s.values) values.push_back(store::Value::number(x));
  return values;
}
}  // namespace

store::WriteResult writeInstalledSettings(const InstalledSettings& s) {
  return store::writeValues(s.path, valuesOf(s));
}

// Goes through the caller's commit instead of writing on its own, so the file belongs to the same
// save as the rest; the result returned is the commit's.
store::WriteResult writeInstalledSettings(store::Commit& commit, const InstalledSettings& s) {
  return commit.writeValues(s.path, valuesOf(s));
}

// Returns pointers into the static table, not copies: they stay valid, and the caller must not
// delete them. A folder without installed lists gives an empty vector.
std::vector<const InstalledList*> installedListsIn(std::string_view folder) {
  std::vector<const InstalledList*> in;
  for (const auto& l : installedLists())
    if (directlyIn(l.path, folder)) in.push_back(&l);
  return in;
}

std::vector<const InstalledSettings*> installedSettingsIn(std::string_view folder) {
  std::vector<const InstalledSettings*> in;
  for (const auto& s : installedDisplaySettings())
    if (directlyIn(s.path, folder)) in.push_back(&s);
  // The meat values come before the herd values, so "Propos/Animaux" gives PropViande.fic, then
  // PropLait.fic. Taking their addresses is sound because both functions return references to
  // statics.
  for (const InstalledSettings* s : {&installedMeatReferenceValues(), &installedHerdReferenceValues()})
    if (directlyIn(s->path, folder)) in.push_back(s);
  return in;
}

}  // namespace app
