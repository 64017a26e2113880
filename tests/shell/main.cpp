// The shell's tests run with a Qt application on the offscreen platform, whose screen is made as
// large as a desktop monitor: every window is drawn whole, none needs scroll bars (how windows fit
// a small screen is the window-manager test's matter, tests/desk/).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "shell/shell.h"

#include <unistd.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QString config;
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
    config = QDir::temp().filePath(
        QString("telmaro-shell-screen-%1.json").arg(QString::number(qint64(::getpid()))));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
      file.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1200,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  }
  QApplication app(argc, argv);
  if (!config.isEmpty()) QFile::remove(config);  // read by now
  QApplication::setStyle("Fusion");
  QApplication::setQuitOnLastWindowClosed(false);
  shell::speakFrench();  // as the program does
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
