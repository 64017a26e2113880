// A window opened beside another (the bull list beside the event window kept on top of it) goes
// where that window stands now, on a side of the screen with room: never beneath it, never off the
// screen, whatever the screen's size and wherever the farmer dragged the other window.
#include <QRect>
#include <gtest/gtest.h>
#include <string>

#include "shell/form_window.h"

namespace {

std::string text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

TEST(Beside, AWindowGoesOnTheFirstSideWithRoomAndCoversTheOtherWhereNoSideHasAny) {
  // The event window's frame and the list's, as the desktop draws them (title bar included).
  const QSize list(582, 321);
  const QRect laptop(0, 0, 1366, 768), small(0, 0, 1024, 768);
  struct Case {
    const char* what;
    QRect other, area, expected;
  } const cases[] = {
      {"opened at the corner of a laptop: at its right", QRect(0, 0, 506, 385), laptop,
       QRect(514, 0, 582, 321)},
      {"dragged to the right of a laptop: at its left", QRect(760, 250, 506, 385), laptop,
       QRect(170, 250, 582, 321)},
      {"dragged low on the right: at its left, raised to stay on the screen", QRect(760, 600, 506, 160),
       laptop, QRect(170, 447, 582, 321)},
      {"at the corner of a 1024x768 screen, no room on either side: below it", QRect(0, 0, 506, 385), small,
       QRect(0, 393, 582, 321)},
      {"low on a 1024x768 screen: above it", QRect(0, 400, 506, 340), small, QRect(0, 71, 582, 321)},
      // No side has room: over the least of the other window (here its title bar's strip).
      {"in the middle of a 1024x768 screen", QRect(400, 300, 506, 385), small, QRect(400, 0, 582, 321)},
  };
  for (const Case& c : cases) {
    const QRect got = shell::besideFrame(c.other, list, c.area, 8);
    EXPECT_EQ(text(got), text(c.expected)) << c.what;
    EXPECT_TRUE(c.area.contains(got)) << c.what << ": off the screen";
  }
}

}  // namespace
