#include "shell/whole_text_box.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "shell/form_window.h"

namespace shell {

void widenToTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  QFont font = QApplication::font();
  font.setBold(true);
  const QFontMetrics metrics(font);
  const int button = metrics.height() + 8;
  const int width = metrics.horizontalAdvance(box.windowTitle()) + 4 * button + 16;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                grid->columnCount());
}

void WholeTextBox::setWholeText(const QString& text) {
  text_ = text;
  shape(false);
  widestPath_ = 0;
  const QFontMetrics metrics(font());
  for (const QString& p : paths_) widestPath_ = std::max(widestPath_, metrics.horizontalAdvance(p) + 2);
  // A path that no box on this screen has room for breaks after its '/' from the start: the box
  // is laid out wrapped before it opens (widenForPaths makes sure once it has its size).
  if (const QScreen* s = screen(); s && widestPath_ > widestBoxOn(*s) - Beside) shape(true);
}

bool WholeTextBox::event(QEvent* e) {
  const bool done = QMessageBox::event(e);
  if (e->type() == QEvent::LayoutRequest) keepRoom();
  if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::WindowActivate)
    keepPlace();
  return done;
}

void WholeTextBox::showEvent(QShowEvent* e) {
  QMessageBox::showEvent(e);
  widenForPaths();
  keepRoom();
  place();
  // A window manager that frames the box without a word to Qt: looked at every little while
  // too, until the box has stood framed for the opening's time.
  auto* look = new QTimer(this);
  QObject::connect(look, &QTimer::timeout, this, [this, look] {
    keepPlace();
    if (!isVisible() || (framed_.isValid() && framed_.elapsed() > OpeningMs)) look->deleteLater();
  });
  look->start(LookMs);
}

int WholeTextBox::widestBoxOn(const QScreen& s) {
  const int screenWidth = s.availableGeometry().width();
  return screenWidth <= 1024 ? screenWidth - 24 : std::min(screenWidth - 480, 1000);
}

void WholeTextBox::shape(bool atSlashes) {
  QString shown;
  paths_.clear();
  static const QRegularExpression words(QStringLiteral("(\\s+)"));
  qsizetype at = 0;
  for (const QRegularExpressionMatch& gap : words.globalMatch(text_)) {
    shown += keptWhole(text_.mid(at, gap.capturedStart() - at), paths_, atSlashes) + gap.captured();
    at = gap.capturedEnd();
  }
  shown += keptWhole(text_.mid(at), paths_, atSlashes);
  setTextFormat(Qt::PlainText);
  setText(shown);
  if (shown != text_ && !cleaning_) {
    cleaning_ = true;
    // The text the person selects and copies (or middle-clicks) has no joiners nor breaks. The
    // box's label puts its selection, and Ctrl+C the box's text, on the desktop's clipboard from
    // inside Qt, with no step before where they could be taken out: the change of the clipboard
    // is the only moment, so it is watched while the box is open. Only what this program put
    // there is read: a selection made in another program (a password, a letter) is never asked for.
    QClipboard* board = QApplication::clipboard();
    const auto plain = [board](QClipboard::Mode mode) {
      // (A platform that tells no owner, the tests' offscreen one, holds only this program's.)
      const bool ownersKnown = QGuiApplication::platformName() == QLatin1String("xcb") ||
                               QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
      if (ownersKnown && !(mode == QClipboard::Selection ? board->ownsSelection() : board->ownsClipboard()))
        return;
      if (const QString copied = board->text(mode); copied.contains(WordJoiner) || copied.contains(BreakHere))
        board->setText(QString(copied).remove(WordJoiner).remove(BreakHere), mode);
    };
    QObject::connect(board, &QClipboard::dataChanged, this, [plain] { plain(QClipboard::Clipboard); });
    QObject::connect(board, &QClipboard::selectionChanged, this, [plain] { plain(QClipboard::Selection); });
  }
}

void WholeTextBox::widenForPaths() {
  auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  const QScreen* s = screen();
  if (!label || !s || !layout()) return;
  layout()->activate();
  const int widestBox = widestBoxOn(*s);
  // A path wider than the widest box's text breaks after its '/' where its line ends: the box as
  // wide as it may be.
  if (const int beside = width() - label->width(); widestPath_ > widestBox - beside) {
    shape(true);
    label->setWordWrap(true);
    label->setFixedWidth(widestBox - beside);
    layout()->activate();
    setFixedSize(widestBox,
                 layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(widestBox) : height());
    return;
  }
  if (!label->wordWrap() || widestPath_ <= label->width()) return;
  const int wider = std::min(width() + widestPath_ - label->width(), std::max(widestBox, width()));
  label->setMinimumWidth(label->width() + wider - width());
  layout()->activate();
  setFixedSize(wider, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(wider) : height());
}

QString WholeTextBox::keptWhole(const QString& word, QStringList& paths, bool atSlashes) {
  qsizetype start = 0;
  while (start < word.size() && QStringLiteral("(«\"'[").contains(word[start])) ++start;
  const QStringView rest = QStringView(word).mid(start);
  if (!rest.startsWith(u'/') && !rest.startsWith(u"~/")) return word;
  paths << word;
  QString kept;
  for (qsizetype i = 0; i < word.size(); ++i) {
    kept += word[i];
    if ((word[i] == u'/' || word[i] == u'-') && i + 1 < word.size())
      kept += word[i] == u'/' && atSlashes ? BreakHere : WordJoiner;
  }
  return kept;
}

void WholeTextBox::keepRoom() {
  const QSize fixed = minimumSize();
  if (fixed != maximumSize() || fixed.isEmpty() || fixed == grown_) return;
  grown_ = fixed + QSize(Spare, Spare);
  setFixedSize(grown_);
}

QRect WholeTextBox::workArea() const {
  const QScreen* s = screen();
  if (!s) return {};
  QRect area = s->availableGeometry();
  // On a desktop scaled by a fraction, a frame's last pixel may reach a screen pixel past the
  // area's edge: the box is kept that pixel inside.
  if (s->devicePixelRatio() != std::floor(s->devicePixelRatio())) area.adjust(0, 0, -1, -1);
  return area;
}

QRect WholeTextBox::placeOf(const QSize& outer, const QRect& area) const {
  const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
  const QPoint centre = over && over->isVisible() ? over->frameGeometry().center() : area.center();
  return inside(QRect(centre - QPoint(outer.width() / 2, outer.height() / 2), outer), area);
}

void WholeTextBox::place() {
  framed_.invalidate();
  askedAgain_ = 0;
  const QRect area = workArea();
  if (area.isEmpty()) return;
  const QMargins fr = frameOf(*this);
  const QRect frame = placeOf(size().grownBy(fr), area);
  setGeometry(QRect(frame.topLeft() + QPoint(fr.left(), fr.top()), size()));
}

void WholeTextBox::keepPlace() {
  if (!isVisible()) return;
  const QWindow* handle = windowHandle();
  if (!handle || handle->frameMargins().isNull()) return;  // not framed yet
  if (!framed_.isValid()) framed_.start();
  if (framed_.elapsed() > OpeningMs) return;
  const QRect area = workArea();
  const QRect frame = frameGeometry();
  if (area.isEmpty() || !frame.isValid()) return;
  // Its place, with the frame the window manager really drew.
  const QPoint to = placeOf(frame.size(), area).topLeft();
  if ((frame.topLeft() - to).manhattanLength() > 2) {  // a scaled desktop rounds by a pixel
    move(to);
    return;
  }
  // Qt may believe the box at its place while a busy window manager framed it in the screen's
  // corner without a word: the place is asked for again a few times while the box opens, by a
  // pixel's step and back (a move to where Qt believes the box stands is never sent).
  const auto due = static_cast<int>(framed_.elapsed() / AskAgainMs);
  if (due > askedAgain_ && askedAgain_ < 3) {
    askedAgain_ = due;
    move(to + QPoint(0, 1));
    move(to);
  }
}
}  // namespace shell
