/*
 * Moves a whole lot to a new place and corrects a stay already recorded. Both windows share one
 * frame with two locations, two dates and an observation, which frameIntoStay turns into record
 * fields. The move window adds a frame for the stay being closed and hands both to moveLot; the
 * correction window hands its stay to correctStay. Dates are checked first, and the open grids are
 * refreshed and the window unloaded only after a successful save. The location lists come from the
 * parcel and building address books.
 */
#include "movements/mouvements_lots.h"

#include <algorithm>
#include <vector>

#include "base/codepage.h"
#include "base/convert.h"
#include "base/date_keys.h"
#include "movements/histories.h"
#include "movements/lot_saves.h"
#include "movements/mouvements.h"
#include "movements/movement_rules.h"
#include "movements/stay_saves.h"
#include "session/herd.h"
#include "session/movements.h"
#include "session/program.h"
#include "store/address_books.h"
#include "store/animal_records.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/field_limit.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace movements {

namespace {

constexpr forms::Color Grey = forms::RGB(224, 224, 224);
// Index 0 is parcels and 1 buildings, here as in bookOf, Combo1 and CommandPlus; the order must
// stay the same in all four.
constexpr const char* kLists[2] = {"PropExplParc", "PropExplBat"};
const store::AddressBookFiles& bookOf(int index) {
  return index == 0 ? store::ParcelsBook : store::BuildingsBook;
}

// An empty box is no date here; callers that allow an open date test for it themselves.
bool isDate(const std::string& text) { return text != ui::EmptyDate && ui::IsAcceptedDate(text); }

// A stored date into a date box: an open date (blanks) shows the empty box.
void showDate(forms::MaskEdBox& box, const std::string& stored) {
  if (base::trim(stored).empty()) {
    ui::DateBoxReset(box);
    return;
  }
  // The box can raise a run-time error on text it does not accept. A stored date of that kind then
  // shows as an empty box instead of stopping the load of the window.
  try {
    box.setText(stored);
  } catch (const forms::RunTimeError&) {
    ui::DateBoxReset(box);
  }
}

// Frame rows, from the frame's top.
constexpr int kRow[5] = {300, 660, 1020, 1380, 1740};
constexpr int kBoxLeft = 1560, kBoxWidth = 3435, kFrameWidth = 5535;

}  // namespace

// ---- the frame of a stay -----------------------------------------------------------------------

LotStayWindow::LotStayWindow(const char* name, int frameTop)
    : forms::Form(name),
      Frame1(add<forms::Frame>("Frame1")),
      Command1(add<forms::CommandButton>("Command1")) {
  maxButton = false;
  Frame1.move(120, frameTop, kFrameWidth, 2295);
  addLabel(Frame1, 10, " Localisation   1", kRow[0]);
  addLabel(Frame1, 11, " Localisation   2", kRow[1]);
  for (int i = 0; i < 2; ++i) {
    auto& combo = Combo1.add(i);
    combo.setContainer(&Frame1);
    combo.move(kBoxLeft, kRow[i], kBoxWidth, 315);
    combo.style = forms::ComboBox::DropDownCombo;
    // The typed text is limited to the width of the record field it will be stored in.
    ui::LimitToField(combo, i == 0 ? &store::LotRecord::Location1 : &store::LotRecord::Location2);
    auto& plus = CommandPlus.add(i);
    plus.setContainer(&Frame1);
    plus.move(kBoxLeft + kBoxWidth + 60, kRow[i], 315, 315);
    plus.setCaption("+");
    plus.onClick = [this, i] { CommandPlus_Click(i); };
  }
  addDateBox(Frame1, 2, " Du", kBoxLeft, kRow[2]);
  // The second box starts at 1560 + 1920 = 3480, on the same row as the first.
  addDateBox(Frame1, 3, " au", kBoxLeft + 1920, kRow[2]);
  addLabel(Frame1, 12, " Observation", kRow[3]);
  auto& note = RichTextBox.add(1);
  note.setContainer(&Frame1);
  note.move(kBoxLeft, kRow[3], kBoxWidth, 735);
  ui::LimitToField(note, &store::LotRecord::Note);

  Command1.setCaption("Enregistrer");
  Command1.onClick = [this] { Command1_Click(); };
  Calendar = ui::BuildCalendarFrame(*this, 600, 600);
  // At this point boxes 2 and 3 exist. A derived window that adds date boxes has to wire the
  // calendar again.
  ui::WireCalendarFrame(Calendar, MaskEdBoxDate);
}

void LotStayWindow::addLabel(forms::Frame& frame, int index, const char* caption, int top) {
  auto& l = Label.add(index);
  l.setContainer(&frame);
  l.move(120, top + 30, 1395, 255);
  l.setCaption(caption);
}

void LotStayWindow::addDateBox(forms::Frame& frame, int index, const char* label, int left, int top) {
  // The left position decides where the label goes: a box in the standard column has it in the
  // label column, a box further right has it squeezed in just before the box. For left 3480 the
  // label runs from 3165 to 3465, clear of the first box's button, which ends at 1560 + 1260 + 315
  // = 3135.
  if (left == kBoxLeft)
    addLabel(frame, index, label, top);
  else {
    // Between the calendar button of the box before it and its own box.
    auto& l = Label.add(index);
    l.setContainer(&frame);
    l.move(left - 315, top + 30, 300, 255);
    l.setCaption(label);
  }
  auto& box = MaskEdBoxDate.add(index);
  box.setContainer(&frame);
  box.move(left, top, 1215, 315);
  ui::SetupDateBox(box);
  ui::WireDateBox(box);
  auto& button = CommandDate.add(index);
  button.setContainer(&frame);
  button.move(left + 1260, top, 315, 315);
  button.setCaption("...");
  // Button and box share their index, so the calendar opens for the box beside the button.
  button.onClick = [this, index] { ui::CalendarFrameOpen(Calendar, index); };
}

void LotStayWindow::fillLocations(int index) {
  forms::ComboBox& combo = Combo1(index);
  const auto cards = store::listAddressCards(bookOf(index));
  // With an empty address book the combo keeps what it had, typed text included, because clear is
  // not reached.
  if (store::readCounter(bookOf(index).counter) == 0) return;
  combo.clear();
  for (const auto& card : cards) {
    combo.addItem(base::trim(card.Title));
    // The record number of the card goes with its title, since the title alone need not be unique.
    combo.setItemData(combo.newIndex(), card.RecNo);
  }
  // The first card is preselected. A caller that wants another text must set it after this call.
  if (combo.listCount() > 0) combo.setListIndex(0);
}

// Runs when the window becomes active again, for example after the address book opened by a "+"
// button. Only a list with a reload pending is refilled, so the other combo keeps its choice.
void LotStayWindow::Form_Activate() {
  for (int i = 0; i < 2; ++i) {
    if (!ui::ReloadPending(kLists[i])) continue;
    // An empty book skips ReloadDone, so the request is not marked as done here.
    if (store::readCounter(bookOf(i).counter) == 0) continue;
    fillLocations(i);
    ui::ReloadDone();
  }
}

void LotStayWindow::CommandPlus_Click(int index) { ui::OpenForPick(kLists[index]); }

// Overwrites the place, dates, observation and reserved fields and leaves the others, such as lot
// number and name, as the caller supplied them.
void LotStayWindow::frameIntoStay(store::LotRecord& stay) const {
  stay.Location1 = Combo1(0).text();
  stay.Location2 = Combo1(1).text();
  stay.Since = MaskEdBoxDate(2).text();
  stay.Until = MaskEdBoxDate(3).text();
  stay.Note = RichTextBox(1).text();
  stay.Reserved1 = 0;
  stay.Reserved2.clear();
  stay.Reserved3.clear();
}

// ---- the move -----------------------------------------------------------------------------------

Mouvements_Lots::Mouvements_Lots()
    : LotStayWindow(FormName, 2640), LotFrame1(add<forms::Frame>("LotFrame1")) {
  setCaption("Kelvane - TELMARO - Déplacement de Lot");
  move(0, 0, 5775, 5520);
  // This frame ends at 120 + 2415 = 2535, just above the new stay's frame, which the base
  // constructor was told to place at 2640.
  LotFrame1.move(120, 120, kFrameWidth, 2415);
  LotFrame1.setCaption("Localisation précédente");
  Frame1.setCaption("Localisation nouvelle");
  const char* captions[] = {" Lot", " Localisation   1", " Localisation   2"};
  for (int i = 0; i < 3; ++i) {
    addLabel(LotFrame1, i, captions[i], kRow[i]);
    auto& t = Text.add(i);
    t.setContainer(&LotFrame1);
    t.move(kBoxLeft, kRow[i], kBoxWidth, 315);
    t.setBackColor(Grey);
    t.locked = true;
  }
  addDateBox(LotFrame1, 0, " Du", kBoxLeft, kRow[3]);
  addDateBox(LotFrame1, 1, " au", kBoxLeft + 1920, kRow[3]);
  // The start of the stay being closed is fixed: box locked, calendar button disabled. Its end and
  // its observation stay open to editing, as the save uses them as closing date and note.
  MaskEdBoxDate(0).setBackColor(Grey);
  MaskEdBoxDate(0).locked = true;
  CommandDate(0).setEnabled(false);
  addLabel(LotFrame1, 13, " Observation", kRow[4] - 60);
  auto& note = RichTextBox.add(0);
  note.setContainer(&LotFrame1);
  note.move(kBoxLeft, kRow[4] - 60, kBoxWidth, 615);
  ui::LimitToField(note, &store::LotRecord::Note);
  Command1.move(4320, 5040, 1335, 375);
  // The base constructor wired the calendar before boxes 0 and 1 were added, so it is wired again
  // with all four.
  ui::WireCalendarFrame(Calendar, MaskEdBoxDate);
}

void Mouvements_Lots::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  MaskEdBoxDate(2).setText(session::g_RefDate);
  if (const auto ref = base::parseDate(session::g_RefDate)) Calendar.view->setValue(*ref);
  const std::string yesterday = base::formatDate(base::addDays(forms::rt().today(), -1));
  // The closing date follows today's clock while the new start follows the session's reference
  // date. If the reference date is earlier than the closing date, datesInOrder refuses the save
  // until one of them is changed.
  MaskEdBoxDate(1).setText(yesterday);

  const int lotNo = session::g_CurLotRecNo;
  if (lotNo >= 1) {
    const store::LotRecord lot = store::RecordFile<store::LotRecord>(store::LotsFile).read(lotNo);
    Text(0).setText(store::LotLabel(lot.LotNo, lot.Name));
    Text(1).setText(base::trim(lot.Location1));
    Text(2).setText(base::trim(lot.Location2));
    showDate(MaskEdBoxDate(0), lot.Since);
    // This replaces the default set above, and empties the box when the stay has no end; hence the
    // second setting of yesterday below.
    showDate(MaskEdBoxDate(1), lot.Until);
    RichTextBox(0).setText(base::trim(lot.Note));
    // A present stay without an end closes yesterday unless told otherwise.
    if (base::val(MaskEdBoxDate(1).text()) < 1) MaskEdBoxDate(1).setText(yesterday);
  }
  fillLocations(0);
  fillLocations(1);
}

// Requires previous start <= closing <= new start <= new end, equal days allowed. Closing and new
// start are mandatory; a previous start that is no date is not checked, and the new end may be
// empty. Closing on the 14th with a start on the 14th or 15th passes, a start on the 13th does
// not. DateKey is applied only to texts that isDate has accepted.
bool Mouvements_Lots::datesInOrder() {
  const std::string since = MaskEdBoxDate(0).text(), closing = MaskEdBoxDate(1).text(),
                    start = MaskEdBoxDate(2).text(), end = MaskEdBoxDate(3).text();
  bool ok = isDate(closing) && isDate(start) && DateKey(closing) <= DateKey(start);
  if (ok && isDate(since)) ok = DateKey(since) <= DateKey(closing);
  if (ok && end != ui::EmptyDate) ok = isDate(end) && DateKey(start) <= DateKey(end);
  if (!ok) forms::MsgBox("Dates non concordantes", forms::mb::Critical, "Déplacement de Lot");
  return ok;
}

void Mouvements_Lots::Command1_Click() {
  if (!datesInOrder()) return;
  // The lot is the one shown in the window, not the session's current lot, which may have changed
  // since the load.
  const std::int32_t lotNo = store::lotNoOfLabel(Text(0).text());
  if (lotNo < 1 || lotNo > store::MaxLotNo) return;
  LotMove move;
  move.lotNo = lotNo;
  // The lot number serves as record number in the lot file. The record is read afresh, so the
  // fields the frame does not cover are those now on file.
  move.lot = store::RecordFile<store::LotRecord>(store::LotsFile).read(lotNo);
  frameIntoStay(move.lot);
  move.closingDate = MaskEdBoxDate(1).text();
  move.closingNote = RichTextBox(0).text();
  // The animals' lot note is shorter than the stay's: they keep its beginning.
  move.animalNote = base::leftChars(RichTextBox(1).text(), store::textWidth(&store::AnimalRecord::LotNote));
  // The record passed in already describes the new stay; the end and note of the old one travel
  // separately as closingDate and closingNote.
  const LotMoved moved = moveLot(move);
  if (moved.outcome == LotMoveOutcome::StaysFull) {
    (void)ui::Saved(moved.written, {}, "Déplacement de Lot", "déplacement");
    return;
  }
  if (!ui::Saved(moved.written, moved.putBackFailed ? ui::TakenBackAtNextStart : "")) return;
  const store::LotRecord& lot = moved.lot;

  if (Mouvements* main = openMouvements()) {
    // Row 0 means the lot is not listed in the grid, and there is nothing to refresh.
    if (const int row = main->rowOfLot(lotNo)) writeLotRow(main->Grid1, row, std::to_string(lot.RecNo), lot);
  }
  Unload();
}

// ---- the stay correction ------------------------------------------------------------------------

Mouvements_Lots_Cons::Mouvements_Lots_Cons() : LotStayWindow(FormName, 120) {
  setCaption("Kelvane - TELMARO - Déplacement de Lot (Modification)");
  move(0, 0, 5775, 2940);
  Command1.move(4320, 2490, 1335, 375);
}

void Mouvements_Lots_Cons::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  if (const auto ref = base::parseDate(session::g_RefDate)) Calendar.view->setValue(*ref);
  // The lists are filled before the stay's own locations are set, because filling selects the
  // first card and would overwrite them.
  fillLocations(0);
  fillLocations(1);
  // The stay and its row of the lot history are kept for the save.
  stayNo_ = session::g_CurLotRecNo;
  // The row is taken now, so that selecting another row in the history while this window is open
  // does not change which stay counts as the newest.
  if (auto* history = dynamic_cast<Mouvements_Lots_Histo*>(forms::rt().find(Mouvements_Lots_Histo::FormName)))
    historyRow_ = history->Grid1bis.rowSel();
  // In this window the session value is a record number in the stays file, whereas the move window
  // reads it as a lot. It is copied to stayNo_, and the save no longer depends on it.
  if (stayNo_ < 1) return;
  const store::LotRecord stay = store::RecordFile<store::LotRecord>(store::LotStaysFile).read(stayNo_);
  Frame1.setCaption(store::LotLabel(stay.LotNo, stay.Name));
  Combo1(0).setText(base::trim(stay.Location1));
  Combo1(1).setText(base::trim(stay.Location2));
  showDate(MaskEdBoxDate(2), stay.Since);
  showDate(MaskEdBoxDate(3), stay.Until);
  RichTextBox(1).setText(base::trim(stay.Note));
}

void Mouvements_Lots_Cons::Command1_Click() {
  const std::string start = MaskEdBoxDate(2).text(), end = MaskEdBoxDate(3).text();
  // The start is mandatory; the end may be the empty mask or blanks, meaning an open stay, and
  // otherwise must not lie before the start.
  const bool ok = isDate(start) && (end == ui::EmptyDate || base::trim(end).empty() ||
                                    (isDate(end) && DateKey(start) <= DateKey(end)));
  if (!ok) {
    forms::MsgBox("Dates non concordantes", forms::mb::Critical, "Déplacement de Lot (Modification)");
    return;
  }
  if (stayNo_ < 1) return;
  StayCorrection correction;
  correction.stayNo = stayNo_;
  frameIntoStay(correction.place);
  // The lot's newest stay, the first row of its history, is its present one: the lot follows.
  correction.newest = historyRow_ == 1;
  const StayCorrected corrected = correctStay(correction);
  if (!ui::Saved(corrected.written, corrected.putBackFailed ? ui::TakenBackAtNextStart : "")) return;

  const store::LotRecord& stay = corrected.stay;
  auto* history = dynamic_cast<Mouvements_Lots_Histo*>(forms::rt().find(Mouvements_Lots_Histo::FormName));
  // The history window may have been closed or refilled since the load, so it is looked up again
  // and the row checked against its present size.
  if (history && historyRow_ >= 1 && historyRow_ < history->Grid1bis.rows())
    writeLotRow(history->Grid1bis, historyRow_, std::to_string(stay.RecNo), stay);
  // The movements window shows the lot's present stay, so its row changes only when the correction
  // also reached the lot record. Column 0 is written back with the text it already had.
  if (corrected.lotFollowed) {
    if (Mouvements* main = openMouvements()) {
      if (const int row = main->rowOfLot(stay.LotNo))
        writeLotRow(main->Grid1, row, main->Grid1.textMatrix(row, 0), corrected.lot);
    }
  }
  Unload();
}

FORMS_REGISTER(Mouvements_Lots);
FORMS_REGISTER(Mouvements_Lots_Cons);

}  // namespace movements
