#include "store/codec.h"

#include <bit>
#include <stdexcept>

#include "store/codepage.h"

namespace store {

namespace {

// The integer stored little-endian at `offset`; bytes past the end of the record read as zeros.
template <class U>
U littleEndian(std::string_view record, std::size_t offset) {
  U u = 0;
  for (std::size_t i = sizeof(U); i-- > 0;) {
    unsigned char b = offset + i < record.size() ? static_cast<unsigned char>(record[offset + i]) : 0;
    u = static_cast<U>((u << 8) | b);
  }
  return u;
}

template <class U>
void putLittleEndian(std::string& record, std::size_t offset, U u) {
  for (std::size_t i = 0; i < sizeof(U); ++i) {
    record[offset + i] = static_cast<char>(u & 0xFF);
    u = static_cast<U>(u >> 8);
  }
}

template <class T>
T* target(const FieldRef& ref, FieldKind kind) {
  T* const* p = std::get_if<T*>(&ref);
  if (!p || !*p)
    throw std::logic_error("record field of kind " + std::to_string(static_cast<int>(kind)) +
                           " does not point to a member of that type");
  return *p;
}

std::size_t widthOf(FieldKind kind, std::size_t width) {
  switch (kind) {
    case FieldKind::Int16: return 2;
    case FieldKind::Int32:
    case FieldKind::Single: return 4;
    case FieldKind::Double: return 8;
    case FieldKind::Text: return width;
  }
  return width;
}

}  // namespace

void decodeField(std::string_view record, std::size_t offset, std::size_t width, FieldKind kind,
                 const FieldRef& ref) {
  switch (kind) {
    case FieldKind::Int16:
      *target<std::int16_t>(ref, kind) = static_cast<std::int16_t>(littleEndian<std::uint16_t>(record, offset));
      break;
    case FieldKind::Int32:
      *target<std::int32_t>(ref, kind) = static_cast<std::int32_t>(littleEndian<std::uint32_t>(record, offset));
      break;
    case FieldKind::Single:
      *target<float>(ref, kind) = std::bit_cast<float>(littleEndian<std::uint32_t>(record, offset));
      break;
    case FieldKind::Double:
      *target<double>(ref, kind) = std::bit_cast<double>(littleEndian<std::uint64_t>(record, offset));
      break;
    case FieldKind::Text: {
      std::string_view stored = offset < record.size() ? record.substr(offset, width) : std::string_view();
      std::string& text = *target<std::string>(ref, kind);
      text = fromCp1252(stored);
      if (stored.size() < width) text.append(width - stored.size(), '\0');
      break;
    }
  }
}

void encodeField(std::string& record, std::size_t offset, std::size_t width, FieldKind kind,
                 const FieldRef& ref) {
  const std::size_t w = widthOf(kind, width);
  if (record.size() < offset + w) record.resize(offset + w, '\0');
  switch (kind) {
    case FieldKind::Int16:
      putLittleEndian(record, offset, static_cast<std::uint16_t>(*target<std::int16_t>(ref, kind)));
      break;
    case FieldKind::Int32:
      putLittleEndian(record, offset, static_cast<std::uint32_t>(*target<std::int32_t>(ref, kind)));
      break;
    case FieldKind::Single:
      putLittleEndian(record, offset, std::bit_cast<std::uint32_t>(*target<float>(ref, kind)));
      break;
    case FieldKind::Double:
      putLittleEndian(record, offset, std::bit_cast<std::uint64_t>(*target<double>(ref, kind)));
      break;
    case FieldKind::Text: {
      // One code-page byte per character: cutting the bytes cuts the characters.
      std::string bytes = toCp1252(*target<std::string>(ref, kind));
      bytes.resize(w, ' ');
      record.replace(offset, w, bytes);
      break;
    }
  }
}

}  // namespace store
