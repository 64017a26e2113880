/*
 * Checks and compares labels: StorableLabel strips leading blanks, then EndsList judges the first
 * character left.
 */
#include "ui/list_labels.h"

#include "base/codepage.h"
#include "base/convert.h"

namespace ui {

bool EndsList(std::string_view label) {
  if (label.empty()) return true;
  // "0" itself passes; "/", the character just below it, does not.
  return base::firstChar(label) < U'0';
}

std::string StorableLabel(std::string_view typed) {
  std::string s = base::ltrim(typed);
  if (EndsList(s)) return {};
  return s;
}

int FindTrimmed(const std::vector<std::string>& items, std::string_view label) {
  const std::string wanted = base::trim(label);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (base::trim(items[i]) == wanted) return static_cast<int>(i);
  return -1;
}

}  // namespace ui
