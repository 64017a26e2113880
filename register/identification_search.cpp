#include "register/identification_search.h"

#include <algorithm>

#include "session/program.h"
#include "forms/runtime.h"
#include "register/animal_list.h"
#include "register/identification.h"
#include "store/codec.h"
#include "base/codepage.h"
#include "base/convert.h"
#include "store/files.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/pick_list.h"
#include "ui/search_panels.h"

namespace herd {

namespace {

bool isPickListColumn(int col) {
  switch (col) {
    case 5: case 6: case 9: case 12: case 19: case 21: case 28: case 30: return true;
    default: return false;
  }
}

bool isPeriodColumn(int col) {
  switch (col) {
    case 20: case 23: case 24: case 29: case 31: case 32: return true;
    default: return false;
  }
}

std::string chosenCaption(const forms::ControlArray<forms::OptionButton>& options) {
  for (int i : options.indexes())
    if (options(i).value()) return base::trim(options(i).caption());
  return "";
}

void searchMessage(const std::string& text) { forms::MsgBox(text, forms::mb::Critical); }

// The pre-check of the panel whose button was pressed; false stops the search.
bool preCheck(Identification& w, int index) {
  if (index == 1) return ui::NationalNoSearchCheck(w.TextNb(1));
  if (index == 2) return ui::WorkNoSearchCheck(w.TextNb(2));
  if (index == 8)
    return ui::PeriodSearchCheck(w.MaskEdBoxDate(0), w.MaskEdBoxDate(1),
                                 "Consultations - Dates Début et Fin");
  return true;
}

// Decodes the candidates' records in one pass per file.
template <class R>
void readCandidates(const char* path, const std::vector<int>& slotOf, std::int32_t highest,
                    std::vector<R>& out) {
  store::SlotFile file(path, R::SlotLength);
  file.scan(1, highest, [&](std::int32_t n, std::string_view bytes) {
    const int at = slotOf[static_cast<std::size_t>(n)];
    if (at >= 0) out[static_cast<std::size_t>(at)] = store::decode<R>(bytes);
  });
}

}  // namespace

bool searchMatches(const SearchCriterion& c, const store::AnimalRecord& a,
                   const store::GenealogyRecord& g, const store::ExitRecord& e,
                   const std::string& refDate) {
  using ui::equalTrimmed;
  using ui::oneOf;
  auto inPeriod = [&c](const std::string& date) { return ui::inPeriod(c.startKey, c.endKey, date); };
  const auto& dam = g.Ancestors[store::DamSlot];
  const auto& sire = g.Ancestors[store::SireSlot];
  switch (c.column) {
    case 1: return equalTrimmed(a.CountryCode + " " + base::trim(a.NationalNo), c.text);
    case 7: return equalTrimmed(dam.NationalNo, c.text);
    case 10: return equalTrimmed(sire.NationalNo, c.text);
    case 2: return equalTrimmed(base::format(a.WorkNo, "0000"), c.text);
    case 3: return equalTrimmed(a.Name, c.text);
    case 8: return equalTrimmed(dam.Name, c.text);
    case 11: return equalTrimmed(sire.Name, c.text);
    case 4: return equalTrimmed(base::leftChars(a.Sex, base::charCount(c.text)), c.text);
    case 5: return oneOf(a.Breed, c.items);
    case 9: return oneOf(dam.Breed, c.items);
    case 12: return oneOf(sire.Breed, c.items);
    case 6: return oneOf(a.Category, c.items);
    case 19: return oneOf(a.EntryType, c.items);
    case 21: return oneOf(a.BirthOrigin, c.items) || oneOf(a.PurchaseOrigin, c.items);
    case 28: return oneOf(e.ExitType, c.items);
    case 30: return oneOf(e.ExitDestination, c.items);
    case 13: return equalTrimmed(a.Destination != 0 ? "Engraissement" : "Reproduction", c.text);
    case 14: return equalTrimmed(a.HerdType != 0 ? "Allaitant" : "Laitier", c.text);
    case 16: case 17: case 18: return equalTrimmed(a.Lot, c.text);
    case 20: return inPeriod(a.EntryDate);
    case 23: return inPeriod(a.BirthDate);
    case 24: return inPeriod(a.NotificationDate);
    case 29: return inPeriod(e.ExitDate);
    case 31: return inPeriod(e.ExitNotificationDate);
    case 32: return inPeriod(e.PassportDate);
    case 27: {
      const auto days = ageDays(a.BirthDate, refDate);
      if (!days) return false;
      const double d = static_cast<double>(*days);
      return c.lowerDays <= d && d <= c.upperDays;
    }
    default: return false;
  }
}

std::optional<SearchCriterion> readCriterion(Identification& w) {
  SearchCriterion c;
  c.column = w.SearchColumn;
  const int col = c.column;
  if (col == 1 || col == 7 || col == 10) {
    c.text = w.Text(1).text() + " " + base::trim(w.TextNb(1).text());
  } else if (col == 2) {
    c.text = base::trim(w.TextNb(2).text());
  } else if (col == 3 || col == 8 || col == 11) {
    c.text = base::trim(w.Text(3).text());
  } else if (col == 4) {
    c.text = chosenCaption(w.Option4);
  } else if (isPickListColumn(col)) {
    c.items = ui::SelectedItems(w.ListeRecherches);
    if (!c.items.empty()) c.text = c.items.back();
  } else if (col == 13) {
    c.text = w.Option6(0).value() ? "Reproduction" : "Engraissement";
  } else if (col == 14) {
    c.text = w.Option7(0).value() ? "Laitier" : "Allaitant";
  } else if (col == 16 || col == 17 || col == 18) {
    c.text = ui::LotGridCriterion(w.Grid10);
  } else if (isPeriodColumn(col)) {
    c.startKey = periodKey(w.MaskEdBoxDate(0).text());
    c.endKey = periodKey(w.MaskEdBoxDate(1).text());
  } else if (col == 27) {
    const double unit = w.Option9(0).value() ? 360 : w.Option9(1).value() ? 30.5 : 1;
    c.lowerDays = base::val(w.TextNb(9).text()) * unit;
    const double upper = base::val(w.TextNb(10).text());
    c.upperDays = upper == 0 ? 7200 : upper * unit;
  } else {
    return std::nullopt;
  }
  return c;
}

void Identification::CommandChercher_Click(int index) {
  if (!preCheck(*this, index)) return;
  const auto criterion = readCriterion(*this);
  if (!criterion) return;  // no panel for this column: the list stays as it is

  // The grid emptied to its titles, the entry and exit dates titled "Date".
  auto& grid = Grid1;
  grid.clear();
  writeAnimalListTitles(grid);
  grid.setTextMatrix(0, 20, "Date");
  grid.setTextMatrix(0, 29, "Date");
  grid.setRows(2);
  grid.setRow(0);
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
  std::vector<std::size_t> matches;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const std::size_t at = static_cast<std::size_t>(slotOf[static_cast<std::size_t>(candidates[k])]);
    const auto& a = animals[at];
    if (base::val(a.NationalNo) == 0) continue;
    if (!searchMatches(*criterion, a, genealogies[at], exits[at], refDate)) continue;
    matches.push_back(k);
    List0ter.addItem(store::shownNationalNo(a));
    List0ter.setItemData(List0ter.newIndex(), candidates[k]);
  }

  if (matches.empty()) {
    searchMessage(criterion->text + "\r Rien en fichier");
    return;
  }

  grid.setRows(static_cast<int>(matches.size()) + 1);
  int row = 0;
  List0Bis.clear();
  for (std::size_t k : matches) {
    const std::size_t at = static_cast<std::size_t>(slotOf[static_cast<std::size_t>(candidates[k])]);
    fillAnimalListRow(grid, ++row, animals[at], genealogies[at], exits[at], refDate);
    List0Bis.addItem(store::shownNationalNo(animals[at]));
    List0Bis.setItemData(List0Bis.newIndex(), candidates[k]);
  }
  ui::shadeAlternateRows(grid, 1);
  grid.setRow(1);
  grid.setCol(1);
}

}  // namespace herd
