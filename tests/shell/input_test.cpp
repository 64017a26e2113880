// Input given through Qt reaches the forms' handlers through the run time, and what the
// handlers change is what the widgets show.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <utility>

#include "support.h"

namespace {

using namespace shelltest;
using forms::rt;

// ---- menus -------------------------------------------------------------------------------

class MenuForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellMenuForm";
  forms::Label& status = add<forms::Label>("lblStatut");
  forms::MenuItem& file = addMenu("mnuFichier", "&Fichier");
  forms::MenuItem& open = file.add("mnuOuvrir", "&Ouvrir");
  forms::MenuItem& sep = file.add("", "-");
  forms::MenuItem& hidden = file.add("mnuCache", "Caché");
  forms::MenuItem& off = file.add("mnuInactif", "Inactif");
  forms::MenuItem& context = addMenu("mnuContexte", "Contexte");
  forms::MenuItem& copyItem = context.add("mnuCopier", "Copier");
  int opened = 0, copied = 0;

  MenuForm() : Form(FormName) {
    setCaption("Menus");
    status.move(120, 120, 3000, 300);
    hidden.setVisible(false);
    off.setEnabled(false);
    context.setVisible(false);
    open.onClick = [this] {
      ++opened;
      status.setCaption("ouvert " + std::to_string(opened));
      open.setChecked(true);
      off.setEnabled(true);
    };
    copyItem.onClick = [this] { ++copied; };
  }
};

QAction* findAction(const QList<QAction*>& actions, const QString& text) {
  for (QAction* a : actions)
    if (a->text() == text) return a;
  return nullptr;
}

TEST_F(ShellTest, MenuBarShowsVisibleMenusAndATriggeredItemRunsItsHandler) {
  MenuForm& f = showForm<MenuForm>();
  shell::FormWindow* w = window(f);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "Menus");

  QMenuBar* bar = w->menuBar();
  QAction* fileAction = findAction(bar->actions(), "&Fichier");
  ASSERT_NE(fileAction, nullptr);
  ASSERT_NE(fileAction->menu(), nullptr);
  EXPECT_TRUE(fileAction->isVisible());
  QAction* contextAction = findAction(bar->actions(), "Contexte");
  ASSERT_NE(contextAction, nullptr);
  EXPECT_FALSE(contextAction->isVisible());  // a pop-up menu's root stays out of the bar

  const QList<QAction*> items = fileAction->menu()->actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_TRUE(items[1]->isSeparator());
  QAction* hidden = findAction(items, "Caché");
  QAction* off = findAction(items, "Inactif");
  ASSERT_TRUE(hidden && off);
  EXPECT_FALSE(hidden->isVisible());
  EXPECT_FALSE(off->isEnabled());

  QAction* open = findAction(items, "&Ouvrir");
  ASSERT_NE(open, nullptr);
  open->trigger();
  EXPECT_EQ(f.opened, 1);
  // What the handler changed is drawn: the label, the check mark, the enabled item.
  auto* label = widgetOf<QLabel>(f.status);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "ouvert 1");
  EXPECT_TRUE(open->isChecked());
  EXPECT_TRUE(off->isEnabled());

  // A disabled item triggered anyway does not run.
  f.open.setEnabled(false);
  shell.sync();
  EXPECT_FALSE(open->isEnabled());
  open->trigger();
  EXPECT_EQ(f.opened, 1);
}

TEST_F(ShellTest, PopupMenuChoiceClicksTheItemAndDismissalClearsIt) {
  MenuForm& f = showForm<MenuForm>();
  for (bool choose : {true, false}) {
    SCOPED_TRACE(choose ? "chosen" : "dismissed");
    shell.input([&f] { f.PopupMenu(f.context); });
    ASSERT_EQ(rt().pendingPopup(), &f.context);
    QMenu* popup = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<QMenu*>(top); m && m->isVisible()) popup = m;
    ASSERT_NE(popup, nullptr);
    QAction* copy = findAction(popup->actions(), "Copier");
    ASSERT_NE(copy, nullptr);
    const int before = f.copied;
    if (choose) {
      popup->hide();
      copy->trigger();
    } else {
      popup->hide();
    }
    QTest::qWait(20);
    EXPECT_EQ(f.copied, before + (choose ? 1 : 0));
    EXPECT_EQ(rt().pendingPopup(), nullptr);
  }
}

// A clock that rewrites its line at every tick, as the main window's does, beside menus that a
// tick changes only when told to.
class ClockMenuForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellClockMenuForm";
  forms::Label& clockLine = add<forms::Label>("Label2");
  forms::Timer& clock = add<forms::Timer>("Timer1");
  forms::MenuItem& view = addMenu("mnuAffichage", "Affichage");
  forms::MenuItem& week = view.add("mnuSemaine", "Semaine");
  forms::MenuItem& month = view.add("mnuMois", "Mois");
  int ticks = 0;
  std::function<void()> atTick;  // what the next tick does to the menus

  ClockMenuForm() : Form(FormName) {
    clockLine.move(120, 120, 3000, 300);
    week.setChecked(true);
    clock.interval = 60000;  // the test ticks it
    clock.onTimer = [this] {
      clockLine.setCaption("12:00:" + std::to_string(++ticks));
      if (atTick) std::exchange(atTick, nullptr)();
    };
  }
};

TEST_F(ShellTest, AQuietTickLeavesTheMenusAloneAndAMenuChangeAtATickShows) {
  ClockMenuForm& f = showForm<ClockMenuForm>();
  QAction* viewAction = findAction(window(f)->menuBar()->actions(), "Affichage");
  ASSERT_TRUE(viewAction && viewAction->menu());
  QAction* week = findAction(viewAction->menu()->actions(), "Semaine");
  QAction* month = findAction(viewAction->menu()->actions(), "Mois");
  ASSERT_TRUE(week && month);
  auto tick = [&] { shell.input([&f] { rt().tick(f.clock); }); };

  // Text put on an action behind the window's back stays through quiet ticks: nothing went over
  // the menus, though the clock line was redrawn each time.
  week->setText("pas touché");
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_EQ(widgetOf<QLabel>(f.clockLine)->text(), "12:00:3");
  EXPECT_EQ(week->text(), "pas touché");

  // Each kind of menu change made at a tick after them shows at once.
  const struct {
    const char* what;
    std::function<void()> change;
    std::function<bool()> shown;
  } cases[] = {
      {"caption", [&] { f.month.setCaption("Mois entier"); }, [&] { return month->text() == "Mois entier"; }},
      {"checked", [&] { f.month.setChecked(true); }, [&] { return month->isChecked(); }},
      {"disabled", [&] { f.week.setEnabled(false); }, [&] { return !week->isEnabled(); }},
      {"hidden", [&] { f.week.setVisible(false); }, [&] { return !week->isVisible(); }},
      {"item added", [&] { f.view.add("mnuAnnee", "Année"); },
       [&] {
         QAction* now = findAction(window(f)->menuBar()->actions(), "Affichage");
         return now && now->menu() && findAction(now->menu()->actions(), "Année");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tick();
    f.atTick = c.change;
    tick();
    EXPECT_TRUE(c.shown());
  }
  EXPECT_EQ(widgetOf<QLabel>(f.clockLine)->text(), "12:00:" + QString::number(f.ticks));
}

TEST_F(ShellTest, TheCheckMarkAnItemKeepsStaysWhenItsActionIsTriggered) {
  ClockMenuForm& f = showForm<ClockMenuForm>();
  QAction* viewAction = findAction(window(f)->menuBar()->actions(), "Affichage");
  ASSERT_TRUE(viewAction && viewAction->menu());
  QAction* week = findAction(viewAction->menu()->actions(), "Semaine");
  ASSERT_TRUE(week && week->isChecked());
  // Qt turns the mark of a checkable action over; the item, whose click changes nothing, keeps it.
  week->trigger();
  EXPECT_TRUE(f.week.checked());
  EXPECT_TRUE(week->isChecked());
  shell.input([&f] { rt().tick(f.clock); });
  EXPECT_TRUE(week->isChecked());
}

// ---- keys --------------------------------------------------------------------------------

// The form sees the keys first (keyPreview): in the date box a 9 becomes an 8 and a 5 is
// dropped. The name box turns what is typed to capitals in its own KeyPress.
class KeysForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellKeysForm";
  forms::MaskEdBox& date = add<forms::MaskEdBox>("MaskEdBoxDate");
  forms::TextBox& name = add<forms::TextBox>("TextNom");
  int keyDowns = 0;

  KeysForm() : Form(FormName) {
    keyPreview = true;
    date.setMask("##/##/####");
    date.move(120, 120, 1500, 300);
    name.move(120, 600, 3000, 300);
    name.onKeyPress = [](int& k) {
      if (k >= 'a' && k <= 'z') k -= 32;
    };
  }
  void Form_KeyPress(int& k) override {
    if (activeControl() != &date) return;
    if (k == '9') k = '8';
    if (k == '5') k = 0;
  }
  void Form_KeyDown(int& code, int) override {
    if (code == forms::key::Back) ++keyDowns;
  }
};

TEST_F(ShellTest, KeysTypedIntoBoxesPassTheFormAndTheBoxShowsTheResult) {
  struct Case {
    const char* box;
    QString typed;  // '\b' is Backspace
    std::string expected;
  } cases[] = {
      {"MaskEdBoxDate", "12591999", "12/81/888_"},
      {"MaskEdBoxDate", "31\b\b07", "07/__/____"},
      {"TextNom", "dupont", "DUPONT"},
      {"TextNom", "été", "éTé"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box + std::string(" ") + c.typed.toStdString());
    KeysForm& f = showForm<KeysForm>();
    auto& box = static_cast<forms::TextBox&>(*f.findControl(c.box));
    auto* edit = widgetOf<QLineEdit>(box);
    ASSERT_NE(edit, nullptr);
    const int backspaces = int(c.typed.count('\b'));
    for (QChar ch : c.typed) {
      if (ch == '\b')
        QTest::keyClick(edit, Qt::Key_Backspace);
      else if (ch.unicode() < 128)
        QTest::keyClicks(edit, QString(ch));
      else  // a letter of the French keyboard
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    EXPECT_EQ(box.text(), c.expected);
    EXPECT_EQ(edit->text().toStdString(), c.expected);
    EXPECT_EQ(edit->cursorPosition(), box.selStart());
    EXPECT_EQ(f.keyDowns, backspaces);
    EXPECT_EQ(f.activeControl(), &box);
    shell.input([&f] { f.Unload(); });
  }
}

TEST_F(ShellTest, AClickIntoABoxMovesTheFocusThroughTheForm) {
  KeysForm& f = showForm<KeysForm>();
  int lost = 0, got = 0;
  f.date.onLostFocus = [&] { ++lost; };
  f.name.onGotFocus = [&] { ++got; };
  ASSERT_EQ(f.activeControl(), &f.date);
  auto* edit = widgetOf<QLineEdit>(f.name);
  ASSERT_NE(edit, nullptr);
  QTest::mouseClick(edit, Qt::LeftButton);
  EXPECT_EQ(f.activeControl(), &f.name);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(got, 1);
  // Tab goes through the run time too (the form's tab order).
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(f.activeControl(), &f.date);
}

// A click into an empty date box, wherever it lands, starts the typing at the box's first place
// and the box shows its caret there; in a box holding a date the click keeps its place and the
// digit typed replaces the one after it.
TEST_F(ShellTest, AClickIntoAnEmptyDateBoxStartsTheTypingAtItsFirstPlace) {
  struct Case {
    const char* name;
    const char* text;
    double at;  // where the click lands, in characters from the box's left
    QString typed;
  } cases[] = {
      {"empty, its right half", "", 8.5, "12032024"},
      {"empty, one character in", "", 1.5, "12032024"},
      {"a date, in its year", "12/03/2024", 7.5, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeysForm& f = showForm<KeysForm>();
    shell.input([&] { f.name.SetFocus(); });
    if (*c.text) shell.input([&] { f.date.setText(c.text); });
    auto* edit = widgetOf<QLineEdit>(f.date);
    ASSERT_NE(edit, nullptr);
    const QFontMetrics metrics(edit->font());
    const int x = edit->contentsRect().left() + 3 + int(c.at * metrics.horizontalAdvance(QLatin1Char('0')));
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(x, edit->height() / 2));
    QTest::qWait(20);
    EXPECT_EQ(f.activeControl(), &f.date);
    EXPECT_EQ(edit->cursorPosition(), f.date.selStart());
    const int caret = f.date.selStart();
    std::string expected = c.text;
    if (*c.text) {
      EXPECT_GT(caret, 5);  // the click kept its place in the year
      expected[std::size_t(caret)] = '1';
    } else {
      EXPECT_EQ(caret, 0);
      expected = "12/03/2024";
    }
    QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(f.date.text(), expected);
    EXPECT_EQ(edit->text().toStdString(), expected);
    shell.input([&f] { f.Unload(); });
  }
}

// Shift with the arrows, Home and End selects, and the selection is what the box shows; a key
// then replaces it. Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V use the desktop's clipboard.
TEST_F(ShellTest, SelectionKeysAndTheClipboardWorkInTheBoxesAndShowTheSelection) {
  KeysForm& f = showForm<KeysForm>();
  auto* name = widgetOf<QLineEdit>(f.name);
  auto* date = widgetOf<QLineEdit>(f.date);
  ASSERT_TRUE(name && date);
  QTest::mouseClick(name, Qt::LeftButton);
  QTest::keyClicks(name, "durand");
  QTest::keyClick(name, Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(f.name.selLength(), 6);
  EXPECT_EQ(name->selectedText(), "DURAND");
  QTest::keyClicks(name, "m");
  EXPECT_EQ(f.name.text(), "M");
  EXPECT_EQ(name->text(), "M");

  QTest::keyClicks(name, "artin");
  QTest::keyClick(name, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(name, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(name->selectedText(), "IN");
  QTest::keyClick(name, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(f.name.text(), "MART");
  EXPECT_EQ(QApplication::clipboard()->text(), "IN");
  QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(name->selectedText(), "MART");
  QTest::keyClick(name, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "MART");

  // A date copied elsewhere goes into the date box through its keys: the form turns 9 into 8.
  QApplication::clipboard()->setText("19/03/2024");
  QTest::mouseClick(date, Qt::LeftButton);
  QTest::keyClick(date, Qt::Key_End);
  QTest::keyClick(date, Qt::Key_Home, Qt::ShiftModifier);
  QTest::keyClick(date, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.date.text(), "18/03/2024");
  EXPECT_EQ(date->text(), "18/03/2024");
}

// A box's selection is drawn in the box's own colours swapped. A box in the focus colours (white
// on dark blue, what a selection usually looks like) shows its selected text dark blue on white,
// and without a selection its text stays white on the dark blue: the two never look alike.
TEST_F(ShellTest, ASelectionStandsApartFromABoxInTheFocusColours) {
  KeysForm& f = showForm<KeysForm>();
  auto* edit = widgetOf<QLineEdit>(f.name);
  ASSERT_NE(edit, nullptr);
  const QRgb white = qRgb(255, 255, 255), navy = qRgb(0, 0, 128);
  shell.input([&] {
    f.name.SetFocus();
    f.name.setText("1234");
    f.name.setForeColor(forms::RGB(255, 255, 255));
    f.name.setBackColor(forms::RGB(0, 0, 128));
  });
  auto count = [&](QRgb colour) {
    const QImage image = edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    const QRect inside = edit->contentsRect().adjusted(3, 3, -3, -3);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x) n += image.pixel(x, y) == colour ? 1 : 0;
    return n;
  };
  shell.input([&] { f.name.setSelStart(4); });
  const int whiteAlone = count(white), navyAlone = count(navy);
  shell.input([&] {
    f.name.setSelStart(0);
    f.name.setSelLength(4);
  });
  EXPECT_EQ(edit->selectedText(), "1234");
  // The selected text stands on a band of the text's white, which takes the place of dark blue.
  EXPECT_GT(count(white), whiteAlone + 100);
  EXPECT_LT(count(navy), navyAlone - 100);
}

// A list box that takes typing stops at its maximum length, typed or pasted, and what it shows
// is what the form keeps; nothing but the run time's keys edits it.
class ListTypingForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellListTypingForm";
  forms::ComboBox& subject = add<forms::ComboBox>("Combo1", 1);
  ListTypingForm() : Form(FormName) {
    subject.move(120, 120, 3000, 315);
    subject.addItem("Mammite");
    subject.maxLength = 12;
  }
};

TEST_F(ShellTest, AListBoxThatTakesTypingStopsAtItsMaximumLengthTypedOrPasted) {
  ListTypingForm& f = showForm<ListTypingForm>();
  auto* combo = widgetOf<QComboBox>(f.subject);
  ASSERT_NE(combo, nullptr);
  QLineEdit* edit = combo->lineEdit();
  ASSERT_NE(edit, nullptr);
  EXPECT_FALSE(edit->acceptDrops());
  EXPECT_FALSE(edit->dragEnabled());
  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::keyClicks(edit, "Boiterie posterieure");
  EXPECT_EQ(f.subject.text(), "Boiterie pos");
  EXPECT_EQ(edit->text(), "Boiterie pos");

  QApplication::clipboard()->setText("Abcès de la sole, parage fait");
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.subject.text(), "Abcès de la ");
  EXPECT_EQ(edit->text(), "Abcès de la ");
}

// ---- message boxes -----------------------------------------------------------------------

class AskForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellAskForm";
  forms::CommandButton& remove = add<forms::CommandButton>("CommandSupprimer");
  forms::Label& answer = add<forms::Label>("LabelRéponse");

  AskForm() : Form(FormName) {
    remove.setCaption("&Supprimer");
    remove.move(120, 120, 1500, 400);
    answer.move(120, 700, 1500, 300);
    remove.onClick = [this] {
      int a =
          forms::MsgBox("Supprimer cet animal ?\rCette opération est définitive.",
                        forms::mb::YesNo + forms::mb::Question + forms::mb::DefaultButton2, "Suppression");
      answer.setCaption(std::to_string(a));
    };
  }
};

TEST_F(ShellTest, AMessageBoxAnsweredThroughQtReturnsTheAnswerToTheHandler) {
  struct Case {
    QMessageBox::StandardButton press;
    int answer;
  } cases[] = {{QMessageBox::Yes, forms::mb::Yes},
               {QMessageBox::No, forms::mb::No},
               {QMessageBox::NoButton, forms::mb::No}};  // the default button
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    AskForm& f = showForm<AskForm>();
    auto* button = widgetOf<QPushButton>(f.remove);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "&Supprimer");
    BoxAnswerer answerer(c.press);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(answerer.seen().size(), 1u);
    const auto& seen = answerer.seen()[0];
    EXPECT_EQ(seen.text, "Supprimer cet animal ?\nCette opération est définitive.");
    EXPECT_EQ(seen.title, "Suppression");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    // The program speaks French, whatever the machine's language.
    EXPECT_EQ(seen.buttonTexts, (QStringList{"Non", "Oui"}));
    EXPECT_EQ(seen.defaultButton, QMessageBox::No);
    EXPECT_EQ(f.answer.caption(), std::to_string(c.answer));
    EXPECT_EQ(widgetOf<QLabel>(f.answer)->text().toStdString(), std::to_string(c.answer));
    shell.input([&f] { f.Unload(); });
  }
}

TEST_F(ShellTest, AMessageBoxIsAsWideAsItsTitle) {
  // The title bar writes the title in bold beside the window's buttons: a short question under
  // a long title must not cut it.
  struct Case {
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {"Suppression d'un animal identifié", "CONFIRMATION DE LA SUPPRESSION ?"},
      {"Enregistrement des mouvements de lots", "OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    AskForm& f = showForm<AskForm>();
    BoxAnswerer answerer;
    shell.input([&c] { rt().event([&c] { forms::MsgBox(c.text, forms::mb::YesNo, c.title); }); });
    ASSERT_EQ(answerer.seen().size(), 1u);
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The title, and three buttons each at least as wide as a line of the title is high.
    EXPECT_GE(answerer.seen()[0].width, metrics.horizontalAdvance(c.title) + 3 * metrics.height());
    shell.input([&f] { f.Unload(); });
  }
}

}  // namespace
