/*
 * Makes seven books out of one window class: each row of the table gives a book its captions,
 * files, place and layout, and the registration at start-up ties the row's window name to a
 * factory building an AddressBookWindow on it.
 */
#include "propositions/address_books.h"

#include <memory>

namespace propositions {

// Each window sits 300 twips to the right of the one before and about 700 lower, so open books
// cascade.
const std::array<AddressBookKind, 7> AddressBookKinds{{
    {"PropTiersFournAnim", "Kelvane - TELMARO - Fournisseurs d'animaux", "Fournisseurs animaux",
     store::AnimalSuppliersBook, 45, 1035, &AnimalSupplierLayout},
    {"PropTiersCliAnim", "Kelvane - TELMARO - Clients d'animaux", "Clients d'animaux",
     store::AnimalBuyersBook, 345, 1725, &AddressCardLayout},
    {"PropTiersSanit", "Kelvane - TELMARO - Tiers Sanitaire", "Sanitaire", store::HealthContactsBook, 645,
     2430, &AddressCardLayout},
    {"PropTiersFournAlim", "Kelvane - TELMARO - Fournisseurs d'aliments", "Fournisseurs d'aliments",
     store::FeedSuppliersBook, 945, 3135, &AddressCardLayout},
    {"PropTiersFournDiv", "Kelvane - TELMARO - Fournisseurs divers", "Fournisseurs divers",
     store::OtherSuppliersBook, 1245, 3840, &AddressCardLayout},
    {"PropTiersAdmin", "Kelvane - TELMARO - Administrations", "Administration", store::AdministrationsBook,
     1545, 4530, &AddressCardLayout},
    {"PropTiersDiv", "Kelvane - TELMARO - Divers", "Divers", store::OtherThirdPartiesBook, 1845, 5235,
     &AddressCardLayout},
}};

namespace {

// Each book is a window of the program under its own class name.
const bool registered = [] {
  // The factories keep a reference to their row, which stays valid because the table lives as long
  // as the program.
  for (const AddressBookKind& kind : AddressBookKinds)
    forms::registeredForms()[kind.window] = [&kind] { return std::make_unique<AddressBookWindow>(kind); };
  return true;
}();

}  // namespace

}  // namespace propositions
