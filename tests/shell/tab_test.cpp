// Tab as the keyboard gives it: real key presses sent to the widget that holds the keyboard. Every
// box of several lines of the program passes the focus on to the next control of its window's tab
// order (Shift+Tab back) and types no tab; a window larger than the screen scrolls to the control
// that takes the focus; every stop shows the focus, a box, a list or a grid with it ringed in the
// desktop's highlight colour; an option group is one stop, its buttons chosen by the arrow keys.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "program_windows.h"
#include "shell/program_style.h"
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

// Every stop of every window's tab order, walked as Tab walks it (an option group is one stop),
// looks otherwise with the focus than without it: the boxes of several lines, the lists and the
// grids with rows or none, the reproduction register's herd grid and the agenda's scroll bar
// included.
// The commonest colour of the ground just round `widget`, as its parent paints it; none when the
// widget does not lie wholly in view inside its parent.
std::optional<QColor> groundAround(QWidget* widget) {
  constexpr int margin = 2;
  QWidget* parent = widget->parentWidget();
  const QRect outer = widget->geometry().adjusted(-margin, -margin, margin, margin);
  if (!parent || !parent->rect().contains(outer)) return std::nullopt;
  const QImage picture = parent->grab(outer).toImage().convertToFormat(QImage::Format_RGB32);
  std::map<QRgb, int> counts;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (x < margin || y < margin || x >= picture.width() - margin || y >= picture.height() - margin)
        ++counts[picture.pixel(x, y)];
  const auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  if (most == counts.end()) return std::nullopt;
  return QColor(most->first);
}

TEST_F(EveryWindow, EveryTabStopShowsTheFocus) {
  int stops = 0;
  const std::string faults = eachWindow([&](forms::Form& f, shell::FormWindow& w) {
    std::string out;
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) return std::string("does not become active; ");
    const std::string name = f.name();
    std::vector<forms::Control*> order;
    for (forms::Control* c = f.nextInTabOrder(nullptr); c && order.size() < 200; c = f.nextInTabOrder(c)) {
      if (std::find(order.begin(), order.end(), c) != order.end()) break;
      order.push_back(c);
    }
    const auto focus = [this, &name](forms::Control* c) {
      shell.input([c, name] {
        if (forms::rt().find(name)) rt().focus(*c);
      });
      QApplication::processEvents();
      return forms::rt().find(name) != nullptr;
    };
    for (std::size_t k = 0; k < order.size(); ++k) {
      forms::Control* c = order[k];
      forms::Control* other = order[(k + 1) % order.size()];
      if (other == c) break;
      if (!focus(other)) break;
      shell::ControlView* v = w.viewOf(c);
      if (!v || !v->widget() || f.activeControl() != other) continue;
      QWidget* widget = v->widget();
      const QImage without = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const std::optional<QColor> ground = groundAround(widget);
      if (!focus(c)) break;
      if (f.activeControl() != c || !v->focusWidget() || !v->focusWidget()->hasFocus()) continue;
      ++stops;
      const QImage with = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
      if (with == without) {
        out += c->fullName() + " shows no focus; ";
        continue;
      }
      if (!ground) continue;
      // The focus stands out both from the ground around the control (a list on a blue frame is
      // not ringed in a blue of the frame's) and from the control without it (a white box on a
      // dark window is not ringed in white), over a line's worth of pixels at least.
      int standing = 0;
      for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
          const QColor is(with.pixel(x, y)), was(without.pixel(x, y));
          if (shell::distanceOf(is, was) >= shell::kFocusDistance &&
              shell::distanceOf(is, *ground) >= shell::kFocusDistance)
            ++standing;
        }
      if (standing < std::min(widget->width(), widget->height()))
        out += c->fullName() + "'s focus can hardly be told (" + std::to_string(standing) +
               " pixels stand out); ";
    }
    return out;
  });
  EXPECT_EQ(faults, "");
  EXPECT_GT(stops, 500) << "too few stops were looked at";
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

// An option group is one stop of Tab on the desktop as in the run time, and the arrow keys pressed
// on its buttons move through it and choose, as the run time says: neither Qt's focus chain nor its
// own arrows among radio buttons decide.
class GroupForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellGroupForm";
  forms::TextBox& breed = add<forms::TextBox>("TextRace");
  forms::Frame& frame = add<forms::Frame>("Frame2");
  forms::ControlArray<forms::OptionButton> sex{*this, "Option2"};
  forms::TextBox& weight = add<forms::TextBox>("TextPoids");
  std::vector<int> clicks;

  GroupForm() : Form(FormName) {
    move(0, 0, 9000, 6000);
    breed.move(120, 120, 2000, 315);
    frame.setCaption("Sexe");
    frame.move(120, 600, 3000, 1500);
    const char* captions[] = {"M", "F", "MM", "FF"};
    for (int i = 0; i < 4; ++i) {
      forms::OptionButton& o = sex.add(i);
      o.setCaption(captions[i]);
      o.setContainer(&frame);
      o.move(120 + 1400 * (i / 2), 300 + 400 * (i % 2), 1200, 300);
      o.onClick = [this, i] { clicks.push_back(i); };
    }
    weight.move(120, 2300, 2000, 315);
    weight.setTabIndex(7);  // after the buttons, made after it
  }
};

TEST_F(ActiveWindow, AnOptionGroupIsOneTabStopAndTheArrowsChooseInIt) {
  GroupForm& f = showActive<GroupForm>();
  const auto checked = [&] {
    std::string s;
    for (int i = 0; i < 4; ++i) {
      auto* radio = qobject_cast<QAbstractButton*>(widgetOf(f.sex(i)));
      s += radio && radio->isChecked() ? '1' : '0';
    }
    return s;
  };
  focus(f.breed);
  const struct Step {
    const char* what;
    Qt::Key key;
    forms::Control* to;
    std::string chosen;
  } steps[] = {
      {"Tab enters the group on its first button", Qt::Key_Tab, &f.sex(0), "0000"},
      {"Tab leaves it", Qt::Key_Tab, &f.weight, "0000"},
      {"Shift+Tab comes back", Qt::Key_Backtab, &f.sex(0), "0000"},
      {"Down moves and chooses", Qt::Key_Down, &f.sex(1), "0100"},
      {"Right moves and chooses", Qt::Key_Right, &f.sex(2), "0010"},
      {"Up moves back and chooses", Qt::Key_Up, &f.sex(1), "0100"},
      {"Left round the group", Qt::Key_Left, &f.sex(0), "1000"},
      {"", Qt::Key_Left, &f.sex(3), "0001"},
      {"Shift+Tab leaves the group", Qt::Key_Backtab, &f.breed, "0001"},
      {"Tab enters it on its chosen button", Qt::Key_Tab, &f.sex(3), "0001"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    QTest::keyClick(QApplication::focusWidget(), s.key,
                    s.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::processEvents();
    ASSERT_EQ(f.activeControl(), s.to);
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(*s.to));
    EXPECT_EQ(checked(), s.chosen);
    std::string values;
    for (int i = 0; i < 4; ++i) values += f.sex(i).value() ? '1' : '0';
    EXPECT_EQ(values, s.chosen);
  }
  EXPECT_EQ(f.clicks, (std::vector<int>{1, 2, 1, 0, 3}));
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
  // Boxes of several lines, and lists and grids with and without rows.
  forms::TextBox& lines = add<forms::TextBox>("TextObs");
  forms::RichTextBox& note = add<forms::RichTextBox>("RichTextBox");
  forms::ListBox& lots = add<forms::ListBox>("ListLots");
  forms::ListBox& filled = add<forms::ListBox>("ListRemplie");
  forms::FlexGrid& titlesOnly = add<forms::FlexGrid>("GridTitres");
  forms::FlexGrid& table = add<forms::FlexGrid>("GridLignes");
  forms::FlexGrid& plain = add<forms::FlexGrid>("GridSimple");
  forms::FlexGrid& empty = add<forms::FlexGrid>("GridVide");

  RingForm() : Form(FormName) {
    move(0, 0, 12000, 9000);
    box.move(120, 120, 2000, 315);
    date.setMask("##/##/####");
    date.move(120, 600, 2000, 315);
    list.move(120, 1100, 2000, 315);
    list.addItem("Lot 1");
    button.setCaption("Enregistrer");
    button.move(120, 1600, 1500, 375);
    lines.multiLine = true;
    lines.move(120, 2200, 3000, 900);
    note.move(120, 3300, 3000, 900);
    lots.move(3500, 120, 3000, 1200);
    filled.move(3500, 1500, 3000, 1200);
    filled.addItem("Lot 1");
    filled.addItem("Lot 2");
    // A table holding its title row only, as a list of lots before the first lot.
    titlesOnly.move(3500, 2900, 3000, 1200);
    titlesOnly.setRows(1);
    table.move(3500, 4300, 3000, 1200);
    table.setRows(4);
    // Grids drawn without a table (no scroll bars, no fixed rows), with rows and without.
    plain.scrollBars = false;
    plain.fixedRows = 0;
    plain.move(7000, 120, 3000, 1200);
    plain.setRows(3);
    empty.scrollBars = false;
    empty.fixedRows = 0;
    empty.fixedCols = 0;
    empty.move(7000, 1500, 3000, 1200);
    empty.setRows(0);
    // The boxes take the program's focus colours, white on dark blue.
    for (forms::Control* c : {static_cast<forms::Control*>(&box), static_cast<forms::Control*>(&date)}) {
      c->onGotFocus = [c] { ui::FocusColoursIn(*c); };
      c->onLostFocus = [c] { ui::FocusColoursOut(*c); };
    }
  }
};

TEST_F(ActiveWindow, AControlWithTheFocusIsRingedInTheDesktopsHighlight) {
  RingForm& f = showActive<RingForm>();
  for (forms::Control* c :
       std::initializer_list<forms::Control*>{&f.box, &f.date, &f.list, &f.lines, &f.note, &f.lots, &f.filled,
                                              &f.titlesOnly, &f.table, &f.plain, &f.empty}) {
    SCOPED_TRACE(c->name());
    focus(f.button);
    EXPECT_FALSE(ringed(window(f)->viewOf(c)->widget()));
    focus(*c);
    ASSERT_TRUE(widgetOf(*c)->hasFocus());
    EXPECT_TRUE(ringed(window(f)->viewOf(c)->widget())) << "no ring";
  }
}

}  // namespace
