#pragma once
// The address books of the farm (Propos/Admin): the seven books of third parties (administrations,
// buyers, suppliers, health contacts...) and the farm's buildings and parcels, one card of 568 bytes
// per slot, each file with a counter of the highest card number ever used. A deleted card keeps its
// slot with the title "@@@"; a card number is never given twice.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/codec.h"
#include "store/files.h"

namespace store {

struct AddressCardRecord {
  std::int16_t RecNo = 0;
  std::string Title;      // 40; "@@@" once the card is deleted
  std::string Reference;  // 10; the farm number of an animal supplier
  std::string Name;       // 40
  std::string Address;    // 40
  std::string PostCode;   // 6
  std::string Town;       // 40
  std::string Phone1;     // 15
  std::string Phone2;     // 15
  std::string Mobile;     // 15
  std::string Fax;        // 15
  std::string Email;      // 30
  std::string Obs;        // 200
  std::string Spare1;     // 40, written blank
  std::string Spare2;     // 40, written blank
  std::string Spare3;     // 10, written blank
  std::string Spare4;     // 10, written blank
  static constexpr std::size_t Length = 568;
  static constexpr std::size_t SlotLength = 568;
  static const FieldTable<AddressCardRecord>& fields();
};

// Card numbers live in a 16-bit field.
inline constexpr std::int32_t MaxAddressCardNo = MaxRecNo16;

// One file of cards and its counter.
struct AddressBookFiles {
  const char* cards;    // the 568-byte cards
  const char* counter;  // the highest card number ever used
};

inline constexpr AddressBookFiles AdministrationsBook{"Propos/Admin/PropTiers.fic",
                                                      "Propos/Admin/PropTiersAdmin.fic"};
inline constexpr AddressBookFiles AnimalBuyersBook{"Propos/Admin/PropCliAnim.fic",
                                                   "Propos/Admin/PropTiersCliAnim.fic"};
inline constexpr AddressBookFiles FeedSuppliersBook{"Propos/Admin/PropFournAlim.fic",
                                                    "Propos/Admin/PropTiersFournAlim.fic"};
inline constexpr AddressBookFiles AnimalSuppliersBook{"Propos/Admin/PropFournAnim.fic",
                                                      "Propos/Admin/PropTiersFournAnim.fic"};
inline constexpr AddressBookFiles OtherSuppliersBook{"Propos/Admin/PropFournDiv.fic",
                                                     "Propos/Admin/PropTiersFournDiv.fic"};
inline constexpr AddressBookFiles HealthContactsBook{"Propos/Admin/PropSanit.fic",
                                                     "Propos/Admin/PropTiersSanit.fic"};
inline constexpr AddressBookFiles OtherThirdPartiesBook{"Propos/Admin/PropDiv.fic",
                                                        "Propos/Admin/PropTiersDiv.fic"};
inline constexpr AddressBookFiles BuildingsBook{"Propos/Admin/PropBat.fic", "Propos/Admin/PropExplBat.fic"};
inline constexpr AddressBookFiles ParcelsBook{"Propos/Admin/PropParcelles.fic",
                                              "Propos/Admin/PropExplParcelles.fic"};

// The live cards of a book in card order: cards 1 to the counter, never past the slots the file
// holds, the deleted ones left out. Texts as stored, blanks included.
std::vector<AddressCardRecord> listAddressCards(const AddressBookFiles& book);
// The titles of the same cards, as stored, less the slots never written (blanks or zero bytes
// only, as a short file reads): only the title of each card is read.
std::vector<std::string> listAddressTitles(const AddressBookFiles& book);
// Card `recNo` as stored (zeros read as an empty card past the end of the file).
AddressCardRecord readAddressCard(const AddressBookFiles& book, std::int32_t recNo);

// Appends `card` as a new card: its number is one more than the counter read now (and than any
// card an interrupted save left past the counter), the card is written there with the spares blank
// and then the counter. `card.RecNo` receives the number. Refused (WriteResult::full), with nothing
// written, once the book holds card 32767.
// The card and its counter are writes of one save (store/commit.h).
WriteResult appendAddressCard(Commit& commit, const AddressBookFiles& book, AddressCardRecord& card);
// Rewrites card `card.RecNo` (1 to 32767) in its own slot, the spares blank; the counter stays.
// One write of a save (store/commit.h), as the deletion below.
WriteResult rewriteAddressCard(Commit& commit, const AddressBookFiles& book, AddressCardRecord card);
// Marks card `recNo` deleted: its number, "@@@" and blanks everywhere else; the counter stays.
WriteResult deleteAddressCard(Commit& commit, const AddressBookFiles& book, std::int32_t recNo);

}  // namespace store
