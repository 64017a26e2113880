#pragma once
// One generic codec for every record type. A record type is a plain struct with
//   static constexpr std::size_t Length;      // bytes the record uses
//   static constexpr std::size_t SlotLength;  // bytes of a slot in its file (>= Length)
//   static const store::FieldTable<R>& fields();
// and the codec reads and writes it from that table of fields (offset, width, kind).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "store/files.h"

namespace store {

enum class FieldKind { Int16, Int32, Single, Double, Text };

// Where a field lives in the struct. Text fields hold UTF-8 with their blanks as stored.
using FieldRef = std::variant<std::int16_t*, std::int32_t*, float*, double*, std::string*>;

template <class R>
struct Field {
  std::string name;         // "Label", "Ancestors[3].Name"
  std::size_t offset = 0;   // byte offset in the record
  std::size_t width = 0;    // bytes: 2, 4, 4, 8, or the text width in code-page characters
  FieldKind kind = FieldKind::Text;
  std::function<FieldRef(R&)> ref;
};

template <class R>
using FieldTable = std::vector<Field<R>>;

// Table building helpers: fields are laid out in declaration order, each at the end of the
// previous one, so a table reads like the record's documented layout.
template <class R>
class TableBuilder {
 public:
  TableBuilder& int16(std::string name, std::function<std::int16_t*(R&)> f) {
    return add(std::move(name), 2, FieldKind::Int16, [f](R& r) -> FieldRef { return f(r); });
  }
  TableBuilder& int32(std::string name, std::function<std::int32_t*(R&)> f) {
    return add(std::move(name), 4, FieldKind::Int32, [f](R& r) -> FieldRef { return f(r); });
  }
  TableBuilder& single(std::string name, std::function<float*(R&)> f) {
    return add(std::move(name), 4, FieldKind::Single, [f](R& r) -> FieldRef { return f(r); });
  }
  TableBuilder& dbl(std::string name, std::function<double*(R&)> f) {
    return add(std::move(name), 8, FieldKind::Double, [f](R& r) -> FieldRef { return f(r); });
  }
  TableBuilder& text(std::string name, std::size_t width, std::function<std::string*(R&)> f) {
    return add(std::move(name), width, FieldKind::Text, [f](R& r) -> FieldRef { return f(r); });
  }
  std::size_t offset() const { return offset_; }
  FieldTable<R> done() { return std::move(table_); }

 private:
  TableBuilder& add(std::string name, std::size_t width, FieldKind kind,
                    std::function<FieldRef(R&)> ref) {
    table_.push_back(Field<R>{std::move(name), offset_, width, kind, std::move(ref)});
    offset_ += width;
    return *this;
  }
  FieldTable<R> table_;
  std::size_t offset_ = 0;
};

// Field-level codec through a field's reference, for the tables the record layout below cannot
// place.
void decodeField(std::string_view record, std::size_t offset, std::size_t width, FieldKind kind,
                 const FieldRef& ref);
void encodeField(std::string& record, std::size_t offset, std::size_t width, FieldKind kind,
                 const FieldRef& ref);

// A record type's table resolved once for speed: each field's member as a byte offset inside the
// struct, so that records are read and written by address arithmetic in one tight loop instead of
// a call through the field's reference per field. A reference must name a member of the record it
// is given, as every table does. A table with a reference that points elsewhere, to nothing or to a
// member of another type is not placed: its records go field by field through the references,
// which behave (and fail) as they always did.
class RecordLayout {
 public:
  // Adds the next field of the table; `ref` is what its reference gives for `probe`, an object of
  // `size` bytes.
  void add(std::size_t offset, std::size_t width, FieldKind kind, const FieldRef& ref,
           const void* probe, std::size_t size);

  bool placed() const { return placed_; }           // every field added has its place
  std::size_t extent() const { return extent_; }    // end of the last byte a field uses

  // Decodes every field into `record` (an object of the type the layout was made for); bytes
  // past the end of `bytes` read as zeros.
  void decode(void* record, std::string_view bytes) const;
  // Encodes every field of `record` into `out`, which is at least extent() bytes long.
  void encode(const void* record, std::string& out) const;

 private:
  struct Place {
    std::size_t offset;  // in the bytes
    std::size_t width;   // bytes: 2, 4, 8 for numbers, the text width in characters
    FieldKind kind;
    std::size_t member;  // byte offset of the member in the struct
  };
  void decodeFrom(unsigned char* record, const char* bytes) const;
  std::vector<Place> places_;
  std::size_t extent_ = 0;
  bool placed_ = true;
};

template <class R>
const RecordLayout& recordLayout() {
  static const RecordLayout layout = [] {
    RecordLayout l;
    R probe{};
    for (const auto& f : R::fields()) l.add(f.offset, f.width, f.kind, f.ref(probe), &probe, sizeof(R));
    return l;
  }();
  return layout;
}

// Bytes (at least R::Length; shorter input is read as if padded with zeros) -> record `r`, every
// field of the table replaced. Text fields are converted from the code page; zero bytes in a text
// read as they are ("\0").
template <class R>
void decodeInto(R& r, std::string_view bytes) {
  const RecordLayout& layout = recordLayout<R>();
  if (layout.placed()) {
    layout.decode(&r, bytes);
    return;
  }
  // decodeField reads bytes past the end of `bytes` as zeros.
  for (const auto& f : R::fields()) decodeField(bytes, f.offset, f.width, f.kind, f.ref(r));
}

template <class R>
R decode(std::string_view bytes) {
  R r{};
  decodeInto(r, bytes);
  return r;
}

// Record -> R::Length bytes. Texts are converted to the code page, cut to their width in
// characters and padded with blanks.
template <class R>
std::string encode(const R& record) {
  const RecordLayout& layout = recordLayout<R>();
  std::string buf(std::max(R::Length, layout.extent()), '\0');
  if (layout.placed()) {
    layout.encode(&record, buf);
    return buf;
  }
  R& r = const_cast<R&>(record);  // refs only read through here
  for (const auto& f : R::fields()) encodeField(buf, f.offset, f.width, f.kind, f.ref(r));
  return buf;
}

// A random-access file of records of one type.
template <class R>
class RecordFile {
 public:
  explicit RecordFile(std::string_view relative) : file_(relative, R::SlotLength) {}
  std::int32_t slotCount() const { return file_.slotCount(); }
  R read(std::int32_t slot) const { return decode<R>(file_.read(slot)); }
  WriteResult write(std::int32_t slot, const R& r) { return file_.write(slot, encode(r)); }
  const SlotFile& slots() const { return file_; }
  // Records 1..count (count records, zero records beyond the end of the file).
  std::vector<R> readAll(std::int32_t count) const {
    std::vector<R> out;
    if (count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    file_.scan(1, count,
               [&](std::int32_t, std::string_view bytes) { decodeInto(out.emplace_back(), bytes); });
    return out;
  }

 private:
  SlotFile file_;
};

}  // namespace store
