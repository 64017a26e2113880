/*
 * Narrows the register grid to the animals that match what was entered in a search panel. The
 * criterion is taken for the last double-clicked column, the candidates come from List0Bis, and
 * their animal, genealogy and exit records are loaded into three parallel vectors before any is
 * tested. List0Bis is also among the lists handed over with the result, so successive searches
 * refine each other until a reload.
 */
#include "register/identification_search.h"

#include <algorithm>

#include "session/program.h"
#include "forms/runtime.h"
#include "ui/animal_list.h"
#include "register/identification.h"
#include "store/codec.h"
#include "base/codepage.h"
#include "base/convert.h"
#include "store/files.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/narrowing_search.h"
#include "ui/pick_list.h"
#include "ui/search_panels.h"

namespace herd {

namespace {

// Decodes the candidates' records in one pass per file.
template <class R>
void readCandidates(const char* path, const std::vector<int>& slotOf, std::int32_t highest,
                    std::vector<R>& out) {
  // Reads in file order but stores in candidate order. slotOf needs highest + 1 entries and out
  // one element per candidate; an element that no slot fills keeps its default record.
  store::SlotFile file(path, R::SlotLength);
  file.scan(1, highest, [&](std::int32_t n, store::Slot bytes) {
    const int at = slotOf[static_cast<std::size_t>(n)];
    if (at >= 0) out[static_cast<std::size_t>(at)] = store::decode<R>(bytes);
  });
}

}  // namespace

std::optional<ui::SearchAsked> readCriterion(Identification& w) { return w.Search.criterion(w.SearchColumn); }

void Identification::CommandChercher_Click(int index) {
  if (!Search.check(index)) return;
  const auto criterion = readCriterion(*this);
  if (!criterion) return;  // no panel for this column: the list stays as it is

  // The grid emptied to its titles, the entry and exit dates titled "Date".
  auto& grid = Grid1;
  grid.clear();
  ui::WriteAnimalListTitles(grid);
  grid.setTextMatrix(0, ui::AnimalListEntryDate, "Date");
  grid.setTextMatrix(0, ui::AnimalListExitDate, "Date");
  grid.setRows(2);
  grid.setRow(0);
  // List0Bis must keep its content here, since the candidates are read from it next.
  List0ter.clear();

  // The candidates: the animals of the last reload or search, in their order.
  std::vector<int> candidates;
  candidates.reserve(static_cast<std::size_t>(List0Bis.listCount()));
  std::int32_t highest = 0;
  for (int i = 0; i < List0Bis.listCount(); ++i) {
    const int n = List0Bis.itemData(i);
    if (n <= 0) continue;
    candidates.push_back(n);
    highest = std::max(highest, n);
  }
  // Maps an animal number to its place among the candidates, -1 for none. Candidates 7, 3, 7 give
  // eight entries, with slotOf[7] = 0 and slotOf[3] = 1; the repeated 7 keeps its first place, so
  // element 2 of the vectors is neither filled nor looked up.
  std::vector<int> slotOf(static_cast<std::size_t>(highest) + 1, -1);
  for (std::size_t k = 0; k < candidates.size(); ++k)
    if (slotOf[static_cast<std::size_t>(candidates[k])] < 0)
      slotOf[static_cast<std::size_t>(candidates[k])] = static_cast<int>(k);
  std::vector<store::AnimalRecord> animals(candidates.size());
  std::vector<store::GenealogyRecord> genealogies(candidates.size());
  std::vector<store::ExitRecord> exits(candidates.size());
  readCandidates(store::AnimalsFile, slotOf, highest, animals);
  readCandidates(store::GenealogyFile, slotOf, highest, genealogies);
  readCandidates(store::ExitsFile, slotOf, highest, exits);

  const std::string refDate = session::g_RefDate;
  // Holds only for a candidate's number: the -1 of another would become a huge index.
  auto at = [&slotOf](int n) { return static_cast<std::size_t>(slotOf[static_cast<std::size_t>(n)]); };
  const auto found =
      ui::Narrow(candidates, ui::Examine::FirstToLast, [&](int n) -> std::optional<std::string> {
        const auto& a = animals[at(n)];
        // Drops a record without a numeric national number, such as one blanked by a deletion.
        if (base::val(a.NationalNo) == 0) return std::nullopt;
        if (!ui::SearchMatches(SearchColumn, *criterion, a, genealogies[at(n)], exits[at(n)], refDate))
          return std::nullopt;
        return store::shownNationalNo(a);
      });
  ui::ShowFound(found, {.grid = grid,
                        .fillRow =
                            [&](int row, int n) {
                              // The grid row differs from the candidate's place once animals are
                              // filtered out, so the records are found by number.
                              ui::FillAnimalListRow(grid, row, animals[at(n)], genealogies[at(n)],
                                                    exits[at(n)], refDate);
                            },
                        .lastFoundFirst = false,
                        .lists = {{&List0ter}, {&List0Bis}},
                        .itemText = [](const ui::Found& f) { return f.value; },
                        .said = criterion->criterion,
                        .firstCell = true});
}

}  // namespace herd
