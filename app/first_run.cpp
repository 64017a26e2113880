#include "app/first_run.h"

#include <cerrno>
#include <filesystem>
#include <set>

#include "session/herd.h"
#include "app/installation.h"
#include "base/convert.h"
#include "forms/runtime.h"
#include "store/commit.h"
#include "store/data_tree.h"
#include "store/files.h"
#include "store/records.h"
#include "store/farm_identity.h"
#include "store/place.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace app {
namespace {

struct Reset {
  std::vector<std::string> writes, removals, strays;  // strays: files not the program's, deleted after
};

std::string nameIn(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// What resetting `folders` writes and deletes (a folder still missing holds nothing).
void plan(const std::vector<store::ResetFolder>& folders, Reset& reset) {
  for (const store::ResetFolder& f : folders) {
    if (f.emptied)
      for (const std::string& name : store::listFiles(f.path))
        (store::isKeptFile(nameIn(f.path, name)) ? reset.removals : reset.strays)
            .push_back(nameIn(f.path, name));
    for (const store::ResetFile& file : f.files) reset.writes.emplace_back(file.path);
    for (const InstalledList* l : installedListsIn(f.path)) reset.writes.push_back(l->path);
    for (const InstalledSettings* s : installedSettingsIn(f.path)) reset.writes.push_back(s->path);
  }
}

// Each folder emptied, then given the files of the table, then the lists and settings files the
// program installs into it.
store::WriteResult write(store::Commit& commit, const std::vector<store::ResetFolder>& folders) {
  for (const store::ResetFolder& f : folders) {
    if (f.emptied)
      for (const std::string& name : store::listFiles(f.path))
        if (store::isKeptFile(nameIn(f.path, name)))
          if (auto w = commit.removeFile(nameIn(f.path, name)); !w) return w;
    for (const store::ResetFile& file : f.files)
      if (auto w = store::writeAsReset(commit, file); !w) return w;
    for (const InstalledList* l : installedListsIn(f.path))
      if (auto w = store::writeList(commit, l->path, l->items); !w) return w;
    for (const InstalledSettings* s : installedSettingsIn(f.path))
      if (auto w = writeInstalledSettings(commit, *s); !w) return w;
  }
  return {};
}

const char* const FirstRunFile = "Init.fic";

// One save: the flag (when `markDone`), the farm identity emptied (when `records`), then the
// folders of `records` and `propositions`. Every file's old bytes go into the journal in one pass
// before the first write, so that a reset of a large farm writes its journal once.
// `putBackFailed` (optional) receives whether a failed save could not put everything back: its
// journal then stays, and the next commit or start takes the rest back.
store::WriteResult resetWhole(bool markDone, bool records, bool propositions, const store::SaveWords& what,
                              bool* putBackFailed = nullptr) {
  Reset reset;
  if (markDone) reset.writes.emplace_back(FirstRunFile);
  if (records) reset.writes.emplace_back(store::FarmIdentityFile);
  if (records) plan(store::recordFolders(), reset);
  if (propositions) plan(store::propositionFolders(), reset);
  store::Commit commit(what);
  if (!commit) return commit.refusal();
  std::vector<std::string> kept = reset.removals;
  kept.insert(kept.end(), reset.writes.begin(), reset.writes.end());
  commit.keepAhead(kept);
  // Every folder made first when missing, in the journal's first write: synced with the save.
  std::vector<std::string> folders;
  if (records)
    for (const store::ResetFolder& f : store::recordFolders()) folders.emplace_back(f.path);
  if (propositions)
    for (const store::ResetFolder& f : store::propositionFolders()) folders.emplace_back(f.path);
  store::WriteResult made = [&]() -> store::WriteResult {
    if (auto w = commit.makeFolders(folders); !w) return w;
    if (markDone)
      if (auto w = commit.replaceFile(FirstRunFile, "1\r\n"); !w) return w;
    if (records) {
      const std::vector<store::Value> empty(store::FarmIdentityValues, store::Value::empty());
      if (auto w = commit.writeValues(store::FarmIdentityFile, empty); !w) return w;
      if (auto w = write(commit, store::recordFolders()); !w) return w;
    }
    if (propositions)
      if (auto w = write(commit, store::propositionFolders()); !w) return w;
    return commit.finish();
  }();
  if (putBackFailed) *putBackFailed = commit.putBackFailed();
  if (!made) return made;
  for (const std::string& stray : reset.strays)
    (void)store::removeFile(stray);  // checked by the reset's report
  if (propositions) {
    session::g_HerdFilter = 0;
    session::g_ShowExited = 0;
  }
  return {};
}

}  // namespace

bool ResetRecordFiles() {
  return resetWhole(false, true, false, store::SaveWords("la réinitialisation des fichiers")).ok();
}

// The list of building interventions gets no content: emptying its folder leaves it absent.
bool ResetPropositions() {
  return resetWhole(false, false, true, store::SaveWords("la réinitialisation des propositions")).ok();
}

bool InitialiseDataTree() {
  return resetWhole(false, true, true, store::SaveWords("la préparation du dossier")).ok();
}

store::WriteResult FirstStart(bool* putBackFailed) {
  // The flag and the tree are one save: a cut first start is taken back whole by the next start,
  // which then sets the folder up again; a flag that cannot be rewritten sets nothing up.
  return resetWhole(true, true, true,
                    store::SaveWords("la préparation du dossier des données au premier démarrage"),
                    putBackFailed);
}

bool HoldsRecords() {
  for (const store::Value& v : store::readValues(store::FarmIdentityFile, store::FarmIdentityValues))
    if (!base::trim(v.text).empty()) return true;
  Reset reset;
  plan(store::recordFolders(), reset);
  plan(store::propositionFolders(), reset);
  const std::set<std::string> written(reset.writes.begin(), reset.writes.end());
  for (const std::string& file : reset.removals) {
    if (written.contains(file) || file.ends_with(std::string("/") + store::BackupBatchFile)) continue;
    std::error_code ec;
    const auto size = std::filesystem::file_size(store::pathOf(file), ec);
    if (ec || size > 0) return true;  // one that cannot be measured is not taken for empty
  }
  return false;
}

void DeliverManual() {
  const std::filesystem::path delivered = forms::rt().deliveredFolder() / ui::ManualFile;
  std::error_code ec;
  if (forms::rt().deliveredFolder().empty() || !std::filesystem::is_regular_file(delivered, ec) ||
      std::filesystem::exists(std::filesystem::symlink_status(store::pathOf(ui::ManualFile), ec)))
    return;
  // Not a save of the farmer's: copied whole or not at all (a temporary beside it, renamed once
  // synced), and nothing is said of a failure, nor of a folder the disk did not confirm: the help
  // then opens the program's own copy.
  int unconfirmed = 0;
  (void)store::copyFileWhole(delivered, store::pathOf(ui::ManualFile), unconfirmed);
}

namespace {

// The set-up asked for by Init.fic, on a folder that holds a farm: the farmer says whether it
// empties it. Non, the proposed answer, keeps every file and marks the set-up done.
bool setUpAgreed() {
  const int answer = forms::MsgBox(
      "DOSSIER DÉJÀ UTILISÉ\r" + store::Place().setUpAsked() +
          ", mais ce dossier contient déjà les enregistrements d'une "
          "exploitation.\rLa préparation les effacerait : le registre des animaux, les lots et leurs "
          "mouvements, la reproduction, le sanitaire, le lait, la viande, l'agenda et ses notes, les "
          "carnets d'adresses, les catalogues et la fiche d'exploitation ; les listes de référence et les "
          "réglages reviendraient à ceux de l'installation.\r \rEffacer ces enregistrements et préparer le "
          "dossier ?\rNon garde tous les fichiers et ouvre l'exploitation.",
      forms::mb::YesNo + forms::mb::Question + forms::mb::DefaultButton2, "Premier démarrage");
  if (answer == forms::mb::Yes) return true;
  (void)ui::Saved(writeFirstRunDone(),
                  "Le logiciel s'ouvre sur le dossier tel qu'il est ; la même question reviendra au "
                  "prochain démarrage.");
  return false;
}

// What the farmer can do about a failed set-up, by its cause.
std::string setUpAdvice(const store::WriteResult& failed) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Something of the path the program needs as a folder is a file (the failed folder itself, or a
  // folder above the failed file).
  const std::string& path = failed.file();
  for (std::size_t end = path.find('/'); !path.empty(); end = path.find('/', end + 1)) {
    const std::string part = path.substr(0, end);
    const bool folderWanted = end != std::string::npos || store::Place(part).isFolder();
    const fs::file_status status = fs::status(store::pathOf(part), ec);
    if (folderWanted && fs::exists(status) && !fs::is_directory(status))
      return store::Place(part).takenByAFile();
    if (end == std::string::npos) break;
  }
  if (!path.empty() && !store::Place(path).isFolder() && fs::is_directory(store::pathOf(path), ec))
    return store::Place(path).takenByAFolder();
  switch (failed.error()) {
    case ENOSPC:
    case EDQUOT: return "Libérez de la place sur le disque du dossier de données";
    case EACCES:
    case EPERM:
      return "Donnez à votre compte le droit d'écrire dans le dossier de données et dans ses sous-dossiers";
    case EROFS:
      return "Rendez le disque du dossier de données accessible en écriture (une clé ou une carte "
             "protégée, un disque monté en lecture seule)";
    default: return "Vérifiez le disque du dossier de données (branché, en bon état)";
  }
}

}  // namespace

std::string FirstStartFailedText(const store::WriteResult& failed, bool putBackFailed) {
  return "PREMIER DÉMARRAGE IMPOSSIBLE\r" + store::Place(failed.file()).setUpFailed(failed.reason()) + "\r" +
         (putBackFailed ? "Ce qui a été écrit de cette préparation n'a pas pu être retiré : le logiciel le "
                          "retirera à son prochain démarrage."
                        : "Rien n'a été gardé de cette préparation.") +
         "\r" + setUpAdvice(failed) + ", puis choisissez Réessayer. Annuler ferme le logiciel" +
         (putBackFailed ? "." : " et laisse le dossier tel qu'il était.");
}

bool StartFolder() {
  // A folder that holds a farm is set up only on the farmer's yes, asked once.
  const bool kept = readFirstRunFlag() == FirstRun::Initialise && HoldsRecords() && !setUpAgreed();
  while (!kept && readFirstRunFlag() == FirstRun::Initialise) {
    bool putBackFailed = false;
    const store::WriteResult failed = FirstStart(&putBackFailed);
    if (failed) break;
    // Nothing of the set-up is kept: the flag still asks for it, and the next start (or Réessayer)
    // sets the folder up whole. The program never opens on a folder without its lists and settings.
    const int answer =
        forms::MsgBox(FirstStartFailedText(failed, putBackFailed),
                      forms::mb::RetryCancel + forms::mb::Critical + forms::mb::DefaultButton2);
    if (answer != forms::mb::Retry) return false;
  }
  return true;
}

FirstRun readFirstRunFlag() {
  // A missing or empty flag decides nothing: initialising on it would wipe the data of a farm
  // whose flag file was lost, so the program starts on the tree as it is.
  std::size_t found = 0;
  const auto values = store::readValues(FirstRunFile, 1, &found);
  if (found == 0 || base::trim(values[0].text).empty()) return FirstRun::Missing;
  return base::val(values[0].text) == 0 ? FirstRun::Initialise : FirstRun::Done;
}

store::WriteResult writeFirstRunDone() { return store::replaceFile(FirstRunFile, "1\r\n"); }

std::string readCaptionSuffix() {
  const auto v = store::readValues(store::FarmIdentityFile, store::FarmIdentityValues);
  auto t = [&](std::size_t i) { return base::trim(v[i - 1].text); };
  return " - " + t(1) + " - " + t(5) + " " + t(6) + " - " + "EDE : " + t(12);
}

}  // namespace app
