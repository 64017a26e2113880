// The keyboard where a person can see it: every control that takes the focus shows it, whoever
// gave it (the program, a click, a Tab), and the menu bar answers F10, Alt and its titles' "&"
// letters.
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "support.h"

namespace {

using namespace shelltest;
using forms::rt;

// Checks on a real window that keyboard focus can be seen and that the menu bar can be worked
// without a mouse. The form carries several kinds of focusable control and two menus, and counts
// what its handlers receive. The fixture shows that form in an active window, and its helpers move
// the focus through the run time and find the Qt widget behind a control. One test compares
// pictures of each control with and without the focus; the others send F10, Alt, Escape and
// letters, then check which widget holds the keyboard and whether a menu opened.
class KeyboardForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellKeyboardForm";
  forms::TextBox& elsewhere = add<forms::TextBox>("TextAilleurs");
  forms::CommandButton& button = add<forms::CommandButton>("CommandEnregistrer");
  forms::OptionButton& option = add<forms::OptionButton>("OptionVelage");
  forms::CheckBox& check = add<forms::CheckBox>("CheckSortis");
  forms::ComboBox& dropDown = add<forms::ComboBox>("ComboLot");
  forms::ListBox& list = add<forms::ListBox>("ListRaces");
  forms::FlexGrid& plainGrid = add<forms::FlexGrid>("GridSimple");
  forms::FlexGrid& scrolledGrid = add<forms::FlexGrid>("GridRegistre");
  forms::MenuItem& tools = addMenu("MenuOutils", "&Outils");
  forms::MenuItem& calculator = tools.add("MenuCalcul", "Calculatrice");
  forms::MenuItem& plain = addMenu("MenuFermer", "Fermer");
  int calculations = 0, f10 = 0;

  KeyboardForm() : Form(FormName) {
    // Large enough for everything placed below: the grids reach 5000 across and the list 3400
    // down.
    move(0, 0, 9000, 6000);
    elsewhere.move(120, 120, 1500, 300);
    button.setCaption("Enregistrer");
    button.move(120, 600, 1500, 375);
    option.setCaption("Vêlage");
    option.move(120, 1100, 1500, 300);
    check.setCaption("Sortis");
    check.move(120, 1500, 1500, 300);
    dropDown.style = forms::ComboBox::DropDownList;
    dropDown.move(120, 1900, 1500, 315);
    for (const char* lot : {"Lot 1", "Lot 2"}) dropDown.addItem(lot);
    list.move(120, 2400, 1500, 1000);
    for (const char* race : {"Prim'Holstein", "Normande", "Montbéliarde"}) list.addItem(race);
    for (forms::FlexGrid* g : {&plainGrid, &scrolledGrid}) {
      g->setRows(4);
      g->setCols(3);
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) g->setTextMatrix(r, c, std::to_string(r) + "-" + std::to_string(c));
    }
    // Drawn by the light surface, and by a table.
    plainGrid.fixedRows = 0;
    plainGrid.scrollBars = false;
    plainGrid.move(2000, 120, 3000, 1000);
    scrolledGrid.move(2000, 1400, 3000, 1000);
    calculator.onClick = [this] { ++calculations; };
    // Function key codes are consecutive, so F1 + 9 is F10, and the comparison adds 1 or 0. Only
    // this box counts, so the focus must be here when F10 is pressed.
    elsewhere.onKeyDown = [this](int& key, int) { f10 += key == forms::key::F1 + 9; };
  }
};

class Keyboard : public ShellTest {
 protected:
  // Member initialisers run in declaration order and before SetUp: the form must be shown before
  // its window is looked up. GoogleTest builds a new fixture for each test, so the form's counters
  // start at 0.
  KeyboardForm& f = showForm<KeyboardForm>();
  shell::FormWindow* w = window(f);

  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
  // A failed assertion can leave a test with a menu still open. Closing one popup may uncover the
  // one beneath, hence the loop until none is left.
  void TearDown() override {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    ShellTest::TearDown();
  }
  void focus(forms::Control& c) {
    shell.input([&c] { rt().focus(c); });
    QApplication::processEvents();
  }
  // The window made active again once a menu closed, as the window manager does.
  void backToTheWindow() {
    QApplication::processEvents();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The focus widget may still be null just after activation, and callers send keys straight to
    // it.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 1000));
  }
  // Gives null when the window has no view for the control. The widget that takes keys and clicks
  // is asked for separately from the view's own widget, which is the one photographed.
  QWidget* focusWidgetOf(forms::Control& c) const {
    shell::ControlView* v = w->viewOf(&c);
    return v ? v->focusWidget() : nullptr;
  }
};

TEST_F(Keyboard, EveryKindOfControlShowsWhenItHasTheFocus) {
  forms::Control* controls[] = {&f.button, &f.option,    &f.check,        &f.dropDown,
                                &f.list,   &f.plainGrid, &f.scrolledGrid, &f.elsewhere};
  for (forms::Control* c : controls) {
    SCOPED_TRACE(c->name());
    // The focus has to rest somewhere else for the reference picture: on the text box, or on the
    // button when the text box itself is being tested.
    forms::Control& other = c == &f.elsewhere ? static_cast<forms::Control&>(f.button) : f.elsewhere;
    QWidget* widget = w->viewOf(c)->widget();
    ASSERT_NE(widget, nullptr);
    focus(other);
    const QImage without = widget->grab().toImage();
    focus(*c);
    ASSERT_TRUE(focusWidgetOf(*c)->hasFocus());
    EXPECT_NE(widget->grab().toImage(), without) << "the focus does not show";
    // Given by a click as well: the same mark.
    focus(other);
    QTest::mouseClick(focusWidgetOf(*c), Qt::LeftButton, {}, QPoint(8, 8));
    QApplication::processEvents();
    // The second comparison applies only where the click left the focus on the control.
    if (focusWidgetOf(*c)->hasFocus()) {
      EXPECT_NE(widget->grab().toImage(), without) << "after a click";
    }
  }
}

TEST_F(Keyboard, F10GivesTheMenuBarTheKeyboardAndEnterOpensAMenu) {
  focus(f.elsewhere);
  QMenuBar* bar = w->menuBar();
  const QImage before = bar->grab().toImage();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
  EXPECT_EQ(f.f10, 1) << "the form's handlers hear F10 first";
  EXPECT_EQ(QApplication::focusWidget(), bar);
  ASSERT_NE(bar->activeAction(), nullptr);
  EXPECT_EQ(bar->activeAction()->text(), "&Outils");
  EXPECT_NE(bar->grab().toImage(), before) << "the title the keyboard is on does not show";
  QTest::keyClick(bar, Qt::Key_Down);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "no menu opened";
  // The menu holds a single entry, so Return picks "Calculatrice" and its handler raises the count
  // to 1.
  QTest::keyClick(menu, Qt::Key_Return);
  backToTheWindow();
  EXPECT_EQ(f.calculations, 1);
  // The keyboard is back in the box it left, and the form never lost its control.
  EXPECT_EQ(QApplication::focusWidget(), focusWidgetOf(f.elsewhere));
  EXPECT_EQ(f.activeControl(), &f.elsewhere);
  // F10 again, then Escape: the menu bar gives the keyboard back.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
  EXPECT_EQ(QApplication::focusWidget(), bar);
  QTest::keyClick(bar, Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), focusWidgetOf(f.elsewhere));
}

TEST_F(Keyboard, AltAloneAndAltWithATitlesLetterOpenTheMenus) {
  for (forms::Control* c :
       {static_cast<forms::Control*>(&f.elsewhere), static_cast<forms::Control*>(&f.button),
        static_cast<forms::Control*>(&f.scrolledGrid)}) {
    SCOPED_TRACE(c->name());
    backToTheWindow();
    focus(*c);
    QWidget* from = QApplication::focusWidget();
    ASSERT_EQ(from, focusWidgetOf(*c));
    // Alt pressed and released alone.
    QTest::keyPress(from, Qt::Key_Alt, Qt::AltModifier);
    // By the time Alt is released it no longer counts as held, so the release carries no modifier.
    QTest::keyRelease(from, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->menuBar());
    QTest::keyClick(w->menuBar(), Qt::Key_Escape);
    // The next key is sent to this widget, so it must have the keyboard back first.
    ASSERT_EQ(QApplication::focusWidget(), from);
    // Alt+O opens "&Outils".
    QTest::keyClick(from, Qt::Key_O, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Alt+O opened no menu";
    EXPECT_EQ(menu->title(), "&Outils");
    // Closed without choosing an entry, which is why the count checked after the loop stays 0.
    menu->close();
    QApplication::processEvents();
  }
  EXPECT_EQ(f.calculations, 0);
}

}  // namespace
