// The codec against a plain reference model of the record layout, written here field by field
// from the table (little-endian numbers, code-page texts), byte for byte and value for value,
// on every record type.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/codec.h"
#include "base/codepage.h"
#include "store/records.h"
#include "temp_root.h"

using namespace store;

namespace {

// Every kind, with the numbers at offsets that are not aligned in the bytes.
struct EveryKind {
  std::string Code;  // 3
  std::int16_t Small = 0;
  double Amount = 0;
  std::string Label;  // 17
  std::int32_t Big = 0;
  float Weight = 0;
  std::string Flag;  // 1
  static constexpr std::size_t Length = 3 + 2 + 8 + 17 + 4 + 4 + 1;
  static constexpr std::size_t SlotLength = 41;
  static const FieldTable<EveryKind>& fields() {
    using R = EveryKind;
    static const FieldTable<R> table = TableBuilder<R>()
                                           .text("Code", 3, &R::Code)
                                           .int16("Small", &R::Small)
                                           .dbl("Amount", &R::Amount)
                                           .text("Label", 17, &R::Label)
                                           .int32("Big", &R::Big)
                                           .single("Weight", &R::Weight)
                                           .text("Flag", 1, &R::Flag)
                                           .done();
    return table;
  }
};

// The reference model: one byte at a time, bytes past the end of the record read as zeros.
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

template <class R>
R decodedByField(std::string_view bytes) {
  R r{};
  for (const auto& f : R::fields())
    std::visit(
        [&](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, std::string>) {
            std::string_view stored =
                f.offset < bytes.size() ? bytes.substr(f.offset, f.width) : std::string_view();
            *p = base::fromCp1252(stored);
            if (stored.size() < f.width) p->append(f.width - stored.size(), '\0');
          } else if constexpr (sizeof(T) == 2) {
            *p = std::bit_cast<T>(littleEndian<std::uint16_t>(bytes, f.offset));
          } else if constexpr (sizeof(T) == 4) {
            *p = std::bit_cast<T>(littleEndian<std::uint32_t>(bytes, f.offset));
          } else {
            *p = std::bit_cast<T>(littleEndian<std::uint64_t>(bytes, f.offset));
          }
        },
        f.ref(r));
  return r;
}

template <class R>
std::string encodedByField(R r) {
  std::string bytes(R::Length, '\0');
  for (const auto& f : R::fields())
    std::visit(
        [&](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          if constexpr (std::is_same_v<T, std::string>) {
            std::string text = base::toCp1252(*p);  // one byte per character
            text.resize(f.width, ' ');
            bytes.replace(f.offset, f.width, text);
          } else if constexpr (sizeof(T) == 2) {
            putLittleEndian(bytes, f.offset, std::bit_cast<std::uint16_t>(*p));
          } else if constexpr (sizeof(T) == 4) {
            putLittleEndian(bytes, f.offset, std::bit_cast<std::uint32_t>(*p));
          } else {
            putLittleEndian(bytes, f.offset, std::bit_cast<std::uint64_t>(*p));
          }
        },
        f.ref(r));
  return bytes;
}

// Field by field; numbers bit for bit (a NaN read from the bytes is kept as it is).
template <class R>
void expectSameRecord(R& a, R& b, const std::string& context) {
  for (const auto& f : R::fields()) {
    const FieldRef x = f.ref(a), y = f.ref(b);
    std::visit(
        [&](auto* p) {
          using T = std::remove_pointer_t<decltype(p)>;
          const T* q = std::get<T*>(y);
          if constexpr (std::is_same_v<T, std::string>)
            EXPECT_EQ(*p, *q) << f.name << ", " << context;
          else
            EXPECT_EQ(std::memcmp(p, q, sizeof(T)), 0) << f.name << ", " << context;
        },
        x);
  }
}

// UTF-8 texts the encoder meets: accents, a character cut by the width, characters the code page
// cannot hold, malformed bytes, zero bytes, blanks, long runs of ASCII.
std::string sampleText(std::mt19937& rng) {
  static const std::string parts[] = {"Génisse",
                                      "é",
                                      "€",
                                      "Œuf",
                                      "→",
                                      "牛",
                                      "\xC3",
                                      "\xE9t\xE9",
                                      std::string("a\0b", 3),
                                      " ",
                                      "Prim'Holstein 12345678",
                                      "ÿ",
                                      "’",
                                      "\xF0\x9F\x90\x84",
                                      "abcdefgh"};
  std::string s;
  const int n = static_cast<int>(rng() % 6);
  for (int k = 0; k < n; ++k) s += parts[rng() % std::size(parts)];
  return s;
}

// Slots of random bytes (every value from 0 to 255, runs of ASCII, runs of zeros and blanks),
// whole, longer than the record and cut at every kind of place.
template <class R>
std::vector<std::string> sampleSlots() {
  std::mt19937 rng(20240315);
  std::vector<std::string> slots;
  std::string every;
  for (std::size_t i = 0; i < R::SlotLength; ++i) every += static_cast<char>(i % 256);
  slots.push_back(every);
  slots.push_back(std::string(R::SlotLength, '\0'));
  slots.push_back(std::string(R::SlotLength, ' '));
  for (int k = 0; k < 12; ++k) {
    std::string s(R::SlotLength, '\0');
    for (auto& c : s) {
      const unsigned pick = rng() % 4;
      c = static_cast<char>(pick == 0   ? rng() % 256
                            : pick == 1 ? 0x80 + rng() % 128
                            : pick == 2 ? 'a' + rng() % 26
                                        : ' ');
    }
    slots.push_back(s);
  }
  const std::string whole = slots[3];
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5},
                          R::Length / 2, R::Length - 1, R::Length})
    slots.push_back(whole.substr(0, std::min(cut, whole.size())));
  for (const auto& f : R::fields()) {  // cut inside each field and right after it
    slots.push_back(whole.substr(0, f.offset + 1));
    slots.push_back(whole.substr(0, f.offset + f.width));
  }
  slots.push_back(whole + "junk\xE9");
  return slots;
}

template <class R>
void expectLayoutAgreesWithFields() {
  int k = 0;
  for (const std::string& slot : sampleSlots<R>()) {
    const std::string context =
        "slot " + std::to_string(k++) + " of " + std::to_string(slot.size()) + " bytes";
    R fast = decode<R>(slot);
    R reference = decodedByField<R>(slot);
    expectSameRecord(fast, reference, context);
    EXPECT_EQ(encode(fast), encodedByField(reference)) << context;
    // Decoding into a record that already holds values replaces every field.
    R reused = decode<R>(std::string(R::SlotLength, '\xE9'));
    decodeInto(reused, slot);
    expectSameRecord(reused, reference, context + ", reused record");
  }

  // Records filled with UTF-8 texts of every sort through the references.
  std::mt19937 rng(7);
  for (int n = 0; n < 200; ++n) {
    R r{};
    for (const auto& f : R::fields())
      std::visit(
          [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, std::string>) {
              *p = sampleText(rng);
              if (rng() % 4 == 0) *p = std::string(f.width + rng() % 3, 'x') + *p;
              if (rng() % 8 == 0) *p = std::string(f.width - 1, 'x') + "éa";  // é cut off at the width
            } else {
              const std::uint64_t bits = (std::uint64_t{rng()} << 32) | rng();
              std::memcpy(p, &bits, sizeof(T));
            }
          },
          f.ref(r));
    const std::string bytes = encode(r);
    ASSERT_EQ(bytes, encodedByField(r)) << "record " << n;
    R back = decode<R>(bytes);
    R reference = decodedByField<R>(bytes);
    expectSameRecord(back, reference, "record " + std::to_string(n));
  }
}

template <class R>
class CodecLayout : public ::testing::Test {};

using CodecTypes = ::testing::Types<EveryKind, ReferenceListRecord, AnimalRecord, ExitRecord, GenealogyRecord,
                                    AnimalLotRecord, LotRecord, EtatRecord, WeighingRecord, AgendaRecord>;
TYPED_TEST_SUITE(CodecLayout, CodecTypes);

TYPED_TEST(CodecLayout, AgreesWithTheReferenceModel) { expectLayoutAgreesWithFields<TypeParam>(); }

// Text conversion eight bytes at a time must give what the bytes give one at a time, wherever a
// byte above 0x7F falls among ASCII ones.
TEST(CodecText, EveryByteConvertsTheSameAtEveryPosition) {
  for (int b = 0; b < 256; ++b) {
    const std::string one = base::fromCp1252(std::string(1, static_cast<char>(b)));
    for (std::size_t at = 0; at < 20; ++at) {
      std::string bytes(20, 'a');
      bytes[at] = static_cast<char>(b);
      EXPECT_EQ(base::fromCp1252(bytes), std::string(at, 'a') + one + std::string(19 - at, 'a'))
          << "byte " << b << " at " << at;
    }
  }
}

using CodecFiles = store_test::TempRoot;

TEST_F(CodecFiles, ReadAllOfATruncatedFileAgreesWithTheReferenceModel) {
  std::string bytes;
  for (const std::string& slot : sampleSlots<AgendaRecord>())
    if (slot.size() >= AgendaRecord::SlotLength) bytes += slot.substr(0, AgendaRecord::SlotLength);
  const std::size_t whole = bytes.size() / AgendaRecord::SlotLength;
  bytes += bytes.substr(0, 100);  // a last slot cut short
  ASSERT_TRUE(makeFolder("Agendas"));
  ASSERT_TRUE(replaceFile(AgendaPath, bytes));
  RecordFile<AgendaRecord> file(AgendaPath);
  const auto all = file.readAll(static_cast<std::int32_t>(whole + 2));
  ASSERT_EQ(all.size(), whole + 2);
  for (std::size_t k = 0; k < all.size(); ++k) {
    const std::size_t from = k * AgendaRecord::SlotLength;
    AgendaRecord reference = decodedByField<AgendaRecord>(
        from < bytes.size() ? std::string_view(bytes).substr(from, AgendaRecord::SlotLength) : "");
    AgendaRecord got = all[k];
    expectSameRecord(got, reference, "slot " + std::to_string(k + 1));
  }
}

}  // namespace
