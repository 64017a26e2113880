// Tab as the keyboard gives it: real key presses sent to the widget that holds the keyboard. Every
// box of several lines of the program passes the focus on to the next control of its window's tab
// order (Shift+Tab back) and types no tab; a window larger than the screen scrolls to the control
// that takes the focus; a box with the focus is ringed in the desktop's highlight colour.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <map>

#include "program_windows.h"
#include "shell/qt_bridge.h"
#include "support.h"
#include "ui/focus_colours.h"

namespace {

using namespace shelltest;
using forms::rt;

bool severalLines(const forms::Control& c) {
  if (c.type() == forms::ControlType::RichTextBox) return true;
  return c.type() == forms::ControlType::TextBox && static_cast<const forms::TextBox&>(c).multiLine;
}

std::string textOf(const forms::Control& c) {
  if (c.type() == forms::ControlType::RichTextBox) return static_cast<const forms::RichTextBox&>(c).text();
  return static_cast<const forms::TextBox&>(c).text();
}

// What the widgets of a box show.
QString shownText(QWidget* w) {
  if (auto* e = qobject_cast<QTextEdit*>(w)) return e->toPlainText();
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
  return {};
}

// Tab and Shift+Tab pressed where the keyboard of `window` is (of the active window by default).
void press(bool back, QWidget* window = nullptr) {
  QWidget* at = window ? window->focusWidget() : QApplication::focusWidget();
  ASSERT_NE(at, nullptr) << "no widget holds the keyboard";
  if (back)
    QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
  else
    QTest::keyClick(at, Qt::Key_Tab);
}

// Where Tab and Shift+Tab took the focus from a box: "Form.Control".
struct Moves {
  std::string next, previous;
};

class EveryWindow : public ProgramWindows {
 protected:
  EveryWindow() {
    herd = std::filesystem::path(TELMARO_SOURCE_DIR) / "tests/journeys/register2/data/herd120";
  }
};

TEST_F(EveryWindow, TabMovesOnFromEveryBoxOfSeveralLinesAndTypesNoTab) {
  std::map<std::string, Moves> seen;
  const std::string faults = eachWindow([&](forms::Form& f, shell::FormWindow& w) {
    std::string out;
    const auto nameOf = [&f](const forms::Control* c) { return c ? f.name() + "." + c->fullName() : "none"; };
    const auto widgetOf = [&w](const forms::Control* c) -> QWidget* {
      shell::ControlView* v = c ? w.viewOf(c) : nullptr;
      return v ? v->focusWidget() : nullptr;
    };
    for (forms::Control* box : f.controls()) {
      if (!severalLines(*box) || !box->canFocus() || !box->tabStop()) continue;
      const std::string name = nameOf(box);
      shell.input([box] { rt().focus(*box); });
      if (f.activeControl() != box || w.focusWidget() != widgetOf(box)) {
        out += name + " does not take the keyboard; ";
        continue;
      }
      const std::string text = textOf(*box);
      // The control Tab leads to is the window's next in its own order; Shift+Tab comes back.
      forms::Control* next = f.nextInTabOrder(box);
      press(false, &w);
      Moves& m = seen[name];
      m.next = nameOf(f.activeControl());
      if (f.activeControl() != next) out += "Tab from " + name + " went to " + m.next + "; ";
      if (w.focusWidget() != widgetOf(f.activeControl()))
        out += "after Tab from " + name + " the keyboard is not on " + m.next + "; ";
      press(true, &w);
      if (f.activeControl() != box) out += "Shift+Tab did not come back to " + name + "; ";
      press(true, &w);
      m.previous = nameOf(f.activeControl());
      if (f.activeControl() != f.nextInTabOrder(box, true))
        out += "Shift+Tab from " + name + " went to " + m.previous + "; ";
      if (textOf(*box) != text || text.find('\t') != std::string::npos ||
          shownText(widgetOf(box)).contains('\t'))
        out += name + " took a tab; ";
    }
    return out;
  });
  EXPECT_EQ(faults, "");

  // The observation boxes of the entry, exit and event windows, and where their windows' orders
  // lead from them.
  const struct {
    std::string box, previous, next;
  } orders[] = {
      {"Ident_Entrées.RichTextBox(0)", "Ident_Entrées.Combo1(2)", "Ident_Entrées.Combo1(4)"},
      {"Ident_Entrées.RichTextBox(1)", "Ident_Entrées.TextNb(7)", "Ident_Entrées.Combo1(6)"},
      {"Ident_Entrées.RichTextBox(2)", "", "Ident_Entrées.Command1(1)"},
      {"Ident_Entrées_Cons.RichTextBox(0)", "Ident_Entrées_Cons.Combo1(2)", "Ident_Entrées_Cons.Combo1(4)"},
      {"Ident_Entrées_Cons.RichTextBox(1)", "Ident_Entrées_Cons.TextNb(7)", "Ident_Entrées_Cons.Combo1(6)"},
      {"Ident_Entrées_Cons.RichTextBox(2)", "", "Ident_Entrées_Cons.Command1(1)"},
      {"Ident_Sorties.RichTextBox", "Ident_Sorties.MaskEdBoxDate(2)", "Ident_Sorties.Command1"},
      {"Repro_Saisie.RichTextBox(0)", "", "Repro_Saisie.Command1(0)"},
      {"Sanitaire_Interventions.RichTextBox(0)", "", "Sanitaire_Interventions.RichTextBox(1)"},
  };
  for (const auto& o : orders) {
    SCOPED_TRACE(o.box);
    ASSERT_TRUE(seen.count(o.box)) << "the box was not met";
    EXPECT_EQ(seen[o.box].next, o.next);
    if (!o.previous.empty()) {
      EXPECT_EQ(seen[o.box].previous, o.previous);
    }
  }
}

// A window three thousand pixels wide and two thousand high: larger than the screen, it scrolls.
class WideForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellWideForm";
  forms::TextBox& first = add<forms::TextBox>("TextPremier");
  forms::TextBox& far = add<forms::TextBox>("TextLoin");
  forms::TextBox& corner = add<forms::TextBox>("TextCoin");
  forms::CommandButton& jump = add<forms::CommandButton>("CommandAller");
  forms::RichTextBox& note = add<forms::RichTextBox>("Obs");
  int jumps = 0;

  WideForm() : Form(FormName) {
    move(0, 0, 45000, 30000);
    first.move(120, 120, 1500, 300);
    far.move(42000, 27000, 1500, 300);
    corner.move(120, 27000, 1500, 300);
    jump.setCaption("Aller");
    jump.move(2000, 120, 1500, 375);
    note.move(120, 1000, 3000, 900);
    // Enter in the far box moves on, as the windows' boxes do.
    far.onKeyDown = [this](int& key, int) {
      if (key == forms::key::Return) sendTab();
    };
    jump.onClick = [this] {
      ++jumps;
      far.SetFocus();
    };
  }
};

class ActiveWindow : public ShellTest {
 protected:
  template <class F>
  F& showActive() {
    F& f = showForm<F>();
    shell::FormWindow* w = window(f);
    EXPECT_NE(w, nullptr);
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return f;
  }
  void focus(forms::Control& c) {
    shell.input([&c] { rt().focus(c); });
    QApplication::processEvents();
  }
  QWidget* widgetOf(forms::Control& c) const { return window(c.form())->viewOf(&c)->focusWidget(); }
};

TEST_F(ActiveWindow, AWindowLargerThanTheScreenScrollsToTheControlThatTakesTheFocus) {
  WideForm& f = showActive<WideForm>();
  QScrollArea* scroll = window(f)->scrollArea();
  ASSERT_TRUE(scroll->horizontalScrollBar()->isVisible() && scroll->verticalScrollBar()->isVisible())
      << "the window does not scroll";
  const auto inView = [&](forms::Control& c) {
    QWidget* w = widgetOf(c);
    QApplication::processEvents();
    const QRect r(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
    return scroll->viewport()->rect().contains(r.adjusted(-4, -4, 4, 4));
  };
  focus(f.first);
  ASSERT_TRUE(inView(f.first));
  ASSERT_FALSE(inView(f.far));
  struct Step {
    const char* how;
    std::function<void()> act;
    forms::Control* to;
  } steps[] = {
      {"Tab", [] { press(false); }, &f.far},
      {"Shift+Tab", [] { press(true); }, &f.first},
      {"a click on a button that moves the focus",
       [&] { QTest::mouseClick(widgetOf(f.jump), Qt::LeftButton, {}, QPoint(6, 6)); }, &f.far},
      {"Enter", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, &f.corner},
      {"Tab from a box of several lines",
       [&] {
         focus(f.note);
         press(false);
         press(false);
       },
       &f.far},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.how);
    s.act();
    QApplication::processEvents();
    ASSERT_EQ(f.activeControl(), s.to);
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(*s.to));
    EXPECT_TRUE(inView(*s.to)) << "the control that took the focus is out of view";
  }
  EXPECT_EQ(f.jumps, 1) << "the click did not land";
}

// A box that already holds a tab shows it, and keeps it through a Tab that leaves the box.
class StoredTabForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellStoredTabForm";
  forms::RichTextBox& note = add<forms::RichTextBox>("Obs");
  forms::TextBox& lines = add<forms::TextBox>("TextLignes");
  forms::CommandButton& save = add<forms::CommandButton>("CommandEnregistrer");

  StoredTabForm() : Form(FormName) {
    move(0, 0, 9000, 6000);
    note.move(120, 120, 4000, 900);
    lines.multiLine = true;
    lines.move(120, 1200, 4000, 900);
    save.setCaption("Enregistrer");
    save.move(120, 2400, 1500, 375);
    note.setText("avant\taprès");
    lines.setText("un\tdeux");
  }
};

TEST_F(ActiveWindow, ATabAlreadyStoredIsShownAndKeptAndTabTypesNone) {
  StoredTabForm& f = showActive<StoredTabForm>();
  for (forms::Control* box :
       {static_cast<forms::Control*>(&f.note), static_cast<forms::Control*>(&f.lines)}) {
    SCOPED_TRACE(box->name());
    const std::string stored = textOf(*box);
    EXPECT_EQ(shownText(widgetOf(*box)), QString::fromStdString(stored));
    focus(*box);
    QTest::keyClicks(QApplication::focusWidget(), "x");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(f.activeControl(), box);
    EXPECT_EQ(textOf(*box), "x" + stored);
    EXPECT_EQ(shownText(widgetOf(*box)), QString::fromStdString("x" + stored));
  }
}

// The ring a box with the focus was drawn with last round: the desktop's highlight, as Fusion
// darkens it for a frame.
const QColor LastRoundsRing(0x26, 0x70, 0x9E);

// Whether the band of pixels along the widget's edges holds the ring's colour.
bool ringed(QWidget* w) {
  const QImage shot = w->grab().toImage();
  const auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
  };
  const int y0 = 0, y1 = std::min(3, shot.height() - 1);
  int hits = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = 4; x < shot.width() - 4; ++x)
      if (near(shot.pixelColor(x, y), LastRoundsRing)) ++hits;
  return hits > shot.width() / 2;
}

class RingForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellRingForm";
  forms::TextBox& box = add<forms::TextBox>("TextNom");
  forms::MaskEdBox& date = add<forms::MaskEdBox>("MaskEdBoxDate");
  forms::ComboBox& list = add<forms::ComboBox>("ComboLot");
  forms::CommandButton& button = add<forms::CommandButton>("CommandEnregistrer");

  RingForm() : Form(FormName) {
    move(0, 0, 9000, 6000);
    box.move(120, 120, 2000, 315);
    date.setMask("##/##/####");
    date.move(120, 600, 2000, 315);
    list.move(120, 1100, 2000, 315);
    list.addItem("Lot 1");
    button.setCaption("Enregistrer");
    button.move(120, 1600, 1500, 375);
    // The boxes take the program's focus colours, white on dark blue.
    for (forms::Control* c : {static_cast<forms::Control*>(&box), static_cast<forms::Control*>(&date)}) {
      c->onGotFocus = [c] { ui::FocusColoursIn(*c); };
      c->onLostFocus = [c] { ui::FocusColoursOut(*c); };
    }
  }
};

TEST_F(ActiveWindow, ABoxWithTheFocusIsRingedInTheDesktopsHighlight) {
  RingForm& f = showActive<RingForm>();
  for (forms::Control* c : {static_cast<forms::Control*>(&f.box), static_cast<forms::Control*>(&f.date),
                            static_cast<forms::Control*>(&f.list)}) {
    SCOPED_TRACE(c->name());
    focus(f.button);
    EXPECT_FALSE(ringed(window(f)->viewOf(c)->widget()));
    focus(*c);
    ASSERT_TRUE(widgetOf(*c)->hasFocus());
    EXPECT_TRUE(ringed(window(f)->viewOf(c)->widget())) << "no ring";
  }
}

}  // namespace
