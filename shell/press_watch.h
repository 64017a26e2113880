#pragma once
// The presses of a person, heard by the shell (see Shell::PressWatch below). Part of the shell's
// own sources: included only by them.
#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QObject>
#include <cstdint>

#include "shell/shell.h"

#if defined(TELMARO_SHELL_XCB)
struct xcb_connection_t;
#endif

namespace shell {

// The presses of a person, for the shell to tell a person's choice of a window from the window
// manager's. Every press that reaches a window of the program, before it does anything there.
// On an X server, while a window the program asked for is at stake (Shell::windowAtStake), every
// press the server takes too (its "raw" key and button presses, given to the program whichever
// window they go to, the window manager's included): one that no window of the program receives
// was taken by the window manager. The rest of the time the server is asked for nothing: the
// keys typed in other programs are none of this one's business.
class Shell::PressWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit PressWatch(Shell& shell);
  ~PressWatch() override;

  // Asks the X server for the presses of the display, or no longer.
  void listen(bool on);

  bool eventFilter(QObject* watched, QEvent* e) override;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;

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
  bool selectRawPresses(xcb_connection_t* c, bool on, bool checked);
  // The window of the program whose frame (the window manager's, around it) or whose own area the
  // pointer is over now: the window of the screen's top level under the pointer is that frame, or
  // the window itself.
  FormWindow* framedUnderPointer() const;
  // The X server is XWayland (it has its own extension), or a Wayland session is under way.
  static bool onXWayland(xcb_connection_t* c);
#endif
};

}  // namespace shell
