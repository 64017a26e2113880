#include "desk/window_manager.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <functional>
#include <sys/uio.h>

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

namespace {

// The major opcode of the X extension `name` on `c`, 0 when the server has none.
std::uint8_t extensionOpcode(xcb_connection_t* c, const char* name) {
  xcb_query_extension_reply_t* ext = xcb_query_extension_reply(
      c, xcb_query_extension(c, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const std::uint8_t opcode = ext && ext->present ? ext->major_opcode : 0;
  std::free(ext);
  return opcode;
}

// Sends an extension's request, its 4-byte header (major, minor opcode, length the library sets)
// then `body`.
unsigned int sendRequest(xcb_connection_t* c, std::uint8_t major, std::uint8_t minor, void* body,
                         std::size_t size, bool reply) {
  xcb_protocol_request_t proto{};
  proto.count = 2;
  proto.opcode = major;
  proto.isvoid = reply ? 0 : 1;
  std::uint8_t header[4] = {major, minor, 0, 0};
  iovec parts[4]{};
  parts[2].iov_base = header;
  parts[2].iov_len = sizeof header;
  parts[3].iov_base = body;
  parts[3].iov_len = size;
  return xcb_send_request(c, reply ? XCB_REQUEST_CHECKED : 0, parts + 2, &proto);
}

// XTEST's FakeInput: one event of `type` (2 key press, 3 key release, 4 button press, 5 button
// release, 6 motion) with its key or button, at (x, y) on the root window for a motion.
void fakeInput(xcb_connection_t* c, std::uint8_t opcode, xcb_window_t root, std::uint8_t type,
               std::uint8_t detail, int x = 0, int y = 0) {
  struct {
    std::uint8_t type, detail, pad0[2];
    std::uint32_t time;
    xcb_window_t root;
    std::uint8_t pad1[8];
    std::int16_t x, y;
    std::uint8_t pad2[7], device;
  } body{};
  body.type = type;
  body.detail = detail;
  body.root = root;
  body.x = static_cast<std::int16_t>(x);
  body.y = static_cast<std::int16_t>(y);
  sendRequest(c, opcode, /*FakeInput*/ 2, &body, sizeof body, false);
}

bool throughServer(const std::function<void(Connection&, std::uint8_t)>& events) {
  Connection x;
  if (!x.get()) return false;
  const std::uint8_t opcode = extensionOpcode(x.get(), "XTEST");
  if (opcode == 0) return false;
  events(x, opcode);
  // Made sure of (a round trip) before the connection closes.
  std::free(xcb_get_input_focus_reply(x.get(), xcb_get_input_focus(x.get()), nullptr));
  return true;
}

}  // namespace

bool clickThroughServer(int x, int y) {
  return throughServer([&](Connection& c, std::uint8_t opcode) {
    fakeInput(c.get(), opcode, c.root(), 6, 0, x, y);
    fakeInput(c.get(), opcode, c.root(), 4, 1);
    fakeInput(c.get(), opcode, c.root(), 5, 1);
  });
}

bool keyThroughServer(std::uint8_t keycode) {
  return throughServer([&](Connection& c, std::uint8_t opcode) {
    fakeInput(c.get(), opcode, c.root(), 2, keycode);
    fakeInput(c.get(), opcode, c.root(), 3, keycode);
  });
}

bool symbolThroughServer(std::uint32_t keysym) {
  return throughServer([&](Connection& c, std::uint8_t opcode) {
    // The first key of the server's keyboard whose unshifted symbol it is.
    const xcb_setup_t* setup = xcb_get_setup(c.get());
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c.get(), xcb_get_keyboard_mapping(c.get(), setup->min_keycode, count), nullptr);
    std::uint8_t keycode = 0;
    if (map && map->keysyms_per_keycode > 0) {
      const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
      const std::size_t per = map->keysyms_per_keycode;
      const std::size_t n = static_cast<std::size_t>(xcb_get_keyboard_mapping_keysyms_length(map)) / per;
      for (std::size_t i = 0; i < n && keycode == 0; ++i)
        if (syms[i * per] == keysym) keycode = static_cast<std::uint8_t>(setup->min_keycode + i);
    }
    std::free(map);
    if (keycode == 0) return;
    fakeInput(c.get(), opcode, c.root(), 2, keycode);
    fakeInput(c.get(), opcode, c.root(), 3, keycode);
  });
}

std::optional<std::uint32_t> rawPressesSelected(void* connection) {
  auto* c = static_cast<xcb_connection_t*>(connection);
  const std::uint8_t opcode = c ? extensionOpcode(c, "XInputExtension") : 0;
  const xcb_setup_t* setup = c ? xcb_get_setup(c) : nullptr;
  if (opcode == 0 || !setup) return std::nullopt;
  xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
  // XIGetSelectedEvents: the masks this client selected on the window, device by device.
  const unsigned int sequence = sendRequest(c, opcode, 60, &root, sizeof root, true);
  xcb_generic_error_t* error = nullptr;
  void* reply = xcb_wait_for_reply(c, sequence, &error);
  std::free(error);
  if (!reply) return std::nullopt;
  // The reply's head, then each device's mask: its device, its length in words, its words.
  struct Head {
    std::uint8_t type, pad0;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint16_t masks, pad1;
    std::uint8_t pad2[20];
  };
  struct Mask {
    std::uint16_t device, words;
  };
  const auto* head = static_cast<const Head*>(reply);
  const auto* at = static_cast<const std::uint32_t*>(reply) + sizeof(Head) / 4;
  std::uint32_t selected = 0;
  for (int i = 0; i < head->masks; ++i) {
    const auto* mask = reinterpret_cast<const Mask*>(at);
    if (mask->device == /*XIAllMasterDevices*/ 1 && mask->words > 0) selected = at[1];
    at += 1 + mask->words;
  }
  std::free(reply);
  return selected;
}

}  // namespace desk
