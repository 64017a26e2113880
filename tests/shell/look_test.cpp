// What a person sees in every window of the program, as the shell draws it: which option or box
// is chosen, captions that no other control covers, grid titles that read from their start.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <algorithm>
#include <cmath>

#include "forms/grid.h"
#include "program_windows.h"
#include "shell/qt_bridge.h"

namespace {

using namespace shelltest;
using forms::rt;

// Contrast of two colours as a person perceives it: the ratio of their relative luminances
// (1 for the same colour, 21 for black on white).
double luminance(QRgb c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast a mark needs to be seen at a glance (three to one), and the least contrast at
// which the outline of a shape still shows.
constexpr double Clear = 3.0, Outline = 1.5;

std::string where(const forms::Control& c) { return c.fullName() + " \"" + c.caption() + "\""; }

// The widgets of a window's visible controls, with their controls.
std::vector<std::pair<forms::Control*, QWidget*>> shownWidgets(forms::Form& f, shell::FormWindow& w) {
  std::vector<std::pair<forms::Control*, QWidget*>> out;
  for (forms::Control* c : f.controls()) {
    shell::ControlView* v = w.viewOf(c);
    QWidget* widget = v ? v->widget() : nullptr;
    if (widget && c->shown() && widget->isVisible() && widget->window() == &w &&
        widget != static_cast<QWidget*>(w.statusBar()))
      out.emplace_back(c, widget);
  }
  return out;
}

QImage drawn(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The option or box drawn chosen and not chosen: where the mark is, it stands out clearly from
// the empty indicator, and the indicator itself stands out from the control's background.
std::string choiceFault(forms::Control& c, QAbstractButton* button) {
  const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
  QStyleOptionButton opt;
  opt.initFrom(button);
  opt.text = button->text();
  const QRect indicator = button->style()->subElementRect(
      radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, button);
  const bool was = button->isChecked();
  QImage on, off;
  {
    const QSignalBlocker quiet(button);
    button->setChecked(true);
    on = drawn(button);
    button->setChecked(false);
    off = drawn(button);
    button->setChecked(was);
  }
  const QRgb ground = button->palette().color(QPalette::Window).rgb();
  const QRect area = indicator.intersected(off.rect());
  int mark = 0, standsOut = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      if (contrast(on.pixel(x, y), off.pixel(x, y)) >= Clear) ++mark;
      if (contrast(off.pixel(x, y), ground) >= Outline) ++standsOut;
    }
  std::string out;
  // A mark of a few pixels at least (a dot, a tick); an indicator that shows its shape (at least
  // half its outline stands out from the background).
  if (mark < 6) out += where(c) + ": its mark hardly shows (" + std::to_string(mark) + " px); ";
  if (standsOut < area.width() + area.height())
    out += where(c) + ": its indicator melts into the background (" + std::to_string(standsOut) + " of " +
           std::to_string(area.width() * area.height()) + " px); ";
  return out;
}

TEST_F(ProgramWindows, EveryOptionAndCheckBoxShowsClearlyWhetherItIsChosen) {
  int seen = 0;
  const std::string faults = eachWindow([&seen](forms::Form& f, shell::FormWindow& w) {
    std::string out;
    for (auto [c, widget] : shownWidgets(f, w))
      if (auto* b = qobject_cast<QAbstractButton*>(widget); b && b->isCheckable()) {
        ++seen;
        out += choiceFault(*c, b);
      }
    return out;
  });
  EXPECT_EQ(faults, "");
  EXPECT_GT(seen, 100);
}

// What a control covers as drawn, in its parent's coordinates: all of it when it paints its
// background, else its caption (and the indicator of an option or box).
QRect painted(QWidget* widget) {
  if (widget->autoFillBackground()) return widget->geometry();
  const QFontMetrics fm(widget->font());
  QRect inside;
  if (auto* l = qobject_cast<QLabel*>(widget)) {
    if (l->text().isEmpty()) return {};
    const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    inside = fm.boundingRect(l->contentsRect(), flags, l->text()).intersected(l->contentsRect());
  } else if (auto* b = qobject_cast<QAbstractButton*>(widget); b && b->isCheckable()) {
    const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const QStyle* st = b->style();
    const QRect box =
        st->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, b);
    const QRect room =
        st->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
    inside = box.united(fm.boundingRect(room, Qt::AlignLeft | Qt::AlignVCenter, b->text()).intersected(room));
  } else {
    return widget->geometry();
  }
  return inside.translated(widget->pos());
}

// A control made to hold others drawn over it (a frame, a picture, a grid's area).
bool holdsOthers(QWidget* w) {
  if (qobject_cast<QGroupBox*>(w)) return true;
  if (auto* l = qobject_cast<QLabel*>(w)) return !l->pixmap().isNull() || l->text().isEmpty();
  return w->metaObject() == &QFrame::staticMetaObject;
}

// The captions among `shown` (only those lying in `within`, when given) that another control covers.
std::string captionFaults(const std::vector<std::pair<forms::Control*, QWidget*>>& shown,
                          const QWidget* within = nullptr) {
  std::string out;
  for (auto [c, widget] : shown) {
    if (within && widget->parentWidget() != within) continue;
    {
      const bool caption =
          qobject_cast<QLabel*>(widget) ||
          (qobject_cast<QAbstractButton*>(widget) && static_cast<QAbstractButton*>(widget)->isCheckable());
      if (!caption || holdsOthers(widget)) continue;
      const QRect mine = painted(widget);
      if (mine.isEmpty()) continue;
      for (auto [other, otherWidget] : shown) {
        if (otherWidget == widget || otherWidget->parentWidget() != widget->parentWidget()) continue;
        // A caption lying on a frame, a picture or an empty label is meant to be there.
        if (holdsOthers(otherWidget) && otherWidget->geometry().contains(widget->geometry())) continue;
        const QRect theirs = painted(otherWidget);
        // Two captions meeting are reported once.
        const bool otherIsCaption = theirs != otherWidget->geometry() || qobject_cast<QLabel*>(otherWidget);
        if (otherIsCaption && other < c) continue;
        // Where twips round to pixels, two neighbours may share a line of pixels.
        const QRect both = mine.intersected(theirs);
        if (both.width() > 1 && both.height() > 1) {
          out += where(*c) + " runs into " + other->fullName() + " (" + std::to_string(both.width()) + "x" +
                 std::to_string(both.height()) + " px); ";
        }
      }
    }
  }
  return out;
}

TEST_F(ProgramWindows, NoCaptionRunsIntoAnotherControl) {
  const std::string faults =
      eachWindow([](forms::Form& f, shell::FormWindow& w) { return captionFaults(shownWidgets(f, w)); });
  EXPECT_EQ(faults, "");
}

// The search panels open over a register one at a time: in each, every caption and choice shows
// whole, none under the panel's buttons.
TEST_F(ProgramWindows, NoCaptionRunsIntoAnotherControlInASearchPanel) {
  int panels = 0;
  const std::string faults = eachWindow([this, &panels](forms::Form& f, shell::FormWindow& w) {
    std::string out;
    for (forms::Control* c : f.controls()) {
      if (c->name() != "FrameRecherche" || c->shown()) continue;
      shell.input([c] { c->setVisible(true); });
      shell::ControlView* v = w.viewOf(c);
      if (c->shown() && v && v->widget()) {
        ++panels;
        out += captionFaults(shownWidgets(f, w), v->widget());
      }
      shell.input([c] { c->setVisible(false); });
    }
    return out;
  });
  EXPECT_EQ(faults, "");
  EXPECT_GT(panels, 40);
}

TEST_F(ProgramWindows, EveryGridTitleTooWideForItsColumnShowsItsStart) {
  int titles = 0;
  const std::string faults = eachWindow([&titles](forms::Form& f, shell::FormWindow& w) {
    std::string out;
    for (auto [c, widget] : shownWidgets(f, w)) {
      auto* grid = dynamic_cast<forms::FlexGrid*>(c);
      auto* table = qobject_cast<QTableView*>(widget);
      if (!grid || !table || grid->fixedRows < 1) continue;
      // The fixed rows are drawn by the band over the top of the table.
      auto* band = bandOf(table);
      if (!band || !band->isVisible()) continue;
      const QImage shot = drawn(band);
      const QFontMetrics fm(band->font());
      for (int r = 0; r < std::min(grid->fixedRows, grid->rows()); ++r)
        for (int col = 0; col < grid->cols(); ++col) {
          const QModelIndex i = band->model()->index(r, col);
          const QRect whole = band->cellRect(r, col);  // with its lines
          const QRect cell = whole.adjusted(0, 0, -1, -1).intersected(shot.rect());
          const QString text = i.data().toString();
          if (whole.isEmpty() || cell.width() < 4 || text.trimmed().isEmpty()) continue;
          if (fm.horizontalAdvance(text) <= whole.width() - 6) continue;
          if (whole.left() < 0) continue;  // scrolled out at the left
          ++titles;
          // Too wide: the title starts inside its cell, so the cell's first columns are blank
          // (a title cut at its start shows the rest of a letter there).
          const QRgb back = qvariant_cast<QBrush>(i.data(Qt::BackgroundRole)).color().rgb();
          int ink = 0;
          for (int y = cell.top(); y < cell.bottom(); ++y)
            for (int x = cell.left(); x < cell.left() + 2; ++x)
              if (contrast(shot.pixel(x, y), back) >= Clear) ++ink;
          if (ink > 0)
            out += c->fullName() + " title \"" + text.toStdString() + "\" (column " + std::to_string(col) +
                   ") is cut at its start; ";
        }
    }
    return out;
  });
  EXPECT_EQ(faults, "");
  EXPECT_GT(titles, 0);
}

// A long list under a title row whose load makes its last row the current one, as the career
// dossier does; and titles too wide for their columns, centred and right-aligned.
class LongListForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellLongListForm";
  forms::FlexGrid& grid = add<forms::FlexGrid>("Grid1");

  LongListForm() : Form(FormName) {
    move(0, 0, 6000, 3600);
    grid.move(120, 120, 5000, 3000);
  }
  void Form_Load() override {
    grid.setRows(60);
    grid.setCols(3);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    for (int c = 0; c < 3; ++c) grid.setColWidth(c, 450);
    grid.setTextMatrix(0, 0, "N° travail");
    grid.setTextMatrix(0, 1, "N° travail");
    grid.setTextMatrix(0, 2, "N° travail");
    grid.setCellAlign(0, 0, forms::Align::Center);
    grid.setCellAlign(0, 1, forms::Align::Right);
    grid.setCellAlign(0, 2, forms::Align::Left);
    for (int r = 1; r < 60; ++r) grid.setTextMatrix(r, 0, "ligne " + std::to_string(r));
    grid.setRow(59);
  }
};

// Pixels of a rectangle of an image that stand out clearly from `back`.
int inkIn(const QImage& image, const QRect& r, QRgb back) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (contrast(image.pixel(x, y), back) >= Clear) ++n;
  return n;
}

TEST_F(ShellTest, AGridOpensOnItsFirstRowsWhateverItsCurrentRow) {
  LongListForm& f = showForm<LongListForm>();
  auto* table = widgetOf<QTableView>(f.grid);
  ASSERT_NE(table, nullptr);
  QApplication::processEvents();
  ASSERT_GT(table->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(f.grid.row(), 59);
  EXPECT_EQ(table->verticalScrollBar()->value(), 0);
  EXPECT_EQ(table->rowAt(0), 1);
  // The program's TopRow still scrolls.
  shell.input([&f] { rt().event([&f] { f.grid.setTopRow(30); }); });
  EXPECT_EQ(table->rowAt(0), 30);
}

TEST_F(ShellTest, ATitleTooWideForItsColumnShowsItsStartWhateverItsAlignment) {
  LongListForm& f = showForm<LongListForm>();
  auto* table = widgetOf<QTableView>(f.grid);
  ASSERT_NE(table, nullptr);
  auto* band = bandOf(table);
  ASSERT_NE(band, nullptr);
  QApplication::processEvents();
  ASSERT_GT(QFontMetrics(band->font()).horizontalAdvance("N° travail"), band->cellRect(0, 0).width());
  const QImage shot = drawn(band);
  std::vector<std::vector<int>> profiles;  // ink per pixel column of each cell
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    const QModelIndex i = band->model()->index(0, c);
    const QRect cell = band->cellRect(0, c).adjusted(0, 0, -2, -2);  // less the grid lines
    const QRgb back = qvariant_cast<QBrush>(i.data(Qt::BackgroundRole)).color().rgb();
    std::vector<int> profile;
    for (int x = cell.left(); x <= cell.right(); ++x)
      profile.push_back(inkIn(shot, QRect(x, cell.top(), 1, cell.height()), back));
    // Blank before the first letter, ink up to the cut at the right edge.
    EXPECT_EQ(profile[0] + profile[1], 0);
    EXPECT_GT(profile[profile.size() - 2] + profile[profile.size() - 3], 0);
    profiles.push_back(profile);
  }
  // Centred, right-aligned or left-aligned, the same start is drawn.
  EXPECT_EQ(profiles[0], profiles[2]);
  EXPECT_EQ(profiles[1], profiles[2]);
}

}  // namespace
