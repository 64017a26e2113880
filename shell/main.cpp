// telmaro [DATAFOLDER]: the desktop program. The data folder (default: the current folder) is
// opened, the main window opens, and the program runs until it ends.
#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <iostream>

#include "app/program.h"
#include "forms/runtime.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("TELMARO");
  shell::useProgramStyle();
  QApplication::setQuitOnLastWindowClosed(false);  // the run time decides when the program ends
  if (!shell::speakFrench())
    std::cerr << "telmaro: Qt's French translations are missing (qt6-translations-l10n)\n";

  std::filesystem::path folder = std::filesystem::current_path();
  const QStringList args = QApplication::arguments();
  if (args.size() > 1) folder = std::filesystem::path(args[1].toStdString());
  std::error_code ec;
  folder = std::filesystem::absolute(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) {
    std::cerr << "telmaro: " << folder.string() << " is not a folder\n";
    return 2;
  }
  std::filesystem::current_path(folder, ec);
  if (ec) {
    std::cerr << "telmaro: cannot open " << folder.string() << ": " << ec.message() << '\n';
    return 2;
  }
  // The data folder is reached through store/ alone (store::root, set by the start): the working
  // directory leaves it for the file system's root, so that a path written relative to it reaches
  // no file of the data folder around the saves' journal.
  std::filesystem::current_path(folder.root_path(), ec);

  // The files delivered with the program (the user manual) lie in share/telmaro beside the
  // folder of the program, installed (bin/telmaro) or built (shell/telmaro).
  forms::rt().setDeliveredFolder(
      (std::filesystem::path(QApplication::applicationDirPath().toStdString()) / ".." / "share" / "telmaro")
          .lexically_normal());

  shell::Shell frontend(app::StartupForm);
  forms::rt().setFrontend(&frontend);
  bool opened = false;
  frontend.input([&] { opened = app::startProgram(folder); });
  if (!opened) return 1;  // open in another copy of the program, which the person was told
  if (forms::rt().ended()) return 0;
  return QApplication::exec();
}
