/*
 * Checks how an address book is kept on disk: fixed 568-byte cards in one file and, in a second
 * file, a text counter of the numbers given so far. The fixture tests append cards through add(),
 * then compare the raw bytes from get() with what was saved, or look at what the two listing
 * functions return. They rely on card n beginning at byte (n - 1) * 568. Deleting and rewriting
 * run inside a Commit and leave the counter alone, while an append moves both files. put()
 * overwrites the counter by hand to set up states where the two files disagree.
 */
#include <gtest/gtest.h>

#include <string>

#include "layout.h"
#include "store/records.h"
#include "temp_root.h"
#include "tests/unit/support/saved_records.h"

using namespace store;

// Offsets are running sums of the widths, from 2 + 40 = 42 for Reference up to 558 + 10 = 568, so
// widening one field shifts those after it and cards already on disk no longer decode.
TEST(AddressCardLayout, FieldsSitAtTheirOffsets) {
  store_test::expectLayout<AddressCardRecord>({
      {"RecNo", 0, 2},
      {"Title", 2, 40},
      {"Reference", 42, 10},
      {"Name", 52, 40},
      {"Address", 92, 40},
      {"PostCode", 132, 6},
      {"Town", 138, 40},
      {"Phone1", 178, 15},
      {"Phone2", 193, 15},
      {"Mobile", 208, 15},
      {"Fax", 223, 15},
      {"Email", 238, 30},
      {"Obs", 268, 200},
      {"Spare1", 468, 40},
      {"Spare2", 508, 40},
      {"Spare3", 548, 10},
      {"Spare4", 558, 10},
  });
  EXPECT_EQ(AddressCardRecord::Length, 568u);
  EXPECT_EQ(AddressCardRecord::SlotLength, 568u);
}

namespace {

class AddressBookFile : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    put(AnimalSuppliersBook.counter, "0\r\n");
  }
  // RecNo keeps its default of 0, which is no valid slot. The reference has nine characters and a
  // leading blank, so a test can see that blank kept and one blank of padding added.
  static AddressCardRecord card(const std::string& title) {
    AddressCardRecord c;
    c.Title = title;
    c.Reference = " FR12 345";
    c.Spare1 = "never stored";
    return c;
  }
  // The number is read back from c because the save fills in RecNo on the caller's record.
  std::int32_t add(const std::string& title) {
    auto c = card(title);
    const WriteResult r = test::savedAddressCard(AnimalSuppliersBook, c);
    EXPECT_TRUE(r.ok()) << title;
    return c.RecNo;
  }
};

}  // namespace

TEST_F(AddressBookFile, AppendWritesTheCardAndTheCounterTextsCutAndPadded) {
  const std::string forty(40, 'T');
  EXPECT_EQ(add(forty + "U"), 1);  // a 41st character is cut
  EXPECT_EQ(get(AnimalSuppliersBook.counter), "1\r\n");
  const std::string bytes = get(AnimalSuppliersBook.cards);
  ASSERT_EQ(bytes.size(), 568u);
  // The explicit length 2 keeps the zero byte, where a plain literal would end; number 1 is stored
  // low byte first.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(bytes.substr(2, 40), forty);  // no blank after a 40-character title
  EXPECT_EQ(bytes.substr(42, 10), " FR12 345 ");
  EXPECT_EQ(bytes.substr(52), std::string(516, ' '));  // spares written blank whatever was asked
}

TEST_F(AddressBookFile, DeleteKeepsTheSlotAndTheCounterAndListingSkipsIt) {
  add("Alpha");
  add("Beta");
  add("Gamma");
  ASSERT_TRUE(
      committed([&](store::Commit& c) { return store::deleteAddressCard(c, AnimalSuppliersBook, 2); }));
  EXPECT_EQ(get(AnimalSuppliersBook.counter), "3\r\n");
  const std::string deleted = get(AnimalSuppliersBook.cards).substr(568, 568);
  // The slot keeps its number 2, the title becomes the marker padded to 40, and the other 568 - 42
  // = 526 bytes turn blank.
  EXPECT_EQ(deleted, std::string("\x02\x00", 2) + "@@@" + std::string(37, ' ') + std::string(526, ' '));

  auto live = listAddressCards(AnimalSuppliersBook);
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0].RecNo, 1);
  EXPECT_EQ(live[1].RecNo, 3);
  EXPECT_EQ(live[1].Title, "Gamma" + std::string(35, ' '));
  EXPECT_EQ(add("Delta"), 4);  // a freed number is never given again

  // A rewrite changes its own slot only and leaves the counter.
  const std::string before = get(AnimalSuppliersBook.cards);
  live[0].Town = "Rodez";
  ASSERT_TRUE(committed(
      [&](store::Commit& c) { return store::rewriteAddressCard(c, AnimalSuppliersBook, live[0]); }));
  const std::string after = get(AnimalSuppliersBook.cards);
  EXPECT_EQ(after.substr(138, 5), "Rodez");
  // Card 1 fills bytes 0 to 567, so this compares cards 2 to 4 whole, the deleted one included.
  EXPECT_EQ(after.substr(568), before.substr(568));
  EXPECT_EQ(get(AnimalSuppliersBook.counter), "4\r\n");
  EXPECT_FALSE(committed([&](store::Commit& c) {
    return store::rewriteAddressCard(c, AnimalSuppliersBook, card("Sans numéro"));
  }));  // slot 0
  EXPECT_FALSE(
      committed([&](store::Commit& c) { return store::deleteAddressCard(c, AnimalSuppliersBook, 0); }));
  EXPECT_EQ(get(AnimalSuppliersBook.cards), after);
}

TEST_F(AddressBookFile, ListingReadsNoFurtherThanCounterOrFile) {
  add("Alpha");
  add("Beta");
  add("Gamma");
  put(AnimalSuppliersBook.counter, "5\r\n");  // more than the file holds: the 3 slots present
  // The smaller of the two bounds wins: min(5, 3) = 3 here and min(1, 3) = 1 below.
  EXPECT_EQ(listAddressCards(AnimalSuppliersBook).size(), 3u);
  put(AnimalSuppliersBook.counter, "1\r\n");
  EXPECT_EQ(listAddressCards(AnimalSuppliersBook).size(), 1u);
  put(AnimalSuppliersBook.counter, "0\r\n");
  EXPECT_TRUE(listAddressCards(AnimalSuppliersBook).empty());
}

TEST_F(AddressBookFile, AppendReadsTheCounterAtEachSaveAndRefusesAFullBook) {
  add("Alpha");
  add("Beta");
  // The reference lists were reset: the folder emptied and the counter written with 0.
  std::filesystem::remove(pathOf(AnimalSuppliersBook.cards));
  put(AnimalSuppliersBook.counter, "0\r\n");
  // A counter remembered from the earlier saves would give 3 here.
  EXPECT_EQ(add("Neuf"), 1);
  EXPECT_EQ(get(AnimalSuppliersBook.cards).size(), 568u);

  put(AnimalSuppliersBook.counter, "32767\r\n");
  const std::string cards = get(AnimalSuppliersBook.cards);
  auto c = card("De trop");
  const WriteResult refused = test::savedAddressCard(AnimalSuppliersBook, c);
  EXPECT_TRUE(refused.full());
  EXPECT_EQ(refused.file(), "Propos/Admin/PropFournAnim.fic");
  // Both files are compared, since a counter moved without its card would break the numbering.
  EXPECT_EQ(get(AnimalSuppliersBook.counter), "32767\r\n");
  EXPECT_EQ(get(AnimalSuppliersBook.cards), cards);
}

TEST_F(AddressBookFile, TitlesLeaveOutDeletedCardsAndSlotsNeverWritten) {
  add("Vétérinaire Durand");
  add("Effacée");
  add("");  // a card of blanks
  add("Coopérative");
  add("Fournisseur");
  ASSERT_TRUE(
      committed([&](store::Commit& c) { return store::deleteAddressCard(c, AnimalSuppliersBook, 2); }));
  // Card 7 written alone leaves slot 6 as zeros.
  ASSERT_TRUE(committedWrite(RecordFile<AddressCardRecord>(AnimalSuppliersBook.cards), 7, card("Septième")));
  put(AnimalSuppliersBook.counter, "7\r\n");

  // Blanks make up 40 characters, not 40 UTF-8 bytes: "Vétérinaire Durand" has 18 characters,
  // hence 22.
  auto padded = [](const std::string& title, std::size_t blanks) { return title + std::string(blanks, ' '); };
  const std::vector<std::string> all{padded("Vétérinaire Durand", 22), padded("Coopérative", 29),
                                     padded("Fournisseur", 29), padded("Septième", 32)};
  EXPECT_EQ(listAddressTitles(AnimalSuppliersBook), all);
  put(AnimalSuppliersBook.counter, "4\r\n");
  // Counter 4 covers slots 1 to 4; slot 2 is deleted and slot 3 blank, which leaves two titles.
  EXPECT_EQ(listAddressTitles(AnimalSuppliersBook), std::vector<std::string>(all.begin(), all.begin() + 2));
  put(AnimalSuppliersBook.counter, "0\r\n");
  EXPECT_TRUE(listAddressTitles(AnimalSuppliersBook).empty());
  std::filesystem::remove(pathOf(AnimalSuppliersBook.cards));
  put(AnimalSuppliersBook.counter, "3\r\n");
  EXPECT_TRUE(listAddressTitles(AnimalSuppliersBook).empty());
}
