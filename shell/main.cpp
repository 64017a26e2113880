// telmaro [DATAFOLDER]: the desktop program. The data folder (default: the current folder) is
// opened, the main window opens, and the program runs until it ends.
#include <QApplication>
#include <QTimer>
#include <cerrno>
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

  std::error_code ec;
  std::filesystem::path folder = std::filesystem::current_path(ec);
  const QStringList args = QApplication::arguments();
  if (args.size() > 1) folder = std::filesystem::path(args[1].toStdString());
  folder = std::filesystem::absolute(folder, ec);

  shell::Shell frontend(app::StartupForm);
  forms::rt().setFrontend(&frontend);
  // The data folder is reached through store/ alone (store::root, set by the start): the program
  // enters it, which shows that it is a folder open to it, then leaves it for the file system's
  // root, so that a path written relative to the working directory reaches no file of the data
  // folder around the saves' journal. A change that fails is said, and the program stops.
  const auto stop = [&](int error, bool leaving) {
    const std::string text = app::FolderNotOpenedText(folder, error, leaving);
    std::cerr << "telmaro: "
              << QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).toStdString()
              << '\n';
    frontend.input([&] { forms::MsgBox(text, forms::mb::OKOnly + forms::mb::Critical); });
    return 2;
  };
  if (!std::filesystem::is_directory(folder, ec))
    return stop(ec ? ec.value() : std::filesystem::exists(folder, ec) ? ENOTDIR : ENOENT, false);
  std::filesystem::current_path(folder, ec);
  if (ec) return stop(ec.value(), false);
  std::filesystem::current_path(folder.root_path(), ec);
  if (ec) return stop(ec.value(), true);

  // The files delivered with the program (the user manual) lie in share/telmaro beside the
  // folder of the program, installed (bin/telmaro) or built (shell/telmaro).
  forms::rt().setDeliveredFolder(
      (std::filesystem::path(QApplication::applicationDirPath().toStdString()) / ".." / "share" / "telmaro")
          .lexically_normal());

  bool opened = false;
  frontend.input([&] { opened = app::startProgram(folder); });
  if (!opened) return 1;  // open in another copy of the program, which the person was told
  if (forms::rt().ended()) return 0;
  return QApplication::exec();
}
