#pragma once
// The screen as the X server shows it: clicks sent through the server (XTest, as a person's mouse
// does), and every change of the screen's pixels, found by the server's damage reports and the
// damaged pixels read back and compared with what the screen showed before.
#include <cstdint>
#include <memory>
#include <vector>

namespace bench_shell {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool contains(const Box& b) const {
    return b.x >= x && b.y >= y && b.x + b.w <= x + w && b.y + b.h <= y + h;
  }
  bool meets(const Box& b) const { return b.x < x + w && x < b.x + b.w && b.y < y + h && y < b.y + b.h; }
};

// A change of the screen: when it was seen (steady clock, ns) and the box of the pixels that changed.
struct Change {
  std::int64_t at = 0;
  Box box;
};

class Screen {
 public:
  // The display of $DISPLAY; `ok()` false when there is none, or it lacks XTest or DAMAGE.
  Screen();
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  bool ok() const;

  // The pointer moved to that point of the screen.
  void move(int x, int y);
  // A click of that button (1 left, 3 right) where the pointer stands, `count` times.
  void click(int button = 1, int count = 1);
  // Takes in the changes the server reported, waiting at most `ms` for the first.
  void take(int ms);
  // The X connection's descriptor, to wait on beside others.
  int descriptor() const;
  // Changes within one of the `ignored` boxes (the main window's clock line, the title bar of a window
  // whose caption shows the time) are noted apart, never counted.
  std::vector<Box> ignored;
  bool ignores(const Box& b) const {
    for (const Box& i : ignored)
      if (i.contains(b)) return true;
    return false;
  }
  // The changes counted so far; cleared by `forget`.
  const std::vector<Change>& changes() const { return changes_; }
  void forget() { changes_.clear(); }

 private:
  struct X;
  std::unique_ptr<X> x_;
  std::vector<Change> changes_;
};

std::int64_t steadyNs();

}  // namespace bench_shell
