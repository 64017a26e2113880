/*
 * Lists the animals present in one lot and moves an animal, by right click, to the lot selected in
 * the movements window. Form_Load takes the lot from that window and fills the grid from the
 * animal records. A right click keeps the animal and target lot in move_ and opens the frame;
 * saving hands them with the date to changeLot, and once that is written the row passes into the
 * other list. Two session flags tell each window whether the other is open, and a move starts only
 * while it is.
 */
#include "movements/mouvements_lot.h"

#include <algorithm>
#include <vector>

#include "base/codepage.h"
#include "base/convert.h"
#include "movements/lot_saves.h"
#include "movements/mouvements.h"
#include "movements/movement_rules.h"
#include "session/herd.h"
#include "session/movements.h"
#include "session/program.h"
#include "store/animal_records.h"
#include "store/codec.h"
#include "store/files.h"
#include "store/lot_records.h"
#include "ui/caption_clock.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"
#include "ui/sorted_list_sort.h"

namespace movements {

namespace {

constexpr const char* ChangeTitle = "Changement de lot d'un animal";
constexpr const char* ChangeRefused = "changement de lot";  // what a full lot history refuses

// The search panels over the list.
constexpr ui::SearchPanelLayout kPanelPlaces{{{1, 1320, 960, 3855, 975},
                                              {2, 2160, 1200, 3855, 975},
                                              {3, 3000, 1440, 4815, 975},
                                              {4, 3720, 720, 1935, 3135},
                                              {5, 9600, 0, 2895, 3975},
                                              {6, 6600, 1320, 3735, 1455},
                                              {7, 7200, 1560, 3735, 1455},
                                              {8, 6000, 1440, 4575, 1455},
                                              {9, 9480, 1560, 3975, 2055},
                                              {10, 1440, 120, 11295, 3735}}};

// The row of the grid whose column 0 holds `animalNo`, or 0.
int rowOfAnimal(const forms::FlexGrid& grid, int animalNo) {
  // Row 0 holds the headings, so the search starts at 1 and 0 is free to mean "not found".
  for (int r = 1; r < grid.rows(); ++r)
    if (base::valAs<int>(grid.textMatrix(r, 0)) == animalNo) return r;
  return 0;
}

// The lot row selected in the movements window (0 when it is closed).
int selectedLotRow(Mouvements*& main) {
  main = openMouvements();
  if (!main) return 0;
  // The end of the selection becomes the current row, and that row is returned. Callers test main
  // to learn whether the window was open.
  main->Grid1.setRow(main->Grid1.rowSel());
  return main->Grid1.row();
}

}  // namespace

// The flags are crossed: what one window calls its own flag is the otherFlag of its counterpart.
// They live in the session, so they can be read whether or not the other window exists.
int& Mouvements_Lot0::openFlag() const { return session::g_Lot0ListOpen; }
int& Mouvements_Lot0::otherFlag() const { return session::g_LotListOpen; }
int& Mouvements_Lot::openFlag() const { return session::g_LotListOpen; }
int& Mouvements_Lot::otherFlag() const { return session::g_Lot0ListOpen; }

LotListWindow::LotListWindow(const char* name, bool first)
    : AnimalListWindow(name, kPanelPlaces),
      Frame1(add<forms::Frame>("Frame1")),
      Command1(add<forms::CommandButton>("Command1")),
      Command2(add<forms::CommandButton>("Command2")),
      first_(first) {
  // The second list runs from 3030 to 7035 (3030 + 4005) and the first starts at 7425, so the two
  // can be seen one above the other.
  move(45, first ? 7425 : 3030, 15210, 4005);
  Grid1.move(0, 0, 15195, 4005);
  Grid1.onMouseDown = [this](int button, int, double, double) { Grid1_MouseDown(button); };

  // The change-of-lot frame.
  Frame1.move(3600, 960, 7800, 1635);
  Frame1.setCaption(ChangeTitle);
  Frame1.setVisible(false);
  struct Line {
    const char* label;
    int labelLeft, labelWidth, boxLeft, boxWidth, top;
  };
  // The position in this table is the index in LabelF1 and TextF1: 0 national number, 1 work
  // number, 2 name, 3 target lot. Grid1_MouseDown fills the boxes by these indexes, and label 4 is
  // taken by the date, so reordering or adding lines means changing those places too.
  const Line lines[] = {{" N° national", 120, 1140, 1320, 1635, 360},
                        {" N° Travail", 3060, 1020, 4140, 615, 360},
                        {" Nom", 4860, 495, 5400, 2280, 360},
                        {" Vers le Lot", 120, 1140, 1320, 3315, 780}};
  for (int i = 0; i < 4; ++i) {
    const Line& l = lines[i];
    auto& label = LabelF1.add(i);
    label.setContainer(&Frame1);
    label.move(l.labelLeft, l.top + 30, l.labelWidth, 255);
    label.setCaption(l.label);
    auto& box = TextF1.add(i);
    box.setContainer(&Frame1);
    box.move(l.boxLeft, l.top, l.boxWidth, 315);
  }
  auto& dateLabel = LabelF1.add(4);
  dateLabel.setContainer(&Frame1);
  dateLabel.move(4860, 810, 495, 255);
  dateLabel.setCaption(" Date");
  // Index 2 must agree with m_CalendarTarget, through which the calendar finds this box; the
  // button beside it has its own index, 0.
  auto& date = MaskEdBoxDate.add(2);
  date.setContainer(&Frame1);
  date.move(5400, 780, 1215, 315);
  ui::SetupDateBox(date);
  auto& calendarButton = CommandDate.add(0);
  calendarButton.setContainer(&Frame1);
  calendarButton.move(6660, 780, 315, 315);
  calendarButton.setCaption("...");
  calendarButton.onClick = [this] { CommandDate_Click(0); };
  Command2.setContainer(&Frame1);
  Command2.move(5040, 1170, 1215, 375);
  Command2.setCaption(" Annuler");
  Command2.onClick = [this] { Command2_Click(); };
  Command1.setContainer(&Frame1);
  Command1.move(6420, 1170, 1215, 375);
  Command1.setCaption("Enregistrer");
  Command1.onClick = [this] { Command1_Click(); };

  ui::WireDateBox(MaskEdBoxDate(2));

  Calendar = ui::BuildCalendarFrame(*this, first ? 10080 : 3840, first ? 600 : 360);
  Calendar.view->onDateClick = [this](const base::Date& d) { MonthView_DateClick(d); };
  Calendar.today->onClick = [this] { MonthViewCommand_Click(); };
  Calendar.close->onClick = [this] { CommandCalend_Click(); };
}

// ---- load and unload -----------------------------------------------------------------------------

void LotListWindow::Form_Load() {
  ui::KeepOnTop(*this);
  openFlag() = 1;
  MaskEdBoxDate(2).setText(session::g_RefDate);
  // A reference date that cannot be parsed leaves the calendar on the day it already had.
  if (const auto ref = base::parseDate(session::g_RefDate)) Calendar.view->setValue(*ref);

  // The lot: the row selected in the movements window.
  std::int32_t lotNo = 0;
  Mouvements* main = nullptr;
  // The condition tests main, not the row. With the movements window closed, lotNo stays 0 and
  // LotLabel is left as it was.
  if (const int row = selectedLotRow(main); main) {
    LotLabel = main->Grid1.textMatrix(row, 1) + " " + main->Grid1.textMatrix(row, 2);
    // The animals' lot labels go through the same conversion in the filter below, so lots are
    // compared by number and not by label text.
    lotNo = store::lotNoOfLabel(main->Grid1.textMatrix(row, 0));
  }
  setCaption(LotLabel);
  startLoad();
  // The present animals of the lot, in one pass over the animal file; of the pedigree and exit
  // files only theirs are taken apart.
  const std::vector<int> listed =
      records_.readShown(store::readCounter(store::AnimalsCounterFile), [&](const ui::AnimalListSlots& a) {
        return a.listedNationalNo() && !a.hasLeft() &&
               store::lotNoOfLabel(records_.text(ui::AnimalListRecords::Lot, a.recNo)) == lotNo;
      });
  // The item data holds the animal's record number, which leads from a list entry back to its
  // record.
  for (const int n : listed) {
    List0.addItem(records_.slots(n).shownNationalNo());
    List0.setItemData(List0.newIndex(), n);
  }
  fillRows(listed, first_);
}

void LotListWindow::Form_Unload(int& cancel) {
  AnimalListWindow::Form_Unload(cancel);
  // From now on a right click in the other list does nothing, as there is no list to receive the
  // animal.
  openFlag() = 0;
}

// ---- the change of lot ---------------------------------------------------------------------------

void LotListWindow::Grid1_MouseDown(int button) {
  // Button 2 is the right one. Without the other list open no change of lot is offered.
  if (button != 2 || otherFlag() == 0) return;
  const int row = Grid1.rowSel();
  Grid1.setRow(row);
  // Leaves out the heading row and the blank row that an emptied list keeps.
  if (row <= 0 || base::trim(Grid1.textMatrix(row, 0)).empty()) return;
  // The save works from move_ and not from this session value, so a later change of the current
  // animal does not redirect it.
  session::g_CurAnimalNo = base::valAs<int>(Grid1.textMatrix(row, 0));
  Frame1.setVisible(true);
  TextF1(0).setText(Grid1.textMatrix(row, 1));
  TextF1(1).setText(Grid1.textMatrix(row, 2));
  TextF1(2).setText(Grid1.textMatrix(row, 3));

  // What "Enregistrer" writes is what the frame shows from now on.
  move_ = Move{};
  move_.animalNo = session::g_CurAnimalNo;
  move_.shownNo = Grid1.textMatrix(row, 1);
  Mouvements* main = nullptr;
  // The target is the lot selected in the movements window at the moment of the click, so it has
  // to be selected there first. Selecting another one afterwards has no effect until the next
  // right click.
  if (const int lotRow = selectedLotRow(main); main) {
    move_.lot = main->Grid1.textMatrix(lotRow, 1) + " " + main->Grid1.textMatrix(lotRow, 2);
    move_.location1 = main->Grid1.textMatrix(lotRow, 3);
    move_.location2 = main->Grid1.textMatrix(lotRow, 4);
  }
  TextF1(3).setText(move_.lot);
}

void LotListWindow::Command2_Click() { Frame1.setVisible(false); }

void LotListWindow::Command1_Click() {
  const Move m = move_;
  // The row is looked up again by animal number, because rows may have moved or gone since the
  // right click.
  const int row = rowOfAnimal(Grid1, m.animalNo);
  if (m.animalNo < 1 || row == 0) {
    Frame1.setVisible(false);
    return;
  }

  // The date is the one value read from the frame at this point, so it can be changed up to the
  // save; the rest was fixed at the right click.
  const LotChanged changed =
      changeLot({m.animalNo, m.shownNo, m.lot, m.location1, m.location2, MaskEdBoxDate(2).text()});
  // After a refusal the frame stays open and both lists keep their rows.
  if (changed.outcome == LotChangeOutcome::HistoryRefused) {
    (void)ui::Saved(changed.written, {}, ChangeTitle, ChangeRefused);
    return;
  }
  if (!ui::Saved(changed.written, changed.putBackFailed ? ui::TakenBackAtNextStart : "")) return;

  // The row takes its new lot and passes into the other list, when it is still open.
  Grid1.setTextMatrix(row, 16, m.lot);
  // Columns 16 to 18 are updated before the row is copied, so that the other list receives the new
  // lot and locations; the copy in turn must precede the removal.
  Grid1.setTextMatrix(row, 17, m.location1);
  Grid1.setTextMatrix(row, 18, m.location2);
  // The cast gives null when no window of that name is found.
  auto* other = dynamic_cast<LotListWindow*>(forms::rt().find(otherName()));
  if (other && otherFlag() != 0) {
    forms::FlexGrid& target = other->Grid1;
    int to = target.rows();
    // An empty list has the heading and one blank row, which is filled instead of adding another.
    // With 2 rows and column 0 blank the animal goes to row 1; with 5 rows it goes to row 5 and
    // the grid grows to 6.
    if (target.rows() == 2 && base::val(target.textMatrix(1, 0)) == 0)
      to = 1;
    else
      target.setRows(to + 1);
    for (int c = 0; c < ui::AnimalListCols; ++c) target.setTextMatrix(to, c, Grid1.textMatrix(row, c));
    repaintRows(target);
    target.setRow(target.rows() - 1);
  }
  Frame1.setVisible(false);
  // More than 2 rows means another animal remains, so the row can go. The last animal's row is
  // blanked instead, which leaves the empty form that the test on the target above recognises.
  if (Grid1.rows() > 2) {
    Grid1.removeItem(row);
  } else {
    for (int c = 0; c < ui::AnimalListCols; ++c) Grid1.setTextMatrix(1, c, "");
  }
}

// ---- the calendar --------------------------------------------------------------------------------

void LotListWindow::CommandDate_Click(int) {
  m_CalendarTarget = 2;
  Calendar.frame->setVisible(true);
}

void LotListWindow::MonthView_DateClick(const base::Date& day) {
  // A target index without a date box is ignored.
  if (MaskEdBoxDate.exists(m_CalendarTarget))
    ui::CalendarFrameDay(Calendar, MaskEdBoxDate(m_CalendarTarget), day);
}

void LotListWindow::MonthViewCommand_Click() {
  if (MaskEdBoxDate.exists(m_CalendarTarget))
    ui::CalendarFrameToday(Calendar, MaskEdBoxDate(m_CalendarTarget));
}

void LotListWindow::CommandCalend_Click() { ui::CalendarFrameClose(Calendar); }

FORMS_REGISTER(Mouvements_Lot0);
FORMS_REGISTER(Mouvements_Lot);

}  // namespace movements
