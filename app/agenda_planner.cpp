/*
 * Answers the mouse on the year planner, where column 0 of a month's day grid holds the date that
 * ties a row to the agenda file. A right click reads the agenda once, groups its live entries by
 * that date and refills the day list from the selected rows. A click on a note cell passes its
 * date to the notepad through session::g_AgendaDate, which therefore has to be set before the
 * notepad is shown.
 */
#include "app/agenda_planner.h"

#include <exception>
#include <unordered_map>
#include <vector>

#include "app/agenda.h"
#include "app/agenda_grille.h"
#include "session/agenda.h"
#include "store/agenda_records.h"
#include "base/convert.h"
#include "store/files.h"

namespace app {

void Agenda::Grid1_MouseDown(int index, int button) {
  if (button != forms::RightButton) return;
  auto& days = Grid1(index);
  // The days the user selected: from the current row down to the other end of the selection.
  const int first = days.row(), last = days.rowSel();

  auto& list = forms::rt().form<Agenda_Grille>();
  list.Show();
  auto& grid = list.GridAgenda;

  // The live entries of the agenda, by day, each day's entries in file order.
  const auto records = store::readAgenda();
  // Holds positions in `records` rather than copies, because the position also yields the record
  // number shown in the list.
  std::unordered_map<std::string, std::vector<std::size_t>> byDay;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (store::isLiveAgenda(records[i])) byDay[records[i].Date].push_back(i);

  // The list starts afresh: no row of an earlier list is left below the new one.
  grid.clear();
  setUpDayListColumns(grid);
  grid.setRows(2);
  grid.setRow(0);
  int row = 0;
  const std::string month = Label1(index).caption();
  const std::string monthYear = " " + month + " " + Année.text();
  for (int r = first; r <= last; ++r) {
    const std::string key = days.textMatrix(r, 0);
    // The lookup is an exact match on the first ten characters, the length of "dd/mm/yyyy".
    session::g_AgendaDate = key.substr(0, std::min<std::size_t>(10, key.size()));
    auto it = byDay.find(session::g_AgendaDate);
    if (session::g_AgendaDate.empty() || it == byDay.end()) continue;
    const std::string dayText = base::str(base::valAs<std::int64_t>(days.textMatrix(r, 1)));
    for (std::size_t i : it->second) {
      const auto& rec = records[i];
      ++row;
      // Row 0 is the heading: the first entry goes in row 1 of the two rows already there, the
      // second needs setRows(3).
      if (row >= grid.rows()) grid.setRows(row + 1);
      grid.setRow(row);
      // Record numbers count from 1, so records[0] shows as 1, as in the notepad's own list.
      const std::string cells[Agenda_Grille::Columns] = {base::str(static_cast<std::int64_t>(i + 1)),
                                                         dayText + monthYear,
                                                         base::trim(rec.Module),
                                                         base::trim(rec.Subject),
                                                         base::trim(rec.Animal),
                                                         base::trim(rec.Lot),
                                                         base::trim(rec.Note)};
      for (int c = 0; c < Agenda_Grille::Columns; ++c) grid.setTextMatrix(row, c, cells[c]);
    }
  }
}

// Row r of the note grid stands for the same day as row r of the month's day grid, whose current
// cell follows the click. A row without a date opens nothing.
void Agenda::Grid2_Click(int index) {
  const int r = Grid2(index).rowSel();
  auto& days = Grid1(index);
  days.setRow(r);
  days.setCol(0);
  const std::string key = base::trim(days.textMatrix(r, 0));
  if (key.empty()) return;
  session::g_AgendaDate = key.substr(0, std::min<std::size_t>(10, key.size()));
  forms::rt().form("BlocNotes").Show();
}

void Agenda::Command1_Click(int index) {
  // Keeps the index within the six entries of AppointmentWindows.
  if (index < 0 || index > 5) return;
  try {
    forms::rt().form(AppointmentWindows[index]).Show();
  } catch (const std::exception&) {
  }
}

}  // namespace app
