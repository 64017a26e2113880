#pragma once
// Sorting a register grid through a hidden list of keys and record numbers: every data row of the
// grid gets a key built from its records (read again), the grid is rebuilt in key order, ascending
// or descending, and rows 1, 3, 5, ... are shaded.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/controls.h"
#include "forms/grid.h"
#include "store/codec.h"

namespace ui {

// Keys compare as texts without regard to letter case or accents ("Émile" = "emile"): the empty
// text first, a text before its own extensions, digits before letters.
std::string CollationKey(std::string_view text);
bool CollateLess(std::string_view a, std::string_view b);

struct SortKey {
  std::string text;
  // A row without the sorted value (no date): kept, placed after the others in both directions.
  bool absent = false;
};

// The record numbers of a grid's rows, top to bottom, as the window wrote them: they hold while
// nothing else changed the grid's rows or texts, so a sort need not read (and write) every row to
// learn them.
class KeptRows {
 public:
  void keep(const forms::FlexGrid& grid, std::vector<int> recNos) {
    recNos_ = std::move(recNos);
    version_ = grid.textVersion();
    kept_ = true;
  }
  // The numbers kept, or nullptr when the grid changed since.
  const std::vector<int>* of(const forms::FlexGrid& grid) const {
    return kept_ && grid.textVersion() == version_ ? &recNos_ : nullptr;
  }

 private:
  std::vector<int> recNos_;
  std::uint64_t version_ = 0;
  bool kept_ = false;
};

struct SortRequest {
  forms::FlexGrid* grid = nullptr;  // record number of each row in hidden column 0
  // The hidden list of keys (item data: record number), left in the order of the sort whether
  // the list is sorted or not.
  forms::ListBox* list = nullptr;
  bool descending = false;
  int lastCol = -1;  // columns shaded 0..lastCol (-1: every column of the grid)
  // Called once with the record numbers of the rows, top to bottom, before any key is built,
  // so the records can be read in one pass.
  std::function<void(const std::vector<int>& recNos)> prepare{};
  // The key of a row; nullopt leaves the row out of the sorted grid.
  std::function<std::optional<SortKey>(int recNo)> key{};
  // Writes the title row after the grid was cleared.
  std::function<void()> writeTitles{};
  // Writes one row (column 0 and the others) from the records of recNo.
  std::function<void(int row, int recNo)> fillRow{};
  // Each row written when it is first shown, read or printed, not all at once: `fillRow` then
  // holds what it writes from (it outlives the sort) and writes only through the row's cells.
  bool fillWhenShown = false;
  // Called after the rows were written (the records may be released).
  std::function<void()> finish{};
  // The record numbers of the rows, top to bottom, when the window kept them as it wrote its rows
  // (nothing else wrote the grid since): hidden column 0 is then not read, and rows that wait to
  // be written keep waiting.
  const std::vector<int>* recNos = nullptr;
  // Where the window keeps its rows' numbers: read from it when they still hold (in place of
  // `recNos`), and given the sorted rows afterwards.
  KeptRows* kept = nullptr;
};

void SortedListBoxSort(const SortRequest& request);

// The records a register's sort needs, read once from their file up to the highest record
// number listed; at(n) is record n (an empty record past the file's end).
template <class R>
class RecordsForSort {
 public:
  explicit RecordsForSort(std::string_view fileName) : file_(fileName) {}
  void read(const std::vector<int>& recNos) {
    int highest = 0;
    for (int n : recNos) highest = std::max(highest, n);
    records_ = file_.readAll(std::min<std::int32_t>(highest, file_.slotCount()));
    records_.resize(static_cast<std::size_t>(highest));
  }
  const R& at(int n) const { return records_[static_cast<std::size_t>(n - 1)]; }

 private:
  store::RecordFile<R> file_;
  std::vector<R> records_;
};

}  // namespace ui
