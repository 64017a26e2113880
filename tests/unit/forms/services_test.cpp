// Message boxes, beeps, the printer page model and the font metrics it measures with.
#include <gtest/gtest.h>

#include "tests/unit/forms/test_forms.h"

using namespace forms;

namespace {

// Fixture for the tests that need a running program: each one starts on window "A" with a reset
// run time, and both ends go through resetRuntime(), because rt() outlives a single test.
class Services : public ::testing::Test {
 protected:
  void SetUp() override {
    formtest::resetRuntime();
    rt().start("A");
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT can leave a page half printed; killDoc() drops it so
    // that it cannot become part of a later test's job.
    rt().printer().killDoc();
    formtest::resetRuntime();
  }
};

TEST(MessageBox, DefaultAnswerOfEachButtonSet) {
  // defaultButton counts from 1 along the set, so YesNoCancel with 2 gives No. The second OKOnly
  // row asks for a button the set does not have and still gets OK.
  struct Case {
    int buttons, defaultButton, answer;
  } cases[] = {
      {mb::OKOnly, 1, mb::OK},
      {mb::OKOnly, 2, mb::OK},
      {mb::OKCancel, 1, mb::OK},
      {mb::OKCancel, 2, mb::Cancel},
      {mb::AbortRetryIgnore, 1, mb::Abort},
      {mb::AbortRetryIgnore, 2, mb::Retry},
      {mb::AbortRetryIgnore, 3, mb::Ignore},
      {mb::YesNoCancel, 1, mb::Yes},
      {mb::YesNoCancel, 2, mb::No},
      {mb::YesNoCancel, 3, mb::Cancel},
      {mb::YesNo, 1, mb::Yes},
      {mb::YesNo, 2, mb::No},
      {mb::RetryCancel, 1, mb::Retry},
      {mb::RetryCancel, 2, mb::Cancel},
  };
  for (const Case& c : cases) {
    MessageBoxRequest r;
    r.buttons = c.buttons;
    r.defaultButton = c.defaultButton;
    EXPECT_EQ(r.defaultAnswer(), c.answer) << c.buttons << "/" << c.defaultButton;
  }
}

struct Answering : Frontend {
  int answer = mb::No;
  int beeps = 0;
  std::vector<MessageBoxRequest> asked;
  int messageBox(const MessageBoxRequest& r) override {
    asked.push_back(r);
    return answer;
  }
  void beep() override { ++beeps; }
};

TEST_F(Services, MessageBoxRequestAndAnswer) {
  Answering fe;
  rt().setFrontend(&fe);
  // The button set, icon and default button travel as one sum; the request must hold them taken
  // apart again, with DefaultButton2 as the plain number 2 and the \r of the text untouched.
  int a = MsgBox("Effacer ?\rSûr ?", mb::YesNo + mb::Question + mb::DefaultButton2);
  EXPECT_EQ(a, mb::No);
  ASSERT_EQ(fe.asked.size(), 1u);
  const MessageBoxRequest& r = rt().messageBoxes().back();
  EXPECT_EQ(r.text, "Effacer ?\rSûr ?");
  EXPECT_EQ(r.buttons, mb::YesNo);
  EXPECT_EQ(r.icon, mb::Question);
  EXPECT_EQ(r.defaultButton, 2);
  EXPECT_EQ(r.title, rt().appTitle);
  MsgBox("x", mb::Exclamation, "Titre");
  EXPECT_EQ(rt().messageBoxes().back().title, "Titre");
  EXPECT_EQ(rt().messageBoxes().back().defaultButton, 1);

  Beep();
  Beep();
  EXPECT_EQ(rt().beeps(), 2);
  EXPECT_EQ(fe.beeps, 2);
}

TEST(FontMetrics, WidthsAndHeightsInTwips) {
  // 10 pt is 200 twips and a Courier New character is 0.6 em wide, that is 120 twips, so four of
  // them take 480.
  EXPECT_NEAR(textWidth(Font{"Courier New", 10}, "MMMM"), 480, 0.5);
  EXPECT_NEAR(textWidth(Font{"Courier New", 10}, "iiii"), 480, 0.5);  // fixed pitch
  Font arial{"Arial", 10};
  EXPECT_GT(textWidth(arial, "W"), textWidth(arial, "i"));
  Font bold = arial;
  bold.bold = true;
  EXPECT_GT(textWidth(bold, "Vache"), textWidth(arial, "Vache"));
  EXPECT_GT(textWidth(Font{"Arial", 20}, "abc"), 1.99 * textWidth(arial, "abc"));
  EXPECT_DOUBLE_EQ(textWidth(Font{"MS Sans Serif", 10}, "Génisse"), textWidth(arial, "Génisse"));
  EXPECT_NE(textWidth(Font{"Times New Roman", 10}, "Génisse"), textWidth(arial, "Génisse"));
  EXPECT_GT(textWidth(arial, "€"), 0);
  EXPECT_EQ(textWidth(arial, ""), 0);
  // Line height: ascent + descent + line gap (Arial: 1.15 em).
  EXPECT_NEAR(textHeight(arial), 230, 1);
}

TEST_F(Services, PrinterPlacesTextLinesAndPages) {
  Printer& p = rt().printer();
  p.font = Font{"Courier New", 10};
  double h = p.textHeight();
  // true keeps the pen on the line, so currentX moves on by the text: 8 characters of 120 twips
  // are 960. The next print() leaves it out, which ends the line: currentX returns to 0 and
  // currentY drops by one line height.
  p.print("Registre", true);
  EXPECT_NEAR(p.currentX, 8 * 120, 0.5);
  p.print(" des bovins");
  EXPECT_EQ(p.currentX, 0);
  EXPECT_DOUBLE_EQ(p.currentY, h);
  p.line(0, 500, 1000, 500);
  p.newPage();
  EXPECT_EQ(p.page(), 2);
  p.currentY = 100;
  p.print("page 2");
  p.endDoc();

  ASSERT_EQ(rt().printJobs().size(), 1u);
  const PrintJob& job = rt().printJobs().back();
  ASSERT_EQ(job.pages.size(), 2u);
  ASSERT_EQ(job.pages[0].texts.size(), 2u);
  EXPECT_EQ(job.pages[0].texts[1].text, " des bovins");
  // Positions are compared by difference because a page can record them with the printable area's
  // origin added.
  EXPECT_NEAR(job.pages[0].texts[1].x - job.pages[0].texts[0].x, 960, 0.5);
  EXPECT_EQ(job.pages[0].texts[0].font.name, "Courier New");
  EXPECT_EQ(job.pages[0].lines.size(), 1u);
  EXPECT_EQ(job.pages[1].texts[0].y - job.pages[0].texts[0].y, 100);
  EXPECT_FALSE(p.busy());
  EXPECT_EQ(p.page(), 1);

  // Landscape swaps the sheet; text past the bottom flows onto a new page.
  p.orientation = 2;
  EXPECT_GT(p.scaleWidth(), p.scaleHeight());
  // The lines that fit on the sheet plus 5: enough to spill over, too few to fill a second page.
  // With room for 40, 45 are printed and 5 land on page 2.
  int lines = int(p.scaleHeight() / h) + 5;
  for (int i = 0; i < lines; ++i) p.print("ligne " + std::to_string(i));
  EXPECT_EQ(p.page(), 2);
  p.endDoc();
  EXPECT_TRUE(rt().printJobs().back().landscape);
  // 297 mm, the long side of A4, in twips: 297 / 25.4 * 1440 is about 16838.
  EXPECT_EQ(rt().printJobs().back().width, 16838);
  p.orientation = 1;

  // An abandoned job prints nothing.
  p.print("brouillon");
  // killDoc() drops the open page, so endDoc() finds nothing to finish and the count stays at the
  // two jobs above.
  p.killDoc();
  p.endDoc();
  EXPECT_EQ(rt().printJobs().size(), 2u);
}

struct Refusing : Frontend {
  // Changes `copies` before refusing, so the test can see that a cancelled dialog hands nothing
  // over: d.copies stays 1.
  bool printerDialog(int& copies) override {
    copies = 3;
    return false;
  }
};

TEST_F(Services, PrinterDialogCanBeCancelled) {
  CommonDialog& d = formtest::logForm("A").add<CommonDialog>("CommonDialog1");
  EXPECT_TRUE(d.showPrinter());
  Refusing fe;
  rt().setFrontend(&fe);
  EXPECT_FALSE(d.showPrinter());
  EXPECT_EQ(d.copies, 1);
  // The argument is one the viewer takes, so the refusal comes from the front end: Refusing does
  // not override startProgram() and the base class answers false.
  EXPECT_FALSE(rt().startProgram(Program::DocumentViewer, "/tmp/manuel.pdf"));
  EXPECT_FALSE(rt().openDocument("/tmp/manuel.pdf"));
}

// The run time starts only the programs of its closed list (a window cannot name one: `Program`
// is an enum), each only on an argument it takes; a refused one never reaches the front end.
TEST_F(Services, OnlyTheViewerAndTheMailClientStartAndOnlyOnWhatTheyTake) {
  struct Starting : Frontend {
    std::vector<std::pair<Program, std::string>> started;
    // Accepts everything, so a false from rt().startProgram() can only be the run time's own
    // refusal.
    bool startProgram(Program program, const std::string& argument, const std::function<void()>&) override {
      started.emplace_back(program, argument);
      return true;
    }
  } fe;
  rt().setFrontend(&fe);
  const struct {
    Program program;
    const char* argument;
    bool starts;
  } cases[] = {
      {Program::DocumentViewer, "/home/ferme/TELMARO/Aide_générale.pdf", true},
      {Program::DocumentViewer, "/tmp/a:b.pdf", true},  // a colon inside the path is no scheme
      {Program::DocumentViewer, "mailto:eleveur@exemple.fr", false},
      {Program::DocumentViewer, "http://exemple.fr/x.sh", false},
      {Program::DocumentViewer, "file:///bin/sh", false},
      {Program::DocumentViewer, "--help", false},  // an option of the opener, not a document
      {Program::DocumentViewer, "", false},
      {Program::DocumentViewer, "/tmp/a.pdf\n/bin/sh", false},
      {Program::MailClient, "mailto:eleveur@exemple.fr?subject=Bonjour", true},
      {Program::MailClient, "mailto:", false},
      {Program::MailClient, "/tmp/manuel.pdf", false},
      {Program::MailClient, "http://exemple.fr", false},
  };
  for (const auto& c : cases) {
    fe.started.clear();
    EXPECT_EQ(rt().startProgram(c.program, c.argument), c.starts) << c.argument;
    EXPECT_EQ(fe.started.size(), c.starts ? 1u : 0u) << c.argument;
  }
  // A document goes to the viewer, a link to the mail client.
  fe.started.clear();
  EXPECT_TRUE(rt().openDocument("/tmp/manuel.pdf"));
  EXPECT_TRUE(rt().openDocument("mailto:eleveur@exemple.fr"));
  ASSERT_EQ(fe.started.size(), 2u);
  EXPECT_EQ(fe.started[0].first, Program::DocumentViewer);
  EXPECT_EQ(fe.started[1].first, Program::MailClient);
  rt().setFrontend(nullptr);
}

}  // namespace
