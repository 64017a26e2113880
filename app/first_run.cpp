#include "app/first_run.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "session/herd.h"
#include "app/installation.h"
#include "base/convert.h"
#include "forms/runtime.h"
#include "store/data_tree.h"
#include "store/files.h"
#include "store/records.h"
#include "store/farm_identity.h"
#include "ui/shared_window.h"

namespace app {
namespace {

// Runs one step of the initialisation; a failure inside it is passed over. What a reset could
// not write is found afterwards by the check that reports it (recordFilesNotReset,
// propositionsNotReset), which names every file not as installed.
void step(const std::function<void()>& f) {
  try {
    f();
  } catch (...) {
  }
}
void write(const std::function<store::WriteResult()>& f) {
  step([&] { (void)f(); });
}

// Creates the folder when missing and, when asked, deletes the files directly inside it.
// False when the folder cannot be created or reached: then nothing is deleted and nothing is
// to be written into it.
bool prepareFolder(std::string_view folder, bool empty) {
  bool ok = false;
  step([&] { ok = store::makeFolder(folder).ok(); });
  if (ok && empty) write([&] { return store::emptyFolder(folder); });
  return ok;
}

void list(const InstalledList& l) {
  write([&] { return store::writeList(l.path, l.items); });
}

void settings(const InstalledSettings& s) {
  write([&] { return writeInstalledSettings(s); });
}

// Each folder made anew with the files of the table, then the lists and settings files the
// program installs into it.
void resetFolders(const std::vector<store::ResetFolder>& folders) {
  for (const store::ResetFolder& f : folders) {
    if (!prepareFolder(f.path, f.emptied)) continue;
    for (const store::ResetFile& file : f.files) write([&] { return store::writeAsReset(file); });
    for (const InstalledList* l : installedListsIn(f.path)) list(*l);
    for (const InstalledSettings* s : installedSettingsIn(f.path)) settings(*s);
  }
}

}  // namespace

void ResetRecordFiles() {
  write([] {
    return store::writeValues(store::FarmIdentityFile,
                              std::vector<store::Value>(store::FarmIdentityValues, store::Value::empty()));
  });
  resetFolders(store::recordFolders());
}

// The list of building interventions gets no content: emptying its folder leaves it absent.
void ResetPropositions() {
  session::g_HerdFilter = 0;
  session::g_ShowExited = 0;
  resetFolders(store::propositionFolders());
}

void InitialiseDataTree() {
  ResetRecordFiles();
  ResetPropositions();
}

void DeliverManual() {
  const std::filesystem::path delivered = forms::rt().deliveredFolder() / ui::ManualFile;
  std::error_code ec;
  if (forms::rt().deliveredFolder().empty() || !std::filesystem::is_regular_file(delivered, ec) ||
      std::filesystem::exists(store::pathOf(ui::ManualFile), ec))
    return;
  std::ifstream in(delivered, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.bad() && !bytes.empty())
    (void)store::replaceFile(ui::ManualFile, bytes);  // a failure leaves the help's own message
}

FirstRun readFirstRunFlag() {
  // A missing or empty flag decides nothing: initialising on it would wipe the data of a farm
  // whose flag file was lost, so the program starts on the tree as it is.
  std::size_t found = 0;
  const auto values = store::readValues("Init.fic", 1, &found);
  if (found == 0 || base::trim(values[0].text).empty()) return FirstRun::Missing;
  return base::val(values[0].text) == 0 ? FirstRun::Initialise : FirstRun::Done;
}

bool writeFirstRunDone() { return store::replaceFile("Init.fic", "1\r\n").ok(); }

std::string readCaptionSuffix() {
  const auto v = store::readValues(store::FarmIdentityFile, store::FarmIdentityValues);
  auto t = [&](std::size_t i) { return base::trim(v[i - 1].text); };
  return " - " + t(1) + " - " + t(5) + " " + t(6) + " - " + "EDE : " + t(12);
}

}  // namespace app
