// The views of each control type.
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QStatusBar>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <utility>

#include "forms/form.h"
#include "forms/grid.h"
#include "forms/runtime.h"
#include "shell/control_view.h"
#include "shell/form_window.h"
#include "shell/grid_model.h"
#include "shell/grid_painter.h"
#include "shell/grid_surface.h"
#include "shell/qt_bridge.h"
#include "shell/shell.h"

// The compiled-in pictures live in the shell's static library: registered on first use.
static void registerPictures() { Q_INIT_RESOURCE(pictures); }

namespace shell {

namespace {

using forms::rt;

Qt::Alignment qtAlign(forms::Align a) {
  switch (a) {
    case forms::Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case forms::Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// The background of whatever a control lies on: its frame's, or the window's.
forms::Color groundOf(const forms::Control& c) {
  return c.container() ? c.container()->backColor() : c.form().backColor();
}

// ---- labels, frames, pictures ------------------------------------------------------------

class LabelView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  QWidget* createWidget(QWidget* parent) override {
    label_ = new QLabel(parent);
    clickableArea = true;
    return label_;
  }
  void syncContent() override {
    auto& l = static_cast<forms::Label&>(control());
    label_->setText(withoutMnemonics(l.caption()));
    Qt::Alignment a = qtAlign(l.alignment());
    a &= ~Qt::AlignVertical_Mask;
    label_->setAlignment(a | Qt::AlignTop);
    // A label of fixed size wraps its text at its width; an autosized one only when asked.
    label_->setWordWrap(!l.autoSize || l.wordWrap);
    label_->setFrameShape(l.border ? QFrame::Box : QFrame::NoFrame);
    // A label of its ground's colour paints no background, so it never covers the edge of a
    // neighbour it touches.
    label_->setAutoFillBackground(!l.transparent && l.backColor() != groundOf(l));
  }

 private:
  QLabel* label_ = nullptr;
};

// A frame with a border is a group box with its caption; without one, a plain area.
class FrameView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  bool mayWait() const override { return false; }  // its controls are placed in its widget
  QWidget* createWidget(QWidget* parent) override {
    QWidget* w;
    if (static_cast<forms::Frame&>(control()).border) {
      w = box_ = new QGroupBox(parent);
    } else {
      auto* plain = new QFrame(parent);
      plain->setFrameShape(QFrame::NoFrame);
      w = plain;
    }
    w->setAutoFillBackground(true);
    clickableArea = true;
    return w;
  }
  void syncContent() override {
    if (!box_) return;
    auto& f = static_cast<forms::Frame&>(control());
    box_->setTitle(f.border ? qs(f.caption()) : QString());
    box_->setFlat(!f.border);
  }

 private:
  QGroupBox* box_ = nullptr;
};

// A picture the windows name: the program's own (compiled in), else a file of that name beside
// the program. (The data folder holds no picture of the windows'.)
QString findImage(const std::string& name) {
  static const bool registered = (registerPictures(), true);
  (void)registered;
  if (name.empty()) return {};
  const QString n = qs(name);
  QStringList candidates{":/pictures/" + n};
  const QString app = QCoreApplication::applicationDirPath();
  candidates << app + "/images/" + n << app + "/../share/telmaro/images/" + n;
  for (const QString& c : candidates)
    if (QFileInfo(c).isFile()) return c;
  return {};
}

class PictureView : public ControlView {
 public:
  using ControlView::ControlView;
  bool changed() const override {
    return ControlView::changed() || static_cast<forms::Picture&>(control()).picture != shownPicture_;
  }

 protected:
  bool mayWait() const override { return false; }  // its controls are placed in its widget
  QWidget* createWidget(QWidget* parent) override {
    label_ = new QLabel(parent);
    label_->setAlignment(Qt::AlignCenter);
    clickableArea = true;
    return label_;
  }
  void syncContent() override {
    auto& p = static_cast<forms::Picture&>(control());
    if (p.picture != shownPicture_) {
      shownPicture_ = p.picture;
      const QString path = findImage(p.picture);
      QPixmap pix = path.isEmpty() ? QPixmap() : QPixmap::fromImage(readPicture(path));
      // A picture larger than its control is shown whole, scaled down.
      const QSize room(toPixels(p.width()), toPixels(p.height()));
      if (!pix.isNull() && room.isValid() && !room.isEmpty() &&
          (pix.width() > room.width() || pix.height() > room.height()))
        pix = pix.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
      label_->setPixmap(pix);
      missing_ = pix.isNull() && !p.picture.empty();
    }
    // A picture that cannot be found still shows where it answers clicks.
    label_->setFrameShape(p.border || missing_ ? QFrame::Box : QFrame::NoFrame);
    label_->setAutoFillBackground(true);
  }

 private:
  QLabel* label_ = nullptr;
  std::string shownPicture_ = "\x01";
  bool missing_ = false;
};

// ---- buttons -----------------------------------------------------------------------------

// A caption wider than `room` pixels goes on several lines, broken between words (a single word
// stays whole on its line).
QString wrapCaption(const QString& caption, const QFont& font, int room) {
  const QFontMetrics fm(font);
  auto width = [&](const QString& t) { return fm.horizontalAdvance(withoutMnemonics(ss(t))); };
  if (room <= 0 || width(caption) <= room || !caption.contains(' ')) return caption;
  QStringList lines;
  QString line;
  for (const QString& word : caption.split(' ', Qt::SkipEmptyParts)) {
    const QString candidate = line.isEmpty() ? word : line + ' ' + word;
    if (!line.isEmpty() && width(candidate) > room) {
      lines << line;
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines.join('\n');
}

class CommandButtonView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  QWidget* createWidget(QWidget* parent) override {
    button_ = new QPushButton(parent);
    button_->setAutoDefault(false);
    keyMode = KeyMode::Button;
    forms::Control* c = &control();
    QObject::connect(button_, &QPushButton::clicked, this, [this, c] { send([c] { rt().click(*c); }); });
    return button_;
  }
  void syncContent() override {
    auto& b = static_cast<forms::CommandButton&>(control());
    button_->setText(wrapped(qs(b.caption())));
    button_->setDefault(b.isDefault);
    if (b.picture != shownPicture_) {
      shownPicture_ = b.picture;
      const QString path = findImage(b.picture);
      const QImage picture = path.isEmpty() ? QImage() : readPicture(path);
      button_->setIcon(picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
      // The picture fills the button but for its bevel.
      const int side = std::max(8, std::min(toPixels(b.width()), toPixels(b.height())) - 8);
      button_->setIconSize(QSize(side, side));
    }
  }

  // A caption wider than the button goes on several lines, inside the button's bevel.
  QString wrapped(const QString& caption) const {
    return wrapCaption(caption, button_->font(), toPixels(control().width()) - 8);
  }

 private:
  QPushButton* button_ = nullptr;
  std::string shownPicture_;
};

// Check boxes and options answer a click anywhere on the control, not only on their text.
template <class Button>
class WholeAreaButton : public Button {
 public:
  using Button::Button;

 protected:
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// Check boxes and options. Whatever their colours, they draw their box or circle as a light
// well with a dark mark (a blue or black control would otherwise hide which one is chosen); the
// caption keeps the control's colours, and goes on several lines when wider than its room.
class ChoiceView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  template <class Button>
  Button* createButton(QWidget* parent) {
    auto* b = new WholeAreaButton<Button>(parent);
    button_ = b;
    b->setAutoFillBackground(true);
    keyMode = KeyMode::Button;
    forms::Control* c = &control();
    QObject::connect(b, &QAbstractButton::clicked, this, [this, c] {
      resyncLater();  // Qt toggled its button; the control's value decides
      send([c] { rt().click(*c); });
      sync(true);
    });
    return b;
  }
  void applyColours() override {
    ControlView::applyColours();
    QPalette pal = button_->palette();
    pal.setColor(QPalette::Base, IndicatorWell);
    pal.setColor(QPalette::Text, IndicatorMark);
    pal.setColor(QPalette::Disabled, QPalette::Base, DisabledWell);
    pal.setColor(QPalette::Disabled, QPalette::Text, DisabledMark);
    button_->setPalette(pal);
  }
  void syncChoice(const forms::Control& c) {
    // On a ground of its own colour the button paints no background, so a neighbour laid over
    // its right end does not hide the end of its caption.
    button_->setAutoFillBackground(c.backColor() != groundOf(c));
    const QStyle* st = button_->style();
    const bool radio = qobject_cast<QRadioButton*>(button_) != nullptr;
    const int indicator =
        st->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr,
                        button_) +
        st->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr,
                        button_);
    button_->setText(wrapCaption(qs(c.caption()), button_->font(), toPixels(c.width()) - indicator));
  }

 private:
  static constexpr QColor IndicatorWell{255, 255, 255}, IndicatorMark{0, 0, 0};
  static constexpr QColor DisabledWell{224, 224, 224}, DisabledMark{128, 128, 128};
  QAbstractButton* button_ = nullptr;
};

class CheckBoxView : public ChoiceView {
 public:
  using ChoiceView::ChoiceView;

 protected:
  QWidget* createWidget(QWidget* parent) override { return box_ = createButton<QCheckBox>(parent); }
  void syncContent() override {
    auto& b = static_cast<forms::CheckBox&>(control());
    syncChoice(b);
    box_->setTristate(b.value() == 2);
    box_->setCheckState(b.value() == 1 ? Qt::Checked : b.value() == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
  }

 private:
  QCheckBox* box_ = nullptr;
};

class OptionButtonView : public ChoiceView {
 public:
  using ChoiceView::ChoiceView;

 protected:
  QWidget* createWidget(QWidget* parent) override {
    button_ = createButton<QRadioButton>(parent);
    button_->setAutoExclusive(false);  // the run time clears the other options
    return button_;
  }
  void syncContent() override {
    auto& b = static_cast<forms::OptionButton&>(control());
    syncChoice(b);
    button_->setChecked(b.value());
  }

 private:
  QRadioButton* button_ = nullptr;
};

// ---- text boxes --------------------------------------------------------------------------

// Character positions of the run time count a line break as CR LF (two), Qt's as one.
int toDisplayPos(const std::u32string& modelText, int pos) {
  int crlf = 0;
  for (std::size_t i = 0; i + 1 < modelText.size() && int(i) + 1 < pos; ++i)
    if (modelText[i] == U'\r' && modelText[i + 1] == U'\n') ++crlf;
  return pos - crlf;
}
int toModelPos(const QString& shown, int pos) { return pos + int(shown.left(pos).count(QLatin1Char('\n'))); }

class TextBoxView : public ControlView {
 public:
  using ControlView::ControlView;
  QWidget* focusWidget() const override { return edit_ ? static_cast<QWidget*>(edit_) : plain_; }

 protected:
  QWidget* createWidget(QWidget* parent) override {
    auto& box = static_cast<forms::TextBox&>(control());
    keyMode = KeyMode::Text;
    QWidget* w;
    if (box.multiLine && box.type() == forms::ControlType::TextBox) {
      plain_ = new QPlainTextEdit(parent);
      // Tab moves on to the next control, never types into the box.
      plain_->setTabChangesFocus(true);
      plain_->setContextMenuPolicy(Qt::NoContextMenu);
      plain_->setAcceptDrops(false);
      plain_->setUndoRedoEnabled(false);
      plain_->viewport()->installEventFilter(this);
      w = plain_;
    } else {
      edit_ = new QLineEdit(parent);
      edit_->setContextMenuPolicy(Qt::NoContextMenu);
      edit_->setDragEnabled(false);
      edit_->setAcceptDrops(false);
      edit_->setFrame(true);
      w = edit_;
    }
    return w;
  }
  bool filterEvent(QObject* watched, QEvent* event) override {
    // A click places the caret (or a drag selects): the box learns where, once the mouse is up.
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) {
      const bool r = ControlView::filterEvent(watched, event);
      QTimer::singleShot(0, this, [this] { reportCaret(); });
      return r;
    }
    return ControlView::filterEvent(watched, event);
  }
  void reportCaret() {
    if (!alive() || filling) return;  // (the control may be gone by now)
    auto* box = static_cast<forms::TextBox*>(&control());
    int start, length;
    if (edit_) {
      start = edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
      length = edit_->hasSelectedText() ? int(edit_->selectedText().size()) : 0;
    } else {
      const QTextCursor cur = plain_->textCursor();
      const QString shown = plain_->toPlainText();
      const int a = toModelPos(shown, cur.selectionStart());
      const int b = toModelPos(shown, cur.selectionEnd());
      start = a, length = b - a;
    }
    if (start == box->selStart() && length == box->selLength()) return;
    send([box, start, length] { rt().event([box, start, length] { box->placeCaret(start, length); }); });
  }
  // A selection is drawn in the box's own colours swapped: it stands apart from the box whatever
  // the box's colours, and a box in the focus colours (white on dark blue, a selection's usual
  // look) without a selection never passes for a selected one.
  void applyColours() override {
    ControlView::applyColours();
    QWidget* w = focusWidget();
    if (!w) return;
    QPalette pal = w->palette();
    const QColor back = toQColor(control().backColor()), fore = toQColor(control().foreColor());
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
      pal.setColor(group, QPalette::Highlight, fore);
      pal.setColor(group, QPalette::HighlightedText, back);
    }
    w->setPalette(pal);
  }
  void syncContent() override {
    auto& box = static_cast<forms::TextBox&>(control());
    const QString text = qs(box.text());
    if (edit_) {
      edit_->setEchoMode(box.password ? QLineEdit::Password : QLineEdit::Normal);
      edit_->setAlignment(qtAlign(box.alignment()));
      if (edit_->text() != text) edit_->setText(text);
      if (box.selLength() > 0)
        edit_->setSelection(box.selStart(), box.selLength());
      else
        edit_->setCursorPosition(box.selStart());
    } else {
      QString shown = text;
      shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
      if (plain_->toPlainText() != shown) plain_->setPlainText(shown);
      const std::u32string mt = text.toStdU32String();
      QTextCursor cur = plain_->textCursor();
      const int a = std::clamp(toDisplayPos(mt, box.selStart()), 0, int(shown.size()));
      const int b = std::clamp(toDisplayPos(mt, box.selStart() + box.selLength()), 0, int(shown.size()));
      cur.setPosition(a);
      cur.setPosition(b, QTextCursor::KeepAnchor);
      plain_->setTextCursor(cur);
    }
  }

 private:
  QLineEdit* edit_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
};

// ---- lists -------------------------------------------------------------------------------

class ListBoxView : public ControlView {
 public:
  using ControlView::ControlView;
  bool changed() const override {
    auto& l = static_cast<forms::ListBox&>(control());
    return ControlView::changed() || l.topIndex != shownTop_;
  }

 protected:
  QWidget* createWidget(QWidget* parent) override {
    list_ = new QListWidget(parent);
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    list_->setContextMenuPolicy(Qt::NoContextMenu);
    // A list box scrolls up and down only; an item wider than the box is cut at its edge.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideNone);
    list_->viewport()->installEventFilter(this);
    viewport_ = list_->viewport();
    keyMode = KeyMode::Navigation;
    return list_;
  }
  bool filterEvent(QObject* watched, QEvent* event) override {
    if (watched == viewport_) {
      auto* l = static_cast<forms::ListBox*>(&control());
      if (event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        const QModelIndex idx = list_->indexAt(m->position().toPoint());
        if (m->button() == Qt::LeftButton && idx.isValid()) {
          const int row = idx.row();
          send([l, row] { rt().choose(*l, row); });
        } else if (m->button() == Qt::RightButton) {
          send([l] { rt().mouseDown(*l, forms::RightButton); });
        }
        return true;
      }
      if (event->type() == QEvent::MouseButtonDblClick) {
        send([l] { rt().dblClick(*l); });
        return true;
      }
      if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseMove) return true;
    }
    return ControlView::filterEvent(watched, event);
  }
  void syncContent() override {
    auto& l = static_cast<forms::ListBox&>(control());
    if (!l.visible()) {
      // A hidden list box (the values a window keeps beside its grid, often thousands) is
      // filled when it is shown: until then nothing of it is drawn.
      stale_ = true;
      shownTop_ = l.topIndex;
      return;
    }
    const bool wasStale = std::exchange(stale_, false);
    if (wasStale) shownIndex_ = -2, shownTop_ = -1;
    const auto& items = l.items();
    bool same = int(items.size()) == list_->count();
    for (int i = 0; same && i < list_->count(); ++i)
      same = list_->item(i)->text() == qs(items[size_t(i)].text);
    if (!same) {
      list_->clear();
      QStringList texts;
      texts.reserve(qsizetype(items.size()));
      for (const auto& it : items) texts << qs(it.text);
      list_->addItems(texts);
    }
    // Rows as high as a line of the list's font, as the layouts count them.
    const int rowHeight = QFontMetrics(list_->font()).height();
    if (!same || rowHeight != shownRowHeight_) {
      shownRowHeight_ = rowHeight;
      for (int i = 0; i < list_->count(); ++i) list_->item(i)->setSizeHint(QSize(-1, rowHeight));
    }
    for (int i = 0; i < list_->count(); ++i) {
      const bool sel = l.multiSelect ? items[size_t(i)].selected : i == l.listIndex();
      if (list_->item(i)->isSelected() != sel) list_->item(i)->setSelected(sel);
    }
    if (l.listIndex() >= 0 && l.listIndex() < list_->count()) {
      list_->selectionModel()->setCurrentIndex(list_->model()->index(l.listIndex(), 0),
                                               QItemSelectionModel::NoUpdate);
      if (l.listIndex() != shownIndex_) list_->scrollToItem(list_->item(l.listIndex()));
    }
    shownIndex_ = l.listIndex();
    if (l.topIndex != shownTop_ && l.topIndex >= 0 && l.topIndex < list_->count())
      list_->scrollToItem(list_->item(l.topIndex), QAbstractItemView::PositionAtTop);
    shownTop_ = l.topIndex;
  }

 private:
  QListWidget* list_ = nullptr;
  QObject* viewport_ = nullptr;
  int shownIndex_ = -2, shownTop_ = 0, shownRowHeight_ = 0;
  bool stale_ = false;  // hidden since its content last changed: filled when shown
};

class ComboBoxView : public ControlView {
 public:
  using ControlView::ControlView;
  QWidget* focusWidget() const override { return combo_; }

 protected:
  QWidget* createWidget(QWidget* parent) override {
    auto& cb = static_cast<forms::ComboBox&>(control());
    combo_ = new QComboBox(parent);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    if (cb.style != forms::ComboBox::DropDownList) {
      combo_->setEditable(true);
      // Typing, pasting and cutting go through the run time, which holds the text to the box's
      // maximum length: no menu and no drag and drop edit it behind the run time's back.
      combo_->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
      combo_->lineEdit()->setDragEnabled(false);
      combo_->lineEdit()->setAcceptDrops(false);
      combo_->setAcceptDrops(false);
      combo_->lineEdit()->installEventFilter(this);
      combo_->setCompleter(nullptr);
      keyMode = KeyMode::Text;
    } else {
      keyMode = KeyMode::Navigation;
    }
    forms::ComboBox* c = &cb;
    QObject::connect(combo_, &QComboBox::activated, this, [this, c](int i) {
      resyncLater();
      send([c, i] { rt().choose(*c, i); });
      sync(true);
    });
    return combo_;
  }
  void syncContent() override {
    auto& cb = static_cast<forms::ComboBox&>(control());
    const auto& items = cb.items();
    bool same = int(items.size()) == combo_->count();
    for (int i = 0; same && i < combo_->count(); ++i) same = combo_->itemText(i) == qs(items[size_t(i)].text);
    if (!same) {
      combo_->clear();
      for (const auto& it : items) combo_->addItem(qs(it.text));
    }
    combo_->setCurrentIndex(cb.listIndex() < combo_->count() ? cb.listIndex() : -1);
    if (QLineEdit* e = combo_->lineEdit()) {
      const QString text = qs(cb.text());
      if (e->text() != text) e->setText(text);
      if (cb.selLength > 0)
        e->setSelection(cb.selStart, cb.selLength);
      else
        e->setCursorPosition(cb.selStart);
    }
  }

 private:
  QComboBox* combo_ = nullptr;
};

class DriveListView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  QWidget* createWidget(QWidget* parent) override {
    combo_ = new QComboBox(parent);
    keyMode = KeyMode::None;
    auto* d = static_cast<forms::DriveList*>(&control());
    QObject::connect(combo_, &QComboBox::activated, this, [this, d](int i) {
      resyncLater();
      send([d, i] { rt().chooseDrive(*d, i); });
      sync(true);
    });
    return combo_;
  }
  void syncContent() override {
    auto& d = static_cast<forms::DriveList&>(control());
    combo_->clear();
    for (const auto& s : d.drives) combo_->addItem(qs(s));
    combo_->setCurrentIndex(combo_->findText(qs(d.drive())));
  }

 private:
  QComboBox* combo_ = nullptr;
};

// ---- scroll bar, calendar ----------------------------------------------------------------

class ScrollBarView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  QWidget* createWidget(QWidget* parent) override {
    bar_ = new QScrollBar(Qt::Horizontal, parent);
    keyMode = KeyMode::None;
    auto* s = static_cast<forms::HScrollBar*>(&control());
    QObject::connect(bar_, &QScrollBar::valueChanged, this, [this, s](int v) {
      if (filling) return;
      resyncLater();
      send([s, v] { rt().scroll(*s, v); });
      sync(true);
    });
    return bar_;
  }
  void syncContent() override {
    auto& s = static_cast<forms::HScrollBar&>(control());
    bar_->setRange(std::min(s.min, s.max), std::max(s.min, s.max));
    bar_->setInvertedAppearance(s.min > s.max);
    bar_->setSingleStep(s.smallChange);
    bar_->setPageStep(s.largeChange);
    bar_->setValue(s.value());
  }

 private:
  QScrollBar* bar_ = nullptr;
};

// The calendar is built when it is first shown: most windows keep theirs in a frame that opens
// on demand, and a calendar costs as much to build as a grid of thousands of rows.
class MonthViewView : public ControlView {
 public:
  using ControlView::ControlView;
  QWidget* focusWidget() const override { return cal_ ? static_cast<QWidget*>(cal_) : holder_; }

 protected:
  QWidget* createWidget(QWidget* parent) override {
    holder_ = new QWidget(parent);
    return holder_;
  }
  bool filterEvent(QObject* watched, QEvent* event) override {
    if (watched == holder_) {
      if (event->type() == QEvent::Show && !cal_) build();
      if (event->type() == QEvent::Resize && cal_) cal_->setGeometry(holder_->rect());
      return false;
    }
    // The calendar's own widgets (its days, its month and its year) hold the keyboard in its
    // stead: Tab there goes on in the window's order, as from the calendar; the rest is theirs.
    if (watched != cal_ && watched != widget())
      return event->type() == QEvent::KeyPress && routeTab(static_cast<QKeyEvent*>(event));
    return ControlView::filterEvent(watched, event);
  }
  void syncContent() override {
    if (!cal_) return;  // set as it is built
    auto& m = static_cast<forms::MonthView&>(control());
    fitDayNames();
    const base::Date d = m.value();
    const QDate q(d.year, d.month, d.day);
    if (q.isValid() && cal_->selectedDate() != q) cal_->setSelectedDate(q);
  }

  void build() {
    cal_ = new QCalendarWidget(holder_);
    cal_->setGridVisible(true);
    // French month and day names, weeks from Monday, whatever the machine's language.
    cal_->setLocale(QLocale(QLocale::French, QLocale::France));
    cal_->setFirstDayOfWeek(Qt::Monday);
    cal_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto* m = static_cast<forms::MonthView*>(&control());
    auto report = [this, m](QDate d) {
      if (filling) return;
      const base::Date date{d.year(), d.month(), d.day()};
      resyncLater();
      send([m, date] { rt().calendarClick(*m, date); });
      sync(true);
    };
    QObject::connect(cal_, &QCalendarWidget::clicked, this, report);
    QObject::connect(cal_, &QCalendarWidget::activated, this, report);
    cal_->setGeometry(holder_->rect());
    cal_->show();
    watch(cal_);
    for (QWidget* inner : cal_->findChildren<QWidget*>())
      if (inner->focusPolicy() != Qt::NoFocus) watch(inner);
    // The calendar takes the focus the control gives; the holder none.
    cal_->setFocusPolicy(holder_->focusPolicy());
    holder_->setFocusPolicy(Qt::NoFocus);
    const bool was = filling;
    filling = true;
    syncContent();
    filling = was;
  }

  // Day names whole in their columns: the short names ("lun.") when they fit, else the
  // initials.
  void fitDayNames() {
    const QFontMetrics fm(cal_->font());
    int widest = 0;
    for (int d = 1; d <= 7; ++d)
      widest = std::max(widest, fm.horizontalAdvance(cal_->locale().dayName(d, QLocale::ShortFormat)));
    // A column less the cell's text margins (and the frame's share).
    const int column = toPixels(control().width()) / 7 - 8;
    const auto format =
        widest <= column ? QCalendarWidget::ShortDayNames : QCalendarWidget::SingleLetterDayNames;
    if (cal_->horizontalHeaderFormat() != format) cal_->setHorizontalHeaderFormat(format);
  }

 private:
  QWidget* holder_ = nullptr;
  QCalendarWidget* cal_ = nullptr;
};

// ---- rich text ---------------------------------------------------------------------------

bool sameDoc(const forms::RichDoc& a, const forms::RichDoc& b) {
  if (a.text != b.text || a.runs.size() != b.runs.size()) return false;
  for (size_t i = 0; i < a.runs.size(); ++i)
    if (a.runs[i].start != b.runs[i].start || a.runs[i].length != b.runs[i].length ||
        !(a.runs[i].format == b.runs[i].format))
      return false;
  return true;
}

class RichTextView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  QWidget* createWidget(QWidget* parent) override {
    edit_ = new QTextEdit(parent);
    edit_->setAcceptRichText(false);
    // The editor types and edits by itself, but Tab and Shift+Tab move the focus through the
    // window's tab order (filterEvent): no tab character is typed into a note.
    edit_->setTabChangesFocus(true);
    auto* r = static_cast<forms::RichTextBox*>(&control());
    QObject::connect(edit_, &QTextEdit::textChanged, this, [this, r] {
      if (filling || !alive()) return;
      forms::RichDoc doc = richDocOf(*edit_->document(), r->doc());
      if (sameDoc(doc, r->doc())) return;
      // The caret where the editor has it after the edit, whatever order Qt reports them in.
      const QTextCursor cur = edit_->textCursor();
      const QString plain = edit_->document()->toPlainText();
      const int a = boxPos(plain, cur.selectionStart()), b = boxPos(plain, cur.selectionEnd());
      send([r, doc, a, b] {
        rt().editRich(*r, doc);
        // A box that kept less than the editor held (its maximum length) placed its own caret.
        if (r->text() != doc.text) return;
        rt().event([r, a, b] {
          r->selStart = a;
          r->selLength = b - a;
        });
      });
      // When the box refused the edit (locked, disabled), its own content comes back.
      QTimer::singleShot(0, this, [this] {
        if (alive()) sync(true);
      });
    });
    // The caret and the selection (a selection may change while the caret stays in place).
    auto reportSelection = [this, r] {
      if (filling || !alive()) return;
      const QTextCursor cur = edit_->textCursor();
      const QString plain = edit_->document()->toPlainText();
      const int a = boxPos(plain, cur.selectionStart());
      const int b = boxPos(plain, cur.selectionEnd());
      if (r->selStart == a && r->selLength == b - a) return;
      send([r, a, b] {
        rt().event([r, a, b] {
          r->selStart = a;
          r->selLength = b - a;
        });
      });
    };
    QObject::connect(edit_, &QTextEdit::cursorPositionChanged, this, reportSelection);
    QObject::connect(edit_, &QTextEdit::selectionChanged, this, reportSelection);
    // A click back at the caret makes the editor take the look of the text before it: the look
    // chosen for what is typed next comes back.
    QObject::connect(edit_, &QTextEdit::currentCharFormatChanged, this, [this, r] {
      if (filling || !alive()) return;
      const QTextCursor cur = edit_->textCursor();
      if (cur.hasSelection() || boxPos(edit_->document()->toPlainText(), cur.position()) != r->selStart)
        return;
      showTypingFormat();
    });
    return edit_;
  }
  bool filterEvent(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && routeTab(static_cast<QKeyEvent*>(event))) return true;
    return ControlView::filterEvent(watched, event);
  }
  void syncContent() override {
    auto& r = static_cast<forms::RichTextBox&>(control());
    edit_->setReadOnly(r.locked);
    const forms::RichDoc shown = richDocOf(*edit_->document(), r.doc());
    const QFont font = richTextFont(r.doc(), edit_->font());
    if (!sameDoc(shown, r.doc()) || edit_->document()->defaultFont() != font)
      fillTextDocument(*edit_->document(), r.doc(), font);
    // The box's selection (or caret) and the format of what is typed next, as the run time has
    // them: the formatting buttons act on what the person sees selected.
    const QString plain = edit_->document()->toPlainText();
    const int a = editorPos(plain, r.selStart);
    const int b = editorPos(plain, r.selStart + r.selLength);
    QTextCursor cur = edit_->textCursor();
    if (cur.anchor() != a || cur.position() != b) {
      cur.setPosition(a);
      cur.setPosition(b, QTextCursor::KeepAnchor);
      edit_->setTextCursor(cur);
    }
    showTypingFormat();
  }
  // The format of what is typed next at the caret, as the box has it.
  void showTypingFormat() {
    auto& r = static_cast<forms::RichTextBox&>(control());
    if (r.selLength != 0 || edit_->textCursor().hasSelection()) return;
    const forms::CharFormat f = r.selFormat();
    QTextCharFormat cf = edit_->currentCharFormat();
    cf.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    cf.setFontItalic(f.italic);
    cf.setFontUnderline(f.underline);
    cf.setForeground(toQColor(f.color));
    if (cf != edit_->currentCharFormat()) edit_->setCurrentCharFormat(cf);
  }

  // Positions in the box count characters (code points) and a paragraph break as two (CR LF);
  // the editor counts UTF-16 units and a break as one.
  static int boxPos(const QString& plain, int editor) {
    int pos = 0;
    for (int i = 0; i < editor && i < plain.size(); ++i) {
      if (plain[i].isLowSurrogate()) continue;
      pos += plain[i] == QChar::ParagraphSeparator || plain[i] == '\n' ? 2 : 1;
    }
    return pos;
  }
  static int editorPos(const QString& plain, int box) {
    int i = 0, pos = 0;
    while (i < plain.size() && pos < box) {
      pos += plain[i] == QChar::ParagraphSeparator || plain[i] == '\n' ? 2 : 1;
      i += plain[i].isHighSurrogate() && i + 1 < plain.size() ? 2 : 1;
    }
    return i;
  }

 private:
  QTextEdit* edit_ = nullptr;
};

// ---- chart -------------------------------------------------------------------------------

struct ChartSnapshot {
  int kind = -1;
  std::string title, xTitle, yTitle;
  std::vector<std::string> labels;
  std::vector<std::pair<std::string, std::vector<double>>> series;
  std::vector<std::vector<bool>> missing;  // per series, the points left out
  bool showLegend = true;
  static ChartSnapshot of(const forms::Chart& c) {
    ChartSnapshot s;
    s.kind = c.kind, s.title = c.title, s.xTitle = c.xTitle, s.yTitle = c.yTitle;
    s.labels = c.labels, s.showLegend = c.showLegend;
    for (const auto& se : c.series) s.series.emplace_back(se.legend, se.values);
    s.missing = c.missing;
    return s;
  }
  bool operator==(const ChartSnapshot&) const = default;
  static bool isMissing(const ChartSnapshot& s, size_t series, size_t point) {
    return series < s.missing.size() && point < s.missing[series].size() && s.missing[series][point];
  }
};

class ChartView : public ControlView {
 public:
  using ControlView::ControlView;
  bool changed() const override {
    return ControlView::changed() || !(ChartSnapshot::of(static_cast<forms::Chart&>(control())) == shown_);
  }

 protected:
  QWidget* createWidget(QWidget* parent) override {
    view_ = new QChartView(new QChart(), parent);
    view_->setRenderHint(QPainter::Antialiasing);
    return view_;
  }
  void syncContent() override {
    const ChartSnapshot s = ChartSnapshot::of(static_cast<forms::Chart&>(control()));
    if (s == shown_) return;
    shown_ = s;
    QChart* chart = view_->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* a : chart->axes()) {
      chart->removeAxis(a);
      delete a;
    }
    chart->setTitle(qs(s.title));
    chart->legend()->setVisible(s.showLegend);
    double lo = 0, hi = 0;
    size_t points = s.labels.size();
    for (size_t k = 0; k < s.series.size(); ++k) {
      const auto& values = s.series[k].second;
      points = std::max(points, values.size());
      for (size_t i = 0; i < values.size(); ++i)
        if (!ChartSnapshot::isMissing(s, k, i)) lo = std::min(lo, values[i]), hi = std::max(hi, values[i]);
    }
    QStringList cats;
    for (size_t i = 0; i < points; ++i)
      cats << (i < s.labels.size() ? qs(s.labels[i]) : QString::number(i + 1));
    auto* axisX = new QBarCategoryAxis();
    axisX->append(cats);
    axisX->setTitleText(qs(s.xTitle));
    // The numbers along the axes in the window's narrow font: two-figure control numbers keep
    // their figures (a wider font cuts them to "…" under a category as narrow as a lactation's).
    axisX->setLabelsFont(defaultFont());
    auto* axisY = new QValueAxis();
    axisY->setLabelsFont(defaultFont());
    // A little room above the highest value, so that its point is not cut by the top edge.
    const forms::ChartScale scale = forms::roundScale(lo, hi + (hi - lo) * 0.02);
    axisY->setRange(scale.min, scale.max);
    axisY->setTickCount(scale.steps() + 1);
    axisY->setLabelFormat(QString("%.%1f").arg(scale.decimals));
    axisY->setTitleText(qs(s.yTitle));
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    if (s.kind == forms::Chart::Bar) {
      auto* bars = new QBarSeries();
      for (const auto& [legend, values] : s.series) {
        auto* set = new QBarSet(qs(legend));
        for (double v : values) *set << v;
        bars->append(set);
      }
      chart->addSeries(bars);
      bars->attachAxis(axisX);
      bars->attachAxis(axisY);
    } else {
      // Category axes place point i at i (the categories' centres).
      for (size_t k = 0; k < s.series.size(); ++k) {
        const auto& [legend, values] = s.series[k];
        QXYSeries* xy = s.kind == forms::Chart::Points ? static_cast<QXYSeries*>(new QScatterSeries())
                                                       : new QLineSeries();
        xy->setName(qs(legend));
        for (size_t i = 0; i < values.size(); ++i)
          if (!ChartSnapshot::isMissing(s, k, i)) xy->append(double(i), values[i]);
        chart->addSeries(xy);
        // Once the theme gave it its colour: a series drawn later lies over the earlier ones,
        // so each earlier one is drawn a little wider and a line equal to another still shows
        // around it; the points stay small, so two series a few units apart stay apart.
        const double later = static_cast<double>(s.series.size() - 1 - k);
        if (auto* line = qobject_cast<QLineSeries*>(xy)) {
          QPen pen = line->pen();
          pen.setWidthF(2 + 2.5 * later);
          line->setPen(pen);
          line->setPointsVisible(true);  // a single control is a point, no line
          line->setMarkerSize(4 + 2 * later);
        } else if (auto* dots = qobject_cast<QScatterSeries*>(xy)) {
          dots->setMarkerSize(6 + 2 * later);
        }
        xy->attachAxis(axisX);
        xy->attachAxis(axisY);
      }
    }
  }

 private:
  QChartView* view_ = nullptr;
  ChartSnapshot shown_;
};

// ---- status bar, controls without a widget -----------------------------------------------

class StatusBarView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  bool mayWait() const override { return false; }  // the window's own bar, sized with it
  bool placesGeometry() const override { return false; }
  QWidget* createWidget(QWidget*) override {
    ownsWidget = false;
    return window().statusBar();
  }
  void applyColours() override {}
  void syncContent() override {
    auto& s = static_cast<forms::StatusBar&>(control());
    QStatusBar* bar = window().statusBar();
    std::vector<std::string> texts = s.panels;
    if (texts.empty()) texts.push_back(s.caption());
    while (panels_.size() > texts.size()) {
      bar->removeWidget(panels_.back());
      panels_.back()->deleteLater();
      panels_.pop_back();
    }
    while (panels_.size() < texts.size()) {
      auto* l = new QLabel(bar);
      l->setFrameShape(QFrame::Panel);
      l->setFrameShadow(QFrame::Sunken);
      bar->addWidget(l, panels_.empty() ? 1 : 0);
      panels_.push_back(l);
    }
    for (size_t i = 0; i < texts.size(); ++i) panels_[i]->setText(qs(texts[i]));
  }

 private:
  std::vector<QLabel*> panels_;
};

class InvisibleView : public ControlView {
 public:
  using ControlView::ControlView;

 protected:
  QWidget* createWidget(QWidget*) override { return nullptr; }
};

}  // namespace

// ---- grid (declared here, it is the largest) ---------------------------------------------

namespace {

// A table whose scrolled rows leave a band at the top for a second view that shows the fixed
// rows. The table lays out its viewport again on many occasions (model resets, resizes, column
// changes) and then forgets any margin: the band is restored each time.
//
// Its cells look the same in an active window as in an inactive one, and with the focus as
// without it, but for the focus frame of the current cell: the window's activation and the focus
// coming or going repaint that cell only, where Qt's table paints all its cells again (a window
// that opens is painted, then activated by the window manager and given the focus).
class GridTable : public QTableView {
 public:
  using QTableView::QTableView;
  void setBand(QWidget* band, int height) {
    // Laid out again for nothing, the viewport would move off its place and back, and the
    // table's scroll bars be painted again.
    if (band == band_ && height == bandHeight_) return;
    band_ = band;
    bandHeight_ = height;
    updateGeometries();
  }

 protected:
  void updateGeometries() override {
    QTableView::updateGeometries();
    setViewportMargins(0, bandHeight_, 0, 0);
    if (!band_) return;
    const QRect vp = viewport()->geometry();
    band_->setGeometry(vp.x(), vp.y() - bandHeight_, vp.width(), bandHeight_);
    band_->setVisible(bandHeight_ > 0);
    if (bandHeight_ > 0) band_->raise();
  }
  // Cells painted the quick way leave the table no pen for its lines (GridCellPainter::setWay):
  // they are filled here, on the pixels the table's pen gives them, a row's along its last pixel
  // row and a column's along its last pixel column, as far as the cells go; the table's pen sets
  // a line's pixels one by one, a fill a row of pixels at once.
  void paintEvent(QPaintEvent* event) override {
    QTableView::paintEvent(event);
    if (!showGrid() || gridStyle() != Qt::NoPen) return;
    const QHeaderView* across = horizontalHeader();
    const QHeaderView* down = verticalHeader();
    if (across->count() == 0 || down->count() == 0) return;
    const int right = across->length() - across->offset() - 1;
    const int bottom = down->length() - down->offset() - 1;
    const QRect seen = event->rect() & QRect(0, 0, right + 1, bottom + 1);
    if (seen.isEmpty()) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor colour = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    QPainter painter(viewport());
    const auto sections = [](const QHeaderView* header, int from, int to, auto each) {
      int first = header->visualIndexAt(from), last = header->visualIndexAt(to);
      if (first < 0) first = 0;
      if (last < 0) last = header->count() - 1;
      for (int v = first; v <= last; ++v)
        if (const int logical = header->logicalIndex(v); !header->isSectionHidden(logical)) each(logical);
    };
    sections(down, seen.top(), seen.bottom(), [&](int row) {
      painter.fillRect(QRect(0, rowViewportPosition(row) + rowHeight(row) - 1, right + 1, 1), colour);
    });
    sections(across, seen.left(), seen.right(), [&](int column) {
      painter.fillRect(QRect(columnViewportPosition(column) + columnWidth(column) - 1, 0, 1, bottom + 1),
                       colour);
    });
  }
  bool viewportEvent(QEvent* event) override {
    // The item view's own handling of these repaints the whole viewport, and does nothing else:
    // passed over on purpose.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
      return QAbstractScrollArea::viewportEvent(event);  // NOLINT(bugprone-parent-virtual-call)
    return QTableView::viewportEvent(event);
  }
  // What the item view does when the focus comes (a current cell when it has none, unless the
  // mouse brought the focus; cells are never edited in place) and goes, less the repaint of the
  // whole table: the current cell and the frame (ringed with the focus) only.
  void focusInEvent(QFocusEvent* event) override {
    if (!currentIndex().isValid() && event->reason() != Qt::MouseFocusReason) {
      const QModelIndex first = moveCursor(MoveNext, Qt::NoModifier);
      if (first.isValid()) selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    }
    setAttribute(Qt::WA_InputMethodEnabled, false);
    updateFocusShown();
  }
  void focusOutEvent(QFocusEvent*) override { updateFocusShown(); }

 private:
  void updateFocusShown() {
    if (currentIndex().isValid()) viewport()->update(visualRect(currentIndex()));
    update(QRegion(rect()) - QRegion(contentsRect()));
  }
  QWidget* band_ = nullptr;
  int bandHeight_ = 0;
};

class GridView : public ControlView {
 public:
  using ControlView::ControlView;
  bool changed() const override { return ControlView::changed() || grid().contentVersion() != drawnContent_; }

 protected:
  forms::FlexGrid& grid() const { return static_cast<forms::FlexGrid&>(control()); }

  QWidget* createWidget(QWidget* parent) override {
    keyMode = KeyMode::Navigation;
    // A grid the user never scrolls, without fixed rows to hold above the others, is drawn by a
    // plain widget: a table's header views, selection models and scroll bars would cost its
    // window more to open than all its cells. Chosen once: should the grid later get fixed rows
    // or scroll bars, the surface goes on drawing it, its fixed rows as its first rows.
    if (!grid().scrollBars && grid().fixedRows == 0) {
      surface_ = new GridSurface(new GridModel(&grid()), parent);
      model_ = surface_->model();
      return surface_;
    }
    table_ = new GridTable(parent);
    // The headers hidden and the rows' height set before the model comes: shown, each header would
    // measure its sections' texts, and a new height would resize every row one by one.
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setMinimumSectionSize(1);
    table_->verticalHeader()->setDefaultSectionSize(defaultRowPixels());
    model_ = new GridModel(&grid(), table_);
    table_->setModel(model_);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    // A cell too narrow for its text shows it cut at the cell's edge, without "…".
    table_->setTextElideMode(Qt::ElideNone);
    table_->setItemDelegate(new GridCellPainter(table_));
    // The current cell the run time sets does not scroll the table (its TopRow does); arrow
    // and page keys make the table follow it (followCurrent_).
    table_->setAutoScroll(false);
    table_->setContextMenuPolicy(Qt::NoContextMenu);
    table_->horizontalHeader()->setMinimumSectionSize(1);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->viewport()->installEventFilter(this);
    tableViewport_ = table_->viewport();
    table_->installEventFilter(this);  // resizes move the overlay
    return table_;
  }

  // The fixed rows stay in view: drawn by a band of the same grid, limited to them, that lies
  // over the top of the table and scrolls sideways with it. Built when the grid first has fixed
  // rows, which most grids never do.
  void makeFrozen() {
    frozenModel_ = new GridModel(&grid(), nullptr, 0);
    frozen_ = new GridSurface(frozenModel_, table_);
    frozen_->makeBand();
    frozen_->installEventFilter(this);
    frozen_->hide();
    QObject::connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, frozen_,
                     [this] { frozen_->scrollSidewaysTo(table_->horizontalHeader()->offset()); });
    if (coloured_) colourWidget(frozen_);
  }

  using Cell = GridSurface::Cell;
  // The cell under a point given in global coordinates (the overlay first).
  Cell cellAt(const QPointF& global) const {
    const auto cell = [](const QModelIndex& i) { return i.isValid() ? Cell{i.row(), i.column()} : Cell{}; };
    if (surface_) return surface_->cellAt(surface_->mapFromGlobal(global.toPoint()));
    if (frozen_ && frozen_->isVisible()) {
      const QPoint p = frozen_->mapFromGlobal(global.toPoint());
      if (frozen_->rect().contains(p)) return frozen_->cellAt(p);
    }
    return cell(table_->indexAt(table_->viewport()->mapFromGlobal(global.toPoint())));
  }
  // Whether a mouse event falls to the grid's cells (a press on the surface's frame does not,
  // as one on a table's frame).
  bool onCells(QObject* watched, QEvent* event) const {
    if (watched == tableViewport_ || (frozen_ && watched == frozen_)) return watched != nullptr;
    if (watched != surface_ || !surface_) return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
      return true;
    return surface_->contentsRect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
  }

  int defaultRowPixels() const { return std::max(1, toPixels(grid().defaultRowHeight)); }
  // The fixed rows' heights in pixels (0 for hidden ones).
  int rowPixels(int r) const {
    const int rh = grid().rowHeight(r);
    return rh < 0 ? defaultRowPixels() : toPixels(rh);
  }
  // A column's width in pixels (0 for a hidden one).
  int colPixels(int c) const {
    const int w = grid().colWidth(c);
    return w == 0 ? 0 : std::max(1, toPixels(w < 0 ? grid().defaultColWidth : w));
  }

  void placeFrozen() {
    if (!frozen_) return;
    auto& g = grid();
    const int fixed = std::min(g.fixedRows, g.rows());
    int h = 0;
    for (int r = 0; r < fixed; ++r) h += rowPixels(r);
    // The fixed rows take at most half the grid, so some scrolled rows stay in view.
    h = std::min(h, std::max(0, toPixels(g.height()) / 2));
    if (frozen_->font() != table_->font()) frozen_->setFont(table_->font());
    table_->setBand(frozen_, fixed > 0 ? h : 0);
    frozen_->scrollSidewaysTo(table_->horizontalHeader()->offset());
  }

  // The grid's colours through the palette and, for its lines, the grid style's hint: a style
  // sheet would cost every grid a parse when its window opens and every cell a rule lookup when
  // drawn. The scroll bars keep the desktop's look.
  void applyColours() override {
    auto& g = grid();
    const QColor lines = toQColor(g.gridColor), back = toQColor(g.backColorBkg),
                 fore = toQColor(g.foreColor());
    if (coloured_ && lines == shownLines_ && back == shownBack_ && fore == shownFore_) return;
    coloured_ = true;
    shownLines_ = lines, shownBack_ = back, shownFore_ = fore;
    if (surface_) {
      colourWidget(surface_);
      surface_->update();
      return;
    }
    colour(table_);
    if (frozen_) {
      colourWidget(frozen_);
      frozen_->update();
    }
  }

  // The grid style, the line colour and the palette of the widget that draws the grid.
  void colourWidget(QWidget* w) const {
    if (w->style() != gridStyle()) w->setStyle(gridStyle());
    w->setProperty(kGridLineColour, shownLines_);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, shownBack_);
    p.setColor(QPalette::Window, shownBack_);
    p.setColor(QPalette::Text, shownFore_);
    w->setPalette(p);
  }

  void colour(GridTable* t) const {
    colourWidget(t);
    for (QScrollBar* bar : {t->horizontalScrollBar(), t->verticalScrollBar()}) {
      QPalette own = bar->palette();
      own.setColor(QPalette::Window, QApplication::palette(bar).color(QPalette::Window));
      bar->setPalette(own);
    }
    t->viewport()->update();
  }

  bool filterEvent(QObject* watched, QEvent* event) override {
    if (table_ && watched == table_ && event->type() == QEvent::Resize) {
      QTimer::singleShot(0, this, [this] {
        if (alive()) placeFrozen();
      });
      return false;
    }
    if (event->type() == QEvent::KeyPress) {
      // Arrow and page keys move the current cell: the grid follows it.
      followCurrent_ = true;
      const bool used = ControlView::filterEvent(watched, event);
      followCurrent_ = false;
      return used;
    }
    if (!onCells(watched, event)) return ControlView::filterEvent(watched, event);
    forms::FlexGrid* g = &grid();
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        const Cell cell = cellAt(m->globalPosition());
        if (!cell.valid()) return true;
        const int r = cell.row, c = cell.col;
        if (m->button() == Qt::RightButton) {
          send([g, r, c] { rt().gridMouseDown(*g, r, c, forms::RightButton); });
        } else if (m->button() == Qt::LeftButton) {
          pressRow_ = r, pressCol_ = c, lastRow_ = r;
          afterDouble_ = false;
        }
        return true;
      }
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        const Cell cell = cellAt(m->globalPosition());
        if (pressRow_ >= 0 && cell.valid()) lastRow_ = cell.row;
        return true;
      }
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::LeftButton || pressRow_ < 0) return true;
        const Cell cell = cellAt(m->globalPosition());
        if (cell.valid()) lastRow_ = cell.row;
        const int r1 = pressRow_, r2 = lastRow_, c = pressCol_;
        pressRow_ = -1;
        if (afterDouble_) {
          afterDouble_ = false;
          return true;
        }
        if (r2 != r1)
          send([g, r1, r2, c] { rt().gridSelect(*g, r1, r2, c); });
        else
          send([g, r1, c] { rt().gridClick(*g, r1, c); });
        return true;
      }
      case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(event);
        const Cell cell = cellAt(m->globalPosition());
        if (m->button() == Qt::LeftButton && cell.valid()) {
          const int r = cell.row, c = cell.col;
          afterDouble_ = true;
          pressRow_ = r, pressCol_ = c, lastRow_ = r;
          send([g, r, c] { rt().gridDblClick(*g, r, c); });
        }
        return true;
      }
      default: return ControlView::filterEvent(watched, event);
    }
  }

  void syncContent() override {
    auto& g = grid();
    if (g.contentVersion() != drawnContent_ || model_->rowCount() != g.rows() ||
        model_->columnCount() != g.cols()) {
      drawnContent_ = g.contentVersion();
      model_->refill();
    }
    if (surface_) {
      syncSurface();
      return;
    }
    if (!frozen_ && std::min(g.fixedRows, g.rows()) > 0) makeFrozen();
    if (frozen_) {
      frozenModel_->setRowLimit(std::min(g.fixedRows, g.rows()));
      frozenModel_->refill();
    }
    applySizes();
    if (g.topRow() != shownTop_) {
      // The first scrollable row set by code.
      shownTop_ = g.topRow();
      if (g.topRow() > g.fixedRows && g.topRow() < g.rows())
        table_->scrollTo(model_->index(g.topRow(), std::max(0, table_->columnAt(0))),
                         QAbstractItemView::PositionAtTop);
      else
        table_->verticalScrollBar()->setValue(0);
    }
    if (g.row() >= 0 && g.row() < g.rows() && g.col() >= 0 && g.col() < g.cols()) {
      const QModelIndex current = model_->index(g.row(), g.col());
      table_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
      if (followCurrent_ && g.row() >= g.fixedRows) table_->scrollTo(current);
    }
    followCurrent_ = false;
    table_->setHorizontalScrollBarPolicy(g.scrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(g.scrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    table_->viewport()->update();
    if (frozen_) frozen_->update();
    placeFrozen();
  }

  // What the table does below, on the surface: its sizes, the row code brings to the top, the
  // current cell (followed after a key).
  void syncSurface() {
    auto& g = grid();
    std::vector<int> columns(static_cast<std::size_t>(std::max(0, g.cols())));
    std::vector<int> rows(static_cast<std::size_t>(std::max(0, g.rows())));
    for (std::size_t c = 0; c < columns.size(); ++c) columns[c] = colPixels(static_cast<int>(c));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const int rh = g.rowHeight(static_cast<int>(r));
      rows[r] = rh < 0 || rh == g.defaultRowHeight ? defaultRowPixels() : toPixels(rh);
    }
    surface_->setSizes(std::move(columns), std::move(rows));
    if (g.topRow() != shownTop_) {
      shownTop_ = g.topRow();
      surface_->showAtTop(g.topRow() > g.fixedRows && g.topRow() < g.rows() ? g.topRow() : 0);
    }
    if (g.row() >= 0 && g.row() < g.rows() && g.col() >= 0 && g.col() < g.cols()) {
      surface_->setCurrent(g.row(), g.col());
      if (followCurrent_ && g.row() >= g.fixedRows) surface_->showCell(g.row(), g.col());
    }
    followCurrent_ = false;
    surface_->update();
  }

  // Column widths (0 hides) and row heights. Only rows whose height differs from the default
  // are touched, so a long grid costs one pass over its heights.
  void applySizes() {
    auto& g = grid();
    QHeaderView* v = table_->verticalHeader();
    for (int c = 0; c < g.cols(); ++c) {
      const int px = colPixels(c);
      const bool hide = px == 0;
      if (table_->isColumnHidden(c) != hide) table_->setColumnHidden(c, hide);
      if (!hide && table_->horizontalHeader()->sectionSize(c) != px)
        table_->horizontalHeader()->resizeSection(c, px);
    }
    const int defPx = defaultRowPixels();
    if (v->defaultSectionSize() != defPx) v->setDefaultSectionSize(defPx);
    // Fixed rows are drawn by the overlay; the table keeps the others.
    const int fixed = std::min(g.fixedRows, g.rows());
    std::vector<int> custom;
    for (int r = 0; r < g.rows(); ++r) {
      const int rh = g.rowHeight(r);
      if (r < fixed || (rh >= 0 && rh != g.defaultRowHeight)) custom.push_back(r);
    }
    // Rows custom before and ordinary now are shown at the default height again, after a reset
    // too: the table keeps a hidden row hidden when its model is reset.
    for (int r : customRows_)
      if (r < g.rows() && !std::binary_search(custom.begin(), custom.end(), r)) {
        table_->setRowHidden(r, false);
        v->resizeSection(r, defPx);
      }
    for (int r : custom) {
      const int px = rowPixels(r);
      table_->setRowHidden(r, px == 0 || r < fixed);
      if (px > 0) v->resizeSection(r, px);
    }
    customRows_ = std::move(custom);
    if (!frozen_) return;
    std::vector<int> columns(static_cast<std::size_t>(std::max(0, g.cols())));
    std::vector<int> rows(static_cast<std::size_t>(frozenModel_->rowCount()));
    for (std::size_t c = 0; c < columns.size(); ++c) columns[c] = colPixels(static_cast<int>(c));
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = rowPixels(static_cast<int>(r));
    frozen_->setSizes(std::move(columns), std::move(rows));
  }

 private:
  GridSurface* surface_ = nullptr;  // or the table and its overlay:
  GridTable* table_ = nullptr;
  GridModel* model_ = nullptr;
  GridSurface* frozen_ = nullptr;  // the fixed rows' band
  GridModel* frozenModel_ = nullptr;
  QObject* tableViewport_ = nullptr;
  std::uint64_t drawnContent_ = 0;
  std::vector<int> customRows_;
  bool coloured_ = false;
  QColor shownLines_, shownBack_, shownFore_;
  int shownTop_ = -1;
  int pressRow_ = -1, pressCol_ = -1, lastRow_ = -1;
  bool afterDouble_ = false;
  bool followCurrent_ = false;
};

}  // namespace

ControlView* makeView(FormWindow& window, forms::Control& c) {
  using T = forms::ControlType;
  ControlView* v = nullptr;
  switch (c.type()) {
    case T::Label: v = new LabelView(window, c); break;
    case T::TextBox:
    case T::MaskEdBox: v = new TextBoxView(window, c); break;
    case T::ListBox: v = new ListBoxView(window, c); break;
    case T::ComboBox: v = new ComboBoxView(window, c); break;
    case T::CheckBox: v = new CheckBoxView(window, c); break;
    case T::OptionButton: v = new OptionButtonView(window, c); break;
    case T::CommandButton: v = new CommandButtonView(window, c); break;
    case T::Frame: v = new FrameView(window, c); break;
    case T::Picture: v = new PictureView(window, c); break;
    case T::HScrollBar: v = new ScrollBarView(window, c); break;
    case T::DriveList: v = new DriveListView(window, c); break;
    case T::FlexGrid: v = new GridView(window, c); break;
    case T::MonthView: v = new MonthViewView(window, c); break;
    case T::RichTextBox: v = new RichTextView(window, c); break;
    case T::Chart: v = new ChartView(window, c); break;
    case T::StatusBar: v = new StatusBarView(window, c); break;
    case T::Timer:
    case T::CommonDialog: v = new InvisibleView(window, c); break;
  }
  v->waiting_ = v->mayWait() && v->outOfSight();
  if (!v->waiting_) v->draw();
  return v;
}

}  // namespace shell
