#include "ui/shared_window.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "forms/runtime.h"
#include "session/health.h"
#include "store/files.h"
#include "store/place.h"

namespace ui {

std::int32_t KeepOnTop(forms::Form& window) {
  window.setKeepOnTop(true);
  return 1;
}

void CloseWindowMenu(forms::Form& window) { window.Unload(); }

void CloseIfOpen(const char* name) {
  try {
    if (forms::Form* f = forms::rt().find(name)) f->Unload();
  } catch (const std::exception&) {
  }
}

bool InterventionEntryFree(std::string_view opening, const std::string& detail) {
  const forms::Runtime& run = forms::rt();
  const bool healthEntry = opening != "Sanitaire_Interventions" && run.isLoaded("Sanitaire_Interventions");
  const bool calvingOnItsWay = session::g_WithHealthIntervention == -1 &&
                               (run.isLoaded("Repro_Entrées") || run.isLoaded("Repro_Généalogie"));
  if (!healthEntry && !run.isLoaded("Repro_Interventions") && !calvingOnItsWay) return true;
  std::string text =
      "Une intervention sanitaire est déjà en cours de saisie.\r"
      "Enregistrez-la ou fermez sa fenêtre avant d'en commencer une autre.";
  if (!detail.empty()) text += "\r" + detail;
  forms::MsgBox(text, forms::mb::OKOnly + forms::mb::Exclamation, "Intervention sanitaire");
  return false;
}

namespace {

// The path as a person would type it: absolute, without "." or ".." steps (a folder reached
// through "shell/../share" is named "share").
std::filesystem::path TidyPath(const std::filesystem::path& p) {
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(p, ec);
  return (ec ? p : whole).lexically_normal();
}

}  // namespace

void HelpMenu() {
  std::error_code ec;
  const bool kept = std::filesystem::is_regular_file(store::pathOf(ManualFile), ec);
  // A data folder the start could not copy the manual into opens the program's own copy.
  const std::filesystem::path delivered = forms::rt().deliveredFolder() / ManualFile;
  if (!kept && (forms::rt().deliveredFolder().empty() || !std::filesystem::is_regular_file(delivered, ec))) {
    forms::MsgBox(store::Place(ManualFile).manualMissing(), forms::mb::OKOnly + forms::mb::Exclamation,
                  "Aide");
    return;
  }
  // The data folder's copy is said through store::Place, which alone writes its path into a
  // sentence; the viewer is handed the file itself.
  const std::string manual = TidyPath(kept ? store::pathOf(ManualFile) : delivered).string();
  // Said whether the viewer could not be asked or found only later that it could not open it.
  const auto notOpened = [kept, deliveredPath = kept ? std::string() : manual] {
    forms::MsgBox(kept ? store::Place(ManualFile).manualNotOpened()
                       : "Le manuel d'utilisation n'a pas pu être ouvert :\r" + deliveredPath,
                  forms::mb::OKOnly + forms::mb::Exclamation, "Aide");
  };
  if (!forms::rt().openDocument(manual, notOpened)) notOpened();
}

}  // namespace ui
