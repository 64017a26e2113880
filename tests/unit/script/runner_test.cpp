/*
 * Runs journey scripts against small test windows and checks the outcome: passed or not, the
 * failing line, the message and the data folders kept. A script's commands reach the controls by
 * name, their handlers leave visible traces such as a caption or a file, and later script lines
 * check those traces. The windows live in the runtime returned by rt(), which the tests share, so
 * the fixture registers the forms and gives each test its own temporary folder. Further tests
 * replace the driver, parse the JSON dump and call the command line entry point.
 */
#include "script/runner.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "forms/forms.h"
#include "script/dump.h"
#include "base/codepage.h"
#include "store/files.h"

namespace fs = std::filesystem;

namespace script {
namespace {

using namespace forms;

// A small window with one control of each kind the runner drives.
class Saisie : public Form {
 public:
  static constexpr const char* FormName = "Saisie_Entrées";
  TextBox& Text1 = add<TextBox>("Text1");
  Label& Label1 = add<Label>("Label1");
  // A control array starts without elements; the constructor adds the indexes it wants, and a
  // script that names another index gets an error.
  ControlArray<Label> Libellé{*this, "Libellé"};
  CheckBox& Check1 = add<CheckBox>("Check1");
  ComboBox& Combo1 = add<ComboBox>("Combo1");
  FlexGrid& Grid1 = add<FlexGrid>("Grid1");
  Timer& Timer1 = add<Timer>("Timer1");
  MonthView& Calendrier = add<MonthView>("Calendrier");
  ControlArray<CommandButton> Command1{*this, "Command1"};
  CommandButton& Cache = add<CommandButton>("Cache");
  int ticks = 0;

  Saisie() : Form(FormName) {
    // Indexes 0 to 6 exist, so Command1(7) is the first one missing. Each handler captures its own
    // copy of i, because the loop variable is gone by the time a click arrives.
    for (int i = 0; i <= 6; ++i) Command1.add(i).onClick = [this, i] { Command1_Click(i); };
    Command1(5).setEnabled(false);
    // Index 2 is the only element, which lets the failure table use Libellé(1) as a name that does
    // not exist.
    Libellé.add(2).setCaption("Né le");
    Cache.setVisible(false);
    Combo1.addItem("Laitier");
    Combo1.addItem("Allaitant");
    Combo1.onClick = [this] { Label1.setCaption("choix " + Combo1.text()); };
    Grid1.setRows(3);
    Grid1.setCols(3);
    // Row 0 holds the column titles. Only column 1 gets one, so looking up the title "" matches
    // columns 0 and 2 and must be refused as ambiguous.
    Grid1.setTextMatrix(0, 1, "Numéro");
    Grid1.setTextMatrix(1, 1, "FR 1234");
    Grid1.setCellBack(1, 1, RGB(255, 255, 192));
    // menuGrille is still null when this handler is installed. That works because the lambda reads
    // the member when the mouse event arrives, after the constructor has assigned it.
    Grid1.onMouseDown = [this](int button, int, double, double) {
      if (button == RightButton) PopupMenu(*menuGrille);
    };
    Grid1.onDblClick = [this] {
      Label1.setCaption("double " + std::to_string(Grid1.row()) + "," + std::to_string(Grid1.col()));
    };
    Text1.onKeyDown = [this](int& key, int) {
      if (key == key::Return) Label1.setCaption("entrée");
    };
    Calendrier.onDateClick = [this](const base::Date& d) { Label1.setCaption(base::formatDate(d)); };
    Timer1.interval = 1000;
    // The counter is raised before it is shown, so three ticks leave "tic 3" in the label.
    Timer1.onTimer = [this] { Label1.setCaption("tic " + std::to_string(++ticks)); };

    MenuItem& fichier = addMenu("MenuFichier", "&Fichier");
    fichier.add("MenuOuvrir", "Ouvrir").setEnabled(false);
    fichier.add("MenuFermer", "Fermer").onClick = [this] { Unload(); };
    menuGrille = &addMenu("MenuGrille", "Grille");
    // This menu serves only as the grid's pop-up. Its four entries cover the cases that matter
    // there: a script sees "Copier", the separator and the disabled "Supprimer", but not the
    // hidden "Coller".
    menuGrille->setVisible(false);
    menuGrille->add("MenuCopier", "Copier").onClick = [this] { Label1.setCaption("copié"); };
    menuGrille->add("", "-");
    menuGrille->add("MenuSupprimer", "Supprimer").setEnabled(false);
    menuGrille->add("MenuColler", "Coller").setVisible(false);
  }

  void Form_Load() override {
    setCaption("Saisie - TELMARO");
    // Lets a script make loading fail: it writes Panne.fic into the data folder with the file
    // command and then starts the program.
    if (store::fileExists("Panne.fic")) throw RunTimeError("Fichier endommagé");
  }

  // Each index gives the scripts one kind of effect to check: a message box, a written file, a
  // run-time error, beeps or printing. Index 5 has no case because that button is disabled.
  void Command1_Click(int i) {
    switch (i) {
      case 0: {
        // The second button of a Yes/No box is No, so a box that gets no queued answer ends with
        // "non" in the label.
        int r = MsgBox("Enregistrer la fiche ?\rOui ou non", mb::YesNo | mb::Question | mb::DefaultButton2,
                       "Entrées");
        Label1.setCaption(r == mb::Yes ? "oui" : "non");
        break;
      }
      case 1: {
        // A record: a name of 12 characters, an int16 and an int32, little-endian.
        EXPECT_TRUE(store::makeFolder("Données"));
        // Conversion has to come before the resize. In the code page the name is 11 bytes and gets
        // one blank; in UTF-8 it is 13 bytes and resizing to 12 would cut it.
        std::string rec = base::toCp1252("Éleveur Zoé");
        rec.resize(12, ' ');
        // 2C 01 is 0x012C, or 300, and FE FF FF FF is -2. The record is then 12 + 2 + 4 = 18
        // bytes, with the numbers at offsets 12 and 14, as the file checks expect.
        rec += std::string("\x2C\x01", 2) + std::string("\xFE\xFF\xFF\xFF", 4);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the next script line reads it.
        std::ofstream(store::pathOf("Données/Élevage.fic"), std::ios::binary) << rec;
        break;
      }
      case 2: throw RunTimeError("Division par zéro");
      case 3: Beep(), Beep(); break;
      case 4: {
        Printer& p = rt().printer();
        p.print("Liste des animaux");
        p.newPage();
        p.print("Page 2 : FR 1234");
        p.endDoc();
        break;
      }
      case 6: {
        // Two titles printed one over the other.
        Printer& p = rt().printer();
        p.print("SEXE", true);
        // Moving the position back makes the second title begin before the first one ends. The
        // click itself is then expected to fail with "runs into", without a separate check in the
        // script.
        p.currentX -= 100;
        p.print("RACE");
        p.endDoc();
        break;
      }
      default: break;
    }
  }

 private:
  // The initializer runs before the constructor body, which then points this at the menu returned
  // by addMenu.
  MenuItem* menuGrille = nullptr;
};

// Registered but not started by these tests. It gives the scripts a name that is known while its
// window is closed, which must be reported differently from a name nobody registered.
class Autre : public Form {
 public:
  static constexpr const char* FormName = "Autre";
  Autre() : Form(FormName) {}
};

// A window with a drive list, which shows the folder of the chosen drive.
class Lecteurs : public Form {
 public:
  static constexpr const char* FormName = "Lecteurs";
  DriveList& Drive1 = add<DriveList>("Drive1");
  Label& Label1 = add<Label>("Label1");
  Lecteurs() : Form(FormName) {
    Drive1.onChange = [this] {
      // Only the last part of the drive's folder is shown, so a drive rooted at Sauvegardes/usb
      // yields "usb" and the caption does not depend on where the temporary folder lies.
      Label1.setCaption(Drive1.drive() + " " + rt().driveRoot(Drive1.drive()).filename().string());
    };
  }
};

// Gives every test a new runner and an empty temporary folder. The folder serves both as the base
// for paths in the scripts and as the place where data folders are created, so removing it at the
// end clears whatever failed scripts left behind.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt().registerForm<Saisie>();
    rt().registerForm<Autre>();
    rt().registerForm<Lecteurs>();
    // Stands in for launching a real program: the path it receives is ignored and the test window
    // is started instead. A test that needs another window replaces this function before it runs a
    // script.
    runner.starter = [](const fs::path&) { rt().start(Saisie::FormName); };
    // This must be a writable array, since mkdtemp replaces the six X characters in place.
    char templ[] = "/tmp/telmaro-script-test-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    tmp = templ;
    // Sends the data folders into this test's own folder. leftFolders counts them there, and the
    // command line test expects the path of a kept folder to begin with it.
    setenv("TMPDIR", tmp.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    fs::remove_all(tmp);
  }
  // The second argument is the folder that relative paths such as the one in "folder copy" start
  // from.
  Outcome run(const std::string& text) { return runner.run(text, tmp); }
  // Data folders left in the temporary folder.
  int leftFolders() const {
    // In the loop, rfind with position 0 can match only at the start of the name, which makes it a
    // prefix test.
    int n = 0;
    for (const auto& e : fs::directory_iterator(tmp))
      if (e.path().filename().string().rfind("telmaro-journey-", 0) == 0) ++n;
    return n;
  }

  Runner runner;
  fs::path tmp;
};

const char* Prelude = "folder new\nstart\n";

// Scripts that must pass, each exercising one area through the test window.
TEST_F(RunnerTest, DrivesTheWindowThroughItsNames) {
  // Each entry runs as a script of its own, so a label or text left by one is not there for the
  // next. Within an entry, order matters: most checks read what the command just above them
  // caused.
  const char* scripts[] = {
      // names with accents and indexes, captions of every kind
      "expect open Saisie_Entrées yes\n"
      "expect open Autre no\n"
      "expect caption Saisie_Entrées \"Saisie - TELMARO\"\n"
      "expect text Saisie_Entrées.Libellé(2) \"Né le\"\n"
      "expect visible Saisie_Entrées yes\n"
      "expect visible Saisie_Entrées.Cache no\n"
      "expect enabled Saisie_Entrées.Command1(5) no\n"
      "expect enabled Saisie_Entrées.Command1(4) yes\n"
      "expect text Saisie_Entrées.MenuFichier \"&Fichier\"\n"
      "expect enabled Saisie_Entrées.MenuOuvrir no\n",
      // typing, clearing, focus
      "type Saisie_Entrées.Text1 \"Zoé\"\n"
      "expect text Saisie_Entrées.Text1 \"Zoé\"\n"
      "expect focus Saisie_Entrées.Text1\n"
      "clear Saisie_Entrées.Text1\n"
      "expect text Saisie_Entrées.Text1 \"\"\n",
      // lists, check boxes, grids
      "expect list Saisie_Entrées.Combo1 \"Laitier\" \"Allaitant\"\n"
      "choose Saisie_Entrées.Combo1 \"Allaitant\"\n"
      "expect text Saisie_Entrées.Label1 \"choix Allaitant\"\n"
      "choose Saisie_Entrées.Combo1 #0\n"
      "expect text Saisie_Entrées.Combo1 \"Laitier\"\n"
      "click Saisie_Entrées.Check1\n"
      "expect value Saisie_Entrées.Check1 1\n"
      "expect rows Saisie_Entrées.Grid1 3\n"
      "expect cell Saisie_Entrées.Grid1 0 1 \"Numéro\"\n"
      "expect cell Saisie_Entrées.Grid1 1 1 \"FR 1234\"\n"
      "expect color Saisie_Entrées.Grid1 1 1 back 255,255,192\n"
      // a column named by its title, as by its number
      "expect cell Saisie_Entrées.Grid1 1 \"Numéro\" \"FR 1234\"\n"
      "expect color Saisie_Entrées.Grid1 1 \"Numéro\" back 255,255,192\n",
      // timers, beeps, printing
      "tick Saisie_Entrées.Timer1 3\n"
      "expect text Saisie_Entrées.Label1 \"tic 3\"\n"
      "click Saisie_Entrées.Command1(3)\n"
      "expect beeps 2\n"
      "expect beeps 0\n"
      "click Saisie_Entrées.Command1(4)\n"
      "expect pages 2\n"
      "expect printed 2 \"FR 1234\"\n",
      // double clicks on cells, keys, the calendar
      "dblclick Saisie_Entrées.Grid1 2 1\n"
      "expect text Saisie_Entrées.Label1 \"double 2,1\"\n"
      "dblclick Saisie_Entrées.Grid1 1 \"Numéro\"\n"
      "expect text Saisie_Entrées.Label1 \"double 1,1\"\n"
      "key Saisie_Entrées.Text1 Enter\n"
      "expect text Saisie_Entrées.Label1 \"entrée\"\n"
      "calendar Saisie_Entrées 29/02/2024\n"
      "expect text Saisie_Entrées.Label1 \"29/02/2024\"\n",
      // keys with Shift or Ctrl, and a paste: "Dupont" becomes "Durand Dupont", then "Martin"
      "type Saisie_Entrées.Text1 \"Dupont\"\n"
      "key Saisie_Entrées.Text1 Home\n"
      "paste Saisie_Entrées.Text1 \"Durand \"\n"
      "expect text Saisie_Entrées.Text1 \"Durand Dupont\"\n"
      "key Saisie_Entrées.Text1 Shift+End\n"
      "paste Saisie_Entrées.Text1 \"Martin\"\n"
      "expect text Saisie_Entrées.Text1 \"Durand Martin\"\n"
      "key Saisie_Entrées.Text1 Ctrl+A\n"
      "paste Saisie_Entrées.Text1 \"Martin\"\n"
      "expect text Saisie_Entrées.Text1 \"Martin\"\n",
      // pop-up menus
      "rightclick Saisie_Entrées.Grid1 1 1\n"
      "expect popup \"Copier\" \"-\" \"Supprimer\"\n"
      "popup \"Copier\"\n"
      "expect text Saisie_Entrées.Label1 \"copié\"\n",
      // menus, closing, end and a new start on the same folder
      "click Saisie_Entrées.MenuFermer\n"
      "expect open Saisie_Entrées no\n"
      "expect visible Saisie_Entrées.Cache no\n"
      "end\n"
      "start\n"
      "expect open Saisie_Entrées yes\n",
  };
  for (const char* s : scripts) {
    // Wrapping Prelude in a std::string is needed because two char pointers cannot be added.
    Outcome o = run(std::string(Prelude) + s);
    EXPECT_TRUE(o.passed) << s << "\n-> line " << o.line << ": " << o.message;
  }
  // Passed scripts leave nothing behind, whereas a failed script keeps its data folder and lists
  // it in keptFolders.
  EXPECT_EQ(leftFolders(), 0);  // every passed script removed its data folder
}

// Commands that cannot be done or checks that are not met: the script fails at that line with a
// clear reason.
// Declared drives: offered by drive lists loaded later and added to open ones, rooted in the data
// folder, chosen by text; the next script starts without them.
TEST_F(RunnerTest, DeclaredDrivesAreOfferedByTheDriveLists) {
  // Replaces the fixture's starter so that the start command opens the window with the drive list.
  runner.starter = [](const fs::path&) { rt().start(Lecteurs::FormName); };
  Outcome o =
      run("folder new\ndrive \"e:\" cle\nstart\n"
          "choose Lecteurs.Drive1 \"e:\"\nexpect text Lecteurs.Label1 \"e: cle\"\n"
          "drive \"F: clé USB\" Sauvegardes/usb\n"
          "choose Lecteurs.Drive1 \"F: clé USB\"\nexpect text Lecteurs.Label1 \"F: clé USB usb\"\n");
  // One drive is declared before the start and one while the window is open. The caption shows
  // both the chosen text and the folder behind it: "e:" leads to cle and "F: clé USB" to usb.
  EXPECT_TRUE(o.passed) << o.line << ": " << o.message;

  // The same runner is used again, so this fails only if the drives of the previous script are
  // forgotten.
  o = run("folder new\nstart\nchoose Lecteurs.Drive1 \"e:\"\n");
  EXPECT_FALSE(o.passed);
  EXPECT_EQ(o.line, 3);
  EXPECT_NE(o.message.find("offers no drive \"e:\""), std::string::npos) << o.message;

  // A drive needs a folder as well as a name, and the command fails at its own line.
  o = run("folder new\ndrive \"e:\"\n");
  EXPECT_FALSE(o.passed);
  EXPECT_EQ(o.line, 2);
}

TEST_F(RunnerTest, FailsWithTheLineAndTheReason) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Each message is a fragment that must occur in the reported one, so it needs only the words
  // that tell this reason from the others. Near misses are included on purpose: "numéro" differs
  // from the title "Numéro" only in case, and row 3 is just past a grid whose rows run from 0 to
  // 2.
  const Case cases[] = {
      {"frobnicate X", "unknown command \"frobnicate\""},
      {"expect wibble X", "unknown check"},
      {"click Saisie_Entrées.Command9", "window Saisie_Entrées has no control or menu item Command9"},
      {"click Saisie_Entrées.Command1(7)", "has no control or menu item Command1(7)"},
      {"click Saisie_Entrées.Command1(6)", "printed page 1: \"SEXE\" runs into \"RACE\""},
      {"click Saisie_Entrées.Command1(x)", "expected a control index"},
      {"click Saisie_Entrées.Command1(", "NAME(INDEX)"},
      {"click Saisie_Entrées", "expected FORM.CONTROL"},
      {"click Autre.Bouton", "window Autre is not open"},
      {"click Inconnue.Bouton", "no window named \"Inconnue\""},
      {"click Saisie_Entrées.MenuOuvrir",
       "cannot click Saisie_Entrées.MenuOuvrir: the menu item is disabled"},
      {"click Saisie_Entrées.Command1(5)", "it is disabled"},
      {"click Saisie_Entrées.Cache", "it is not visible"},
      {"popup \"Copier\"", "no pop-up menu is shown"},
      {"choose Saisie_Entrées.Combo1 \"Mixte\"",
       "has no item \"Mixte\"; its items: \"Laitier\" \"Allaitant\""},
      {"choose Saisie_Entrées.Combo1 #2", "item #2 is outside"},
      {"choose Saisie_Entrées.Text1 #0", "is a TextBox, not a list or combo box"},
      {"key Saisie_Entrées.Text1 Enterr", "unknown key \"Enterr\""},
      {"key Saisie_Entrées.Text1 Shift+Q", "unknown key \"Shift+Q\""},
      {"paste Saisie_Entrées.Text1", "paste CONTROL \"text\""},
      {"expect cell Saisie_Entrées.Grid1 3 0 \"\"",
       "row 3 is outside Saisie_Entrées.Grid1, which has 3 rows"},
      {"expect cell Saisie_Entrées.Grid1 x 0 \"\"", "expected a row number, found \"x\""},
      {"expect cell Saisie_Entrées.Grid1 1 1 \"FR 9999\"", "to read \"FR 9999\", found \"FR 1234\""},
      {"expect cell Saisie_Entrées.Grid1 1 \"Nom\" \"\"",
       "no column of Saisie_Entrées.Grid1 is titled \"Nom\""},
      {"expect cell Saisie_Entrées.Grid1 1 \"\" \"\"", "2 columns of Saisie_Entrées.Grid1 are titled \"\""},
      {"selectrows Saisie_Entrées.Grid1 1 2 \"numéro\"",
       "no column of Saisie_Entrées.Grid1 is titled \"numéro\""},
      {"expect color Saisie_Entrées.Grid1 1 1 back 255,255", "R,G,B"},
      {"expect color Saisie_Entrées.Grid1 1 1 back 0,0,0", "found 255,255,192"},
      {"expect text Saisie_Entrées.Label1 \"x\"", "to read \"x\", found \"\""},
      {"expect open Saisie_Entrées no", "to be closed, found it open"},
      {"expect visible Saisie_Entrées.Cache maybe", "expected yes or no"},
      {"expect msgbox \"Bonjour\"", "found no message box shown"},
      {"expect pages 1", "found nothing printed"},
      {"expect beeps 1", "expected 1 beeps, found 0"},
      {"expect error \"x\"", "found none reported"},
      {"expect file Absent.fic \"\"", "file Absent.fic does not exist"},
      {"type Saisie_Entrées.Text1 \"abc", "not closed"},
      {"today 31/02/2024", "expected a date DD/MM/YYYY"},
      {"today 01/02/2024 25:00:00", "expected a time HH:MM:SS"},
      {"start", "already running"},
      {"answer Peut-être", "unknown answer"},
      {"tick Saisie_Entrées.Timer1 0", "at least one tick"},
      {"tick Saisie_Entrées.Timer1 1000001", "at most 100000 ticks"},
      {"expect text Saisie_Entrées.Libellé(1) \"Né le\"", "has no control or menu item Libellé(1)"},
      {"selectrows Saisie_Entrées.Grid1 1 5", "row 5 is outside"},
      {"activate Autre", "window Autre is not open"},
      {"expect focus Saisie_Entrées.Check1", "expected the focus on Saisie_Entrées.Check1, found it on"},
  };
  for (const auto& c : cases) {
    Outcome o = run(std::string(Prelude) + "\n# a comment\n" + c.line + "\nexpect open Saisie_Entrées yes\n");
    EXPECT_FALSE(o.passed) << c.line;
    EXPECT_EQ(o.line, 5) << c.line;
    EXPECT_NE(o.message.find(c.message), std::string::npos) << c.line << "\n-> " << o.message;
    // An assertion rather than an expectation, because the next lines index the first element.
    ASSERT_EQ(o.keptFolders.size(), 1u) << c.line;
    // The kept folder must still hold its data, here the Init.fic that "folder new" puts there.
    EXPECT_TRUE(fs::exists(fs::path(o.keptFolders[0]) / "Init.fic"));
    fs::remove_all(o.keptFolders[0]);
  }
}

TEST_F(RunnerTest, AnswersAndChecksMessageBoxesInOrder) {
  // The click that opens the question box. Without an answer queued before it, the box takes its
  // default, No.
  const std::string ask = "click Saisie_Entrées.Command1(0)\n";
  // The doubled backslash leaves \r in the script text, and the lexer turns that into the carriage
  // return the box really contains.
  const std::string box = "expect msgbox \"Enregistrer la fiche ?\\rOui ou non\"";
  // Default button 2 of Yes/No is No; a queued answer wins.
  Outcome o =
      run(std::string(Prelude) + "answer Yes\n" + ask + ask + "expect text Saisie_Entrées.Label1 \"non\"\n" +
          box + " title \"Entrées\" buttons yesno icon question default 2\n" + box + "\nexpect nomsgbox\n");
  // The first click takes the queued Yes and the second falls back to No, so the label ends as
  // "non". Each msgbox check consumes the oldest unchecked box; after two checks, nomsgbox finds
  // none left.
  EXPECT_TRUE(o.passed) << o.line << ": " << o.message;
  // "contains" checks a part of the text (a line, across lines, the whole) and the same options.
  o = run(std::string(Prelude) + ask + ask + ask +
          "expect msgbox contains \"Oui ou non\" title \"Entrées\" buttons yesno icon question default 2\n"
          "expect msgbox contains \"fiche ?\\rOui\"\n"
          "expect msgbox contains \"Enregistrer la fiche ?\\rOui ou non\"\nexpect nomsgbox\n");
  EXPECT_TRUE(o.passed) << o.line << ": " << o.message;

  struct Case {
    std::string script;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {ask + "expect nomsgbox\n", 4,
       "expected no message box, found \"Enregistrer la fiche ?\\rOui ou non\""},
      {ask + "expect msgbox \"Enregistrer la fiche ?\"\n", 4,
       "found \"Enregistrer la fiche ?\\rOui ou non\""},
      {ask + box + " title \"Sorties\"\n", 4,
       "expected the message box title \"Sorties\", found \"Entrées\""},
      {ask + box + " buttons okcancel\n", 4, "expected the message box buttons okcancel, found yesno"},
      {ask + box + " icon critical\n", 4, "found question"},
      {ask + box + " default 1\n", 4, "expected default button 1, found 2"},
      {ask + box + " colour red\n", 4, "unknown message box check"},
      {"answer OK\n" + ask, 4, "the answer OK (line 3) does not fit the message box"},
      {"answer Yes No\n" + ask + box + "\n", 3, "the answer No was never used"},
      {ask + "expect msgbox contains \"Oui ou oui\"\n", 4,
       "expected a message box containing \"Oui ou oui\", found \"Enregistrer la fiche ?\\rOui ou non\""},
      {ask + "expect msgbox contains \"fiche\" title \"Sorties\"\n", 4, "found \"Entrées\""},
      {"expect msgbox contains \"fiche\"\n", 3,
       "expected a message box containing \"fiche\", found no message box shown"},
      {ask + "expect msgbox contains\n", 4, "usage: expect msgbox [contains]"},
  };
  for (const auto& c : cases) {
    Outcome f = run(std::string(Prelude) + c.script);
    EXPECT_FALSE(f.passed) << c.script;
    EXPECT_EQ(f.line, c.line) << c.script;
    EXPECT_NE(f.message.find(c.message), std::string::npos) << c.script << "\n-> " << f.message;
  }
}

// A desktop of its own kind: every input goes through it, and what it finds wrong fails the line.
class RecordingDriver : public Driver {
 public:
  // Entries are added in the order of the calls, so comparing the whole log also checks that
  // nothing was played twice or out of turn.
  std::vector<std::string> log;
  std::string plantedProblem;  // reported after the next input

  // Returning the recorder unchanged keeps the runner's own record of message boxes and the like
  // in use; a driver may hand back another frontend here.
  Frontend& begin(Frontend& recorder) override {
    log.push_back("begin");
    return recorder;
  }
  void end() override { log.push_back("end"); }
  // The action is the input itself, so a driver has to call it, or the script's command would have
  // no effect on the window.
  void input(const std::function<void()>& action) override {
    log.push_back("input");
    action();
  }
  void activate(Form& f) override {
    log.push_back("activate " + f.name());
    rt().activate(f);
  }
  // The name is read before the close, while the form is certain to exist.
  void close(Form& f) override {
    log.push_back("close " + f.name());
    rt().close(f);
  }
  void choosePopup(MenuItem& item) override {
    log.push_back("popup " + item.caption());
    rt().click(item);
  }
  // Reports the planted problem only if the latest logged act was an input, and exchange empties
  // it so that it is reported once. The test for an empty log must come before back(), which needs
  // at least one entry.
  std::vector<std::string> takeProblems() override {
    if (plantedProblem.empty() || log.empty() || log.back() != "input") return {};
    return {std::exchange(plantedProblem, "")};
  }
};

TEST_F(RunnerTest, ADriverCarriesEveryInputAndWhatItFindsWrongFailsTheLine) {
  RecordingDriver driver;
  runner.driver = &driver;
  Outcome o = run(std::string(Prelude) +
                  "answer Yes\nclick Saisie_Entrées.Command1(0)\nexpect text Saisie_Entrées.Label1 \"oui\"\n"
                  "expect msgbox contains \"fiche\"\n"
                  "rightclick Saisie_Entrées.Grid1 1 1\npopup \"Copier\"\n"
                  "expect text Saisie_Entrées.Label1 \"copié\"\n"
                  "activate Saisie_Entrées\nclose Saisie_Entrées\nexpect open Saisie_Entrées no\n");
  EXPECT_TRUE(o.passed) << o.line << ": " << o.message;
  // The start, the click, the right click and the program's end are inputs; the activation, the
  // close box and the pop-up menu's item are the desktop's own acts.
  const std::vector<std::string> played = {
      "begin", "input", "input", "input", "popup Copier", "activate Saisie_Entrées", "close Saisie_Entrées",
      "input", "end"};
  // Checks and queued answers leave no entry, since they do not touch the desktop. The last
  // "input" is the program's end, which takes place even though the script closed the window
  // itself.
  EXPECT_EQ(driver.log, played);

  driver.log.clear();
  driver.plantedProblem = "no pop-up menu is on the screen";
  o = run(std::string(Prelude) +
          "type Saisie_Entrées.Text1 \"FR\"\nexpect text Saisie_Entrées.Text1 \"FR\"\n");
  EXPECT_FALSE(o.passed);
  EXPECT_EQ(o.line, 2);  // the start is the first input
  EXPECT_EQ(o.message, "no pop-up menu is on the screen");
  // The driver is closed down after a failed script too.
  EXPECT_EQ(driver.log.back(), "end");
  // The runner belongs to the fixture and outlives the local driver, so the pointer is cleared
  // before the driver is destroyed.
  runner.driver = nullptr;
}

TEST_F(RunnerTest, ComparesFilesInTheCodePageWithRawBytes) {
  const std::string write = "click Saisie_Entrées.Command1(1)\n";
  // The checks address the 18-byte record written by Command1(1). Quoted text is converted to the
  // code page before it is compared, while \x bytes are taken as they are, so "É" and \xC9 match
  // the same byte.
  const char* good[] = {
      "expect file Init.fic \"0\\r\\n\"",
      "expect size Données/Élevage.fic 18",
      "expect bytes Données/Élevage.fic 0 \"Éleveur Zoé \"",
      "expect bytes Données/Élevage.fic 12 \"\\x2C\\x01\"",
      "expect bytes Données/Élevage.fic 0 \"\\xC9leveur\"",
      "expect int16 Données/Élevage.fic 12 300",
      "expect int32 Données/Élevage.fic 14 -2",
      "expect nofile Données/Absent.fic",
      "expect file Données/Élevage.fic \"Éleveur Zoé \\x2C\\x01\\xFE\\xFF\\xFF\\xFF\"",
  };
  for (const char* line : good) {
    Outcome o = run(std::string(Prelude) + write + line + "\n");
    EXPECT_TRUE(o.passed) << line << "\n-> " << o.message;
  }

  struct Case {
    const char* line;
    const char* message;
  };
  // Offsets count code page bytes from zero: "Éleveur Zo" fills 0 to 9, so the é that differs is
  // at 10. Init.fic has three bytes, which puts its end at offset 3, and an int32 at 16 would need
  // 20 bytes of the 18.
  const Case bad[] = {
      {"expect file Données/Élevage.fic \"Éleveur Zoe \\x2C\\x01\\xFE\\xFF\\xFF\\xFF\"",
       "differs at offset 10: expected \"e\", found \"\\xE9\""},
      {"expect file Init.fic \"0\\r\\n\\x00\"",
       "differs at offset 3: expected \"\\x00\", found the end of the file"},
      {"expect int16 Données/Élevage.fic 12 301",
       "expected the int16 301 at offset 12 of Données/Élevage.fic, found 300"},
      {"expect int32 Données/Élevage.fic 16 0", "holds 18 bytes; 4 bytes at offset 16 are beyond its end"},
      {"expect size Données/Élevage.fic 17", "to hold 17 bytes, found 18"},
      {"expect nofile Données/Élevage.fic", "expected no file Données/Élevage.fic, found one"},
  };
  for (const auto& c : bad) {
    Outcome o = run(std::string(Prelude) + write + c.line + "\n");
    EXPECT_FALSE(o.passed) << c.line;
    EXPECT_EQ(o.line, 4) << c.line;
    EXPECT_NE(o.message.find(c.message), std::string::npos) << c.line << "\n-> " << o.message;
  }

  // `file` writes through the same conversion, creating the folders it needs.
  Outcome o =
      run("folder bare\nfile Paramètres/Généa.fic \"Zoé\\x00\\r\\n\"\n"
          "expect nofile Init.fic\nexpect file Paramètres/Généa.fic \"Zo\\xE9\\x00\\r\\n\"\n"
          "expect size Paramètres/Généa.fic 6\n");
  // Z, o, é, the NUL, the carriage return and the line feed come to 6 bytes, because é is a single
  // byte once converted. The bare folder starts without Init.fic.
  EXPECT_TRUE(o.passed) << o.line << ": " << o.message;
}

TEST_F(RunnerTest, FolderCopyIsRelativeToTheScript) {
  // The source is built inside tmp because run passes that folder as the base, so the script can
  // name it simply "donnees".
  fs::create_directories(tmp / "donnees" / "Identite");
  std::ofstream(tmp / "donnees" / "Identite" / "CourIdentites.fic", std::ios::binary) << "7\r\n";
  Outcome o = run(
      "folder copy donnees\nexpect file Identite/CourIdentites.fic \"7\\r\\n\"\nexpect nofile Init.fic\n");
  EXPECT_TRUE(o.passed) << o.line << ": " << o.message;
  EXPECT_TRUE(fs::exists(tmp / "donnees" / "Identite" / "CourIdentites.fic"));  // the source stays
  o = run("folder copy absent\n");
  EXPECT_FALSE(o.passed);
  EXPECT_NE(o.message.find("does not exist"), std::string::npos) << o.message;
  // The data folder of an earlier script is not carried over: start needs a folder command in its
  // own script.
  o = run("start\n");
  EXPECT_FALSE(o.passed);
  EXPECT_NE(o.message.find("no data folder yet"), std::string::npos) << o.message;
}

TEST_F(RunnerTest, RunTimeErrorsFailUnlessExpectedOnTheNextLine) {
  const std::string boom = "click Saisie_Entrées.Command1(2)\n";
  Outcome o =
      run(std::string(Prelude) + boom + "expect error \"par zéro\"\n" + "expect open Saisie_Entrées yes\n");
  // The check needs only a part of the error's text. Once it has matched, the error is settled and
  // the following line runs normally.
  EXPECT_TRUE(o.passed) << o.line << ": " << o.message;

  o = run(std::string(Prelude) + boom + "expect open Saisie_Entrées yes\n");
  EXPECT_FALSE(o.passed);
  EXPECT_EQ(o.line, 3);
  EXPECT_NE(o.message.find("unexpected run-time error \"Division par zéro\""), std::string::npos)
      << o.message;

  o = run(std::string(Prelude) + boom);  // the error is the last thing that happened
  EXPECT_FALSE(o.passed);
  EXPECT_EQ(o.line, 3);

  // A new start forgets the earlier errors but not its own.
  o = run(std::string(Prelude) + boom + "expect error \"zéro\"\nend\nfile Panne.fic \"1\"\nstart\n" +
          "expect open Saisie_Entrées yes\n");
  EXPECT_FALSE(o.passed);
  // Prelude 1 and 2, click 3, its check 4, end 5, file 6, start 7. The second start finds
  // Panne.fic, and Form_Load throws.
  EXPECT_EQ(o.line, 7);
  EXPECT_NE(o.message.find("unexpected run-time error \"Fichier endommagé\""), std::string::npos)
      << o.message;

  o = run(std::string(Prelude) + boom + "expect error \"overflow\"\n");
  EXPECT_FALSE(o.passed);
  // When a check is present but its text does not match, the failure is reported at the check, not
  // at the click.
  EXPECT_EQ(o.line, 4);
  EXPECT_NE(o.message.find("found \"Division par zéro\""), std::string::npos) << o.message;
}

TEST_F(RunnerTest, EveryScriptStartsAfresh) {
  // The clock goes back to its default and the previous program is gone.
  Outcome o = run("today 01/06/2025 08:00:00\nfolder new\nstart\ntype Saisie_Entrées.Text1 \"x\"\n");
  ASSERT_TRUE(o.passed) << o.message;
  // The program is ended with its script, so the window is no longer loaded in the shared runtime.
  EXPECT_FALSE(rt().isLoaded(Saisie::FormName));
  o = run(std::string(Prelude) + "expect text Saisie_Entrées.Text1 \"\"\n");
  EXPECT_TRUE(o.passed) << o.message;
  // The first script moved the clock to June 2025 and the second did not set it, so this date can
  // only come from the reset at the beginning of a run.
  EXPECT_EQ(rt().today(), (base::Date{2024, 3, 15}));
  // Setting the clock needs neither a data folder nor a running program, and the date can still be
  // read after the script is over.
  o = run("today 01/06/2025\n");
  EXPECT_EQ(rt().today(), (base::Date{2025, 6, 1}));
}

// A loose JSON reader: enough to tell that the dump is well formed.
struct JsonReader {
  // The text is borrowed, so it must live as long as the reader. Calls made on a temporary string
  // are fine because they finish within the same expression.
  const std::string& s;
  std::size_t i = 0;
  void ws() {
    while (i < s.size() && std::strchr(" \t\r\n", s[i])) ++i;
  }
  // The position moves only on a match, which lets value() try one literal after another from the
  // same place.
  bool lit(const char* w) {
    std::size_t n = std::strlen(w);
    if (s.compare(i, n, w) != 0) return false;
    i += n;
    return true;
  }
  // Reads a quoted string and leaves the position just after its closing quote. At the end of the
  // text s[i] yields the terminating NUL, so a missing key returns false without reading beyond
  // the string.
  bool str() {
    if (s[i] != '"') return false;
    for (++i; i < s.size(); ++i) {
      // Without the cast, bytes above 0x7F could be negative and be mistaken for control
      // characters in the test below.
      unsigned char c = static_cast<unsigned char>(s[i]);
      if (c == '"') return ++i, true;
      if (c < 0x20) return false;
      if (c == '\\') {
        ++i;
        if (i >= s.size() || !std::strchr("\"\\/bfnrtu", s[i])) return false;
      }
    }
    return false;
  }
  // Reads one value and calls itself for the members of objects and arrays. For [1,2] it takes the
  // bracket, reads 1, sees the comma, loops to read 2 and then returns on the closing bracket.
  bool value() {
    ws();
    if (i >= s.size()) return false;
    bool ok;
    if (s[i] == '{' || s[i] == '[') {
      char close = s[i] == '{' ? '}' : ']';
      bool object = s[i] == '{';
      ++i, ws();
      // An empty object or array has to be accepted here, because the loop insists on at least one
      // member.
      if (i < s.size() && s[i] == close) return ++i, true;
      for (;;) {
        if (object) {
          ws();
          if (!str()) return false;
          ws();
          if (i >= s.size() || s[i++] != ':') return false;
        }
        if (!value()) return false;
        ws();
        // After a comma the loop demands another member, so [1,] fails: the bracket is tried as a
        // number, and nothing is consumed.
        if (i < s.size() && s[i] == ',') {
          ++i;
          continue;
        }
        if (i < s.size() && s[i] == close) return ++i, true;
        return false;
      }
    }
    if (s[i] == '"') return str();
    if (lit("true") || lit("false") || lit("null")) return true;
    // What remains can only be an integer. A fraction such as 1.5 stops at the point, which the
    // caller then rejects because it is no comma, bracket or end of text.
    std::size_t start = i;
    if (s[i] == '-') ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    ok = i > start;
    return ok;
  }
  // Requires the value to take up the whole text, apart from blanks, so output after the closing
  // brace is an error.
  bool document() {
    bool ok = value();
    ws();
    return ok && i == s.size();
  }
};

TEST_F(RunnerTest, DumpIsValidJsonWithTheWindowState) {
  std::ostringstream out;
  // The script ends with the grid's menu still shown, so that the dump has a pop-up to describe.
  // Its message box has already been checked, yet it must appear in the dump as well.
  Outcome o = runner.run(std::string(Prelude) +
                             "click Saisie_Entrées.Command1(0)\n"
                             "expect msgbox \"Enregistrer la fiche ?\\rOui ou non\"\n"
                             "click Saisie_Entrées.Command1(4)\n"
                             "type Saisie_Entrées.Text1 \"\\\"Zoé\\\"\"\n"
                             "rightclick Saisie_Entrées.Grid1 1 1\n",
                         tmp, &out);
  ASSERT_TRUE(o.passed) << o.message;
  std::string json = out.str();
  EXPECT_TRUE(JsonReader{json}.document()) << json;
  // Each fragment is searched for separately, so their order in the dump is not tested. The quotes
  // around "Zoé" show that typed text is escaped.
  for (const char* part :
       {"\"name\": \"Saisie_Entrées\"", "\"caption\": \"Saisie - TELMARO\"",
        "\"ref\": \"Saisie_Entrées.Command1(4)\"", "\"text\": \"\\\"Zoé\\\"\"",
        "\"focus\": \"Saisie_Entrées.Text1\"", "\"text\": \"FR 1234\"", "\"back\": \"255,255,192\"",
        "\"items\": [", "\"Allaitant\"", "\"caption\": \"&Fichier\"", "\"popup\": [",
        "\"text\": \"Enregistrer la fiche ?\\rOui ou non\"", "\"buttons\": \"yesno\"",
        "\"icon\": \"question\"", "\"Page 2 : FR 1234\""}) {
    EXPECT_NE(json.find(part), std::string::npos) << part;
  }
  // Row 2 of the grid has no text, so it should contribute no cell.
  EXPECT_EQ(json.find("\"row\": 2,\n"), std::string::npos);  // empty cells are left out
  // Bytes that are not UTF-8 and control characters still make valid JSON.
  EXPECT_EQ(jsonString("a\x01\xE9\"\\b"), "\"a\\u0001\\u00E9\\\"\\\\b\"");

  // A failed script still dumps what was open.
  std::ostringstream failed;
  o = runner.run(std::string(Prelude) + "expect text Saisie_Entrées.Text1 \"x\"\n", tmp, &failed);
  EXPECT_FALSE(o.passed);
  EXPECT_TRUE(JsonReader{failed.str()}.document());
  EXPECT_NE(failed.str().find("Saisie_Entrées"), std::string::npos);
  for (const auto& f : o.keptFolders) fs::remove_all(f);
}

TEST_F(RunnerTest, CommandLineReportsEveryScriptAndTheExitCode) {
  // Binary mode keeps the line endings exactly as given, and the returned path is what the command
  // line receives and prints.
  auto write = [&](const char* name, const std::string& text) {
    std::ofstream(tmp / name, std::ios::binary) << text;
    return (tmp / name).string();
  };
  // Written with CRLF endings, unlike the other two, so both kinds pass through the command line.
  // No start is needed to check a file in the data folder.
  std::string pass = write("pass.journey", "folder new\r\nexpect file Init.fic \"0\\r\\n\"\r\n");
  std::string fail =
      write("fail.journey", "folder new\n# Init.fic as installed\n\nexpect file Init.fic \"1\\r\\n\"\n");
  // The closing quote is missing. Counted from 1, the opening quote is character 22 of the line,
  // and the message must say so.
  std::string bad = write("bad.journey", "folder new\nexpect file Init.fic \"0\\r\\n\n");

  std::ostringstream out, err;
  EXPECT_EQ(runMain({pass}, out, err), 0);
  EXPECT_EQ(out.str(), "ok " + pass + "\n1 passed, 0 failed\n");

  out.str("");
  EXPECT_EQ(runMain({pass, fail, bad, (tmp / "absent.journey").string()}, out, err), 1);
  std::istringstream lines(out.str());
  std::string l1, l2, l3, l4, l5;
  std::getline(lines, l1), std::getline(lines, l2), std::getline(lines, l3), std::getline(lines, l4),
      std::getline(lines, l5);
  EXPECT_EQ(l1, "ok " + pass);
  EXPECT_EQ(
      l2.rfind("FAIL " + fail + ":4: file Init.fic differs at offset 0: expected \"1\", found \"0\"", 0), 0u)
      << l2;
  EXPECT_NE(l2.find("(data folder kept: " + tmp.string() + "/telmaro-journey-"), std::string::npos) << l2;
  EXPECT_EQ(l3.rfind("FAIL " + bad + ":2: the quoted string that starts at column 22 is not closed", 0), 0u)
      << l3;
  EXPECT_EQ(l4.rfind("FAIL " + (tmp / "absent.journey").string() + ":0: cannot read the script", 0), 0u)
      << l4;
  EXPECT_EQ(l5, "1 passed, 3 failed");

  // Both streams are emptied because the report moves to err when dumping, which leaves out with
  // pure JSON that can be parsed as a whole.
  out.str(""), err.str("");
  EXPECT_EQ(runMain({"--dump", pass}, out, err), 0);
  EXPECT_TRUE(JsonReader{out.str()}.document()) << out.str();
  EXPECT_EQ(err.str(), "ok " + pass + "\n1 passed, 0 failed\n");

  // Exit code 2 is for wrong usage, as opposed to 1 for failed scripts: no script at all, a dump
  // of more than one script, or an unknown option.
  EXPECT_EQ(runMain({}, out, err), 2);
  EXPECT_EQ(runMain({"--dump", pass, fail}, out, err), 2);
  EXPECT_EQ(runMain({"--verbose", pass}, out, err), 2);
}

}  // namespace
}  // namespace script
