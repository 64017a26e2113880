#include "app/agenda_resets.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <system_error>

#include "app/agenda.h"
#include "app/first_run.h"
#include "app/installation.h"
#include "forms/runtime.h"
#include "base/codepage.h"
#include "store/files.h"
#include "store/records.h"

namespace app {

namespace {

constexpr const char* kZero = "0\r\n";

struct Folder {
  const char* path;
  bool emptied;                       // its other files are deleted by the reset
  std::vector<const char*> counters;  // written 0
  std::vector<const char*> lists;     // written with their installation content
};

const std::vector<Folder>& recordFolders() {
  static const std::vector<Folder> f{
      {"Sanitaire",
       true,
       {"Sanitaire/CourMedic.fic", "Sanitaire/CourProvOrdo.fic", "Sanitaire/CourOrdo.fic",
        "Sanitaire/CourRepro.fic"},
       {}},
      {"Identite",
       true,
       {"Identite/CourIdentites.fic", "Identite/IdentParamètres.fic", "Identite/CourLots.fic",
        "Identite/CourMvtLots.fic", "Identite/CourAnimLots.fic", "Identite/CourRotCultures.fic"},
       {}},
      {"Production",
       true,
       {"Production/CourViande.fic", "Production/CourLait.fic", "Production/CourLacta.fic",
        "Production/CourPerf.fic"},
       {}},
      {"Agendas", true, {"Agendas/CourAgenda.fic"}, {}},
  };
  return f;
}

const std::vector<Folder>& propositionFolders() {
  static const std::vector<Folder> f{
      {"Propos", false, {}, {}},
      {"Propos/Paramètres", false, {}, {}},
      {"Propos/Admin",
       true,
       {"Propos/Admin/PropTiersFournAnim.fic", "Propos/Admin/PropTiersCliAnim.fic",
        "Propos/Admin/PropTiersSanit.fic", "Propos/Admin/PropTiersFournAlim.fic",
        "Propos/Admin/PropTiersFournDiv.fic", "Propos/Admin/PropTiersAdmin.fic",
        "Propos/Admin/PropTiersDiv.fic", "Propos/Admin/PropExplParcelles.fic",
        "Propos/Admin/PropExplBat.fic"},
       {"Propos/Admin/ExplInter.fic", "Propos/Admin/Cultures.fic"}},
      {"Propos/Animaux",
       true,
       {"Propos/Animaux/PropAnimReproMâles.fic", "Propos/Animaux/PropAnimReproFem.fic"},
       {"Propos/Animaux/Races.fic", "Propos/Animaux/Catégories.fic", "Propos/Animaux/Entrées.fic",
        "Propos/Animaux/Sorties.fic", "Propos/Animaux/Espèces.fic", "Propos/Animaux/Boucles.fic",
        "Propos/Animaux/PropViande.fic", "Propos/Animaux/PerfViande.fic", "Propos/Animaux/CroissViande.fic",
        "Propos/Animaux/PropLait.fic", "Propos/Animaux/PerfLait.fic"}},
      {"Propos/Sanitaire",
       true,
       {"Propos/Sanitaire/PropSanitMedic.fic"},
       {"Propos/Sanitaire/Affections.fic", "Propos/Sanitaire/Prophylaxie.fic",
        "Propos/Sanitaire/ModeAdministration.fic", "Propos/Sanitaire/Unités.fic",
        "Propos/Sanitaire/UnitésPar.fic", "Propos/Sanitaire/Conditionnement.fic"}},
      {"Propos/Agendas",
       true,
       {},
       {"Propos/Agendas/Ident.fic", "Propos/Agendas/Mvts.fic", "Propos/Agendas/Sanitaire.fic",
        "Propos/Agendas/Divers.fic", "Propos/Agendas/Viande.fic", "Propos/Agendas/Lait.fic"}},
  };
  return f;
}

bool isFolder(const std::string& relative) {
  std::error_code ec;
  return std::filesystem::is_directory(store::pathOf(relative), ec);
}

std::string nameIn(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The settings files a reset writes, path to content.
bool settingsAsInstalled(const InstalledSettings& s) {
  std::vector<store::Value> expected;
  for (double x : s.values) expected.push_back(store::Value::number(x));
  return store::readFile(s.path) == store::formatValueLine(expected);
}

bool listAsInstalled(const std::string& path) {
  try {
    std::string bytes;
    for (const auto& item : installedList(path).items) bytes += store::encode(item);
    return store::readFile(path) == bytes;
  } catch (const std::exception&) {
    return false;
  }
}

// What a folder should hold after a reset and does not, and the files it should have lost.
void checkFolder(const Folder& f, std::vector<std::string>& wrong,
                 const std::function<bool(const std::string&)>& fileOk) {
  if (!isFolder(f.path)) {
    wrong.emplace_back(f.path);
    return;
  }
  std::set<std::string> expected;
  for (const char* c : f.counters) {
    expected.insert(nameIn(c));
    if (store::readFile(c) != std::string(kZero)) wrong.emplace_back(c);
  }
  for (const char* l : f.lists) {
    expected.insert(nameIn(l));
    if (!fileOk(l)) wrong.emplace_back(l);
  }
  if (!f.emptied) return;
  for (const auto& name : store::listFiles(f.path))
    if (!expected.count(name) && !(std::string(f.path) == "Identite" && name == "CourAnimal.fic"))
      wrong.push_back(std::string(f.path) + "/" + name);
}

void report(const char* done, const char* failed, const std::vector<std::string>& wrong) {
  if (wrong.empty()) {
    forms::MsgBox(done, forms::mb::OKOnly);
    return;
  }
  std::string text = std::string(failed) + "\r \rFichiers ou dossiers non traités :";
  const std::size_t shown = std::min<std::size_t>(wrong.size(), 10);
  for (std::size_t i = 0; i < shown; ++i) text += "\r" + wrong[i];
  if (wrong.size() > shown) text += "\r...";
  forms::MsgBox(text, forms::mb::OKOnly + forms::mb::Critical);
}

bool yes(const std::string& text, const char* title) {
  return forms::MsgBox(text, forms::mb::YesNo + forms::mb::Critical + forms::mb::DefaultButton2, title) ==
         forms::mb::Yes;
}

}  // namespace

std::vector<std::string> recordFilesNotReset() {
  std::vector<std::string> wrong;
  if (store::readFile("ExplAdmin.fic") != std::string(18, ',') + "\r\n") wrong.emplace_back("ExplAdmin.fic");
  for (const auto& f : recordFolders()) checkFolder(f, wrong, [](const std::string&) { return true; });
  if (isFolder("Identite")) {
    // IdentParamètres.fic holds 0 like a counter; CourAnimal.fic five empty texts.
    if (store::readFile("Identite/CourAnimal.fic") != std::string("\"\",\"\",\"\",\"\",\"\"\r\n"))
      wrong.emplace_back("Identite/CourAnimal.fic");
  }
  return wrong;
}

std::vector<std::string> propositionsNotReset() {
  std::vector<std::string> wrong;
  const auto fileOk = [](const std::string& path) {
    if (path == installedHerdReferenceValues().path)
      return settingsAsInstalled(installedHerdReferenceValues());
    if (path == installedMeatReferenceValues().path)
      return settingsAsInstalled(installedMeatReferenceValues());
    return listAsInstalled(path);
  };
  for (const auto& f : propositionFolders()) checkFolder(f, wrong, fileOk);
  for (const auto& s : installedDisplaySettings())
    if (!settingsAsInstalled(s)) wrong.push_back(s.path);
  return wrong;
}

void Agenda::MenuInitFic_Click() {
  if (!yes("ATTENTION !!! Tous les Fichiers d'Enregistrements\rvont être supprimés\r \r"
           "Tous les enregistrements seront effacés\r \rCONFIRMATION DE LA REINITIALISATION ?",
           "Réinitialisation des Enregistrements"))
    return;
  if (!yes("Cette procédure est irréversible\r"
           "Tous les Enregistrements vont être définitivement supprimés du logiciel\r \r"
           "CONFIRMATION DE LA REINITIALISATION ?",
           "Confirmation de la Réinitialisation des Enregistrements"))
    return;
  ResetRecordFiles();
  report("Réinitialisation des Fichiers d'Enregistrements effectuée",
         "La réinitialisation des Fichiers d'Enregistrements a échoué", recordFilesNotReset());
}

void Agenda::MenuInitProp_Click() {
  if (!yes("ATTENTION !!! Tous les fichiers de Propositions \r"
           "vont être remis à l'état d'installation du logiciel\r \r"
           "Toutes les modifications seront effacées\r \rCONFIRMATION DE LA REINITIALISATION ?",
           "Réinitialisation des Propositions"))
    return;
  ResetPropositions();
  report("Réinitialisation des Propositions effectuée", "La réinitialisation des Propositions a échoué",
         propositionsNotReset());
}

}  // namespace app
