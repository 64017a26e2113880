// Tab as the keyboard gives it: real key presses sent to the widget that holds the keyboard. Every
// box of several lines of the program passes the focus on to the next control of its window's tab
// order (Shift+Tab back) and types no tab; a window larger than the screen scrolls to the control
// that takes the focus; every stop shows the focus, a box, a list or a grid with it ringed in the
// desktop's highlight colour; an option group is one stop, its buttons chosen by the arrow keys.
#include <QAbstractButton>
#include <QAbstractScrollArea>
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
#include <cmath>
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

// The control `widget` and the ground round it, `kAround` pixels deep where its parent has them,
// as its window draws them; `place` is where the control lies in the picture.
// None when the control does not lie whole inside its parent (a month of the agenda scrolled away).
constexpr int kAround = 3;
QImage drawnAround(QWidget* widget, QRect& place) {
  QWidget* parent = widget->parentWidget();
  if (!parent) {
    place = widget->rect();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  if (!parent->rect().contains(widget->geometry())) return {};
  const QRect seen = widget->geometry().adjusted(-kAround, -kAround, kAround, kAround) & parent->rect();
  place = widget->geometry().translated(-seen.topLeft());
  return parent->grab(seen).toImage().convertToFormat(QImage::Format_RGB32);
}

// The contrast of two colours as the eye reads it (WCAG's ratio of relative luminances): 1 for the
// same colour, 21 for black on white.
double contrast(QRgb a, QRgb b) {
  const auto luminance = [](QRgb c) {
    const auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The commonest colour of `picture` in `area` (outside it with `outside`); none when it has no pixel.
std::optional<QColor> commonest(const QImage& picture, const QRect& area, bool outside) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (area.contains(x, y) != outside) ++counts[picture.pixel(x, y)];
  const auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  if (most == counts.end()) return std::nullopt;
  return QColor(most->first);
}

// What is wrong with the focus mark of a control drawn at `place` in `with` (with the focus) and
// `without` (the same without it), "" when nothing. The mark lies where the pictures differ. Crossed
// from outside inward on each of its four sides, it must show a line at least two pixels wide
// (two to four) whose pixels each reach 3:1 against the ground round the control or the control's
// face (their commonest colours), its outer pixel against the ground and its inner pixel against
// the face: a line of one colour reaches it against both, one of two (black and white) against the
// ground outside and the face inside.
std::string markFault(const QImage& with, const QImage& without, const QRect& place) {
  QRect changed;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (with.pixel(x, y) != without.pixel(x, y)) changed |= QRect(x, y, 1, 1);
  if (changed.isEmpty()) return "shows no focus";
  const std::optional<QColor> ground = commonest(with, place, true);
  const QRect inside = place.adjusted(kAround, kAround, -kAround, -kAround);
  const std::optional<QColor> face = commonest(with, inside.isEmpty() ? place : inside, false);
  const auto clear = [](QRgb a, const QColor& b) { return contrast(a, b.rgb()) >= 3.0; };
  // (A pixel of the mark may be what was there without it: the white edge of a white box.)
  const auto stands = [&](int x, int y) {
    const QRgb c = with.pixel(x, y);
    return (ground && clear(c, *ground)) || (face && clear(c, *face));
  };
  // A side is crossed along lines spread over it, three quarters of the way in (an option's mark
  // lies round its label, right of its button).
  struct Side {
    const char* name;
    QPoint step, across;  // inward, and along the side
    QPoint from;          // the side's first corner
    int length, span;
  };
  const int w = changed.width(), h = changed.height();
  const Side sides[] = {
      {"left", {1, 0}, {0, 1}, changed.topLeft(), w * 3 / 4, h},
      {"right", {-1, 0}, {0, 1}, changed.topRight(), w * 3 / 4, h},
      {"top", {0, 1}, {1, 0}, changed.topLeft(), h * 3 / 4, w},
      {"bottom", {0, -1}, {1, 0}, changed.bottomLeft(), h * 3 / 4, w},
  };
  std::string out;
  for (const Side& side : sides) {
    bool found = false;
    for (int line = side.span / 8; line < side.span && !found; line += std::max(1, side.span / 8)) {
      const auto at = [&](int k) { return side.from + side.across * line + side.step * k; };
      const auto inPicture = [&](int k) { return with.rect().contains(at(k)); };
      for (int i = 0; i < side.length && !found; ++i) {
        if (!inPicture(i) || !stands(at(i).x(), at(i).y()) || (ground && !clear(with.pixel(at(i)), *ground)))
          continue;
        // Two pixels at least (four at most), the inner one clear of the face.
        for (int j = i + 1; j <= i + 3 && j <= side.length && inPicture(j) && stands(at(j).x(), at(j).y());
             ++j)
          if (!face || clear(with.pixel(at(j)), *face)) {
            found = true;
            break;
          }
      }
    }
    if (!found) out += std::string("no mark two pixels wide at 3:1 on its ") + side.name + " side; ";
  }
  return out;
}

// Every stop of every window's tab order, walked as Tab walks it (an option group is one stop),
// shows the focus by a mark two pixels wide at 3:1 against the ground round it and the control's
// face: the boxes of several lines, the lists and the grids with rows or none, the reproduction
// register's herd grid and the agenda's scroll bar included.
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
      // The mark of a calendar lies round its days, where its keyboard is.
      QWidget* widget = qobject_cast<QAbstractScrollArea*>(v->focusWidget()) ? v->focusWidget() : v->widget();
      QRect place;
      const QImage without = drawnAround(widget, place);
      if (without.isNull()) continue;
      if (!focus(c)) break;
      if (f.activeControl() != c || !v->focusWidget() || !v->focusWidget()->hasFocus()) continue;
      ++stops;
      QApplication::processEvents();
      const QImage with = drawnAround(widget, place);
      if (const std::string fault = markFault(with, without, place); !fault.empty())
        out += c->fullName() + ": " + fault;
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

// Whether the two rows of pixels along the widget's top edge, as its window draws it, are a line
// of one colour that stands out at 3:1 from the white window.
bool ringed(QWidget* w) {
  QRect place;
  const QImage shot = drawnAround(w, place);
  const QRgb mark = shot.pixel(place.left() + place.width() / 2, place.top());
  if (contrast(mark, qRgb(255, 255, 255)) < 3) return false;
  for (int y = place.top(); y <= place.top() + 1; ++y)
    for (int x = place.left() + 4; x < place.right() - 4; ++x)
      if (shot.pixel(x, y) != mark) return false;
  return true;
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
    setBackColor(forms::White);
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

// On a white window, a box (white, or white on dark blue with the focus), a list and a grid with the
// focus are marked by a line two pixels deep that stands out from the window.
TEST_F(ActiveWindow, AControlWithTheFocusIsMarkedTwoPixelsDeep) {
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
