/*
 * Shows the farm's lots in a grid under two period boxes, and leads to the histories, registers,
 * lists and settings of the module. The constructor wires the controls and menus; Form_Load sets
 * the dates and the weekday, then has Recharge fill the grid, as the Consulter button does again
 * once the period is in order. A double-click on a row leaves its lot number in
 * session::g_CurLotRecNo and opens the pop-up menu. Column 0 has no width but holds that number,
 * so the code that looks for a lot depends on it.
 */
#include "movements/mouvements.h"

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

#include "base/convert.h"
#include "base/date_keys.h"
#include "movements/histories.h"
#include "movements/movement_rules.h"
#include "session/herd.h"
#include "session/movements.h"
#include "session/program.h"
#include "store/files.h"
#include "store/lot_records.h"
#include "store/records.h"
#include "ui/caption_clock.h"
#include "ui/date_box.h"
#include "ui/module_menu.h"
#include "ui/shared_window.h"
#include "ui/grid_shading.h"

namespace movements {

namespace {

void showWindow(const char* name) { forms::rt().form(name).Show(); }

// What the window closes when it is closed, in this order.
constexpr std::array<const char*, 12> kModuleWindows{
    "Mouvements_Lot",       "Mouvements_Lot0",           "Mouvements_Lots",
    "Mouvements_Lots_Cons", "Mouvements_Lots_Histo",     "Mouvements_Paramètres",
    "Mouvements_Troupeau",  "Mouvements_Troupeau_Histo", "Mvts_Categ",
    "Mvts_Lots_Histo",      "Mvts_Parc_Histo",           "Mvts_Bat_Histo"};

// Indexed by grid column; column 0 has no title because it is hidden.
constexpr std::array<const char*, 8> kTitles{"",   "N°Lot", "Nom Lot",    "Localisation 1", "Localisation 2",
                                             "Du", "Au",    "Observation"};

}  // namespace

// Null when no form is found under that name or when it is of another type, so callers must test
// the result.
Mouvements* openMouvements() { return dynamic_cast<Mouvements*>(forms::rt().find(Mouvements::FormName)); }

Mouvements::Mouvements()
    : forms::Form(FormName),
      Command0(add<forms::CommandButton>("Command0")),
      Grid1(add<forms::FlexGrid>("Grid1")),
      List0(add<forms::ListBox>("List0")),
      MouvementsTimer1(add<forms::Timer>("MouvementsTimer1")),
      MenuGen(addMenu("MenuGen", "MENU GENERAL")),
      MenuRegistres(addMenu("MenuRegistres", "Registres")),
      MenuAffichage(addMenu("MenuAffichage", "Affichage")),
      MenuAide(addMenu("MenuAide", "Aide")),
      MenuFlotLot(addMenu("MenuFlotLot", "PopMenuLot")) {
  setCaption(Title);
  move(0, 0, 11280, 6360);

  const char* labels[] = {" Du", " au"};
  for (int i = 0; i < 2; ++i) {
    auto& l = Label1.add(i);
    l.move(120 + 2400 * i, 180, 375, 255);
    l.setCaption(labels[i]);
    auto& box = MaskEdBoxDate.add(i);
    box.move(540 + 2400 * i, 120, 1215, 315);
    ui::SetupDateBox(box);
    // `i` is captured by value: the handlers run long after the loop has ended, and each must keep
    // the index of its own box.
    box.onGotFocus = [this, i] { MaskEdBoxDate_GotFocus(i); };
    box.onLostFocus = [this, i] { MaskEdBoxDate_LostFocus(i); };
    box.onKeyDown = [this, i](int& k, int s) { MaskEdBoxDate_KeyDown(i, k, s); };
    box.onKeyPress = [this, i](int& k) { MaskEdBoxDate_KeyPress(i, k); };
    auto& button = CommandDate.add(i);
    button.move(1800 + 2400 * i, 120, 375, 315);
    button.setCaption("...");
    button.onClick = [this, i] { CommandDate_Click(i); };
  }
  Command0.move(4920, 90, 1215, 375);
  Command0.setCaption("Consulter");
  Command0.onClick = [this] { Command0_Click(); };

  Grid1.move(120, 600, 11040, 5640);
  Grid1.setCols(8);
  Grid1.setRows(2);
  Grid1.fixedCols = 0;
  Grid1.setFixedCols(0);
  Grid1.onDblClick = [this] { Grid1_DblClick(); };

  // The hidden list serves to sort: Recharge adds the lots in file order and reads them back in
  // label order.
  List0.sorted = true;
  List0.setVisible(false);

  MouvementsTimer1.interval = 1000;
  MouvementsTimer1.onTimer = [this] { MouvementsTimer1_Timer(); };

  // One calendar serves both date boxes, at the grid's own position; its handlers learn which box
  // to fill from session::g_CalendarTarget.
  Calendar = ui::BuildCalendarFrame(*this, 120, 600);
  Calendar.view->onDateClick = [this](const base::Date& d) { MonthView_DateClick(d); };
  Calendar.today->onClick = [this] { MonthViewCommand_Click(); };
  Calendar.close->onClick = [this] { CommandCalend_Click(); };
  buildMenus();
}

void Mouvements::buildMenus() {
  ui::ModuleMenu(*this, MenuGen);

  // One line of the Registres menu: `item` points to the window's member that receives the created
  // entry, so the loop below both fills the members and connects the handlers.
  struct Register {
    forms::MenuItem** item;
    const char* name;
    const char* caption;
    void (Mouvements::*handler)();
  };
  const Register registers[] = {
      {&MenuRegistreCateg, "MenuRegistreCateg", "Effectifs par Lots et Catégories",
       &Mouvements::MenuRegistreCateg_Click},
      {&MenuRegistreLots, "MenuRegistreLots", "Mouvements des Lots", &Mouvements::MenuRegistreLots_Click},
      {&MenuRegistreParcelles, "MenuRegistreParcelles", "Occupation des Parcelles",
       &Mouvements::MenuRegistreParcelles_Click},
      {&MenuRegistreBatiments, "MenuRegistreBatiments", "Occupation des Bâtiments",
       &Mouvements::MenuRegistreBatiments_Click},
      {&MenuRegistreTroupeau, "MenuRegistreTroupeau", "Liste du Troupeau",
       &Mouvements::MenuRegistreTroupeau_Click},
  };
  for (const auto& r : registers) {
    *r.item = &MenuRegistres.add(r.name, r.caption);
    // Copied out of the table, which is local to this method: a lambda holding a reference to `r`
    // would outlive it.
    auto handler = r.handler;
    (*r.item)->onClick = [this, handler] { (this->*handler)(); };
  }
  MenuAffichage.onClick = [this] { MenuAffichage_Click(); };
  MenuAide.onClick = [this] { MenuAide_Click(); };

  // Kept off the menu bar; Grid1_DblClick opens it with PopupMenu.
  MenuFlotLot.setVisible(false);
  MenuFlotSuiviTroupeau = &MenuFlotLot.add("MenuFlotSuiviTroupeau", "Suivi des Mouvements du Troupeau");
  MenuFlotSuiviTroupeau->onClick = [this] { MenuFlotSuiviTroupeau_Click(); };
  MenuFlotSuiviLot = &MenuFlotLot.add("MenuFlotSuiviLot", "Suivi des Mouvements du Lot");
  MenuFlotSuiviLot->onClick = [this] { MenuFlotSuiviLot_Click(); };
  MenuFlotDeplacer = &MenuFlotLot.add("MenuFlotDeplacer", "Déplacement du Lot");
  MenuFlotDeplacer->onClick = [this] { MenuFlotDeplacer_Click(); };
  MenuFlotLot.add("MenuSepar1", "-");
  MenuFlotAnimLot = &MenuFlotLot.add("MenuFlotAnimLot", "Liste des Animaux du Lot");
  MenuFlotAnimLot->onClick = [this] { MenuFlotAnimLot_Click(); };
  MenuFlotLot.add("MenuSepar2", "-");
  MenuFlotNouveauLot = &MenuFlotLot.add("MenuFlotNouveauLot", "Nouveau Lot");
  MenuFlotNouveauLot->onClick = [this] { MenuFlotNouveauLot_Click(); };
}

// ---- load and unload ----------------------------------------------------------------------------

void Mouvements::Form_Load() {
  setCaption(caption() + session::g_CaptionSuffix);
  // Set before JourSemaine, which reads it; the full day name made from it is what the clock
  // writes in the caption at each tick.
  WeekdayNumber = ui::WeekdayOf(session::g_RefDate);
  std::string day;
  JourSemaine(day);
  JourComplet = ui::FullDayName(day);
  const auto ref = base::parseDate(session::g_RefDate);
  if (ref) Calendar.view->setValue(*ref);
  MaskEdBoxDate(1).setText(session::g_RefDate);
  // 364 days back makes a period of 365 days with both ends counted: 31 December of a common year
  // gives 1 January of the same year. A reference date that does not parse leaves this box and the
  // calendar as they were.
  if (ref) MaskEdBoxDate(0).setText(base::formatDate(base::addDays(*ref, -364)));
  Recharge();
}

void Mouvements::Form_Unload(int& cancel) {
  (void)cancel;
  for (const char* name : kModuleWindows) ui::CloseIfOpen(name);
}

// `out` keeps its former value when the weekday number has no name, so the caller must initialise
// it.
void Mouvements::JourSemaine(std::string& out) const {
  const std::string a = ui::JourSemaine(WeekdayNumber);
  if (!a.empty()) out = a;
}

void Mouvements::MouvementsTimer1_Timer() { ui::CaptionClock(*this, ClockTitle, JourComplet); }

// ---- the lot grid --------------------------------------------------------------------------------

void Mouvements::Recharge() {
  Grid1.clear();
  for (int c = 0; c < 8; ++c) {
    Grid1.setCellAlign(0, c, forms::Align::Center);
    Grid1.setColWidth(c, 2000);
  }
  // Hidden, not unused: Grid1_DblClick and rowOfLot read the lot number from this column.
  Grid1.setColWidth(0, 0);
  Grid1.setColWidth(1, 500);
  Grid1.setColWidth(5, 1000);
  Grid1.setColWidth(6, 1000);
  for (int c = 0; c < 8; ++c) Grid1.setTextMatrix(0, c, kTitles[static_cast<std::size_t>(c)]);

  store::RecordFile<store::LotRecord> file(store::LotsFile);
  const std::int32_t count = store::countedRecords(store::LastLotNoFile, file.slots());
  List0.clear();
  Grid1.setRows(2);
  const std::vector<store::LotRecord> lots = file.readAll(count);
  for (const auto& lot : lots) {
    // A deleted lot, and a slot no lot was ever written to, are not listed.
    if (store::isDeleted(lot.Name) || lot.LotNo < 1) continue;
    List0.addItem(store::LotLabel(lot.LotNo, lot.Name));
    // In a sorted list the new item can land anywhere; newIndex() tells where, so the number stays
    // with its own label.
    List0.setItemData(List0.newIndex(), lot.LotNo);
  }
  const int n = List0.listCount();
  // One row for the titles and at least one under them: 12 lots give 13 rows, no lot gives 2 with
  // the second left blank.
  Grid1.setRows(std::max(2, n + 1));
  int row = 0;
  // From the end of the sorted list, so the last label comes on row 1.
  for (int i = n - 1; i >= 0; --i) {
    const std::int32_t lotNo = List0.itemData(i);
    ++row;
    // Lot n is taken from record n, the element n - 1 of what was read: lot 3 is lots[2]. Numbers
    // under 1 were left out above, so the index cannot be negative; a number beyond the count is
    // read from the file instead.
    const store::LotRecord lot =
        lotNo <= count ? lots[static_cast<std::size_t>(lotNo - 1)] : file.read(lotNo);
    writeLotRow(Grid1, row, std::to_string(lot.LotNo), lot);
  }
  ui::ShadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

// Gives 0, the title row, when the lot is not listed. Numbers under 1 are refused at once, so that
// a row without a lot is not taken for a match.
int Mouvements::rowOfLot(int lotNo) const {
  if (lotNo < 1) return 0;
  for (int r = 1; r < Grid1.rows(); ++r)
    if (base::valAs<int>(Grid1.textMatrix(r, 0)) == lotNo) return r;
  return 0;
}

void Mouvements::Grid1_DblClick() {
  const int row = Grid1.rowSel();
  Grid1.setRow(row);
  // text() reads the current cell, so the row and the hidden number column are made current first.
  Grid1.setCol(0);
  session::g_CurLotRecNo = base::valAs<std::int16_t>(Grid1.text());
  // The move works on a lot: a row without one offers the other items only.
  MenuFlotDeplacer->setEnabled(session::g_CurLotRecNo >= 1);
  PopupMenu(MenuFlotLot);
}

// ---- the period ------------------------------------------------------------------------------

bool Mouvements::periodInOrder() {
  // Both keys are refreshed at each call, even when the answer is no. A period of a single day is
  // in order, the two keys being equal.
  StartKey = DateKey(MaskEdBoxDate(0).text());
  EndKey = DateKey(MaskEdBoxDate(1).text());
  return StartKey <= EndKey;
}

void Mouvements::Command0_Click() {
  if (base::val(MaskEdBoxDate(1).text()) == 0) {
    forms::Beep();
    return;
  }
  if (periodInOrder()) {
    Recharge();
    return;
  }
  forms::MsgBox("Dates non concordantes", forms::mb::Critical, "Mouvements - Dates Début et Fin");
  // The start date is the one given up here, while leaving a box with a wrong period resets the
  // box just left.
  ui::DateBoxReset(MaskEdBoxDate(0));
}

void Mouvements::MaskEdBoxDate_GotFocus(int index) { ui::DateBoxFocusIn(MaskEdBoxDate(index)); }

void Mouvements::MaskEdBoxDate_LostFocus(int index) {
  forms::MaskEdBox& box = MaskEdBoxDate(index);
  // Noted before DateBoxValidate, which is handed the box and may change its text. A box left
  // empty is not checked against the other one.
  const bool empty = box.text() == ui::EmptyDate;
  ui::DateBoxValidate(box);
  if (empty) return;
  if (periodInOrder()) return;
  forms::MsgBox("Dates non concordantes", forms::mb::Critical, "Mouvements - Dates Début et Fin");
  ui::DateBoxReset(box);
}

void Mouvements::MaskEdBoxDate_KeyDown(int index, int& keyCode, int shift) {
  ui::DateBoxEnterToTab(MaskEdBoxDate(index), keyCode, shift);
}

void Mouvements::MaskEdBoxDate_KeyPress(int index, int& keyAscii) {
  ui::DateBoxBackspaceReset(MaskEdBoxDate(index), keyAscii);
}

void Mouvements::CommandDate_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Mouvements::CommandCalend_Click() { ui::CalendarFrameClose(Calendar); }

void Mouvements::MonthView_DateClick(const base::Date& day) {
  const int target = session::g_CalendarTarget;
  // The target is shared by the whole session, so it is checked against this window's own boxes, 0
  // and 1, before use.
  if (MaskEdBoxDate.exists(target)) ui::CalendarFrameDay(Calendar, MaskEdBoxDate(target), day);
}

void Mouvements::MonthViewCommand_Click() {
  const int target = session::g_CalendarTarget;
  if (MaskEdBoxDate.exists(target)) ui::CalendarFrameToday(Calendar, MaskEdBoxDate(target));
}

// ---- menus --------------------------------------------------------------------------------------

void Mouvements::MenuFlotSuiviTroupeau_Click() {
  auto& history = forms::rt().form<Mouvements_Troupeau_Histo>();
  history.Show();
  // The herd history does not filter by lot, so the text passed is not looked at.
  history.Fill("");
}

void Mouvements::MenuFlotSuiviLot_Click() {
  auto& history = forms::rt().form<Mouvements_Lots_Histo>();
  history.Show();
  Grid1.setRow(Grid1.rowSel());
  Grid1.setCol(1);
  // Fill compares this text with lot numbers on four digits, so column 1 must show them in that
  // form.
  history.Fill(Grid1.text());
}

void Mouvements::MenuFlotDeplacer_Click() { showWindow("Mouvements_Lots"); }

void Mouvements::MenuFlotAnimLot_Click() {
  // Two list windows can be open at once: the first call opens Mouvements_Lot0, a second one
  // Mouvements_Lot while the first stays open, and a third is refused. Whichever is closed is used
  // again, Mouvements_Lot0 first.
  if (session::g_Lot0ListOpen == 1 && session::g_LotListOpen == 1) {
    forms::MsgBox("Veuillez fermer une des listes avant d'appeler une nouvelle recherche",
                  forms::mb::Critical);
    return;
  }
  if (session::g_Lot0ListOpen == 0)
    showWindow("Mouvements_Lot0");
  else if (session::g_LotListOpen == 0)
    showWindow("Mouvements_Lot");
}

void Mouvements::MenuFlotNouveauLot_Click() { showWindow("PropAnimLots"); }

void Mouvements::MenuRegistreCateg_Click() { showWindow("Mvts_Categ"); }

void Mouvements::MenuRegistreLots_Click() { showWindow("Mvts_Lots_Histo"); }

void Mouvements::MenuRegistreParcelles_Click() { showWindow("Mvts_Parc_Histo"); }

void Mouvements::MenuRegistreBatiments_Click() { showWindow("Mvts_Bat_Histo"); }

void Mouvements::MenuRegistreTroupeau_Click() { showWindow("Mouvements_Troupeau"); }

void Mouvements::MenuAffichage_Click() {
  // The entry record is closed first, so that it does not stay open beside the settings window.
  ui::CloseIfOpen("Ident_Entrées_Cons");
  showWindow("Mouvements_Paramètres");
}

void Mouvements::MenuAide_Click() { ui::HelpMenu(); }

FORMS_REGISTER(Mouvements);

}  // namespace movements
