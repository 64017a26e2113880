/*
 * Builds and runs the window where one prescription line is entered or corrected, in four variants
 * set apart by a design record, and lays out and fills the line grid of the intervention window
 * that opened it. Choosing a medicine copies its catalogue record into the boxes. Saving reads the
 * boxes back into a record, writes it, and then puts it in the opener's grid. A new line is
 * appended to the provisional lines, while a correction overwrites the record shown. The grid's
 * first column holds the record number that ties a row to its record, and the session's current
 * line number tells a consultation which record to show.
 */
#include "health/prescription_line.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "base/convert.h"
#include "health/health_entry.h"
#include "health/treatment_numbers.h"
#include "session/health.h"
#include "session/session.h"
#include "store/address_books.h"
#include "store/records.h"
#include "ui/field_limit.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/window_common.h"
#include "store/commit.h"

namespace health {

using namespace forms;

namespace {

constexpr Color kBlue = RGB(0, 130, 190);
constexpr Color kGrey = RGB(224, 224, 224);
// The combo boxes 0 to 4 are filled from list files and the last one, the supplier, from the
// health contacts, hence the "kPickLists - 1" wherever the files are concerned.
constexpr int kPickLists = 6;

struct ListFile {
  const char* file;
  bool stopBelowZero;  // the list ends at a label below "0" (else only at a zero byte)
};
// Indexed like Combo1: administration, packaging, dose unit, the "par" unit, indications. Moving
// an entry here would fill another box with its labels.
const ListFile kListFiles[kPickLists - 1] = {
    {"Propos/Sanitaire/ModeAdministration.fic", true},
    {"Propos/Sanitaire/Conditionnement.fic", false},
    {"Propos/Sanitaire/Unités.fic", false},
    {"Propos/Sanitaire/UnitésPar.fic", false},
    {"Propos/Sanitaire/Affections.fic", false},
};

struct GridColumn {
  const char* title;
  int width;
  Align align;
};
// Same order as the cells of fillLineRow. The first column has neither title nor width: it carries
// the record number, out of the user's sight, for newLineRow and lineRowOf.
const GridColumn kLineColumns[LineGridCols] = {{"", 0, Align::Left},
                                               {"Nom du produit", 2000, Align::Left},
                                               {"Matière active", 2000, Align::Left},
                                               {"Début", 1000, Align::Left},
                                               {"Fin", 1000, Align::Left},
                                               {"Rappel", 1000, Align::Left},
                                               {"Posologie", 4000, Align::Left},
                                               {"Lait", 600, Align::Center},
                                               {"Traites", 600, Align::Center},
                                               {"Viande", 600, Align::Center},
                                               {"Observation", 2000, Align::Left}};

// The text to store for a date box: a box left blank is stored as the empty date, so that a record
// holds one form of "no date".
std::string dateText(const MaskEdBox& box) {
  const std::string& t = box.text();
  return base::trim(t).empty() ? std::string(ui::EmptyDate) : t;
}

// Puts a stored date in its box. Blank text and the empty date both count as no date, and the text
// is tested before it reaches the box.
void setDate(MaskEdBox& box, const std::string& stored) {
  const std::string d = base::trim(stored);
  if (!d.empty() && d != ui::EmptyDate && ui::IsAcceptedDate(d))
    box.setText(d);
  else
    ui::DateBoxReset(box);  // no date, or a text the date mask cannot take
}

// The last item equal to `wanted`, blanks aside at both ends; -1 when none.
int matchingItem(const ComboBox& c, const std::string& wanted) {
  // Both sides are trimmed, so "ml" finds an item kept as "ml  ". The comparison is otherwise
  // exact, capitals and accents included.
  const std::string w = base::trim(wanted);
  int found = -1;
  for (int i = 0; i < c.listCount(); ++i)
    if (base::trim(c.list(i)) == w) found = i;
  return found;
}

}  // namespace

// ---- the line grid ------------------------------------------------------------------------------

void layoutLineGrid(FlexGrid& grid) {
  // Leaves the header and one blank row below it. That blank row has no record number, which is
  // how newLineRow recognises it and uses it for the first line.
  grid.clear();
  grid.setCols(LineGridCols);
  grid.setRows(2);
  grid.setFixedRows(1);
  grid.setFixedCols(0);
  for (int c = 0; c < LineGridCols; ++c) {
    grid.setColWidth(c, kLineColumns[c].width);
    grid.setColAlignment(c, kLineColumns[c].align);
    grid.setTextMatrix(0, c, kLineColumns[c].title);
    grid.setCellAlign(0, c, Align::Center);
  }
}

// Gives the row for a line about to be added. In a grid just laid out (2 rows, no number in row 1)
// it is row 1. Once that row is filled, the grid grows to 3 rows and the answer is 2. The caller
// must fill the row with a record number, or the next call may hand out row 1 again.
int newLineRow(FlexGrid& grid) {
  if (grid.rows() == 2 && base::val(grid.textMatrix(1, 0)) == 0) return 1;
  grid.setRows(grid.rows() + 1);
  return grid.rows() - 1;
}

// The record number comes apart from the record because a line just read from the screen does not
// carry its own yet. The cells must follow the order of kLineColumns.
void fillLineRow(FlexGrid& grid, int row, std::int32_t recNo, const store::OrdoMedicRecord& l) {
  const std::string cells[LineGridCols] = {std::to_string(recNo),
                                           base::trim(l.ProductName),
                                           base::trim(l.ActiveSubstance),
                                           base::trim(l.TreatmentStart),
                                           base::trim(l.TreatmentEnd),
                                           base::trim(l.RecallDate),
                                           posologyText(l),
                                           base::trim(l.MilkWithdrawalDays),
                                           base::trim(l.MilkingsDiscarded),
                                           base::trim(l.MeatWithdrawalDays),
                                           base::trim(l.Observations)};
  for (int c = 0; c < LineGridCols; ++c) grid.setTextMatrix(row, c, cells[c]);
}

// Finds the row of a record by the number in the first column. Row 0 is the header, so 0 can serve
// as "not listed".
int lineRowOf(const FlexGrid& grid, std::int32_t recNo) {
  // A blank row reads as number 0, so without this test a search for 0 would find it and take it
  // for a line.
  if (recNo < 1) return 0;
  for (int r = 1; r < grid.rows(); ++r)
    if (base::val(grid.textMatrix(r, 0)) == recNo) return r;
  return 0;
}

// ---- the window ---------------------------------------------------------------------------------

PrescriptionLineWindow::PrescriptionLineWindow(const LineWindowDesign& design)
    : Form(design.formName),
      List0(add<ListBox>("List0")),
      Commandplus0(add<CommandButton>("Commandplus0")),
      Label(*this, "Label"),
      Text(*this, "Text"),
      Combo1(*this, "Combo1"),
      Commandplus(*this, "Commandplus"),
      TextNb(*this, "TextNb"),
      Option1(*this, "Option1"),
      Check1(*this, "Check1"),
      MaskEdBoxDate(*this, "MaskEdBoxDate"),
      CommandDate(*this, "CommandDate"),
      RichTextBox1(add<forms::RichTextBox>("RichTextBox1")),
      Command1(add<CommandButton>("Command1")),
      design_(design) {
  // The control indices given below are relied on by the rest of the class. TextNb runs: 0 dose, 1
  // times per day, 2 days, 3 milk and 4 meat withdrawal, 5 milkings, 6 unit cost, 7 total
  // quantity. MaskEdBoxDate runs: 0 purchase, 1 expiry, 2 treatment start, 3 treatment end, 4
  // recall.
  setCaption(design.caption);
  move(2000, 500, 6615, 10395);
  maxButton = false;

  List0.sorted = true;
  List0.move(60, 60, 6495, 1755);
  Commandplus0.setCaption("+");
  // Lies over the list's lower right corner: the list ends at 6555 across and 1815 down, the
  // button at 6525 and 1800.
  Commandplus0.move(6555 - 345, 1830 - 345, 315, 315);
  Commandplus0.onClick = [this] { Commandplus0_Click(); };

  // Labels are numbered in the order of the calls, so a label inserted between two others shifts
  // the index of those after it.
  int labelNo = 0;
  auto label = [this, &labelNo](const char* caption, int left, int top, int width) {
    forms::Label& l = Label.add(labelNo++);
    l.setCaption(caption);
    l.move(left, top, width, 255);
    l.setBackColor(kBlue);
    l.setForeColor(White);
  };
  // Left edge of the captions, left edge of the boxes and width of the boxes. A pick list takes W
  // - 330, which leaves 30 of gap and 300 for its "+" button, so that both end at 6220 like the
  // text boxes.
  constexpr int L = 60, B = 2520, W = 3700;
  // Lines of the form, 330 apart: row(0) is 1950, just under the medicine list, and row(21) is
  // 8880, where the observations begin.
  auto row = [](int n) { return 1950 + 330 * n; };
  auto textBox = [&](int i, int top, int width) -> TextBox& {
    TextBox& t = Text.add(i);
    t.move(B, top, width, 300);
    return t;
  };
  auto pick = [&](int i, int left, int top, int width) {
    ComboBox& c = Combo1.add(i);
    // When a new line is entered, the dose unit and the "par" unit can only be picked, even if the
    // design leaves the other lists open to typing. A consultation without fixedLists accepts
    // typed text in all six, which showStoredLine needs for texts that are no longer listed.
    const bool fixed = design.fixedLists || (!design.consultation && (i == 2 || i == 3));
    c.style = fixed ? ComboBox::DropDownList : ComboBox::DropDownCombo;
    c.move(left, top, width, 300);
    CommandButton& plus = Commandplus.add(i);
    plus.setCaption("+");
    plus.move(left + width + 30, top, 300, 300);
    plus.setEnabled(false);  // the lists are kept in their own windows
  };
  auto number = [&](int i, int left, int top, int width) {
    TextBox& t = TextNb.add(i);
    t.move(left, top, width, 300);
  };

  label(" Nom", L, row(0) + 30, 2400);
  ui::LimitToField(textBox(0, row(0), W), &store::OrdoMedicRecord::ProductName);
  label(" Matière active", L, row(1) + 30, 2400);
  ui::LimitToField(textBox(1, row(1), W), &store::OrdoMedicRecord::ActiveSubstance);
  // Without typed names, the product and its substance come from the medicine list or from the
  // stored line; the grey shows that the boxes are locked.
  for (int i = 0; i < 2 && !design.typedNames; ++i) {
    Text(i).setEnabled(false);
    Text(i).setBackColor(kGrey);
  }
  label(" Administration", L, row(2) + 30, 2400);
  pick(0, B, row(2), W - 330);
  label(" Conditionnement", L, row(3) + 30, 2400);
  pick(1, B, row(3), W - 330);
  label(" Posologie :", L, row(4) + 30, 2400);
  label("Qté", B, row(4) + 30, 600);
  number(0, B + 630, row(4), 800);
  label("Unité", B + 1460, row(4) + 30, 600);
  pick(2, B + 2090, row(4), 1250);
  label(" par", L, row(5) + 30, 2400);
  pick(3, B, row(5), 2100);
  label(" Fréquence :", L, row(6) + 30, 2400);
  number(1, B, row(6), 600);
  label("par jour", B + 630, row(6) + 30, 900);
  const char* modes[] = {"pendant", "tous les"};
  for (int i = 0; i < 2; ++i) {
    OptionButton& o = Option1.add(i);
    o.setCaption(modes[i]);
    o.move(B + 1140 * i, row(7), 1110, 300);
    o.setBackColor(kBlue);
    o.setForeColor(White);
  }
  number(2, B + 2280, row(7), 600);
  label("jours", B + 2910, row(7) + 30, 700);
  const char* withdrawals[] = {" Rémanence lait (jours)", " Rémanence viande (jours)", " Traites éliminées"};
  // The three rows fill TextNb 3, 4 and 5 in the order of the captions: milk, meat, milkings.
  // fromScreen reads them back by those numbers.
  for (int i = 0; i < 3; ++i) {
    label(withdrawals[i], L, row(8 + i) + 30, 2400);
    number(3 + i, B, row(8 + i), 1000);
  }
  const char* uses[] = {"Préventif", "Curatif"};
  for (int i = 0; i < 2; ++i) {
    CheckBox& c = Check1.add(i);
    c.setCaption(uses[i]);
    c.move(B + 1500, row(8 + i), 1400, 300);
    c.setBackColor(kBlue);
    c.setForeColor(White);
  }
  label(" Indications", L, row(11) + 30, 2400);
  pick(4, B, row(11), W - 330);
  label(" Fournisseur", L, row(12) + 30, 2400);
  pick(5, B, row(12), W - 330);
  label(" Facture", L, row(13) + 30, 2400);
  textBox(2, row(13), 1500).maxLength = 10;  // the invoice reference keeps fewer than its field
  const char* dateLabels[] = {" Date achat", " Péremption", " Début Traitement", " Fin Traitement",
                              " Rappel"};
  // Rows of the five dates: rows 15 and 16, between purchase and expiry, are left to the unit cost
  // and the total quantity.
  const int dateRows[] = {14, 17, 18, 19, 20};
  for (int i = 0; i < 5; ++i) {
    label(dateLabels[i], L, row(dateRows[i]) + 30, 2400);
    MaskEdBox& d = MaskEdBoxDate.add(i);
    d.move(B, row(dateRows[i]), 1200, 300);
    ui::SetupDateBox(d);
    // The handlers keep a reference to the control itself, so a control must stay at the same
    // address for as long as its handlers can run.
    d.onGotFocus = [&d] { ui::DateBoxFocusIn(d); };
    d.onLostFocus = [this, i] { MaskEdBoxDate_LostFocus(i); };
    d.onKeyDown = [&d](int& k, int s) { ui::DateBoxEnterToTab(d, k, s); };
    d.onKeyPress = [&d](int& k) { ui::DateBoxBackspaceReset(d, k); };
    CommandButton& cal = CommandDate.add(i);
    cal.setCaption("...");
    cal.move(B + 1230, row(dateRows[i]), 300, 300);
    cal.onClick = [this, i] { CommandDate_Click(i); };
  }
  label(" Coût unitaire", L, row(15) + 30, 2400);
  number(6, B, row(15), 1200);
  label(" Qté totale", L, row(16) + 30, 2400);
  number(7, B, row(16), 1200);
  label(" Observations", L, row(21) + 30, 2400);
  RichTextBox1.move(B, row(21), W, 780);
  ui::LimitToField(RichTextBox1, &store::OrdoMedicRecord::Observations);
  using Line = store::OrdoMedicRecord;
  // The record field behind each combo, by Combo1 index. copyMedicine, showStoredLine and
  // fromScreen pair the same indices with the same fields, so a change here has to be made in all
  // of them.
  constexpr std::string Line::*listFields[] = {&Line::AdministrationMode, &Line::Packaging,
                                               &Line::DoseUnit,           &Line::DosePer,
                                               &Line::Indication,         &Line::Supplier};
  for (int i = 0; i < 6; ++i) ui::LimitToField(Combo1(i), listFields[i]);
  for (const auto& n : treatmentNumbers<Line>()) ui::LimitToField(TextNb(n.box), n.field);

  Command1.setCaption("Enregistrer");
  Command1.move(6555 - 1500, 9840, 1500, 420);
  Command1.onClick = [this] { Command1_Click(); };

  // The entry boxes first, from the administration down to "Enregistrer" and the medicine list,
  // then the other stops in the window's own order, the name and the substance last.
  std::vector<Control*> order = {&Combo1(0),
                                 &Combo1(1),
                                 &TextNb(0),
                                 &Combo1(2),
                                 &Combo1(3),
                                 &TextNb(1),
                                 &TextNb(2),
                                 &TextNb(3),
                                 &TextNb(4),
                                 &TextNb(5),
                                 &Combo1(4),
                                 &Combo1(5),
                                 &Text(2),
                                 &MaskEdBoxDate(0),
                                 &TextNb(6),
                                 &TextNb(7),
                                 &MaskEdBoxDate(1),
                                 &MaskEdBoxDate(2),
                                 &MaskEdBoxDate(3),
                                 &MaskEdBoxDate(4),
                                 &RichTextBox1,
                                 &Command1,
                                 &List0};
  // These stops come in the order of the design, since the four windows do not share the same
  // sequence after the list.
  for (const LineWindowDesign::Stops stops : design.afterList) switch (stops) {
      case LineWindowDesign::Stops::Plus: order.push_back(&Commandplus0); break;
      case LineWindowDesign::Stops::Calendars:
        for (int i = 0; i < 5; ++i) order.push_back(&CommandDate(i));
        break;
      case LineWindowDesign::Stops::Options: order.insert(order.end(), {&Option1(0), &Option1(1)}); break;
      case LineWindowDesign::Stops::Checks: order.insert(order.end(), {&Check1(0), &Check1(1)}); break;
    }
  order.insert(order.end(), {&Text(0), &Text(1)});
  setTabOrder(order);
  // The name and substance boxes get focus handlers only where they can be typed in; the invoice,
  // box 2, gets them in each window.
  for (int i = design.typedNames ? 0 : 2; i <= 2; ++i) {
    TextBox& t = Text(i);
    t.onGotFocus = [&t] { ui::FocusColoursIn(t); };
    t.onLostFocus = [&t] { ui::FocusColoursOut(t); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  }
  for (int i = 0; i < 8; ++i) {
    TextBox& t = TextNb(i);
    t.onGotFocus = [&t] { ui::FocusColoursIn(t); };
    t.onLostFocus = [this, i] { TextNb_LostFocus(i); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
    t.onKeyPress = [&t](int& k) { ui::DigitBox(t, k); };
  }

  // The calendar fills a date box of this window, whatever another window's calendar chose.
  calendar = ui::BuildCalendarFrame(*this, 2400, 4200);
  // The target is read when a day is clicked, not when the handler is set, so one calendar serves
  // the five date boxes.
  calendar.view->onDateClick = [this](const base::Date& d) {
    ui::CalendarFrameDay(calendar, MaskEdBoxDate(calendarTarget_), d);
  };
  calendar.today->onClick = [this] { ui::CalendarFrameToday(calendar, MaskEdBoxDate(calendarTarget_)); };
  calendar.close->onClick = [this] { ui::CalendarFrameClose(calendar); };

  List0.onClick = [this] { List0_Click(); };
  // A line starts as "pendant" and "Curatif" until a medicine or a stored line sets its own mode
  // and use.
  Option1(0).setValue(true);
  Check1(1).setValue(1);
}

// Looks the intervention window up by name each time instead of keeping a pointer, as it may be
// closed while this window is open. The result is null when no form is found or when the form owns
// no line grid, so callers test it.
LineGridOwner* PrescriptionLineWindow::opener() const {
  return dynamic_cast<LineGridOwner*>(rt().find(design_.opener));
}

// The lists are empty at this point, so loadLists treats this as their first fill and puts each
// file list that has items on its first one.
void PrescriptionLineWindow::Form_Load() {
  ui::KeepOnTop(*this);
  if (design_.captionSuffix) setCaption(caption() + session::g_CaptionSuffix);
  for (int i = 0; i < 5; ++i) ui::DateBoxReset(MaskEdBoxDate(i));
  if (const auto d = base::parseDate(session::g_RefDate)) calendar.view->setValue(*d);
  loadLists();
}

// The lists are refreshed before a stored line is shown, so the line's own texts have the last
// word. Coming back to the same line does not read it again, which keeps corrections typed but not
// yet saved.
void PrescriptionLineWindow::Form_Activate() {
  loadLists();
  // A consultation shows the stored line when another line was chosen in its intervention.
  if (design_.consultation && session::g_CurOrdoRec > 0 && session::g_CurOrdoRec != shownRecNo_)
    showStoredLine(session::g_CurOrdoRec);
}

// The pick lists and the catalogue read again (a list window or the catalogue may have changed
// them); the items chosen stay chosen while they are still listed.
void PrescriptionLineWindow::loadLists() {
  for (int i = 0; i < kPickLists; ++i) {
    ComboBox& c = Combo1(i);
    // The choice is kept as text, because clearing the list loses the selected position and the
    // new content may place the item elsewhere.
    const std::string chosen = c.text();
    const bool firstFill = c.listCount() == 0;
    c.clear();
    if (i < kPickLists - 1) {
      const ListFile& f = kListFiles[i];
      for (const auto& r : f.stopBelowZero ? store::readList(f.file) : store::readListUpToZero(f.file)) {
        c.addItem(r.Label);
        c.setItemData(c.newIndex(), r.Number);
      }
    } else {
      for (const auto& card : store::listAddressCards(store::HealthContactsBook)) {
        c.addItem(card.Title);
        c.setItemData(c.newIndex(), card.RecNo);
      }
    }
    // In order of preference: the same item if still listed, then the typed text where the box
    // accepts typing, then the first item. The supplier list has no such default, so a supplier is
    // set only by a choice, a medicine or a stored line.
    const int again = firstFill ? -1 : matchingItem(c, chosen);
    if (again >= 0)
      c.setListIndex(again);
    else if (!firstFill && c.style != ComboBox::DropDownList && !base::trim(chosen).empty())
      c.setText(chosen);  // a typed text stays
    else if (i < kPickLists - 1 && c.listCount() > 0)
      c.setListIndex(0);
  }
  const int sel = List0.listIndex();
  // The medicine is remembered by record number, not by position: a medicine added earlier in the
  // alphabet would move it down the list.
  const std::int32_t chosenMedicine = sel >= 0 ? List0.itemData(sel) : 0;
  List0.clear();
  for (const auto& m : store::listMedicines()) {
    List0.addItem(m.name);
    // The list is sorted, so newIndex gives the place the medicine actually took; the number must
    // go to that item and not to the last one.
    List0.setItemData(List0.newIndex(), m.recNo);
  }
  List0.setListIndex(-1);
  for (int i = 0; chosenMedicine > 0 && i < List0.listCount(); ++i)
    if (List0.itemData(i) == chosenMedicine) {
      auto click = std::move(List0.onClick);  // keeping the choice copies nothing again
      List0.setListIndex(i);
      List0.onClick = std::move(click);
    }
}

// Fills the boxes from a catalogue medicine. The treatment start, treatment end and recall dates
// are not touched, as they belong to the line and not to the medicine.
void PrescriptionLineWindow::copyMedicine(const store::MedicineRecord& m) {
  Text(0).setText(base::trim(m.ProductName));
  Text(1).setText(base::trim(m.ActiveSubstance));
  const std::string* picks[] = {&m.AdministrationMode, &m.Packaging, &m.DoseUnit, &m.DosePer,
                                &m.Indication,         &m.Supplier};
  // Here an item is selected instead of a text being set, so a value missing from the list leaves
  // the box as it was.
  for (int i = 0; i < kPickLists; ++i)
    if (const int at = matchingItem(Combo1(i), *picks[i]); at >= 0) Combo1(i).setListIndex(at);
  const std::string* numbers[] = {
      &m.DoseQty,           &m.TimesPerDay, &m.FrequencyDays, &m.MilkWithdrawalDays, &m.MeatWithdrawalDays,
      &m.MilkingsDiscarded, &m.UnitCost,    &m.TotalQty};
  for (int i = 0; i < 8; ++i) TextNb(i).setText(base::trim(*numbers[i]));
  // A single stored mode drives the pair of options: EveryDays selects "tous les", any other value
  // "pendant".
  Option1(store::frequencyMode(m.FrequencyMode) == store::FrequencyMode::EveryDays ? 1 : 0).setValue(true);
  const auto use = store::useBoxes(m.Use);
  Check1(0).setValue(use.preventive ? 1 : 0);
  Check1(1).setValue(use.curative ? 1 : 0);
  RichTextBox1.setText(base::trim(m.Observations));
  Text(2).setText(base::trim(m.Invoice));
  setDate(MaskEdBoxDate(0), m.PurchaseDate);
  setDate(MaskEdBoxDate(1), m.ExpiryDate);
}

void PrescriptionLineWindow::List0_Click() {
  const int sel = List0.listIndex();
  // loadLists clears the selection with -1, and a click raised without a selection must copy
  // nothing.
  if (sel < 0) return;
  const std::int32_t recNo = List0.itemData(sel);
  if (recNo < 1) return;
  // Comes before the dates are proposed, since it fills the number of days that the test below
  // reads.
  copyMedicine(store::readMedicine(recNo));
  if (!design_.proposesDates) return;  // the treatment dates stay as typed
  // A new line starts on the intervention date, and ends the days after when there are several.
  if (LineGridOwner* o = opener()) setDate(MaskEdBoxDate(2), o->interventionDate());
  // With one day or none given, the end date is left as it stands.
  if (base::val(TextNb(2).text()) > 1) endFromStart();
}

// Works out the end from the start date and the number of days on screen. When no end can be
// worked out the box keeps its content; otherwise the result replaces an end date already typed.
void PrescriptionLineWindow::endFromStart() {
  if (const auto end = treatmentEndFrom(MaskEdBoxDate(2).text(), TextNb(2).text()))
    MaskEdBoxDate(3).setText(*end);
}

void PrescriptionLineWindow::MaskEdBoxDate_LostFocus(int index) {
  const bool accepted = ui::DateBoxValidate(MaskEdBoxDate(index));
  // Only a change of the start date (box 2) moves the end, and only once the date is accepted, so
  // a refused entry does not spread to the end date.
  if (index == 2 && accepted && design_.proposesDates) endFromStart();
}

void PrescriptionLineWindow::TextNb_LostFocus(int index) {
  ui::FocusColoursOut(TextNb(index));
  // The number of days is the other half of the end date, so leaving box 2 works it out again.
  if (index == 2 && design_.proposesDates) endFromStart();
}

// A medicine changed in that window appears here when this one is activated again, through
// loadLists.
void PrescriptionLineWindow::Commandplus0_Click() { ui::OpenListWindow("PropSanitMédicaments"); }

void PrescriptionLineWindow::CommandDate_Click(int index) {
  // Set before the calendar opens, because its day and "today" handlers write to this box.
  calendarTarget_ = index;
  ui::CalendarFrameOpen(calendar, index);
}

// Reads the boxes as typed, untrimmed. The record number and the prescription number have no box
// here: a correction must set them afterwards, as Command1_Click does.
store::OrdoMedicRecord PrescriptionLineWindow::fromScreen() const {
  store::OrdoMedicRecord r;
  r.ProductName = Text(0).text();
  r.ActiveSubstance = Text(1).text();
  r.AdministrationMode = Combo1(0).text();
  r.Packaging = Combo1(1).text();
  r.DoseQty = TextNb(0).text();
  r.DoseUnit = Combo1(2).text();
  r.DosePer = Combo1(3).text();
  r.TimesPerDay = TextNb(1).text();
  // One option is enough to decide: if "pendant" is not selected, the mode is stored as EveryDays.
  r.FrequencyMode = static_cast<std::int16_t>(Option1(0).value() ? store::FrequencyMode::ForDays
                                                                 : store::FrequencyMode::EveryDays);
  r.FrequencyDays = TextNb(2).text();
  r.MilkWithdrawalDays = TextNb(3).text();
  r.MeatWithdrawalDays = TextNb(4).text();
  r.MilkingsDiscarded = TextNb(5).text();
  r.Use = static_cast<std::int16_t>(store::treatmentUse(Check1(0).value() == 1, Check1(1).value() == 1));
  r.Indication = Combo1(4).text();
  r.Observations = RichTextBox1.text();
  r.Supplier = Combo1(5).text();
  r.Invoice = Text(2).text();
  r.PurchaseDate = dateText(MaskEdBoxDate(0));
  r.UnitCost = TextNb(6).text();
  r.TotalQty = TextNb(7).text();
  r.ExpiryDate = dateText(MaskEdBoxDate(1));
  r.TreatmentStart = dateText(MaskEdBoxDate(2));
  r.TreatmentEnd = dateText(MaskEdBoxDate(3));
  r.RecallDate = dateText(MaskEdBoxDate(4));
  return r;
}

// Shows a saved line and remembers its number, which Form_Activate compares with the current line
// and Command1_Click uses as the record to overwrite.
void PrescriptionLineWindow::showStoredLine(std::int32_t recNo) {
  shownRecNo_ = recNo;
  const store::OrdoMedicRecord l = store::readPrescriptionLine(recNo);
  Text(0).setText(base::trim(l.ProductName));
  Text(1).setText(base::trim(l.ActiveSubstance));
  const std::string* picks[] = {&l.AdministrationMode, &l.Packaging, &l.DoseUnit, &l.DosePer,
                                &l.Indication,         &l.Supplier};
  // The text is set directly, unlike in copyMedicine, so that a saved value shows even after it
  // has been removed from its list.
  for (int i = 0; i < kPickLists; ++i) Combo1(i).setText(base::trim(*picks[i]));
  const std::string* numbers[] = {
      &l.DoseQty,           &l.TimesPerDay, &l.FrequencyDays, &l.MilkWithdrawalDays, &l.MeatWithdrawalDays,
      &l.MilkingsDiscarded, &l.UnitCost,    &l.TotalQty};
  for (int i = 0; i < 8; ++i) TextNb(i).setText(base::trim(*numbers[i]));
  Option1(store::frequencyMode(l.FrequencyMode) == store::FrequencyMode::EveryDays ? 1 : 0).setValue(true);
  const auto use = store::useBoxes(l.Use);
  Check1(0).setValue(use.preventive ? 1 : 0);
  Check1(1).setValue(use.curative ? 1 : 0);
  RichTextBox1.setText(base::trim(l.Observations));
  Text(2).setText(base::trim(l.Invoice));
  const std::string* dates[] = {&l.PurchaseDate, &l.ExpiryDate, &l.TreatmentStart, &l.TreatmentEnd,
                                &l.RecallDate};
  for (int i = 0; i < 5; ++i) setDate(MaskEdBoxDate(i), *dates[i]);
}

// Saves the line. The numbers are checked first; then the design decides between appending a
// provisional line and rewriting the stored one. A refused number or a failed save leaves the
// window open with everything typed, and the grid is changed only after the write has succeeded.
void PrescriptionLineWindow::Command1_Click() {
  LineGridOwner* o = opener();
  // A dose, frequency, withdrawal, cost or quantity too long for its field is refused rather than
  // stored cut.
  using R = store::OrdoMedicRecord;
  static constexpr auto numbers = treatmentNumbers<R>();
  if (const auto* cut = ui::FirstCutNumber<R>(TextNb, numbers)) {
    MsgBox(std::string(cut->name) + " - Nombre incorrect", mb::Critical);
    ui::FocusIfEnabled(TextNb(cut->box));
    return;
  }
  store::OrdoMedicRecord line = fromScreen();
  if (!design_.consultation) {
    // A line belongs to the intervention being entered: without its window it has no place.
    if (!o) {
      Unload();
      return;
    }
    // Filled by the append; the grid row needs it to lead back to the saved line.
    std::int32_t recNo = 0;
    if (!ui::SavedWhole(
            store::SaveWords("le médicament « " + base::trim(line.ProductName) +
                             " » de l'ordonnance en cours de saisie"),
            [&](store::Commit& c) { return store::appendProvisionalLine(c, line, &recNo); },
            "La ligne d'ordonnance n'est pas enregistrée."))
      return;
    FlexGrid& grid = o->lineGrid();
    fillLineRow(grid, newLineRow(grid), recNo, line);
    Unload();
    return;
  }
  // Without a line shown there is nothing to correct: the window closes and no record is written.
  if (shownRecNo_ > 0) {
    // Read again for the prescription number, which the screen does not hold. Without it the
    // corrected line would lose its link to its prescription.
    const store::OrdoMedicRecord stored = store::readPrescriptionLine(shownRecNo_);
    line.RecNo = static_cast<std::int16_t>(shownRecNo_);
    line.PrescriptionNo = stored.PrescriptionNo;
    if (!ui::SavedWhole(
            store::SaveWords("la correction du médicament « " + base::trim(line.ProductName) +
                             " » de l'ordonnance " + base::trim(line.PrescriptionNo)),
            [&](store::Commit& c) {
              return store::RecordFile<store::OrdoMedicRecord>(store::PrescriptionLinesFile)
                  .write(c, shownRecNo_, line);
            },
            "La ligne d'ordonnance n'est pas modifiée."))
      return;
    // The correction is already saved, so a closed intervention window or a line absent from its
    // grid only means that there is no row to refresh.
    if (o)
      if (const int row = lineRowOf(o->lineGrid(), shownRecNo_); row > 0)
        fillLineRow(o->lineGrid(), row, shownRecNo_, line);
  }
  Unload();
}

// The new line of the health register, and the one design that proposes treatment dates: the start
// from the intervention date, the end from the number of days.
Sanitaire_Prescriptions::Sanitaire_Prescriptions()
    : PrescriptionLineWindow(
          {.formName = FormName,
           .caption = "Kelvane - TELMARO - Sanitaire - Prescriptions",
           .captionSuffix = true,
           .opener = "Sanitaire_Interventions",
           .consultation = false,
           .proposesDates = true,
           .typedNames = false,
           .fixedLists = false,
           .afterList = {LineWindowDesign::Stops::Plus, LineWindowDesign::Stops::Options,
                         LineWindowDesign::Stops::Checks, LineWindowDesign::Stops::Calendars}}) {}

// Proposes no dates, so choosing another medicine during a correction leaves the saved treatment
// dates in place.
Sanitaire_Prescriptions_Cons::Sanitaire_Prescriptions_Cons()
    : PrescriptionLineWindow(
          {.formName = FormName,
           .caption = "Kelvane - TELMARO - Sanitaire - Prescriptions (Consultation)",
           .captionSuffix = false,
           .opener = "Sanitaire_Interventions_Cons",
           .consultation = true,
           .proposesDates = false,
           .typedNames = false,
           .fixedLists = false,
           .afterList = {LineWindowDesign::Stops::Plus, LineWindowDesign::Stops::Options,
                         LineWindowDesign::Stops::Checks, LineWindowDesign::Stops::Calendars}}) {}

// The new line of a reproduction intervention: the name and substance can be typed without
// choosing a medicine, while the six pick lists accept listed items only.
Repro_Prescriptions::Repro_Prescriptions()
    : PrescriptionLineWindow(
          {.formName = FormName,
           .caption = "Kelvane - TELMARO - Reproduction - Prescriptions",
           .captionSuffix = false,
           .opener = "Repro_Interventions",
           .consultation = false,
           .proposesDates = false,
           .typedNames = true,
           .fixedLists = true,
           .afterList = {LineWindowDesign::Stops::Plus, LineWindowDesign::Stops::Calendars,
                         LineWindowDesign::Stops::Options, LineWindowDesign::Stops::Checks}}) {}

// Behaves like the health register's consultation, but refreshes the grid of the reproduction
// sheet and has its own tab sequence.
Repro_Prescriptions_Cons::Repro_Prescriptions_Cons()
    : PrescriptionLineWindow(
          {.formName = FormName,
           .caption = "Kelvane - TELMARO - Repro - Prescriptions (Consultation)",
           .captionSuffix = false,
           .opener = "Repro_Interventions_Cons",
           .consultation = true,
           .proposesDates = false,
           .typedNames = false,
           .fixedLists = false,
           .afterList = {LineWindowDesign::Stops::Options, LineWindowDesign::Stops::Checks,
                         LineWindowDesign::Stops::Plus, LineWindowDesign::Stops::Calendars}}) {}

FORMS_REGISTER(Sanitaire_Prescriptions);
FORMS_REGISTER(Repro_Prescriptions);
FORMS_REGISTER(Repro_Prescriptions_Cons);
FORMS_REGISTER(Sanitaire_Prescriptions_Cons);

}  // namespace health
