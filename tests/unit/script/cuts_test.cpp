#include "script/cuts.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "forms/forms.h"
#include "store/commit.h"
#include "store/files.h"

namespace fs = std::filesystem;

namespace script {
namespace {

using namespace forms;

// Each button saves two things: two whole files or two records of one file, outside a commit or
// through one; the last writes a single record.
class Enregistre : public Form {
 public:
  static constexpr const char* FormName = "Enregistre";
  ControlArray<CommandButton> Command1{*this, "Command1"};

  Enregistre() : Form(FormName) {
    for (int i = 0; i <= 4; ++i) Command1.add(i).onClick = [this, i] { save(i); };
  }

 private:
  static void save(int i) {
    store::SlotFile records("Fiches.fic", 8);
    switch (i) {
      case 0:
        (void)store::replaceFile("Animaux.fic", "vache\r\n");
        (void)store::replaceFile("Compteur.fic", "1\r\n");
        break;
      case 1: {
        store::Commit commit;
        if (!commit.replaceFile("Animaux.fic", "vache\r\n") || !commit.replaceFile("Compteur.fic", "1\r\n"))
          return;
        (void)commit.finish();
        break;
      }
      case 2:
        (void)records.write(1, "premiere");
        (void)records.write(2, "seconde");
        break;
      case 3: {
        store::Commit commit;
        if (!commit.write(records, 1, "premiere") || !commit.write(records, 2, "seconde")) return;
        (void)commit.finish();
        break;
      }
      default: (void)records.write(1, "seule"); break;
    }
  }
};

class CutTestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt().registerForm<Enregistre>();
    runner.starter = [](const fs::path&) { rt().start(Enregistre::FormName); };
    char templ[] = "/tmp/telmaro-cuts-test-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    tmp = templ;
    setenv("TMPDIR", tmp.c_str(), 1);
    store::setDiskSyncs(false);
  }
  void TearDown() override {
    store::setDiskSyncs(true);
    unsetenv("TMPDIR");
    fs::remove_all(tmp);
  }

  Runner runner;
  fs::path tmp;
};

// Two saves outside a commit are caught at the cut between them, with the line, the cut and the
// files; the same through a commit passes every cut, and the repair is cut too.
TEST_F(CutTestTest, CatchesTwoWritesOutsideACommitAndPassesThemThroughOne) {
  struct Case {
    int button;
    bool whole;
    std::vector<std::string> firstWritten, notYetWritten;  // at the first half-done cut
  };
  const Case cases[] = {
      {0, false, {"Animaux.fic"}, {"Compteur.fic"}},
      {1, true, {}, {}},
      {2, false, {"Fiches.fic"}, {"Fiches.fic"}},
      {3, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("button " + std::to_string(c.button));
    CutTest test(runner);
    const std::string click = "click Enregistre.Command1(" + std::to_string(c.button) + ")";
    const CutReport r = test.run("folder new\nstart\n" + click + "\n", tmp);
    ASSERT_TRUE(r.script.passed) << r.script.message;
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    EXPECT_TRUE(r.notReplayed.empty()) << r.notReplayed.front();
    ASSERT_EQ(r.actions.size(), 1u);
    const CutAction& a = r.actions.front();
    EXPECT_EQ(a.line, 3);
    EXPECT_EQ(a.action, click);
    EXPECT_GE(a.cuts, 2);
    EXPECT_EQ(r.passed(), c.whole);
    if (c.whole) {
      EXPECT_TRUE(a.halfDone.empty()) << reportText("t", r);
      EXPECT_GT(a.repairCuts, 0) << "the commit's journal was never taken back by a repair";
    } else {
      ASSERT_FALSE(a.halfDone.empty());
      EXPECT_EQ(a.halfDone.front().repairCut, 0);
      EXPECT_EQ(a.halfDone.front().differFromBefore, c.firstWritten);
      EXPECT_EQ(a.halfDone.front().differFromAfter, c.notYetWritten);
      const std::string text = reportText("t.journey", r);
      EXPECT_NE(text.find("HALF DONE t.journey:3: " + click), std::string::npos) << text;
      EXPECT_NE(text.find("FAIL t.journey"), std::string::npos) << text;
    }
  }
}

// An action that writes one step is not cut; the script goes on from the action played once, and
// a check that fails still fails the script at its line.
TEST_F(CutTestTest, LeavesSingleStepsAloneAndKeepsTheScriptsOwnChecks) {
  CutTest test(runner);
  CutReport r = test.run(
      "folder new\nstart\nclick Enregistre.Command1(4)\nexpect size Fiches.fic 8\n"
      "click Enregistre.Command1(0)\nexpect file Compteur.fic \"1\\r\\n\"\n",
      tmp);
  ASSERT_TRUE(r.script.passed) << r.script.message;
  ASSERT_EQ(r.actions.size(), 1u);
  EXPECT_EQ(r.actions.front().line, 5);

  r = test.run("folder new\nstart\nclick Enregistre.Command1(1)\nexpect file Compteur.fic \"2\\r\\n\"\n",
               tmp);
  EXPECT_FALSE(r.script.passed);
  EXPECT_EQ(r.script.line, 4);
  EXPECT_FALSE(r.passed());
}

}  // namespace
}  // namespace script
