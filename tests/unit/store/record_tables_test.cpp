// Every record type's field table against its documented byte length.
//
// A new record type is checked once it is added to store/record_types.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "store/record_types.h"

namespace {

using store::FieldKind;

std::size_t expectedWidth(FieldKind kind) {
  switch (kind) {
    case FieldKind::Int16: return 2;
    case FieldKind::Int32: return 4;
    case FieldKind::Single: return 4;
    case FieldKind::Double: return 8;
    case FieldKind::Text: return 0;  // any width above 0
  }
  return 0;
}

// The variant alternative a field of each kind must point to.
std::size_t expectedAlternative(FieldKind kind) {
  switch (kind) {
    case FieldKind::Int16: return 0;
    case FieldKind::Int32: return 1;
    case FieldKind::Single: return 2;
    case FieldKind::Double: return 3;
    case FieldKind::Text: return 4;
  }
  return 99;
}

// Puts a value particular to field number k through its reference.
void fill(const store::FieldRef& ref, std::size_t k, std::size_t width) {
  const int n = static_cast<int>(k) + 1;
  std::visit(
      [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, std::string>) {
          std::string s = "F" + std::to_string(n);
          s.resize(width, static_cast<char>('a' + k % 26));
          *p = s.substr(0, width);
        } else {
          *p = static_cast<T>(n * 3);
        }
      },
      ref);
}

bool sameValue(const store::FieldRef& a, const store::FieldRef& b) {
  return std::visit(
      [&](auto* p) {
        using P = decltype(p);
        return *p == *std::get<P>(b);
      },
      a);
}

}  // namespace

// Checks a record type's table: fields that do not overlap and end within the record, the last one
// ending exactly at R::Length, a slot at least as long as the record, widths that agree with the
// kinds, references of the right type to distinct members, and a value written to each field that
// comes back through the codec.
template <class R>
void expectTableMatchesLength() {
  const auto& table = R::fields();
  ASSERT_FALSE(table.empty());
  EXPECT_GE(R::SlotLength, R::Length);

  std::set<std::string> names;
  for (const auto& f : table) {
    EXPECT_FALSE(f.name.empty());
    EXPECT_TRUE(names.insert(f.name).second) << "field named twice: " << f.name;
    const std::size_t w = expectedWidth(f.kind);
    if (w) {
      EXPECT_EQ(f.width, w) << f.name;
    } else {
      EXPECT_GT(f.width, 0u) << f.name;
    }
    EXPECT_LE(f.offset + f.width, R::Length) << f.name << " ends beyond the record";
    R r{};
    EXPECT_EQ(f.ref(r).index(), expectedAlternative(f.kind)) << f.name << " points to another type";
  }

  std::vector<const store::Field<R>*> byOffset;
  for (const auto& f : table) byOffset.push_back(&f);
  std::stable_sort(byOffset.begin(), byOffset.end(), [](auto* a, auto* b) { return a->offset < b->offset; });
  for (std::size_t i = 1; i < byOffset.size(); ++i)
    EXPECT_LE(byOffset[i - 1]->offset + byOffset[i - 1]->width, byOffset[i]->offset)
        << byOffset[i - 1]->name << " overlaps " << byOffset[i]->name;
  std::size_t end = 0;
  for (auto* f : byOffset) end = std::max(end, f->offset + f->width);
  EXPECT_EQ(end, R::Length) << "the last field must end exactly at the record's length";

  // Distinct values through every reference survive an encode and a decode; two fields bound to
  // one member would overwrite each other here.
  R r{};
  for (std::size_t k = 0; k < table.size(); ++k) fill(table[k].ref(r), k, table[k].width);
  const std::string bytes = store::encode(r);
  EXPECT_EQ(bytes.size(), R::Length);
  R back = store::decode<R>(bytes);
  for (const auto& f : table) EXPECT_TRUE(sameValue(f.ref(back), f.ref(r))) << f.name;
}

template <class R>
class RecordTable : public ::testing::Test {};

// Every record type of store/record_types.h.
using RecordTypes = store::EveryRecordType<::testing::Types>;

TYPED_TEST_SUITE(RecordTable, RecordTypes);

TYPED_TEST(RecordTable, FieldsMatchTheDocumentedLength) { expectTableMatchesLength<TypeParam>(); }

TEST(RecordTable, ReferenceListRecordLayout) {
  struct Expected {
    const char* name;
    std::size_t offset, width;
    FieldKind kind;
  };
  const Expected layout[] = {
      {"Label", 0, 40, FieldKind::Text},    {"Code", 40, 4, FieldKind::Text},
      {"Number", 44, 2, FieldKind::Int16},  {"Label2", 46, 40, FieldKind::Text},
      {"Number2", 86, 2, FieldKind::Int16},
  };
  const auto& table = store::ReferenceListRecord::fields();
  ASSERT_EQ(table.size(), std::size(layout));
  for (std::size_t k = 0; k < table.size(); ++k) {
    EXPECT_EQ(table[k].name, layout[k].name);
    EXPECT_EQ(table[k].offset, layout[k].offset) << layout[k].name;
    EXPECT_EQ(table[k].width, layout[k].width) << layout[k].name;
    EXPECT_EQ(table[k].kind, layout[k].kind) << layout[k].name;
  }
  EXPECT_EQ(store::ReferenceListRecord::Length, 88u);
  EXPECT_EQ(store::ReferenceListRecord::SlotLength, 88u);
}
