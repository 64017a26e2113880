/*
 * Runs the window of the weighings register: the constructor builds the controls and wires their
 * handlers, and Form_Load sets the period before the first listing. RefreshMeatRegister filters
 * the weighing file by that period and lists the result in Grid1, newest first. A double-click
 * there keeps the column in ClickedColumn, which the sorts use, and opens the floating menu; its
 * sheet entry copies the row into Grid2 and opens the weighing window. Grid rows are tied to their
 * records by the record number in the column MeatRecordNo, so a row without one is treated as
 * empty.
 */
#include "production/viande.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "base/convert.h"
#include "base/date_keys.h"
#include "production/meat_grid.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/entry_records.h"
#include "store/codec.h"
#include "store/column.h"
#include "store/files.h"
#include "store/slot_block.h"
#include "store/records.h"
#include "ui/animal_list.h"
#include "ui/caption_clock.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/herd_filter.h"
#include "ui/herd_rows.h"
#include "ui/module_menu.h"
#include "ui/register_controls.h"
#include "ui/search_panels.h"
#include "ui/shared_window.h"
#include "ui/sorted_list_sort.h"

namespace production {

namespace {

// A window that fails to open is reported by the run time, as any failing handler is.
void showWindow(const char* window) { forms::rt().form(window).Show(); }

// The sort key of a register column (`MeatSortKey`); absent for a column without a key or a date
// column without a date.
std::optional<ui::SortKey> meatSortKey(int col, const MeatRow& w) {
  return ui::ColumnSortKey(meatColumns(), col, w);
}

// The period of the register as two date keys (base::periodKey), with the test of a stored date:
// a plain "jj/mm/aaaa" against two plain keys is compared in place, as one number.
class PeriodTest {
 public:
  // Members are initialised in the order of their declaration: plain_ reads start_ and end_, and
  // the two numbers read plain_. Moving a field in the class would make an initialiser read one
  // not yet set. The parameters are moved from, so the members are tested in their place.
  PeriodTest(std::string startKey, std::string endKey)
      : start_(std::move(startKey)),
        end_(std::move(endKey)),
        plain_(start_.size() == 8 && end_.size() == 8),
        startNo_(plain_ ? base::keyNumber(start_) : 0),
        endNo_(plain_ ? base::keyNumber(end_) : 0) {}
  bool holds(std::string_view stored) const {
    // The length is tested before dateKeyNumber, which receives a bare pointer and cannot see
    // where the text ends. A blank at either end means a padded or empty date, and that goes the
    // slower way through periodKey.
    if (plain_ && stored.size() == 10 && stored.front() != ' ' && stored.back() != ' ') {
      const std::uint64_t key = base::dateKeyNumber(stored.data());
      return key >= startNo_ && key <= endNo_;
    }
    const std::string key = base::periodKey(std::string(stored));
    // Both ends belong to the period, as in the number comparison above; the two ways must agree.
    return key >= start_ && key <= end_;
  }

 private:
  std::string start_, end_;
  bool plain_;
  std::uint64_t startNo_, endNo_;
};

}  // namespace

Viande::Viande()
    : forms::Form(FormName),
      Frame1(add<forms::Frame>("Frame1")),
      Check1(add<forms::CheckBox>("Check1")),
      Label1(add<forms::Label>("Label1")),
      Label2(add<forms::Label>("Label2")),
      Command1(add<forms::CommandButton>("Command1")),
      CommandDétails(add<forms::CommandButton>("CommandDétails")),
      Label0(add<forms::Label>("Label0")),
      Grid1(add<forms::FlexGrid>("Grid1")),
      Label3(add<forms::Label>("Label3")),
      Grid2(add<forms::FlexGrid>("Grid2")),
      List0(add<forms::ListBox>("List0")),
      List0Bis(add<forms::ListBox>("List0Bis")),
      List0ter(add<forms::ListBox>("List0ter")),
      List1(add<forms::ListBox>("List1")),
      Grid1bis(add<forms::FlexGrid>("Grid1bis")),
      CommonDialog1(add<forms::CommonDialog>("CommonDialog1")),
      Timer1(add<forms::Timer>("Timer1")),
      ListeRecherches(add<forms::ListBox>("ListeRecherches")),
      List10(add<forms::ListBox>("List10")),
      Grid10(add<forms::FlexGrid>("Grid10")),
      MenuGen(addMenu("MenuGen", "MENU GENERAL")),
      MenuAffichage(addMenu("MenuAffichage", "Affichage")),
      MenuImpression(addMenu("MenuImpression", "Impression")),
      MenuCalcul(addMenu("MenuCalcul", "Calculatrice")),
      MenuAide(addMenu("MenuAide", "Aide")),
      MenuFlot(addMenu("MenuFlot", "MenuFlottant")) {
  setCaption(Title);
  move(0, 0, 14520, 9780);

  ui::BuildHerdFilterFrame(
      Frame1, Check1, Option1,
      {{120, 0, 4575, 495}, {120, 180, 855, 255}, {1080, 180, 1095, 255}, 1140, false},
      [this] { Check1_Click(); }, [this](int i) { Option1_Click(i); });

  // The period: "Du" box 2, "au" box 3, each with its calendar button.
  Label1.setCaption("Du");
  Label1.move(4920, 150, 375, 255);
  Label2.setCaption("au");
  Label2.move(6840, 150, 375, 255);
  // Boxes 2 and 3 are the period's; 0 and 1 are the search dates, which MaskEdBoxDate_LostFocus
  // judges differently.
  for (int i = 2; i <= 3; ++i) {
    auto& box = MaskEdBoxDate.add(i);
    auto& button = CommandDate.add(i);
    ui::BuildPeriodBox(box, {i == 2 ? 5280 : 7200, 90, 1215, 315}, button,
                       {i == 2 ? 6495 : 8415, 90, 315, 315});
    // The handlers hold the box by reference, so it must keep its address as long as they can run;
    // the index is captured by value because the loop variable is gone by then.
    box.onGotFocus = [&box] { ui::DateBoxFocusIn(box); };
    box.onLostFocus = [this, i] { MaskEdBoxDate_LostFocus(i); };
    box.onKeyDown = [&box](int& k, int s) { ui::DateBoxEnterToTab(box, k, s); };
    box.onKeyPress = [&box](int& k) { ui::DateBoxBackspaceReset(box, k); };
    button.onClick = [this, i] { CommandDate_Click(i); };
  }
  Command1.setCaption("Consulter");
  Command1.move(8880, 60, 1095, 375);
  Command1.onClick = [this] { Command1_Click(); };
  auto& herd = Command0.add(0);
  herd.setCaption("Troupeau");
  herd.move(10200, 60, 1095, 375);
  herd.onClick = [this] { Command0_Click(0); };
  ui::BuildDetailsMarker(Label0, {14160, 0, 210, 330}, CommandDétails, {13200, 0, 855, 330},
                         [this] { CommandDétails_Click(); });

  Grid1.move(0, 600, 14400, 5640);
  Grid1.setCols(MeatCols);
  Grid1.setRows(2);
  Grid1.onDblClick = [this] { Grid1_DblClick(); };
  Label3.setCaption("  Animaux concernés");
  Label3.move(0, 6360, 3000, 255);
  Grid2.move(0, 6660, 14400, 2400);
  Grid2.setCols(MeatCols);
  Grid2.setRows(2);
  Grid2.onMouseDown = [this](int b, int s, double x, double y) { Grid2_MouseDown(b, s, x, y); };

  for (forms::ListBox* l : {&List0, &List0Bis, &List0ter, &List1}) l->setVisible(false);
  // sortRegister hands this hidden list to the sort, which relies on it to keep its items in
  // order.
  List1.sorted = true;
  Grid1bis.setVisible(false);
  Grid1bis.setCols(15);
  CommonDialog1.setVisible(false);
  List10.setVisible(false);
  buildSearchFrames();
  Timer1.interval = 1000;
  Timer1.onTimer = [this] { Timer1_Timer(); };

  // One calendar serves all the date boxes; the index given when it is opened tells which box
  // receives the day.
  Calendar = ui::BuildCalendarFrame(*this, 9240, 1200);
  Calendar.view->onDateClick = [this](const base::Date& d) { MonthView_DateClick(d); };
  Calendar.today->onClick = [this] { MonthViewCommand_Click(); };
  Calendar.close->onClick = [this] { CommandCalend_Click(); };
  buildMenus();
}

void Viande::buildMenus() {
  ui::ModuleMenu(*this, MenuGen);
  MenuAffichage.onClick = [this] { MenuAffichage_Click(); };
  MenuImpression.onClick = [this] { MenuImpression_Click(); };
  ui::CalculatorMenu(MenuCalcul);
  MenuAide.onClick = [this] { MenuAide_Click(); };

  MenuFlotItems =
      ui::BuildRegisterPopup(*this, MenuFlot, "MenuFlotSepar", {.sheet = [this] { MenuFlotFiche_Click(); }});
}

// ---- load, activation, unload -----------------------------------------------------------------

void Viande::Form_Load() {
  setCaption(caption() + session::g_CaptionSuffix);
  WeekdayNumber = ui::WeekdayOf(session::g_RefDate);
  JourComplet = ui::FullDayName(JourSemaine());
  // The boxes are filled before RefreshMeatRegister below, which reads the period from them. A
  // reference date that cannot be parsed leaves the boxes and the calendar as they were built.
  if (const auto ref = base::parseDate(session::g_RefDate)) {
    Calendar.view->setValue(*ref);
    MaskEdBoxDate(3).setText(session::g_RefDate);
    // Both ends count in the period, so going back 364 days makes it 365 days long.
    MaskEdBoxDate(2).setText(base::formatDate(base::addDays(*ref, -364)));
  }
  ui::HerdFilterLoad(Option1, &Check1);
  resetMeatGrid(Grid2);
  hideMeatColumns(Grid2, readMeatSettings());
  RefreshMeatRegister();
}

// The file is read again on activation, so a weighing saved in another window appears on return.
void Viande::Form_Activate() { RefreshMeatRegister(); }

void Viande::Form_Unload(int& cancel) {
  (void)cancel;
  // These windows work beside this one and are closed with it.
  ui::CloseAllIfOpen({"Viande_Consultation", "Viande_ListeTroupeau", "Viande_Pesée", "Viande_Paramètres"});
}

std::string Viande::JourSemaine() const { return ui::JourSemaine(WeekdayNumber); }

void Viande::Timer1_Timer() { ui::CaptionClock(*this, ClockTitle, JourComplet); }

// ---- the register -------------------------------------------------------------------------------

void Viande::RefreshMeatRegister() {
  resetMeatGrid(Grid1);
  hideMeatColumns(Grid1, readMeatSettings());
  const PeriodTest period(base::periodKey(MaskEdBoxDate(2).text()), base::periodKey(MaskEdBoxDate(3).text()));
  // The lists are filled again row by row below, so they must be emptied together with the grid.
  List0.clear();
  List0Bis.clear();
  List0ter.clear();

  // One pass over the file's bytes: the filter looks at four fields of each slot and keeps the
  // bytes of the listed weighings only; a row is written from its weighing's bytes when it is first
  // shown, newest record first.
  using W = store::WeighingRecord;
  static const store::Column<W> shown("ShownNationalNo");
  static const store::Column<W> recNo("RecNo");
  static const store::Column<W> weight("Weight");
  static const store::Column<W> birthWeight("BirthWeight");
  static const store::Column<W> date("WeighingDate");
  constexpr std::size_t slot = W::SlotLength;
  const std::int32_t count = store::readCounter(store::WeighingCounter);
  store::SlotFile file(store::WeighingFile, slot);
  // Shared, because the row writer given to deferRows outlives this method and still needs the
  // bytes.
  auto kept = std::make_shared<store::SlotBytes>();  // the listed slots, in file order
  int rows = 0;
  // The scan stops at the counter or at the end of the file, whichever comes first.
  file.scan(1, std::min(count, file.slotCount()), [&](std::int32_t, store::Slot bytes) {
    // The date of a slot a few places on is fetched while this one is judged (a fetch never
    // faults, even past the end of the bytes read).
    const std::string_view day = date.raw(bytes);
    const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(day.data()) + 8 * slot;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the integer forms an address past the end lawfully
    __builtin_prefetch(reinterpret_cast<const void*>(ahead));
    // The date first: it leaves out most slots, and the three fields after it lie next to it.
    if (!period.holds(day)) return;
    const std::string_view w = weight.raw(bytes);
    // Left out are weighings with a blank weight and those whose weight equals the birth weight.
    // The two fields are compared byte for byte, so the same figure written or padded differently
    // counts as another weight.
    if (w.find_first_not_of(' ') == std::string_view::npos || w == birthWeight.raw(bytes)) return;
    if (shown.marksDeleted(bytes)) return;
    kept->append(bytes);
    ++rows;
  });
  // One title row and the weighings, but at least 2 rows, so an empty register still shows one
  // blank line.
  Grid1.setRows(std::max(2, rows + 1));
  std::string shownText;
  // A view over the kept bytes, made once the scan is over: appending to them afterwards could
  // move them and leave the view pointing at freed storage.
  const store::SlotBlock listed(*kept, slot, 0);
  for (int row = 1; row <= rows; ++row) {
    // The slots are kept in file order, counted from 0, and row 1 shows the newest: of 3
    // weighings, row 1 takes slot 2 and row 3 takes slot 0. The row writer below uses the same
    // sum, so the lists and the grid stay in step.
    const store::Slot bytes = listed.slot(rows - row);
    shown.textInto(bytes, shownText);
    const std::int16_t no = recNo.int16(bytes);
    List0.addItem(shownText);
    List0.setItemData(List0.newIndex(), no);
    List0Bis.addItem(shownText);
    List0Bis.setItemData(List0Bis.newIndex(), no);
  }
  // The writer owns a share of the bytes and makes its view anew for each row. A row first shown
  // later therefore has its values as of this pass, even when the file has changed since.
  Grid1.deferRows(1, rows, [grid = &Grid1, kept, rows](int row) {
    fillMeatRow(*grid, row, store::SlotBlock(*kept, slot, 0).slot(rows - row));
  });
  ui::ShadeAlternateRows(Grid1, 1);
  ui::HideSearchPanels(FrameRecherche);
}

void Viande::Command1_Click() {
  // An end date with no number in it is answered with a beep, and the register stays as it is.
  if (base::val(MaskEdBoxDate(3).text()) == 0) {
    forms::rt().beep();
    return;
  }
  // Equal dates pass: they ask for a single day.
  if (base::periodKey(MaskEdBoxDate(2).text()) <= base::periodKey(MaskEdBoxDate(3).text())) {
    RefreshMeatRegister();
    return;
  }
  forms::MsgBox("Dates non concordantes", forms::mb::Critical, "Production de Viande - Dates Début et Fin");
}

void Viande::MenuFlotEnsemble_Click() { RefreshMeatRegister(); }

void Viande::Option1_Click(int index) { ui::HerdFilterOption(index); }

void Viande::Check1_Click() { ui::HerdFilterExited(Check1); }

void Viande::Command0_Click(int index) {
  // The line of the animal chosen before is cleared first, so it does not stay beside the herd
  // list.
  resetMeatGrid(Grid2);
  hideMeatColumns(Grid2, readMeatSettings());
  if (index == 0) showWindow("Viande_ListeTroupeau");
}

void Viande::CommandDétails_Click() {
  forms::Form& list = forms::rt().form("Viande_ListeTroupeau");  // loaded hidden when needed
  auto* herdList = dynamic_cast<forms::FlexGrid*>(list.findControl("Grid1"));
  std::vector<forms::FlexGrid*> grids{&Grid1, &Grid2};
  // Without that grid in the other window, the two of this one are still switched.
  if (herdList) grids.push_back(herdList);
  // Both functions hold the local vector by reference, so they must have run before this method
  // returns.
  ui::ToggleDetailsMarker(
      Label0,
      [&grids] {
        const MeatSettings values = readMeatSettings();
        for (forms::FlexGrid* g : grids) hideMeatColumns(*g, values);
      },
      [&grids] {
        for (forms::FlexGrid* g : grids) applyMeatLayout(*g);
      });
}

void Viande::applyColumnSettings(const std::array<int, 19>& values) {
  // The full layout comes first, so that a column hidden by earlier settings and wanted again
  // reappears; then the new settings hide theirs. The marker turns red when hideMeatColumns
  // reports a hidden column and is green otherwise.
  applyMeatLayout(Grid1);
  Label0.setBackColor(ui::MarkerGreen);
  if (hideMeatColumns(Grid1, values)) Label0.setBackColor(ui::MarkerRed);
}

void Viande::Grid1_DblClick() {
  // Column and row are read before setRow and setCol below, which can move the selection. The
  // column is kept for the two sort entries of the menu.
  ClickedColumn = Grid1.colSel();
  const int row = Grid1.rowSel();
  Grid1.setRow(row);
  Grid1.setCol(0);
  if (base::roundEven(base::val(Grid1.textMatrix(row, MeatRecordNo))) == 0) return;
  // Shading the rows afresh wipes the mark of the cell chosen before; the new mark must therefore
  // come after it.
  ui::ReshadeAlternateRows(Grid1);
  Grid1.setCellBack(row, ClickedColumn, forms::RGB(0, 0, 100));
  Grid1.setCellFore(row, ClickedColumn, forms::RGB(255, 255, 255));
  PopupMenu(MenuFlot);
}

void Viande::MenuFlotFiche_Click() {
  const int row = Grid1.rowSel();
  Grid1.setRow(row);
  Grid1.setCol(0);
  // Row 0 holds the titles, and a row without a record number is the blank line of an empty
  // register.
  if (row == 0 || base::trim(Grid1.textMatrix(row, MeatRecordNo)).empty()) return;
  resetMeatGrid(Grid2);
  hideMeatColumns(Grid2, readMeatSettings());
  // All the columns are copied, hidden ones too, and the record number goes with them. This must
  // be done before the weighing window opens, so that the line is complete by then.
  for (int c = 0; c < MeatCols; ++c) Grid2.setTextMatrix(1, c, Grid1.textMatrix(row, c));
  ui::CloseIfOpen("Viande_ListeTroupeau");
  showWindow("Viande_Pesée");
}

void Viande::Grid2_MouseDown(int button, int shift, double x, double y) {
  (void)shift, (void)x, (void)y;
  if (button != 2) return;
  Grid2.setRow(1);
  Grid2.setCol(0);
  // Row 1 is the one line Grid2 shows; without a record number no animal has been chosen and there
  // is nothing to open.
  if (base::val(Grid2.textMatrix(1, MeatRecordNo)) == 0) return;
  ui::CloseIfOpen("Viande_ListeTroupeau");
  showWindow("Viande_Pesée");
}

// ---- sorts ------------------------------------------------------------------------------------------

void Viande::sortRegister(bool descending) {
  const int col = ClickedColumn;
  using W = store::WeighingRecord;
  // The rows' weighings read at once, up to the highest listed; a number past the file's end
  // reads as an empty weighing.
  static const store::SlotBytes blank = store::slotOf(W{});
  const store::SlotFile file(store::WeighingFile, W::SlotLength);
  // The functions below hold the bytes and the view by reference, and the view points into the
  // bytes. Both must therefore live until SortedListBoxSort returns.
  store::SlotBytes bytes;
  store::SlotBlock block;
  auto weighing = [&](int n) { return MeatRow{block.holds(n) ? block.slot(n) : blank.slot()}; };
  ui::SortRequest rq{&Grid1, &List1, descending, MeatCols - 1};
  // Reads the records in one block: numbers 4, 12 and 9 load records 1 to 12. It has to run before
  // the first key is asked for, since until then the view is empty and weighing returns the blank
  // slot for any number.
  rq.prepare = [&](const std::vector<int>& recNos) {
    int highest = 0;
    for (int n : recNos) highest = std::max(highest, n);
    highest = std::min<int>(highest, file.slotCount());
    bytes = highest > 0 ? file.readBlock(1, highest) : store::SlotBytes();
    // The view is set after the bytes are assigned, because the assignment replaces the storage it
    // points into.
    block = store::SlotBlock(bytes, W::SlotLength);
  };
  rq.key = [&](int n) { return meatSortKey(col, weighing(n)); };
  rq.writeTitles = [&] { resetMeatGrid(Grid1); };
  // The rows are written from the block read for the keys, so the order and the values shown come
  // from the same reading of the file.
  rq.fillRow = [&](int row, int n) { fillMeatRow(Grid1, row, weighing(n).slot); };
  ui::SortedListBoxSort(rq);
}

void Viande::MenuFlotTriPlus_Click() { sortRegister(false); }

void Viande::MenuFlotTriMoins_Click() { sortRegister(true); }

// ---- other windows --------------------------------------------------------------------------------

void Viande::MenuAffichage_Click() { showWindow("Viande_Paramètres"); }

void Viande::MenuAide_Click() { ui::HelpMenu(); }

// ---- date boxes and calendar ------------------------------------------------------------------------

void Viande::MaskEdBoxDate_LostFocus(int index) {
  auto& box = MaskEdBoxDate(index);
  // Noted before DateBoxValidate, which may change the text of the box.
  const bool wasEmpty = box.text() == ui::EmptyDate;
  ui::DateBoxValidate(box);
  // The search dates are judged against each other when one of them is left; the period boxes
  // have "Consulter" for that.
  if (index > 1 || wasEmpty) return;
  if (base::periodKey(MaskEdBoxDate(0).text()) <= base::periodKey(MaskEdBoxDate(1).text())) return;
  forms::MsgBox("Dates non concordantes", forms::mb::Critical, "Production de Viande - Dates Début et Fin");
  // Only the box being left is emptied; the other search date stays as typed.
  ui::DateBoxReset(box);
}

void Viande::CommandDate_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Viande::CommandDate8_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Viande::MonthView_DateClick(const base::Date& day) {
  ui::CalendarFrameDayToTarget(Calendar, MaskEdBoxDate, day);
}

void Viande::MonthViewCommand_Click() { ui::CalendarFrameTodayToTarget(Calendar, MaskEdBoxDate); }

void Viande::CommandCalend_Click() { ui::CalendarFrameClose(Calendar); }

FORMS_REGISTER(Viande);

}  // namespace production
