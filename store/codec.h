#pragma once
// One generic codec for every record type. A record type is a plain struct with
//   static constexpr std::size_t Length;      // bytes the record uses
//   static constexpr std::size_t SlotLength;  // bytes of a slot in its file (>= Length)
//   static const store::FieldTable<R>& fields();
// and the codec reads and writes it from that table: each field's name, place in the bytes,
// width, kind and the member of the struct it fills, given as a pointer to member
// (`.text("Name", 40, &AnimalRecord::Name)`).
#include <algorithm>
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "store/commit.h"
#include "store/files.h"

namespace store {

enum class FieldKind { Int16, Int32, Single, Double, Text };

// A field's member in one record, whatever its kind. Text members hold UTF-8 with their blanks
// as stored.
using FieldRef = std::variant<std::int16_t*, std::int32_t*, float*, double*, std::string*>;

// A member of one element of an array member (the ancestors of a genealogy record).
template <class R>
struct ElementMember {
  virtual ~ElementMember() = default;
  virtual FieldRef in(R& r) const = 0;
};

template <class R>
struct Field {
  std::string name;        // "Label", "Ancestors[3].Name"
  std::size_t offset = 0;  // byte offset in the record
  std::size_t width = 0;   // bytes: 2, 4, 4, 8, or the text width in code-page characters
  FieldKind kind = FieldKind::Text;
  // The member, by kind (the one `kind` names is set), or for a member of an array element its
  // accessor.
  union Member {
    std::int16_t R::*int16;
    std::int32_t R::*int32;
    float R::*single;
    double R::*dbl;
    std::string R::*text;
  } member{};
  std::shared_ptr<const ElementMember<R>> element;

  // The field's member in `r`.
  FieldRef ref(R& r) const {
    if (element) return element->in(r);
    switch (kind) {
      case FieldKind::Int16: return &(r.*member.int16);
      case FieldKind::Int32: return &(r.*member.int32);
      case FieldKind::Single: return &(r.*member.single);
      case FieldKind::Double: return &(r.*member.dbl);
      case FieldKind::Text: break;
    }
    return &(r.*member.text);
  }
};

template <class R>
using FieldTable = std::vector<Field<R>>;

// The field named `name` of a table; std::out_of_range for a name the table does not have.
template <class R>
const Field<R>& fieldNamed(std::string_view name) {
  for (const auto& f : R::fields())
    if (f.name == name) return f;
  throw std::out_of_range("no field " + std::string(name) + " in this record");
}

// Builds a table: fields are laid out in declaration order, each at the end of the previous one,
// so a table reads like the record's documented layout.
template <class R>
class TableBuilder {
 public:
  TableBuilder& int16(std::string name, std::int16_t R::*m) {
    return add(std::move(name), 2, FieldKind::Int16, {.int16 = m});
  }
  TableBuilder& int32(std::string name, std::int32_t R::*m) {
    return add(std::move(name), 4, FieldKind::Int32, {.int32 = m});
  }
  TableBuilder& single(std::string name, float R::*m) {
    return add(std::move(name), 4, FieldKind::Single, {.single = m});
  }
  TableBuilder& dbl(std::string name, double R::*m) {
    return add(std::move(name), 8, FieldKind::Double, {.dbl = m});
  }
  TableBuilder& text(std::string name, std::size_t width, std::string R::*m) {
    return add(std::move(name), width, FieldKind::Text, {.text = m});
  }
  // A member of element `index` of an array member: `.element("Ancestors[0].Name", 40,
  // &GenealogyRecord::Ancestors, 0, &AncestorEntry::Name)` (the width counts for texts only).
  template <class A, class E, class T>
  TableBuilder& element(std::string name, std::size_t width, A R::*array, std::size_t index, T E::*m) {
    struct Access final : ElementMember<R> {
      A R::*array;
      std::size_t index;
      T E::*m;
      Access(A R::*a, std::size_t i, T E::*mm) : array(a), index(i), m(mm) {}
      FieldRef in(R& r) const override { return &((r.*array)[index].*m); }
    };
    constexpr FieldKind kind = std::is_same_v<T, std::int16_t>   ? FieldKind::Int16
                               : std::is_same_v<T, std::int32_t> ? FieldKind::Int32
                               : std::is_same_v<T, float>        ? FieldKind::Single
                               : std::is_same_v<T, double>       ? FieldKind::Double
                                                                 : FieldKind::Text;
    static_assert(kind != FieldKind::Text || std::is_same_v<T, std::string>);
    const std::size_t w = kind == FieldKind::Text ? width : widthOf(kind);
    table_.push_back(
        Field<R>{std::move(name), offset_, w, kind, {}, std::make_shared<Access>(array, index, m)});
    offset_ += w;
    return *this;
  }
  std::size_t offset() const { return offset_; }
  FieldTable<R> done() { return std::move(table_); }

 private:
  static constexpr std::size_t widthOf(FieldKind kind) {
    return kind == FieldKind::Int16 ? 2 : kind == FieldKind::Double ? 8 : 4;
  }
  TableBuilder& add(std::string name, std::size_t width, FieldKind kind, typename Field<R>::Member m) {
    table_.push_back(Field<R>{std::move(name), offset_, width, kind, m, nullptr});
    offset_ += width;
    return *this;
  }
  FieldTable<R> table_;
  std::size_t offset_ = 0;
};

namespace codec_detail {

template <class U>
constexpr U swapBytes(U u) {
  U v = 0;
  for (std::size_t i = 0; i < sizeof(U); ++i) v = static_cast<U>((v << 8) | ((u >> (8 * i)) & 0xFF));
  return v;
}

template <class U>
U loadLittleEndian(const char* p) {
  U u;
  std::memcpy(&u, p, sizeof(U));
  if constexpr (std::endian::native == std::endian::big) u = swapBytes(u);
  return u;
}

template <class U>
void storeLittleEndian(char* p, U u) {
  if constexpr (std::endian::native == std::endian::big) u = swapBytes(u);
  std::memcpy(p, &u, sizeof(U));
}

// True when none of the n bytes is above 0x7F: such bytes are the same text in the code page and
// in UTF-8. Eight bytes at a time.
inline bool isAscii(const char* p, std::size_t n) {
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    any |= w;
  }
  for (; i < n; ++i) any |= static_cast<unsigned char>(p[i]);
  return (any & 0x8080808080808080ull) == 0;
}

// The `width` code-page bytes at `stored` as UTF-8 into `text`.
void decodeCodePageText(std::string& text, const char* stored, std::size_t width);
inline void decodeText(std::string& text, const char* stored, std::size_t width) {
  if (!isAscii(stored, width))
    decodeCodePageText(text, stored, width);
  else if (text.capacity() >= width)
    text.assign(stored, width);
  else
    text = std::string(stored, width);  // allocated at its size (assign would round it up)
}

// The number of code-page characters of a UTF-8 text, its trailing blanks left out.
std::size_t codeTextLength(std::string_view text);

// The text cut to `width` code-page characters and padded with blanks.
void encodeCodePageText(char* out, std::size_t width, const std::string& text);
inline void encodeText(char* out, std::size_t width, const std::string& text) {
  // A UTF-8 text whose first `width` bytes are below 0x80 starts with those `width` characters.
  const std::size_t n = std::min(text.size(), width);
  if (!isAscii(text.data(), n)) {
    encodeCodePageText(out, width, text);
    return;
  }
  std::copy_n(text.data(), n, out);
  std::memset(out + n, ' ', width - n);
}

// A field of one kind as the codec walks it: its place in the bytes and its member.
template <class M>
struct Place {
  std::uint32_t offset, width;
  M member;
};

// The table as the codec walks it: the fields grouped by kind, so that each group is one tight
// loop without a choice per field (fields never overlap, so the order does not matter).
template <class R>
struct Compiled {
  std::vector<Place<std::string R::*>> texts;
  std::vector<Place<std::int16_t R::*>> int16s;
  std::vector<Place<std::int32_t R::*>> int32s;
  std::vector<Place<float R::*>> singles;
  std::vector<Place<double R::*>> doubles;
  std::vector<const Field<R>*> elements;  // members of array elements, through their accessors
  std::size_t extent = 0;                 // end of the last byte a field uses
};

template <class R>
const Compiled<R>& compiled() {
  static const Compiled<R> c = [] {
    Compiled<R> out;
    for (const auto& f : R::fields()) {
      out.extent = std::max(out.extent, f.offset + f.width);
      const auto at = static_cast<std::uint32_t>(f.offset), w = static_cast<std::uint32_t>(f.width);
      if (f.element) {
        out.elements.push_back(&f);
        continue;
      }
      switch (f.kind) {
        case FieldKind::Int16: out.int16s.push_back({at, w, f.member.int16}); break;
        case FieldKind::Int32: out.int32s.push_back({at, w, f.member.int32}); break;
        case FieldKind::Single: out.singles.push_back({at, w, f.member.single}); break;
        case FieldKind::Double: out.doubles.push_back({at, w, f.member.dbl}); break;
        case FieldKind::Text: out.texts.push_back({at, w, f.member.text}); break;
      }
    }
    return out;
  }();
  return c;
}

// Kept out of the field loops: only the ancestors of a genealogy record are array elements.
template <class R>
[[gnu::noinline]] void decodeElement(R& r, const Field<R>& f, const char* in) {
  std::visit(
      [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, std::string>)
          decodeText(*p, in, f.width);
        else if constexpr (sizeof(T) == 2)
          *p = std::bit_cast<T>(loadLittleEndian<std::uint16_t>(in));
        else if constexpr (sizeof(T) == 4)
          *p = std::bit_cast<T>(loadLittleEndian<std::uint32_t>(in));
        else
          *p = std::bit_cast<T>(loadLittleEndian<std::uint64_t>(in));
      },
      f.ref(r));
}

template <class R>
[[gnu::noinline]] void encodeElement(const R& record, const Field<R>& f, char* out) {
  R& r = const_cast<R&>(record);  // only read through here
  std::visit(
      [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, std::string>)
          encodeText(out, f.width, *p);
        else if constexpr (sizeof(T) == 2)
          storeLittleEndian(out, std::bit_cast<std::uint16_t>(*p));
        else if constexpr (sizeof(T) == 4)
          storeLittleEndian(out, std::bit_cast<std::uint32_t>(*p));
        else
          storeLittleEndian(out, std::bit_cast<std::uint64_t>(*p));
      },
      f.ref(r));
}

// Reads every field of `r` from `in`, which holds at least the table's extent.
template <class R>
void decodeAll(R& r, const Compiled<R>& c, const char* in) {
  for (const auto& f : c.texts) decodeText(r.*f.member, in + f.offset, f.width);
  for (const auto& f : c.int16s)
    r.*f.member = std::bit_cast<std::int16_t>(loadLittleEndian<std::uint16_t>(in + f.offset));
  for (const auto& f : c.int32s)
    r.*f.member = std::bit_cast<std::int32_t>(loadLittleEndian<std::uint32_t>(in + f.offset));
  for (const auto& f : c.singles)
    r.*f.member = std::bit_cast<float>(loadLittleEndian<std::uint32_t>(in + f.offset));
  for (const auto& f : c.doubles)
    r.*f.member = std::bit_cast<double>(loadLittleEndian<std::uint64_t>(in + f.offset));
  for (const Field<R>* f : c.elements) decodeElement(r, *f, in + f->offset);
}

// Writes every field of `record` into `out`, which holds at least the table's extent.
template <class R>
void encodeAll(const R& record, const Compiled<R>& c, char* out) {
  for (const auto& f : c.texts) encodeText(out + f.offset, f.width, record.*f.member);
  for (const auto& f : c.int16s)
    storeLittleEndian(out + f.offset, std::bit_cast<std::uint16_t>(record.*f.member));
  for (const auto& f : c.int32s)
    storeLittleEndian(out + f.offset, std::bit_cast<std::uint32_t>(record.*f.member));
  for (const auto& f : c.singles)
    storeLittleEndian(out + f.offset, std::bit_cast<std::uint32_t>(record.*f.member));
  for (const auto& f : c.doubles)
    storeLittleEndian(out + f.offset, std::bit_cast<std::uint64_t>(record.*f.member));
  for (const Field<R>* f : c.elements) encodeElement(record, *f, out + f->offset);
}

}  // namespace codec_detail

// Bytes (at least R::Length; shorter input is read as if padded with zeros) -> record `r`, every
// field of the table replaced. Text fields are converted from the code page; zero bytes in a text
// read as they are ("\0").
template <class R>
void decodeInto(R& r, std::string_view bytes) {
  const auto& c = codec_detail::compiled<R>();
  if (bytes.size() >= c.extent) {
    codec_detail::decodeAll(r, c, bytes.data());
    return;
  }
  // A short record (a truncated file's last slot): its missing bytes are zeros.
  std::string padded(c.extent, '\0');
  bytes.copy(padded.data(), bytes.size());
  codec_detail::decodeAll(r, c, padded.data());
}

template <class R>
R decode(std::string_view bytes) {
  R r{};
  decodeInto(r, bytes);
  return r;
}

// A slot (store/slot.h) -> record, as above.
template <class R>
void decodeInto(R& r, Slot slot) {
  decodeInto(r, slot.bytes_);
}
template <class R>
R decode(Slot slot) {
  R r{};
  decodeInto(r, slot);
  return r;
}
template <class R>
R decode(const SlotBytes& bytes) {
  return decode<R>(bytes.slot());
}

// Record -> R::Length bytes. Texts are converted to the code page, cut to their width in
// characters and padded with blanks.
template <class R>
std::string encode(const R& record) {
  const auto& c = codec_detail::compiled<R>();
  std::string buf(std::max(R::Length, c.extent), '\0');
  codec_detail::encodeAll(record, c, buf.data());
  return buf;
}

// The record as the slot its file would hold (store::slotOf(r).slot() reads like a slot read
// from the file).
template <class R>
SlotBytes slotOf(const R& record) {
  return SlotBytes(encode(record));
}

// ---- texts that fit their field ---------------------------------------------------------------
// The codec cuts a text longer than its field. A window that writes what a person typed (or a
// figure it computed from it) asks first whether the text is stored whole, and refuses it with
// its own message rather than let part of a number be written.

// The width, in code-page characters, of the text field whose member is `member`;
// std::out_of_range when R's table has no such text field.
template <class R>
std::size_t textWidth(std::string R::*member) {
  for (const auto& f : R::fields())
    if (f.kind == FieldKind::Text && !f.element && f.member.text == member) return f.width;
  throw std::out_of_range("no such text field in this record");
}

// True when `text` is stored whole in the text field `member`: without its trailing blanks it
// holds no more code-page characters than the field's width.
template <class R>
bool fitsField(std::string R::*member, std::string_view text) {
  return codec_detail::codeTextLength(text) <= textWidth(member);
}

// The first of `members` whose text in `r` the codec would cut; nullptr when each one fits.
template <class R>
std::string R::*firstCutField(const R& r, std::initializer_list<std::string R::*> members) {
  for (std::string R::*m : members)
    if (!fitsField(m, r.*m)) return m;
  return nullptr;
}

// The text "@@@" at the start of a key field marks a deleted record.
inline constexpr const char* DeletedMarker = "@@@";

// A record type whose deleted records carry the marker at the start of a key field names that
// field: `static constexpr const char* DeletedKey = "NationalNo";`.
template <class R>
concept MarksDeletion = requires {
  { R::DeletedKey } -> std::convertible_to<const char*>;
};

// A random-access file of records of one type.
template <class R>
class RecordFile {
 public:
  explicit RecordFile(std::string_view relative) : file_(relative, R::SlotLength) {}
  std::int32_t slotCount() const { return file_.slotCount(); }
  // `error` as SlotFile::read gives it: a file that is there but cannot be read.
  R read(std::int32_t slot, int* error = nullptr) const { return decode<R>(file_.read(slot, error)); }
  // Record `slot` written as one write of a save (store/commit.h). A deleted record stays deleted:
  // a live record written over a slot that holds the deleted marker is refused
  // (DeletedRecordError) and the slot is left as it is.
  WriteResult write(Commit& commit, std::int32_t slot, const R& r) {
    if (WriteResult w = refusedOver(slot, r); !w) return w;
    return commit.write(file_, slot, encode(r));
  }
  const SlotFile& slots() const { return file_; }
  // Records 1..count (count records, zero records beyond the end of the file).
  std::vector<R> readAll(std::int32_t count) const {
    std::vector<R> out;
    if (count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    file_.scan(1, count, [&](std::int32_t, Slot slot) { decodeInto(out.emplace_back(), slot); });
    return out;
  }

 private:
  WriteResult refusedOver(std::int32_t slot, const R& r) const {
    if constexpr (MarksDeletion<R>) {
      if (!isMarked(r) && slot >= 1 && slot <= file_.slotCount()) {
        const auto& key = fieldNamed<R>(R::DeletedKey);
        if (file_.read(slot).view().compare(key.offset, 3, DeletedMarker) == 0)
          return WriteResult::failure(file_.relative(), DeletedRecordError);
      }
    }
    return {};
  }
  static bool isMarked(const R& r) {
    return (r.*(fieldNamed<R>(R::DeletedKey).member.text)).starts_with(DeletedMarker);
  }
  SlotFile file_;
};

// Record numbers held in a 16-bit RecNo field stop at this one.
inline constexpr std::int32_t MaxRecNo16 = 32767;

// What an append did: the new record's number, or why there is none.
struct AppendResult {
  std::int32_t recNo = 0;  // 0 when nothing was appended
  WriteResult written;     // the file or counter that could not be written, or the file full
  bool ok() const { return recNo > 0; }
  bool full() const { return written.full(); }  // the file already reached its last number
};

// Appends a record to a file counted by a counter file, as every writer does, through the commit
// of its save: the record goes to the next record number n (nextRecordNo: the counter's next, over
// any orphan an interrupted save left beyond it) with its RecNo set to n, then the counter becomes n. A
// file already at `maxNo` is refused and nothing is written; a failed write has put the save back.
template <class R>
AppendResult appendCounted(Commit& commit, std::string_view records, std::string_view counter, R& r,
                           std::int32_t maxNo = MaxRecNo16) {
  AppendResult out;
  RecordFile<R> file(records);
  if (!(out.written = roomFor(counter, file.slots(), maxNo))) return out;
  const std::int32_t next = nextRecordNo(counter, file.slots());
  r.RecNo = static_cast<decltype(r.RecNo)>(next);
  commit.keepAhead({std::string(counter)});  // journaled with the record's file, in one write
  if (!(out.written = file.write(commit, next, r))) return out;
  if (!(out.written = commit.writeCounter(counter, next))) return out;
  out.recNo = next;
  return out;
}

}  // namespace store
