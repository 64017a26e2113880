/*
 * Runs the window that creates animal lots and corrects them. Loading fills the two pick lists
 * from the address cards, then the lot list, which also leaves the next lot number in Text2. A
 * click on a lot reads its record into the boxes and sets editing_ and stayNo_, and the save
 * branches on editing_ to correct or create. A save writes the lot and its stay through one
 * store::Commit, then refills the list and returns to creation mode. lastLotNo_ bounds the list
 * and moves on only after a finished creation.
 */
#include "propositions/prop_anim_lots.h"

#include "session/herd.h"
#include "session/program.h"
#include "ui/list_window.h"
#include "base/codepage.h"
#include "base/convert.h"
#include "store/commit.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/field_limit.h"
#include "ui/save_failure.h"
#include "ui/window_common.h"

namespace propositions {

using namespace forms;

namespace {

struct CardFiles {
  const char* window;            // the window of the "+" beside the pick list
  store::AddressBookFiles book;  // its cards
};
// The row number is also the index into Combo1 and CommandPlus, and decides whether the place goes
// to Location1 or Location2, so the order of the rows must not change.
const CardFiles kCards[2] = {
    {"PropExplParc", store::ParcelsBook},
    {"PropExplBat", store::BuildingsBook},
};

}  // namespace

PropAnimLots::PropAnimLots()
    : Form(FormName),
      List0(add<ListBox>("List0")),
      Label1(add<Label>("Label1")),
      Text2(add<TextBox>("Text2")),
      Label2(add<Label>("Label2")),
      Text1(add<TextBox>("Text1")),
      LabelLoc(*this, "LabelLoc"),
      Combo1(*this, "Combo1"),
      CommandPlus(*this, "CommandPlus"),
      Label3(add<Label>("Label3")),
      MaskEdBoxDate(*this, "MaskEdBoxDate"),
      CommandDate(*this, "CommandDate"),
      Label4(add<Label>("Label4")),
      RichTextBox(add<forms::RichTextBox>("RichTextBox")),
      Command1(add<CommandButton>("Command1")) {
  setCaption("Kelvane - TELMARO - Lots d'animaux");
  move(2145, 5925, 8880, 3600);
  maxButton = false;

  List0.move(60, 60, 3300, 3420);
  Label1.setCaption(" Numéro");
  Label1.move(3480, 90, 1200, 255);
  Text2.move(4740, 60, 900, 315);
  Text2.setBackColor(RGB(224, 224, 224));
  // Command1_Click takes the lot number from this box, so it may hold only what fillLotList or
  // List0_Click put there.
  Text2.setEnabled(false);
  Label2.setCaption(" Intitulé");
  Label2.move(3480, 480, 1200, 255);
  Text1.move(4740, 450, 4020, 315);
  Text1.maxLength = 30;
  const char* locCaptions[2] = {" Localisation   1", " Localisation   2"};
  // The second row sits 390 lower: its label at 1260, its box and button at 1230. The array
  // elements must exist before setTabOrder names them below.
  for (int i = 0; i < 2; ++i) {
    Label& l = LabelLoc.add(i);
    l.setCaption(locCaptions[i]);
    l.move(3480, 870 + 390 * i, 1200, 255);
    ComboBox& c = Combo1.add(i);
    c.move(4740, 840 + 390 * i, 3600, 315);
    CommandButton& plus = CommandPlus.add(i);
    plus.setCaption("+");
    plus.move(8400, 840 + 390 * i, 315, 315);
    ui::LimitToField(c, i == 0 ? &store::LotRecord::Location1 : &store::LotRecord::Location2);
    // The index is captured by value, since the handlers run long after the loop variable is gone.
    c.onKeyPress = [this, i](int& k) { Combo1_KeyPress(i, k); };
    plus.onClick = [this, i] { CommandPlus_Click(i); };
  }
  Label3.setCaption(" Du");
  Label3.move(3480, 1650, 1200, 255);
  MaskEdBox& date = MaskEdBoxDate.add(0);
  date.move(4740, 1620, 1200, 315);
  ui::SetupDateBox(date);
  CommandButton& cal = CommandDate.add(0);
  cal.setCaption("...");
  cal.move(5970, 1620, 315, 315);
  Label4.setCaption(" Observation");
  Label4.move(3480, 2040, 1200, 255);
  RichTextBox.move(4740, 2010, 4020, 900);
  ui::LimitToField(RichTextBox, &store::LotRecord::Note);
  Command1.setCaption("Enregistrer");
  Command1.move(7410, 3000, 1350, 420);

  // Tab order: the name first, then the places, the date, the note and the button.
  setTabOrder({&Text1, &Combo1(0), &CommandPlus(0), &Combo1(1), &CommandPlus(1), &MaskEdBoxDate(0),
               &CommandDate(0), &RichTextBox, &Command1, &List0});

  // The frame has to be built before WireCalendarFrame uses it below and before Form_Load sets the
  // date of its view.
  calendar = ui::BuildCalendarFrame(*this, 4740, 60);

  List0.onClick = [this] { List0_Click(); };
  Command1.onClick = [this] { Command1_Click(); };
  Text1.onGotFocus = [this] { ui::FocusColoursIn(Text1); };
  Text1.onLostFocus = [this] { ui::FocusColoursOut(Text1); };
  Text1.onKeyDown = [this](int& k, int s) { ui::EnterToTab(Text1, k, s); };
  ui::WireDateBox(date);
  cal.onClick = [this] { CommandDate_Click(0); };
  ui::WireCalendarFrame(calendar, MaskEdBoxDate);
}

// The result tells Form_Activate whether the list was refilled. It is true even when every card
// was skipped and the list ends up empty; with a zero counter the previous items stay.
bool PropAnimLots::fillLocations(int index) {
  const CardFiles& f = kCards[index];
  if (store::readCounter(f.book.counter) <= 0) return false;
  ComboBox& c = Combo1(index);
  c.clear();
  for (const auto& card : store::listAddressCards(f.book)) {
    // A card never written (zeros at the end of a short file) is no place.
    if (card.Title.find_first_not_of(std::string(" \0", 2)) == std::string::npos) continue;
    c.addItem(base::trim(card.Title));
    c.setItemData(c.newIndex(), card.RecNo);
  }
  // A fresh fill starts on the first place; List0_Click later replaces it with the text stored in
  // the lot.
  if (c.listCount() > 0) c.setListIndex(0);
  return true;
}

// Besides listing the lots, this works out the number the next creation will use and leaves it in
// Text2.
void PropAnimLots::fillLotList(std::int32_t lastLotNo) {
  List0.clear();
  Text2.setText("");
  store::RecordFile<store::LotRecord> lots(store::LotsFile);
  // Never beyond the file: a counter ahead of a short file lists what the file holds.
  const std::int32_t n = std::min<std::int32_t>(lastLotNo, lots.slotCount());
  for (const store::LotRecord& r : lots.readAll(n)) {
    if (store::isDeleted(r.Name) || r.LotNo < 1) continue;
    List0.addItem(store::LotLabel(r.LotNo, r.Name));
    List0.setItemData(List0.newIndex(), r.LotNo);
    // Each listed lot overwrites the number, so the last one decides. With lots 1, 2 and 4 the box
    // ends at "0005"; if 4 is then deleted it ends at "0003", and a number used before is offered
    // again.
    Text2.setText(base::format(r.LotNo + 1, "0000"));
  }
  if (Text2.text().empty()) Text2.setText("0001");
}

void PropAnimLots::Form_Load() {
  ui::KeepOnTop(*this);
  if (ui::IsAcceptedDate(session::g_RefDate))
    MaskEdBoxDate(0).setText(session::g_RefDate);
  else
    ui::DateBoxReset(MaskEdBoxDate(0));
  if (const auto d = base::parseDate(session::g_RefDate)) calendar.view->setValue(*d);
  fillLocations(0);
  fillLocations(1);
  // Kept in the member because Command1_Click refills the list from it without reading the counter
  // again.
  lastLotNo_ = store::readCounter(store::LastLotNoFile);
  fillLotList(lastLotNo_);
  editing_ = false;
}

void PropAnimLots::Form_Activate() {
  for (int i = 0; i < 2; ++i) {
    // The pending mark is tested first, so an ordinary return to this window does not refill the
    // list, and it is cleared only once the refill has run.
    if (ui::ReloadPending(kCards[i].window) && fillLocations(i)) ui::ReloadDone();
  }
}

void PropAnimLots::Form_Unload(int&) { ui::RestoreOnClose(ui::AnimalListSetWithout(FormName), name()); }

void PropAnimLots::List0_Click() {
  const int sel = List0.listIndex();
  if (sel < 0) return;
  // The attached lot number is also the number of the slot the record is read from.
  const std::int32_t lotNo = List0.itemData(sel);
  store::RecordFile<store::LotRecord> lots(store::LotsFile);
  if (lotNo < 1) return;
  const store::LotRecord r = lots.read(lotNo);
  editing_ = true;
  // Remembered for the save, which rewrites this stay in place. Below 1 means that the lot names
  // no stay, and the save then writes the lot alone.
  stayNo_ = r.CurStayNo;
  Text2.setText(base::format(r.LotNo, "0000"));
  Text1.setText(base::trim(r.Name));
  Combo1(0).setText(base::trim(r.Location1));
  Combo1(1).setText(base::trim(r.Location2));
  if (ui::IsAcceptedDate(r.Since)) {
    MaskEdBoxDate(0).setText(r.Since);
  } else {
    ui::DateBoxReset(MaskEdBoxDate(0));  // a stored text the date mask cannot take
  }
  RichTextBox.setText(base::trim(r.Note));
}

void PropAnimLots::Command1_Click() {
  if (base::trim(Text1.text()).empty()) {
    ui::RefuseSave("Veuillez renseigner l'Intitulé");
    Text1.SetFocus();
    return;
  }
  // The counter's next: a stay an interrupted save left beyond it was never counted.
  store::SlotFile stays(store::LotStaysFile, store::LotRecord::SlotLength);
  const std::int32_t nextStay = store::nextRecordNo(store::LotStayCountFile, stays);
  const auto typedNo = base::valAs<std::int32_t>(Text2.text());
  std::int32_t lotNo = 0, stayNo = 0;
  if (!editing_) {
    lotNo = typedNo;
    stayNo = nextStay;
    // Lot and stay numbers live in 16-bit fields.
    if (lotNo < 1 || lotNo > store::MaxLotNo) {
      ui::RefuseSave("Nombre maximum de lots atteint, enregistrement impossible");
      return;
    }
    // Room for one more stay is checked before the commit is opened, so a full file stops the
    // creation with nothing written.
    if (const store::WriteResult room = store::roomFor(store::LotStayCountFile, stays, store::MaxLotNo);
        !room) {
      Beep();
      (void)ui::Saved(room, {}, "Enregistrement");
      return;
    }
  } else {
    // A correction goes to the slot of the selected lot; the number shown in Text2 serves only
    // when the list has no selection.
    const int sel = List0.listIndex();
    lotNo = sel >= 0 ? List0.itemData(sel) : typedNo;
    stayNo = stayNo_;
    if (lotNo < 1) return;
  }

  store::LotRecord lot;
  lot.RecNo = ui::ToInt16(lotNo);
  lot.CurStayNo = ui::ToInt16(stayNo);
  lot.LotNo = ui::ToInt16(typedNo);
  lot.Name = Text1.text();
  lot.Location1 = Combo1(0).text();
  lot.Location2 = Combo1(1).text();
  lot.Since = MaskEdBoxDate(0).text();
  lot.Until = "__/__/____";
  lot.Note = RichTextBox.text();
  // The stay starts as a copy of the lot, and the two records then point at each other through
  // CurStayNo. For lot 5 with stay 9, the lot holds RecNo 5 and CurStayNo 9, the stay RecNo 9 and
  // CurStayNo 5, and LotNo is 5 in both.
  store::LotRecord stay = lot;
  stay.RecNo = ui::ToInt16(stayNo);
  stay.CurStayNo = ui::ToInt16(lotNo);
  stay.Until = "";

  // The lot and its stay as one save: both or neither.
  store::SlotFile lots(store::LotsFile, store::LotRecord::SlotLength);
  const char* const notSaved = "Le lot n'est pas enregistré.";
  store::Commit commit(store::SaveWords((editing_ ? "la correction du lot « " : "la création du lot « ") +
                                        base::trim(lot.Name) + " »"));
  // Called only for a result that failed. Every failure returns before the boxes are cleared and
  // editing_ is reset below, so the entry can be saved again.
  const auto failed = [&](const store::WriteResult& r) { return !ui::Saved(commit, r, notSaved); };
  if (!commit && failed(commit.refusal())) return;
  if (editing_) {
    // The old bytes of the lot and of its stay go to the journal in one write.
    commit.keepAhead(lots, {lotNo});
    if (stayNo >= 1) commit.keepAhead(stays, {stayNo});
    if (const auto r = commit.write(lots, lotNo, store::encode(lot)); !r && failed(r)) return;
    if (stayNo >= 1)
      if (const auto r = commit.write(stays, stayNo, store::encode(stay)); !r && failed(r)) return;
    if (const auto r = commit.finish(); !r && failed(r)) return;
  } else {
    // The slot may already hold a record, as the number of a deleted last lot is offered again.
    // Its old stay number must be read before the new lot overwrites it.
    const store::LotRecord lotBefore = store::RecordFile<store::LotRecord>(store::LotsFile).read(lotNo);
    // The old bytes of all the creation writes go to the journal in one write: the new stay and
    // the lot, both counters, and the stays it marks (kept with the rest by their marking, the
    // first write).
    commit.keepAhead(stays, {stayNo});
    commit.keepAhead(lots, {lotNo});
    commit.keepAhead({store::LotStayCountFile, store::LastLotNoFile});
    // Stays of this number that no lot names (a creation a power cut stopped before the lot's
    // write) are no stays of the new lot.
    if (lotBefore.CurStayNo < 1)
      if (const auto r = store::retireUnclaimedStays(commit, lotNo, 0, stayNo); !r && failed(r)) return;
    // Each record is written before the counter that covers it, and the stay before the lot that
    // names it. A creation cut short thus leaves no lot pointing at an unwritten stay.
    if (const auto r = commit.write(stays, stayNo, store::encode(stay)); !r && failed(r)) return;
    if (const auto r = commit.writeCounter(store::LotStayCountFile, stayNo); !r && failed(r)) return;
    if (const auto r = commit.write(lots, lotNo, store::encode(lot)); !r && failed(r)) return;
    if (const auto r = commit.writeCounter(store::LastLotNoFile, lotNo); !r && failed(r)) return;
    if (const auto r = commit.finish(); !r && failed(r)) return;
    // Moved on only after the commit has finished, so that the refill below includes the new lot:
    // after lot 5, Text2 shows "0006".
    lastLotNo_ = lotNo;
  }

  fillLotList(lastLotNo_);
  // Only the name is emptied here; the places, the date and the note stay for the next lot.
  Text1.setText("");
  Text1.SetFocus();
  // The refill has put the next number in Text2, so the window must leave correction mode for the
  // next save to create that lot.
  editing_ = false;
}

void PropAnimLots::CommandPlus_Click(int index) { ui::OpenForPick(kCards[index == 0 ? 0 : 1].window); }

// Typed characters are dropped, so a place comes from the list or from a stored lot, whose text
// may no longer be in the list.
void PropAnimLots::Combo1_KeyPress(int, int& keyAscii) {
  if (keyAscii != key::Return) keyAscii = 0;
}

void PropAnimLots::CommandDate_Click(int index) { ui::CalendarFrameOpen(calendar, index); }

FORMS_REGISTER(PropAnimLots);

}  // namespace propositions
