/*
 * Lets list windows and the windows that open them signal each other through one shared string,
 * session::g_PropListToReload. It is empty, holds the name of the list awaited, or holds
 * PropositionsMode; the functions here set, compare or clear it. Being a single string, it
 * remembers only the latest request. Two further helpers read the configured length of a national
 * number and check a box against it.
 */
#include "ui/pick_list.h"

#include "session/propositions.h"
#include "forms/runtime.h"
#include "base/codepage.h"
#include "store/files.h"
#include "ui/focus_colours.h"
#include "ui/list_editor.h"

namespace ui {

const std::vector<std::string>& AnimalListSet() {
  static const std::vector<std::string> set = {
      "PropAnimCateg",      "PropAnimEntrées",  "PropAnimEspèces", "PropAnimLots",   "PropAnimRaces",
      "PropAnimReproMâles", "PropAnimReproFem", "PropAnimSorties", "PropAnimViande", "PropAnimLait"};
  return set;
}

// Names are compared exactly; one that is not in the set leaves all ten.
std::vector<std::string> AnimalListSetWithout(const std::string& window) {
  std::vector<std::string> out;
  for (const auto& w : AnimalListSet())
    if (w != window) out.push_back(w);
  return out;
}

std::vector<std::string> AnimalListSetWithEarTags() {
  std::vector<std::string> out;
  for (const auto& w : AnimalListSet()) {
    if (w == "PropAnimViande") out.push_back("PropAnimBoucles");
    out.push_back(w);
  }
  return out;
}

void OpenForPick(const std::string& listWindow) { OpenForPick(listWindow, listWindow); }

void OpenForPick(const std::string& listWindow, const std::string& pendingName) {
  // Recorded before Show, so the list window can already read it through PendingPick while it
  // loads.
  session::g_PropListToReload = pendingName;
  forms::rt().form(listWindow).Show();
}

forms::Form& OpenListWindow(const std::string& listWindow) {
  forms::Form& window = forms::rt().form(listWindow);
  window.Show();
  return window;
}

// The name is left in place on closing: the caller still needs it to learn, through ReloadPending,
// that its list has changed.
bool CloseAfterSave(forms::Form& self) {
  if (session::g_PropListToReload != self.name()) return false;
  self.Unload();
  return true;
}

bool ReloadPending(const std::string& listWindow) { return session::g_PropListToReload == listWindow; }

void ReloadDone() { session::g_PropListToReload.clear(); }

const std::string& PendingPick() { return session::g_PropListToReload; }

void OpenPropositions() { session::g_PropListToReload = PropositionsMode; }

void ClosePropositions() { session::g_PropListToReload.clear(); }

bool PropositionsOpen() { return session::g_PropListToReload == PropositionsMode; }

// Clearing PropositionsMode here would stop RestoreOnClose from working while that window is still
// open.
void ForgetPendingPick() {
  if (!PropositionsOpen()) session::g_PropListToReload.clear();
}

void RestoreOnClose(const std::vector<std::string>& set, const std::string& closing) {
  if (!PropositionsOpen()) return;
  // The missing lists of the windows loaded now are one save.
  ListsSavedTogether lists(store::SaveWords("la création des listes manquantes des propositions"));
  for (const auto& name : set) {
    // Showing this one would bring back the very window being closed.
    if (name == closing) continue;
    // A window being closed elsewhere meanwhile, or one that fails to open, is left alone: this
    // step never stops the close.
    try {
      forms::rt().form(name).Show();
    } catch (const forms::RunTimeError&) {
    }
  }
  lists.finish();
}

int NationalNoDigits() {
  const auto values = store::readValues("Propos/Paramètres/Affichages.fic", 9);
  const double n = values[1].asNumber();
  // Written as a negation so that NaN is refused as well. Anything outside 0 to 255 gives 0, and a
  // fraction is cut: 10.9 gives 10.
  if (!(n >= 0) || n > 255) return 0;
  return static_cast<int>(n);
}

void NationalNumberCheck(forms::TextBox& box, int configuredLength) {
  // Counts characters, not bytes, so an accented letter counts once whatever its encoding.
  if (static_cast<int>(base::charCount(box.text())) != configuredLength) {
    forms::MsgBox("NUMERO NATIONAL D'IDENTIFICATION - Nombre incorrect", forms::mb::Critical);
    return;
  }
  FocusColoursOut(box);
}

}  // namespace ui
