#pragma once
// The address books of the farm (Propos/Admin: veterinarians, suppliers, customers...): cards of
// 568 bytes. Until the books have their whole record table, the head of a card is described
// here: that is all the pick lists of the other windows read.
#include <cstdint>
#include <string>

#include "store/codec.h"

namespace store {

struct AddressCardHead {
  std::int16_t RecNo = 0;
  std::string Title;      // 40; "@@@" once the card is deleted
  std::string Reference;  // 10
  static constexpr std::size_t Length = 52;
  static constexpr std::size_t SlotLength = 568;
  static const FieldTable<AddressCardHead>& fields();
};

}  // namespace store
