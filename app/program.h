#pragma once
// Starting and ending the program, shared by the desktop shell and the journey runner.
#include <filesystem>
#include <string>

namespace app {
inline constexpr const char* StartupForm = "Agenda";
inline constexpr const char* Version = "1.14";
// Makes `dataFolder` the data root, resets the shared values and starts the run time on the main
// window (its Form_Load runs the start sequence). A folder already open in another copy of the
// program is not opened a second time: the person is told so, with what to do (AlreadyOpenAdvice),
// and false returned. A folder whose file system takes no lock is opened after saying so.
bool startProgram(const std::filesystem::path& dataFolder);
inline constexpr const char* AlreadyOpenAdvice =
    "Travaillez dans la fenêtre du logiciel déjà ouverte, ou fermez-la (ou attendez qu'elle se ferme), "
    "puis ouvrez le logiciel à nouveau.";
// The message the program stops with when the data folder it is given (or the current folder)
// cannot be entered at start (`error`: ENOENT, ENOTDIR or the system's reason), or, `leaving`, when
// the program cannot leave it for the file system's root:
//   DOSSIER DE DONNÉES INACCESSIBLE
//   Le logiciel ne peut pas ouvrir le dossier de données /home/paul/TELMARO : le dossier n'existe pas.
//   Vérifiez le chemin du dossier de données donné au logiciel (et que votre compte peut l'ouvrir),
//   puis ouvrez le logiciel à nouveau.
std::string FolderNotOpenedText(const std::filesystem::path& dataFolder, int error, bool leaving);
// What the start does with the data folder before any window reads it: the temporaries of a
// replace a kill or a power cut interrupted are removed, the save a power cut stopped is taken
// back whole (or the person told why it was not), and a lot save or a creation of an animal
// stopped half-way is finished as it finishes them.
void repairStoppedSaves();
}  // namespace app
