#include "script/cuts.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "forms/forms.h"
#include "forms/runtime.h"
#include "store/commit.h"
#include "store/files.h"
#include "tests/unit/support/raw_slots.h"

namespace fs = std::filesystem;

namespace script {
namespace {

using namespace forms;

// Each button saves two things: two whole files or two records of one file, outside a commit or
// through one; the fifth writes a single record; the sixth writes a file and copies it onto the key
// "cle" of the data folder, as a backup does; the last makes folders around the store, then
// writes a file in the last and one at the root through the commit.
class Enregistre : public Form {
 public:
  static constexpr const char* FormName = "Enregistre";
  ControlArray<CommandButton> Command1{*this, "Command1"};

  Enregistre() : Form(FormName) {
    for (int i = 0; i <= 6; ++i) Command1.add(i).onClick = [i] { save(i); };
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
        store::Commit commit(store::SaveWords("un essai"));
        if (!commit.replaceFile("Animaux.fic", "vache\r\n") || !commit.replaceFile("Compteur.fic", "1\r\n"))
          return;
        (void)commit.finish();
        break;
      }
      case 2:
        (void)store::RawSlots::write(records, 1, "premiere");
        (void)store::RawSlots::write(records, 2, "seconde");
        break;
      case 3: {
        store::Commit commit(store::SaveWords("un essai"));
        if (!commit.write(records, 1, "premiere") || !commit.write(records, 2, "seconde")) return;
        (void)commit.finish();
        break;
      }
      case 4: (void)store::RawSlots::write(records, 1, "seule"); break;
      case 6: {
        fs::create_directories(store::pathOf("Propos/Animaux"));  // around the store: never synced
        store::Commit commit(store::SaveWords("un essai"));
        if (!commit.replaceFile("Propos/Animaux/Races.fic", "Salers\r\n") ||
            !commit.replaceFile("Init.fic", "1\r\n"))
          return;
        (void)commit.finish();
        break;
      }
      default:
        (void)store::replaceFile("Animaux.fic", "vache\r\n");
        int unconfirmed = 0;
        (void)store::copyFileWhole(store::pathOf("Animaux.fic"), store::pathOf("cle/Animaux.fic"),
                                   unconfirmed);
        break;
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

// A save whose every step is whole on a disk that keeps them in order, but that makes its folders
// without syncing the folder that names them: the disk that loses what was not synced loses the
// folders, and the file written in them, under the commit's written root file.
TEST_F(CutTestTest, CatchesAFolderNeverSyncedOnTheDiskThatLosesWhatWasNotSynced) {
  CutTest test(runner);
  const CutReport r = test.run("folder new\nstart\nclick Enregistre.Command1(6)\n", tmp);
  ASSERT_TRUE(r.script.passed) << r.script.message;
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  ASSERT_EQ(r.actions.size(), 1u);
  const CutAction& a = r.actions.front();
  EXPECT_FALSE(r.passed());
  ASSERT_FALSE(a.halfDone.empty());
  for (const HalfDone& h : a.halfDone) {
    EXPECT_NE(h.model, store::CutModel::Ordered) << "cut " << h.cut;
    EXPECT_EQ(h.differFromBefore, std::vector<std::string>{"Init.fic"});
    EXPECT_EQ(h.differFromAfter, std::vector<std::string>{"Propos/Animaux/Races.fic"});
  }
  const std::string text = reportText("t.journey", r);
  EXPECT_NE(text.find("(what was not synced lost): unlike before: Init.fic; unlike after: "
                      "Propos/Animaux/Races.fic"),
            std::string::npos)
      << text;
}

// A start cut half-way is followed by the start played again on what the cut left, as the next
// start of the program: a first run whose flag is written last is done again whole; one whose flag
// is written first is never finished, and the files it leaves missing are named.
TEST_F(CutTestTest, RestartsACutStartAsTheProgramStarts) {
  struct Case {
    bool flagFirst;
    std::vector<std::string> missingAfterFirstCut;  // unlike after, at the first half-done cut
  };
  const Case cases[] = {{false, {}}, {true, {"Agendas.fic", "Lots.fic"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flagFirst ? "flag first" : "flag last");
    runner.starter = [&c](const fs::path&) {
      if (store::readFile("Init.fic") == "0\r\n") {
        if (c.flagFirst) (void)store::replaceFile("Init.fic", "1\r\n");
        (void)store::replaceFile("Agendas.fic", "0\r\n");
        (void)store::replaceFile("Lots.fic", "0\r\n");
        if (!c.flagFirst) (void)store::replaceFile("Init.fic", "1\r\n");
      }
      rt().start(Enregistre::FormName);
    };
    CutTest test(runner);
    const CutReport r = test.run("folder new\nstart\nend\nstart\n", tmp);
    ASSERT_TRUE(r.script.passed) << r.script.message;
    EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_EQ(r.actions.size(), 1u) << "only the first start writes";
    const CutAction& a = r.actions.front();
    EXPECT_EQ(a.name, "start");
    EXPECT_GE(a.cuts, 3);
    EXPECT_EQ(r.passed(), !c.flagFirst) << reportText("t", r);
    if (c.flagFirst) {
      ASSERT_FALSE(a.halfDone.empty());
      EXPECT_EQ(a.halfDone.front().cut, 2);  // the flag's rename
      EXPECT_EQ(a.halfDone.front().differFromBefore, std::vector<std::string>{"Init.fic"});
      EXPECT_EQ(a.halfDone.front().differFromAfter, c.missingAfterFirstCut);
    }
  }
}

// The key a script offers as a drive holds a copy of the data, not the data: a backup cut before
// its copy is whole. The same folder not offered as a drive is data like any other.
TEST_F(CutTestTest, LeavesTheOfferedDriveOutOfTheData) {
  for (const bool offered : {true, false}) {
    SCOPED_TRACE(offered ? "offered as a drive" : "not offered");
    CutTest test(runner);
    const CutReport r =
        test.run(std::string("folder new\nfile cle/vide \"\"\n") + (offered ? "drive \"e:\" cle\n" : "") +
                     "start\nclick Enregistre.Command1(5)\n",
                 tmp);
    ASSERT_TRUE(r.script.passed) << r.script.message;
    ASSERT_EQ(r.actions.size(), 1u);
    EXPECT_EQ(r.passed(), offered) << reportText("t", r);
    if (!offered) {
      ASSERT_FALSE(r.actions.front().halfDone.empty());
      EXPECT_EQ(r.actions.front().halfDone.front().differFromAfter,
                std::vector<std::string>{"cle/Animaux.fic"});
    }
  }
}

// A listed save found half done is pending and passes; one not listed fails beside it; a listed
// save whole on every cut is named for the list to lose it.
TEST_F(CutTestTest, HoldsHalfDoneSavesToTheListOfPendingOnes) {
  std::string error;
  const std::optional<PendingSaves> list = PendingSaves::parse(
      "# saves not yet whole\n\nclick Enregistre.Command1(0)  # the animal without its counter\n"
      "click Enregistre.Command1(1) # whole since it commits\nEnregistre popup \"Effacer # tout\" # an item\n",
      "pending.txt", error);
  ASSERT_TRUE(list) << error;
  ASSERT_EQ(list->entries.size(), 3u);
  EXPECT_EQ(list->entries[0].line, 3);
  EXPECT_EQ(list->entries[0].note, "the animal without its counter");
  EXPECT_EQ(list->entries[2].name, "Enregistre popup \"Effacer # tout\"");

  struct Case {
    std::string buttons;
    bool passes;
    const char* printed;  // in the report
    std::vector<int> nowWholeLines;
  };
  const Case cases[] = {
      {"0", true, "pending t:3: click Enregistre.Command1(0)", {}},
      {"1", true, "ok t", {4}},
      {"02", false, "HALF DONE t:4: click Enregistre.Command1(2)", {}},
      {"01", true, "pending t:3:", {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("buttons " + c.buttons);
    CutTest test(runner);
    test.setPending(&*list);
    std::string script = "folder new\nstart\n";
    for (char b : c.buttons) script += std::string("click Enregistre.Command1(") + b + ")\n";
    std::vector<CutReport> reports{test.run(script, tmp)};
    const CutReport& r = reports.front();
    ASSERT_TRUE(r.script.passed) << r.script.message;
    EXPECT_EQ(r.passed(), c.passes);
    const std::string text = reportText("t", r);
    EXPECT_NE(text.find(c.printed), std::string::npos) << text;
    std::vector<int> lines;
    for (const PendingSaves::Entry* e : nowWhole(*list, reports)) lines.push_back(e->line);
    EXPECT_EQ(lines, c.nowWholeLines);
  }

  EXPECT_FALSE(PendingSaves::parse("start # a\nstart # b\n", "pending.txt", error));
  EXPECT_EQ(error, "pending.txt:2: start is listed twice (first at line 1)");
  EXPECT_FALSE(PendingSaves::read(tmp / "absent.txt", error));
  EXPECT_NE(error.find("absent.txt"), std::string::npos);
}

}  // namespace
}  // namespace script
