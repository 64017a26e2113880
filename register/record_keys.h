#pragma once
// The key of a record read straight from its slot's bytes, through the record's table: windows
// that pick a few records out of a large file test the key before decoding the whole record.
#include <cstdint>
#include <string_view>

#include "store/codec.h"
#include "store/column.h"
#include "store/records.h"

namespace herd {

// A text key, its surrounding blanks removed, in the code page; empty for a deleted record.
template <class R>
class TextKey {
 public:
  explicit TextKey(const char* name) : column_(name) {}
  std::string_view of(store::Slot slot) const {
    // A field never written ends in zero bytes, maybe mixed with blanks.
    std::string_view v = store::trimBlanks(column_.raw(slot));
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.remove_suffix(1);
    if (v.starts_with(store::DeletedMarker)) return {};
    return v;
  }

 private:
  store::Column<R> column_;
};

// A 16-bit key (an animal number); 0 for a record whose text key marks it deleted.
template <class R>
class NumberKey {
 public:
  NumberKey(const char* name, const char* textKey) : column_(name), text_(textKey) {}
  std::int32_t of(store::Slot slot) const {
    if (text_.of(slot).empty()) return 0;
    return column_.int16(slot);
  }

 private:
  store::Column<R> column_;
  TextKey<R> text_;
};

}  // namespace herd
