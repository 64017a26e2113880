#include "ui/sorted_list_sort.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "base/convert.h"
#include "ui/grid_shading.h"

namespace ui {

namespace {

// The base letter(s) of a Latin-1 / Latin Extended letter, in capitals; nullptr when the code
// point is not one of them.
const char* BaseLetters(char32_t c) {
  if (c >= 0xC0 && c <= 0xC5) return "A";
  if (c >= 0xE0 && c <= 0xE5) return "A";
  if (c == 0xC6 || c == 0xE6) return "AE";
  if (c == 0xC7 || c == 0xE7) return "C";
  if ((c >= 0xC8 && c <= 0xCB) || (c >= 0xE8 && c <= 0xEB)) return "E";
  if ((c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF)) return "I";
  if (c == 0xD1 || c == 0xF1) return "N";
  if ((c >= 0xD2 && c <= 0xD6) || c == 0xD8 || (c >= 0xF2 && c <= 0xF6) || c == 0xF8) return "O";
  if ((c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC)) return "U";
  if (c == 0xDD || c == 0xFD || c == 0xFF || c == 0x178) return "Y";
  if (c == 0xDF) return "SS";
  if (c == 0x152 || c == 0x153) return "OE";
  if (c == 0x160 || c == 0x161) return "S";
  if (c == 0x17D || c == 0x17E) return "Z";
  return nullptr;
}

}  // namespace

std::string CollationKey(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += (b >= 'a' && b <= 'z') ? char(b - 'a' + 'A') : char(b);
      ++i;
      continue;
    }
    // One UTF-8 sequence.
    std::size_t len = (b >= 0xF0) ? 4 : (b >= 0xE0) ? 3 : (b >= 0xC0) ? 2 : 1;
    if (i + len > text.size()) len = 1;
    char32_t c = 0;
    if (len == 2) c = char32_t(b & 0x1F) << 6 | char32_t(text[i + 1] & 0x3F);
    if (len == 3)
      c = char32_t(b & 0x0F) << 12 | char32_t(text[i + 1] & 0x3F) << 6 | char32_t(text[i + 2] & 0x3F);
    if (const char* base = len == 2 ? BaseLetters(c) : nullptr)
      out += base;
    else
      out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

bool CollateLess(std::string_view a, std::string_view b) { return CollationKey(a) < CollationKey(b); }

void SortedListBoxSort(const SortRequest& rq) {
  forms::FlexGrid& grid = *rq.grid;
  forms::ListBox& list = *rq.list;
  list.clear();

  std::vector<int> recNos;
  const std::vector<int>* known = rq.kept ? rq.kept->of(grid) : nullptr;
  if (!known) known = rq.recNos;
  if (known) {
    recNos = *known;
  } else {
    recNos.reserve(static_cast<std::size_t>(std::max(0, grid.rows() - 1)));
    for (int r = 1; r < grid.rows(); ++r) recNos.push_back(base::valAs<int>(grid.textMatrix(r, 0)));
  }
  if (rq.prepare) rq.prepare(recNos);

  struct Item {
    std::string text, collated;
    std::uint64_t head;  // the first eight bytes of `collated`, zeros after its end, first byte highest
    int recNo;
    bool absent;
  };
  std::vector<Item> items;
  items.reserve(recNos.size());
  for (int recNo : recNos) {
    auto k = rq.key(recNo);
    if (!k) continue;
    std::string collated = CollationKey(k->text);
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 8; ++i)
      head = head << 8 | (i < collated.size() ? static_cast<unsigned char>(collated[i]) : 0u);
    items.push_back(Item{std::move(k->text), std::move(collated), head, recNo, k->absent});
  }
  // Ascending order of the keys; equal keys keep the order the rows had in the grid; rows without
  // the sorted value come after the others. The items stay in place: their places are sorted.
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&items](std::size_t i, std::size_t j) {
    const Item& a = items[i];
    const Item& b = items[j];
    if (a.absent != b.absent) return !a.absent;
    // Keys that differ in their first eight bytes compare as those bytes do.
    if (a.head != b.head) return a.head < b.head;
    return a.collated < b.collated;
  });
  // Each key goes at the end of the list, whatever its sorted flag: the list keeps the keys in the
  // order of the sort, and the grid is refilled from that order, never from the list's positions.
  for (std::size_t i : order) {
    list.addItem(items[i].text, list.listCount());
    list.setItemData(list.newIndex(), items[i].recNo);
  }

  grid.clear();
  if (rq.writeTitles) rq.writeTitles();
  grid.setRows(2);
  grid.setRow(0);
  if (items.empty()) {
    if (rq.finish) rq.finish();
    return;
  }

  // The list read forward, or backward for a descending sort; the rows without the sorted value
  // stay last either way.
  if (rq.descending) {
    const auto firstAbsent =
        std::find_if(order.begin(), order.end(), [&items](std::size_t i) { return items[i].absent; });
    std::reverse(order.begin(), firstAbsent);
  }
  grid.setRows(static_cast<int>(items.size()) + 1);
  std::vector<int> shown;
  shown.reserve(order.size());
  for (std::size_t i : order) shown.push_back(items[i].recNo);
  if (rq.fillWhenShown) {
    grid.deferRows(1, static_cast<int>(shown.size()),
                   [fill = rq.fillRow, shown](int r) { fill(r, shown[static_cast<std::size_t>(r - 1)]); });
  } else {
    int row = 0;
    for (int recNo : shown) rq.fillRow(++row, recNo);
  }
  if (rq.finish) rq.finish();

  // Rows 1, 3, 5, ... shaded, each when first needed (rows that wait to be written keep waiting).
  const int lastCol = rq.lastCol < 0 ? grid.cols() - 1 : rq.lastCol;
  grid.deferRows(1, grid.rows() - 1, [&grid, lastCol](int r) {
    if (r % 2 == 1)
      for (int c = 0; c <= lastCol; ++c) grid.setCellBack(r, c, ShadeColour);
  });
  grid.setRow(grid.rows() % 2 == 0 ? grid.rows() - 1 : grid.rows() - 2);
  grid.setCol(lastCol);
  if (rq.kept) rq.kept->keep(grid, std::move(shown));
}

}  // namespace ui
