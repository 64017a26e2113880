#pragma once
// The seven books of third parties, in the order of the address book's menu.
#include <array>

#include "propositions/address_book_window.h"

namespace propositions {

extern const std::array<AddressBookKind, 7> AddressBookKinds;

}  // namespace propositions
