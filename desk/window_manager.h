#pragma once
// Requests to the window manager as a person makes them through it (a click on a title bar, a
// drag), sent as a pager sends them for the user.
#include <array>
#include <cstdint>
#include <optional>

namespace desk {

// Sends the window manager of DISPLAY the request `name` (a client message such as
// "_NET_ACTIVE_WINDOW") about the X window `window`, with its data words, on a connection of its
// own, and makes sure the X server has read it before returning. False when the X server cannot
// be reached.
bool askWindowManager(std::uint32_t window, const char* name, const std::array<std::uint32_t, 5>& data);

// A rectangle of the screen, in pixels.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool contains(const ScreenRect& r) const {
    return r.x >= x && r.y >= y && r.x + r.width <= x + width && r.y + r.height <= y + height;
  }
};

// Where the frame the window manager drew around the X window `window` stands (title bar
// included), as the X server and the window manager tell it; nothing while the window manager has
// not framed the window (or the X server cannot be reached).
std::optional<ScreenRect> frameOnScreen(std::uint32_t window);
// The screen's work area, as the window manager publishes it.
std::optional<ScreenRect> workArea();

// A person's press made through the X server itself (its XTEST extension, as a remote desktop
// presses): the pointer moved to (x, y) and its left button pressed and let go there, or the key
// of the server's `keycode` pressed and let go. It goes wherever the server sends it, to the
// window manager's frames as to the program's windows. False when the server cannot be reached
// or has no XTEST.
bool clickThroughServer(int x, int y);
bool keyThroughServer(std::uint8_t keycode);
// The same for the key of the server's keyboard that gives the X key symbol `keysym` unshifted
// (0x31 "1", 0xff09 Tab, 0xff53 Right, 0x20 space); nothing is pressed when no key gives it.
bool symbolThroughServer(std::uint32_t keysym);

// The raw presses (the input extension's RawKeyPress, RawButtonPress) the X client of
// `connection` (an xcb_connection_t) has asked the server for on the root window, for the master
// devices, as the server tells it: a mask of 1 << 13 (keys) and 1 << 15 (buttons); nullopt when
// the server cannot say.
std::optional<std::uint32_t> rawPressesSelected(void* connection);

}  // namespace desk
