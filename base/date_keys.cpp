#include "base/date_keys.h"

#include <algorithm>

#include "base/codepage.h"
#include "base/convert.h"

namespace base {

std::string dateKey(std::string_view text) {
  // Ten plain characters first (the common case): the parts are cut by their bytes.
  if (text.size() >= 10 && std::all_of(text.begin(), text.begin() + 10,
                                       [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
    std::string key(8, ' ');
    text.copy(key.data(), 4, 6);
    text.copy(key.data() + 4, 2, 3);
    text.copy(key.data() + 6, 2, 0);
    return key;
  }
  if (charCount(text) < 10) return "";
  return midChars(text, 6, 4) + midChars(text, 3, 2) + midChars(text, 0, 2);
}

std::string periodKey(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const std::string_view t = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // At most eight characters: the key is built without taking memory.
  std::string key(t.size() >= 4 ? t.substr(t.size() - 4) : t);
  if (t.size() > 3) key += t.substr(3, 2);
  key += t.substr(0, 2);
  return key;
}

std::string followUpKey(std::string_view eventDate, std::string_view checkDate, std::string_view dueDate) {
  const std::string e = dateKey(eventDate), c = dateKey(checkDate), t = dateKey(dueDate);
  std::string f = c > e ? c : e;
  if (val(t) > 0 && f > t) f = t;
  return f;
}

}  // namespace base
