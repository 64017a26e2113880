#include "shell/shell.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStyle>
#include <QLabel>
#include <QPrinterInfo>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <iostream>

#if defined(TELMARO_SHELL_XCB)
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <QGuiApplication>
#endif
#include <QAbstractNativeEventFilter>
#include <QInputEvent>

#include "base/mapped_blocks.h"
#include "shell/control_view.h"
#include "shell/form_window.h"
#include "shell/print_job.h"
#include "shell/qt_bridge.h"

namespace shell {

using forms::rt;

namespace {

// The window manager writes a box's title in bold in its title bar, beside the window's icon
// and buttons; a box narrower than its title shows it cut ("Suppression d…nimal identifié").
// The box is made as wide as its title in the bold application font (no smaller than a title
// bar's), with room for the icon and three buttons, each about as wide as the bar is high.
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

// A message box whose text is drawn whole at any scale of the desktop, with its title bar on the
// screen.
//
// The box fixes its own size to what its layout needs; on a desktop scaled by a fraction (150 %)
// its window may come out a pixel short of that size, and the label, squeezed by that pixel, no
// longer draws the foot of its last line (the underscore of "Aide_générale.pdf", the tails of g
// and p). Two pixels more than the box asks for leave its text the room the text takes.
//
// Left to itself, the box is centred by the window manager over the window it speaks for, wherever
// that falls: a box higher than a small window at the top of the screen opened with its title bar
// above the screen. It is placed here, its frame centred over that window's and moved as little as
// needed to lie whole in the screen's work area. While it opens, the window manager may still put
// it elsewhere (a busy one sometimes frames it where its window was first made, in the screen's
// top left corner, its title bar above the screen): each time the box is seen framed away from its
// place in that while, it is moved back to it. Its place follows where the program last learnt its
// window stands: a window just shown again may be believed for a moment at the screen's corner,
// until the window manager's word on its frame comes in.
class WholeTextBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

  // The box's plain text, each path in it kept whole on its line. A file's or a folder's path is
  // one word, as a desktop shows it: the lines break between words, never at a '/' or a '-' of a
  // path (a word joiner after each, invisible, and left out of the text copied from the box). The
  // box is widened for its longest path, up to the widest box the screen allows; a path longer
  // than that is broken after its '/' where the line ends, never cut.
  void setWholeText(const QString& text) {
    text_ = text;
    shape(false);
    widestPath_ = 0;
    const QFontMetrics metrics(font());
    for (const QString& p : paths_) widestPath_ = std::max(widestPath_, metrics.horizontalAdvance(p) + 2);
    // A path that no box on this screen has room for breaks after its '/' from the start: the box
    // is laid out wrapped before it opens (widenForPaths makes sure once it has its size).
    if (const QScreen* s = screen(); s && widestPath_ > widestBoxOn(*s) - Beside) shape(true);
  }

 protected:
  bool event(QEvent* e) override {
    const bool done = QMessageBox::event(e);
    if (e->type() == QEvent::LayoutRequest) keepRoom();
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::WindowActivate)
      keepPlace();
    return done;
  }
  void showEvent(QShowEvent* e) override {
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

 private:
  static constexpr QChar WordJoiner = QChar(0x2060), BreakHere = QChar(0x200B);
  // About what a box gives beside its text (its icon and margins).
  static constexpr int Beside = 100;
  // The toolkit's widest box: a small screen's width less room for the window manager's frame,
  // else the screen less 480 pixels, at most 1000.
  static int widestBoxOn(const QScreen& s) {
    const int screenWidth = s.availableGeometry().width();
    return screenWidth <= 1024 ? screenWidth - 24 : std::min(screenWidth - 480, 1000);
  }
  QString text_;
  QStringList paths_;
  int widestPath_ = 0;  // the width of the text's longest path

  // Shows the text, its paths kept whole, or broken only after a '/' with `atSlashes`.
  void shape(bool atSlashes) {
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
        if (const QString copied = board->text(mode);
            copied.contains(WordJoiner) || copied.contains(BreakHere))
          board->setText(QString(copied).remove(WordJoiner).remove(BreakHere), mode);
      };
      QObject::connect(board, &QClipboard::dataChanged, this, [plain] { plain(QClipboard::Clipboard); });
      QObject::connect(board, &QClipboard::selectionChanged, this, [plain] { plain(QClipboard::Selection); });
    }
  }
  bool cleaning_ = false;

  // Once the box has sized itself: a text it wraps is given the width of its longest path, the
  // box widened for it up to the toolkit's widest box (all of a small screen, else the screen less
  // 480 pixels, at most 1000).
  void widenForPaths() {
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
  // A word of the text: a path (one beginning with '/' or '~/', after an opening bracket or
  // quote) is added to `paths` and comes back with a word joiner after each '/' and '-' (after a
  // '/', a place to break instead with `atSlashes`).
  static QString keptWhole(const QString& word, QStringList& paths, bool atSlashes) {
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
  static constexpr int Spare = 2;
  // How long the box opens, from the moment the window manager first framed it (late on a busy
  // machine): after that, where it stands is the person's choice.
  static constexpr int OpeningMs = 1500, LookMs = 100, AskAgainMs = 300;
  QSize grown_;
  QElapsedTimer framed_;
  int askedAgain_ = 0;  // the times its place was asked for again

  // After each sizing of the box by itself (a fixed size other than the one given here).
  void keepRoom() {
    const QSize fixed = minimumSize();
    if (fixed != maximumSize() || fixed.isEmpty() || fixed == grown_) return;
    grown_ = fixed + QSize(Spare, Spare);
    setFixedSize(grown_);
  }
  QRect workArea() const {
    const QScreen* s = screen();
    if (!s) return {};
    QRect area = s->availableGeometry();
    // On a desktop scaled by a fraction, a frame's last pixel may reach a screen pixel past the
    // area's edge: the box is kept that pixel inside.
    if (s->devicePixelRatio() != std::floor(s->devicePixelRatio())) area.adjust(0, 0, -1, -1);
    return area;
  }
  // The place of a frame of that size: centred over the frame of the window the box speaks for
  // (over the work area without one), moved as little as needed to lie whole in the work area.
  QRect placeOf(const QSize& outer, const QRect& area) const {
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QPoint centre = over && over->isVisible() ? over->frameGeometry().center() : area.center();
    return inside(QRect(centre - QPoint(outer.width() / 2, outer.height() / 2), outer), area);
  }
  void place() {
    framed_.invalidate();
    askedAgain_ = 0;
    const QRect area = workArea();
    if (area.isEmpty()) return;
    const QMargins fr = frameOf(*this);
    const QRect frame = placeOf(size().grownBy(fr), area);
    setGeometry(QRect(frame.topLeft() + QPoint(fr.left(), fr.top()), size()));
  }
  void keepPlace() {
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
};

}  // namespace

// The presses of a person, for the shell to tell a person's choice of a window from the window
// manager's. Every press that reaches a window of the program, before it does anything there.
// On an X server, while a window the program asked for is at stake (Shell::windowAtStake), every
// press the server takes too (its "raw" key and button presses, given to the program whichever
// window they go to, the window manager's included): one that no window of the program receives
// was taken by the window manager. The rest of the time the server is asked for nothing: the
// keys typed in other programs are none of this one's business.
class Shell::PressWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit PressWatch(Shell& shell) : shell_(shell) {
    qApp->installEventFilter(this);
#if defined(TELMARO_SHELL_XCB)
    // Asked for nothing yet: the X server is only asked whether it would give the presses.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
      if (xcb_connection_t* c = x11->connection(); c && selectRawPresses(c, false, true)) {
        connection_ = c;
        QCoreApplication::instance()->installNativeEventFilter(this);
        // Under XWayland the compositor keeps some presses to itself (Alt+Tab): not all are heard.
        shell_.rawPressesWatched_ = !onXWayland(c);
      }
#endif
  }
  ~PressWatch() override {
    listen(false);
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
  }

  // Asks the X server for the presses of the display, or no longer.
  void listen(bool on) {
#if defined(TELMARO_SHELL_XCB)
    if (connection_ && on != listening_ && selectRawPresses(connection_, on, false)) listening_ = on;
#else
    (void)on;
#endif
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::KeyPress)
      return false;
    // A press a widget leaves goes on to its parent: the same press, heard once (a window the
    // program asked for while the press was at work was asked for after it).
    const auto time = static_cast<std::uint32_t>(static_cast<QInputEvent*>(e)->timestamp());
    auto* widget = qobject_cast<QWidget*>(watched);
    const Press press{e, t, time, widget ? widget->window() : watched};
    if (press == current_) return false;
    current_ = press;
    if (!forgetting_) {
      forgetting_ = true;
      QTimer::singleShot(0, this, [this] {
        current_ = {};
        forgetting_ = false;
      });
    }
    shell_.pressedInProgram(watched, time);
    return false;
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
#if defined(TELMARO_SHELL_XCB)
    if (opcode_ == 0 || type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const RawEvent*>(message);
    if ((e->type & 0x7f) != XCB_GE_GENERIC || e->extension != opcode_) return false;
    if (e->kind != RawKeyPress && e->kind != RawButtonPress) return false;
    // The wheel's turns (buttons 4 to 7) reach a window as turns, not presses.
    if (e->kind == RawButtonPress && e->detail >= 4 && e->detail <= 7) return false;
    shell_.pressedOutside(e->time);
#else
    (void)type;
    (void)message;
#endif
    return false;
  }

 private:
  Shell& shell_;
  // The press at work now (until the event loop turns).
  struct Press {
    const QEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    std::uint32_t time = 0;
    const QObject* window = nullptr;
    bool operator==(const Press&) const = default;
  };
  Press current_;
  bool forgetting_ = false;
#if defined(TELMARO_SHELL_XCB)
  static constexpr std::uint16_t RawKeyPress = 13, RawButtonPress = 15;
  // The start of a raw event of the input extension, as the X server sends it.
  struct RawEvent {
    std::uint8_t type, extension;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint16_t kind, device;
    std::uint32_t time, detail;  // the server's clock; the key or the button
  };
  std::uint8_t opcode_ = 0;  // the X input extension's, once the server was found to give presses
  xcb_connection_t* connection_ = nullptr;
  bool listening_ = false;  // the X server is asked for the presses now

  // Asks the X server for the raw key and button presses of the master devices, on the root
  // window (the input extension's XISelectEvents; the program's toolkit speaks its version 2), or
  // for none of them (`on` false). `checked`: waits for the server's word (a server without the
  // extension's version 2 refuses the request); otherwise the request is only sent.
  bool selectRawPresses(xcb_connection_t* c, bool on, bool checked) {
    std::uint8_t opcode = opcode_;
    if (opcode == 0) {
      static const char name[] = "XInputExtension";
      xcb_query_extension_reply_t* ext =
          xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
      opcode = ext && ext->present ? ext->major_opcode : 0;
      std::free(ext);
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (opcode == 0 || !setup) return false;
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    struct {
      xcb_window_t window;
      std::uint16_t masks, pad;
      std::uint16_t device, words;
      std::uint32_t mask;
    } request{
        root, 1, 0, /*XIAllMasterDevices*/ 1, 1, on ? (1u << RawKeyPress) | (1u << RawButtonPress) : 0u};
    // The major opcode is given (no lookup by the extension's library), the minor one written
    // here; the library sets the length. Two vectors before the request are the library's own.
    xcb_protocol_request_t proto{};
    proto.count = 2;
    proto.ext = nullptr;
    proto.opcode = opcode;
    proto.isvoid = 1;
    std::uint8_t header[4] = {opcode, /*XISelectEvents*/ 46, 0, 0};
    iovec parts[4]{};
    parts[2].iov_base = header;
    parts[2].iov_len = sizeof header;
    parts[3].iov_base = &request;
    parts[3].iov_len = sizeof request;
    const xcb_void_cookie_t asked{xcb_send_request(c, checked ? XCB_REQUEST_CHECKED : 0, parts + 2, &proto)};
    if (!checked) {
      xcb_flush(c);
      return true;
    }
    if (xcb_generic_error_t* refused = xcb_request_check(c, asked)) {
      std::free(refused);
      return false;
    }
    opcode_ = opcode;
    return true;
  }
  // The X server is XWayland (it has its own extension), or a Wayland session is under way.
  static bool onXWayland(xcb_connection_t* c) {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return true;
    static const char name[] = "XWAYLAND";
    xcb_query_extension_reply_t* ext =
        xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
    const bool present = ext && ext->present;
    std::free(ext);
    return present;
  }
#endif
};

QString useDesktopSizedOffscreenScreen() {
  if (qgetenv("QT_QPA_PLATFORM") != "offscreen") return {};
  QString screen = QDir::temp().filePath(
      QString("telmaro-screen-%1.json").arg(QString::number(QCoreApplication::applicationPid())));
  QFile file(screen);
  if (file.open(QIODevice::WriteOnly))
    file.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1200,
                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  file.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).toLocal8Bit());
  return screen;
}

bool speakFrench() {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  bool loaded = false;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* catalogue : {"qtbase_fr", "qt_fr"}) {
    auto* t = new QTranslator(QCoreApplication::instance());
    if (t->load(QString::fromLatin1(catalogue), folder)) {
      QCoreApplication::installTranslator(t);
      loaded = true;
    } else {
      delete t;
    }
  }
  return loaded;
}

Shell::Shell(std::string mainForm) : mainForm_(std::move(mainForm)), memoryRest_(new QTimer) {
  onProgramEnded = [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); }); };
#if defined(__GLIBC__)
  // A window's blocks of megabytes (other than a register's blocks of slots, in mappings of their
  // own: base/mapped_blocks.h) are taken from the program's heap, not mapped apart: mapped apart,
  // a block went back to the system the moment its window closed, and the window opened again
  // paid for every page of it afresh. Nor is the heap's top given back as soon as it is free: all
  // of it goes back once the program rests.
  mallopt(M_MMAP_THRESHOLD, LargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, HeapTopKept);
#endif
  if (qobject_cast<QApplication*>(QCoreApplication::instance()))
    pressWatch_ = std::make_unique<PressWatch>(*this);
  stake_ = new QTimer;
  stake_->setSingleShot(true);
  stake_->setInterval(StakeMs);
  QObject::connect(stake_, &QTimer::timeout, stake_, [this] { stakeSettled(); });
  memoryRest_->setSingleShot(true);
  memoryRest_->setInterval(MemoryRestMs);
  QObject::connect(memoryRest_, &QTimer::timeout, memoryRest_, [this] {
    memoryFreed_ = false;
    giveMemoryBack();
  });
}

// The memory the closed windows freed goes back to the system: the heap's free pages, by its
// allocator, and the blocks of megabytes kept for the windows opened next.
void Shell::giveMemoryBack() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  base::giveBackKeptBlocks();
}

Shell::~Shell() {
  pressWatch_.reset();
  delete stake_;
  delete memoryRest_;
  for (auto& [t, q] : timers_) delete q;
  for (auto& [name, w] : windows_) delete w.data();
  for (const QPointer<FormWindow>& w : leaving_) delete w.data();
  if (&rt().frontend() == this) rt().setFrontend(nullptr);
}

void Shell::input(const std::function<void()>& action) {
  if (depth_ > 0 || syncing_) return;
  ++depth_;
  try {
    action();
  } catch (const std::exception& e) {
    std::cerr << "telmaro: " << e.what() << '\n';
  }
  --depth_;
  sync();
}

FormWindow* Shell::windowOf(const std::string& formName) const {
  auto it = windows_.find(formName);
  return it == windows_.end() ? nullptr : it->second.data();
}

FormWindow& Shell::windowFor(forms::Form& f) {
  auto it = windows_.find(f.name());
  if (it != windows_.end() && it->second && it->second->form() == &f) return *it->second;
  if (it != windows_.end() && it->second) {
    it->second->retire();
    it->second->deleteLater();
    leaving_.push_back(it->second);
  }
  // Other windows are owned by the main window, so they stay above it.
  QWidget* owner = nullptr;
  if (f.name() != mainForm_)
    if (FormWindow* main = windowOf(mainForm_); main && main->form()) owner = main;
  auto* w = new FormWindow(*this, f, owner);
  windows_[f.name()] = w;
  return *w;
}

void Shell::sync() {
  if (syncing_) return;
  syncing_ = true;
  std::erase_if(leaving_, [](const QPointer<FormWindow>& w) { return w.isNull(); });
  // Windows of forms that are gone.
  for (auto it = windows_.begin(); it != windows_.end();) {
    FormWindow* w = it->second.data();
    if (!w) {
      it = windows_.erase(it);
      continue;
    }
    if (w->form() && rt().find(it->first) != w->form()) w->retire();
    if (!w->form()) {
      w->hide();
      w->deleteLater();
      leaving_.push_back(w);
      it = windows_.erase(it);
      continue;
    }
    ++it;
  }
  const std::vector<forms::Form*> shown = rt().shownForms();
  // The main window first, so the others can be owned by it.
  std::vector<forms::Form*> order = shown;
  std::stable_partition(order.begin(), order.end(),
                        [this](forms::Form* f) { return f->name() == mainForm_; });
  for (forms::Form* f : order) {
    FormWindow& w = windowFor(*f);
    if (w.isVisible())
      w.sync();
    else
      w.open();
    hadWindows_ = true;
  }
  for (auto& [name, w] : windows_) {
    if (!w || !w->form()) continue;
    if (std::find(shown.begin(), shown.end(), w->form()) == shown.end()) {
      if (w->isVisible()) w->hide();
    }
  }
  syncFocus();
  syncTimers();
  syncing_ = false;
  // Every form unloaded without an End: the program is over all the same.
  if (hadWindows_ && !endReported_ && rt().loadedForms().empty()) {
    endReported_ = true;
    if (onProgramEnded) onProgramEnded();
  }
}

void Shell::syncFocus() {
  forms::Form* active = rt().activeForm();
  FormWindow* w = active ? windowOf(active->name()) : nullptr;
  if (!w || w->form() != active || !w->isVisible()) {
    lastActive_ = active;
    return;
  }
  if (active != lastActive_) {
    lastActive_ = active;
    lastFocus_ = nullptr;
    pressesOutside_.clear();  // presses before the program asked are no answer to it
    pressedSinceAsked_ = false;
    askedForWindow();
    w->activateForRuntime();
  }
  forms::Control* ac = active->activeControl();
  if (ac != lastFocus_) {
    lastFocus_ = ac;
    if (ControlView* v = w->viewOf(ac); v && v->focusWidget())
      v->focusWidget()->setFocus(Qt::OtherFocusReason);
  }
}

void Shell::syncTimers() {
  const std::vector<forms::Timer*> running = runTimers ? rt().runningTimers() : std::vector<forms::Timer*>{};
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (std::find(running.begin(), running.end(), it->first) == running.end()) {
      it->second->stop();
      it->second->deleteLater();
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  for (forms::Timer* t : running) {
    QTimer*& q = timers_[t];
    if (!q) {
      q = new QTimer();
      QObject::connect(q, &QTimer::timeout, q, [this, t] {
        if (depth_ > 0) return;
        const auto now = rt().runningTimers();
        if (std::find(now.begin(), now.end(), t) == now.end()) return;
        input([t] { rt().tick(*t); });
      });
    }
    if (q->interval() != t->interval) q->setInterval(t->interval);
    if (!q->isActive()) q->start();
  }
}

void Shell::windowActivated(FormWindow& w) {
  if (depth_ > 0 || syncing_ || !w.form()) return;
  forms::Form* f = w.form();
  if (rt().activeForm() == f || !f->visible()) return;
  lastActive_ = f;             // the user chose it: no need to raise it again
  pressedSinceAsked_ = false;  // the press that chose it is no answer to what comes after
  input([f] { rt().activate(*f); });
}

void Shell::desktopActivated(FormWindow& w) {
  forms::Form* f = w.form();
  if (!f || rt().activeForm() == f) return;
  forms::Form* asked = rt().activeForm();
  FormWindow* askedWindow = asked ? windowOf(asked->name()) : nullptr;
  const bool askedShown = askedWindow && askedWindow->form() == asked && askedWindow->isVisible();
  // Without the X server's presses, any press of the person's since the program asked: the person
  // is at the keyboard and the mouse, and may have pressed a title bar or Alt+Tab unheard. With
  // them, once the window asked for is no longer at stake, nothing is listened to and the
  // activation is the person's.
  const bool pressed = !pressesOutside_.empty() || (!rawPressesWatched_ && pressedSinceAsked_) ||
                       (rawPressesWatched_ && !atStake_);
  if (pressed || !askedShown) {
    pressesOutside_.clear();
    windowActivated(w);
  } else {
    QTimer::singleShot(0, &w, [this] { keepActiveWindow(); });
  }
}

void Shell::askedForWindow() {
  atStake_ = true;
  if (pressWatch_) pressWatch_->listen(true);
  stake_->start();
}

void Shell::stakeSettled() {
  atStake_ = false;
  if (pressWatch_) pressWatch_->listen(false);
  pressesOutside_.clear();
}

void Shell::pressedOutside(std::uint32_t time) {
  if (pressesOutside_.size() >= 16) pressesOutside_.erase(pressesOutside_.begin());
  pressesOutside_.push_back(time);
}

void Shell::pressedInProgram(QObject* target, std::uint32_t time) {
  std::erase(pressesOutside_, time);
  pressedSinceAsked_ = true;
  auto* widget = qobject_cast<QWidget*>(target);
  auto* w = widget ? dynamic_cast<FormWindow*>(widget->window()) : nullptr;
  if (!w || !w->form() || !w->isVisible() || rt().activeForm() == w->form()) return;
  windowActivated(*w);
}

void Shell::keepActiveWindow() {
  lastActive_ = nullptr;
  if (depth_ == 0 && !syncing_) syncFocus();
}

QWidget* Shell::activeWindowWidget() const {
  if (forms::Form* f = rt().activeForm())
    if (FormWindow* w = windowOf(f->name()); w && w->isVisible()) return w;
  return QApplication::activeWindow();
}

// ---- dialogs of the run time -------------------------------------------------------------

int Shell::messageBox(const forms::MessageBoxRequest& r) {
  namespace mb = forms::mb;
  // The screen shows what the handler did so far while the box waits.
  if (!syncing_) {
    const int saved = depth_;
    depth_ = 0;
    sync();
    depth_ = saved;
  }
  WholeTextBox box(activeWindowWidget());
  box.setWindowTitle(qs(r.title));
  QString text = qs(r.text);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  switch (r.icon) {
    case mb::Critical: box.setIcon(QMessageBox::Critical); break;
    case mb::Question: box.setIcon(QMessageBox::Question); break;
    case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case mb::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  box.setWholeText(text);
  std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
  switch (r.buttons) {
    case mb::OKCancel: buttons = {{QMessageBox::Ok, mb::OK}, {QMessageBox::Cancel, mb::Cancel}}; break;
    case mb::AbortRetryIgnore:
      buttons = {{QMessageBox::Abort, mb::Abort},
                 {QMessageBox::Retry, mb::Retry},
                 {QMessageBox::Ignore, mb::Ignore}};
      break;
    case mb::YesNoCancel:
      buttons = {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}, {QMessageBox::Cancel, mb::Cancel}};
      break;
    case mb::YesNo: buttons = {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}}; break;
    case mb::RetryCancel:
      buttons = {{QMessageBox::Retry, mb::Retry}, {QMessageBox::Cancel, mb::Cancel}};
      break;
    default: buttons = {{QMessageBox::Ok, mb::OK}}; break;
  }
  QMessageBox::StandardButtons set;
  for (const auto& [b, answer] : buttons) set |= b;
  box.setStandardButtons(set);
  const size_t def = size_t(std::clamp(r.defaultButton, 1, int(buttons.size())) - 1);
  box.setDefaultButton(buttons[def].first);
  for (const auto& [b, answer] : buttons)
    if (b == QMessageBox::Cancel) box.setEscapeButton(b);
  if (buttons.size() == 1) box.setEscapeButton(buttons[0].first);
  widenToTitle(box);

  ++depth_;  // the run time is inside a handler: no other input until the answer
  box.exec();
  --depth_;
  QAbstractButton* clicked = box.clickedButton();
  for (const auto& [b, answer] : buttons)
    if (clicked && box.button(b) == clicked) return answer;
  return r.defaultAnswer();
}

QPrinter& Shell::printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

bool Shell::printerDialog(int& copies) {
  QPrintDialog dlg(&printer(), activeWindowWidget());
  printer().setCopyCount(std::max(1, copies));
  ++depth_;
  const bool ok = dlg.exec() == QDialog::Accepted;
  --depth_;
  if (ok) {
    copies = printer().copyCount();
    printerChosen_ = true;
  }
  return ok;
}

void Shell::printToPdf(const QString& path) {
  printer().setOutputFormat(QPrinter::PdfFormat);
  printer().setOutputFileName(path);
  printerChosen_ = true;
}

void Shell::tell(const QString& text, bool failure) {
  WholeTextBox box(activeWindowWidget());
  box.setWindowTitle(QStringLiteral("Impression"));
  box.setIcon(failure ? QMessageBox::Critical : QMessageBox::Information);
  box.setWholeText(text);
  box.setStandardButtons(QMessageBox::Ok);
  widenToTitle(box);
  ++depth_;
  box.exec();
  --depth_;
}

void Shell::printJob(const forms::PrintJob& job) {
  if (job.pages.empty()) return;
  const bool printerHere = printerChosen_ || !QPrinterInfo::defaultPrinter().isNull();
  if (!printerHere ||
      (printer().outputFormat() == QPrinter::PdfFormat && printer().outputFileName().isEmpty())) {
    // No printer: the job becomes a PDF file in the documents folder, and the person is told
    // where it went.
    QString folder = pdfFolder;
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    QDir().mkpath(folder);
    const QString name = QString("telmaro-%1-%2.pdf")
                             .arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"))
                             .arg(++pdfCount_);
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(name));
    lastPdf = path;
    if (printJobToPdf(job, path))
      tell(QStringLiteral("Aucune imprimante n'est installée : le document a été enregistré "
                          "au format PDF dans le fichier\n%1")
               .arg(path),
           false);
    else
      tell(QStringLiteral("L'impression a échoué : le fichier PDF\n%1\nn'a pas pu être écrit.").arg(path),
           true);
    return;
  }
  if (!renderPrintJob(job, printer())) {
    if (printer().outputFormat() == QPrinter::PdfFormat)
      tell(QStringLiteral("L'impression a échoué : le fichier PDF\n%1\nn'a pas pu être écrit.")
               .arg(QDir::toNativeSeparators(printer().outputFileName())),
           true);
    else
      tell(QStringLiteral("L'impression a échoué : l'imprimante « %1 » n'a pas pu être utilisée.")
               .arg(printer().printerName()),
           true);
  }
}

void Shell::popupMenu(forms::Form& form, forms::MenuItem& menu) {
  FormWindow* w = windowOf(form.name());
  auto* qmenu = new QMenu(w);
  auto chosen = std::make_shared<forms::MenuItem*>(nullptr);
  std::function<void(QMenu*, forms::MenuItem&)> fill = [&](QMenu* m, forms::MenuItem& parent) {
    for (const auto& child : parent.children()) {
      forms::MenuItem* item = child.get();
      if (!item->visible()) continue;
      if (item->isSeparator()) {
        m->addSeparator();
      } else if (!item->children().empty()) {
        QMenu* sub = m->addMenu(qs(item->caption()));
        sub->setEnabled(item->enabled());
        fill(sub, *item);
      } else {
        QAction* a = m->addAction(qs(item->caption()));
        a->setEnabled(item->enabled());
        if (item->checked()) {
          a->setCheckable(true);
          a->setChecked(true);
        }
        QObject::connect(a, &QAction::triggered, qmenu, [chosen, item] { *chosen = item; });
      }
    }
  };
  fill(qmenu, menu);
  // The menu hides before its action triggers: the answer is given once both happened.
  QObject::connect(qmenu, &QMenu::aboutToHide, qmenu, [this, qmenu, chosen] {
    QTimer::singleShot(0, qmenu, [this, qmenu, chosen] {
      forms::MenuItem* item = *chosen;
      if (rt().pendingPopup()) {
        if (item)
          input([item] { rt().click(*item); });
        else
          input([] { rt().dismissPopup(); });
      }
      qmenu->deleteLater();
    });
  });
  qmenu->popup(QCursor::pos());
}

void Shell::beep() { QApplication::beep(); }

namespace {

// Runs `action` as input of the shell that is the front end by then, once no dialog of the run
// time waits for its answer.
void inputWhenFree(const std::function<void()>& action) {
  auto* shell = dynamic_cast<Shell*>(&rt().frontend());
  if (!shell) return;
  if (shell->waiting() || shell->syncing()) {
    QTimer::singleShot(200, qApp, [action] { inputWhenFree(action); });
    return;
  }
  shell->input(action);
}

}  // namespace

// The run time's closed list of programs, each reached through the desktop's opener: a file in
// the viewer for its type, a "mailto:" link in the mail client. No other program is started.
bool Shell::startProgram(forms::Program program, const std::string& argument,
                         const std::function<void()>& failedLater) {
  bool link = false;
  switch (program) {
    case forms::Program::DocumentViewer: link = false; break;
    case forms::Program::MailClient: link = true; break;
  }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  // The desktop's opener (found on the PATH) says by its exit status whether anything opened the
  // document; it may run as long as the viewer it started, so its end is awaited in the event
  // loop. It has no parent: a viewer still open when the program ends stays open.
  auto* opener = new QProcess;
  opener->setProgram("xdg-open");
  opener->setArguments({link ? QUrl(qs(argument)).toString(QUrl::FullyEncoded) : qs(argument)});
  opener->setStandardOutputFile(QProcess::nullDevice());
  opener->setStandardErrorFile(QProcess::nullDevice());
  opener->start();
  if (!opener->waitForStarted(5000)) {
    delete opener;
    return false;
  }
  QObject::connect(opener, &QProcess::finished, opener,
                   [opener, failedLater](int code, QProcess::ExitStatus status) {
                     if ((code != 0 || status != QProcess::NormalExit) && failedLater)
                       inputWhenFree(failedLater);
                     opener->deleteLater();
                   });
  return true;
#else
  (void)failedLater;
  return QDesktopServices::openUrl(link ? QUrl(qs(argument)) : QUrl::fromLocalFile(qs(argument)));
#endif
}

// The allocator keeps the memory a closed window freed, for the windows opened next: given back
// at each close, every opening would take its pages fresh from the system again, one fault a page.
// Given back once the program rests, it is not held for the rest of the run.
void Shell::restMemory() {
  if (memoryFreed_) memoryRest_->start();
}

void Shell::formShown(forms::Form&) { restMemory(); }
void Shell::formHidden(forms::Form&) {}

void Shell::formUnloaded(const std::string& name) {
  // The instance is about to be discarded: its window must not touch it any more.
  if (FormWindow* w = windowOf(name)) {
    w->retire();
    w->deleteLater();
    leaving_.push_back(w);
    windows_.erase(name);
  }
  lastActive_ = nullptr;
  lastFocus_ = nullptr;
  memoryFreed_ = true;
  restMemory();
}

void Shell::activated(forms::Form&) {}

// The boxes copy to and paste from the desktop's clipboard.
bool Shell::writeClipboard(const std::string& text) {
  QApplication::clipboard()->setText(qs(text));
  return true;
}

std::optional<std::string> Shell::readClipboard() { return ss(QApplication::clipboard()->text()); }

void Shell::programEnded() {
  for (auto& [name, w] : windows_)
    if (w) w->retire();
  for (auto& [t, q] : timers_) q->stop();
  if (endReported_) return;
  endReported_ = true;
  if (onProgramEnded) onProgramEnded();
}

}  // namespace shell
