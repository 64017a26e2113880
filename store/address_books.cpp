/*
 * Reads and writes books of fixed-length cards, where a card's number is its slot and a second
 * file holds the highest number used. Both listings take the counted slots and drop the marked
 * ones, so a position in their result is not a card number: with card 2 deleted, the second entry
 * comes from slot 3. Appending, rewriting and deleting go through the caller's Commit, and of the
 * three only appending is handed the counter file.
 */
#include "store/address_books.h"

#include <algorithm>
#include <cerrno>

#include "store/column.h"
#include "store/records.h"

namespace store {

const FieldTable<AddressCardRecord>& AddressCardRecord::fields() {
  using R = AddressCardRecord;
  // Order and widths are the layout in the slot: 2 bytes of number and 566 of text make the 568 of
  // Length.
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .text("Title", 40, &R::Title)
                                         .text("Reference", 10, &R::Reference)
                                         .text("Name", 40, &R::Name)
                                         .text("Address", 40, &R::Address)
                                         .text("PostCode", 6, &R::PostCode)
                                         .text("Town", 40, &R::Town)
                                         .text("Phone1", 15, &R::Phone1)
                                         .text("Phone2", 15, &R::Phone2)
                                         .text("Mobile", 15, &R::Mobile)
                                         .text("Fax", 15, &R::Fax)
                                         .text("Email", 30, &R::Email)
                                         .text("Obs", 200, &R::Obs)
                                         .text("Spare1", 40, &R::Spare1)
                                         .text("Spare2", 40, &R::Spare2)
                                         .text("Spare3", 10, &R::Spare3)
                                         .text("Spare4", 10, &R::Spare4)
                                         .done();
  return table;
}

namespace {

void blankSpares(AddressCardRecord& card) {
  card.Spare1.clear();
  card.Spare2.clear();
  card.Spare3.clear();
  card.Spare4.clear();
}

}  // namespace

std::vector<AddressCardRecord> listAddressCards(const AddressBookFiles& book) {
  std::vector<AddressCardRecord> cards;
  RecordFile<AddressCardRecord> file(book.cards);
  const std::int32_t count = std::min(countedRecords(book.counter, file.slots()), MaxAddressCardNo);
  if (count <= 0) return cards;
  for (AddressCardRecord& card : file.readAll(count))
    if (!isDeleted(card.Title)) cards.push_back(std::move(card));
  return cards;
}

std::vector<std::string> listAddressTitles(const AddressBookFiles& book) {
  static const Column<AddressCardRecord> title("Title");
  std::vector<std::string> titles;
  const SlotFile file(book.cards, AddressCardRecord::SlotLength);
  const std::int32_t count = std::min(countedRecords(book.counter, file), MaxAddressCardNo);
  file.scan(1, count, [&](std::int32_t, Slot slot) {
    if (title.marksDeleted(slot)) return;
    // The length 2 is given because a plain literal would end at its zero byte, leaving only the
    // blank to be tested.
    if (title.raw(slot).find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos) return;
    titles.push_back(title.text(slot));
  });
  return titles;
}

AddressCardRecord readAddressCard(const AddressBookFiles& book, std::int32_t recNo) {
  if (recNo < 1) return {};
  return RecordFile<AddressCardRecord>(book.cards).read(recNo);
}

WriteResult appendAddressCard(Commit& commit, const AddressBookFiles& book, AddressCardRecord& card) {
  // The card is the caller's own, so its spares are emptied there too, even when the append is
  // refused.
  blankSpares(card);
  return appendCounted(commit, book.cards, book.counter, card, MaxAddressCardNo).written;
}

WriteResult rewriteAddressCard(Commit& commit, const AddressBookFiles& book, AddressCardRecord card) {
  // RecNo has 16 bits, so no upper test is needed; a card never numbered still holds 0 and is
  // refused here.
  if (card.RecNo < 1) return WriteResult::failure(book.cards, EINVAL);
  blankSpares(card);
  return RecordFile<AddressCardRecord>(book.cards).write(commit, card.RecNo, card);
}

WriteResult deleteAddressCard(Commit& commit, const AddressBookFiles& book, std::int32_t recNo) {
  if (recNo < 1 || recNo > MaxAddressCardNo) return WriteResult::failure(book.cards, EINVAL);
  // Starts from a fresh card, not the stored one, so nothing of the old name or phone numbers
  // stays in the slot.
  AddressCardRecord card;
  // The range test above makes this cast exact; 40000 would otherwise become -25536.
  card.RecNo = static_cast<std::int16_t>(recNo);
  card.Title = DeletedMarker;
  return RecordFile<AddressCardRecord>(book.cards).write(commit, recNo, card);
}

}  // namespace store
