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
}  // namespace app
