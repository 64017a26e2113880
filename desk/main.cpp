// telmaro-desk-journey: plays journey scripts through the program's real windows, on a desktop of
// its own (a virtual X screen with the openbox window manager). Exit code 77 when that desktop
// cannot be had (Xvfb or openbox missing).
#include <QApplication>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "desk/desk_driver.h"
#include "desk/x_desktop.h"
#include "forms/runtime.h"
#include "script/runner.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  desk::XDesktop desktop;
  std::string why;
  // The screen of a common laptop.
  if (!desktop.start(1366, 768, why)) {
    // Without the tools the journeys cannot be played so; a desktop that did not come up is a
    // failure, never a silent skip.
    std::cout << (desktop.toolMissing() ? "SKIPPED: " : "FAILED: ") << why << "\n";
    return desktop.toolMissing() ? 77 : 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  int code = 0;
  {
    QApplication app(argc, argv);
    shell::useProgramStyle();
    QApplication::setQuitOnLastWindowClosed(false);  // the run time decides when the program ends
    shell::speakFrench();
    // The files delivered with the program lie in share/telmaro beside the runner, as the build
    // makes them.
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) forms::rt().setDeliveredFolder(self.parent_path() / "share" / "telmaro");
    desk::DeskDriver driver;
    const std::vector<std::string> args(argv + 1, argv + argc);
    code = script::runMain(args, std::cout, std::cerr, &driver);
  }
  return code;
}
