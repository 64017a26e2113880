#pragma once
// Records the tests lay down, each appended with its counter as a save of its own, finished, as
// the window that writes it saves it.
#include <string_view>

#include "store/address_books.h"
#include "store/agenda_records.h"
#include "store/codec.h"
#include "store/repro_records.h"
#include "tests/unit/support/committed.h"

namespace test {

template <class R>
store::AppendResult savedAppend(std::string_view records, std::string_view counter, R& r) {
  return committed([&](store::Commit& c) { return store::appendCounted(c, records, counter, r); });
}
inline store::AgendaAppend savedAgendaRecord(store::AgendaRecord r) {
  return committed([&](store::Commit& c) { return store::appendAgendaRecord(c, r); });
}
inline store::AppendResult savedLactation(store::LactationRecord& r) {
  return committed([&](store::Commit& c) { return store::appendLactation(c, r); });
}
inline store::WriteResult savedAddressCard(const store::AddressBookFiles& book,
                                           store::AddressCardRecord& card) {
  return committed([&](store::Commit& c) { return store::appendAddressCard(c, book, card); });
}

}  // namespace test
