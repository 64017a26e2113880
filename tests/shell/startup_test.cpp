// The program started on a fresh data folder opens its main window, as a person sees it.
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

#include "app/program.h"
#include "shell/qt_bridge.h"
#include "support.h"

namespace {

using namespace shelltest;

TEST(ShellStartup, AFreshFolderOpensTheMainWindowWithItsCaptionPicturesAndYear) {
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

  // What a person sees of the main window: the exit door and the year arrows drawn (not
  // invisible hot spots), and the year between the arrows. The screenshot is kept beside the
  // tests for people to look at.
  const QImage shot = main->grab().toImage();
  ASSERT_TRUE(shot.save(QString(TELMARO_SHELL_OUTPUT_DIR) + "/telmaro-main-window.png"));
  forms::Form* agenda = forms::rt().find(app::StartupForm);
  ASSERT_NE(agenda, nullptr);
  for (const char* name : {"Image1", "Image2", "Image3"}) {
    SCOPED_TRACE(name);
    forms::Control* picture = agenda->findControl(name);
    ASSERT_NE(picture, nullptr);
    auto* label = qobject_cast<QLabel*>(main->viewOf(picture)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->pixmap().isNull());
    // In the screenshot, the picture's place holds colours other than the window's.
    const QRect place(label->mapTo(main, QPoint(0, 0)), label->size());
    const QColor ground = shell::toQColor(agenda->backColor());
    int drawn = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
      for (int x = place.left(); x <= place.right(); ++x)
        if (QColor(shot.pixel(x, y)) != ground) ++drawn;
    EXPECT_GT(drawn, place.width() * place.height() / 5);
  }
  auto* year = qobject_cast<QLineEdit*>(main->viewOf(agenda->findControl("Année"))->widget());
  ASSERT_NE(year, nullptr);
  EXPECT_EQ(year->text(), QString::number(QDate::currentDate().year()));

  shell.input([] { forms::rt().end(true); });
  EXPECT_TRUE(forms::rt().ended());
  forms::rt().setFrontend(nullptr);
  std::filesystem::current_path(before);
}

}  // namespace
