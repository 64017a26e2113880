/*
 * Turns clicks in the year planner into windows: the day list for a right click, the notepad for a
 * note cell, an appointment window for a button. connectPlannerActions attaches the handlers to
 * the controls. The day travels in session::g_AgendaDate, which the note click sets before it
 * shows the notepad.
 */
#include "app/planner_actions.h"

#include <exception>
#include <unordered_map>
#include <vector>

#include "app/agenda.h"
#include "app/day_list.h"
#include "session/agenda.h"
#include "store/agenda_records.h"
#include "base/convert.h"
#include "store/files.h"

namespace app {

void Grid1_MouseDown(Agenda& agenda, int index, int button) {
  if (button != forms::RightButton) return;
  auto& days = agenda.Grid1(index);
  // The days the user selected: from the current row down to the other end of the selection.
  const int first = days.row(), last = days.rowSel();

  auto& list = forms::rt().form<Agenda_Grille>();
  list.Show();
  auto& grid = list.GridAgenda;

  // The live entries of the agenda, by day, each day's entries in file order.
  const auto records = store::readAgenda();
  // Keeps positions rather than copies, because the list shows the record's place in the file:
  // records[4] appears as "5", with entries that are not live still counted.
  std::unordered_map<std::string, std::vector<std::size_t>> byDay;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (store::isLiveAgenda(records[i])) byDay[records[i].Date].push_back(i);

  // The list starts afresh: no row of an earlier list is left below the new one.
  grid.clear();
  setUpDayListColumns(grid);
  grid.setRows(2);
  grid.setRow(0);
  // Row 0 receives no entry, since row is raised before each use. The first entry fills row 1,
  // which already exists; the second makes the grid grow to 3 rows.
  int row = 0;
  const std::string month = agenda.Label1(index).caption();
  const std::string year = agenda.Année.text();
  for (int r = first; r <= last; ++r) {
    const std::string key = days.textMatrix(r, 0);
    session::g_AgendaDate = key.substr(0, std::min<std::size_t>(10, key.size()));
    auto it = byDay.find(session::g_AgendaDate);
    // The test for an empty date keeps blank cells from picking up records that have no date.
    if (session::g_AgendaDate.empty() || it == byDay.end()) continue;
    const std::string dayText = base::str(static_cast<std::int64_t>(base::val(days.textMatrix(r, 1))));
    for (std::size_t i : it->second) {
      const auto& rec = records[i];
      ++row;
      if (row >= grid.rows()) grid.setRows(row + 1);
      grid.setRow(row);
      const std::string cells[Agenda_Grille::Columns] = {
          base::str(static_cast<std::int64_t>(i + 1)),
          dayText + " " + month + " " + year,
          base::trim(rec.Module),
          base::trim(rec.Subject),
          base::trim(rec.Animal),
          base::trim(rec.Lot),
          base::trim(rec.Note)};
      for (int c = 0; c < Agenda_Grille::Columns; ++c) grid.setTextMatrix(row, c, cells[c]);
    }
  }
}

void Grid2_Click(Agenda& agenda, int index) {
  const int r = agenda.Grid2(index).rowSel();
  auto& days = agenda.Grid1(index);
  // Both grids share row numbers, so the clicked note's date is read from the day grid.
  days.setRow(r);
  days.setCol(0);
  const std::string key = base::trim(days.textMatrix(r, 0));
  if (key.empty()) return;
  session::g_AgendaDate = key.substr(0, std::min<std::size_t>(10, key.size()));
  forms::rt().form("BlocNotes").Show();
}

void Command1_Click(int index) {
  if (index < 0 || index > 5) return;
  try {
    forms::rt().form(AppointmentWindows[index]).Show();
  } catch (const std::exception&) {
  }
}

void connectPlannerActions(Agenda& agenda) {
  for (int i : agenda.Grid1.indexes())
    agenda.Grid1(i).onMouseDown = [&agenda, i](int button, int, double, double) {
      Grid1_MouseDown(agenda, i, button);
    };
  for (int i : agenda.Grid2.indexes())
    agenda.Grid2(i).onClick = [&agenda, i] { Grid2_Click(agenda, i); };
  for (int i = 0; i < 6; ++i) {
    auto& button = agenda.Command1(i);
    // Decided once, at connection: a window registered later leaves its button disabled.
    button.setEnabled(forms::rt().isRegistered(AppointmentWindows[i]));
    button.onClick = [i] { Command1_Click(i); };
  }
}

}  // namespace app
