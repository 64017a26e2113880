// The shell's tests run with a Qt application on the offscreen platform, whose screen is made as
// large as a desktop monitor: every window is drawn whole, none needs scroll bars (how windows fit
// a small screen is the window-manager test's matter, tests/desk/).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>

#include "shell/shell.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QString config = shell::useDesktopSizedOffscreenScreen();
  QApplication app(argc, argv);
  if (!config.isEmpty()) QFile::remove(config);  // read by now
  shell::useProgramStyle();
  QApplication::setQuitOnLastWindowClosed(false);
  shell::speakFrench();  // as the program does
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
