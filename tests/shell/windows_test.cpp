// Every window of the program, opened in the real shell on a fresh data folder, checked for what
// a person sees: every control whole inside its window, every caption and menu readable.
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <fstream>
#include <functional>
#include <vector>
#include <QKeyEvent>
#include <QClipboard>
#include <QMessageBox>
#include <QTextLayout>
#include <QTimer>
#include <iterator>
#include <QStyleOptionButton>

#include "app/bloc_notes.h"
#include "session/agenda.h"
#include "app/program.h"
#include "shell/qt_bridge.h"
#include "program_windows.h"
#include "support.h"
#include "ui/focus_colours.h"

namespace {

using namespace shelltest;
using forms::rt;

std::string describe(const forms::Control& c, const QRect& r) {
  return c.fullName() + " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
         std::to_string(r.width()) + "x" + std::to_string(r.height()) + "; ";
}

TEST_F(ProgramWindows, EveryVisibleControlLiesWholeInsideItsWindow) {
  const std::string faults = eachWindow([](forms::Form& f, shell::FormWindow& w) {
    std::string out;
    QWidget* canvas = w.canvas();
    if (w.centralWidget() != w.scrollArea() || w.scrollArea()->widget() != canvas)
      out += "the client area is not inside the window; ";
    for (forms::Control* c : f.controls()) {
      shell::ControlView* v = w.viewOf(c);
      QWidget* widget = v ? v->widget() : nullptr;
      if (!widget || !c->shown() || !widget->isVisible() || widget->window() != &w) continue;
      if (widget == static_cast<QWidget*>(w.statusBar())) continue;
      // Whole inside the client area, and inside the frame that holds it. A control the window
      // placed out of view on purpose, wholly or for the most part (the planner's months beyond
      // the three in view), is clipped.
      const QRect onCanvas(widget->mapTo(canvas, QPoint(0, 0)), widget->size());
      const QRect declared(0, 0, shell::toPixels(f.width()), shell::toPixels(f.height()));
      const QRect inView = onCanvas.intersected(declared);
      const bool outOfView = inView.width() * 2 < onCanvas.width() || inView.height() * 2 < onCanvas.height();
      if (!outOfView && !canvas->rect().contains(onCanvas))
        out += "outside the window: " + describe(*c, onCanvas);
      QWidget* parent = widget->parentWidget();
      if (parent != canvas && !parent->rect().contains(widget->geometry()))
        out += "outside its frame: " + describe(*c, widget->geometry());
    }
    return out;
  });
  EXPECT_EQ(faults, "");
}

TEST_F(ProgramWindows, EveryPictureAndEveryButtonWithoutACaptionShowsAPicture) {
  // A picture control with nothing drawn, or a blank button, is a hot spot nobody can see.
  const std::string faults = eachWindow([](forms::Form& f, shell::FormWindow& w) {
    std::string out;
    for (forms::Control* c : f.controls()) {
      shell::ControlView* v = w.viewOf(c);
      QWidget* widget = v ? v->widget() : nullptr;
      if (!widget || !c->shown() || !widget->isVisible()) continue;
      if (auto* b = qobject_cast<QPushButton*>(widget); b && b->text().isEmpty() && b->icon().isNull())
        out += c->fullName() + " is a blank button; ";
      if (auto* picture = dynamic_cast<forms::Picture*>(c); picture && !picture->picture.empty())
        if (auto* l = qobject_cast<QLabel*>(widget); l && l->pixmap().isNull())
          out += c->fullName() + " shows no \"" + picture->picture + "\"; ";
    }
    return out;
  });
  EXPECT_EQ(faults, "");
}

// The room a button's, option's or check box's caption needs in the shell's font.
int captionNeeds(QWidget* widget) {
  const QFontMetrics fm(widget->font());
  if (auto* b = qobject_cast<QPushButton*>(widget)) {
    int widest = 0;
    for (const QString& line : b->text().split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    // The button's bevel on both sides.
    return widest + 2 * widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
  }
  if (auto* a = qobject_cast<QAbstractButton*>(widget)) {
    if (a->text().isEmpty()) return 0;
    // A caption too long for one line goes on several: the widest line counts.
    int widest = 0;
    for (const QString& line : a->text().split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    const bool radio = qobject_cast<QRadioButton*>(widget) != nullptr;
    const QStyle* st = widget->style();
    const int indicator = st->pixelMetric(
        radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, widget);
    const int spacing = st->pixelMetric(
        radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
    return indicator + spacing + widest;
  }
  if (auto* l = qobject_cast<QLabel*>(widget); l && !l->text().isEmpty() && !l->wordWrap())
    return fm.horizontalAdvance(l->text()) + 2 * l->frameWidth();
  return 0;
}

// A label that wraps its caption needs the height of its lines; so does an option or check
// box whose caption goes on several lines.
int wrappedLabelNeeds(QWidget* widget) {
  if (auto* a = qobject_cast<QAbstractButton*>(widget); a && !qobject_cast<QPushButton*>(widget)) {
    const int lines = int(a->text().count('\n')) + 1;
    return lines > 1 ? lines * QFontMetrics(widget->font()).height() : 0;
  }
  auto* l = qobject_cast<QLabel*>(widget);
  if (!l || l->text().isEmpty() || !l->wordWrap()) return 0;
  return l->heightForWidth(l->width());
}

TEST_F(ProgramWindows, EveryCaptionOptionCheckBoxAndMenuFitsItsControl) {
  const std::string faults = eachWindow([](forms::Form& f, shell::FormWindow& w) {
    std::string out;
    for (forms::Control* c : f.controls()) {
      shell::ControlView* v = w.viewOf(c);
      QWidget* widget = v ? v->widget() : nullptr;
      if (!widget || !c->shown() || !widget->isVisible()) continue;
      const int needs = captionNeeds(widget);
      if (needs > widget->width())
        out += c->fullName() + " \"" + c->caption() + "\" needs " + std::to_string(needs) + " of " +
               std::to_string(widget->width()) + "; ";
      const int high = wrappedLabelNeeds(widget);
      if (high > widget->height())
        out += c->fullName() + " \"" + c->caption() + "\" needs " + std::to_string(high) + " high of " +
               std::to_string(widget->height()) + "; ";
    }
    // Every menu of the menu bar in view, none folded behind "»".
    QMenuBar* bar = w.menuBar();
    if (bar->isVisible())
      for (QAction* a : bar->actions())
        if (a->isVisible()) {
          const QRect r = bar->actionGeometry(a);
          if (r.isEmpty() || !bar->rect().contains(r))
            out += "menu \"" + a->text().toStdString() + "\" out of the menu bar; ";
        }
    return out;
  });
  EXPECT_EQ(faults, "");
}

// Dark pixels (text) in a band of an image.
int inkIn(const QImage& image, const QRect& band) {
  int ink = 0;
  for (int y = band.top(); y <= band.bottom(); ++y)
    for (int x = band.left(); x <= band.right(); ++x)
      if (qGray(image.pixel(x, y)) < 100) ++ink;
  return ink;
}

class RegisterOfAHerd : public ProgramWindows {
 protected:
  RegisterOfAHerd() {
    herd = std::filesystem::path(TELMARO_SOURCE_DIR) / "tests/journeys/register2/data/herd120";
  }
};

TEST_F(RegisterOfAHerd, TheTitleRowIsDrawnAboveTheAnimalsAtEveryScrollPosition) {
  shell.input([] { rt().event([] { rt().form("Identification").Show(); }); });
  forms::Form* f = rt().find("Identification");
  ASSERT_NE(f, nullptr);
  auto* grid = dynamic_cast<forms::FlexGrid*>(f->findControl("Grid1"));
  ASSERT_NE(grid, nullptr);
  ASSERT_GT(grid->rows(), 50);
  shell::FormWindow* w = shell.windowOf("Identification");
  auto* table = qobject_cast<QTableView*>(w->viewOf(grid)->widget());
  ASSERT_NE(table, nullptr);
  auto* titles = bandOf(table);
  ASSERT_NE(titles, nullptr);

  for (const bool scrolled : {false, true}) {
    SCOPED_TRACE(scrolled);
    if (scrolled) table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    QApplication::processEvents();
    // The titles' band: visible, as high as the title row, right above the animals' rows.
    ASSERT_TRUE(titles->isVisible());
    EXPECT_EQ(titles->height(), shell::toPixels(grid->rowHeight(0)));
    EXPECT_EQ(titles->geometry().bottom() + 1, table->viewport()->geometry().top());
    EXPECT_EQ(titles->model()->index(0, 1).data().toString(), "N° national");
    // The first animal is not hidden under the titles.
    if (!scrolled) {
      EXPECT_EQ(table->rowAt(0), 1);
    }
    // As drawn: the titles' band holds text, where the blank strip below the grid holds none.
    const QImage shot = w->grab().toImage();
    const QPoint at = titles->mapTo(w, QPoint(0, 0));
    const QRect band(at, QSize(std::min(titles->width(), 400), titles->height()));
    const QRect blank(QPoint(at.x(), table->mapTo(w, QPoint(0, table->height())).y() + 2),
                      QSize(band.width(), band.height()));
    EXPECT_GT(inkIn(shot, band), 50);
    EXPECT_EQ(inkIn(shot, blank.intersected(shot.rect())), 0);
  }
}

// The character format at a position of the editor (of the character that follows it).
QTextCharFormat formatAt(QTextEdit* edit, int pos) {
  QTextCursor c(edit->document());
  c.setPosition(pos + 1);
  return c.charFormat();
}

TEST_F(ProgramWindows, NotepadFormattingShowsInTheEditorIsSavedAndComesBack) {
  auto open = [this] {
    session::g_AgendaDate = "05/03/2024";
    shell.input([] { rt().event([] { rt().form("BlocNotes").Show(); }); });
    auto* notes = dynamic_cast<app::BlocNotes*>(rt().find("BlocNotes"));
    EXPECT_NE(notes, nullptr);
    return notes;
  };
  app::BlocNotes* notes = open();
  ASSERT_NE(notes, nullptr);
  shell::FormWindow* w = shell.windowOf("BlocNotes");
  auto widget = [w](forms::Control& c) { return w->viewOf(&c)->widget(); };
  auto* edit = qobject_cast<QTextEdit*>(widget(notes->Texte));
  ASSERT_NE(edit, nullptr);

  // "G" then typing writes bold; "G" again, plain; a selection then "I" turns it italic.
  QTest::mouseClick(widget(notes->Label1), Qt::LeftButton);
  QTest::keyClicks(edit, "Gras");
  QTest::mouseClick(widget(notes->Label1), Qt::LeftButton);
  QTest::keyClicks(edit, " puis fin");
  QTextCursor select = edit->textCursor();
  select.setPosition(10);
  select.setPosition(13, QTextCursor::KeepAnchor);
  edit->setTextCursor(select);
  QTest::mouseClick(widget(notes->Label2), Qt::LeftButton);

  EXPECT_EQ(edit->toPlainText(), "Gras puis fin");
  EXPECT_EQ(formatAt(edit, 0).fontWeight(), QFont::Bold);
  EXPECT_EQ(formatAt(edit, 3).fontWeight(), QFont::Bold);
  EXPECT_NE(formatAt(edit, 5).fontWeight(), QFont::Bold);
  EXPECT_FALSE(formatAt(edit, 5).fontItalic());
  EXPECT_TRUE(formatAt(edit, 10).fontItalic());
  EXPECT_TRUE(formatAt(edit, 12).fontItalic());
  EXPECT_TRUE(notes->Texte.doc().formatAt(0).bold);
  EXPECT_TRUE(notes->Texte.doc().formatAt(11).italic);

  // Saved as RTF with its formats, and shown again when the notepad reopens.
  QTest::mouseClick(widget(notes->Command1), Qt::LeftButton);
  EXPECT_FALSE(rt().isLoaded("BlocNotes"));
  std::ifstream in(data.path() / "Agendas" / "20240305.rtf", std::ios::binary);
  const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(rtf.find("\\b Gras\\b0"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\i fin"), std::string::npos) << rtf;
  notes = open();
  ASSERT_NE(notes, nullptr);
  edit = qobject_cast<QTextEdit*>(shell.windowOf("BlocNotes")->viewOf(&notes->Texte)->widget());
  EXPECT_EQ(edit->toPlainText(), "Gras puis fin");
  EXPECT_EQ(formatAt(edit, 0).fontWeight(), QFont::Bold);
  EXPECT_TRUE(formatAt(edit, 11).fontItalic());
}

// The keys a person types go where the window has its keyboard focus: after "G" that is the
// note, and the next characters are bold; a click back at the caret keeps the look chosen.
TEST_F(ProgramWindows, TheNotepadsLookButtonsGiveTheKeyboardBackToTheNote) {
  session::g_AgendaDate = "05/03/2024";
  shell.input([] { rt().event([] { rt().form("BlocNotes").Show(); }); });
  auto* notes = dynamic_cast<app::BlocNotes*>(rt().find("BlocNotes"));
  ASSERT_NE(notes, nullptr);
  shell::FormWindow* w = shell.windowOf("BlocNotes");
  auto widget = [w](forms::Control& c) { return w->viewOf(&c)->widget(); };
  auto* edit = qobject_cast<QTextEdit*>(widget(notes->Texte));
  ASSERT_NE(edit, nullptr);
  auto typeWhereTheKeyboardIs = [w](const QString& keys) {
    QWidget* target = w->focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClicks(target, keys);
  };

  // Clicks as the desktop delivers them, through the window (which gives the keyboard to what
  // the click lands on, when it takes it).
  auto clickOn = [w, &widget](forms::Control& c) {
    QWidget* target = widget(c);
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, target->mapTo(w, target->rect().center()));
  };
  clickOn(notes->Label1);
  EXPECT_EQ(w->focusWidget(), edit);
  typeWhereTheKeyboardIs("Gras");
  clickOn(notes->Label1);
  EXPECT_EQ(w->focusWidget(), edit);
  // A click at the end of the bold word, where the caret already is.
  const QRect end = edit->cursorRect();
  QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, end.center());
  typeWhereTheKeyboardIs(" fin");
  EXPECT_EQ(notes->Texte.text(), "Gras fin");
  EXPECT_EQ(notes->MaskEdBoxDate.text(), "05/03/2024");

  QTest::mouseClick(widget(notes->Command1), Qt::LeftButton);
  std::ifstream in(data.path() / "Agendas" / "20240305.rtf", std::ios::binary);
  const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const forms::RichDoc doc = forms::readRtf(rtf);
  EXPECT_EQ(doc.text, "Gras fin");
  EXPECT_TRUE(doc.formatAt(0).bold);
  EXPECT_TRUE(doc.formatAt(3).bold);
  EXPECT_FALSE(doc.formatAt(5).bold) << rtf;
}

TEST_F(ProgramWindows, OnlyTheActiveWindowShowsTheFocusColour) {
  shell.input([] {
    rt().event([] {
      rt().form("PropAnimRaces").Show();
      rt().form("PropAnimEspèces").Show();
    });
  });
  forms::Form* races = rt().find("PropAnimRaces");
  forms::Form* species = rt().find("PropAnimEspèces");
  ASSERT_TRUE(races && species);
  auto background = [this](forms::Form* f) {
    forms::Control* box = f->findControl("Text1");
    return shell.windowOf(f->name())->viewOf(box)->widget()->palette().color(QPalette::Base);
  };
  const QColor focus = shell::toQColor(ui::FocusBack), normal = shell::toQColor(ui::NormalBack);
  EXPECT_EQ(background(species), focus);
  EXPECT_EQ(background(races), normal);
  // The person brings the first window back: the colour follows the keyboard.
  shell.windowActivated(*shell.windowOf("PropAnimRaces"));
  EXPECT_EQ(rt().activeForm(), races);
  EXPECT_EQ(background(races), focus);
  EXPECT_EQ(background(species), normal);
}

// The window manager may hand the keyboard back to the main window after the program asked for a
// window it opened, however late on a busy machine: that is no person's choice, and the window
// asked for stays the active one. A person's own press for the main window (a click or a key that
// reaches it, a click on its title bar that the window manager takes) is obeyed at once. Where the
// X server's presses are not heard (no X server, or XWayland), the window asked for is kept only
// until the person presses something in the program: after that, another window's activation is
// the person's (a click on a title bar, Alt+Tab, unheard). A click on the title bar of the window
// the desktop still has active, while the window asked for is on its way, makes no activation of
// its own: it is the person's choice all the same, and the window asked for, once it comes, does
// not take the keyboard from it.
TEST_F(ProgramWindows, TheWindowAskedForStaysActiveUnlessAPersonPressedForAnother) {
  shell::FormWindow* agenda = shell.windowOf(app::StartupForm);
  ASSERT_NE(agenda, nullptr);
  forms::Form* main = rt().find(app::StartupForm);
  const auto managerActivates = [agenda] {
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(agenda, &activate);
    QApplication::processEvents();
  };
  const auto askForRaces = [this] {
    shell.input([] { rt().event([] { rt().form("PropAnimRaces").Show(); }); });
    forms::Form* races = rt().find("PropAnimRaces");
    EXPECT_EQ(rt().activeForm(), races);
    return races;
  };
  QWidget* agendaControl = nullptr;  // a control of the main window a person may click
  for (QWidget* w : agenda->canvas()->findChildren<QWidget*>())
    if (w->isVisible() && w->focusPolicy() & Qt::ClickFocus) {
      agendaControl = w;
      break;
    }
  ASSERT_NE(agendaControl, nullptr);

  struct Press {
    const char* what;
    bool heard;                   // the X server's presses are heard
    int lateMs;                   // how long after the program asked
    std::function<void()> press;  // what the person pressed meanwhile (none: nothing)
    bool obeyed;
    // What the desktop activates after: the window asked for, come late (else the main window,
    // handed back by the manager).
    bool askedComes;
  };
  const auto keyInRaces = [this](bool heard) {
    if (heard) shell.pressedOutside(41);
    shell::FormWindow* races = shell.windowOf("PropAnimRaces");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    key.setTimestamp(41);
    QApplication::sendEvent(races->focusWidget() ? races->focusWidget() : races->canvas(), &key);
  };
  const std::vector<Press> cases = {
      {"the manager, at once", true, 0, nullptr, false, false},
      {"the manager, 600 ms late", true, 600, nullptr, false, false},
      {"the manager, 2 s late", true, 2000, nullptr, false, false},
      {"a key typed in the window asked for (heard from the X server too), then the manager", true, 600,
       [&keyInRaces] { keyInRaces(true); }, false, false},
      {"a click on the main window, at once", true, 0,
       [agendaControl] { QTest::mouseClick(agendaControl, Qt::LeftButton); }, true, false},
      {"a key on the main window, at once", true, 0,
       [agendaControl] { QTest::keyClick(agendaControl, Qt::Key_Shift); }, true, false},
      {"a click on the main window's title bar, at once", true, 0, [this] { shell.pressedOutside(42); }, true,
       false},
      {"unheard: the manager, 600 ms late", false, 600, nullptr, false, false},
      {"unheard: the manager, 2 s late", false, 2000, nullptr, false, false},
      {"unheard: a key typed in the window asked for, then the main window activated", false, 600,
       [&keyInRaces] { keyInRaces(false); }, true, false},
      {"unheard: a click on the main window, at once", false, 0,
       [agendaControl] { QTest::mouseClick(agendaControl, Qt::LeftButton); }, true, false},
      {"a click on the main window's title bar while the window asked for is on its way, then it comes", true,
       0, [this, agenda] { shell.pressedOutside(43, agenda); }, true, true},
      {"a key the manager took while the window asked for is on its way, then it comes", true, 0,
       [this] { shell.pressedOutside(44); }, false, true},
      {"a click on the title bar of the window asked for, then it comes", true, 0,
       [this] { shell.pressedOutside(45, shell.windowOf("PropAnimRaces")); }, false, true},
      {"the window asked for has come, a press on the main window's frame, the window asked for again", true,
       0,
       [this, agenda] {
         QApplication::processEvents();  // the desktop's activation of the window asked for
         shell.pressedOutside(46, agenda);
       },
       false, true},
  };
  const bool heard = shell.rawPressesWatched();
  for (const Press& c : cases) {
    SCOPED_TRACE(c.what);
    shell.setRawPressesWatched(c.heard);
    QApplication::processEvents();  // the main window is the desktop's active one as the case begins
    forms::Form* races = askForRaces();
    ASSERT_NE(races, nullptr);
    if (c.lateMs > 0) QTest::qWait(c.lateMs);
    if (c.press) c.press();
    if (c.askedComes) {
      QEvent activate(QEvent::WindowActivate);
      QApplication::sendEvent(shell.windowOf("PropAnimRaces"), &activate);
    } else {
      managerActivates();
    }
    QTest::qWait(100);  // what the shell does about it, in turn
    EXPECT_EQ(rt().activeForm(), c.obeyed ? main : races);
    shell.input([races] { races->Unload(); });
    shell.input([main] { rt().activate(*main); });
  }
  shell.setRawPressesWatched(heard);
}

// A key a control leaves goes on to its parents: one press, heard once. The window it opened on the
// way stays the active one; heard again at a parent of the main window, the same press would read as
// the person's choice of the main window and take the keyboard back from the window just opened.
TEST_F(ProgramWindows, AKeyThatOpensAWindowAndGoesOnToItsParentsKeepsTheWindowOpened) {
  shell::FormWindow* agenda = shell.windowOf(app::StartupForm);
  ASSERT_NE(agenda, nullptr);
  QWidget* control = nullptr;  // a control of the main window with a parent inside it
  for (QWidget* w : agenda->canvas()->findChildren<QWidget*>())
    if (w->isVisible() && w->focusPolicy() & Qt::ClickFocus && w->parentWidget() &&
        w->parentWidget()->window() == agenda) {
      control = w;
      break;
    }
  ASSERT_NE(control, nullptr);
  struct OpensAWindow : QObject {
    std::function<void()> open;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() != QEvent::KeyPress) return false;
      open();
      e->ignore();  // left to the parents
      return true;
    }
  } opens;
  opens.open = [this] { shell.input([] { rt().event([] { rt().form("PropAnimRaces").Show(); }); }); };
  control->installEventFilter(&opens);
  QTest::keyClick(control, Qt::Key_F13);
  control->removeEventFilter(&opens);
  forms::Form* races = rt().find("PropAnimRaces");
  ASSERT_NE(races, nullptr);
  EXPECT_EQ(rt().activeForm(), races);  // as the press ends
  QApplication::processEvents();
  EXPECT_EQ(rt().activeForm(), races);  // and once the desktop has answered
  shell.input([races] { races->Unload(); });
}

// A path in a message box is one word, as on any desktop: the lines break around it, never at one
// of its '/' or '-' (the box widens for it); the text selected and copied from it is the text as it
// stands.
TEST_F(ShellTest, AMessageBoxKeepsEachPathWholeOnItsLine) {
  const QString path = QStringLiteral("/home/ferme-du-bois/Documents/exploitation-2024/TELMARO/données");
  const QString words = QStringLiteral(
      "Le fichier Init.fic demande de préparer le dossier de données %1 comme au premier "
      "démarrage, mais ce dossier contient déjà les enregistrements d'une exploitation (le "
      "registre %1/Identite).");
  struct Case {
    const char* what;
    QString before;  // what comes before the path on its line: the breaks fall differently
  };
  const std::vector<Case> cases = {{"the path after a few words", ""},
                                   {"the path further along", "DOSSIER DÉJÀ UTILISÉ : "},
                                   {"the path further still", "Premier démarrage, DOSSIER DÉJÀ UTILISÉ. "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString text = c.before + words.arg(path);
    QStringList lines;
    QString copied;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      look.stop();
      auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      if (!label) return box->reject();
      // The lines as the label draws them at its width.
      QTextLayout layout(label->text(), label->font());
      QTextOption option;
      option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        lines << label->text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060));
      }
      layout.endLayout();
      // The person selects the whole text with the mouse and copies it.
      label->setSelection(0, int(label->text().size()));
      QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
      QApplication::sendEvent(label, &copy);
      copied = QApplication::clipboard()->text();
      box->accept();
    });
    look.start(10);
    shell.input([&text] {
      rt().event(
          [&text] { forms::MsgBox(text.toStdString(), forms::mb::OKOnly + forms::mb::Question, "Test"); });
    });
    ASSERT_GT(lines.size(), 1) << "the text wraps";
    qsizetype whole = 0;
    for (const QString& line : lines) whole += line.count(path);
    EXPECT_EQ(whole, 2) << lines.join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(copied.contains(text)) << "[" << copied.toStdString() << "]";
  }
}

}  // namespace

namespace {

// Every registered window of the program shown alone, as no other window opens it (nothing chosen
// in the window that opens it, no value handed over), on a fresh folder, on a herd and on a milk
// herd: each opens, or says why it does not and closes, and the program goes on.
class EveryWindowAlone : public ProgramWindows, public ::testing::WithParamInterface<const char*> {
 protected:
  EveryWindowAlone() {
    if (*GetParam()) herd = std::filesystem::path(TELMARO_SOURCE_DIR) / GetParam();
  }
};

TEST_P(EveryWindowAlone, OpensOrSaysWhyNotAndTheProgramGoesOn) {
  const std::size_t errors = rt().errors().size();
  std::size_t shown = 0;
  // Shown by the shell itself, outside any handler, then by a handler.
  for (const bool inHandler : {false, true})
    for (const auto& [name, factory] : forms::registeredForms()) {
      if (name == app::StartupForm) continue;
      SCOPED_TRACE(name);
      if (inHandler)
        shell.input([n = name] { rt().event([n] { rt().form(n).Show(); }); });
      else
        shell.input([n = name] { rt().form(n).Show(); });
      if (forms::Form* f = rt().find(name)) {
        shown += f->visible() ? 1 : 0;
        shell.input([f] { f->Unload(); });
      }
    }
  EXPECT_GT(shown, 200u);
  std::string said;
  for (std::size_t i = errors; i < rt().errors().size(); ++i) said += rt().errors()[i] + "\n";
  EXPECT_EQ(said, "");
  ASSERT_NE(rt().find(app::StartupForm), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Farms, EveryWindowAlone,
                         ::testing::Values("", "tests/journeys/register2/data/herd120",
                                           "tests/journeys/milk/data/milk"));

}  // namespace
