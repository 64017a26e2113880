// "Aide" on a desktop whose opener is missing, fails or opens the manual: the program says when
// the manual could not be shown, with its path, and says nothing when it was.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <filesystem>
#include <fstream>

#include "program_windows.h"

namespace {

using namespace shelltest;
namespace fs = std::filesystem;

struct OpenerCase {
  const char* name;
  const char* script;  // the fake xdg-open; nullptr: none on the PATH
  bool said;           // the program's message is shown
};

class HelpOpener : public ProgramWindows, public ::testing::WithParamInterface<OpenerCase> {
 protected:
  TempFolder bin{"telmaro-shell-opener"};
  QByteArray path = qgetenv("PATH");

  void SetUp() override {
    data.write("Aide_générale.pdf", "%PDF-1.4\n");
    ProgramWindows::SetUp();
  }
  void TearDown() override {
    qputenv("PATH", path);
    ProgramWindows::TearDown();
  }
  // Keeps the event loop running until `done` or a few seconds have passed.
  static void waitFor(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
};

TEST_P(HelpOpener, AideSaysWhenTheManualCannotBeShown) {
  const OpenerCase& c = GetParam();
  const fs::path asked = bin.path() / "asked";
  if (c.script) {
    const fs::path opener = bin.path() / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" > '" << asked.string() << "'\n" << c.script << "\n";
    fs::permissions(opener, fs::perms::owner_all);
    qputenv("PATH", QByteArray::fromStdString(bin.path().string()) + ":" + path);
  } else {
    qputenv("PATH", QByteArray::fromStdString(bin.path().string()));
  }

  shell.input([] { forms::rt().event([] { forms::rt().form("Identification").Show(); }); });
  forms::Form* register_ = forms::rt().find("Identification");
  ASSERT_NE(register_, nullptr);
  forms::MenuItem* aide = register_->findMenu("MenuAide");
  ASSERT_NE(aide, nullptr);
  EXPECT_EQ(aide->caption(), "Aide");
  const std::size_t shown = answerer.seen().size();
  shell.input([aide] { forms::rt().click(*aide); });

  const QString manual = QString::fromStdString((data.path() / "Aide_générale.pdf").string());
  const auto saidIt = [&] {
    for (std::size_t k = shown; k < answerer.seen().size(); ++k)
      if (answerer.seen()[k].text.startsWith("Le manuel d'utilisation n'a pas pu être ouvert")) return true;
    return false;
  };
  if (c.said) {
    waitFor(saidIt);
    ASSERT_TRUE(saidIt());
    EXPECT_TRUE(answerer.seen().back().text.contains(manual)) << answerer.seen().back().text.toStdString();
    EXPECT_EQ(answerer.seen().back().title, "Aide");
  } else {
    // The opener ran on the manual and ended well: let its end reach the shell, then nothing.
    waitFor([&] { return fs::exists(asked); });
    waitFor([] { return false; }, 500);
    EXPECT_FALSE(saidIt());
    EXPECT_EQ(answerer.seen().size(), shown);
  }
  if (c.script) {
    ASSERT_TRUE(fs::exists(asked));
    std::ifstream in(asked);
    std::string argument;
    std::getline(in, argument);
    EXPECT_EQ(QString::fromStdString(argument), manual);
  }
  EXPECT_TRUE(forms::rt().errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Openers, HelpOpener,
                         ::testing::Values(OpenerCase{"Missing", nullptr, true},
                                           OpenerCase{"FailsAfterItStarted", "exit 3", true},
                                           OpenerCase{"OpensTheManual", "exit 0", false}),
                         [](const ::testing::TestParamInfo<OpenerCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
