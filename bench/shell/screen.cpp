// Xlib and its XTest, DAMAGE and XFIXES extensions, kept out of every file that sees Qt (their
// macros clash with Qt's names).
#include "bench/shell/screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace bench_shell {

// Follows an X display by its pixels. The constructor copies the whole screen into `shown` and
// asks for damage reports; `take` then drains the events, reads the damaged rectangles back and
// records in `changes_` the boxes whose pixels differ from that copy. `move` and `click` send
// pointer input over the same connection. These three use the display unchecked, so `ok` has to be
// asked first.
std::int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Screen::X {
  Display* display = nullptr;
  ::Window root = 0;
  int damageEvent = 0;
  Damage damage = 0;
  XserverRegion parts = 0;
  XImage* shown = nullptr;  // the screen's pixels as last read back
  int width = 0, height = 0;

  // The box of the pixels of `r` that changed since they were last read, which are read again.
  Box changed(const XRectangle& r) {
    // Cut to the screen, as XGetImage fails on a box reaching outside it: x -5 and width 20 leave
    // columns 0 to 14.
    const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
    const int x1 = std::min(width, r.x + r.width), y1 = std::min(height, r.y + r.height);
    if (x1 <= x0 || y1 <= y0) return {};
    XImage* now = XGetImage(display, root, x0, y0, static_cast<unsigned>(x1 - x0),
                            static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
    if (!now) return {};
    const int pixel = shown->bits_per_pixel / 8;
    // Starts inverted, so that when no row differs maxX stays below minX and the result is an
    // empty box.
    int minX = x1, maxX = x0 - 1, minY = y1, maxY = y0 - 1;
    for (int y = y0; y < y1; ++y) {
      char* before = shown->data + static_cast<std::ptrdiff_t>(y) * shown->bytes_per_line + x0 * pixel;
      const char* after = now->data + static_cast<std::ptrdiff_t>(y - y0) * now->bytes_per_line;
      const std::size_t length = static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(pixel);
      if (std::memcmp(before, after, length) == 0) continue;
      int first = 0, last = x1 - x0 - 1;
      while (std::memcmp(before + first * pixel, after + first * pixel, static_cast<std::size_t>(pixel)) == 0)
        ++first;
      while (std::memcmp(before + last * pixel, after + last * pixel, static_cast<std::size_t>(pixel)) == 0)
        --last;
      minX = std::min(minX, x0 + first), maxX = std::max(maxX, x0 + last);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
      // Brings the copy up to date, so the next comparison finds only newer changes.
      std::memcpy(before, after, length);
    }
    XDestroyImage(now);
    if (maxX < minX) return {};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
  }
};

Screen::Screen() : x_(std::make_unique<X>()) {
  X& x = *x_;
  x.display = XOpenDisplay(nullptr);
  if (!x.display) return;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(x.display, &event, &error, &major, &minor) ||
      !XFixesQueryExtension(x.display, &event, &error) ||
      !XDamageQueryExtension(x.display, &x.damageEvent, &error)) {
    XCloseDisplay(x.display);
    x.display = nullptr;
    return;
  }
  // Both extensions expect the client to announce its version before its other requests.
  XFixesQueryVersion(x.display, &major, &minor);
  XDamageQueryVersion(x.display, &major, &minor);
  x.root = DefaultRootWindow(x.display);
  x.width = DisplayWidth(x.display, DefaultScreen(x.display));
  x.height = DisplayHeight(x.display, DefaultScreen(x.display));
  x.shown = XGetImage(x.display, x.root, 0, 0, static_cast<unsigned>(x.width),
                      static_cast<unsigned>(x.height), AllPlanes, ZPixmap);
  x.damage = XDamageCreate(x.display, x.root, XDamageReportNonEmpty);
  x.parts = XFixesCreateRegion(x.display, nullptr, 0);
  XSync(x.display, False);
}

Screen::~Screen() {
  X& x = *x_;
  if (!x.display) return;
  if (x.shown) XDestroyImage(x.shown);
  XFixesDestroyRegion(x.display, x.parts);
  XDamageDestroy(x.display, x.damage);
  XCloseDisplay(x.display);
}

// `changed` steps through pixels by whole bytes (32 bits make 4), so a format that is not a
// multiple of 8 bits is refused.
bool Screen::ok() const { return x_->display && x_->shown && x_->shown->bits_per_pixel % 8 == 0; }

int Screen::descriptor() const { return x_->display ? ConnectionNumber(x_->display) : -1; }

void Screen::move(int x, int y) {
  XTestFakeMotionEvent(x_->display, -1, x, y, CurrentTime);
  XFlush(x_->display);
}

void Screen::click(int button, int count) {
  for (int i = 0; i < count; ++i) {
    XTestFakeButtonEvent(x_->display, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(x_->display, static_cast<unsigned>(button), False, CurrentTime);
  }
  XFlush(x_->display);
}

void Screen::take(int ms) {
  X& x = *x_;
  // Events Xlib has already read no longer make the descriptor readable, so its queue is asked
  // first; polling at once could sleep on a change already here.
  if (XPending(x.display) == 0) {
    pollfd wait{ConnectionNumber(x.display), POLLIN, 0};
    if (poll(&wait, 1, std::max(0, ms)) <= 0) return;
  }
  // One time serves the whole batch: when the reports were seen, before the slower reading back.
  const std::int64_t at = steadyNs();
  bool damaged = false;
  while (XPending(x.display) > 0) {
    XEvent e;
    XNextEvent(x.display, &e);
    if (e.type == x.damageEvent + XDamageNotify) damaged = true;
  }
  if (!damaged) return;
  // Moves the gathered damage into `parts` and empties it, which lets the server report again. It
  // comes before the pixels are read, so that drawing done meanwhile raises a new event instead of
  // being lost.
  XDamageSubtract(x.display, x.damage, None, x.parts);
  int count = 0;
  XRectangle* rects = XFixesFetchRegion(x.display, x.parts, &count);
  for (int i = 0; i < count; ++i) {
    const Box box = x.changed(rects[i]);
    // An ignored box is left out only here, after `changed` has already brought `shown` up to
    // date.
    if (!box.empty() && !ignores(box)) changes_.push_back({at, box});
  }
  if (rects) XFree(rects);
}

}  // namespace bench_shell
