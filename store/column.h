#pragma once
// A column of a record file: one field of a record type, found once by its name, read and written
// straight in the bytes of a slot without decoding the whole record. Windows that list thousands
// of rows read the few fields they show through it:
//
//   static const store::Column<store::MedicRecord> date("InterventionDate");
//   std::string scratch;
//   std::string_view shown = date.trimmed(slot, scratch);
//
// A slot is the bytes of one record as its file holds them (`SlotFile::read`, `scan`, or a part
// of `readBlock`); it holds at least the record's length. Every byte offset and every conversion
// between the code page and UTF-8 stays here, in store/.
#include <bit>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "store/codec.h"

namespace store {

// `text` with its blanks cut at both ends (blanks only). The long runs of blanks that pad a
// field are skipped eight bytes at a time.
std::string_view trimBlanks(std::string_view text);

template <class R>
class Column {
 public:
  // std::out_of_range when R has no field of that name.
  explicit Column(std::string_view name) : field_(&fieldNamed<R>(name)) {}

  std::size_t width() const { return field_->width; }
  FieldKind kind() const { return field_->kind; }

  // The field's bytes in the slot, as stored (code page, blanks kept).
  std::string_view raw(const char* slot) const { return {slot + field_->offset, field_->width}; }
  std::string_view raw(std::string_view slot) const { return raw(slot.data()); }

  // True when the stored text has no byte above 0x7F (the same text in the code page and UTF-8).
  bool plain(const char* slot) const { return codec_detail::isAscii(slot + field_->offset, field_->width); }
  bool plain(std::string_view slot) const { return plain(slot.data()); }

  // True when the field starts with the marker of a deleted record ("@@@").
  bool marksDeleted(const char* slot) const { return raw(slot).starts_with(DeletedMarker); }
  bool marksDeleted(std::string_view slot) const { return marksDeleted(slot.data()); }

  // The text as UTF-8, its blanks kept, into `out` (whose room is kept from one row to the next).
  void textInto(const char* slot, std::string& out) const {
    assert(field_->kind == FieldKind::Text);
    codec_detail::decodeText(out, slot + field_->offset, field_->width);
  }
  void textInto(std::string_view slot, std::string& out) const { textInto(slot.data(), out); }
  std::string text(const char* slot) const {
    std::string out;
    textInto(slot, out);
    return out;
  }
  std::string text(std::string_view slot) const { return text(slot.data()); }

  // The text with its blanks cut at both ends: the stored characters themselves when they are
  // plain, else the decoded text kept in `scratch` (valid until `scratch` changes).
  std::string_view trimmed(const char* slot, std::string& scratch) const {
    const std::string_view kept = trimBlanks(raw(slot));
    if (codec_detail::isAscii(kept.data(), kept.size())) return kept;
    codec_detail::decodeText(scratch, kept.data(), kept.size());
    return scratch;
  }
  std::string_view trimmed(std::string_view slot, std::string& scratch) const {
    return trimmed(slot.data(), scratch);
  }

  std::int16_t int16(const char* slot) const {
    assert(field_->kind == FieldKind::Int16);
    return std::bit_cast<std::int16_t>(codec_detail::loadLittleEndian<std::uint16_t>(slot + field_->offset));
  }
  std::int16_t int16(std::string_view slot) const { return int16(slot.data()); }
  std::int32_t int32(const char* slot) const {
    assert(field_->kind == FieldKind::Int32);
    return std::bit_cast<std::int32_t>(codec_detail::loadLittleEndian<std::uint32_t>(slot + field_->offset));
  }
  std::int32_t int32(std::string_view slot) const { return int32(slot.data()); }
  float single(const char* slot) const {
    assert(field_->kind == FieldKind::Single);
    return std::bit_cast<float>(codec_detail::loadLittleEndian<std::uint32_t>(slot + field_->offset));
  }
  float single(std::string_view slot) const { return single(slot.data()); }

  // Writes into a slot (at least the record's length): a text converted to the code page, cut to
  // the field's width and padded with blanks; a number in the file's byte order.
  void patch(char* slot, const std::string& text) const {
    assert(field_->kind == FieldKind::Text);
    codec_detail::encodeText(slot + field_->offset, field_->width, text);
  }
  void patch(std::string& slot, const std::string& text) const { patch(slot.data(), text); }
  void patch(char* slot, std::int16_t n) const {
    assert(field_->kind == FieldKind::Int16);
    codec_detail::storeLittleEndian(slot + field_->offset, std::bit_cast<std::uint16_t>(n));
  }
  void patch(std::string& slot, std::int16_t n) const { patch(slot.data(), n); }

  // The field's bytes that lie within `slot`: shorter, or empty, when the slot ends within the
  // field (the last slot of a file cut short).
  std::string_view rawWithin(std::string_view slot) const {
    if (field_->offset >= slot.size()) return {};
    return slot.substr(field_->offset, field_->width);
  }

  // True when two slots of one length hold the same bytes everywhere but in this field (two copies
  // of one line that differ only by their record number). Slots too short to hold the field are
  // compared whole.
  bool sameElsewhere(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    const std::size_t from = field_->offset, to = from + field_->width;
    if (a.size() < to) return a == b;
    return a.substr(0, from) == b.substr(0, from) && a.substr(to) == b.substr(to);
  }

 private:
  const Field<R>* field_;

  // A column read in other bytes than R's slot: a field of an Excerpt.
  template <class>
  friend class Excerpt;
  explicit Column(const Field<R>* field) : field_(field) {}
};

// A few columns of R kept one after the other: the short copy a window keeps of each of many
// records, read back through the same columns.
//
//   static const store::Excerpt<store::AnimalRecord> kept({"Name", "WorkNo"});
//   kept.copy(slot, out);                      // appends kept.length() bytes
//   kept[0].text(std::string_view(out).substr(0, kept.length()));
template <class R>
class Excerpt {
 public:
  // std::out_of_range when R has no field of one of these names.
  explicit Excerpt(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
      inSlot_.emplace_back(name);
      Field<R> f = fieldNamed<R>(name);
      f.offset = length_;
      length_ += f.width;
      fields_.push_back(std::move(f));
    }
    for (const Field<R>& f : fields_) inExcerpt_.push_back(Column<R>(&f));
  }
  Excerpt(const Excerpt&) = delete;
  Excerpt& operator=(const Excerpt&) = delete;

  std::size_t length() const { return length_; }
  // The excerpt of a slot appended to `out`.
  void copy(std::string_view slot, std::string& out) const {
    for (const Column<R>& c : inSlot_) out.append(c.raw(slot));
  }
  // The column of the i-th name, read in an excerpt's bytes.
  const Column<R>& operator[](std::size_t i) const { return inExcerpt_[i]; }
  // The same column read in a slot of R.
  const Column<R>& inSlot(std::size_t i) const { return inSlot_[i]; }

 private:
  std::vector<Field<R>> fields_;  // the named fields, placed one after the other
  std::vector<Column<R>> inSlot_, inExcerpt_;
  std::size_t length_ = 0;
};

}  // namespace store
