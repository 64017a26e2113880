#include "store/address_books.h"

namespace store {

const FieldTable<AddressCardHead>& AddressCardHead::fields() {
  using R = AddressCardHead;
  static const FieldTable<R> table = TableBuilder<R>()
                                         .int16("RecNo", &R::RecNo)
                                         .text("Title", 40, &R::Title)
                                         .text("Reference", 10, &R::Reference)
                                         .done();
  return table;
}

}  // namespace store
