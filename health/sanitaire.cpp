/*
 * Runs the health register window: a grid of interventions, newest first, above a second grid of
 * the animals picked for a new intervention. Loading sets the dates and the empty animals grid;
 * activation then reads the interventions file and builds the register. Rows are deferred, each
 * written from its slot's bytes when first needed, so the block of bytes is kept alive by the row
 * writers. A double-click records the chosen column and record number, which sorting and the
 * secondary windows then work from. The record numbers of the rows are kept with the grid's
 * content version, and a sort reuses them only while that version still matches.
 */
#include "health/sanitaire.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <utility>

#include "base/convert.h"
#include "session/health.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/slot_block.h"
#include "store/column.h"
#include "store/records.h"
#include "ui/caption_clock.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/herd_filter.h"
#include "ui/module_menu.h"
#include "ui/register_controls.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"
#include "ui/sorted_list_sort.h"

namespace health {

namespace {

// The register's secondary windows, closed before its pop-up menu opens and when it closes.
constexpr std::array<const char*, 7> kSecondary{"Sanitaire_Batiments",         "Sanitaire_Interventions",
                                                "Sanitaire_Prescriptions",     "Sanitaire_ListeTroupeau",
                                                "Sanitaire_Paramètres",        "Sanitaire_Interventions_Cons",
                                                "Sanitaire_Prescriptions_Cons"};

// Read side by side with kAnimalWidths by column index, so a column added or moved here needs the
// same change there, in setCols(14) and in the loop of resetAnimalsGrid.
constexpr std::array<const char*, 14> kAnimalTitles{
    "N° animal", "N° acte",    "N° national", "N° travail", "Nom", "Lot",        "Catégorie",
    "Etat (F)",  "Dern.Inter", "Objet",       "Ord",        "Obs", "Fin Trait.", "Rappel"};
// A width of 0 keeps a column in the grid but out of sight. Column 0, the animal number, is hidden
// this way and still read by Grid2_MouseDown.
constexpr std::array<int, 14> kAnimalWidths{0, 0,    1300, 500, 1500, 1500, 1500,
                                            0, 1000, 2000, 500, 2000, 1000, 500};

void show(const char* name) { forms::rt().form(name).Show(); }

using M = store::MedicRecord;

// Built on the first call and shared afterwards, so the load and the sort look the column up by
// name only once.
const store::Column<M>& recNoColumn() {
  static const store::Column<M> recNo("RecNo");
  return recNo;
}

}  // namespace

Sanitaire::Sanitaire()
    : forms::Form(FormName),
      Grid1(add<forms::FlexGrid>("Grid1")),
      Grid2(add<forms::FlexGrid>("Grid2")),
      Label1(add<forms::Label>("Label1")),
      Command0(add<forms::CommandButton>("Command0")),
      CommandDétails(add<forms::CommandButton>("CommandDétails")),
      Label0(add<forms::Label>("Label0")),
      Frame1(add<forms::Frame>("Frame1")),
      Check1(add<forms::CheckBox>("Check1")),
      List0(add<forms::ListBox>("List0")),
      List0Bis(add<forms::ListBox>("List0Bis")),
      List0ter(add<forms::ListBox>("List0ter")),
      List1(add<forms::ListBox>("List1")),
      List10(add<forms::ListBox>("List10")),
      ListeRecherches(add<forms::ListBox>("ListeRecherches")),
      Grid10(add<forms::FlexGrid>("Grid10")),
      Timer1(add<forms::Timer>("Timer1")),
      CommonDialog1(add<forms::CommonDialog>("CommonDialog1")),
      MenuGen(addMenu("MenuGen", "MENU GENERAL")),
      MenuCarnetSanitaire(addMenu("MenuCarnetSanitaire", "Carnet sanitaire")),
      MenuBâtiments(addMenu("MenuBâtiments", "Bâtiments")),
      MenuAffichage(addMenu("MenuAffichage", "Affichage")),
      MenuImpression(addMenu("MenuImpression", "Impression")),
      MenuCalcul(addMenu("MenuCalcul", "Calculatrice")),
      MenuAide(addMenu("MenuAide", "Aide")),
      MenuFlot(addMenu("MenuFlot", "MenuFlottant")) {
  setCaption(Title);
  move(0, 0, 15615, 11040);

  // Top row: the period, the herd filter, the column view.
  const char* periodLabels[] = {" Du", " au"};
  for (int i = 0; i < 2; ++i) {
    auto& l = LabelDate.add(i);
    l.setCaption(periodLabels[i]);
    l.move(120 + 2280 * i, 60, 360, 255);
    // The period boxes are numbered 2 and 3, not 0 and 1: i = 0 gives box 2, the start of the
    // period, and i = 1 gives box 3, its end. Form_Load writes to them by these numbers.
    const int index = 2 + i;
    auto& box = MaskEdBoxDate.add(index);
    auto& button = CommandDate.add(index);
    ui::BuildPeriodBox(box, {480 + 2280 * i, 0, 1035, 315}, button, {1560 + 2280 * i, 0, 315, 315});
    // The handlers copy index, since it is local to one turn of the loop and they run long after
    // it.
    box.onGotFocus = [this, index] { MaskEdBoxDate_GotFocus(index); };
    box.onLostFocus = [this, index] { MaskEdBoxDate_LostFocus(index); };
    box.onKeyDown = [this, index](int& k, int s) { MaskEdBoxDate_KeyDown(index, k, s); };
    box.onKeyPress = [this, index](int& k) { MaskEdBoxDate_KeyPress(index, k); };
    button.onClick = [this, index] { CommandDate_Click(index); };
  }

  ui::BuildHerdFilterFrame(
      Frame1, Check1, Option1, {{8760, 0, 4455, 375}, {3360, 90, 855, 255}, {120, 90, 1035, 255}, 1080},
      [this] { Check1_Click(); }, [this](int i) { Option1_Click(i); });

  ui::BuildDetailsMarker(Label0, {14160, 0, 210, 330}, CommandDétails, {14400, 0, 855, 330},
                         [this] { CommandDétails_Click(); });

  Grid1.move(0, 360, 15405, 6795);
  Grid1.setCols(RegisterCols);
  Grid1.setRows(2);
  Grid1.onDblClick = [this] { Grid1_DblClick(); };

  Label1.setCaption("Nouvelle intervention - Animaux concernés :");
  Label1.move(120, 7260, 4335, 255);
  Command0.setCaption("Troupeau");
  Command0.move(5880, 7200, 1215, 375);
  Command0.onClick = [this] { Command0_Click(); };

  Grid2.move(0, 7600, 15495, 3345);
  Grid2.setCols(14);
  Grid2.setRows(2);
  Grid2.onKeyDown = [this](int& k, int s) { Grid2_KeyDown(k, s); };
  Grid2.onMouseDown = [this](int b, int s, double x, double y) { Grid2_MouseDown(b, s, x, y); };

  for (forms::ListBox* l : {&List0, &List0Bis, &List0ter, &List1, &List10}) l->setVisible(false);

  CommonDialog1.setVisible(false);
  Timer1.interval = 1000;
  Timer1.onTimer = [this] { Timer1_Timer(); };

  Calendar = ui::BuildCalendarFrame(*this, 5640, 1800);
  // The calendar's parts exist only once BuildCalendarFrame has returned, so its handlers are
  // attached after that call.
  Calendar.view->onDateClick = [this](const base::Date& d) { MonthView_DateClick(d); };
  Calendar.today->onClick = [this] { MonthViewCommand_Click(); };
  // The frame's own "X" does nothing here: a day or "Date du Jour" closes it.
  buildSearchFrames();
  buildMenus();
}

void Sanitaire::buildMenus() {
  ui::ModuleMenu(*this, MenuGen);
  MenuCarnetSanitaire.onClick = [this] { MenuCarnetSanitaire_Click(); };
  MenuBâtiments.onClick = [this] { MenuBâtiments_Click(); };
  MenuAffichage.onClick = [this] { MenuAffichage_Click(); };
  MenuImpression.onClick = [this] { MenuImpression_Click(); };
  ui::CalculatorMenu(MenuCalcul);
  MenuAide.onClick = [this] { MenuAide_Click(); };

  MenuFlotItems = ui::BuildRegisterPopup(
      *this, MenuFlot, "MenuSepar",
      {.sheet = [this] { MenuFlotFiche_Click(); }, .erase = [this] { MenuFlotEffacer_Click(); }});
}

// ---- load, activation, unload -----------------------------------------------------------------

void Sanitaire::Form_Load() {
  setCaption(caption() + session::g_CaptionSuffix);
  // Must be set before the next line, because JourSemaine() works from WeekdayNumber and
  // JourComplet is what the caption clock shows.
  WeekdayNumber = ui::WeekdayOf(session::g_RefDate);
  JourComplet = ui::FullDayName(JourSemaine());
  MaskEdBoxDate(3).setText(session::g_RefDate);
  // If the reference date can't be parsed, the calendar and the start box are left as they are;
  // the end box has already received the text as it stands.
  if (const auto ref = base::parseDate(session::g_RefDate)) {
    Calendar.view->setValue(*ref);
    // Going back 364 days makes a period of 365 days with both ends counted: 31 December 2023
    // gives 1 January 2023.
    MaskEdBoxDate(2).setText(base::formatDate(base::fromSerial(base::serial(*ref) - 364)));
  }
  resetAnimalsGrid(false);
}

// The register is read here and not in Form_Load, so each activation rebuilds it from the file and
// drops a sort order or an in-progress view.
void Sanitaire::Form_Activate() {
  ui::HerdFilterLoad(Option1, &Check1);
  Recharge();
}

// cancel is left untouched, so this handler never refuses the closing.
void Sanitaire::Form_Unload(int& cancel) {
  (void)cancel;
  for (const char* name : kSecondary) ui::CloseIfOpen(name);
}

std::string Sanitaire::JourSemaine() const { return ui::JourSemaine(WeekdayNumber); }

void Sanitaire::Timer1_Timer() { ui::CaptionClock(*this, ClockTitle, JourComplet); }

// ---- the register ----------------------------------------------------------------------------

void Sanitaire::applyHiddenColumns() {
  // The marker only turns red here; when no column is hidden its colour stays what it was.
  // applyColumnSettings sets it green first for that reason.
  if (hideRegisterColumns(Grid1, readSanitaireSettings())) Label0.setBackColor(ui::MarkerRed);
}

void Sanitaire::fillRows(const std::vector<std::int32_t>& recNos, bool fourDigitWorkNo) {
  // One row for the titles plus one per record, and never fewer than two: no record gives 2 rows,
  // the second one blank, and 5 records give 6.
  Grid1.setRows(std::max<int>(2, static_cast<int>(recNos.size()) + 1));
  int row = 0;
  // The numbers count from 1 and records_ from 0, so number 1 reads records_[0]. records_ must be
  // filled before this is called, as there is no range check.
  for (std::int32_t n : recNos)
    fillRegisterRow(Grid1, ++row, records_[static_cast<std::size_t>(n - 1)], fourDigitWorkNo);
  ui::ShadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

void Sanitaire::Recharge() {
  setMousePointer(11);
  resetRegisterGrid(Grid1);
  applyHiddenColumns();
  List0.clear();
  List0Bis.clear();
  List0ter.clear();
  // This load works on raw slots and has no use for decoded records; RechargeEnCours is the one
  // that fills records_.
  records_.clear();

  // One read of the file, one pass over it deciding which slots are listed; each row is written
  // from its slot's bytes when it is first needed, newest first.
  static const store::Column<M> key("ShownNationalNo");
  store::SlotBlock slots;
  const auto block = registerSlots(slots);
  std::vector<store::Slot> listed;  // the listed slots, in file order
  listed.reserve(static_cast<std::size_t>(slots.count()));
  for (int n = 1;; ++n) {
    const store::Slot slot = slots.slot(n);  // empty past the block's end
    if (slot.empty()) break;
    // Deleted slots are skipped, so a row's position can't be used to work out a record number.
    if (!key.marksDeleted(slot)) listed.push_back(slot);
  }
  const int rows = static_cast<int>(listed.size());
  // The hidden lists: an empty text and the record number of each listed slot, in file order,
  // written when they are first read.
  auto fileRecNos = std::make_shared<std::vector<std::int16_t>>();
  // Shared ownership lets both hidden lists read the same numbers after this function has
  // returned.
  fileRecNos->reserve(listed.size());
  for (const store::Slot slot : listed) fileRecNos->push_back(recNoColumn().int16(slot));
  const auto listItem = [fileRecNos](int i, std::string&, std::int32_t& recNo) {
    recNo = (*fileRecNos)[static_cast<std::size_t>(i)];
  };
  List0.deferItems(rows, listItem);
  List0Bis.deferItems(rows, listItem);
  // Reversed only after the record numbers were taken in file order. With records 1, 2 and 4
  // listed, the hidden lists hold 1, 2, 4 while grid rows 1 to 3 show 4, 2, 1.
  std::reverse(listed.begin(), listed.end());
  std::vector<int> recNos(fileRecNos->rbegin(), fileRecNos->rend());
  Grid1.setRows(std::max(2, rows + 1));
  if (rows > 0) {
    // Capturing block keeps the bytes behind the slots alive for as long as rows may still be
    // written. Row 1 is shown[0], since row 0 holds the titles.
    Grid1.deferRows(1, rows, [this, block, shown = std::move(listed)](int row) {
      fillRegisterRowFromSlot(Grid1, row, shown[static_cast<std::size_t>(row - 1)], true);
    });
  }
  ui::ShadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
  // Comes after the last change to the grid: a later one could move the content version on and
  // make the kept numbers look out of date.
  keepRows(std::move(recNos));
  setMousePointer(0);
}

// Narrows the block to the number of slots given by the intervention counter. The caller must hold
// the returned pointer for as long as it uses counted or slots taken from it.
std::shared_ptr<const store::SlotBytes> Sanitaire::registerSlots(store::SlotBlock& counted) {
  auto slots = medic_.slots();
  counted =
      store::SlotBlock(*slots, M::SlotLength).firstSlots(store::readCounter(store::InterventionCountFile));
  return slots;
}

// Numbers and version are stored together: rowRecNos_ describes the grid only while rowsVersion_
// equals its current content version.
void Sanitaire::keepRows(std::vector<int> recNos) {
  rowRecNos_ = std::move(recNos);
  rowsVersion_ = Grid1.contentVersion();
}

// Lists the interventions in progress on the reference date, from fully decoded records. It
// doesn't call keepRows, so a sort that follows finds a changed content version and doesn't pass
// on the older row numbers.
void Sanitaire::RechargeEnCours() {
  resetRegisterGrid(Grid1);
  applyHiddenColumns();
  List0.clear();
  records_ = store::readInterventions();
  std::vector<std::int32_t> inProgress = interventionsInProgress(records_, session::g_RefDate);
  for (std::int32_t n : inProgress) {
    List0.addItem("");
    List0.setItemData(List0.newIndex(), records_[static_cast<std::size_t>(n - 1)].RecNo);
  }
  // List0 was filled in the order received; only the grid rows are turned round.
  std::reverse(inProgress.begin(), inProgress.end());
  fillRows(inProgress, false);
}

void Sanitaire::CommandDétails_Click() {
  // The settings are read again whenever the hiding action runs, so a change made meanwhile is
  // taken into account.
  ui::ToggleDetailsMarker(
      Label0, [this] { hideRegisterColumns(Grid1, readSanitaireSettings()); },
      [this] { applyRegisterWidths(Grid1); });
}

// Works from the values given and doesn't read the stored settings. Widths are restored first so
// that a column no longer hidden comes back; the marker ends red if something is hidden and green
// otherwise.
void Sanitaire::applyColumnSettings(const SanitaireSettings& values) {
  applyRegisterWidths(Grid1);
  Label0.setBackColor(ui::MarkerGreen);
  if (hideRegisterColumns(Grid1, values)) Label0.setBackColor(ui::MarkerRed);
}

void Sanitaire::Grid1_DblClick() {
  ColonneChoisie = Grid1.col();
  const int row = Grid1.row();
  session::g_CurMedicRec = base::valAs<int>(Grid1.textMatrix(row, RegisterRecNo));
  // A blank row reads as 0 and opens no menu, though the column and the session's record number
  // have already been changed.
  if (session::g_CurMedicRec == 0) return;
  // The chosen cell's colours leave the rows as they were written.
  const bool rowsKept = rowsVersion_ == Grid1.contentVersion();
  Grid1.setCellBack(row, ColonneChoisie, forms::RGB(0, 0, 100));
  Grid1.setCellFore(row, ColonneChoisie, forms::RGB(255, 255, 255));
  // Done only if the rows matched before the colouring. Otherwise outdated record numbers would
  // pass for current ones in the next sort.
  if (rowsKept) rowsVersion_ = Grid1.contentVersion();
  for (const char* name : kSecondary) ui::CloseIfOpen(name);
  PopupMenu(MenuFlot);
}

void Sanitaire::MenuFlotEnsemble_Click() { Recharge(); }

void Sanitaire::MenuFlotFiche_Click() { show("Sanitaire_Interventions_Cons"); }

void Sanitaire::MenuFlotEffacer_Click() {
  forms::Beep();
  // The second button, No, is the default, so pressing Enter straight away deletes nothing.
  const int flags = forms::mb::YesNo + forms::mb::Exclamation + forms::mb::DefaultButton2;
  if (forms::MsgBox("CONFIRMATION DE LA SUPPRESSION ?", flags, "Suppression d'un enregistrement sanitaire") !=
      forms::mb::Yes)
    return;
  const int row = Grid1.row();
  const auto recNo = base::valAs<std::int32_t>(Grid1.textMatrix(row, RegisterRecNo));
  const auto animalNo = base::valAs<std::int32_t>(Grid1.textMatrix(row, RegisterAnimalNo));
  if (recNo == 0 || animalNo == 0) return;
  // Read before the deletion, because the wording of the save needs the condition, the animal and
  // the date of the record.
  const store::MedicRecord m = store::RecordFile<store::MedicRecord>(store::InterventionsFile).read(recNo);
  const store::SaveWords words("la suppression de l'intervention « " + base::trim(m.Affection) + " » de " +
                               store::animalInWords(m.ShownNationalNo, m.Name) + " du " +
                               base::trim(m.InterventionDate));
  ui::SavedWhole(
      words, [&](store::Commit& c) { return deleteIntervention(c, recNo, animalNo).failure; },
      "L'intervention n'est pas effacée.");
  // Runs whether or not the deletion succeeded, so the grid shows what the file now holds.
  Recharge();
}

void Sanitaire::sortGrid(bool descending) {
  // The register's slots, as the last load read them while the file is unchanged. The keys of the
  // rows are read in one pass over the slots in file order, and each sorted row is written from
  // its slot when it is first needed.
  const int col = ColonneChoisie;
  const bool kept = rowsVersion_ == Grid1.contentVersion();
  store::SlotBlock counted;
  // Held until the end of the sort and then captured by the row writer, since counted and the
  // sorted slots refer to its bytes.
  const auto block = registerSlots(counted);
  // By slot number: the key of each row's slot (absent: not listed) and its record number.
  std::vector<std::optional<ui::SortKey>> keys;
  std::vector<int> recNoOf;
  std::vector<store::Slot> sorted;  // the slot of each row, top to bottom
  std::vector<int> recNos;          // and its record number
  ui::SortRequest rq;
  rq.grid = &Grid1;
  rq.list = &List1;
  rq.descending = descending;
  rq.lastCol = RegisterLastCol;
  // Passed only while the grid is unchanged since the numbers were kept; otherwise the request
  // goes without them.
  if (kept) rq.recNos = &rowRecNos_;
  rq.prepare = [&](const std::vector<int>& rows) {
    // One more than the slot count, so that record number n indexes its own entry and entry 0
    // stays unused: 5 slots give entries 0 to 5.
    const auto slotCount = static_cast<std::size_t>(counted.count()) + 1;
    std::vector<char> wanted(slotCount);
    // Marks the slots that have a row, so keys are built for those alone; numbers outside the
    // block are ignored.
    for (const int n : rows)
      if (n >= 1 && static_cast<std::size_t>(n) < slotCount) wanted[static_cast<std::size_t>(n)] = 1;
    keys.resize(slotCount);
    recNoOf.resize(slotCount);
    for (std::size_t n = 1; n < slotCount; ++n) {
      if (!wanted[n]) continue;
      const store::Slot slot = counted.slot(static_cast<std::int32_t>(n));
      keys[n] = registerSortKeyOfSlot(slot, col);
      recNoOf[n] = recNoColumn().int16(slot);
    }
    sorted.reserve(rows.size());
    recNos.reserve(rows.size());
  };
  rq.key = [&](int n) -> std::optional<ui::SortKey> {
    // A number outside the block, or a call made before prepare has sized keys, gets no key.
    if (n < 1 || static_cast<std::size_t>(n) >= keys.size()) return std::nullopt;
    return keys[static_cast<std::size_t>(n)];
  };
  rq.writeTitles = [&] { writeRegisterTitles(Grid1); };
  rq.fillRow = [&](int, int n) {  // rows 1, 2, ... in turn
    // The row number is not needed because rows arrive in order from 1: the first slot pushed is
    // row 1, read back below as shown[0].
    sorted.push_back(counted.slot(n));
    recNos.push_back(recNoOf[static_cast<std::size_t>(n)]);
  };
  // The callbacks capture local variables by reference, so they are valid only during this call.
  ui::SortedListBoxSort(rq);

  if (!sorted.empty()) {
    const int rows = static_cast<int>(sorted.size());
    Grid1.deferRows(1, rows, [this, block, shown = std::move(sorted)](int row) {
      fillRegisterRowFromSlot(Grid1, row, shown[static_cast<std::size_t>(row - 1)], false);
    });
  }
  // Keeps the new order with the version reached after the rows were deferred, so another sort can
  // start from these numbers.
  keepRows(std::move(recNos));
}

void Sanitaire::MenuFlotTriPlus_Click() { sortGrid(false); }

void Sanitaire::MenuFlotTriMoins_Click() { sortGrid(true); }

// ---- the animals of a new intervention ----------------------------------------------------------

void Sanitaire::resetAnimalsGrid(bool afterHerdButton) {
  Grid2.clear();
  Grid2.setRows(2);
  for (int c = 0; c < 14; ++c) {
    const auto k = static_cast<std::size_t>(c);
    Grid2.setColAlignment(c, forms::Align::Left);
    // Column 7, "Etat (F)", is the one width that varies: 0 when the window loads, 1300 once the
    // herd button has been used.
    Grid2.setColWidth(c, afterHerdButton && c == 7 ? 1300 : kAnimalWidths[k]);
    Grid2.setTextMatrix(0, c, kAnimalTitles[k]);
  }
}

void Sanitaire::Command0_Click() {
  // Empties the grid before the herd list opens, so animals picked earlier are dropped.
  resetAnimalsGrid(true);
  show("Sanitaire_ListeTroupeau");
}

void Sanitaire::Grid2_KeyDown(int& keyCode, int) {
  // Key codes 8 and 46 are Backspace and Delete; keys other than these and code 3 leave the grid
  // alone.
  if (keyCode != 8 && keyCode != 46 && keyCode != 3) return;
  const int r = Grid2.row();
  if (r == 0) return;
  // The title row is never removed, and row 1 is blanked and not removed, so the grid keeps at
  // least its titles and one row.
  if (r == 1) {
    for (int c = 0; c < Grid2.cols(); ++c) Grid2.setTextMatrix(1, c, "");
    return;
  }
  Grid2.removeItem(r);
}

void Sanitaire::Grid2_MouseDown(int button, int, double, double) {
  // Only the right button starts a new intervention.
  if (button != 2) return;
  Grid2.setRow(1);
  Grid2.setCol(0);
  // Column 0 of the first row holds the animal number; blank or 0 means no animal has been picked,
  // and no entry window opens.
  if (base::val(Grid2.textMatrix(1, 0)) == 0) return;
  // Checked before the herd list is closed, so a refusal leaves that list open.
  if (!ui::InterventionEntryFree("Sanitaire_Interventions")) return;
  ui::CloseIfOpen("Sanitaire_ListeTroupeau");
  show("Sanitaire_Interventions");
}

// ---- filters, period boxes and calendar ---------------------------------------------------------

void Sanitaire::Option1_Click(int index) { ui::HerdFilterOption(index); }

void Sanitaire::Check1_Click() { ui::HerdFilterExited(Check1); }

// The box index is handed to the calendar here; the day and today handlers pass none and rely on
// the calendar for the target box.
void Sanitaire::CommandDate_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Sanitaire::MonthView_DateClick(const base::Date& day) {
  ui::CalendarFrameDayToTarget(Calendar, MaskEdBoxDate, day);
}

void Sanitaire::MonthViewCommand_Click() { ui::CalendarFrameTodayToTarget(Calendar, MaskEdBoxDate); }

void Sanitaire::MaskEdBoxDate_GotFocus(int index) { ui::DateBoxFocusIn(MaskEdBoxDate(index)); }

void Sanitaire::MaskEdBoxDate_LostFocus(int index) { ui::DateBoxValidate(MaskEdBoxDate(index)); }

void Sanitaire::MaskEdBoxDate_KeyDown(int index, int& keyCode, int shift) {
  ui::DateBoxEnterToTab(MaskEdBoxDate(index), keyCode, shift);
}

void Sanitaire::MaskEdBoxDate_KeyPress(int index, int& keyAscii) {
  ui::DateBoxBackspaceReset(MaskEdBoxDate(index), keyAscii);
}

// ---- menus --------------------------------------------------------------------------------------

void Sanitaire::MenuCarnetSanitaire_Click() { show("Sanitaire_Carnet"); }

void Sanitaire::MenuBâtiments_Click() { show("Sanitaire_Batiments"); }

void Sanitaire::MenuAffichage_Click() { show("Sanitaire_Paramètres"); }

void Sanitaire::MenuAide_Click() { ui::HelpMenu(); }

FORMS_REGISTER(Sanitaire);

}  // namespace health
