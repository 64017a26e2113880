#pragma once
// Requests to the window manager as a person makes them through it (a click on a title bar, a
// drag), sent as a pager sends them for the user.
#include <array>
#include <cstdint>

namespace desk {

// Sends the window manager of DISPLAY the request `name` (a client message such as
// "_NET_ACTIVE_WINDOW") about the X window `window`, with its data words, on a connection of its
// own, and makes sure the X server has read it before returning. False when the X server cannot
// be reached.
bool askWindowManager(std::uint32_t window, const char* name, const std::array<std::uint32_t, 5>& data);

}  // namespace desk
