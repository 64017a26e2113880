/*
 * Works on the strings and vectors it is given, touching no window or file. Tags, coefficients and
 * ages are judged by the number base::val reads, whereas merging compares tags as trimmed text.
 * Placing a growth row relies on the ascending order that sorting sets up.
 */
#include "propositions/list_logic.h"

#include <algorithm>
#include <set>

#include "base/codepage.h"
#include "base/convert.h"

namespace propositions {

bool endsEarTagList(std::string_view number) { return base::val(number) < 1; }

std::string textWithoutCode(std::string_view label, std::string_view code, std::string_view separator) {
  std::string whole = base::trim(label);
  const std::string c = base::trim(code);
  const std::string prefix = c + std::string(separator);
  // An empty code is excluded, as the prefix would then be the separator alone and could cut an
  // uncoded label.
  if (!c.empty() && whole.size() >= prefix.size() && whole.compare(0, prefix.size(), prefix) == 0)
    return base::trim(std::string_view(whole).substr(prefix.size()));
  return whole;
}

std::string nextEarTag(std::string_view last) {
  if (!(base::val(last) > 0)) return {};
  // The leading number's whole digits, as val reads them.
  const std::string t = base::ltrim(last);
  std::size_t i = 0;
  if (i < t.size() && t[i] == '+') ++i;
  std::string digits;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') digits += t[i++];
  const std::size_t nz = digits.find_first_not_of('0');
  digits = nz == std::string::npos ? std::string() : digits.substr(nz);
  if (digits.empty()) digits = "0";  // a value between 0 and 1 ("0.5")
  // Add one, from the last digit.
  int k = static_cast<int>(digits.size()) - 1;
  while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') digits[static_cast<std::size_t>(k--)] = '0';
  // Below 0, every digit was a 9: "999" has become "000" and gains a leading 1, giving "1000".
  // Otherwise k is at the last digit that is not 9, so "199", by now "100", becomes "200".
  if (k < 0)
    digits.insert(digits.begin(), '1');
  else
    ++digits[static_cast<std::size_t>(k)];
  return digits;
}

// With 1, 2, 3 at opening, 1, 2, 3, 4 in the window and 2, 3, 5 in the file, 1 counts as consumed
// and 5 as new, so the result is 2, 3, 4, 5.
std::vector<std::string> mergeEarTags(const std::vector<std::string>& atOpening,
                                      const std::vector<std::string>& inWindow,
                                      const std::vector<std::string>& fileNow) {
  std::multiset<std::string> opening, now;
  for (const auto& n : atOpening) opening.insert(base::trim(n));
  for (const auto& n : fileNow) now.insert(base::trim(n));
  // Numbers the file lost since the opening: consumed elsewhere.
  std::multiset<std::string> consumed;
  for (const auto& n : opening) {
    // Erasing by iterator removes one copy; erasing by value would remove every duplicate and
    // miscount.
    auto it = now.find(n);
    if (it != now.end())
      now.erase(it);
    else
      consumed.insert(n);
  }
  // `now` keeps the numbers that reached the file meanwhile.
  std::vector<std::string> out;
  std::multiset<std::string> kept;
  for (const auto& n : inWindow) {
    const std::string t = base::trim(n);
    auto it = consumed.find(t);
    if (it != consumed.end()) {
      consumed.erase(it);
      continue;
    }
    out.push_back(n);
    kept.insert(t);
  }
  // Walks fileNow, not the sorted `now`, so new numbers keep the file's order.
  for (const auto& n : fileNow) {
    const std::string t = base::trim(n);
    auto it = now.find(t);
    if (it == now.end()) continue;
    now.erase(it);
    if (kept.count(t)) continue;
    out.push_back(t);
  }
  return out;
}

Coefficient checkCoefficient(std::string_view text) {
  const double v = base::val(text);
  if (v == 0 || v < 0) return Coefficient::Missing;
  if (v > 1) return Coefficient::AboveOne;
  return Coefficient::Accepted;
}

std::string growthAge(std::string_view typed) {
  const std::string t = base::trim(typed);
  if (t.empty()) return {};
  return base::format(base::val(t), "000");
}

std::size_t growthInsertPosition(const std::vector<GrowthRow>& rows, std::string_view age) {
  const double a = base::val(age);
  // The scan stops at the first higher age, so rows must already be ascending: 60 among 030, 060,
  // 200 gives 2.
  std::size_t p = 0;
  while (p < rows.size() && base::val(rows[p].age) <= a) ++p;
  return p;
}

void sortGrowthRows(std::vector<GrowthRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const GrowthRow& x, const GrowthRow& y) {
    return base::val(x.age) < base::val(y.age);
  });
}

}  // namespace propositions
