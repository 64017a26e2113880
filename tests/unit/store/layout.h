#pragma once
// Checks a record type's table against its documented layout: each field named there sits at its
// offset with its width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>

namespace store_test {

struct ExpectedField {
  const char* name;
  std::size_t offset, width;
};

template <class R>
void expectLayout(std::initializer_list<ExpectedField> layout) {
  const auto& table = R::fields();
  for (const auto& e : layout) {
    auto it = std::find_if(table.begin(), table.end(), [&](auto& f) { return f.name == e.name; });
    ASSERT_NE(it, table.end()) << e.name;
    EXPECT_EQ(it->offset, e.offset) << e.name;
    EXPECT_EQ(it->width, e.width) << e.name;
  }
}

}  // namespace store_test
