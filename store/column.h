#pragma once
// A column of a record file: one field of a record type, found once by its name, read and written
// straight in the bytes of a slot without decoding the whole record. Windows that list thousands
// of rows read the few fields they show through it:
//
//   static const store::Column<store::MedicRecord> date("InterventionDate");
//   std::string scratch;
//   std::string_view shown = date.trimmed(slot, scratch);
//
// A slot (store::Slot) is one record as its file holds them (`SlotFile::read`, `scan`, or a slot
// of a `readBlock` seen through store::SlotBlock); it holds at least the record's length. Its
// bytes are private to store/: every byte offset and every conversion between the code page and
// UTF-8 stays here.
#include <bit>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "store/codec.h"
#include "store/slot.h"

namespace store {

// `text` with its blanks cut at both ends (blanks only). The long runs of blanks that pad a
// field are skipped eight bytes at a time.
std::string_view trimBlanks(std::string_view text);

// A field's place in a record's bytes, read and written in a slot: what every Column<R> is.
class FieldColumn {
 public:
  std::size_t width() const { return width_; }
  FieldKind kind() const { return kind_; }

  // The field's bytes in the slot, as stored (code page, blanks kept).
  std::string_view raw(Slot slot) const { return {at(slot), width_}; }

  // True when the stored text has no byte above 0x7F (the same text in the code page and UTF-8).
  bool plain(Slot slot) const { return codec_detail::isAscii(at(slot), width_); }

  // True when the field starts with the marker of a deleted record ("@@@").
  bool marksDeleted(Slot slot) const { return raw(slot).starts_with(DeletedMarker); }

  // The text as UTF-8, its blanks kept, into `out` (whose room is kept from one row to the next).
  void textInto(Slot slot, std::string& out) const {
    assert(kind_ == FieldKind::Text);
    codec_detail::decodeText(out, at(slot), width_);
  }
  std::string text(Slot slot) const {
    std::string out;
    textInto(slot, out);
    return out;
  }

  // The text with its blanks cut at both ends: the stored characters themselves when they are
  // plain, else the decoded text kept in `scratch` (valid until `scratch` changes).
  std::string_view trimmed(Slot slot, std::string& scratch) const {
    const std::string_view kept = trimBlanks(raw(slot));
    if (codec_detail::isAscii(kept.data(), kept.size())) return kept;
    codec_detail::decodeText(scratch, kept.data(), kept.size());
    return scratch;
  }

  std::int16_t int16(Slot slot) const {
    assert(kind_ == FieldKind::Int16);
    return std::bit_cast<std::int16_t>(codec_detail::loadLittleEndian<std::uint16_t>(at(slot)));
  }
  std::int32_t int32(Slot slot) const {
    assert(kind_ == FieldKind::Int32);
    return std::bit_cast<std::int32_t>(codec_detail::loadLittleEndian<std::uint32_t>(at(slot)));
  }
  float single(Slot slot) const {
    assert(kind_ == FieldKind::Single);
    return std::bit_cast<float>(codec_detail::loadLittleEndian<std::uint32_t>(at(slot)));
  }

  // Writes into slot bytes (at least the record's length): a text converted to the code page, cut
  // to the field's width and padded with blanks; a number in the file's byte order.
  void patch(SlotBytes& slot, const std::string& text) const {
    assert(kind_ == FieldKind::Text);
    codec_detail::encodeText(slot.data() + offset_, width_, text);
  }
  void patch(SlotBytes& slot, std::int16_t n) const {
    assert(kind_ == FieldKind::Int16);
    codec_detail::storeLittleEndian(slot.data() + offset_, std::bit_cast<std::uint16_t>(n));
  }

  // The field's bytes that lie within the first `held` bytes of the slot: shorter, or empty, when
  // the slot ends within the field (the last slot of a file cut short, SlotFile::scanHeld).
  std::string_view rawWithin(Slot slot, std::size_t held) const {
    const std::string_view bytes = slot.bytes_.substr(0, held);
    if (offset_ >= bytes.size()) return {};
    return bytes.substr(offset_, width_);
  }

  // True when two slots of one length hold the same bytes everywhere but in this field (two copies
  // of one line that differ only by their record number). Slots too short to hold the field are
  // compared whole.
  bool sameElsewhere(Slot slotA, Slot slotB) const {
    const std::string_view a = slotA.bytes_, b = slotB.bytes_;
    if (a.size() != b.size()) return false;
    const std::size_t from = offset_, to = from + width_;
    if (a.size() < to) return a == b;
    return a.substr(0, from) == b.substr(0, from) && a.substr(to) == b.substr(to);
  }

 protected:
  FieldColumn(std::size_t offset, std::size_t width, FieldKind kind)
      : offset_(offset), width_(width), kind_(kind) {}

 private:
  const char* at(Slot slot) const { return slot.bytes_.data() + offset_; }
  std::size_t offset_, width_;
  FieldKind kind_;
};

template <class R>
class Column : public FieldColumn {
 public:
  // std::out_of_range when R has no field of that name.
  explicit Column(std::string_view name) : Column(fieldNamed<R>(name)) {}

 private:
  explicit Column(const Field<R>& f) : FieldColumn(f.offset, f.width, f.kind) {}
};

// One field of R, known by its name, read from a slot into its member of a record: what a sort
// that needs a few fields of each record decodes.
template <class R>
class FieldReader {
 public:
  // std::out_of_range when R has no field of that name; std::invalid_argument for a field of an
  // array's element or a double, which are read with their record.
  explicit FieldReader(std::string_view name) : field_(&fieldNamed<R>(name)), column_(name) {
    if (field_->element || field_->kind == FieldKind::Double)
      throw std::invalid_argument("field " + std::string(name) + " is not read alone");
  }
  void into(Slot slot, R& r) const {
    std::visit([&](auto* member) { read(slot, *member); }, field_->ref(r));
  }

 private:
  void read(Slot slot, std::int16_t& v) const { v = column_.int16(slot); }
  void read(Slot slot, std::int32_t& v) const { v = column_.int32(slot); }
  void read(Slot slot, float& v) const { v = column_.single(slot); }
  void read(Slot /*slot*/, double& /*v*/) const {}  // refused by the constructor
  void read(Slot slot, std::string& v) const { column_.textInto(slot, v); }
  const Field<R>* field_;
  Column<R> column_;
};

// A blank slot of `length` bytes (zeros) whose key field holds the marker of a deleted record,
// followed by blanks: what deleting a record writes.
template <class R>
SlotBytes deletedSlot(std::string_view keyField, std::size_t length = R::Length) {
  SlotBytes bytes = SlotBytes::zeros(length);
  Column<R>(keyField).patch(bytes, std::string(DeletedMarker));
  return bytes;
}

}  // namespace store
