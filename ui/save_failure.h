#pragma once
// The one way a window tells the person that something was not saved.
#include <string>

#include "store/files.h"

namespace ui {

// Shows, in a critical message box, the file that could not be written (relative to the data
// folder) and the system's reason:
//   ENREGISTREMENT IMPOSSIBLE
//   Le fichier Propos/Animaux/Boucles.fic n'a pas été enregistré : un dossier porte ce nom.
// followed by `detail` when given (what the save did write before the failure, for instance).
// Does nothing for a write that went through. Returns whether the write went through, so that a
// save reads `if (!ui::Saved(store::writeList(...))) return;`.
bool Saved(const store::WriteResult& result, const std::string& detail = {});

// The message itself (lines joined by "\r"), for a window that words a question around it.
std::string NotSavedText(const store::WriteResult& result, const std::string& detail = {});

}  // namespace ui
