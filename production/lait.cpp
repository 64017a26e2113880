/*
 * Runs the window that lists the milk controls, acts on a chosen row and opens the entry for the
 * selected animals. The constructor lays out and wires the controls, Form_Load sets the dates, and
 * Form_Activate rereads the file through RefreshMilkRegister. A double click on Grid1 sets
 * ChosenColumn before the pop-up menu opens, and the sort and the search both work on that column.
 * Record numbers tie the parts together: the hidden lists carry them for the search, and column 0
 * of Grid1 gives the one to delete. Grid2 is separate: it holds the animals selected for an entry,
 * and rebuilding the register leaves it alone.
 */
#include "production/lait.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "base/convert.h"
#include "base/date_keys.h"
#include "production/lait_grids.h"
#include "production/milk_controls.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/slot_block.h"
#include "store/codec.h"
#include "store/column.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/caption_clock.h"
#include "ui/date_box.h"
#include "ui/focus_colours.h"
#include "ui/grid_shading.h"
#include "ui/herd_rows.h"
#include "ui/input_boxes.h"
#include "ui/module_menu.h"
#include "ui/narrowing_search.h"
#include "ui/register_controls.h"
#include "ui/save_failure.h"
#include "ui/search_panels.h"
#include "ui/shared_window.h"
#include "ui/sorted_list_sort.h"

namespace milk {

namespace {

// A window that fails to open is reported by the run time, as any failing handler is.
void showWindow(const char* window) { forms::rt().form(window).Show(); }

constexpr const char* PeriodTitle = "Production de Lait - Dates Début et Fin";

}  // namespace

// The control arrays are set up in lait.h, so this list binds only the single controls. The
// elements of the arrays are added by index in the body, and an index must be added before a
// handler is wired to it.
Lait::Lait()
    : forms::Form(FormName),
      Label1(add<forms::Label>("Label1")),
      Label2(add<forms::Label>("Label2")),
      Frame1(add<forms::Frame>("Frame1")),
      Check1(add<forms::CheckBox>("Check1")),
      Grid1(add<forms::FlexGrid>("Grid1")),
      Label3(add<forms::Label>("Label3")),
      Frame2(add<forms::Frame>("Frame2")),
      Grid2(add<forms::FlexGrid>("Grid2")),
      List0(add<forms::ListBox>("List0")),
      List0Bis(add<forms::ListBox>("List0Bis")),
      List0ter(add<forms::ListBox>("List0ter")),
      List1(add<forms::ListBox>("List1")),
      CommonDialog1(add<forms::CommonDialog>("CommonDialog1")),
      Grid10(add<forms::FlexGrid>("Grid10")),
      Timer1(add<forms::Timer>("Timer1")),
      MenuGen(addMenu("MenuGen", "MENU GENERAL")),
      MenuImpression(addMenu("MenuImpression", "Impression")),
      MenuCalcul(addMenu("MenuCalcul", "Calculatrice")),
      MenuAide(addMenu("MenuAide", "Aide")),
      MenuFlot(addMenu("MenuFlot", "MenuFlottant")) {
  setCaption(Title);
  move(0, 0, 15615, 11820);

  // The period of the last year, with its two calendar buttons (which do nothing).
  Label1.setCaption(" Du");
  Label1.move(0, 0, 480, 315);
  Label2.setCaption("au");
  Label2.move(2070, 0, 450, 315);
  auto& from = MaskEdBox.add(0);
  auto& to = MaskEdBox.add(1);
  ui::BuildPeriodBox(from, {480, 0, 1095, 315}, Command0.add(2), {1560, 0, 495, 315});
  ui::BuildPeriodBox(to, {2520, 0, 1095, 315}, Command0.add(1), {3720, 0, 495, 315});
  Frame1.move(9720, 0, 1215, 375);
  Check1.setContainer(&Frame1);
  Check1.setCaption("Sortis");
  Check1.move(120, 90, 975, 255);
  Check1.onClick = [this] { Check1_Click(); };

  Grid1.move(0, 360, 15400, 6675);
  Grid1.onDblClick = [this] { Grid1_DblClick(); };
  resetRegisterGrid(Grid1);

  Label3.setCaption("Animaux concernés");
  Label3.move(120, 7080, 3000, 255);
  auto& herd = Command0.add(0);
  herd.setCaption("Troupeau");
  herd.move(3360, 7020, 1095, 375);
  // The loop needs all three buttons to exist: 2 and 1 were added with the period boxes, 0 just
  // above. The index is captured by value, so each button keeps its own number after the loop
  // ends.
  for (int i = 0; i <= 2; ++i) Command0(i).onClick = [this, i] { Command0_Click(i); };
  Frame2.move(5400, 6990, 6255, 435);
  const char* modes[] = {"Saisie groupée", "Saisie individuelle", "Saisie individuelle (Qté)"};
  const int modeLeft[] = {120, 1800, 3720};
  const int modeWidth[] = {1575, 1815, 2415};
  for (int i = 0; i < 3; ++i) {
    auto& o = Option1.add(i);
    o.setContainer(&Frame2);
    o.setCaption(modes[i]);
    o.move(modeLeft[i], 150, modeWidth[i], 255);
    o.onClick = [this, i] { Option1_Click(i); };
  }
  Grid2.move(0, 7440, 15495, 3500);
  resetHerdGrid(Grid2);

  // List0 and List0Bis follow the rows of the register, List0ter receives the result of a search,
  // and List1 is the working list of the sorts.
  for (forms::ListBox* l : {&List0, &List0Bis, &List0ter, &List1}) l->setVisible(false);
  List1.sorted = true;
  CommonDialog1.setVisible(false);
  Timer1.interval = 1000;
  Timer1.onTimer = [this] { Timer1_Timer(); };

  buildSearchPanels();
  Calendar = ui::BuildCalendarFrame(*this, 9240, 1200);
  Calendar.view->onDateClick = [this](const base::Date& d) { MonthView_DateClick(d); };
  Calendar.today->onClick = [this] { MonthViewCommand_Click(); };
  Calendar.close->onClick = [this] { CommandCalend_Click(); };
  buildMenus();
}

// MenuFlotItems keeps what the pop-up builder returns; the erase entry is bound to this window's
// own confirmation and deletion.
void Lait::buildMenus() {
  ui::ModuleMenu(*this, MenuGen);
  MenuImpression.onClick = [this] { MenuImpression_Click(); };
  ui::CalculatorMenu(MenuCalcul);
  MenuAide.onClick = [this] { MenuAide_Click(); };

  MenuFlotItems = ui::BuildRegisterPopup(*this, MenuFlot, "MenuFlotSepar",
                                         {.erase = [this] { MenuFlotEffacer_Click(); }});
}

void Lait::buildSearchPanels() {
  milk::buildSearchPanels(
      *this, searchControls(),
      {[this](int i) { CommandChercher_Click(i); }, [this](int i) { CommandFermer_Click(i); },
       [this](int i) { MaskEdBoxDate_LostFocus(i); }, [this](int i) { CommandDate8_Click(i); }});
}

// Gathers the controls of the search panels in one place, so that building, opening and checking a
// panel all work on the same set.
SearchPanelControls Lait::searchControls() {
  return {FrameRecherche, Text, TextNb, MaskEdBoxDate, CommandDate8, CommandChercher, CommandFermer, Grid10};
}

// ---- load, activation, unload -------------------------------------------------------------------

void Lait::Form_Load() {
  setCaption(caption() + session::g_CaptionSuffix);
  // The reference date belongs to the session, not to this window: loading the register sets it to
  // today, and Lait_Aptitudes then offers it as its default date.
  session::g_RefDate = base::formatDate(forms::rt().today());
  // The weekday number must be set before the next line, because JourSemaine() reads it.
  WeekdayNumber = ui::WeekdayOf(session::g_RefDate);
  JourComplet = ui::FullDayName(JourSemaine());
  if (const auto ref = base::parseDate(session::g_RefDate)) {
    Calendar.view->setValue(*ref);
    MaskEdBox(1).setText(session::g_RefDate);
    // Going back 364 days makes a period of 365 days with both ends counted: from 31/12/2023 it
    // starts on 01/01/2023.
    MaskEdBox(0).setText(base::formatDate(base::addDays(*ref, -364)));
  }
  // The box takes its state from the session, where Check1_Click stores it, so the choice outlasts
  // the window.
  Check1.setValue(session::g_ShowExited);
  resetHerdGrid(Grid2);
}

// Coming back to the window rebuilds the register, so changes made in another window show. The
// price is that a sort or a search result is lost and the entry mode must be chosen again.
void Lait::Form_Activate() { RefreshMilkRegister(); }

// Closes the windows that depend on this one; Lait_Aptitudes, for instance, takes its animals from
// Grid2 here. The cancel argument is left as it came, so this handler does not hold the window
// open.
void Lait::Form_Unload(int& cancel) {
  (void)cancel;
  ui::CloseAllIfOpen({"Lait_Aptitudes", "Lait_ListeTroupeau", "Lait_Saisie", "Lait_Lactations"});
}

std::string Lait::JourSemaine() const { return ui::JourSemaine(WeekdayNumber); }

// The day name comes from Form_Load, which must have run before the caption can show it.
void Lait::Timer1_Timer() { ui::CaptionClock(*this, ClockTitle, JourComplet); }

void Lait::Check1_Click() { session::g_ShowExited = static_cast<std::int16_t>(Check1.value() == 1 ? 1 : 0); }

int Lait::entryMode() const {
  for (int i = 0; i < 3; ++i)
    if (Option1(i).value()) return i;
  return -1;
}

// ---- the register ----------------------------------------------------------------------------------

void Lait::RefreshMilkRegister() {
  for (int i = 0; i < 3; ++i) Option1(i).setValue(false);
  resetRegisterGrid(Grid1);
  List0ter.clear();
  // The register's bytes are read once and kept: one pass over them finds the live controls,
  // newest first, and each row decodes its own control when it is first shown.
  using M = store::MilkControlRecord;
  // Being static, the column outlives this call, so the deferred functions below can use it
  // without capturing it.
  static const store::Column<M> shown("ShownNationalNo");
  const store::RecordFile<M> file(store::MilkControlFile);
  const std::int32_t count = store::countedRecords(store::MilkControlCounter, file.slots());
  // The buffer is shared because rows and list items are decoded after this function has returned.
  // Each deferred function captures it along with the block built on it, which keeps the memory
  // alive as long as it may be read.
  auto bytes = std::make_shared<const store::SlotBytes>(file.slots().readBlock(1, count));
  const store::SlotBlock block(*bytes, M::SlotLength);
  // One pass over the slots, newest first, finds the live ones; the hidden lists hold each row's
  // national number and record number, written when they are first read.
  const std::int32_t slots = block.count();
  auto listed = std::make_shared<std::vector<std::int32_t>>();
  listed->reserve(static_cast<std::size_t>(slots));
  // With 5 slots of which slot 3 is deleted, the list becomes 5, 4, 2. Grid row 1 then shows
  // record 5 and row 3 shows record 2.
  for (std::int32_t n = slots; n >= 1; --n)
    if (!shown.marksDeleted(block.slot(n))) listed->push_back(n);
  const int rows = static_cast<int>(listed->size());
  // Item i of the hidden lists stands for grid row i + 1, since the grid has a title row and the
  // lists do not.
  const auto listItem = [bytes, block, listed](int i, std::string& text, std::int32_t& n) {
    n = (*listed)[static_cast<std::size_t>(i)];
    shown.textInto(block.slot(n), text);
  };
  List0.clear();
  List0Bis.clear();
  List0.deferItems(rows, listItem);
  List0Bis.deferItems(rows, listItem);
  // One row per control plus the title row, and never fewer than 2: three controls give 4 rows,
  // and an empty register keeps one blank row so that row 1 can still be made current below.
  Grid1.setRows(std::max(2, rows + 1));
  Grid1.deferRows(1, rows, [this, bytes, block, listed](int row) {
    M r;
    const std::int32_t n = (*listed)[static_cast<std::size_t>(row - 1)];
    store::decodeInto(r, block.slot(n));
    // The record number is set from the slot after decoding, so the row shows where the control
    // really stands in the file.
    r.RecNo = static_cast<std::int16_t>(n);
    fillRegisterRow(Grid1, row, r);
  });
  ui::ShadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

void Lait::Grid1_DblClick() {
  // The column is read before the cursor is moved to column 0 below. It stays in ChosenColumn for
  // the sort or search picked from the menu.
  ChosenColumn = Grid1.colSel();
  const int row = Grid1.rowSel();
  Grid1.setRow(row);
  Grid1.setCol(0);
  ui::ReshadeAlternateRows(Grid1);
  // A double click on the title row colours no cell but still opens the menu, so a column can be
  // sorted or searched from its title.
  if (row >= 1) {
    Grid1.setCellBack(row, ChosenColumn, forms::RGB(0, 0, 100));
    Grid1.setCellFore(row, ChosenColumn, forms::RGB(255, 255, 255));
  }
  PopupMenu(MenuFlot);
}

void Lait::MenuFlotEnsemble_Click() {}

// ---- the selection and the entry modes --------------------------------------------------------------

void Lait::Command0_Click(int index) {
  // Only button 0 acts here: it empties the previous selection before the herd list opens to make
  // a new one. Buttons 1 and 2 are those of the period boxes.
  if (index != 0) return;
  resetHerdGrid(Grid2);
  showWindow("Lait_ListeTroupeau");
}

void Lait::Option1_Click(int index) {
  (void)index;
  // The arrows only choose the mode: the list of the animals stays open with its selection, and
  // Space, Enter or a click closes it and opens the entry.
  if (forms::rt().choiceByArrows()) return;
  ui::CloseIfOpen("Lait_ListeTroupeau");
  const int row = Grid2.rowSel();
  Grid2.setRow(row);
  Grid2.setCol(0);
  // The entry opens only on a row that names an animal. On the title row or the blank row of an
  // empty selection the mode stays chosen and nothing opens.
  if (row < 1 || base::val(Grid2.textMatrix(row, HerdAnimalNo)) == 0) return;
  showWindow("Lait_Saisie");
}

// ---- deletion ---------------------------------------------------------------------------------------

void Lait::MenuFlotEffacer_Click() {
  forms::rt().beep();
  // The second button is the default, so pressing Enter at once does not delete.
  const int answer = forms::MsgBox("CONFIRMATION DE LA SUPPRESSION ?",
                                   forms::mb::YesNo | forms::mb::Exclamation | forms::mb::DefaultButton2,
                                   "Suppression d'un enregistrement en Production laitière");
  if (answer != forms::mb::Yes) return;
  const int row = Grid1.rowSel();
  Grid1.setRow(row);
  Grid1.setCol(0);
  const auto recNo = static_cast<std::int32_t>(base::val(Grid1.textMatrix(row, 0)));
  // Stops on the title row and on the blank row of an empty register, where there is no record
  // number to delete.
  if (row < 1 || recNo <= 0) return;
  store::Commit commit(controlDeletionWords(recNo));
  (void)ui::Saved(commit, deleteControl(commit, recNo).written);
  // The register is reread whether or not the deletion was saved, so the grid shows what the file
  // holds. A sorted or narrowed grid goes back to the full list, newest first.
  RefreshMilkRegister();
}

// ---- sorts ------------------------------------------------------------------------------------------

void Lait::sortRegister(bool descending) {
  const int col = ChosenColumn;
  const auto columns = registerColumns();
  ui::RecordsForSort<store::MilkControlRecord> records(store::MilkControlFile);
  ui::SortRequest rq{&Grid1, &List1, descending, static_cast<int>(columns.size()) - 1};
  // The records are loaded here first; the key and the row filling below then take them from
  // memory with records.at.
  rq.prepare = [&](const std::vector<int>& recNos) { records.read(recNos); };
  rq.key = [&](int n) -> std::optional<ui::SortKey> {
    return ui::ColumnSortKey(columns, col, records.at(n));
  };
  rq.writeTitles = [&] { resetRegisterGrid(Grid1); };
  rq.fillRow = [&](int row, int n) {
    store::MilkControlRecord r = records.at(n);
    r.RecNo = static_cast<std::int16_t>(n);
    fillRegisterRow(Grid1, row, r);
  };
  ui::SortedListBoxSort(rq);
}

void Lait::MenuFlotTriPlus_Click() { sortRegister(false); }

void Lait::MenuFlotTriMoins_Click() { sortRegister(true); }

// ---- search -----------------------------------------------------------------------------------------

void Lait::MenuFlotRecherche_Click() {
  Grid1.setRow(0);
  Grid1.setCol(ChosenColumn);
  // A panel number of 0 means that the column has no search, and no panel opens. Otherwise the
  // panel receives the column's title from row 0.
  if (const int panel = ui::ColumnSearchPanel(registerColumns(), ChosenColumn))
    openSearchPanel(searchControls(), panel, Grid1.textMatrix(0, ChosenColumn));
}

void Lait::CommandChercher_Click(int index) {
  // A refused check ends the search before the register or its lists are touched.
  if (!searchPanelCheck(searchControls(), index)) return;
  // Only a control with a date in the period is found by a date.
  const auto columns = registerColumns();
  const int col = ChosenColumn;
  const ui::ColumnSearch<store::MilkControlRecord>* searched = ui::SearchOfColumn(columns, col);
  ui::SearchAsked asked;
  // The panel of the column decides which boxes make up the criterion. A panel without a case,
  // such as the period one, leaves it empty and relies on the two keys set below.
  switch (searched ? searched->panel : 0) {
    case 1: asked.criterion = Text(1).text() + " " + base::trim(TextNb(1).text()); break;
    case 2: asked.criterion = base::trim(TextNb(2).text()); break;
    case 3: asked.criterion = base::trim(Text(3).text()); break;
    case 10: asked.criterion = ui::LotGridCriterion(Grid10); break;
    default: break;
  }
  asked.startKey = base::periodKey(MaskEdBoxDate(0).text());
  asked.endKey = base::periodKey(MaskEdBoxDate(1).text());
  const ui::SearchTest meets(searched ? searched->meets : ui::Meets::Text, asked);
  store::RecordFile<store::MilkControlRecord> file(store::MilkControlFile);
  // The search runs over the numbers in List0Bis, not over the whole file. As ShowFound is handed
  // that same list for the result, a second search narrows the first. On a freshly read register
  // the last item is the oldest control, so that one is examined first.
  const auto found = ui::Narrow(ui::ListedNumbers(List0Bis), ui::Examine::LastToFirst,
                                [&](int n) -> std::optional<std::string> {
                                  // A number outside the file's slots is dropped before any read.
                                  // An empty optional means not found, while an empty string still
                                  // counts as found.
                                  if (n < 1 || n > file.slotCount()) return std::nullopt;
                                  if (!searched)
                                    return std::string();  // a column without a search keeps every control
                                  return meets.found(ui::SearchedValue(columns, col, file.read(n)));
                                });
  // The grid is cleared only when there is something to show; with no match, whenNothing below
  // puts the full register back.
  if (!found.empty()) resetRegisterGrid(Grid1);
  ui::ShowFound(found, {.grid = Grid1,
                        .fillRow =
                            [&](int row, int n) {
                              store::MilkControlRecord r = file.read(n);
                              r.RecNo = static_cast<std::int16_t>(n);
                              fillRegisterRow(Grid1, row, r);
                            },
                        .lists = {{&List0Bis}, {&List0ter}},
                        .itemText = [](const ui::Found& f) { return std::to_string(f.n); },
                        .said = asked.criterion,
                        .whenNothing = [this] { RefreshMilkRegister(); },
                        .hidePanels = &FrameRecherche});
}

void Lait::CommandFermer_Click(int) { ui::HideSearchPanels(FrameRecherche); }

// ---- date boxes and calendar ------------------------------------------------------------------------

void Lait::MaskEdBoxDate_LostFocus(int index) { periodBoxLeft(MaskEdBoxDate, index, PeriodTitle); }

// The index tells the calendar which date box it was opened for. The two day handlers below pass
// the whole array and no index, so the frame must be opened through here first.
void Lait::CommandDate8_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Lait::MonthView_DateClick(const base::Date& day) {
  ui::CalendarFrameDayToTarget(Calendar, MaskEdBoxDate, day);
}

void Lait::MonthViewCommand_Click() { ui::CalendarFrameTodayToTarget(Calendar, MaskEdBoxDate); }

void Lait::CommandCalend_Click() { ui::CalendarFrameClose(Calendar); }

// ---- other windows ----------------------------------------------------------------------------------

void Lait::MenuAide_Click() { ui::HelpMenu(); }

FORMS_REGISTER(Lait);

}  // namespace milk
