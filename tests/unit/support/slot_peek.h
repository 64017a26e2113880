#pragma once
// The tests' look at the bytes of slots (store::Slot, store::SlotBytes), which the program itself
// reads only through columns: a test builds a slot from bytes it wrote by hand, or checks what a
// read gives byte for byte. Only tests include it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/slot.h"

namespace store {

struct SlotPeek {
  static std::string_view bytes(Slot slot) { return slot.bytes_; }
  static std::string bytes(const SlotBytes& slots) { return std::string(slots.view()); }
  static SlotBytes owning(std::string bytes) { return SlotBytes(std::move(bytes)); }
  static Slot viewing(std::string_view bytes) { return Slot(bytes); }
};

}  // namespace store

namespace test {

// The bytes of a slot, or of slots kept.
inline std::string_view peek(store::Slot slot) { return store::SlotPeek::bytes(slot); }
inline std::string peek(const store::SlotBytes& slots) { return store::SlotPeek::bytes(slots); }
inline std::vector<std::string> peek(const std::vector<store::SlotBytes>& slots) {
  std::vector<std::string> out;
  for (const auto& s : slots) out.push_back(peek(s));
  return out;
}
// Bytes written by hand, kept as slots.
inline store::SlotBytes slotBytes(std::string bytes) { return store::SlotPeek::owning(std::move(bytes)); }
// Bytes written by hand seen as one slot (they must outlive it).
inline store::Slot slotOf(std::string_view bytes) { return store::SlotPeek::viewing(bytes); }

}  // namespace test
