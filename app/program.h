#pragma once
// Starting and ending the program, shared by the desktop shell and the journey runner.
#include <filesystem>

namespace app {
inline constexpr const char* StartupForm = "Agenda";
inline constexpr const char* Version = "1.14";
// Makes `dataFolder` the data root, resets the shared values and starts the run time on the main
// window (its Form_Load runs the start sequence). A folder already open in another copy of the
// program is not opened a second time: the person is told so, and false returned. A folder whose
// file system takes no lock is opened after saying so.
bool startProgram(const std::filesystem::path& dataFolder);
// What the start does with the data folder before any window reads it: the temporaries of a
// replace a kill or a power cut interrupted are removed, the save a power cut stopped is taken
// back whole (or the person told why it was not), and a lot save or a creation of an animal
// stopped half-way is finished as it finishes them.
void repairStoppedSaves();
}  // namespace app
