// The pick lists of the entry and exit windows read the address books' cards: live cards in
// file order, deleted ones left out, never past the end of the file.
#include <gtest/gtest.h>

#include "register/ident_entrees_form.h"
#include "store/address_books.h"
#include "tests/unit/support/temp_root.h"

namespace {

using AddressBook = TempRoot;

TEST_F(AddressBook, LiveCardsInFileOrder) {
  const auto card = [](std::int16_t n, const std::string& title, const std::string& reference) {
    store::AddressCardRecord c;
    c.RecNo = n;
    c.Title = title;
    c.Reference = reference;
    std::string bytes = store::encode(c);
    bytes.resize(store::AddressCardRecord::SlotLength, ' ');
    return bytes;
  };
  put("Propos/Admin/PropSanit.fic",
      card(1, "Clinique vétérinaire", "V12") + card(2, "@@@", "") + card(3, "Dr Lemoine", ""));
  // A count beyond the file: the cards the file holds.
  put("Propos/Admin/PropTiersSanit.fic", "5\r\n");

  const auto cards = herd::readBook(store::HealthContactsBook);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].recNo, 1);
  EXPECT_EQ(cards[0].title, "Clinique vétérinaire" + std::string(20, ' '));
  EXPECT_EQ(cards[0].reference, "V12" + std::string(7, ' '));
  EXPECT_EQ(cards[1].recNo, 3);
  EXPECT_EQ(cards[1].title.rfind("Dr Lemoine", 0), 0u);
}

TEST_F(AddressBook, AMissingBookHasNoCard) { EXPECT_TRUE(herd::readBook(store::HealthContactsBook).empty()); }

}  // namespace
