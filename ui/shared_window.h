#pragma once
// Three small behaviours many windows carry: staying on top, the "Fermer" item and the manual.
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {
class Form;
}

namespace ui {

// Puts a secondary window above every other window, at its own place and size; run first in the
// window's Form_Load. Non-zero on success.
std::int32_t KeepOnTop(forms::Form& window);

// "Fermer": unloads the window that holds the item, without a question and without saving.
void CloseWindowMenu(forms::Form& window);

// Closes the window named `name` when it is open; errors of its closing are ignored.
void CloseIfOpen(const char* name);

// The prescription lines of a new intervention wait in one provisional file, which each
// intervention entry empties when it opens: one entry at a time is typed. Whether the entry window
// `opening` ("Sanitaire_Interventions", "Repro_Interventions") may open now: false, said in a
// message followed by `detail`, while another entry is being typed (the health register's, the
// reproduction register's, or a calving saved with its intervention still on its way to it).
bool InterventionEntryFree(std::string_view opening, const std::string& detail = {});

// The file of the user manual, in the data folder.
inline constexpr const char* ManualFile = "Aide_générale.pdf";

// "[Manuel d'utilisation]" and "Aide": opens the manual in the system's document viewer,
// without waiting for it: the data folder's copy, else the program's own (a data folder the start
// could not copy it into). No copy at all, or a viewer that cannot be started or that fails to
// open it (told later by the front end), is said plainly in a message box with the manual's path.
void HelpMenu();

}  // namespace ui
