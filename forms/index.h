#pragma once
// Rows, columns, list items and character places are ints in the window run time, as the windows
// count them (-1 often says "none"); the standard containers count with std::size_t. toIndex is
// where the first becomes the second: a negative number there is a fault, raised as the
// run time's "Subscript out of range" instead of reading far outside the container.
#include <cstddef>
#include <stdexcept>

namespace forms {

inline std::size_t toIndex(int i) {
  if (i < 0) throw std::out_of_range("Subscript out of range");
  return static_cast<std::size_t>(i);
}

}  // namespace forms
