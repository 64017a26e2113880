/*
 * Closes a parcel's current crop period and opens the next one. The constructor lays out all the
 * controls, Form_Load proposes dates and crops, and receiveParcel then fills in the parcel and its
 * latest period. The card number travels from receiveParcel to the save in the hidden Text1.
 * Command1_Click reads the latest period from the store again, checks the dates against it and
 * writes everything through a single commit. The window closes only when that commit has
 * succeeded.
 */
#include "propositions/prop_expl_parc_cultures.h"

#include <optional>
#include <vector>

#include "base/convert.h"
#include "session/program.h"
#include "store/records.h"
#include "ui/field_limit.h"
#include "ui/save_failure.h"
#include "ui/window_common.h"

namespace propositions {

using namespace forms;

namespace {

constexpr const char* CropsFile = "Propos/Admin/Cultures.fic";
// The same name opens the crop list and asks whether it has left a reload pending, so both uses
// must stay in step.
constexpr const char* CropListWindow = "PropExplCultures";
constexpr const char* Title = "Rotation des cultures";

constexpr Color WindowBack = RGB(255, 192, 128);
constexpr Color LabelBack = RGB(255, 128, 0);
constexpr Color Grey = RGB(192, 192, 192);

// A stored text that is not a date resets the box instead of being put into it.
void showDate(MaskEdBox& box, const std::string& text) {
  if (base::parseDate(text))
    box.setText(text);
  else
    ui::DateBoxReset(box);
}

}  // namespace

// The other methods rely on the indexes given here. Text holds block, name, area and previous crop
// as 0 to 3; the date boxes are start and end of the previous period, then of the new one;
// RichTextBox 0 is the previous note and 1 the new one.
PropExplParc_Cultures::PropExplParc_Cultures()
    : Form(FormName),
      Label1(*this, "Label1"),
      Text(*this, "Text"),
      Text1(add<TextBox>("Text1")),
      Command1(add<CommandButton>("Command1")),
      LotFrame1(add<Frame>("LotFrame1")),
      Frame1(add<Frame>("Frame1")),
      Combo1(add<ComboBox>("Combo1")),
      CommandPlus(add<CommandButton>("CommandPlus")),
      MaskEdBoxDate(*this, "MaskEdBoxDate"),
      CommandDate(*this, "CommandDate"),
      RichTextBox(*this, "RichTextBox") {
  setCaption("Kelvane - TELMARO - Rotation des cultures");
  move(600, 2400, 10695, 4200);
  maxButton = false;
  setBackColor(WindowBack);

  // Each call takes the next index of Label1: 0 to 2 for the parcel, 3 to 6 for the dates, 7 and 8
  // for the notes.
  int labelNo = 0;
  const auto label = [this, &labelNo](Control* in, const char* text, int left, int top, int width) {
    forms::Label& l = Label1.add(labelNo++);
    if (in) l.setContainer(in);
    l.setCaption(text);
    l.setBackColor(LabelBack);
    l.setForeColor(RGB(255, 255, 255));
    l.setFontBold(true);
    l.move(left, top + 30, width, 255);
  };
  // The parcel, grey and not editable.
  const int tops[3] = {120, 120, 120};
  const int lefts[3] = {120, 1860, 7020};
  const int widths[3] = {600, 900, 1000};
  const int boxWidths[3] = {600, 3900, 900};
  const char* captions[3] = {" Ilôt", " Parcelle", "Superficie"};
  for (int i = 0; i < 3; ++i) {
    label(nullptr, captions[i], lefts[i], tops[i], widths[i]);
    TextBox& t = Text.add(i);
    // Each box starts 60 after its caption: the first at 120 + 600 + 60 = 780, ending at 1380,
    // clear of the next caption at 1860.
    t.move(lefts[i] + widths[i] + 60, tops[i], boxWidths[i], 315);
    t.setBackColor(Grey);
    t.locked = true;
    t.setTabStop(false);
    if (i != 1) t.setAlignment(Align::Right);
  }
  Text1.setVisible(false);
  Command1.setCaption("Enregistrer");
  Command1.move(9105, 90, 1350, 375);

  LotFrame1.setCaption("Culture précédente");
  LotFrame1.move(120, 600, 5175, 3000);
  LotFrame1.setBackColor(WindowBack);
  LotFrame1.setFontBold(true);
  Frame1.setCaption("Nouvelle culture");
  Frame1.move(5400, 600, 5055, 3000);
  Frame1.setBackColor(WindowBack);
  Frame1.setFontBold(true);

  TextBox& crop = Text.add(3);
  crop.setContainer(&LotFrame1);
  crop.move(120, 300, 4935, 315);
  crop.setBackColor(Grey);
  crop.locked = true;
  crop.setTabStop(false);
  Combo1.setContainer(&Frame1);
  Combo1.move(120, 300, 4395, 315);
  Combo1.style = ComboBox::DropDownCombo;
  // The combo accepts typed text as well as the listed crops, so its length is held to what the
  // record field can take.
  ui::LimitToField(Combo1, &store::CropRotationRecord::Crop);
  CommandPlus.setContainer(&Frame1);
  CommandPlus.setCaption("+");
  CommandPlus.setFontBold(true);
  CommandPlus.move(4620, 300, 315, 315);

  // Date boxes 0 and 1 (previous period), 2 and 3 (new period), each with its calendar button.
  for (int i = 0; i < 4; ++i) {
    // The index gives both frame and side: box 3 goes in Frame1 on the right, with its caption at
    // 2580, the box at 3060 and its button at 4320.
    Frame& in = i < 2 ? LotFrame1 : Frame1;
    const bool until = i % 2 == 1;
    const int left = until ? 2580 : 120;
    label(&in, until ? " au" : " Du", left, 780, 420);
    MaskEdBox& box = MaskEdBoxDate.add(i);
    box.setContainer(&in);
    box.move(left + 480, 780, 1215, 315);
    ui::SetupDateBox(box);
    ui::WireDateBox(box);
    CommandButton& b = CommandDate.add(i);
    b.setContainer(&in);
    b.move(left + 1740, 750, 495, 375);
    b.picture = "calendar.png";
    b.onClick = [this, i] { CommandDate_Click(i); };
  }
  // The start of the previous period is shown but cannot be changed; the save keeps the stored
  // one. Its calendar button is hidden for the same reason.
  MaskEdBoxDate(0).setBackColor(Grey);
  MaskEdBoxDate(0).locked = true;
  MaskEdBoxDate(0).setTabStop(false);
  CommandDate(0).setVisible(false);
  for (int i = 0; i < 2; ++i) {
    Frame& in = i == 0 ? LotFrame1 : Frame1;
    label(&in, " Observation", 120, 1260, 1200);
    forms::RichTextBox& r = RichTextBox.add(i);
    r.setContainer(&in);
    r.move(120, 1620, i == 0 ? 4935 : 4815, 1260);
    ui::LimitToField(r, &store::CropRotationRecord::Note);
  }

  calendar = ui::BuildCalendarFrame(*this, 840, 0);
  ui::WireCalendarFrame(calendar, MaskEdBoxDate);

  // The focus order.
  setTabOrder({&MaskEdBoxDate(1), &Combo1, &MaskEdBoxDate(2), &RichTextBox(1), &CommandPlus, &RichTextBox(0),
               &CommandDate(1), &CommandDate(2), &CommandDate(3), &MaskEdBoxDate(3), &Command1});

  Command1.onClick = [this] { Command1_Click(); };
  CommandPlus.onClick = [this] { CommandPlus_Click(); };
}

// Refilling puts the first crop in the box, over whatever was chosen or typed. An empty list
// leaves the box blank, which the save refuses.
void PropExplParc_Cultures::fillCrops() {
  Combo1.clear();
  for (const auto& r : store::readList(CropsFile)) {
    Combo1.addItem(r.Label);
    Combo1.setItemData(Combo1.newIndex(), r.Number);
  }
  Combo1.setText(Combo1.listCount() > 0 ? Combo1.list(0) : std::string());
}

void PropExplParc_Cultures::Form_Load() {
  ui::KeepOnTop(*this);
  fillCrops();
  MaskEdBoxDate(2).setText(session::g_RefDate);
  if (const auto d = base::parseDate(session::g_RefDate)) calendar.view->setValue(*d);
  // An end date already in the box is kept. Otherwise yesterday is proposed, the latest end that
  // still allows a new period starting today.
  if (base::val(MaskEdBoxDate(1).text()) == 0)
    MaskEdBoxDate(1).setText(base::formatDate(base::addDays(rt().today(), -1)));
  MaskEdBoxDate(1).SetFocus();
}

// Ordinary activations leave the combo alone, since fillCrops would replace the crop already
// chosen.
void PropExplParc_Cultures::Form_Activate() {
  // Back from the crop list opened by "+": the crops are read again.
  if (!ui::ReloadPending(CropListWindow)) return;
  ui::ReloadDone();
  fillCrops();
}

void PropExplParc_Cultures::receiveParcel(std::int32_t cardNo, const std::string& block,
                                          const std::string& name, const std::string& area,
                                          const std::string& crop) {
  Text1.setText(std::to_string(cardNo));
  Text(0).setText(block);
  Text(1).setText(name);
  Text(2).setText(area);
  Text(3).setText(crop);
  // The parcel's latest period, whose end the save writes.
  const auto latest = store::latestCropPeriod(cardNo);
  // On a parcel without any period the previous end date stays as it is; the save neither checks
  // nor writes it in that case.
  if (!latest) {
    ui::DateBoxReset(MaskEdBoxDate(0));
    RichTextBox(0).setText("");
    return;
  }
  showDate(MaskEdBoxDate(0), base::trim(latest->Since));
  // A period that is still open has no end to show, so yesterday is proposed.
  if (base::parseDate(base::trim(latest->Until)))
    MaskEdBoxDate(1).setText(base::trim(latest->Until));
  else
    MaskEdBoxDate(1).setText(base::formatDate(base::addDays(rt().today(), -1)));
  RichTextBox(0).setText(base::trim(latest->Note));
}

void PropExplParc_Cultures::CommandDate_Click(int index) {
  ui::CalendarFrameOpen(calendar, index);
  // The calendar opens over the other frame, never over the box it fills.
  calendar.frame->setLeft(index >= 2 ? 840 : 5400);
}

void PropExplParc_Cultures::CommandPlus_Click() { ui::OpenForPick(CropListWindow); }

// Checks come first, then the writes. Each refusal or failed step returns with the window still
// open and the boxes as typed.
void PropExplParc_Cultures::Command1_Click() {
  const auto refuse = [](const char* text) {
    Beep();
    MsgBox(text, mb::Critical, Title);
  };
  const auto parcel =
      base::saturating<std::int32_t>(static_cast<double>(base::roundEven(base::val(Text1.text()))));
  // Read again from the store, because the save needs the record's slot number and its start as
  // stored, not as shown.
  const auto previous = store::latestCropPeriod(parcel);
  const auto since = base::parseDate(MaskEdBoxDate(2).text());
  const auto until = base::parseDate(MaskEdBoxDate(3).text());
  const auto previousUntil = base::parseDate(MaskEdBoxDate(1).text());
  // The end of the previous period is required only when there is one.
  if (base::trim(Combo1.text()).empty() || !since || (previous && !previousUntil))
    return refuse("Veuillez compléter la fiche");
  // Without an end date the new period is open and only its start is compared.
  bool concordant = !until || *since <= *until;
  if (previous) {
    const auto previousSince = base::parseDate(base::trim(previous->Since));
    // The periods may not share a day: a previous end on 31 August allows a start on 1 September
    // but not on 31 August. The previous period itself may last a single day. A stored start that
    // is not a date is left out of the comparison.
    concordant =
        concordant && *previousUntil < *since && (!previousSince || *previousSince <= *previousUntil);
  }
  if (!concordant) return refuse("Dates non concordantes");

  store::CropRotationRecord period;
  period.ParcelRecNo = base::saturating<std::int16_t>(static_cast<double>(parcel));
  // The block box holds padded text, and the record a number: "007" is stored as 7.
  period.BlockNo =
      base::saturating<std::int16_t>(static_cast<double>(base::roundEven(base::val(Text(0).text()))));
  period.ParcelName = Text(1).text();
  period.Area = Text(2).text();
  period.Crop = Combo1.text();
  period.Since = MaskEdBoxDate(2).text();
  period.Until = MaskEdBoxDate(3).text();
  period.Note = RichTextBox(1).text();
  // The new period, the end of the previous one and the parcel's card, as one save: the old
  // bytes of all three kept in one journal write.
  store::Commit commit(store::SaveWords("la culture « " + base::trim(period.Crop) + " » de la parcelle « " +
                                        base::trim(period.ParcelName) + " » depuis le " + period.Since));
  if (!ui::Saved(commit, commit.refusal(), {}, Title)) return;
  std::optional<store::AddressCardRecord> card;
  // A number outside this range has no card to update; the period is then saved without one.
  // Otherwise the whole card is read, so that rewriting it changes nothing but the crop.
  if (parcel >= 1 && parcel <= store::MaxAddressCardNo) {
    card = store::readAddressCard(store::ParcelsBook, parcel);
    card->Address = Combo1.text();
  }
  // Must come before the first write, while the slots still hold their old bytes. The rotation
  // file is named even without a previous period, because the append below writes to it too.
  commit.keepAhead(store::SlotFile(store::CropRotationFile, store::CropRotationRecord::SlotLength),
                   previous ? std::vector<std::int32_t>{previous->RecNo} : std::vector<std::int32_t>{});
  if (card)
    commit.keepAhead(store::SlotFile(store::ParcelsBook.cards, store::AddressCardRecord::SlotLength),
                     {card->RecNo});
  const store::AppendResult a = store::appendCropPeriod(commit, period);
  if (a.full()) Beep();
  if (!ui::Saved(commit, a.written, {}, Title)) return;
  if (previous) {
    // Starts from the stored record, so the slot number and the start date carry over to the
    // rewrite.
    store::CropRotationRecord ended = *previous;
    ended.Until = MaskEdBoxDate(1).text();
    if (!ui::Saved(commit, store::rewriteCropPeriod(commit, ended))) return;
  }
  if (card)
    if (!ui::Saved(commit, store::rewriteAddressCard(commit, store::ParcelsBook, *card))) return;
  // The window may close only after this step: until it succeeds the save is not complete.
  if (!ui::Saved(commit, commit.finish())) return;
  Unload();
}

FORMS_REGISTER(PropExplParc_Cultures);

}  // namespace propositions
