/*
 * Runs the two resets of the data tree behind their confirmations and judges them by what is on
 * disk afterwards. Each menu handler asks first, calls its reset, then has the matching check walk
 * the same folder tables the reset was planned from. The checks gather the paths that differ in
 * one vector, and an empty vector is what makes the report announce success. The reset's own
 * return value is ignored, so the check must come after it.
 */
#include "app/agenda_resets.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "app/agenda.h"
#include "app/first_run.h"
#include "app/installation.h"
#include "forms/runtime.h"
#include "base/codepage.h"
#include "store/data_tree.h"
#include "store/files.h"
#include "store/records.h"
#include "store/farm_identity.h"

namespace app {

namespace {

// The error_code overload makes a path that cannot be examined count as no folder instead of
// throwing; a plain file of that name gives false too.
bool isFolder(const std::string& relative) {
  std::error_code ec;
  return std::filesystem::is_directory(store::pathOf(relative), ec);
}

// For "a/b.txt" this gives "b.txt". Without a slash, npos + 1 wraps to 0 and the whole path is
// returned.
std::string nameIn(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Compares the whole file with the line the installed numbers format to, so a different layout of
// the same values also counts as not reset.
bool settingsAsInstalled(const InstalledSettings& s) {
  std::vector<store::Value> expected;
  for (double x : s.values) expected.push_back(store::Value::number(x));
  return store::readFile(s.path) == store::formatValueLine(expected);
}

bool listAsInstalled(const InstalledList& l) {
  try {
    std::string bytes;
    for (const auto& item : l.items) bytes += store::encode(item);
    return store::readFile(l.path) == bytes;
  } catch (const std::exception&) {
    // An exception while encoding or reading puts the list among the untreated files, and the rest
    // of the check goes on.
    return false;
  }
}

// What a folder should hold after a reset and does not, and the files it should have lost.
void checkFolder(const store::ResetFolder& f, std::vector<std::string>& wrong) {
  // A missing folder is named once, without its files.
  if (!isFolder(f.path)) {
    wrong.emplace_back(f.path);
    return;
  }
  std::set<std::string> expected;
  for (const store::ResetFile& file : f.files) {
    // The name is expected even when the content is wrong; otherwise the sweep at the end would
    // name the same file a second time.
    expected.insert(nameIn(file.path));
    if (!store::isAsReset(file)) wrong.emplace_back(file.path);
  }
  for (const InstalledList* l : installedListsIn(f.path)) {
    expected.insert(nameIn(l->path));
    if (!listAsInstalled(*l)) wrong.push_back(l->path);
  }
  for (const InstalledSettings* s : installedSettingsIn(f.path)) {
    expected.insert(nameIn(s->path));
    if (!settingsAsInstalled(*s)) wrong.push_back(s->path);
  }
  // Only a folder that the reset empties must hold nothing else; in the others, additional files
  // are left out of the report.
  if (!f.emptied) return;
  for (const auto& name : store::listFiles(f.path))
    if (!expected.count(name)) wrong.push_back(std::string(f.path) + "/" + name);
}

void report(const char* done, const char* failed, const std::vector<std::string>& wrong) {
  if (wrong.empty()) {
    forms::MsgBox(done, forms::mb::OKOnly);
    return;
  }
  std::string text = std::string(failed) + "\r \rFichiers ou dossiers non traités :";
  // With 12 paths the message names the first 10 and ends with "..."; with exactly 10 there is no
  // ellipsis.
  const std::size_t shown = std::min<std::size_t>(wrong.size(), 10);
  for (std::size_t i = 0; i < shown; ++i) text += "\r" + wrong[i];
  if (wrong.size() > shown) text += "\r...";
  forms::MsgBox(text, forms::mb::OKOnly + forms::mb::Critical);
}

// The second button, Non, is the default, so pressing Enter by reflex erases nothing.
bool yes(const std::string& text, const char* title) {
  return forms::MsgBox(text, forms::mb::YesNo + forms::mb::Critical + forms::mb::DefaultButton2, title) ==
         forms::mb::Yes;
}

}  // namespace

// The identity file is compared here because it is in none of the folder tables. For three values
// the expected text would be two commas and the line end.
std::vector<std::string> recordFilesNotReset() {
  std::vector<std::string> wrong;
  // An empty farm identity: its values empty, one comma between each two.
  if (store::readFile(store::FarmIdentityFile) != std::string(store::FarmIdentityValues - 1, ',') + "\r\n")
    wrong.emplace_back(store::FarmIdentityFile);
  for (const auto& f : store::recordFolders()) checkFolder(f, wrong);
  return wrong;
}

std::vector<std::string> propositionsNotReset() {
  std::vector<std::string> wrong;
  for (const auto& f : store::propositionFolders()) checkFolder(f, wrong);
  return wrong;
}

void Agenda::MenuInitFic_Click() {
  if (!yes("ATTENTION !!! Tous les Fichiers d'Enregistrements\rvont être supprimés\r \r"
           "Tous les enregistrements seront effacés\r \rCONFIRMATION DE LA REINITIALISATION ?",
           "Réinitialisation des Enregistrements"))
    return;
  // Nothing has been written yet at this point, so a Non to either question leaves the records
  // untouched.
  if (!yes("Cette procédure est irréversible\r"
           "Tous les Enregistrements vont être définitivement supprimés du logiciel\r \r"
           "CONFIRMATION DE LA REINITIALISATION ?",
           "Confirmation de la Réinitialisation des Enregistrements"))
    return;
  (void)ResetRecordFiles();  // one save: taken back whole on a failure, which the check names
  report("Réinitialisation des Fichiers d'Enregistrements effectuée",
         "La réinitialisation des Fichiers d'Enregistrements a échoué", recordFilesNotReset());
}

void Agenda::MenuInitProp_Click() {
  if (!yes("ATTENTION !!! Tous les fichiers de Propositions \r"
           "vont être remis à l'état d'installation du logiciel\r \r"
           "Toutes les modifications seront effacées\r \rCONFIRMATION DE LA REINITIALISATION ?",
           "Réinitialisation des Propositions"))
    return;
  (void)ResetPropositions();  // the same
  report("Réinitialisation des Propositions effectuée", "La réinitialisation des Propositions a échoué",
         propositionsNotReset());
}

}  // namespace app
