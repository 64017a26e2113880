#include "desk/window_manager.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace desk {

bool askWindowManager(std::uint32_t window, const char* name, const std::array<std::uint32_t, 5>& data) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return false;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (!atom || !screen) {
    std::free(atom);
    xcb_disconnect(c);
    return false;
  }
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = atom->atom;
  for (std::size_t i = 0; i < data.size(); ++i) message.data.data32[i] = data[i];
  std::free(atom);
  // The event goes as the 32 bytes of its wire form.
  const auto bytes = std::bit_cast<std::array<char, 32>>(message);
  xcb_send_event(c, 0, screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, bytes.data());
  // A busy X server may see the connection closed before it read the request, and then drops
  // the request unread: the request is made sure of (a round trip) before the connection closes.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
  return true;
}

}  // namespace desk
