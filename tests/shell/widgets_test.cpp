// The other kinds of controls: what the user does reaches the run time, what the form holds is
// what the widget shows.
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineF>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QLabel>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QtCharts/QBarSeries>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <QScreen>
#include <functional>

#include "shell/qt_bridge.h"
#include "support.h"

namespace {

using namespace shelltest;
using forms::rt;

class BoxesForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellBoxesForm";
  forms::CheckBox& sold = add<forms::CheckBox>("CheckVendu");
  forms::Frame& frame = add<forms::Frame>("Frame1");
  forms::Label& inFrame = add<forms::Label>("LabelCadre");
  forms::Timer& clock = add<forms::Timer>("Timer1");
  forms::RichTextBox& note = add<forms::RichTextBox>("RichTextNote");
  forms::Chart& chart = add<forms::Chart>("ChartLait");
  bool locked = false;  // the check box refuses to change
  int ticks = 0, clicks = 0, queries = 0;
  bool cancelClose = false;

  BoxesForm() : Form(FormName) {
    move(0, 0, 9000, 7000);
    sold.setCaption("Vendu");
    sold.move(120, 120, 1500, 300);
    sold.onClick = [this] {
      ++clicks;
      if (locked && sold.value() != 0) sold.setValue(0);
    };
    frame.setCaption("Cadre");
    frame.move(2000, 120, 3000, 1500);
    inFrame.setContainer(&frame);
    inFrame.move(200, 400, 2000, 300);
    inFrame.setCaption("dans le cadre");
    clock.onTimer = [this] { ++ticks; };
    note.move(120, 1800, 4000, 1500);
    chart.move(4500, 1800, 4000, 3000);
  }
  void Form_QueryUnload(int& cancel, int mode) override {
    ++queries;
    if (mode == 0 && cancelClose) cancel = 1;
  }
};

TEST_F(ShellTest, CheckBoxShowsTheValueTheFormKeeps) {
  struct Case {
    bool locked;
    Qt::CheckState shown;
    int value;
  } cases[] = {{false, Qt::Checked, 1}, {true, Qt::Unchecked, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locked);
    BoxesForm& f = showForm<BoxesForm>();
    f.locked = c.locked;
    auto* box = widgetOf<QCheckBox>(f.sold);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Vendu");
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(f.clicks, c.locked ? 2 : 1);  // the handler's own change clicks again
    EXPECT_EQ(f.sold.value(), c.value);
    EXPECT_EQ(box->checkState(), c.shown);
    shell.input([&f] { f.Unload(); });
  }
}

TEST_F(ShellTest, ControlsInAFrameAreChildrenOfItsWidget) {
  BoxesForm& f = showForm<BoxesForm>();
  QWidget* frame = widgetOf<QWidget>(f.frame);
  auto* label = widgetOf<QLabel>(f.inFrame);
  ASSERT_TRUE(frame && label);
  EXPECT_EQ(label->parentWidget(), frame);
  EXPECT_EQ(label->geometry(), QRect(13, 27, 133, 20));  // twips / 15 at 96 dpi
  // Hiding the frame hides what it holds.
  shell.input([&f] { rt().event([&f] { f.frame.setVisible(false); }); });
  EXPECT_FALSE(label->isVisible());
  shell.input([&f] { rt().event([&f] { f.frame.setVisible(true); }); });
  EXPECT_TRUE(label->isVisible());
}

TEST_F(ShellTest, AfterAnEventOnlyTheControlsThatChangedAreRedrawn) {
  BoxesForm& f = showForm<BoxesForm>();
  auto* label = widgetOf<QLabel>(f.inFrame);
  auto* box = widgetOf<QCheckBox>(f.sold);
  ASSERT_TRUE(label && box);
  label->setText("écrit à la main");  // what a redraw of the label would overwrite
  shell.input([&f] { rt().event([&f] { f.sold.setCaption("Vendue"); }); });
  EXPECT_EQ(box->text(), "Vendue");
  EXPECT_EQ(label->text(), "écrit à la main");
  shell.input([&f] { rt().event([&f] { f.inFrame.setCaption("changé"); }); });
  EXPECT_EQ(label->text(), "changé");
}

TEST_F(ShellTest, RunningTimersTickThroughTheRunTime) {
  BoxesForm& f = showForm<BoxesForm>();
  shell.input([&f] {
    rt().event([&f] {
      f.clock.interval = 10;
      f.clock.setEnabled(true);
    });
  });
  // Three ticks of 10 ms, however busy the machine is.
  QElapsedTimer clock;
  clock.start();
  while (f.ticks < 3 && clock.elapsed() < 5000) QTest::qWait(10);
  EXPECT_GE(f.ticks, 3);
  shell.input([&f] { rt().event([&f] { f.clock.setEnabled(false); }); });
  const int stopped = f.ticks;
  QTest::qWait(100);
  EXPECT_EQ(f.ticks, stopped);
}

TEST_F(ShellTest, TheCloseBoxAsksTheFormAndTheWindowFollowsIt) {
  for (bool cancel : {true, false}) {
    SCOPED_TRACE(cancel);
    BoxesForm& f = showForm<BoxesForm>();
    f.cancelClose = cancel;
    shell::FormWindow* w = window(f);
    ASSERT_NE(w, nullptr);
    w->close();
    QTest::qWait(10);
    EXPECT_EQ(rt().find(BoxesForm::FormName) != nullptr, cancel);
    if (cancel) {
      EXPECT_EQ(f.queries, 1);
      EXPECT_TRUE(w->isVisible());
      shell.input([&f] { f.Unload(); });
    } else {
      EXPECT_EQ(shell.windowOf(BoxesForm::FormName), nullptr);
    }
  }
}

TEST_F(ShellTest, RichTextEditedInTheWidgetIsHandedBackAndFormatsAreShown) {
  BoxesForm& f = showForm<BoxesForm>();
  auto* edit = widgetOf<QTextEdit>(f.note);
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  QTest::keyClicks(edit, "Vache");
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClicks(edit, "malade");
  EXPECT_EQ(f.note.text(), "Vache\r\nmalade");
  // A format set by code shows in the widget.
  shell.input([&f] {
    rt().event([&f] {
      f.note.selStart = 7;
      f.note.selLength = 6;
      f.note.setSelBold(true);
    });
  });
  QTextCursor cur(edit->document());
  cur.setPosition(8);  // inside "malade" (the paragraph break is one position in Qt)
  EXPECT_GE(cur.charFormat().fontWeight(), QFont::Bold);
  cur.setPosition(3);
  EXPECT_LT(cur.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(edit->toPlainText(), "Vache\nmalade");
}

TEST_F(ShellTest, ARichTextBoxWritesInTheFontOfTheOtherTextsUnlessItsNoteNamesOne) {
  // An observation box is read beside labels and text boxes in the window's font: its text is
  // drawn in the box's font, not larger. A note a word processor saved in its own font keeps it.
  struct Case {
    const char* what;
    forms::Font boxFont;  // the default font of the window, or the notepad's
    std::string rtf;      // empty: plain text typed into the box
    QString family;
    double points;
  };
  const forms::Font window;
  const Case cases[] = {
      {"plain text", window, "", shell::toQFont(window).family(), shell::toQFont(window).pointSizeF()},
      {"a note in the default font", window, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Vache}",
       shell::toQFont(window).family(), shell::toQFont(window).pointSizeF()},
      {"a notepad box", forms::Font{"Arial", 10}, "", "Liberation Sans", 10},
      {"a note in its own font", window, "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Vache}",
       "Liberation Serif", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxesForm& f = showForm<BoxesForm>();
    shell.input([&f, &c] {
      rt().event([&f, &c] {
        f.note.setFont(c.boxFont);
        if (c.rtf.empty())
          f.note.setText("Vache prête");
        else
          f.note.setTextRTF(c.rtf);
      });
    });
    auto* edit = widgetOf<QTextEdit>(f.note);
    ASSERT_NE(edit, nullptr);
    QTextCursor cur(edit->document());
    cur.setPosition(2);
    const QFont shown = cur.charFormat().font().resolve(edit->document()->defaultFont());
    EXPECT_EQ(shown.family(), c.family);
    EXPECT_DOUBLE_EQ(shown.pointSizeF(), c.points);
    shell.input([&f] { f.Unload(); });
  }
}

TEST(RichTextBridge, DocumentsSurviveTheTripThroughQt) {
  auto doc = [](std::string text, std::vector<forms::FormatRun> runs) {
    forms::RichDoc d;
    d.text = std::move(text);
    d.runs = std::move(runs);
    return d;
  };
  forms::CharFormat bold{true, false, false, 0}, red{false, true, true, forms::RGB(255, 0, 0)};
  const forms::RichDoc cases[] = {
      doc("", {}),
      doc("Génisse vêlée", {}),
      doc("Vache malade", {{6, 6, bold}}),
      doc("ligne 1\r\nligne 2\r\n\r\nfin", {{0, 7, red}, {9, 7, bold}, {20, 3, red}}),
  };
  for (const forms::RichDoc& d : cases) {
    SCOPED_TRACE(d.text);
    QTextDocument q;
    shell::fillTextDocument(q, d);
    const forms::RichDoc back = shell::richDocOf(q, d);
    EXPECT_EQ(back.text, d.text);
    ASSERT_EQ(back.runs.size(), d.runs.size());
    for (size_t i = 0; i < d.runs.size(); ++i) {
      EXPECT_EQ(back.runs[i].start, d.runs[i].start);
      EXPECT_EQ(back.runs[i].length, d.runs[i].length);
      EXPECT_TRUE(back.runs[i].format == d.runs[i].format);
    }
  }
}

TEST_F(ShellTest, ChartsFollowTheirSeries) {
  BoxesForm& f = showForm<BoxesForm>();
  auto* view = widgetOf<QChartView>(f.chart);
  ASSERT_NE(view, nullptr);
  shell.input([&f] {
    rt().event([&f] {
      f.chart.kind = forms::Chart::Bar;
      f.chart.title = "Lait par mois";
      f.chart.labels = {"janv", "févr", "mars"};
      f.chart.series = {{"2024", {10, 12, 11}}, {"2025", {9, 13, 14}}};
    });
  });
  ASSERT_EQ(view->chart()->series().size(), 1);
  auto* bars = qobject_cast<QBarSeries*>(view->chart()->series()[0]);
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->count(), 2);
  EXPECT_EQ(view->chart()->title(), "Lait par mois");
  shell.input([&f] { rt().event([&f] { f.chart.kind = forms::Chart::Line; }); });
  ASSERT_EQ(view->chart()->series().size(), 2);
  auto* line = qobject_cast<QLineSeries*>(view->chart()->series()[1]);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->count(), 3);
  EXPECT_EQ(line->at(2).y(), 14);
}

TEST_F(ShellTest, ALactationChartShowsEveryControlNumberAndTwoSeriesApart) {
  // A lactation's chart, at its size in the window: eighteen controls numbered 8 to 25, the
  // cow three litres under the herd at every control.
  BoxesForm& f = showForm<BoxesForm>();
  auto* view = widgetOf<QChartView>(f.chart);
  ASSERT_NE(view, nullptr);
  std::vector<std::string> labels;
  std::vector<double> cow, herd;
  for (int n = 8; n <= 25; ++n) {
    labels.push_back(std::to_string(n));
    cow.push_back(20 + n % 3);
    herd.push_back(23 + n % 3);
  }
  shell.input([&] {
    rt().event([&] {
      f.chart.move(120, 1800, 7455, 4815);
      f.chart.kind = forms::Chart::Line;
      f.chart.title = "Lait par Jour";
      f.chart.xTitle = "N° Contrôle";
      f.chart.labels = labels;
      f.chart.series = {{"Animal", cow}, {"Troupeau", herd}};
    });
  });
  QCoreApplication::processEvents();
  view->grab();  // laid out as drawn
  // Every control number is written whole under its point.
  QStringList written;
  for (QGraphicsItem* item : view->scene()->items())
    if (auto* t = dynamic_cast<QGraphicsTextItem*>(item)) written << t->toPlainText();
  for (const std::string& l : labels) EXPECT_TRUE(written.contains(QString::fromStdString(l))) << l;
  for (const QString& w : written)
    EXPECT_FALSE(w.contains("...") || w.contains(QChar(0x2026))) << w.toStdString();
  // At every control the cow's point and the herd's, each drawn with its line's width around
  // it, do not touch.
  QChart* chart = view->chart();
  ASSERT_EQ(chart->series().size(), 2);
  auto* a = qobject_cast<QLineSeries*>(chart->series()[0]);
  auto* b = qobject_cast<QLineSeries*>(chart->series()[1]);
  ASSERT_TRUE(a && b);
  const double reach = (a->markerSize() + a->pen().widthF() + b->markerSize() + b->pen().widthF()) / 2;
  for (int i = 0; i < a->count(); ++i) {
    const QPointF pa = chart->mapToPosition(a->at(i), a), pb = chart->mapToPosition(b->at(i), b);
    EXPECT_GT(QLineF(pa, pb).length(), reach) << labels[static_cast<std::size_t>(i)];
  }
}

TEST_F(ShellTest, ChartAxesInRoundStepsAndEqualLinesBothShow) {
  BoxesForm& f = showForm<BoxesForm>();
  auto* view = widgetOf<QChartView>(f.chart);
  ASSERT_NE(view, nullptr);
  // The cow's milk equal to the herd's at every control.
  shell.input([&f] {
    rt().event([&f] {
      f.chart.kind = forms::Chart::Line;
      f.chart.labels = {"1", "2", "3"};
      f.chart.series = {{"Animal", {30.1, 25, 12}}, {"Troupeau", {30.1, 25, 12}}};
    });
  });
  const auto axes = view->chart()->axes(Qt::Vertical);
  ASSERT_EQ(axes.size(), 1);
  auto* y = qobject_cast<QValueAxis*>(axes[0]);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->min(), 0);
  EXPECT_EQ(y->max(), 40);
  EXPECT_EQ(y->tickCount(), 5);  // 0, 10, 20, 30, 40
  ASSERT_EQ(view->chart()->series().size(), 2);
  auto* animal = qobject_cast<QLineSeries*>(view->chart()->series()[0]);
  auto* herd = qobject_cast<QLineSeries*>(view->chart()->series()[1]);
  ASSERT_NE(animal, nullptr);
  ASSERT_NE(herd, nullptr);
  // The herd's line lies over the cow's: the cow's is wider, so it shows on both sides.
  EXPECT_GE(animal->pen().widthF(), herd->pen().widthF() + 2);
  EXPECT_NE(animal->pen().color(), herd->pen().color());
  // Drawn, the cow's colour is still seen along the line.
  view->resize(600, 400);
  QCoreApplication::processEvents();
  QImage image = view->grab().toImage();
  int animalPixels = 0;
  for (int py = 0; py < image.height(); ++py)
    for (int px = 0; px < image.width(); ++px)
      animalPixels += image.pixelColor(px, py) == animal->pen().color();
  EXPECT_GT(animalPixels, 100);
}

}  // namespace

namespace {

using namespace shelltest;
using forms::rt;

class ChoicesForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellChoicesForm";
  forms::ListBox& list = add<forms::ListBox>("ListRaces");
  forms::ComboBox& combo = add<forms::ComboBox>("ComboLot");
  forms::HScrollBar& bar = add<forms::HScrollBar>("HScroll1");
  std::vector<std::string> events;

  ChoicesForm() : Form(FormName) {
    list.move(120, 120, 2500, 1500);
    for (const char* r : {"Charolaise", "Limousine", "Montbéliarde", "Prim'Holstein"}) list.addItem(r);
    list.onClick = [this] { events.push_back("list " + list.text()); };
    list.onDblClick = [this] { events.push_back("dbl " + list.text()); };
    combo.style = forms::ComboBox::DropDownList;
    combo.move(3000, 120, 2500, 300);
    for (const char* l : {"Génisses", "Vaches", "Veaux"}) combo.addItem(l);
    combo.onClick = [this] { events.push_back("combo " + combo.text()); };
    bar.move(120, 2000, 4000, 255);
    bar.max = 100;
    bar.largeChange = 10;
    bar.onChange = [this] { events.push_back("bar " + std::to_string(bar.value())); };
  }
};

TEST_F(ShellTest, ChoicesInListsCombosAndScrollBarsReachTheForm) {
  ChoicesForm& f = showForm<ChoicesForm>();
  auto* list = widgetOf<QListWidget>(f.list);
  auto* combo = widgetOf<QComboBox>(f.combo);
  auto* bar = widgetOf<QScrollBar>(f.bar);
  ASSERT_TRUE(list && combo && bar);
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->item(2)->text(), "Montbéliarde");

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
  EXPECT_EQ(f.list.listIndex(), 2);
  EXPECT_TRUE(list->item(2)->isSelected());
  EXPECT_FALSE(list->item(0)->isSelected());

  combo->activated(1);  // the user's choice in the drop-down
  EXPECT_EQ(f.combo.listIndex(), 1);
  EXPECT_EQ(combo->currentText(), "Vaches");

  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(f.bar.value(), 10);
  EXPECT_EQ(bar->value(), 10);

  // Keys in a list go through the run time too.
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(f.list.listIndex(), 3);
  EXPECT_TRUE(list->item(3)->isSelected());

  const std::vector<std::string> expected{"list Montbéliarde", "dbl Montbéliarde", "combo Vaches", "bar 10",
                                          "list Prim'Holstein"};
  EXPECT_EQ(f.events, expected);
}

// A list box a window keeps hidden, the values behind its grid.
class HiddenListForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellHiddenListForm";
  forms::ListBox& list = add<forms::ListBox>("List0");

  HiddenListForm() : Form(FormName) {
    list.move(120, 120, 2500, 1500);
    list.setVisible(false);
  }
  void Form_Load() override {
    for (int n = 1; n <= 3000; ++n) list.addItem("n" + std::to_string(n));
  }
};

// Nothing of a hidden list box is drawn, not even its widget; shown, it holds what the form holds
// then, its chosen item selected and in view, whatever changed while it was hidden (the first time
// and once drawn).
TEST_F(ShellTest, AHiddenListBoxIsDrawnWhenShown) {
  HiddenListForm& f = showForm<HiddenListForm>();
  EXPECT_EQ(widgetOf<QListWidget>(f.list), nullptr);
  struct Step {
    const char* what;
    std::function<void()> change;
    int count;
    const char* chosen;
  } const steps[] = {
      {"shown as it was filled", [&f] { f.list.setListIndex(2500); }, 3000, "n2501"},
      {"emptied and filled while hidden",
       [&f] {
         f.list.clear();
         for (const char* v : {"Charolaise", "Limousine"}) f.list.addItem(v);
         f.list.setListIndex(1);
       },
       2, "Limousine"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Each step is drawn on its own: the list hidden, changed while hidden, then shown.
    shell.input([&f] { f.list.setVisible(false); });
    shell.input(s.change);
    shell.input([&f] { f.list.setVisible(true); });
    auto* list = widgetOf<QListWidget>(f.list);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), s.count);
    EXPECT_EQ(list->item(f.list.listIndex())->text(), s.chosen);
    EXPECT_TRUE(list->item(f.list.listIndex())->isSelected());
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(list->item(f.list.listIndex()))));
  }
}

// A form with controls out of sight: a grid beyond the right edge of the client area, one below
// its bottom, a text box hidden between two others in the tab order, and one left of the area.
class OutOfSightForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellOutOfSightForm";
  forms::TextBox& first = add<forms::TextBox>("Text1");
  forms::TextBox& hidden = add<forms::TextBox>("Text2");
  forms::TextBox& last = add<forms::TextBox>("Text3");
  forms::TextBox& leftOut = add<forms::TextBox>("Text4");
  forms::FlexGrid& right = add<forms::FlexGrid>("GridDroite");
  forms::FlexGrid& below = add<forms::FlexGrid>("GridBas");

  OutOfSightForm() : Form(FormName) {
    move(0, 0, 6000, 4000);
    first.move(120, 120, 1500, 300);
    hidden.move(120, 500, 1500, 300);
    hidden.setVisible(false);
    hidden.setText("tardif");
    last.move(120, 900, 1500, 300);
    leftOut.move(-3000, 120, 1500, 300);
    leftOut.setText("à gauche");
    right.move(9000, 120, 2000, 1000);
    below.move(120, 9000, 2000, 1000);
    for (forms::FlexGrid* g : {&right, &below}) {
      g->setRows(3);
      g->setCols(2);
      g->setTextMatrix(1, 1, "Charolaise");
    }
  }
};

// A control out of sight has no widget, and the window opens without building it; once it comes
// into sight (moved in, shown, or given the focus), its widget stands where the control does,
// shows what the control holds, and takes its place in the tab order.
TEST_F(ShellTest, AControlOutOfSightGetsItsWidgetWhenItComesIntoSight) {
  OutOfSightForm& f = showForm<OutOfSightForm>();
  ASSERT_NE(widgetOf<QWidget>(f.first), nullptr);
  struct Case {
    const char* what;
    forms::Control& control;
    std::function<void()> bring;
    std::function<QString()> shown;
  } const cases[] = {
      {"a grid beyond the right edge", f.right, [&f] { f.right.setLeft(2000); },
       [&] { return widgetOf<QTableView>(f.right)->model()->index(1, 1).data().toString(); }},
      {"a grid below the bottom", f.below, [&f] { f.below.setTop(1500); },
       [&] { return widgetOf<QTableView>(f.below)->model()->index(1, 1).data().toString(); }},
      {"a hidden text box", f.hidden, [&f] { f.hidden.setVisible(true); },
       [&] { return widgetOf<QLineEdit>(f.hidden)->text(); }},
      {"a text box left of the area, given the focus", f.leftOut, [&f] { rt().focus(f.leftOut); },
       [&] { return widgetOf<QLineEdit>(f.leftOut)->text(); }},
  };
  for (const Case& c : cases) EXPECT_EQ(widgetOf<QWidget>(c.control), nullptr) << c.what;
  const QString expected[] = {"Charolaise", "Charolaise", "tardif", "à gauche"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    shell.input([&c] { rt().event(c.bring); });
    QWidget* w = widgetOf<QWidget>(c.control);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isHidden());
    const forms::Control& k = c.control;
    EXPECT_EQ(w->geometry(), QRect(shell::toPixels(k.left()), shell::toPixels(k.top()),
                                   shell::toPixels(k.width()), shell::toPixels(k.height())));
    EXPECT_EQ(c.shown(), expected[i]);
  }
  EXPECT_EQ(window(f)->focusWidget(), widgetOf<QWidget>(f.leftOut));
  // The text box shown late comes between its neighbours in the tab order.
  EXPECT_EQ(widgetOf<QWidget>(f.first)->nextInFocusChain(), widgetOf<QWidget>(f.hidden));
  EXPECT_EQ(widgetOf<QWidget>(f.hidden)->nextInFocusChain(), widgetOf<QWidget>(f.last));
}

class LowerForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellLowerForm";
  int activations = 0;
  LowerForm() : Form(FormName) { setCaption("Dessous"); }
  void Form_Activate() override { ++activations; }
};
class TopForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellTopForm";
  TopForm() : Form(FormName) {
    setCaption("Dessus");
    setKeepOnTop(true);
  }
};

TEST_F(ShellTest, WindowsFollowTheShownFormsAndUserActivationReachesTheForm) {
  LowerForm& lower = showForm<LowerForm>();
  TopForm& top = showForm<TopForm>();
  shell::FormWindow* lw = window(lower);
  shell::FormWindow* tw = window(top);
  ASSERT_TRUE(lw && tw);
  EXPECT_TRUE(tw->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(lw->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(rt().activeForm(), &top);
  const int before = lower.activations;

  // A person clicks the lower window: the press makes it the active one.
  QTest::mouseClick(lw->canvas(), Qt::LeftButton);
  EXPECT_EQ(rt().activeForm(), &lower);
  EXPECT_EQ(lower.activations, before + 1);

  shell.input([&top] { top.Hide(); });
  EXPECT_FALSE(tw->isVisible());
  shell.input([&top] { top.Show(); });
  EXPECT_TRUE(tw->isVisible());
  shell.input([&top] { top.Unload(); });
  EXPECT_EQ(shell.windowOf(TopForm::FormName), nullptr);
}

class PlacedForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellPlacedForm";
  forms::Label& label = add<forms::Label>("Label1");
  PlacedForm() : Form(FormName) {
    move(600, 450, 6000, 4500);
    label.move(120, 120, 2000, 300);
  }
};

// A window the person dragged partly off the screen stays where it was dropped whatever the
// program changes afterwards, a change that makes a new native window (kept on top, no close
// box) included; Left and Top set by the program move it.
TEST_F(ShellTest, AWindowThePersonMovedStaysThereUntilTheProgramMovesIt) {
  struct Change {
    const char* what;
    std::function<void(PlacedForm&)> apply;
    bool moves;  // to the form's new place (the frame's corner)
  };
  const Change changes[] = {
      {"caption", [](PlacedForm& f) { f.setCaption("Autre titre"); }, false},
      {"hourglass", [](PlacedForm& f) { f.setMousePointer(11); }, false},
      {"kept on top", [](PlacedForm& f) { f.setKeepOnTop(true); }, false},
      {"no close box",
       [](PlacedForm& f) {
         f.controlBox = false;
         f.touch();
       },
       false},
      {"Left and Top", [](PlacedForm& f) { f.move(1200, 900); }, true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    PlacedForm& f = showForm<PlacedForm>();
    shell::FormWindow* w = window(f);
    ASSERT_NE(w, nullptr);
    QElapsedTimer opening;
    opening.start();
    while (!w->settled() && opening.elapsed() < 5000) QTest::qWait(20);
    ASSERT_TRUE(w->settled());
    const QRect area = w->screen()->availableGeometry();
    const QPoint drop(area.right() - w->frameGeometry().width() / 2,
                      area.bottom() - w->frameGeometry().height() / 2);
    w->move(drop);
    QTest::qWait(20);
    ASSERT_EQ(w->pos(), drop);
    shell.input([&] { c.apply(f); });
    QTest::qWait(400);  // past the first look a window opening gets
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pos(), c.moves ? QPoint(shell::toPixels(1200), shell::toPixels(900)) : drop);
    shell.input([&f] { f.Unload(); });
  }
}

}  // namespace

namespace {

using namespace shelltest;
using forms::rt;

class CalendarForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellCalendarForm";
  forms::MonthView& calendar = add<forms::MonthView>("MonthView");

  CalendarForm() : Form(FormName) {
    move(0, 0, 4095, 2775);
    calendar.move(240, 240, 2955, 2370);  // as the calendar frames lay it out
  }
  void Form_Load() override { calendar.setValue(base::Date{2024, 12, 10}); }
};

TEST_F(ShellTest, TheCalendarIsFrenchWithWholeDayNamesAndWeeksFromMonday) {
  CalendarForm& f = showForm<CalendarForm>();
  auto* cal = widgetOf<QWidget>(f.calendar)->findChild<QCalendarWidget*>();
  ASSERT_NE(cal, nullptr);
  auto* month = cal->findChild<QToolButton*>("qt_calendar_monthbutton");
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->text(), "décembre");
  auto* days = cal->findChild<QTableView*>("qt_calendar_calendarview");
  ASSERT_NE(days, nullptr);
  const QFontMetrics fm(days->font());
  QStringList names;
  for (int c = 0; c < 7; ++c) {
    const QString name = days->model()->index(0, c).data().toString();
    names << name;
    // Whole in its column, with the cell's margins.
    EXPECT_LE(fm.horizontalAdvance(name) + 6, days->columnWidth(c)) << name.toStdString();
  }
  EXPECT_TRUE(names.front().startsWith("l", Qt::CaseInsensitive)) << names.join(' ').toStdString();
  EXPECT_TRUE(names.back().startsWith("d", Qt::CaseInsensitive)) << names.join(' ').toStdString();
  // December 2024 begins on a Sunday, at the end of the first week: Tuesday the 10th is in the
  // second column of the third.
  EXPECT_EQ(days->model()->index(1, 6).data().toString(), "1");
  EXPECT_EQ(days->model()->index(3, 1).data().toString(), "10");
}

// A calendar in a frame that opens on demand, as most windows keep theirs.
class CalendarFrameForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellCalendarFrameForm";
  forms::Frame& frame = add<forms::Frame>("FrameCalendrier");
  forms::MonthView& calendar = add<forms::MonthView>("MonthView");

  CalendarFrameForm() : Form(FormName) {
    move(0, 0, 4500, 3200);
    frame.move(120, 120, 4095, 2775);
    frame.setVisible(false);
    calendar.setContainer(&frame);
    calendar.move(120, 240, 2820, 2370);
  }
  void Form_Load() override { calendar.setValue(base::Date{2024, 12, 10}); }
};

// Nothing of the calendar is built while its frame is closed; opened, it shows the day the
// form holds then, and a day clicked reaches the form.
TEST_F(ShellTest, ACalendarIsBuiltWhenItsFrameOpens) {
  CalendarFrameForm& f = showForm<CalendarFrameForm>();
  QWidget* holder = widgetOf<QWidget>(f.calendar);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->findChild<QCalendarWidget*>(), nullptr);
  shell.input([&f] { f.calendar.setValue(base::Date{2025, 3, 4}); });
  EXPECT_EQ(holder->findChild<QCalendarWidget*>(), nullptr);
  shell.input([&f] { f.frame.setVisible(true); });
  auto* cal = holder->findChild<QCalendarWidget*>();
  ASSERT_NE(cal, nullptr);
  EXPECT_TRUE(cal->isVisible());
  EXPECT_EQ(cal->selectedDate(), QDate(2025, 3, 4));
  EXPECT_EQ(cal->size(), holder->size());
  std::vector<base::Date> clicked;
  f.calendar.onDateClick = [&clicked](const base::Date& d) { clicked.push_back(d); };
  cal->clicked(QDate(2025, 3, 12));
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0].day, 12);
  EXPECT_EQ(f.calendar.value().day, 12);
}

}  // namespace

namespace {

using namespace shelltest;

class AgesForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellAgesForm";
  forms::ListBox& ages = add<forms::ListBox>("List0");

  AgesForm() : Form(FormName) {
    move(0, 0, 3000, 2000);
    ages.move(120, 120, 1275, 900);  // the weighing ages of the meat reference window
  }
  void Form_Load() override {
    for (const char* age : {"30", "60", "90", "120", "150", "210", "365"}) ages.addItem(age);
  }
};

TEST_F(ShellTest, AListBoxShowsTheRowsItsHeightHoldsAndNoSidewaysScrollBar) {
  AgesForm& f = showForm<AgesForm>();
  auto* list = widgetOf<QListWidget>(f.ages);
  ASSERT_NE(list, nullptr);
  QApplication::processEvents();
  // Four rows in 900 twips, the fourth ("120") whole.
  const QRect fourth = list->visualItemRect(list->item(3));
  EXPECT_LE(fourth.bottom(), list->viewport()->height()) << fourth.bottom();
  EXPECT_GE(list->viewport()->width(), QFontMetrics(list->font()).horizontalAdvance("120"));
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(list->verticalScrollBar()->isVisible());
}

}  // namespace
