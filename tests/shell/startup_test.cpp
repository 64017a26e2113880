// The program started on a fresh data folder opens its main window.
#include <QImage>

#include "app/program.h"
#include "support.h"

namespace {

using namespace shelltest;

TEST(ShellStartup, AFreshFolderOpensTheMainWindowWithTheProgramCaption) {
  TempFolder data("telmaro-shell-start");
  data.write("Init.fic", "0\r\n");
  const auto before = std::filesystem::current_path();

  shell::Shell shell(app::StartupForm);
  shell.onProgramEnded = [] {};
  forms::rt().setFrontend(&shell);
  BoxAnswerer answerer;  // whatever a first start asks, the default answer
  shell.input([&] { app::startProgram(data.path()); });

  shell::FormWindow* main = shell.windowOf(app::StartupForm);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->isVisible());
  EXPECT_TRUE(main->windowTitle().startsWith("Kelvane - TELMARO - Agenda"))
      << main->windowTitle().toStdString();
  EXPECT_TRUE(forms::rt().errors().empty())
      << (forms::rt().errors().empty() ? "" : forms::rt().errors().front());

  const QString png = QString(TELMARO_SHELL_OUTPUT_DIR) + "/telmaro-main-window.png";
  const QImage shot = main->grab().toImage();
  ASSERT_TRUE(shot.save(png));
  const QImage saved(png);
  EXPECT_EQ(saved.size(), main->size());
  EXPECT_GT(saved.width(), 300);

  shell.input([] { forms::rt().end(true); });
  EXPECT_TRUE(forms::rt().ended());
  forms::rt().setFrontend(nullptr);
  std::filesystem::current_path(before);
}

}  // namespace
