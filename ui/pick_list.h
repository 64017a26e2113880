#pragma once
// PickListProtocol: a "+" beside a pick list opens the window that edits the list. The caller
// writes that window's name into g_PropListToReload and shows it; the list window, once it has
// saved a new item, closes itself when the name is its own; the caller, the next time it becomes
// active, finds the name, reloads that pick list from the list's file and empties the name.
// While the animal Propositions window is open the text holds "PropAnim": no list window closes
// itself, and an animal list window that closes makes the others visible again.
//
// NationalNumberCheck: a national-number box must hold exactly the configured number of
// characters when the user leaves it.
#include <string>
#include <vector>

namespace forms {
class Form;
class TextBox;
}  // namespace forms

namespace ui {

// The text g_PropListToReload holds while the animal Propositions window is open.
inline constexpr const char* PropositionsMode = "PropAnim";

// The ten animal list windows, in the order they are made visible again ("Set A").
const std::vector<std::string>& AnimalListSet();
// Set A without one window (the lot window and the male catalogue restore the others only).
std::vector<std::string> AnimalListSetWithout(const std::string& window);
// Set A with the ear-tag window between the exit causes and the meat window.
std::vector<std::string> AnimalListSetWithEarTags();

// Open for pick: records the list window's name, then shows that window modeless (loaded first
// when it is not).
void OpenForPick(const std::string& listWindow);
// The same, recording `pendingName` instead: a name that tells a list window holding several
// lists which of them is wanted (the caller then waits for that name).
void OpenForPick(const std::string& listWindow, const std::string& pendingName);
// Open without pick: shows the list window modeless and records nothing, so that it stays open
// after its saves; the caller reads the list again on its own (when it is active again, or when
// the list window closes). Returns the window shown.
forms::Form& OpenListWindow(const std::string& listWindow);

// Close after save, at the end of a list window's save of a new item: unloads `self` when the
// pending name is its own class name (exact comparison). True when it closed.
bool CloseAfterSave(forms::Form& self);

// Reload on activation: true when `listWindow` is the pending name. The caller then reloads its
// pick list from the file and calls ReloadDone(), which empties the name.
bool ReloadPending(const std::string& listWindow);
void ReloadDone();
// The pending name itself, for a list window holding several lists (empty when none is pending).
const std::string& PendingPick();

// The animal Propositions window opens (the pending name becomes PropositionsMode) and closes (the
// name is emptied, so that the list windows closing then do not bring one another back).
void OpenPropositions();
void ClosePropositions();
bool PropositionsOpen();
// A window that opened list windows closes: the pending name is emptied, unless the Propositions
// window is open.
void ForgetPendingPick();

// Restore on close: when the Propositions window is open, makes each window of `set` visible,
// in order, loading those that are not loaded. `closing` (the window that is closing) is
// skipped: it closes all the same.
void RestoreOnClose(const std::vector<std::string>& set, const std::string& closing);

// The configured length of a national number: value 2 of Propos/Paramètres/Affichages.fic.
int NationalNoDigits();

// When `box` is left: a text whose length (blanks included, in characters) differs from
// `configuredLength` gets "NUMERO NATIONAL D'IDENTIFICATION - Nombre incorrect" (error icon,
// OK, no title of its own) and keeps its focused colours; otherwise the box gets the colours of
// a box without the focus. The text is never changed and the focus goes where the user sent it.
void NationalNumberCheck(forms::TextBox& box, int configuredLength);

}  // namespace ui
