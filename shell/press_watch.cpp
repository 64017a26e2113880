#include "shell/press_watch.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputEvent>
#include <QTimer>
#include <QWindow>
#include <cstdlib>

#include "shell/form_window.h"

#if defined(TELMARO_SHELL_XCB)
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#endif

namespace shell {

Shell::PressWatch::PressWatch(Shell& shell) : shell_(shell) {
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

Shell::PressWatch::~PressWatch() {
  listen(false);
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

void Shell::PressWatch::listen(bool on) {
#if defined(TELMARO_SHELL_XCB)
  if (connection_ && on != listening_ && selectRawPresses(connection_, on, false)) listening_ = on;
#else
  (void)on;
#endif
}

bool Shell::PressWatch::eventFilter(QObject* watched, QEvent* e) {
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

bool Shell::PressWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
#if defined(TELMARO_SHELL_XCB)
  if (opcode_ == 0 || type != "xcb_generic_event_t") return false;
  const auto* e = static_cast<const RawEvent*>(message);
  if ((e->type & 0x7f) != XCB_GE_GENERIC || e->extension != opcode_) return false;
  if (e->kind != RawKeyPress && e->kind != RawButtonPress) return false;
  // The wheel's turns (buttons 4 to 7) reach a window as turns, not presses.
  if (e->kind == RawButtonPress && e->detail >= 4 && e->detail <= 7) return false;
  shell_.pressedOutside(e->time, e->kind == RawButtonPress ? framedUnderPointer() : nullptr);
#else
  (void)type;
  (void)message;
#endif
  return false;
}

#if defined(TELMARO_SHELL_XCB)
bool Shell::PressWatch::selectRawPresses(xcb_connection_t* c, bool on, bool checked) {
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
  } request{root, 1, 0, /*XIAllMasterDevices*/ 1, 1, on ? (1u << RawKeyPress) | (1u << RawButtonPress) : 0u};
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

FormWindow* Shell::PressWatch::framedUnderPointer() const {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  if (!setup) return nullptr;
  const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
  xcb_query_pointer_reply_t* pointer =
      xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root), nullptr);
  const xcb_window_t top = pointer ? pointer->child : xcb_window_t{XCB_NONE};
  std::free(pointer);
  if (top == XCB_NONE) return nullptr;
  for (const auto& [name, w] : shell_.windows_) {
    if (!w || !w->isVisible() || !w->windowHandle()) continue;
    // Up from the window to the one of the screen's top level it lies in.
    auto at = static_cast<xcb_window_t>(w->windowHandle()->winId());
    for (int depth = 0; depth < 8; ++depth) {
      if (at == top) return w;
      xcb_query_tree_reply_t* tree =
          xcb_query_tree_reply(connection_, xcb_query_tree(connection_, at), nullptr);
      const xcb_window_t parent = tree ? tree->parent : xcb_window_t{XCB_NONE};
      std::free(tree);
      if (parent == XCB_NONE || parent == root) break;
      at = parent;
    }
  }
  return nullptr;
}

bool Shell::PressWatch::onXWayland(xcb_connection_t* c) {
  if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return true;
  static const char name[] = "XWAYLAND";
  xcb_query_extension_reply_t* ext =
      xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr);
  const bool present = ext && ext->present;
  std::free(ext);
  return present;
}
#endif

}  // namespace shell
