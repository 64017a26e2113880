/*
 * Shows the herd as a grid, one row per animal, and opens the windows that act on the animal
 * chosen there. Each activation runs Recharge, which filters the records and lists the ones to
 * show, leaving the cell texts to be written when a row is first needed. A double-click stores the
 * animal in session::g_CurAnimalNo and the column in SearchColumn, and the pop-up menu's commands
 * work from those two. Deferred rows are still written from records_ after a load or sort has
 * returned, so it must go on holding the records those rows were listed from.
 */
#include "register/identification.h"

#include <array>
#include <exception>
#include <memory>

#include "session/herd.h"
#include "session/program.h"
#include "register/carrieres.h"
#include "register/ident_parametres.h"
#include "store/animal_records.h"
#include "base/convert.h"
#include "store/files.h"
#include "store/lot_records.h"
#include "store/records.h"
#include "ui/caption_clock.h"
#include "ui/date_box.h"
#include "ui/focus_colours.h"
#include "ui/grid_shading.h"
#include "ui/herd_filter.h"
#include "ui/input_boxes.h"
#include "ui/module_menu.h"
#include "ui/register_controls.h"
#include "ui/search_panels.h"
#include "ui/shared_window.h"
#include "ui/sorted_list_sort.h"

namespace herd {

namespace {

// The register's secondary windows that its opening items close first.
constexpr std::array<const char*, 7> kCommonUnloading{
    "Ident_Entrées",    "Ident_Sorties",         "Ident_Notification", "Ident_Entrées_Cons",
    "Ident_Généalogie", "Ident_Généalogie_Cons", "Ident_Sorties_Cons"};

// What the window closes when it is unloaded.
constexpr std::array<const char*, 7> kUnloadedWithRegister{
    "Ident_Entrées",         "Ident_Entrées_Cons", "Ident_Généalogie", "Ident_Sorties",
    "Ident_Généalogie_Cons", "Ident_Sorties_Cons", "Ident_Agenda"};

}  // namespace

// Creates the controls and connects their handlers without reading any animal; the grid gets its
// rows when the window is activated.
Identification::Identification()
    : forms::Form(FormName),
      Grid1(add<forms::FlexGrid>("Grid1")),
      Frame1(add<forms::Frame>("Frame1")),
      Check1(add<forms::CheckBox>("Check1")),
      CommandEns(add<forms::CommandButton>("CommandEns")),
      CommandDétails(add<forms::CommandButton>("CommandDétails")),
      Label0(add<forms::Label>("Label0")),
      List0(add<forms::ListBox>("List0")),
      List0Bis(add<forms::ListBox>("List0Bis")),
      List0ter(add<forms::ListBox>("List0ter")),
      List1(add<forms::ListBox>("List1")),
      List10(add<forms::ListBox>("List10")),
      Timer1(add<forms::Timer>("Timer1")),
      CommonDialog1(add<forms::CommonDialog>("CommonDialog1")),
      Grid1bis(add<forms::FlexGrid>("Grid1bis")),
      Search(*this, ui::RegisterSearchPanelLayout, ui::LotOrder::RecordOrder, ui::AnimalSearchPanel),
      MenuGen(addMenu("MenuGen", "MENU GENERAL")),
      MenuNotification(addMenu("MenuNotification", "Document de Notification")),
      MenuEntrée(addMenu("MenuEntrée", "Entrée (hors vêlage)")),
      MenuEtatTroupeau(addMenu("MenuEtatTroupeau", "Etat du Troupeau")),
      MenuAgenda(addMenu("MenuAgenda", "Agenda")),
      MenuAffichage(addMenu("MenuAffichage", "Affichage")),
      MenuImpression(addMenu("MenuImpression", "Impression")),
      MenuCalcul(addMenu("MenuCalcul", "Calculatrice")),
      MenuAide(addMenu("MenuAide", "Aide")),
      MenuFlot(addMenu("MenuFlot", "Menu Flottant")) {
  setCaption(Title);
  move(0, 0, 14520, 9780);

  // Filters.
  // "Ensemble" is selected as designed, before the buttons are wired to the shared filter.
  ui::BuildHerdFilterFrame(
      Frame1, Check1, Option1, {{120, 0, 4575, 495}, {120, 180, 855, 255}, {1080, 180, 1095, 255}, 1140},
      [this] { Check1_Click(); }, [this](int i) { Option1_Click(i); });

  CommandEns.setCaption("Ensemble du Troupeau");
  CommandEns.move(4920, 60, 2055, 375);
  CommandEns.onClick = [this] { CommandEns_Click(); };
  ui::BuildDetailsMarker(Label0, {14160, 0, 210, 330}, CommandDétails, {13200, 0, 855, 330},
                         [this] { CommandDétails_Click(); });

  Grid1.move(0, 600, 14400, 8400);
  Grid1.setCols(ui::AnimalListCols);
  // One row for the titles and one for data, the least the grid is given anywhere in this class.
  Grid1.setRows(2);
  Grid1.onDblClick = [this] { Grid1_DblClick(); };

  // These lists are never shown: List0 and List0Bis pair each displayed number with its record
  // number, and List1 is the working list of the sort.
  for (forms::ListBox* l : {&List0, &List0Bis, &List0ter, &List1, &List10}) l->setVisible(false);
  Grid1bis.setVisible(false);
  CommonDialog1.setVisible(false);

  // One tick a second, to keep the clock in the caption running.
  Timer1.interval = 1000;
  Timer1.onTimer = [this] { Timer1_Timer(); };

  Search.wire([this](int i) { CommandChercher_Click(i); }, [this](int i) { CommandFermer_Click(i); },
              [this](int i) { CommandDate8_Click(i); });
  Calendar = ui::BuildCalendarFrame(*this, 9240, 3960);
  // The calendar frame is shared with other windows, so its day, today and close controls are tied
  // to this window's handlers here.
  Calendar.view->onDateClick = [this](const base::Date& d) { MonthView_DateClick(d); };
  Calendar.today->onClick = [this] { MonthViewCommand_Click(); };
  Calendar.close->onClick = [this] { CommandCalend_Click(); };
  buildMenus();
}

void Identification::buildMenus() {
  // "MENU GENERAL": the module navigation every module window carries.
  ui::ModuleMenu(*this, MenuGen);

  MenuNotification.onClick = [this] { MenuNotification_Click(); };
  MenuEntrée.onClick = [this] { MenuEntrée_Click(); };
  MenuEtatTroupeau.onClick = [this] { MenuEtatTroupeau_Click(); };
  MenuAgenda.onClick = [this] { MenuAgenda_Click(); };
  MenuImpression.onClick = [this] { MenuImpression_Click(); };
  ui::CalculatorMenu(MenuCalcul);
  MenuAide.onClick = [this] { MenuAide_Click(); };
  MenuAffichage.onClick = [this] { MenuAffichage_Click(); };

  // The pop-up menu of the grid.
  MenuFlot.setVisible(false);
  // The pointers to the pop-up items are kept as members so that handlers can reach the items
  // later, as Grid1_DblClick does to enable or disable the two exit items.
  MenuFlotConsEntrée = &MenuFlot.add("MenuFlotConsEntrée", "Voir la Fiche d'Entrée");
  MenuFlotConsEntrée->onClick = [this] { MenuFlotConsEntrée_Click(); };
  MenuFlotConsCarrière = &MenuFlot.add("MenuFlotConsCarrière", "Voir le dossier de carrière");
  MenuFlotConsCarrière->onClick = [this] { MenuFlotConsCarrière_Click(); };
  MenuFlot.add("MenuSepar0", "-");
  MenuFlotEnrSortie = &MenuFlot.add("MenuFlotEnrSortie", "Enregistrer la sortie");
  MenuFlotEnrSortie->onClick = [this] { MenuFlotEnrSortie_Click(); };
  MenuFlotConsSortie = &MenuFlot.add("MenuFlotConsSortie", "Voir la Fiche de Sortie");
  // Starts disabled because no row has been chosen; each double-click on an animal sets it again.
  MenuFlotConsSortie->setEnabled(false);
  MenuFlotConsSortie->onClick = [this] { MenuFlotConsSortie_Click(); };
  MenuFlot.add("MenuSepar1", "-");
  MenuFlotEffacer = &MenuFlot.add("MenuFlotEffacer", "Effacer l'enregistrement");
  MenuFlotEffacer->onClick = [this] { MenuFlotEffacer_Click(); };
  MenuFlot.add("MenuSeparx", "-");
  // The four handlers are passed by position: ascending sort, descending sort, search, then the
  // whole list.
  MenuTitresSorts = ui::AddPopupSortItems(
      MenuFlot, "MenuTitres", "MenuSepar", 2,
      {[this] { MenuTitresTriPlus_Click(); }, [this] { MenuTitresTriMoins_Click(); },
       [this] { MenuTitresRecherche_Click(); }, [this] { MenuTitresEnsemble_Click(); }});
}

// ---- load, activation, unload -----------------------------------------------------------------

void Identification::Form_Load() {
  setCaption(caption() + session::g_CaptionSuffix);
  // No animal is current until a row is double-clicked.
  session::g_CurAnimalNo = 0;
  // The weekday number must be set first, because JourSemaine() on the next line reads it.
  WeekdayNumber = ui::WeekdayOf(session::g_RefDate);
  JourComplet = ui::FullDayName(JourSemaine());
  ui::HerdFilterLoad(Option1, &Check1);
}

// Reloading on each activation brings in what was saved in another window meanwhile, and lists the
// animals in record order again.
void Identification::Form_Activate() { Recharge(); }

void Identification::Form_Unload(int& cancel) {
  (void)cancel;
  // Clears the chosen animal before the dependent windows close, so that it does not outlive the
  // register.
  session::g_CurAnimalNo = 0;
  for (const char* name : kUnloadedWithRegister) ui::CloseIfOpen(name);
}

std::string Identification::JourSemaine() const { return ui::JourSemaine(WeekdayNumber); }

void Identification::Timer1_Timer() { ui::CaptionClock(*this, ClockTitle, JourComplet); }

// ---- the grid --------------------------------------------------------------------------------

void Identification::resetGrid() {
  // Brings the grid back to a title row and one empty row. The default widths also bring back
  // hidden columns, so applyHiddenColumns has to follow this call, not precede it.
  Grid1.clear();
  Grid1.setRows(2);
  ui::ApplyAnimalListDefaultWidths(Grid1);
  ui::WriteAnimalListTitles(Grid1);
}

void Identification::applyHiddenColumns() {
  // Red marks that at least one column is hidden. When none is, the marker keeps the colour it
  // had.
  if (ui::HideColumns(Grid1, ui::ReadIdentSettings())) Label0.setBackColor(ui::MarkerRed);
}

// Rebuilds the grid in two stages. It first goes through the records to pick the animals that pass
// the filters, then gives the grid that list, from which each row is filled when it is first
// needed.
void Identification::Recharge() {
  setMousePointer(11);
  resetGrid();
  applyHiddenColumns();

  const std::int32_t count = store::readCounter(store::AnimalsCounterFile);
  List0.clear();
  List0Bis.clear();
  List0ter.clear();

  // The pedigree and exit texts of a row are read when the row is first shown.
  ui::AnimalListRecords& records = records_;
  records.readWhenShown(count);
  std::vector<int> listed;
  listed.reserve(static_cast<std::size_t>(records.count()));
  for (int n = 1; n <= records.count(); ++n) {
    const ui::AnimalListSlots a = records.slots(n);
    // Three tests drop a record: a national number that is not a listed one, an animal that has
    // left while exited ones are not to be shown, and a herd type the filter does not let through.
    if (!a.listedNationalNo()) continue;
    if (a.hasLeft() && session::g_ShowExited == 0) continue;
    if (!ui::HerdFilterPasses(a.herdType())) continue;
    const std::string shown = a.shownNationalNo();
    List0.addItem(shown);
    // The record number travels as item data, because once records are skipped a list position no
    // longer equals it.
    List0.setItemData(List0.newIndex(), n);
    List0Bis.addItem(shown);
    List0Bis.setItemData(List0Bis.newIndex(), n);
    listed.push_back(n);
  }

  // Each row is written when it is first shown, read or sorted, from the records kept (a later
  // load clears the grid first, so the records a row is written from are those of its load).
  const int rows = static_cast<int>(listed.size());
  // One row more than the animals, for the titles, and never fewer than two: 5 animals give 6
  // rows, none gives 2 with the second left blank.
  Grid1.setRows(std::max(2, rows + 1));
  auto cells = std::make_shared<ui::AnimalListCells>(session::g_RefDate);
  // The handler outlives this call, so it takes its own copy of `listed` and shares ownership of
  // `cells`. Row 0 holds the titles, hence the shift by one: row 1 shows listed[0].
  Grid1.deferRows(1, rows, [this, cells, listed](int row) {
    cells->fillRow(Grid1, row, records_.slots(listed[static_cast<std::size_t>(row - 1)]));
  });
  ui::ShadeAlternateRows(Grid1, 2);
  Grid1.setRow(1);
  Grid1.setCol(1);
  // The list may be moved away only now, after the row handler has taken its copy. With no animal
  // there is nothing to keep.
  if (rows > 0) keptRows_.keep(Grid1, std::move(listed));
  setMousePointer(0);
}

// Unlike Recharge, this writes each row at once and ignores the exit and herd type filters, so it
// reads the records in full before the loop.
void Identification::MenuTitresEnsemble_Click() {
  // Every listed animal, present or exited, of both herd types; the filters stay as they are.
  resetGrid();
  applyHiddenColumns();
  const std::int32_t count = store::readCounter(store::AnimalsCounterFile);
  List0.clear();
  ui::AnimalListRecords& records = records_;
  // The grid has been cleared by now, so no row deferred by an earlier load is left to be written
  // from the records replaced here.
  records.read(count);
  int row = 0;
  for (int n = 1; n <= records.count(); ++n) {
    const auto& a = records.animal(n);
    if (!store::isListedNationalNo(a.NationalNo)) continue;
    List0.addItem(store::shownNationalNo(a));
    List0.setItemData(List0.newIndex(), n);
    ++row;
    // The grid starts with two rows and grows as needed: the first animal fits in row 1, the
    // second needs row 2 and raises the count to 3.
    if (row >= Grid1.rows()) Grid1.setRows(row + 1);
    ui::FillAnimalListRow(Grid1, row, a, records.genealogy(n), records.exit(n), session::g_RefDate);
  }
  ui::ShadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

void Identification::CommandEns_Click() { Recharge(); }

void Identification::Check1_Click() { ui::HerdFilterExited(Check1); }

void Identification::Option1_Click(int index) { ui::HerdFilterOption(index); }

void Identification::CommandDétails_Click() {
  // The first handler hides the columns set as hidden; the second restores the default widths,
  // which shows them again.
  ui::ToggleDetailsMarker(
      Label0, [this] { ui::HideColumns(Grid1, ui::ReadIdentSettings()); },
      [this] { ui::ApplyAnimalListDefaultWidths(Grid1); });
}

// Called when the settings window is confirmed. It restores the default widths before hiding,
// since otherwise a column that was hidden and is now wanted would stay hidden.
void Identification::applyColumnSettings(const std::array<int, ui::IdentSettingsCount + 1>& values) {
  ui::ApplyAnimalListDefaultWidths(Grid1);
  // The settings window shows "Etat" at the ordinary width until the next load hides it again.
  Grid1.setColWidth(ui::AnimalListState, 1300);
  // Green is set first and turned to red only if the new values hide a column, so the marker is
  // right in both cases.
  Label0.setBackColor(ui::MarkerGreen);
  if (ui::HideColumns(Grid1, values)) Label0.setBackColor(ui::MarkerRed);
}

void Identification::Grid1_DblClick() {
  // The column is stored before the test for an empty row, for the sort and search commands to use
  // later.
  SearchColumn = Grid1.col();
  const int row = Grid1.row();
  // The record number is read from the row's own cell, so the choice stays right after a sort. A
  // blank cell gives 0, and the method then ends without opening the menu.
  session::g_CurAnimalNo = base::valAs<int>(Grid1.textMatrix(row, ui::AnimalListAnimalNo));
  if (session::g_CurAnimalNo == 0) return;
  session::g_CurAnimalShownNo = Grid1.textMatrix(row, ui::AnimalListNationalNo);
  // The leading number of the exit date decides: a date starting with 12 gives 12, so the animal
  // has left; a blank cell gives 0. Exactly one of the two exit items is enabled, so an exit is
  // either recorded or consulted.
  const bool exited = base::val(Grid1.textMatrix(row, ui::AnimalListExitDate)) > 0;
  MenuFlotConsSortie->setEnabled(exited);
  MenuFlotEnrSortie->setEnabled(!exited);
  PopupMenu(MenuFlot);
}

// Describes the sort to the shared routine through handlers: records are loaded, a key is taken
// for each from the chosen column, and the rows are written again in key order. `prepare`, `key`
// and `writeTitles` capture by reference and so may run only during this call.
void Identification::sortGrid(bool descending) {
  ui::AnimalListRecords& records = records_;
  const int col = SearchColumn;
  auto cells = std::make_shared<ui::AnimalListCells>(session::g_RefDate);
  ui::SortRequest rq;
  rq.grid = &Grid1;
  rq.list = &List1;
  rq.descending = descending;
  rq.lastCol = ui::AnimalListLastCol;
  // The records are read up to the highest number in the grid: for rows 3, 17 and 8 that is
  // read(17).
  rq.prepare = [&](const std::vector<int>& recNos) {
    int highest = 0;
    for (int n : recNos) highest = std::max(highest, n);
    records.read(highest);
  };
  // The key is worked out from the record, not from the cell text, because a row not yet shown may
  // have no text.
  rq.key = [&](int n) { return cells->key(col, records.slots(n)); };
  rq.writeTitles = [&] { ui::WriteAnimalListTitles(Grid1); };
  // A later load clears the grid first, so the records a row is written from are those of its
  // sort.
  rq.fillRow = [this, cells](int row, int n) { cells->fillRow(Grid1, row, records_.slots(n)); };
  // Rows are filled after this method has returned, which is why fillRow holds `cells` by shared
  // ownership and reaches the records through `this`.
  rq.fillWhenShown = true;
  // The same keeper that Recharge gives its list of record numbers to.
  rq.kept = &keptRows_;
  ui::SortedListBoxSort(rq);
}

void Identification::MenuTitresTriPlus_Click() { sortGrid(false); }

void Identification::MenuTitresTriMoins_Click() { sortGrid(true); }

// ---- windows opened from the menus ------------------------------------------------------------

void Identification::openSecondary(const char* window) {
  for (const char* name : kCommonUnloading) ui::CloseIfOpen(name);
  try {
    forms::rt().form(window).Show();
  } catch (const std::exception&) {
  }
}

void Identification::MenuAffichage_Click() { openSecondary(Ident_Paramètres::FormName); }

// Setting the current animal to 0 keeps the one last double-clicked from being carried into a new
// entry.
void Identification::MenuEntrée_Click() {
  session::g_CurAnimalNo = 0;
  openSecondary("Ident_Entrées");
}

void Identification::MenuNotification_Click() { openSecondary("Ident_Notification"); }

void Identification::MenuFlotConsEntrée_Click() { openSecondary("Ident_Entrées_Cons"); }

// Relies on the current animal set by Grid1_DblClick, which also disables this item for an animal
// that has already left.
void Identification::MenuFlotEnrSortie_Click() { openSecondary("Ident_Sorties"); }

void Identification::MenuFlotConsSortie_Click() { openSecondary("Ident_Sorties_Cons"); }

void Identification::MenuFlotConsCarrière_Click() {
  // A dossier window already open shows the animal just chosen, not the one it was opened on.
  if (auto* open = dynamic_cast<Carrières*>(forms::rt().find(Carrières::FormName)))
    open->BuildCareerDossier();
  // When the window is already open, its dossier has been rebuilt before it is shown again.
  forms::rt().form(Carrières::FormName).Show();
}

// Opened directly, not through openSecondary, so the secondary windows already open stay open.
void Identification::MenuEtatTroupeau_Click() { forms::rt().form("PropExplAnim").Show(); }

// Opening the agenda leaves the other windows open too, but it is closed together with the
// register.
void Identification::MenuAgenda_Click() { forms::rt().form("Ident_Agenda").Show(); }

void Identification::MenuAide_Click() { ui::HelpMenu(); }

// ---- the search panels ---------------------------------------------------------------------------
// "Recherche" opens the panel of the double-clicked column. Its "Chercher" stays inert until the
// search criteria are built.

// "X" of a search panel: every panel is hidden.
void Identification::CommandFermer_Click(int) { ui::HideSearchPanels(FrameRecherche); }

// Uses the column of the last double-click, so the panel matches the cell from which the pop-up
// menu was opened.
void Identification::MenuTitresRecherche_Click() { Search.open(Grid1, SearchColumn); }

// The index names the date box that asked for the calendar; the day picked afterwards is written
// through MaskEdBoxDate.
void Identification::CommandDate8_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Identification::MonthView_DateClick(const base::Date& day) {
  ui::CalendarFrameDayToTarget(Calendar, MaskEdBoxDate, day);
}

void Identification::MonthViewCommand_Click() { ui::CalendarFrameTodayToTarget(Calendar, MaskEdBoxDate); }

// The register's "X" closes its calendar too, as every other window's does.
void Identification::CommandCalend_Click() { ui::CalendarFrameClose(Calendar); }

FORMS_REGISTER(Identification);

}  // namespace herd
