// Forms by name, their life cycle, activation order, unloading, event entries and menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/unit/forms/test_forms.h"

using namespace forms;
using formtest::log;
using formtest::logForm;
using formtest::LogForm;

namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { formtest::resetRuntime(); }
  void TearDown() override { formtest::resetRuntime(); }
};

std::vector<std::string> names(const std::vector<Form*>& v) {
  std::vector<std::string> out;
  for (Form* f : v) out.push_back(f->name());
  return out;
}

TEST_F(Lifecycle, ShowLoadsActivatesAndFocusesInOrder) {
  rt().start("A");
  EXPECT_EQ(log(), (std::vector<std::string>{"A.Load", "A.Activate", "A.Text1.GotFocus"}));
  log().clear();

  rt().event([] { rt().form("B").Show(); });
  // The window left behind keeps its box: no LostFocus there.
  EXPECT_EQ(log(), (std::vector<std::string>{"B.Load", "A.Deactivate", "B.Activate", "B.Text1.GotFocus"}));
  EXPECT_EQ(rt().activeForm(), rt().find("B"));
  EXPECT_EQ(names(rt().shownForms()), (std::vector<std::string>{"A", "B"}));
  log().clear();

  // Showing a shown form brings it forward and activates it; no second load, and its box has
  // the keyboard again without a second GotFocus.
  rt().event([] { rt().form("A").Show(); });
  EXPECT_EQ(log(), (std::vector<std::string>{"B.Deactivate", "A.Activate"}));
  EXPECT_EQ(rt().find("A")->activeControl(), &logForm("A").Text1);
  EXPECT_EQ(names(rt().shownForms()), (std::vector<std::string>{"B", "A"}));
}

TEST_F(Lifecycle, TouchingAnUnloadedFormLoadsItWithoutShowingIt) {
  rt().start("A");
  log().clear();
  LogForm& b = logForm("B");
  EXPECT_EQ(log(), (std::vector<std::string>{"B.Load"}));
  EXPECT_TRUE(b.loaded());
  EXPECT_FALSE(b.visible());
  EXPECT_EQ(rt().activeForm(), rt().find("A"));

  // A person cannot click what is not on screen.
  int clicks = 0;
  b.Command1.onClick = [&] { ++clicks; };
  rt().click(b.Command1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(rt().find("C"), nullptr);  // find never loads
}

TEST_F(Lifecycle, ClosingTheActiveFormActivatesTheTopMostRemainingOne) {
  rt().start("A");
  rt().event([] {
    rt().form("B").Show();
    rt().form("C").Show();
  });
  rt().activate(*rt().find("B"));  // z-order now A, C, B
  log().clear();

  rt().close(*rt().find("B"));
  EXPECT_EQ(log(), (std::vector<std::string>{"B.QueryUnload(0)", "B.Unload", "C.Activate"}));
  EXPECT_FALSE(rt().isLoaded("B"));
  EXPECT_EQ(rt().activeForm(), rt().find("C"));
  EXPECT_EQ(names(rt().shownForms()), (std::vector<std::string>{"A", "C"}));

  // Hiding the active form deactivates it and activates the next one.
  log().clear();
  rt().event([] { rt().form("C").Hide(); });
  EXPECT_EQ(log(), (std::vector<std::string>{"C.Deactivate", "A.Activate"}));
  EXPECT_TRUE(rt().isLoaded("C"));
}

TEST_F(Lifecycle, QueryUnloadOrUnloadCanCancel) {
  struct Case {
    int cancelQuery, cancelUnload;
    std::vector<std::string> expected;
  } cases[] = {
      {1, 0, {"B.QueryUnload(0)"}},
      {0, 1, {"B.QueryUnload(0)", "B.Unload"}},
  };
  for (const Case& c : cases) {
    formtest::resetRuntime();
    formtest::behaviours()["B"].cancelQuery = c.cancelQuery;
    formtest::behaviours()["B"].cancelUnload = c.cancelUnload;
    rt().start("B");
    log().clear();
    rt().close(*rt().find("B"));
    EXPECT_EQ(log(), c.expected);
    ASSERT_TRUE(rt().isLoaded("B"));
    EXPECT_TRUE(rt().find("B")->visible());
    EXPECT_EQ(rt().activeForm(), rt().find("B"));
  }
}

TEST_F(Lifecycle, UnloadInsideOwnHandlerKeepsTheInstanceUntilTheHandlerReturns) {
  rt().start("A");
  rt().event([] { rt().form("B").Show(); });
  LogForm& b = logForm("B");
  int firstId = b.id;
  b.Command1.onClick = [&b] {
    b.Unload();
    // Still safe: the instance lives until the outermost event entry returns.
    b.Text1.setText("after unload");
    b.lastWords = b.Text1.text();
    log().push_back("lastWords=" + b.lastWords);
  };
  log().clear();
  rt().click(b.Command1);
  EXPECT_EQ(log().back(), "lastWords=after unload");
  EXPECT_FALSE(rt().isLoaded("B"));
  EXPECT_EQ(rt().activeForm(), rt().find("A"));

  // The next access builds a fresh instance.
  LogForm& again = logForm("B");
  EXPECT_NE(again.id, firstId);
  EXPECT_EQ(again.Text1.text(), "");
}

// A window that closes itself as it opens (its Form_Load says why and unloads it), shown from
// outside any handler as from a handler: it opens once, nothing runs on a freed instance, and the
// Show that follows the load opens it no more.
TEST_F(Lifecycle, AWindowThatClosesItselfAsItOpensIsLoadedOnceWhereverItIsShownFrom) {
  rt().start("A");
  formtest::behaviours()["B"].load = [](Form& f) { f.Unload(); };
  for (const bool inHandler : {false, true}) {
    SCOPED_TRACE(inHandler ? "from a handler" : "from outside any handler");
    log().clear();
    if (inHandler)
      rt().event([] { rt().form("B").Show(); });
    else
      rt().form("B").Show();
    EXPECT_EQ(log(), (std::vector<std::string>{"B.Load", "B.QueryUnload(1)", "B.Unload"}));
    EXPECT_FALSE(rt().isLoaded("B"));
    EXPECT_EQ(rt().activeForm(), rt().find("A"));
    EXPECT_EQ(names(rt().shownForms()), (std::vector<std::string>{"A"}));
  }
}

// A window whose load closes the active one: the window below is activated only once the load
// is over, so a window that closes others when it becomes active (as a register reloading does)
// cannot unload the window still loading, and showing it makes no second instance.
TEST_F(Lifecycle, AWindowLoadingIsNotUnloadedByTheActivationItsLoadCauses) {
  struct Case {
    const char* what;
    bool shown;                         // shown (form().Show()) or only touched (form())
    std::vector<std::string> expected;  // the log from the load on
  };
  const Case cases[] = {
      {"shown", true, {"C.Load", "B.QueryUnload(1)", "B.Unload", "C.Activate", "C.Text1.GotFocus"}},
      {"touched",
       false,
       {"C.Load", "B.QueryUnload(1)", "B.Unload", "A.Activate", "C.QueryUnload(1)", "C.Unload"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    formtest::resetRuntime();
    rt().start("A");
    rt().event([] { rt().form("B").Show(); });
    formtest::behaviours()["C"].load = [](Form&) {
      if (Form* b = rt().find("B")) b->Unload();
    };
    formtest::behaviours()["A"].activate = [](Form&) {
      if (Form* f = rt().find("C")) f->Unload();
    };
    const int before = formtest::instances();
    log().clear();
    const bool shown = c.shown;
    rt().event([shown] {
      Form& f = rt().form("C");
      if (shown) f.Show();
    });
    EXPECT_EQ(log(), c.expected);
    EXPECT_EQ(formtest::instances(), before + 1);  // one window, never a second one
    EXPECT_FALSE(rt().isLoaded("B"));
    EXPECT_EQ(rt().isLoaded("C"), c.shown);
    EXPECT_EQ(rt().activeForm(), rt().find(c.shown ? "C" : "A"));
    EXPECT_TRUE(rt().errors().empty());
  }
}

// A load that closes the active window and then unloads itself leaves the next one active once
// the handler is over; outside a load the active window's closing activates the next one at once.
TEST_F(Lifecycle, ActivationPutOffByALoadIsNotLost) {
  rt().start("A");
  rt().event([] { rt().form("B").Show(); });
  formtest::behaviours()["C"].load = [](Form& self) {
    rt().find("B")->Unload();
    self.Unload();
  };
  log().clear();
  rt().event([] { rt().form("C"); });
  EXPECT_EQ(log(), (std::vector<std::string>{"C.Load", "B.QueryUnload(1)", "B.Unload", "C.QueryUnload(1)",
                                             "C.Unload", "A.Activate"}));
  EXPECT_FALSE(rt().isLoaded("C"));
  EXPECT_EQ(rt().activeForm(), rt().find("A"));

  // Closing the active window from a handler that loads nothing: the next one at once.
  rt().event([] { rt().form("B").Show(); });
  log().clear();
  rt().event([] {
    rt().find("B")->Unload();
    log().push_back("after");
  });
  EXPECT_EQ(log(), (std::vector<std::string>{"B.QueryUnload(1)", "B.Unload", "A.Activate", "after"}));
}

TEST_F(Lifecycle, AThrowingHandlerIsReportedAndTheProgramGoesOn) {
  rt().start("A");
  LogForm& a = logForm("A");
  int clicks = 0;
  a.Command1.onClick = [&] {
    ++clicks;
    if (clicks == 1) throw RunTimeError("Subscript out of range");
  };
  rt().click(a.Command1);
  ASSERT_EQ(rt().errors().size(), 1u);
  EXPECT_EQ(rt().errors()[0], "Subscript out of range");
  ASSERT_FALSE(rt().messageBoxes().empty());
  EXPECT_EQ(rt().messageBoxes().back().text, "Subscript out of range");
  EXPECT_EQ(rt().messageBoxes().back().icon, mb::Critical);

  rt().click(a.Command1);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(rt().errors().size(), 1u);

  // A failing Form_Load, reached from outside any handler, is reported too.
  formtest::behaviours()["C"].load = [](Form&) { throw std::runtime_error("load failed"); };
  EXPECT_NO_THROW(rt().form("C"));
  EXPECT_EQ(rt().errors().back(), "load failed");
}

TEST_F(Lifecycle, EndAndStartAgain) {
  rt().start("A");
  rt().event([] { rt().form("B").Show(); });
  MsgBox("hello");
  Beep();
  rt().reportError("oops");
  log().clear();

  rt().end(false);  // a killed process: no handler runs
  EXPECT_TRUE(log().empty());
  EXPECT_TRUE(rt().ended());
  EXPECT_TRUE(rt().loadedForms().empty());
  EXPECT_EQ(rt().activeForm(), nullptr);

  rt().start("A");
  EXPECT_FALSE(rt().ended());
  EXPECT_TRUE(rt().errors().empty());
  EXPECT_TRUE(rt().messageBoxes().empty());
  EXPECT_EQ(rt().beeps(), 0);
  EXPECT_EQ(names(rt().loadedForms()), (std::vector<std::string>{"A"}));

  // Ending with handlers: every form hears it, and a cancel is not honoured.
  formtest::behaviours()["A"].cancelQuery = 1;
  rt().event([] { rt().form("B"); });
  log().clear();
  rt().end(true);
  EXPECT_EQ(log(),
            (std::vector<std::string>{"A.QueryUnload(4)", "A.Unload", "B.QueryUnload(4)", "B.Unload"}));
  EXPECT_TRUE(rt().loadedForms().empty());
}

struct SelfRegistered : Form {
  static constexpr const char* FormName = "SelfRegistered";
  SelfRegistered() : Form(FormName) {}
};
FORMS_REGISTER(SelfRegistered);

TEST_F(Lifecycle, SelfRegisteredFormsAreKnownByName) {
  EXPECT_TRUE(rt().isRegistered("SelfRegistered"));
  rt().start("SelfRegistered");
  EXPECT_EQ(rt().activeForm(), &rt().form<SelfRegistered>());
  // Unloaded by code outside any handler: the caller's reference stays usable.
  SelfRegistered& f = rt().form<SelfRegistered>();
  f.Unload();
  EXPECT_FALSE(f.loaded());
  EXPECT_EQ(f.name(), "SelfRegistered");
  EXPECT_EQ(rt().activeForm(), nullptr);
}

TEST_F(Lifecycle, UnknownFormIsAnError) {
  EXPECT_THROW(rt().form("Nowhere"), RunTimeError);
  EXPECT_FALSE(rt().isRegistered("Nowhere"));
  EXPECT_TRUE(rt().isRegistered("A"));
}

struct Recorder : Frontend {
  std::vector<std::string> popups;
  std::vector<int> answers;
  int messageBox(const MessageBoxRequest& r) override {
    if (answers.empty()) return r.defaultAnswer();
    int a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  void popupMenu(Form& f, MenuItem& m) override { popups.push_back(f.name() + "." + m.name()); }
};

TEST_F(Lifecycle, PopupMenuIsAnsweredByAClickOnOneOfItsItems) {
  Recorder fe;
  rt().setFrontend(&fe);
  rt().start("A");
  LogForm& a = logForm("A");
  int seen = 0, erased = 0;
  a.Command1.onDblClick = [&a] { a.PopupMenu(a.MenuFlot); };
  a.MenuFlotA.onClick = [&] { ++seen; };
  a.MenuFlotB.onClick = [&] { ++erased; };
  a.MenuFlotB.setEnabled(false);

  // The invisible menu's items are not reachable without the pop-up.
  rt().click(a.MenuFlotA);
  EXPECT_EQ(seen, 0);

  rt().dblClick(a.Command1);
  EXPECT_EQ(rt().pendingPopup(), &a.MenuFlot);
  EXPECT_EQ(rt().pendingPopupForm(), &a);
  EXPECT_EQ(fe.popups, (std::vector<std::string>{"A.MenuFlot"}));

  rt().click(a.MenuFlotB);  // disabled: nothing, the pop-up stays
  EXPECT_EQ(erased, 0);
  EXPECT_EQ(rt().pendingPopup(), &a.MenuFlot);

  rt().click(a.MenuFlotA);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(rt().pendingPopup(), nullptr);

  rt().dblClick(a.Command1);
  rt().dismissPopup();
  EXPECT_EQ(rt().pendingPopup(), nullptr);
  rt().click(a.MenuFlotA);
  EXPECT_EQ(seen, 1);
}

TEST_F(Lifecycle, MenuClickNeedsTheItemAndEveryParentVisibleAndEnabled) {
  rt().start("A");
  LogForm& a = logForm("A");
  int opened = 0;
  a.MenuOpen.onClick = [&] { ++opened; };
  struct Case {
    bool parentVisible, parentEnabled, itemVisible, itemEnabled;
    int expected;
  } cases[] = {
      {true, true, true, true, 1},  {false, true, true, true, 0}, {true, false, true, true, 0},
      {true, true, false, true, 0}, {true, true, true, false, 0},
  };
  for (const Case& c : cases) {
    opened = 0;
    a.MenuFile.setVisible(c.parentVisible);
    a.MenuFile.setEnabled(c.parentEnabled);
    a.MenuOpen.setVisible(c.itemVisible);
    a.MenuOpen.setEnabled(c.itemEnabled);
    rt().click(a.MenuOpen);
    EXPECT_EQ(opened, c.expected);
  }
  EXPECT_EQ(a.findMenu("MenuFlotB"), &a.MenuFlotB);
  MenuItem& sep = a.MenuFlot.add("", "-");
  EXPECT_TRUE(sep.isSeparator());
  EXPECT_FALSE(sep.name().empty());
}

TEST_F(Lifecycle, InputToAnotherWindowActivatesItFirst) {
  rt().start("A");
  rt().event([] { rt().form("B").Show(); });
  LogForm& a = logForm("A");
  std::vector<std::string> order;
  a.Command1.onClick = [&] { order.push_back("click"); };
  log().clear();
  rt().click(a.Command1);
  ASSERT_GE(log().size(), 2u);
  EXPECT_EQ(log()[0], "B.Deactivate");
  EXPECT_EQ(log()[1], "A.Activate");
  // The click gives the focus to the button: the box that had it does not take it back first.
  EXPECT_EQ(std::count(log().begin(), log().end(), "A.Text1.GotFocus"), 0);
  EXPECT_EQ(order.size(), 1u);
  EXPECT_EQ(rt().activeForm(), &a);
}

// A box's check on leaving runs when the focus moves to another control of its window, not when
// another window becomes the active one; meanwhile the box shows the look it had before its focus.
TEST_F(Lifecycle, LeavingAWindowIsNotLeavingItsBox) {
  rt().start("A");
  LogForm& a = logForm("A");
  constexpr Color focusBack = RGB(0, 0, 128), focusFore = White, plainBack = White, plainFore = Black;
  a.Text1.onGotFocus = [&a] {
    log().push_back("A.Text1.GotFocus");
    a.Text1.setBackColor(focusBack);
    a.Text1.setForeColor(focusFore);
  };
  a.Text1.onLostFocus = [&a] {
    log().push_back("A.Text1.LostFocus");
    a.Text1.setBackColor(plainBack);
    a.Text1.setForeColor(plainFore);
  };
  rt().focus(a.Text2);
  rt().focus(a.Text1);
  ASSERT_EQ(a.Text1.backColor(), focusBack);
  log().clear();

  struct Case {
    const char* how;
    std::function<void()> leave, back;
  } cases[] = {
      {"another window shown", [] { rt().event([] { rt().form("B").Show(); }); },
       [] { rt().activate(*rt().find("A")); }},
      {"a click on another window", [] { rt().click(logForm("B").Command1); },
       [] { rt().event([] { rt().form("A").Show(); }); }},
      {"the other window closed", [] { rt().event([] { rt().form("B").Show(); }); },
       [] { rt().close(*rt().find("B")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    c.leave();
    EXPECT_EQ(std::count(log().begin(), log().end(), "A.Text1.LostFocus"), 0);
    EXPECT_EQ(a.Text1.backColor(), plainBack);
    EXPECT_EQ(a.Text1.foreColor(), plainFore);
    c.back();
    EXPECT_EQ(rt().activeForm(), &a);
    EXPECT_EQ(a.activeControl(), &a.Text1);
    EXPECT_EQ(std::count(log().begin(), log().end(), "A.Text1.GotFocus"), 0);
    EXPECT_EQ(a.Text1.backColor(), focusBack);
    EXPECT_EQ(a.Text1.foreColor(), focusFore);
  }

  // A colour the program sets while the window is behind stays as it set it.
  rt().event([] { rt().form("B").Show(); });
  a.Text1.setBackColor(RGB(255, 0, 0));
  rt().activate(a);
  EXPECT_EQ(a.Text1.backColor(), RGB(255, 0, 0));

  // Within its own window the box is left: its check runs.
  log().clear();
  rt().focus(a.Text2);
  EXPECT_EQ(log(), (std::vector<std::string>{"A.Text1.LostFocus", "A.Text2.GotFocus"}));
}

TEST_F(Lifecycle, ChangeCountersMoveWithWhatIsVisible) {
  rt().start("A");
  LogForm& a = logForm("A");
  auto formVersion = a.version(), textVersion = a.Text1.version(), rtVersion = rt().version();
  a.Text1.setText("x");
  EXPECT_GT(a.Text1.version(), textVersion);
  EXPECT_GT(a.version(), formVersion);
  auto label = a.Label1.version();
  a.Label1.setCaption(a.Label1.caption());  // no change, no bump
  EXPECT_EQ(a.Label1.version(), label);
  rt().event([] { rt().form("B").Show(); });
  EXPECT_GT(rt().version(), rtVersion);
}

// The menus have a counter of their own: a front end redraws them when it moved, and only then.
TEST_F(Lifecycle, TheMenuCounterMovesWithEveryMenuChangeAndNothingElse) {
  rt().start("A");
  LogForm& a = logForm("A");
  const struct {
    const char* what;
    std::function<void()> change;
    bool moves;
  } cases[] = {
      {"caption", [&] { a.MenuOpen.setCaption("Ouvrir…"); }, true},
      {"hidden", [&] { a.MenuFlotA.setVisible(false); }, true},
      {"disabled", [&] { a.MenuFile.setEnabled(false); }, true},
      {"checked", [&] { a.MenuFlotB.setChecked(true); }, true},
      {"item added", [&] { a.MenuFile.add("", "-"); }, true},
      {"top menu added", [&] { a.addMenu("MenuAide", "?"); }, true},
      {"same caption again", [&] { a.MenuOpen.setCaption(a.MenuOpen.caption()); }, false},
      {"same state again", [&] { a.MenuFlotB.setChecked(true), a.MenuFile.setEnabled(false); }, false},
      {"a label's caption", [&] { a.Label1.setCaption("12:00:01"); }, false},
      {"a text box's text", [&] { a.Text1.setText("x"); }, false},
      {"the form's caption", [&] { a.setCaption("Autre"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto menus = a.menuVersion(), form = a.version();
    c.change();
    EXPECT_EQ(a.menuVersion() != menus, c.moves);
    if (c.moves) {
      EXPECT_GT(a.version(), form);  // a menu change is a change of the form too
    }
  }
}

TEST_F(Lifecycle, ClockIsFixedWhenSet) {
  rt().setClock({2024, 3, 15}, {10, 0, 0});
  EXPECT_EQ(rt().today(), (base::Date{2024, 3, 15}));
  EXPECT_EQ(rt().now(), (base::Time{10, 0, 0}));
  rt().useSystemClock();
  EXPECT_TRUE(base::isValid(rt().today()));
}

TEST(ClientArea, IsTheLayoutsSizeGrownToHoldAControlRunningABorderPastIt) {
  struct Case {
    const char* what;
    int left, top, width, height;
    bool visible, inFrame;
    int clientWidth, clientHeight;
  } cases[] = {
      {"inside", 100, 100, 1000, 300, true, false, 6000, 4500},
      {"a border past the right edge", 5100, 100, 1000, 300, true, false, 6100, 4500},
      {"a border past the bottom", 100, 4300, 1000, 300, true, false, 6000, 4600},
      {"the whole window wide and a border more", 0, 0, 6090, 4545, true, false, 6090, 4545},
      {"mostly past the right edge (slid in)", 5800, 100, 1000, 300, true, false, 6000, 4500},
      {"half past the bottom", 100, 4000, 1000, 1000, true, false, 6000, 4500},
      {"beyond the right edge (out of view)", 6000, 100, 1000, 300, true, false, 6000, 4500},
      {"below the window", 100, 4600, 1000, 300, true, false, 6000, 4500},
      {"hidden", 5500, 4400, 1000, 300, false, false, 6000, 4500},
      {"in a frame", 5500, 4400, 1000, 300, true, true, 6000, 4500},
      {"slid out to the left", -3000, 100, 1000, 300, true, false, 6000, 4500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form f("ClientArea");
    f.move(0, 0, 6000, 4500);
    Frame& frame = f.add<Frame>("Frame1");
    frame.move(0, 0, 2000, 2000);
    Label& l = f.add<Label>("Label1");
    if (c.inFrame) l.setContainer(&frame);
    l.move(c.left, c.top, c.width, c.height);
    l.setVisible(c.visible);
    f.add<Timer>("Timer1").move(9000, 9000, 100, 100);  // never drawn
    EXPECT_EQ(f.width(), 6000);
    EXPECT_EQ(f.clientWidth(), c.clientWidth);
    EXPECT_EQ(f.clientHeight(), c.clientHeight);
  }
}

}  // namespace
