#pragma once
// Starting and ending the program, shared by the desktop shell and the journey runner.
#include <filesystem>

namespace app {
inline constexpr const char* StartupForm = "Agenda";
inline constexpr const char* Version = "1.14";
// Makes `dataFolder` the data root, resets the shared values and starts the run time on the main
// window (its Form_Load runs the start sequence).
void startProgram(const std::filesystem::path& dataFolder);
}  // namespace app
