#include "app/first_run.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "session/herd.h"
#include "app/installation.h"
#include "base/convert.h"
#include "forms/runtime.h"
#include "store/files.h"
#include "store/records.h"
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

void counter(std::string_view path) {
  write([&] { return store::writeCounter(path, 0); });
}

void list(std::string_view path) {
  write([&] { return store::writeList(path, installedList(path).items); });
}

void settings(const InstalledSettings& s) {
  write([&] { return writeInstalledSettings(s); });
}

}  // namespace

void ResetRecordFiles() {
  write([] {
    return store::writeValues("ExplAdmin.fic", std::vector<store::Value>(19, store::Value::empty()));
  });

  if (prepareFolder("Sanitaire", true))
    for (const char* c : {"Sanitaire/CourMedic.fic", "Sanitaire/CourProvOrdo.fic", "Sanitaire/CourOrdo.fic",
                          "Sanitaire/CourRepro.fic"})
      counter(c);

  if (prepareFolder("Identite", true)) {
    counter("Identite/CourIdentites.fic");
    write([] {
      return store::writeValues("Identite/CourAnimal.fic",
                                std::vector<store::Value>(5, store::Value::string("")));
    });
    write([] { return store::writeValues("Identite/IdentParamètres.fic", {store::Value::number(0)}); });
    for (const char* c : {"Identite/CourLots.fic", "Identite/CourMvtLots.fic", "Identite/CourAnimLots.fic",
                          "Identite/CourRotCultures.fic"})
      counter(c);
  }

  if (prepareFolder("Production", true))
    for (const char* c : {"Production/CourViande.fic", "Production/CourLait.fic", "Production/CourLacta.fic",
                          "Production/CourPerf.fic"})
      counter(c);

  if (prepareFolder("Agendas", true)) counter("Agendas/CourAgenda.fic");
}

void ResetPropositions() {
  session::g_HerdFilter = 0;
  session::g_ShowExited = 0;

  // Propos and Propos/Paramètres keep their other files.
  if (prepareFolder("Propos", false) && prepareFolder("Propos/Paramètres", false))
    for (const auto& s : installedDisplaySettings()) settings(s);

  if (prepareFolder("Propos/Admin", true)) {
    for (const char* c : {"Propos/Admin/PropTiersFournAnim.fic", "Propos/Admin/PropTiersCliAnim.fic",
                          "Propos/Admin/PropTiersSanit.fic", "Propos/Admin/PropTiersFournAlim.fic",
                          "Propos/Admin/PropTiersFournDiv.fic", "Propos/Admin/PropTiersAdmin.fic",
                          "Propos/Admin/PropTiersDiv.fic", "Propos/Admin/PropExplParcelles.fic",
                          "Propos/Admin/PropExplBat.fic"})
      counter(c);
    list("Propos/Admin/ExplInter.fic");
    list("Propos/Admin/Cultures.fic");
  }

  if (prepareFolder("Propos/Animaux", true)) {
    counter("Propos/Animaux/PropAnimReproMâles.fic");
    counter("Propos/Animaux/PropAnimReproFem.fic");
    for (const char* l :
         {"Propos/Animaux/Races.fic", "Propos/Animaux/Catégories.fic", "Propos/Animaux/Entrées.fic",
          "Propos/Animaux/Sorties.fic", "Propos/Animaux/Espèces.fic", "Propos/Animaux/Boucles.fic"})
      list(l);
    settings(installedMeatReferenceValues());
    list("Propos/Animaux/PerfViande.fic");
    list("Propos/Animaux/CroissViande.fic");
    settings(installedHerdReferenceValues());
    list("Propos/Animaux/PerfLait.fic");
  }

  // The list of building interventions gets no content: emptying the folder leaves it absent.
  if (prepareFolder("Propos/Sanitaire", true)) {
    counter("Propos/Sanitaire/PropSanitMedic.fic");
    for (const char* l : {"Propos/Sanitaire/Affections.fic", "Propos/Sanitaire/Prophylaxie.fic",
                          "Propos/Sanitaire/ModeAdministration.fic", "Propos/Sanitaire/Unités.fic",
                          "Propos/Sanitaire/UnitésPar.fic", "Propos/Sanitaire/Conditionnement.fic"})
      list(l);
  }

  if (prepareFolder("Propos/Agendas", true))
    for (const char* l :
         {"Propos/Agendas/Ident.fic", "Propos/Agendas/Mvts.fic", "Propos/Agendas/Sanitaire.fic",
          "Propos/Agendas/Divers.fic", "Propos/Agendas/Viande.fic", "Propos/Agendas/Lait.fic"})
      list(l);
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
  const auto v = store::readValues("ExplAdmin.fic", 19);
  auto t = [&](std::size_t i) { return base::trim(v[i - 1].text); };
  return " - " + t(1) + " - " + t(5) + " " + t(6) + " - " + "EDE : " + t(12);
}

}  // namespace app
