#include "shell/grid_surface.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "shell/grid_model.h"
#include "shell/grid_painter.h"

namespace shell {

// ---- one direction of the grid ------------------------------------------------------------

int GridSurface::Axis::offset() const {
  if (byPixel) return first;
  // At the end, the last section lies along the far edge (the first one shown may be cut).
  if (first > 0 && first == lastSeen) return std::max(0, length() - roomSeen);
  int pixels = 0, shown = 0;
  for (std::size_t i = 0; i < sizes.size() && shown < first; ++i)
    if (sizes[i] > 0) pixels += sizes[i], ++shown;
  return pixels;
}

int GridSurface::Axis::length() const { return std::accumulate(sizes.begin(), sizes.end(), 0); }

int GridSurface::Axis::at(int position) const {
  int start = -offset();
  if (position < start) return -1;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    start += sizes[i];
    if (position < start) return static_cast<int>(i);
  }
  return -1;
}

int GridSurface::Axis::position(int section) const {
  const auto end = sizes.begin() + std::clamp(section, 0, static_cast<int>(sizes.size()));
  return std::accumulate(sizes.begin(), end, 0) - offset();
}

int GridSurface::Axis::shownBefore(int section) const {
  const auto end = sizes.begin() + std::clamp(section, 0, static_cast<int>(sizes.size()));
  return static_cast<int>(std::count_if(sizes.begin(), end, [](int s) { return s > 0; }));
}

int GridSurface::Axis::lastFitting(int room) const {
  int fitting = 0;
  for (int i = static_cast<int>(sizes.size()) - 1, used = 0; i >= 0; --i) {
    if (sizes[static_cast<std::size_t>(i)] <= 0) continue;
    used += sizes[static_cast<std::size_t>(i)];
    if (used > room) break;
    ++fitting;
  }
  return std::max(fitting, 1);
}

int GridSurface::Axis::lastFirst(int room) const {
  if (byPixel) return std::max(0, length() - room);
  return std::max(0, shownBefore(static_cast<int>(sizes.size())) - lastFitting(room));
}

void GridSurface::Axis::clamp(int room) {
  roomSeen = room;
  lastSeen = lastFirst(room);
  first = std::clamp(first, 0, lastSeen);
}

void GridSurface::Axis::show(int section, int room) {
  if (section < 0 || section >= static_cast<int>(sizes.size())) return;
  const int start = position(section), size = sizes[static_cast<std::size_t>(section)];
  if (byPixel) {
    // Its start at the left edge when it lies beyond it or is wider than the room, else its end
    // at the right edge when it lies beyond that.
    if (start < 0 || size > room)
      first += start;
    else if (start + size > room)
      first += start + size - room;
  } else if (start + size > room) {
    // Down to the bottom: as many sections before it as the room takes.
    int top = section;
    for (int used = size; top > 0; --top) {
      used += sizes[static_cast<std::size_t>(top - 1)];
      if (used > room) break;
    }
    first = shownBefore(top);
  } else if (start < 0) {
    first = shownBefore(section);
  }
  clamp(room);
}

// ---- the widget ---------------------------------------------------------------------------

GridSurface::GridSurface(GridModel* model, QWidget* parent)
    : QFrame(parent), model_(model), painter_(new GridCellPainter(this)) {
  // The frame a table has.
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
  model_->setParent(this);
}

void GridSurface::makeBand() {
  band_ = true;
  setFrameStyle(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
}

void GridSurface::scrollSidewaysTo(int pixels) {
  const int before = across_.first;
  across_.first = pixels;
  across_.clamp(contentsRect().width());
  if (across_.first != before) update();
}

void GridSurface::setSizes(std::vector<int> columns, std::vector<int> rows) {
  if (columns == across_.sizes && rows == down_.sizes) return;
  across_.sizes = std::move(columns);
  down_.sizes = std::move(rows);
  across_.clamp(contentsRect().width());
  down_.clamp(contentsRect().height());
  update();
}

void GridSurface::setCurrent(int row, int col) {
  if (row == currentRow_ && col == currentCol_) return;
  updateCurrent();
  currentRow_ = row, currentCol_ = col;
  updateCurrent();
}

void GridSurface::showAtTop(int row) {
  const int before = down_.first;
  down_.first = down_.shownBefore(row);
  down_.clamp(contentsRect().height());
  if (down_.first != before) update();
}

void GridSurface::showCell(int row, int col) {
  const auto hidden = [](const Axis& axis, int i) {
    return i < 0 || i >= static_cast<int>(axis.sizes.size()) || axis.sizes[static_cast<std::size_t>(i)] == 0;
  };
  if (hidden(down_, row) || hidden(across_, col)) return;  // nothing to show
  const int top = down_.first, left = across_.first;
  down_.show(row, contentsRect().height());
  across_.show(col, contentsRect().width());
  if (down_.first != top || across_.first != left) update();
}

GridSurface::Cell GridSurface::cellAt(QPoint point) const {
  const QRect area = contentsRect();
  if (!area.contains(point)) return {};
  const int row = down_.at(point.y() - area.y()), col = across_.at(point.x() - area.x());
  if (row < 0 || col < 0 || row >= model_->rowCount() || col >= model_->columnCount()) return {};
  return {row, col};
}

QRect GridSurface::cellRect(int row, int col) const {
  if (row < 0 || col < 0 || row >= static_cast<int>(down_.sizes.size()) ||
      col >= static_cast<int>(across_.sizes.size()))
    return {};
  const QRect area = contentsRect();
  return QRect(area.x() + across_.position(col), area.y() + down_.position(row),
               across_.sizes[static_cast<std::size_t>(col)], down_.sizes[static_cast<std::size_t>(row)]);
}

void GridSurface::updateCurrent() {
  const QRect r = cellRect(currentRow_, currentCol_);
  if (!r.isEmpty()) update(r);
}

void GridSurface::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  across_.clamp(contentsRect().width());
  down_.clamp(contentsRect().height());
}

// Like a table: the focus coming gives a grid without a current cell its first one (unless the
// mouse brought it); coming and going, it repaints the current cell and the frame (ringed with the
// focus) only.
void GridSurface::focusInEvent(QFocusEvent* event) {
  if ((currentRow_ < 0 || currentCol_ < 0) && event->reason() != Qt::MouseFocusReason) {
    const auto firstShown = [](const std::vector<int>& sizes) {
      const auto it = std::find_if(sizes.begin(), sizes.end(), [](int s) { return s > 0; });
      return it == sizes.end() ? -1 : static_cast<int>(it - sizes.begin());
    };
    const int row = firstShown(down_.sizes), col = firstShown(across_.sizes);
    if (row >= 0 && col >= 0) setCurrent(row, col);
  }
  updateCurrent();
  update(QRegion(rect()) - QRegion(contentsRect()));
}

void GridSurface::focusOutEvent(QFocusEvent*) {
  updateCurrent();
  update(QRegion(rect()) - QRegion(contentsRect()));
}

// The wheel scrolls the rows as a table's hidden scroll bar does: the desktop's lines a notch,
// a page at most (a page with Ctrl or Shift); a turn the grid cannot follow moves nothing else.
void GridSurface::wheelEvent(QWheelEvent* event) {
  if (band_) {
    event->ignore();  // to the table below
    return;
  }
  event->accept();
  const QPoint delta = event->angleDelta();
  if (std::abs(delta.x()) > std::abs(delta.y()) || delta.y() == 0) return;
  const double notches = delta.y() / 120.0;
  const int page = down_.lastFitting(contentsRect().height());
  int rows = 0;
  if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
    rows = std::clamp(static_cast<int>(notches * page), -page, page);
    wheelRows_ = 0;
  } else {
    if (wheelRows_ != 0 && notches / wheelRows_ < 0) wheelRows_ = 0;  // turned the other way
    wheelRows_ += QApplication::wheelScrollLines() * notches;
    rows = std::clamp(static_cast<int>(wheelRows_), -page, page);
    wheelRows_ -= static_cast<int>(wheelRows_);
  }
  const int before = down_.first;
  down_.first -= rows;
  down_.clamp(contentsRect().height());
  if (down_.first == before)
    wheelRows_ = 0;
  else
    update();
}

// The ground, each cell within its row and column less their last pixel, then the lines filled
// along those last pixels as far as the cells go, and the frame over all: what a table of the
// grid paints, its cells by the same painter with the same options.
void GridSurface::paintEvent(QPaintEvent* event) {
  const QRect area = contentsRect();
  QPainter painter(this);
  painter.setClipRegion(event->region() & area);
  painter.fillRect(area, palette().brush(QPalette::Base));
  painter.translate(area.topLeft());
  const QRect seen = event->rect().translated(-area.topLeft()) & QRect(QPoint(0, 0), area.size());

  QStyleOptionViewItem option;
  option.initFrom(this);
  option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
  if (!hasFocus()) option.state &= ~QStyle::State_Active;
  option.font = font();
  const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  option.decorationSize = QSize(icon, icon);
  option.decorationPosition = QStyleOptionViewItem::Left;
  option.decorationAlignment = Qt::AlignCenter;
  option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  option.textElideMode = Qt::ElideNone;
  option.showDecorationSelected = true;
  option.locale = locale();
  option.locale.setNumberOptions(QLocale::OmitGroupSeparator);
  option.widget = this;
  const QColor lines =
      QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
  if (option.state & QStyle::State_Enabled) option.palette.setCurrentColorGroup(QPalette::Normal);

  const int rows = std::min(model_->rowCount(), static_cast<int>(down_.sizes.size()));
  const int cols = std::min(model_->columnCount(), static_cast<int>(across_.sizes.size()));
  // The shown sections that meet [from, to] on an axis.
  const auto meeting = [](const Axis& axis, int count, int from, int to, auto each) {
    for (int i = 0, start = -axis.offset(); i < count && start <= to; ++i) {
      const int size = axis.sizes[static_cast<std::size_t>(i)];
      if (size > 0 && start + size > from) each(i, start, size);
      start += size;
    }
  };
  const bool focused = hasFocus();
  meeting(down_, rows, seen.top(), seen.bottom(), [&](int r, int y, int h) {
    meeting(across_, cols, seen.left(), seen.right(), [&](int c, int x, int w) {
      QStyleOptionViewItem cell = option;
      cell.rect = QRect(x, y, w - 1, h - 1);
      if (focused && r == currentRow_ && c == currentCol_) cell.state |= QStyle::State_HasFocus;
      painter_->paint(&painter, cell, model_->index(r, c));
    });
  });

  const int right = across_.length() - across_.offset() - 1, bottom = down_.length() - down_.offset() - 1;
  const QRect lined = seen & QRect(0, 0, right + 1, bottom + 1);
  if (rows > 0 && cols > 0 && !lined.isEmpty()) {
    meeting(down_, rows, lined.top(), lined.bottom(),
            [&](int, int y, int h) { painter.fillRect(QRect(0, y + h - 1, right + 1, 1), lines); });
    meeting(across_, cols, lined.left(), lined.right(),
            [&](int, int x, int w) { painter.fillRect(QRect(x + w - 1, 0, 1, bottom + 1), lines); });
  }

  // A cell the style paints may have set its own clip: the frame goes over whatever left the
  // cells' area.
  painter.resetTransform();
  painter.setClipping(false);
  drawFrame(&painter);
}

}  // namespace shell
