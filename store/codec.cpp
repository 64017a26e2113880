#include "store/codec.h"

#include <bit>
#include <cstring>
#include <new>
#include <stdexcept>

#include "base/codepage.h"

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

// ---- the placed codec --------------------------------------------------------------------

template <class U>
U loadLittleEndian(const char* p) {
  U u;
  std::memcpy(&u, p, sizeof(U));
  if constexpr (std::endian::native == std::endian::big) {
    U v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) v = static_cast<U>((v << 8) | ((u >> (8 * i)) & 0xFF));
    u = v;
  }
  return u;
}

template <class U>
void storeLittleEndian(char* p, U u) {
  if constexpr (std::endian::native == std::endian::big) {
    for (std::size_t i = 0; i < sizeof(U); ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  } else {
    std::memcpy(p, &u, sizeof(U));
  }
}

// Members are copied as bytes: the layout only places members of exactly the field's type.
template <class T, class U>
void loadMember(unsigned char* member, const char* bytes) {
  const T value = std::bit_cast<T>(loadLittleEndian<U>(bytes));
  std::memcpy(member, &value, sizeof(T));
}

template <class T, class U>
void storeMember(char* bytes, const unsigned char* member) {
  T value;
  std::memcpy(&value, member, sizeof(T));
  storeLittleEndian(bytes, std::bit_cast<U>(value));
}

std::string& textAt(unsigned char* member) { return *std::launder(reinterpret_cast<std::string*>(member)); }
const std::string& textAt(const unsigned char* member) {
  return *std::launder(reinterpret_cast<const std::string*>(member));
}

// True when none of the n bytes is above 0x7F: such bytes are the same text in the code page and
// in UTF-8. Eight bytes at a time.
bool isAscii(const char* p, std::size_t n) {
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

void decodeText(std::string& text, const char* stored, std::size_t width) {
  if (!isAscii(stored, width))
    text = base::fromCp1252(std::string_view(stored, width));
  else if (text.capacity() >= width)
    text.assign(stored, width);
  else
    text = std::string(stored, width);  // allocated at its size (assign would round it up)
}

// The text cut to `width` code-page characters and padded with blanks.
void encodeText(char* out, std::size_t width, const std::string& text) {
  // A UTF-8 text whose first `width` bytes are below 0x80 starts with those `width` characters.
  std::size_t n = std::min(text.size(), width);
  if (isAscii(text.data(), n)) {
    std::memcpy(out, text.data(), n);
  } else {
    const std::string bytes = base::toCp1252(text);
    n = std::min(bytes.size(), width);
    std::memcpy(out, bytes.data(), n);
  }
  std::memset(out + n, ' ', width - n);
}

// Which alternative of FieldRef a field of each kind points to, and its size and alignment.
struct MemberType {
  std::size_t alternative, size, align;
};

MemberType memberType(FieldKind kind) {
  switch (kind) {
    case FieldKind::Int16: return {0, sizeof(std::int16_t), alignof(std::int16_t)};
    case FieldKind::Int32: return {1, sizeof(std::int32_t), alignof(std::int32_t)};
    case FieldKind::Single: return {2, sizeof(float), alignof(float)};
    case FieldKind::Double: return {3, sizeof(double), alignof(double)};
    case FieldKind::Text: return {4, sizeof(std::string), alignof(std::string)};
  }
  return {5, 0, 1};
}

}  // namespace

void RecordLayout::add(std::size_t offset, std::size_t width, FieldKind kind, const FieldRef& ref,
                       const void* probe, std::size_t size) {
  const std::size_t w = widthOf(kind, width);
  extent_ = std::max(extent_, offset + w);
  const MemberType type = memberType(kind);
  const void* target = ref.index() == type.alternative
                           ? std::visit([](auto* p) -> const void* { return p; }, ref)
                           : nullptr;
  const auto at = reinterpret_cast<std::uintptr_t>(target);
  const auto base = reinterpret_cast<std::uintptr_t>(probe);
  if (!target || at < base || at - base + type.size > size || at % type.align != 0) {
    placed_ = false;
    return;
  }
  places_.push_back(Place{offset, w, kind, static_cast<std::size_t>(at - base)});
}

void RecordLayout::decode(void* record, std::string_view bytes) const {
  auto* base = static_cast<unsigned char*>(record);
  if (bytes.size() >= extent_) {
    decodeFrom(base, bytes.data());
    return;
  }
  // A short record (a truncated file's last slot): its missing bytes are zeros.
  std::string padded(extent_, '\0');
  bytes.copy(padded.data(), bytes.size());
  decodeFrom(base, padded.data());
}

void RecordLayout::decodeFrom(unsigned char* record, const char* bytes) const {
  for (const Place& p : places_) {
    const char* in = bytes + p.offset;
    unsigned char* member = record + p.member;
    switch (p.kind) {
      case FieldKind::Int16: loadMember<std::int16_t, std::uint16_t>(member, in); break;
      case FieldKind::Int32: loadMember<std::int32_t, std::uint32_t>(member, in); break;
      case FieldKind::Single: loadMember<float, std::uint32_t>(member, in); break;
      case FieldKind::Double: loadMember<double, std::uint64_t>(member, in); break;
      case FieldKind::Text: decodeText(textAt(member), in, p.width); break;
    }
  }
}

void RecordLayout::encode(const void* record, std::string& out) const {
  const auto* base = static_cast<const unsigned char*>(record);
  char* bytes = out.data();
  for (const Place& p : places_) {
    char* o = bytes + p.offset;
    const unsigned char* member = base + p.member;
    switch (p.kind) {
      case FieldKind::Int16: storeMember<std::int16_t, std::uint16_t>(o, member); break;
      case FieldKind::Int32: storeMember<std::int32_t, std::uint32_t>(o, member); break;
      case FieldKind::Single: storeMember<float, std::uint32_t>(o, member); break;
      case FieldKind::Double: storeMember<double, std::uint64_t>(o, member); break;
      case FieldKind::Text: encodeText(o, p.width, textAt(member)); break;
    }
  }
}

// ---- field by field through the references ------------------------------------------------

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
      text = base::fromCp1252(stored);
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
      std::string bytes = base::toCp1252(*target<std::string>(ref, kind));
      bytes.resize(w, ' ');
      record.replace(offset, w, bytes);
      break;
    }
  }
}

}  // namespace store
