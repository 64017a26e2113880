#include "desk/window_manager.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>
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

namespace {

// A connection of its own to the X server of DISPLAY, closed with it.
class Connection {
 public:
  Connection() : c_(xcb_connect(nullptr, nullptr)) {}
  ~Connection() { xcb_disconnect(c_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  xcb_connection_t* get() const { return xcb_connection_has_error(c_) ? nullptr : c_; }
  xcb_window_t root() const {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    return screen ? screen->root : 0;
  }
  // The 32-bit numbers of the property `name` of `window` (none when it has no such property).
  std::vector<std::uint32_t> cardinals(xcb_window_t window, const char* name) const {
    std::vector<std::uint32_t> out;
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    if (atom && atom->atom != XCB_ATOM_NONE) {
      xcb_get_property_reply_t* p = xcb_get_property_reply(
          c_, xcb_get_property(c_, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 64), nullptr);
      if (p && p->format == 32) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(p));
        out.assign(v, v + xcb_get_property_value_length(p) / 4);
      }
      std::free(p);
    }
    std::free(atom);
    return out;
  }

 private:
  xcb_connection_t* c_;
};

}  // namespace

std::optional<ScreenRect> frameOnScreen(std::uint32_t window) {
  const Connection x;
  if (!x.get()) return std::nullopt;
  const std::vector<std::uint32_t> extents = x.cardinals(window, "_NET_FRAME_EXTENTS");
  if (extents.size() < 4) return std::nullopt;
  xcb_get_geometry_reply_t* size =
      xcb_get_geometry_reply(x.get(), xcb_get_geometry(x.get(), window), nullptr);
  xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
      x.get(), xcb_translate_coordinates(x.get(), window, x.root(), 0, 0), nullptr);
  std::optional<ScreenRect> frame;
  if (size && at) {
    const int left = static_cast<int>(extents[0]), right = static_cast<int>(extents[1]);
    const int top = static_cast<int>(extents[2]), bottom = static_cast<int>(extents[3]);
    frame = ScreenRect{at->dst_x - left, at->dst_y - top, size->width + left + right,
                       size->height + top + bottom};
  }
  std::free(size);
  std::free(at);
  return frame;
}

std::optional<ScreenRect> workArea() {
  const Connection x;
  if (!x.get()) return std::nullopt;
  const std::vector<std::uint32_t> area = x.cardinals(x.root(), "_NET_WORKAREA");
  if (area.size() < 4) return std::nullopt;
  return ScreenRect{static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                    static_cast<int>(area[3])};
}

}  // namespace desk
