#include "ui/list_labels.h"

#include "base/codepage.h"
#include "base/convert.h"

namespace ui {

bool endsList(std::string_view label) {
  if (label.empty()) return true;
  return base::firstChar(label) < U'0';
}

std::string storableLabel(std::string_view typed) {
  std::string s = base::ltrim(typed);
  if (endsList(s)) return {};
  return s;
}

int findTrimmed(const std::vector<std::string>& items, std::string_view label) {
  const std::string wanted = base::trim(label);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (base::trim(items[i]) == wanted) return static_cast<int>(i);
  return -1;
}

}  // namespace ui
