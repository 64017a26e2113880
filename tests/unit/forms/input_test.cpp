// Input as a person gives it: keys, masked boxes, focus and validation, tab order, option
// groups, lists and combo boxes.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/forms/test_forms.h"

using namespace forms;
using formtest::log;
using formtest::logForm;
using formtest::LogForm;

namespace {

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    formtest::resetRuntime();
    rt().start("A");
    a = &logForm("A");
    log().clear();
  }
  void TearDown() override { formtest::resetRuntime(); }
  LogForm* a = nullptr;
};

TEST_F(Input, KeyPressCanChangeOrDropACharacter) {
  struct Case {
    const char* name;
    std::function<void(int&)> keyPress;
    int maxLength;
    bool locked;
    std::string typed, expected;
    int changes;
  } cases[] = {
      {"plain", nullptr, 0, false, "abc", "abc", 3},
      {"upper case",
       [](int& k) {
         if (k >= 'a' && k <= 'z') k -= 32;
       },
       0, false, "ab1", "AB1", 3},
      {"digits only",
       [](int& k) {
         if (k < '0' || k > '9') k = 0;
       },
       0, false, "a1b2", "12", 2},
      {"max length", nullptr, 3, false, "abcdef", "abc", 3},
      {"locked", nullptr, 0, true, "abc", "", 0},
      {"accents", nullptr, 0, false, "été", "été", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextBox& t = a->Text2;
    t.onKeyPress = c.keyPress;
    t.maxLength = c.maxLength;
    t.locked = c.locked;
    t.setText("");
    int changes = 0;
    t.onChange = [&] { ++changes; };
    rt().typeText(t, c.typed);
    EXPECT_EQ(t.text(), c.expected);
    EXPECT_EQ(changes, c.changes);
    EXPECT_TRUE(t.hasFocus());
    t.onChange = nullptr;
  }
}

// A box of at most five characters, whatever puts the text in: typing, pasting at the caret or
// over a selection, or the desktop's rich-text editor handing back its whole text. Text set by
// code is kept whole; a line break is never split.
TEST_F(Input, ABoxTakesNoMoreThanItsMaximumLength) {
  enum How { Type, Paste, Editor };
  struct Case {
    const char* name;
    bool rich;
    How how;
    std::string before;
    int selStart, selLength;
    std::string input, expected;
    int caret;
  } cases[] = {
      {"typed", false, Type, "", 0, 0, "abcdefg", "abcde", 5},
      {"typed, rich", true, Type, "", 0, 0, "abcdefg", "abcde", 5},
      {"typed over a selection", true, Type, "abcde", 1, 1, "XY", "aXcde", 2},
      {"a line break without room for both characters", true, Type, "abcd", 4, 0, "\r", "abcd", 4},
      {"typed into a longer text set by code", true, Type, "abcdefg", 7, 0, "h", "abcdefg", 7},
      {"pasted at the caret", false, Paste, "ab", 2, 0, "XYZW", "abXYZ", 5},
      {"pasted at the caret, rich", true, Paste, "ab", 1, 0, "XYZW", "aXYZb", 4},
      {"pasted over a selection", false, Paste, "abcde", 1, 3, "XYZW", "aXYZe", 4},
      {"pasted, the line break left out", true, Paste, "abc", 3, 0, "x\r\ny", "abcx", 4},
      {"pasted accents", false, Paste, "é", 1, 0, "àèìòù", "éàèìò", 5},
      {"the editor's insertion", true, Editor, "abc", 1, 0, "aHELLObc", "aHEbc", 3},
      {"the editor's insertion at the end", true, Editor, "abc", 3, 0, "abcdefgh", "abcde", 5},
      {"the editor replacing an accented letter", true, Editor, "éa", 0, 0, "èèèèèèa", "èèèèa", 4},
      {"the editor's insertion, a line break left out", true, Editor, "abcd", 4, 0, "abcd\r\n", "abcd", 4},
      {"the editor deleting", true, Editor, "abcdefg", 0, 0, "abcdef", "abcdef", 0},
  };
  RichTextBox& rich = a->add<RichTextBox>("RichTextBox1");
  TextBox& t = a->Text2;
  t.maxLength = rich.maxLength = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.setText(c.before);
    t.setSelStart(c.selStart);
    t.setSelLength(c.selLength);
    rich.setText(c.before);
    rich.selStart = c.selStart;
    rich.selLength = c.selLength;
    if (c.how == Type) {
      rt().typeText(c.rich ? static_cast<Control&>(rich) : t, c.input);
    } else if (c.how == Paste) {
      if (c.rich)
        rich.setSelText(c.input);
      else
        t.setSelText(c.input);
    } else {
      RichDoc edited;
      edited.text = c.input;
      rt().editRich(rich, edited);
    }
    EXPECT_EQ(c.rich ? rich.text() : t.text(), c.expected);
    EXPECT_EQ(c.rich ? rich.selStart : t.selStart(), c.caret);
  }
  // Text set by code is kept whole.
  t.setText("abcdefg");
  rich.setText("abcdefg");
  EXPECT_EQ(t.text(), "abcdefg");
  EXPECT_EQ(rich.text(), "abcdefg");
}

TEST_F(Input, KeyEventsComeInOrderWithKeyCodes) {
  std::vector<std::string> events;
  TextBox& t = a->Text2;
  t.onKeyDown = [&](int& k, int shift) {
    events.push_back("down " + std::to_string(k) + "/" + std::to_string(shift));
  };
  t.onKeyPress = [&](int& k) { events.push_back("press " + std::to_string(k)); };
  t.onKeyUp = [&](int& k, int) { events.push_back("up " + std::to_string(k)); };
  t.onChange = [&] { events.push_back("change"); };
  rt().typeText(t, "aB1");
  EXPECT_EQ(events,
            (std::vector<std::string>{"down 65/0", "press 97", "change", "up 65", "down 66/1", "press 66",
                                      "change", "up 66", "down 49/0", "press 49", "change", "up 49"}));
}

TEST_F(Input, BackspaceDeleteAndTheirHandlers) {
  TextBox& t = a->Text2;
  rt().typeText(t, "abcd");
  rt().keyDown(t, key::Back);
  EXPECT_EQ(t.text(), "abc");
  t.setSelStart(0);
  rt().keyDown(t, key::Delete);
  EXPECT_EQ(t.text(), "bc");

  // KeyPress sees Backspace as 8 and may drop it; KeyDown may drop Delete.
  t.onKeyPress = [](int& k) {
    if (k == 8) k = 0;
  };
  t.onKeyDown = [](int& k, int) {
    if (k == key::Delete) k = 0;
  };
  t.setSelStart(2);
  rt().keyDown(t, key::Back);
  t.setSelStart(0);
  rt().keyDown(t, key::Delete);
  EXPECT_EQ(t.text(), "bc");

  t.onKeyPress = nullptr;
  t.onKeyDown = nullptr;
  rt().clearText(t);
  EXPECT_EQ(t.text(), "");
}

TEST_F(Input, EnterClicksTheDefaultButtonAndSendTabMovesOnAfterTheKey) {
  int clicks = 0;
  a->Command1.onClick = [&] { ++clicks; };
  rt().keyDown(a->Text1, key::Return);
  EXPECT_EQ(clicks, 0);
  a->Command1.isDefault = true;
  rt().keyDown(a->Text1, key::Return);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(a->Text1.hasFocus());  // the default button does not take the focus
  a->Command1.isDefault = false;

  // A window that moves on with Enter sends a Tab from KeyDown; the move comes after the key.
  std::vector<std::string> events;
  a->Text1.onKeyDown = [&](int& k, int) {
    if (k == key::Return) a->sendTab();
    events.push_back("down");
  };
  a->Text1.onKeyPress = [&](int&) { events.push_back("press"); };
  a->Text1.onKeyUp = [&](int&, int) { events.push_back("up"); };
  a->Text1.onLostFocus = [&] { events.push_back("lost"); };
  a->Text2.onGotFocus = [&] { events.push_back("got Text2"); };
  rt().keyDown(a->Text1, key::Return);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "press", "up", "lost", "got Text2"}));
  EXPECT_TRUE(a->Text2.hasFocus());
}

TEST_F(Input, MaskedBoxTypingClearingAndBackspace) {
  MaskEdBox& m = a->add<MaskEdBox>("MaskEdBoxDate");
  m.setMask("##/##/####");
  EXPECT_EQ(m.text(), "__/__/____");
  EXPECT_TRUE(m.isEmpty());

  rt().typeText(m, "15a032024");  // the letter is ignored
  EXPECT_EQ(m.text(), "15/03/2024");
  EXPECT_EQ(m.clipText(), "15032024");
  rt().typeText(m, "9");  // no place left
  EXPECT_EQ(m.text(), "15/03/2024");

  rt().clearText(m);
  EXPECT_EQ(m.text(), "__/__/____");

  rt().typeText(m, "1205");
  rt().keyDown(m, key::Back);
  EXPECT_EQ(m.text(), "12/0_/____");
  rt().keyDown(m, key::Back);
  rt().keyDown(m, key::Back);  // across the literal
  EXPECT_EQ(m.text(), "1_/__/____");

  // Setting by code; the focus puts the caret back at the start.
  m.setText("01/02/2023");
  EXPECT_EQ(m.text(), "01/02/2023");
  m.setText("");
  EXPECT_EQ(m.text(), "__/__/____");
  EXPECT_THROW(m.setText("1x/02/2023"), RunTimeError);
  EXPECT_THROW(m.setText("01/02/20234"), RunTimeError);
  m.setText("01/02/2023");
  rt().focus(a->Text1);
  rt().typeText(m, "3");
  EXPECT_EQ(m.text(), "31/02/2023");

  MaskEdBox& hour = a->add<MaskEdBox>("MaskEdBoxHeure");
  hour.setMask("##:##");
  rt().typeText(hour, "0930");
  EXPECT_EQ(hour.text(), "09:30");
}

TEST_F(Input, LostFocusThatKeepsTheFocusStopsTheMoveAndTheClick) {
  int clicks = 0;
  a->Command1.onClick = [&] { ++clicks; };
  bool valid = false;
  a->Text1.onLostFocus = [&] {
    log().push_back("Text1.LostFocus");
    if (!valid) a->Text1.SetFocus();
  };
  a->Text1.onGotFocus = [&] { log().push_back("Text1.GotFocus"); };

  rt().click(a->Command1);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(a->Text1.hasFocus());
  EXPECT_EQ(log(), (std::vector<std::string>{"Text1.LostFocus", "Text1.GotFocus"}));

  rt().focus(a->Text2);
  EXPECT_TRUE(a->Text1.hasFocus());

  valid = true;
  log().clear();
  rt().click(a->Command1);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(a->Command1.hasFocus());
  EXPECT_EQ(log(), (std::vector<std::string>{"Text1.LostFocus", "A.Command1.GotFocus"}));
}

TEST_F(Input, TabSkipsHiddenDisabledAndNonTabStopControls) {
  // A window built with its tab indexes given in any order, some before the control they
  // precede exists.
  struct TabForm : Form {
    TabForm() : Form("Tabs") {
      f = &add<Frame>("Frame1");
      t3 = &add<TextBox>("T3");
      t3->setTabIndex(4);
      t0 = &add<TextBox>("T0");
      t0->setTabIndex(0);
      t1 = &add<TextBox>("T1");
      t1->setTabIndex(1);
      lbl = &add<Label>("L");
      lbl->setTabIndex(2);
      t2 = &add<TextBox>("T2");
      t2->setTabIndex(3);
      t4 = &add<TextBox>("T4");
      t4->setTabIndex(5);
    }
    Frame* f;
    TextBox *t0, *t1, *t2, *t3, *t4;
    Label* lbl;
  };
  rt().registerForm("Tabs", [] { return std::make_unique<TabForm>(); });
  rt().event([] { rt().form("Tabs").Show(); });
  auto& t = static_cast<TabForm&>(rt().form("Tabs"));
  EXPECT_TRUE(t.t0->hasFocus());
  std::vector<int> indexes;
  for (Control* c : t.controls()) indexes.push_back(c->tabIndex());
  std::sort(indexes.begin(), indexes.end());
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

  t.t1->setVisible(false);
  t.t2->setEnabled(false);
  t.t3->setTabStop(false);
  t.t4->setContainer(t.f);
  t.f->setEnabled(false);  // T4 is disabled with its frame
  rt().keyDown(*t.t0, key::Tab);
  EXPECT_TRUE(t.t0->hasFocus());  // nothing else can take it

  t.f->setEnabled(true);
  rt().keyDown(*t.t0, key::Tab);
  EXPECT_TRUE(t.t4->hasFocus());
  rt().keyDown(*t.t4, key::Tab);
  EXPECT_TRUE(t.t0->hasFocus());  // wraps

  // Renumbering keeps the indexes unique and contiguous.
  t.t4->setTabIndex(0);
  EXPECT_EQ(t.t4->tabIndex(), 0);
  EXPECT_EQ(t.t0->tabIndex(), 1);
  EXPECT_EQ(t.nextInTabOrder(nullptr), t.t4);
  EXPECT_EQ(t.nextInTabOrder(t.t0, true), t.t4);
}

// A window gives its order as one list: the order given is the order Tab walks, while the window
// builds itself and once it is loaded. A partial list keeps the order it gives, the controls it
// leaves out after them in their order (given one index at a time, D then C in a window of A, B,
// C, D walked D A C B); a list that names a control twice is refused naming it, and nothing moves.
TEST_F(Input, APartialTabOrderKeepsTheOrderGivenAndTheOthersAfterIt) {
  struct OrderForm : Form {
    OrderForm() : Form("Order") {
      a = &add<TextBox>("A");
      b = &add<TextBox>("B");
      lbl = &add<Label>("Legende");
      c = &add<CommandButton>("C");
      d = &add<TextBox>("D");
      setTabOrder({d, c});  // while the window builds itself
    }
    TextBox *a, *b, *d;
    CommandButton* c;
    Label* lbl;
  };
  rt().registerForm("Order", [] { return std::make_unique<OrderForm>(); });
  rt().event([] { rt().form("Order").Show(); });
  auto& f = static_cast<OrderForm&>(rt().form("Order"));
  auto order = [&] {
    std::vector<Control*> byIndex = f.controls();
    std::sort(byIndex.begin(), byIndex.end(),
              [](Control* x, Control* y) { return x->tabIndex() < y->tabIndex(); });
    std::vector<std::string> names;
    for (Control* c : byIndex) names.push_back(c->name());
    return names;
  };
  EXPECT_EQ(order(), (std::vector<std::string>{"D", "C", "A", "B", "Legende"}));
  EXPECT_TRUE(f.d->hasFocus());
  rt().keyDown(*f.d, key::Tab);
  EXPECT_TRUE(f.c->hasFocus());
  rt().keyDown(*f.c, key::Tab);
  EXPECT_TRUE(f.a->hasFocus());

  // Loaded: the same, from any order before; a whole list is walked as given.
  const struct {
    std::vector<Control*> list;
    std::vector<std::string> walked;
  } cases[] = {
      {{f.b, f.a}, {"B", "A", "D", "C", "Legende"}},
      {{f.c}, {"C", "B", "A", "D", "Legende"}},
      {{f.a, f.b, f.c, f.d}, {"A", "B", "C", "D", "Legende"}},
      {{f.lbl, f.d, f.c, f.b, f.a}, {"Legende", "D", "C", "B", "A"}},
  };
  for (const auto& k : cases) {
    f.setTabOrder(k.list);
    EXPECT_EQ(order(), k.walked);
  }
  try {
    f.setTabOrder({f.a, f.b, f.a});
    ADD_FAILURE() << "a list naming A twice is taken";
  } catch (const RunTimeError& e) {
    EXPECT_STREQ(e.what(), "setTabOrder: A is listed twice or is not a control of Order");
  }
  EXPECT_EQ(order(), (std::vector<std::string>{"Legende", "D", "C", "B", "A"}));
}

TEST_F(Input, TabMovesOnFromABoxOfSeveralLinesAndShiftTabComesBackWithoutTypingATab) {
  struct NotesForm : Form {
    NotesForm() : Form("Notes") {
      before = &add<TextBox>("Avant");
      lines = &add<TextBox>("Lignes");
      lines->multiLine = true;
      note = &add<RichTextBox>("Obs");
      after = &add<TextBox>("Apres");
    }
    TextBox *before, *lines, *after;
    RichTextBox* note;
  };
  rt().registerForm("Notes", [] { return std::make_unique<NotesForm>(); });
  rt().event([] { rt().form("Notes").Show(); });
  auto& n = static_cast<NotesForm&>(rt().form("Notes"));
  const auto text = [](Control& c) {
    return c.type() == ControlType::RichTextBox ? static_cast<RichTextBox&>(c).text()
                                                : static_cast<TextBox&>(c).text();
  };
  const auto store = [](Control& c, const std::string& s) {
    if (c.type() == ControlType::RichTextBox)
      static_cast<RichTextBox&>(c).setText(s);
    else
      static_cast<TextBox&>(c).setText(s);
  };
  struct Case {
    Control* box;
    Control *previous, *next;
  } cases[] = {{n.lines, n.before, n.note}, {n.note, n.lines, n.after}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.box->name());
    // A tab stored before stays as it is.
    store(*k.box, "x\ty");
    rt().typeChar(*k.box, U'a');
    // Typed as a character or pressed as a key, Tab moves on; Shift+Tab comes back.
    rt().typeChar(*k.box, U'\t');
    EXPECT_TRUE(k.next->hasFocus());
    rt().keyDown(*k.next, key::Tab, key::ShiftMask);
    EXPECT_TRUE(k.box->hasFocus());
    rt().keyDown(*k.box, key::Tab);
    EXPECT_TRUE(k.next->hasFocus());
    rt().keyDown(*k.box, key::Tab, key::ShiftMask);
    EXPECT_TRUE(k.previous->hasFocus());
    EXPECT_EQ(text(*k.box), "ax\ty");
  }
}

TEST_F(Input, OptionButtonsAreExclusiveWithinTheirContainer) {
  Frame& f1 = a->add<Frame>("Frame1");
  Frame& f2 = a->add<Frame>("Frame2");
  ControlArray<OptionButton> opt(*a, "Option1");
  for (int i = 0; i < 4; ++i) opt.add(i).setContainer(i < 2 ? &f1 : &f2);
  std::vector<int> clicked;
  for (int i = 0; i < 4; ++i) opt(i).onClick = [&clicked, i] { clicked.push_back(i); };

  rt().click(opt(0));
  rt().click(opt(2));
  rt().click(opt(1));
  EXPECT_FALSE(opt(0).value());
  EXPECT_TRUE(opt(1).value());
  EXPECT_TRUE(opt(2).value());
  EXPECT_FALSE(opt(3).value());
  EXPECT_EQ(clicked, (std::vector<int>{0, 2, 1}));

  opt(3).setValue(true);  // by code: siblings cleared, Click fires
  EXPECT_FALSE(opt(2).value());
  EXPECT_EQ(clicked.back(), 3);

  // A hidden frame hides its options: a click does nothing.
  f2.setVisible(false);
  rt().click(opt(2));
  EXPECT_FALSE(opt(2).value());
  EXPECT_THROW(opt(7), RunTimeError);
}

// The option buttons of one container are one Tab stop, entered on the chosen button (the first
// when none is), and the arrow keys move through the group, round it, choosing as a click does.
TEST_F(Input, AnOptionGroupIsOneTabStopAndTheArrowsChooseInIt) {
  struct GroupForm : Form {
    GroupForm() : Form("Groups") {
      t0 = &add<TextBox>("T0");
      frame = &add<Frame>("Frame1");
      for (int i = 0; i < 4; ++i) {
        sex.push_back(&add<OptionButton>("Option2", i));
        sex.back()->setContainer(frame);
        sex.back()->onClick = [this, i] { clicks.push_back(i); };
      }
      t1 = &add<TextBox>("T1");
      // Two buttons on the form itself, a group of their own, the second before the first in the
      // tab order.
      for (int i = 0; i < 2; ++i) herd.push_back(&add<OptionButton>("Option0", i));
      herd[1]->setTabIndex(7);
      t2 = &add<TextBox>("T2");
    }
    TextBox *t0, *t1, *t2;
    Frame* frame;
    std::vector<OptionButton*> sex, herd;
    std::vector<int> clicks;
  };
  rt().registerForm("Groups", [] { return std::make_unique<GroupForm>(); });
  rt().event([] { rt().form("Groups").Show(); });
  auto& g = static_cast<GroupForm&>(rt().form("Groups"));
  ASSERT_EQ(g.activeControl(), g.t0);
  const auto chosen = [&g] {
    std::string s;
    for (OptionButton* o : g.sex) s += o->value() ? '1' : '0';
    return s;
  };
  struct Step {
    const char* what;
    Control* at;
    int key, shift;
    Control* to;
    std::string chosen;
    std::vector<int> clicks;
  } steps[] = {
      {"Tab enters the group on its first button, choosing none", g.t0, key::Tab, 0, g.sex[0], "0000", {}},
      {"the next Tab leaves the group", g.sex[0], key::Tab, 0, g.t1, "0000", {}},
      {"Shift+Tab comes back on the first", g.t1, key::Tab, key::ShiftMask, g.sex[0], "0000", {}},
      {"Down moves and chooses", g.sex[0], key::Down, 0, g.sex[1], "0100", {1}},
      {"Right moves and chooses", g.sex[1], key::Right, 0, g.sex[2], "0010", {1, 2}},
      {"Down round from the last to the first", g.sex[2], key::Down, 0, g.sex[3], "0001", {1, 2, 3}},
      {"", g.sex[3], key::Down, 0, g.sex[0], "1000", {1, 2, 3, 0}},
      {"Up round from the first to the last", g.sex[0], key::Up, 0, g.sex[3], "0001", {1, 2, 3, 0, 3}},
      {"Left goes back", g.sex[3], key::Left, 0, g.sex[2], "0010", {1, 2, 3, 0, 3, 2}},
      {"Tab leaves from the chosen one", g.sex[2], key::Tab, 0, g.t1, "0010", {1, 2, 3, 0, 3, 2}},
      {"Shift+Tab enters on it", g.t1, key::Tab, key::ShiftMask, g.sex[2], "0010", {1, 2, 3, 0, 3, 2}},
      {"Shift+Tab leaves it", g.sex[2], key::Tab, key::ShiftMask, g.t0, "0010", {1, 2, 3, 0, 3, 2}},
      {"Tab enters it on its chosen button", g.t0, key::Tab, 0, g.sex[2], "0010", {1, 2, 3, 0, 3, 2}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    rt().keyDown(*s.at, s.key, s.shift);
    EXPECT_EQ(g.activeControl(), s.to);
    EXPECT_EQ(chosen(), s.chosen);
    EXPECT_EQ(g.clicks, s.clicks);
  }

  // Hidden or disabled buttons are passed over by the arrows; a hidden chosen one lets Tab enter on
  // the first that can take the focus.
  g.sex[3]->setEnabled(false);
  g.sex[0]->setVisible(false);
  rt().keyDown(*g.sex[2], key::Down);
  EXPECT_EQ(g.activeControl(), g.sex[1]);
  EXPECT_EQ(chosen(), "0100");
  rt().keyDown(*g.sex[1], key::Up);
  EXPECT_EQ(g.activeControl(), g.sex[2]);
  g.sex[2]->setVisible(false);
  rt().keyDown(*g.t0, key::Tab);
  EXPECT_EQ(g.activeControl(), g.sex[1]);
  // The only button left: an arrow leaves it where it is, and chooses it if it was not.
  g.clicks.clear();
  rt().keyDown(*g.sex[1], key::Down);
  EXPECT_EQ(g.activeControl(), g.sex[1]);
  EXPECT_EQ(chosen(), "0100");
  EXPECT_EQ(g.clicks, std::vector<int>{1});

  // The form's own buttons are another group, entered on its first in tab order and left at once.
  rt().keyDown(*g.t1, key::Tab);
  EXPECT_EQ(g.activeControl(), g.herd[1]);
  rt().keyDown(*g.herd[1], key::Tab);
  EXPECT_EQ(g.activeControl(), g.t2);
  g.herd[0]->setValue(true);
  EXPECT_TRUE(g.sex[1]->value()) << "another group's choice was cleared";
  rt().keyDown(*g.t1, key::Tab);
  EXPECT_EQ(g.activeControl(), g.herd[0]);
  rt().keyDown(*g.herd[0], key::Tab);
  EXPECT_EQ(g.activeControl(), g.t2);
  rt().keyDown(*g.t2, key::Tab, key::ShiftMask);
  EXPECT_EQ(g.activeControl(), g.herd[0]);

  // A KeyDown that takes the arrow moves nothing.
  g.herd[0]->onKeyDown = [](int& k, int) { k = 0; };
  rt().keyDown(*g.herd[0], key::Down);
  EXPECT_EQ(g.activeControl(), g.herd[0]);
  EXPECT_TRUE(g.herd[0]->value());
}

// An option whose Click opens a window: the arrows choose it and its Click, told so, does only
// what the choice shows in its own window, so the window it opens stays closed and one already
// open is not brought forward: the keyboard stays where the person walks through the group. A
// click, Space, or Enter in a window without a default button choose it, the Click told nothing,
// with what it opens.
TEST_F(Input, TheArrowsOnlyChooseAndTheClickIsToldSo) {
  Frame& frame = a->add<Frame>("Frame1");
  ControlArray<OptionButton> opt(*a, "Option1");
  std::vector<bool> told;
  for (int i = 0; i < 3; ++i) {
    opt.add(i).setContainer(&frame);
    opt(i).onClick = [this, i, &told] {
      told.push_back(rt().choiceByArrows());
      a->Text1.setText("kind " + std::to_string(i));  // what the choice shows in its own window
      if (rt().choiceByArrows()) return;
      if (i == 1) rt().form("B").Show();  // a window not open yet
      if (i == 2) rt().form("C").Show();  // a window open beneath
    };
  }
  rt().event([] { rt().form("C").Show(); });
  rt().activate(*a);
  rt().focus(opt(0));
  ASSERT_EQ(rt().activeForm(), a);
  log().clear();
  const auto top = [] { return rt().shownForms().back()->name(); };
  struct Step {
    const char* what;
    OptionButton* at;
    int key;
    OptionButton* to;
    const char* text;
    bool byArrows, bOpen;
    const char* active;
  } steps[] = {
      {"Right chooses the next, its window stays closed", &opt(0), key::Right, &opt(1), "kind 1", true, false,
       "A"},
      {"Right again: the window open beneath stays beneath", &opt(1), key::Right, &opt(2), "kind 2", true,
       false, "A"},
      {"Left back", &opt(2), key::Left, &opt(1), "kind 1", true, false, "A"},
      {"Space opens what a click opens", &opt(1), key::Space, &opt(1), "kind 1", false, true, "B"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    told.clear();
    rt().keyDown(*s.at, s.key);
    EXPECT_EQ(told, std::vector<bool>{s.byArrows});
    EXPECT_FALSE(rt().choiceByArrows()) << "still told once the Click returned";
    EXPECT_TRUE(s.to->value());
    EXPECT_EQ(a->activeControl(), s.to);
    EXPECT_EQ(a->Text1.text(), s.text);
    EXPECT_EQ(rt().isLoaded("B"), s.bOpen);
    ASSERT_NE(rt().activeForm(), nullptr);
    EXPECT_EQ(rt().activeForm()->name(), s.active);
    EXPECT_EQ(top(), s.active);
  }
  EXPECT_EQ(std::count(log().begin(), log().end(), "B.Load"), 1) << "the arrows loaded the window";
  EXPECT_TRUE(rt().errors().empty());

  // Enter on the chosen option, back in its window, brings the open window forward as a click does.
  rt().activate(*a);
  rt().keyDown(opt(1), key::Right);  // 2: C stays beneath
  rt().keyDown(opt(2), key::Right);  // round to 0
  rt().keyDown(opt(0), key::Right);  // 1: B, open now, stays beneath
  EXPECT_EQ(top(), "A");
  EXPECT_TRUE(opt(1).value());
  told.clear();
  rt().keyDown(opt(1), key::Return);
  EXPECT_EQ(told, std::vector<bool>{false});
  EXPECT_EQ(rt().activeForm()->name(), "B");
  // A click on the option beneath which C lies brings C forward.
  rt().click(opt(2));
  EXPECT_EQ(rt().activeForm()->name(), "C");
  EXPECT_TRUE(opt(2).value());

  // In a window with a default button, Enter is that button's, whatever has the focus.
  int defaults = 0;
  a->Command1.isDefault = true;
  a->Command1.onClick = [&defaults] { ++defaults; };
  rt().activate(*a);
  rt().keyDown(opt(2), key::Left);
  EXPECT_EQ(top(), "A");
  rt().keyDown(opt(1), key::Return);
  EXPECT_EQ(defaults, 1);
  EXPECT_EQ(rt().activeForm(), a);
}

// A Click that forgets it was chosen by the arrows and opens, shows, closes, moves the cursor out
// of the group or asks something is stopped there and its error said; the choice stays made and
// the windows as they were. The same Click on Space does it all.
TEST_F(Input, WhatOnlySpaceEnterOrAClickMayDoIsAnErrorFromTheArrows) {
  Frame& frame = a->add<Frame>("Frame1");
  ControlArray<OptionButton> opt(*a, "Option1");
  for (int i = 0; i < 2; ++i) opt.add(i).setContainer(&frame);
  int copies = 1;
  struct Case {
    const char* what;
    std::function<void(LogForm&)> act;
    bool error;
  } cases[] = {
      {"load a window", [](LogForm&) { rt().form("B"); }, true},
      {"bring forward a window beneath", [](LogForm&) { rt().form("C").Show(); }, true},
      {"hide a window", [](LogForm&) { rt().form("C").Hide(); }, true},
      {"close a window", [](LogForm&) { rt().form("C").Unload(); }, true},
      {"a message", [](LogForm&) { MsgBox("Bonjour"); }, true},
      {"the cursor out of the group", [](LogForm& f) { f.Text1.SetFocus(); }, true},
      {"a Tab", [](LogForm& f) { f.sendTab(); }, true},
      {"a pop-up menu", [](LogForm& f) { f.PopupMenu(f.MenuFlot); }, true},
      {"the printer dialog", [&copies](LogForm&) { rt().printerDialog(copies); }, true},
      {"another program", [](LogForm&) { rt().openDocument("/tmp/lettre.pdf"); }, true},
      {"its own window, open, shown again", [](LogForm& f) { f.Show(); }, false},
      {"what it shows in its own window", [](LogForm& f) { f.Text2.setText("choisi"); }, false},
      {"close its own window (last: Space closes it)", [](LogForm& f) { f.Unload(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt().event([] {
      if (Form* b = rt().find("B")) b->Unload();
      rt().form("C").Show();
    });
    rt().activate(*a);
    rt().focus(opt(0));
    opt(0).setValue(true);
    std::size_t errors = rt().errors().size();
    bool ranToItsEnd = false;
    opt(1).onClick = [this, &c, &ranToItsEnd] {
      c.act(*a);
      ranToItsEnd = true;
    };
    rt().keyDown(opt(0), key::Right);
    EXPECT_EQ(rt().errors().size(), errors + (c.error ? 1 : 0));
    if (c.error) {
      EXPECT_NE(rt().errors().back().find("arrow"), std::string::npos) << rt().errors().back();
    }
    EXPECT_EQ(ranToItsEnd, !c.error);
    EXPECT_FALSE(rt().choiceByArrows());
    EXPECT_TRUE(opt(1).value());
    ASSERT_TRUE(rt().isLoaded("A"));
    EXPECT_EQ(a->activeControl(), &opt(1));
    EXPECT_FALSE(rt().isLoaded("B"));
    EXPECT_TRUE(rt().isLoaded("C"));
    EXPECT_EQ(rt().activeForm(), a);
    EXPECT_TRUE(rt().pendingPopup() == nullptr);

    // Space: all of it, no error.
    errors = rt().errors().size();
    ranToItsEnd = false;
    rt().keyDown(opt(1), key::Space);
    rt().dismissPopup();
    EXPECT_EQ(rt().errors().size(), errors);
    EXPECT_TRUE(ranToItsEnd);
  }
  EXPECT_FALSE(rt().isLoaded("A"));
}

TEST_F(Input, CheckBoxClickTogglesAndCodeFiresClickOnChange) {
  CheckBox& c = a->add<CheckBox>("Check1");
  int clicks = 0;
  c.onClick = [&] { ++clicks; };
  rt().click(c);
  EXPECT_EQ(c.value(), 1);
  rt().click(c);
  EXPECT_EQ(c.value(), 0);
  c.setValue(0);
  EXPECT_EQ(clicks, 2);
  c.setValue(1);
  EXPECT_EQ(clicks, 3);
  c.setEnabled(false);
  rt().click(c);
  EXPECT_EQ(c.value(), 1);
  EXPECT_EQ(clicks, 3);
}

TEST_F(Input, SortedListsOrderCaseInsensitivelyWithAccentsAsUpperCase) {
  ListBox& l = a->add<ListBox>("List1");
  l.sorted = true;
  std::vector<std::pair<std::string, int>> added;
  for (const char* s : {"zèbre", "Étable", "abc", "étage", "Bœuf", "ABC"}) {
    l.addItem(s);
    added.push_back({s, l.newIndex()});
  }
  std::vector<std::string> items;
  for (int i = 0; i < l.listCount(); ++i) items.push_back(l.list(i));
  EXPECT_EQ(items, (std::vector<std::string>{"abc", "ABC", "Bœuf", "zèbre", "Étable", "étage"}));
  EXPECT_EQ(added[1].second, 1);  // "Étable" after "zèbre"
  EXPECT_EQ(added[2].second, 0);  // "abc" first
  EXPECT_EQ(added[5].second, 1);  // "ABC" after the equal "abc"
}

// Items written when first read hold what items added one by one hold, whatever comes first:
// a read, a change, a clear (which drops them unwritten) or more items.
TEST_F(Input, DeferredItemsAreTheItemsAddedOneByOne) {
  const std::vector<std::string> texts = {"Rousse", "a long text that needs storage of its own", "", "Belle"};
  struct Case {
    const char* what;
    bool sorted;
    std::function<void(ListBox&)> then;
    std::function<void(ListBox&)> thenAdded = nullptr;  // what `then` does, item by item (when it differs)
  };
  const Case cases[] = {
      {"read", false, [](ListBox& l) { (void)l.list(1); }, nullptr},
      {"count", false, [](ListBox& l) { (void)l.listCount(); }, nullptr},
      {"added after", false, [](ListBox& l) { l.addItem("z"); }, nullptr},
      {"added before", false, [](ListBox& l) { l.addItem("z", 0); }, nullptr},
      {"removed", false, [](ListBox& l) { l.removeItem(2); }, nullptr},
      {"chosen", false, [](ListBox& l) { l.setListIndex(3); }, nullptr},
      {"changed", false, [](ListBox& l) { l.setList(0, "Olga"); }, nullptr},
      {"cleared", false,
       [](ListBox& l) {
         l.clear();
         l.addItem("after");
       },
       nullptr},
      {"more deferred", false,
       [](ListBox& l) {
         l.deferItems(2, [](int i, std::string& t, std::int32_t& d) {
           t = "more " + std::to_string(i);
           d = -i;
         });
       },
       [](ListBox& l) {
         for (int i = 0; i < 2; ++i) {
           l.addItem("more " + std::to_string(i));
           l.setItemData(l.newIndex(), -i);
         }
       }},
      {"sorted", true, [](ListBox&) {}, nullptr},
  };
  for (const Case& c : cases) {
    ListBox& added = a->add<ListBox>(std::string("Added") + c.what);
    ListBox& deferred = a->add<ListBox>(std::string("Deferred") + c.what);
    added.sorted = deferred.sorted = c.sorted;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      added.addItem(texts[i]);
      added.setItemData(added.newIndex(), int(i) * 10);
    }
    int written = 0;
    deferred.deferItems(int(texts.size()), [&](int i, std::string& t, std::int32_t& d) {
      ++written;
      t = texts[std::size_t(i)];
      d = i * 10;
    });
    EXPECT_EQ(deferred.newIndex(), added.newIndex()) << c.what;
    EXPECT_EQ(written, c.sorted ? 4 : 0) << c.what;
    (c.thenAdded ? c.thenAdded : c.then)(added);
    c.then(deferred);
    EXPECT_EQ(written, std::string(c.what) == "cleared" ? 0 : 4) << c.what;
    ASSERT_EQ(deferred.listCount(), added.listCount()) << c.what;
    for (int i = 0; i < added.listCount(); ++i) {
      EXPECT_EQ(deferred.list(i), added.list(i)) << c.what << " " << i;
      EXPECT_EQ(deferred.itemData(i), added.itemData(i)) << c.what << " " << i;
    }
    EXPECT_EQ(deferred.newIndex(), added.newIndex()) << c.what;
    EXPECT_EQ(deferred.listIndex(), added.listIndex()) << c.what;
    EXPECT_EQ(deferred.text(), added.text()) << c.what;
  }
}

TEST_F(Input, ListIndexByCodeFiresClickAndFollowsRemovals) {
  ListBox& l = a->add<ListBox>("List1");
  for (const char* s : {"a", "b", "c", "d"}) l.addItem(s);
  l.setItemData(2, 42);
  int clicks = 0;
  l.onClick = [&] { ++clicks; };
  l.setListIndex(2);
  l.setListIndex(2);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(l.text(), "c");
  l.removeItem(0);
  EXPECT_EQ(l.listIndex(), 1);
  EXPECT_EQ(l.itemData(1), 42);
  l.addItem("z", 0);
  EXPECT_EQ(l.listIndex(), 2);
  l.removeItem(2);
  EXPECT_EQ(l.listIndex(), -1);
  EXPECT_THROW(l.setListIndex(9), RunTimeError);
  EXPECT_EQ(l.list(99), "");

  ListBox& m = a->add<ListBox>("List2");
  m.multiSelect = true;
  for (const char* s : {"a", "b", "c"}) m.addItem(s);
  rt().choose(m, 0);
  rt().choose(m, 2);
  rt().choose(m, 0);
  EXPECT_FALSE(m.selected(0));
  EXPECT_TRUE(m.selected(2));
  EXPECT_EQ(m.selCount(), 1);
}

TEST_F(Input, ComboBoxTextFollowsTheChosenItem) {
  ComboBox& c = a->add<ComboBox>("Combo1");
  for (const char* s : {"Vache", "Génisse", "Taureau"}) c.addItem(s);
  std::vector<std::string> events;
  c.onClick = [&] { events.push_back("click " + c.text()); };
  c.onChange = [&] { events.push_back("change " + c.text()); };
  rt().choose(c, 1);
  EXPECT_EQ(c.text(), "Génisse");
  EXPECT_EQ(c.listIndex(), 1);
  rt().clearText(c);
  rt().typeText(c, "Bœuf");
  EXPECT_EQ(c.text(), "Bœuf");
  EXPECT_EQ(c.listIndex(), -1);
  EXPECT_EQ(events.front(), "click Génisse");
  EXPECT_EQ(events.back(), "change Bœuf");

  ComboBox& d = a->add<ComboBox>("Combo2");
  d.style = ComboBox::DropDownList;
  for (const char* s : {"Lait", "Viande"}) d.addItem(s);
  rt().typeText(d, "v");  // a letter picks the item that begins with it
  EXPECT_EQ(d.text(), "Viande");
  d.setText("Lait");
  EXPECT_EQ(d.listIndex(), 0);
  EXPECT_THROW(d.setText("Porc"), RunTimeError);
  d.clear();
  EXPECT_EQ(d.text(), "");
}

TEST_F(Input, ScrollTimerAndCalendar) {
  HScrollBar& s = a->add<HScrollBar>("HScroll1");
  s.min = 2000;
  s.max = 2030;
  s.setValue(2024);
  int changes = 0;
  s.onChange = [&] { ++changes; };
  rt().scroll(s, 2025);
  rt().scroll(s, 2025);
  rt().scroll(s, 9999);  // a drag stops at the end
  EXPECT_EQ(s.value(), 2030);
  EXPECT_EQ(changes, 2);
  EXPECT_THROW(s.setValue(1999), RunTimeError);

  Timer& t = a->add<Timer>("Timer1");
  int ticks = 0;
  t.onTimer = [&] { ++ticks; };
  rt().tick(t, 3);
  EXPECT_EQ(ticks, 0);  // no interval: stopped
  t.interval = 1000;
  rt().tick(t, 3);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(rt().runningTimers(), (std::vector<Timer*>{&t}));

  MonthView& m = a->add<MonthView>("MonthView1");
  base::Date clicked{};
  m.onDateClick = [&](const base::Date& d) { clicked = d; };
  rt().calendarClick(m, {2024, 7, 14});
  EXPECT_EQ(m.value(), (base::Date{2024, 7, 14}));
  EXPECT_EQ(clicked, (base::Date{2024, 7, 14}));
}

TEST_F(Input, SetFocusBeforeTheFormIsShownChoosesItsFirstFocus) {
  formtest::behaviours()["B"].load = [](Form& f) { static_cast<LogForm&>(f).Text2.SetFocus(); };
  rt().event([] { rt().form("B").Show(); });
  EXPECT_TRUE(logForm("B").Text2.hasFocus());
  EXPECT_EQ(log().back(), "B.Text2.GotFocus");
  logForm("B").Text1.setVisible(false);
  EXPECT_THROW(logForm("B").Text1.SetFocus(), RunTimeError);
}

}  // namespace
