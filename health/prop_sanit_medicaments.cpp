/*
 * Keeps the medicine catalogue: a sorted list on the left, and on the right the boxes of one
 * medicine, to add, correct or delete. Loading fills the pick lists, then the medicine list, whose
 * rows carry record numbers. A double click copies a record into the boxes and sets EnModif and
 * editedRecNo_, which the save button reads to choose between rewriting that record and appending
 * a new one. A "+" opens a list window under a pick name; when this window is activated again,
 * that name tells which pick list to reload.
 */
#include "health/prop_sanit_medicaments.h"

#include <initializer_list>
#include <string>

#include "base/convert.h"
#include "health/treatment_numbers.h"
#include "ui/field_limit.h"
#include "ui/list_editor.h"
#include "ui/list_window.h"
#include "session/session.h"
#include "store/address_books.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/window_common.h"
#include "store/commit.h"

namespace health {

using namespace forms;

namespace {

constexpr Color kOrange = RGB(255, 128, 0);
// What dateOf puts in a record for a blank date box, so that a date field holds the bare mask
// rather than an empty text.
constexpr const char* kEmptyDate = "__/__/____";

// One row for each combo box and its "+". The row number is the index in Combo1 and CommandPlus,
// so the copies to and from a record must follow the same order.
struct PickList {
  const char* label;
  const char* file;      // nullptr: the health third parties
  bool stopBelowZero;    // the list ends at a label below "0" (else only at a zero byte)
  const char* window;    // the list window of its "+"
  // Four rows share the window PropSanitAdministration, so the window name alone would not tell
  // the lists apart. The digit at the end of the pick name does: "PropSanitAdministration2" is the
  // unit list.
  const char* pickName;  // the name that window answers to
};
// The third parties must stay the last row: Form_Load fills the rows before it as list files and
// treats the last one apart.
const PickList kPickLists[PropSanitMédicaments::PickLists] = {
    {" Administration", "Propos/Sanitaire/ModeAdministration.fic", true, "PropSanitAdministration",
     "PropSanitAdministration0"},
    {" Conditionnement", "Propos/Sanitaire/Conditionnement.fic", false, "PropSanitAdministration",
     "PropSanitAdministration1"},
    {"Unité", "Propos/Sanitaire/Unités.fic", false, "PropSanitAdministration", "PropSanitAdministration2"},
    {" par", "Propos/Sanitaire/UnitésPar.fic", false, "PropSanitAdministration", "PropSanitAdministration3"},
    {" Indications", "Propos/Sanitaire/Affections.fic", false, "PropSanitAffections", "PropSanitAffections"},
    {" Fournisseur", nullptr, false, "PropTiersSanit", "PropTiersSanit"},
};

// Only the test for blankness trims; a box with anything in it gives its text unchanged.
std::string dateOf(const MaskEdBox& box) {
  const std::string& t = box.text();
  return base::trim(t).empty() ? std::string(kEmptyDate) : t;
}

// The last entry equal to `field`, blanks aside at both ends; -1 when none.
int matchingEntry(const ComboBox& c, const std::string& field) {
  const std::string wanted = base::trim(field);
  // The loop runs on after a match, so among duplicates the later entry wins: with "ml", "g", "ml"
  // in the list, "ml" gives 2. An empty field matches only a blank entry.
  int found = -1;
  for (int i = 0; i < c.listCount(); ++i)
    if (base::trim(c.list(i)) == wanted) found = i;
  return found;
}

}  // namespace

// Builds the controls from top to bottom, then wires them. The indices given here are the ones the
// other methods use to tie a box to its record field, so a box must keep its number even if it
// moves on the screen.
PropSanitMédicaments::PropSanitMédicaments()
    : Form(FormName),
      List0(add<ListBox>("List0")),
      Label(*this, "Label"),
      Text(*this, "Text"),
      Combo1(*this, "Combo1"),
      CommandPlus(*this, "CommandPlus"),
      TextQte(*this, "TextQte"),
      Option1(*this, "Option1"),
      Check1(*this, "Check1"),
      RichTextBox1(add<forms::RichTextBox>("RichTextBox1")),
      MaskEdBoxDate(*this, "MaskEdBoxDate"),
      CommandDate(*this, "CommandDate"),
      Command1(add<CommandButton>("Command1")) {
  setCaption("Kelvane - TELMARO - Médicaments");
  move(600, 300, 10200, 8460);
  maxButton = false;
  setBackColor(RGB(255, 192, 128));

  // A sorted list places a new row where its name falls, not at the end, which is why
  // fillMedicineList asks for newIndex.
  List0.sorted = true;
  List0.move(60, 60, 3600, 8280);

  // Labels are numbered by the order of the calls below; the lambda holds this counter by
  // reference, so it serves only inside the constructor.
  int labelNo = 0;
  auto label = [this, &labelNo](const char* caption, int left, int top, int width) {
    forms::Label& l = Label.add(labelNo++);
    l.setCaption(caption);
    l.move(left, top, width, 255);
    l.setBackColor(kOrange);
    l.setForeColor(White);
  };
  constexpr int L = 3780, B = 5700, W = 4380;  // label, box, box width
  // Tops are counted in rows of 375 twips after a margin of 60: row(2) is 60 + 750 = 810.
  auto row = [](int n) { return 60 + 375 * n; };

  const char* textLabels[] = {" Nom", " Matière active"};
  constexpr std::string store::MedicineRecord::*textFields[] = {&store::MedicineRecord::ProductName,
                                                                &store::MedicineRecord::ActiveSubstance};
  for (int i = 0; i < 2; ++i) {
    label(textLabels[i], L, row(i) + 30, 1860);
    TextBox& t = Text.add(i);
    t.move(B, row(i), W, 315);
    ui::LimitToField(t, textFields[i]);
  }
  // Makes the label, combo box and "+" of one pick list. Callers that want the full box width pass
  // W - 345, which leaves a gap of 30 and a button of 315: the first combo box is 4035 wide, its
  // "+" starts at 9765 and ends at 10080, flush with the text boxes at 5700 + 4380.
  auto pick = [&](int i, int lLeft, int lWidth, int left, int top, int width) {
    label(kPickLists[i].label, lLeft, top + 30, lWidth);
    ComboBox& c = Combo1.add(i);
    // A drop-down list takes no typed text, so the value saved from it is one of its entries.
    c.style = ComboBox::DropDownList;
    c.move(left, top, width, 315);
    CommandButton& plus = CommandPlus.add(i);
    plus.setCaption("+");
    plus.move(left + width + 30, top, 315, 315);
    // The index is captured by value, because the click comes long after this parameter has gone.
    plus.onClick = [this, i] { CommandPlus_Click(i); };
  };
  pick(0, L, 1860, B, row(2), W - 345);
  pick(1, L, 1860, B, row(3), W - 345);

  label(" Posologie :", L, row(4) + 30, 1860);
  auto qty = [&](int i, int left, int top, int width) {
    TextBox& t = TextQte.add(i);
    t.move(left, top, width, 315);
    t.onKeyPress = [&t](int& k) { ui::DigitBox(t, k); };
  };
  label("Qté", L, row(5) + 30, 600);
  qty(0, L + 630, row(5), 900);
  pick(2, L + 1620, 600, L + 2250, row(5), 1500);  // "Unité"
  pick(3, L, 600, L + 630, row(6), 2100);

  label(" Fréquence :", L, row(7) + 30, 1860);
  qty(1, L, row(8), 700);
  label("par jour", L + 730, row(8) + 30, 900);
  const char* options[] = {"pendant", "tous les"};
  for (int i = 0; i < 2; ++i) {
    OptionButton& o = Option1.add(i);
    o.setCaption(options[i]);
    o.move(L + 1700 + 1150 * i, row(8), 1100, 315);
    o.setBackColor(kOrange);
    o.setForeColor(White);
  }
  qty(2, L + 4050, row(8), 700);
  label("jours", L + 4780, row(8) + 30, 800);

  const char* withdrawal[] = {" Rémanence lait (jours)", " Rémanence viande (jours)", " Traites éliminées"};
  for (int i = 0; i < 3; ++i) {
    label(withdrawal[i], L, row(9 + i) + 30, 2700);
    qty(3 + i, L + 2730, row(9 + i), 1200);
  }
  const char* uses[] = {"Préventif", "Curatif"};
  for (int i = 0; i < 2; ++i) {
    CheckBox& c = Check1.add(i);
    c.setCaption(uses[i]);
    c.move(L + 4050, row(9 + i), 1500, 315);
    c.setBackColor(kOrange);
    c.setForeColor(White);
  }
  pick(4, L, 1860, B, row(12), W - 345);
  label(" Observations", L, row(13) + 30, 1860);
  // A height of 900 reaches from 4935 to 5835, past the top of row 15, so the supplier goes on at
  // row 16.
  RichTextBox1.move(B, row(13), W, 900);
  ui::LimitToField(RichTextBox1, &store::MedicineRecord::Observations);
  pick(5, L, 1860, B, row(16), W - 345);
  label(" Facture", L, row(17) + 30, 1860);
  TextBox& invoice = Text.add(2);
  invoice.move(B, row(17), 1500, 315);
  invoice.maxLength = 10;  // the invoice reference keeps fewer characters than its field

  const char* dateLabels[] = {" Date achat", " Péremption"};
  for (int i = 0; i < 2; ++i) {
    // The purchase date takes row 18 and the expiry date row 21; the cost and the total quantity
    // fill the two rows between.
    label(dateLabels[i], L, row(18 + 3 * i) + 30, 1860);
    MaskEdBox& d = MaskEdBoxDate.add(i);
    d.move(B, row(18 + 3 * i), 1200, 315);
    ui::SetupDateBox(d);
    ui::WireDateBox(d);
    CommandButton& cal = CommandDate.add(i);
    cal.setCaption("...");
    cal.move(B + 1230, row(18 + 3 * i), 315, 315);
    cal.onClick = [this, i] { CommandDate_Click(i); };
  }
  label(" Coût unitaire", L, row(19) + 30, 1860);
  qty(6, B, row(19), 1200);
  label(" Qté totale", L, row(20) + 30, 1860);
  qty(7, B, row(20), 1200);
  // Has to wait until the number boxes it indexes have been added. The same table serves the
  // length check made before a save.
  for (const auto& n : treatmentNumbers<store::MedicineRecord>()) ui::LimitToField(TextQte(n.box), n.field);

  Command1.setCaption("Enregistrer");
  Command1.move(10200 - 1500, 8460 - 540, 1380, 420);

  // Enter in a box moves along the tab order as Tab does.
  setTabOrder({&Text(0),          &Text(1),        &Combo1(0),      &Combo1(1),        &TextQte(0),
               &Combo1(2),        &Combo1(3),      &TextQte(2),     &TextQte(3),       &TextQte(4),
               &TextQte(5),       &Combo1(4),      &RichTextBox1,   &Combo1(5),        &Text(2),
               &MaskEdBoxDate(0), &TextQte(6),     &TextQte(7),     &MaskEdBoxDate(1), &Command1,
               &TextQte(1),       &CommandPlus(0), &Check1(1),      &Check1(0),        &Option1(0),
               &Option1(1),       &List0,          &CommandPlus(1), &CommandPlus(2),   &CommandPlus(3),
               &CommandPlus(4),   &CommandPlus(5), &CommandDate(0), &CommandDate(1)});
  // Comes after the invoice box, which is added well below the first two. Each handler refers to
  // the control itself, not to the loop's variable, so it stays valid once the loop ends.
  for (int i = 0; i < 3; ++i) {
    TextBox& t = Text(i);
    t.onGotFocus = [&t] { ui::FocusColoursIn(t); };
    t.onLostFocus = [&t] { ui::FocusColoursOut(t); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  }
  for (int i = 0; i < 8; ++i) {
    TextBox& t = TextQte(i);
    t.onGotFocus = [&t] { ui::FocusColoursIn(t); };
    t.onLostFocus = [&t] { ui::FocusColoursOut(t); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  }

  calendar = ui::BuildCalendarFrame(*this, B - 1500, row(12));
  ui::WireCalendarFrame(calendar, MaskEdBoxDate);

  Command1.onClick = [this] { Command1_Click(); };
  List0.onDblClick = [this] { List0_DblClick(); };
  ui::WireListPress(
      List0, [this] { List0_MouseDown(); }, [this](int& k, int) { List0_KeyDown(k); });
}

// Reads one pick list again and leaves it without a chosen entry; the callers choose. False is
// returned only for the third parties when their counter shows none; a list file gives true even
// when it has no entry.
bool PropSanitMédicaments::fillPickList(int index) {
  ComboBox& c = Combo1(index);
  const PickList& p = kPickLists[index];
  if (!p.file) {
    // Tested before the clear, so a refusal leaves the combo box as it was.
    if (store::readCounter(store::HealthContactsBook.counter) <= 0) return false;
    c.clear();
    for (const std::string& title : store::listAddressTitles(store::HealthContactsBook)) c.addItem(title);
    return true;
  }
  c.clear();
  // Must precede the reading, since the folder may lack the file. During Form_Load this falls
  // within the grouped save opened there.
  ui::CreateMissingList(p.file);
  const auto items = p.stopBelowZero ? store::readList(p.file) : store::readListUpToZero(p.file);
  for (const auto& r : items) c.addItem(r.Label);
  return true;
}

void PropSanitMédicaments::fillMedicineList() {
  List0.clear();
  for (const auto& m : store::listMedicines()) {
    List0.addItem(m.name);
    // The record number travels with the row, because a row's place in the sorted list says
    // nothing about its place in the file. Adding "B" then "A" puts "A" at row 0, and newIndex
    // gives that 0.
    List0.setItemData(List0.newIndex(), m.recNo);
  }
  List0.setListIndex(-1);
}

void PropSanitMédicaments::Form_Load() {
  ui::KeepOnTop(*this);
  // Empties the supplier list too, which fillPickList would leave untouched when there is no third
  // party.
  for (int i = 0; i < PickLists; ++i) Combo1(i).clear();
  {
    // The pick lists the folder lacks are created as one save.
    ui::ListsSavedTogether lists(store::SaveWords("la création des listes manquantes des médicaments"));
    for (int i = 0; i < PickLists - 1; ++i) fillPickList(i);
    lists.finish();
  }
  // A new medicine starts as "pendant" and "Curatif".
  Option1(0).setValue(true);
  Check1(1).setValue(1);
  ui::DateBoxReset(MaskEdBoxDate(0));
  ui::DateBoxReset(MaskEdBoxDate(1));
  // If the reference date cannot be parsed, the calendar keeps the date it already shows.
  if (const auto d = base::parseDate(session::g_RefDate)) calendar.view->setValue(*d);
  fillMedicineList();
  EnModif = 0;
  editedRecNo_ = 0;
  // Without a health third party no pick list shows a choice: the person chooses each.
  if (!fillPickList(PickLists - 1)) return;
  for (int i = 0; i < PickLists; ++i)
    if (Combo1(i).listCount() > 0) Combo1(i).setListIndex(0);
}

// Handles at most one list per activation, and does nothing when no "+" is waiting for its answer.
void PropSanitMédicaments::Form_Activate() {
  // A list window opened by a "+" has saved: its pick list is read again, on its first entry.
  for (int i = 0; i < PickLists; ++i) {
    if (!ui::ReloadPending(kPickLists[i].pickName)) continue;
    // Returning before ReloadDone keeps the request pending, so the next activation tries again.
    if (!fillPickList(i)) return;  // no health third party yet: the name stays
    if (Combo1(i).listCount() > 0) Combo1(i).setListIndex(0);
    ui::ReloadDone();
    return;
  }
}

// Drops a request still pending, so that it does not outlive the window that made it.
void PropSanitMédicaments::Form_Unload(int&) { ui::ReloadDone(); }

void PropSanitMédicaments::CommandPlus_Click(int index) {
  // The name first, as every "+" of the program does, so that the list window, as it comes to the
  // front, knows which of its lists is wanted.
  const PickList& p = kPickLists[index];
  ui::OpenForPick(p.window, p.pickName);
}

// A press on the list leaves correction mode. Only the name is emptied; the other boxes keep their
// contents and can serve for a new medicine, which cannot be saved until a name is typed.
void PropSanitMédicaments::List0_MouseDown() {
  Text(0).setText("");
  EnModif = 0;
  editedRecNo_ = 0;
}

// Loads the selected medicine for correction. EnModif is -1 during a correction and 0 otherwise;
// editedRecNo_ holds the record number, 0 when there is none.
void PropSanitMédicaments::List0_DblClick() {
  const int sel = List0.listIndex();
  if (sel < 0) return;
  const std::int32_t recNo = List0.itemData(sel);
  // Record numbers start at 1; a row without a valid one is not read.
  if (recNo < 1) return;
  const store::MedicineRecord r = store::readMedicine(recNo);
  const std::pair<TextBox*, const std::string*> boxes[] = {{&Text(0), &r.ProductName},
                                                           {&Text(1), &r.ActiveSubstance},
                                                           {&TextQte(0), &r.DoseQty},
                                                           {&TextQte(1), &r.TimesPerDay},
                                                           {&TextQte(2), &r.FrequencyDays},
                                                           {&TextQte(3), &r.MilkWithdrawalDays},
                                                           {&TextQte(4), &r.MeatWithdrawalDays},
                                                           {&TextQte(5), &r.MilkingsDiscarded},
                                                           {&Text(2), &r.Invoice},
                                                           {&TextQte(6), &r.UnitCost},
                                                           {&TextQte(7), &r.TotalQty}};
  for (auto [box, field] : boxes) box->setText(base::trim(*field));
  RichTextBox1.setText(base::trim(r.Observations));
  const std::string* dates[] = {&r.PurchaseDate, &r.ExpiryDate};
  for (int i = 0; i < 2; ++i) {
    const std::string d = base::trim(*dates[i]);
    if (ui::IsAcceptedDate(d))
      MaskEdBoxDate(i).setText(d);
    else
      ui::DateBoxReset(MaskEdBoxDate(i));  // a stored text the date mask cannot take
  }
  // Same order as kPickLists, since one index serves both.
  const std::string* picks[] = {&r.AdministrationMode, &r.Packaging, &r.DoseUnit, &r.DosePer,
                                &r.Indication,         &r.Supplier};
  for (int i = 0; i < PickLists; ++i)
    if (const int at = matchingEntry(Combo1(i), *picks[i]); at >= 0) Combo1(i).setListIndex(at);
  Option1(store::frequencyMode(r.FrequencyMode) == store::FrequencyMode::EveryDays ? 1 : 0).setValue(true);
  const auto use = store::useBoxes(r.Use);
  Check1(0).setValue(use.preventive ? 1 : 0);
  Check1(1).setValue(use.curative ? 1 : 0);
  // The correction rewrites this medicine, wherever the selection goes meanwhile.
  editedRecNo_ = recNo;
  EnModif = -1;
  Text(0).SetFocus();
}

// Gathers the boxes into a record without its number: the correction sets RecNo itself. Texts are
// taken as they stand, blanks included.
store::MedicineRecord PropSanitMédicaments::fromScreen() const {
  store::MedicineRecord r;
  r.ProductName = Text(0).text();
  r.ActiveSubstance = Text(1).text();
  r.AdministrationMode = Combo1(0).text();
  r.Packaging = Combo1(1).text();
  r.DoseQty = TextQte(0).text();
  r.DoseUnit = Combo1(2).text();
  r.DosePer = Combo1(3).text();
  r.TimesPerDay = TextQte(1).text();
  // Testing the first option is enough, as the two exclude each other: "pendant" gives ForDays,
  // otherwise EveryDays.
  r.FrequencyMode = static_cast<std::int16_t>(Option1(0).value() ? store::FrequencyMode::ForDays
                                                                 : store::FrequencyMode::EveryDays);
  r.FrequencyDays = TextQte(2).text();
  r.MilkWithdrawalDays = TextQte(3).text();
  r.MeatWithdrawalDays = TextQte(4).text();
  r.MilkingsDiscarded = TextQte(5).text();
  // The two check boxes are stored as a single value; List0_DblClick splits it again with
  // useBoxes.
  r.Use = static_cast<std::int16_t>(store::treatmentUse(Check1(0).value() == 1, Check1(1).value() == 1));
  r.Indication = Combo1(4).text();
  r.Observations = RichTextBox1.text();
  r.Supplier = Combo1(5).text();
  r.Invoice = Text(2).text();
  r.PurchaseDate = dateOf(MaskEdBoxDate(0));
  r.UnitCost = TextQte(6).text();
  r.TotalQty = TextQte(7).text();
  r.ExpiryDate = dateOf(MaskEdBoxDate(1));
  return r;
}

void PropSanitMédicaments::clearBoxes() {
  for (int i = 0; i < 3; ++i) Text(i).setText("");
  for (int i = 0; i < 8; ++i) TextQte(i).setText("");
  RichTextBox1.setText("");
  ui::DateBoxReset(MaskEdBoxDate(0));
  ui::DateBoxReset(MaskEdBoxDate(1));
}

// Checks the name, then the numbers, and only then writes. A refusal or a failed save returns
// before anything is cleared, so the entry and the correction state remain for another try.
void PropSanitMédicaments::Command1_Click() {
  if (base::trim(Text(0).text()).empty()) {
    ui::RefuseSave("Veuillez compléter les données");
    Text(0).SetFocus();
    return;
  }
  // A dose, frequency, withdrawal, cost or quantity too long for its field is refused rather
  // than stored cut.
  using R = store::MedicineRecord;
  static constexpr auto numbers = treatmentNumbers<R>();
  // Null means that no number is too long. Otherwise the entry found gives both the name for the
  // message and the index of the box to return to.
  if (const auto* cut = ui::FirstCutNumber<R>(TextQte, numbers)) {
    ui::RefuseSave(std::string(cut->name) + " - Nombre incorrect");
    ui::FocusIfEnabled(TextQte(cut->box));
    return;
  }
  store::MedicineRecord r = fromScreen();
  // Rewriting needs both the mode and a valid number; anything else is appended.
  if (EnModif == -1 && editedRecNo_ >= 1) {
    r.RecNo = static_cast<std::int16_t>(editedRecNo_);
    if (!ui::SavedWhole(
            store::SaveWords("la correction du médicament « " + base::trim(r.ProductName) + " »"),
            [&](store::Commit& c) { return store::rewriteMedicine(c, r); },
            "Le médicament n'est pas modifié."))
      return;
  } else {
    if (!ui::SavedWhole(
            store::SaveWords("l'ajout du médicament « " + base::trim(r.ProductName) + " »"),
            [&](store::Commit& c) { return store::appendMedicine(c, r); },
            "Le médicament n'est pas enregistré."))
      return;
  }
  // Reached only after a successful save. The list is read again to show the new or changed name,
  // and the state goes back to adding; otherwise a further save would rewrite the same record.
  clearBoxes();
  fillMedicineList();
  EnModif = 0;
  editedRecNo_ = 0;
  ui::CloseAfterSave(*this);
}

// Deletes the selected medicine after confirmation. The row deleted is the selected one, whether
// or not it is the medicine loaded in the boxes.
void PropSanitMédicaments::List0_KeyDown(int& keyCode) {
  if (!ui::IsEraseKey(keyCode)) return;
  const int sel = List0.listIndex();
  if (sel < 0) return;
  if (!ui::ConfirmDeletion()) return;
  // Taken before the list is refilled, which would discard the row and its number.
  const std::int32_t recNo = List0.itemData(sel);
  // The name comes from the stored record, not from the box, which may be empty or hold another
  // medicine.
  const store::SaveWords words("la suppression du médicament « " +
                               base::trim(store::readMedicine(recNo).ProductName) + " »");
  // The contents of the boxes are handed over along with the number, so they must not be cleared
  // before this call.
  if (!ui::SavedWhole(
          words, [&](store::Commit& c) { return store::deleteMedicine(c, recNo, fromScreen()); },
          "Le médicament n'est pas supprimé."))
    return;
  clearBoxes();
  // An empty list has no entry 0 to choose, hence the test.
  for (int i = 0; i < PickLists; ++i)
    if (Combo1(i).listCount() > 0) Combo1(i).setListIndex(0);
  fillMedicineList();
  // Ends any correction under way, so that the next save appends instead of rewriting a number
  // whose medicine may be the one just deleted.
  EnModif = 0;
  editedRecNo_ = 0;
}

// One calendar serves both date boxes; the index says which one it is opened for, 0 for the
// purchase and 1 for the expiry.
void PropSanitMédicaments::CommandDate_Click(int index) { ui::CalendarFrameOpen(calendar, index); }

FORMS_REGISTER(PropSanitMédicaments);

}  // namespace health
