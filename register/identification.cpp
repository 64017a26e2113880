#include "register/identification.h"

#include <array>
#include <exception>

#include "session/herd.h"
#include "session/program.h"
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
#include "ui/search_panels.h"
#include "ui/shared_window.h"
#include "ui/sorted_list_sort.h"

namespace herd {

namespace {

// The register's secondary windows that its opening items close first.
constexpr std::array<const char*, 7> kCommonUnloading{
    "Ident_Entrées",      "Ident_Sorties",         "Ident_Notification", "Ident_Entrées_Cons",
    "Ident_Généalogie", "Ident_Généalogie_Cons", "Ident_Sorties_Cons"};

// What the window closes when it is unloaded.
constexpr std::array<const char*, 7> kUnloadedWithRegister{
    "Ident_Entrées",         "Ident_Entrées_Cons", "Ident_Généalogie", "Ident_Sorties",
    "Ident_Généalogie_Cons", "Ident_Sorties_Cons", "Ident_Agenda"};

bool registered(const char* name) { return forms::rt().isRegistered(name); }

}  // namespace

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
      ListeRecherches(add<forms::ListBox>("ListeRecherches")),
      Grid10(add<forms::FlexGrid>("Grid10")),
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
  Frame1.move(120, 0, 4575, 495);
  Check1.setContainer(&Frame1);
  Check1.setCaption("Sortis");
  Check1.move(120, 180, 855, 255);
  Check1.onClick = [this] { Check1_Click(); };
  const char* herds[] = {"Ensemble", "Laitier", "Allaitant"};
  for (int i = 0; i < 3; ++i) {
    auto& o = Option1.add(i);
    o.setContainer(&Frame1);
    o.setCaption(herds[i]);
    o.move(1080 + 1140 * i, 180, 1095, 255);
  }
  // "Ensemble" is selected as designed, before the buttons are wired to the shared filter.
  Option1(0).setValue(true);
  for (int i = 0; i < 3; ++i) Option1(i).onClick = [this, i] { Option1_Click(i); };

  CommandEns.setCaption("Ensemble du Troupeau");
  CommandEns.move(4920, 60, 2055, 375);
  CommandEns.onClick = [this] { CommandEns_Click(); };
  CommandDétails.setCaption("Détails");
  CommandDétails.move(13200, 0, 855, 330);
  CommandDétails.onClick = [this] { CommandDétails_Click(); };
  Label0.move(14160, 0, 210, 330);
  Label0.setBackColor(MarkerGreen);

  Grid1.move(0, 600, 14400, 8400);
  Grid1.setCols(AnimalListCols);
  Grid1.setRows(2);
  Grid1.onDblClick = [this] { Grid1_DblClick(); };

  for (forms::ListBox* l : {&List0, &List0Bis, &List0ter, &List1, &List10}) l->setVisible(false);
  Grid1bis.setVisible(false);
  CommonDialog1.setVisible(false);

  Timer1.interval = 1000;
  Timer1.onTimer = [this] { Timer1_Timer(); };

  buildSearchPanels();
  Calendar = ui::buildCalendarFrame(*this, 9240, 3960);
  Calendar.view->onDateClick = [this](const base::Date& d) { MonthView_DateClick(d); };
  Calendar.today->onClick = [this] { MonthViewCommand_Click(); };
  Calendar.close->onClick = [this] { CommandCalend_Click(); };
  buildMenus();
}

void Identification::buildSearchPanels() {
  struct Place {
    int left, top, width, height;
  };
  constexpr Place places[] = {{1320, 960, 3855, 975},  {2160, 1200, 3855, 975},
                              {3000, 1440, 4815, 975}, {3720, 1800, 1935, 3135},
                              {5760, 2280, 2895, 4215}, {6600, 1320, 3735, 1455},
                              {7080, 2640, 3735, 1455}, {5760, 3960, 4575, 1455},
                              {9480, 1560, 3975, 2055}, {960, 4560, 11295, 3975}};
  for (int p = 1; p <= 10; ++p) {
    const Place& pl = places[p - 1];
    ui::AddSearchPanel(FrameRecherche, p, pl.left, pl.top, pl.width, pl.height);
  }
  auto in = [this](forms::Control& c, int panel, int left, int top, int width, int height) {
    ui::PlaceInPanel(c, FrameRecherche(panel), left, top, width, height);
  };
  FrameRecherche(2).setCaption("N° de Travail");
  FrameRecherche(4).setCaption("Sexe");
  FrameRecherche(6).setCaption("Destination");
  FrameRecherche(7).setCaption("Troupeau");
  FrameRecherche(9).setCaption("Age");
  FrameRecherche(10).setCaption("Lots d'animaux et Situations");

  // Panel 1: country code and number.
  auto& code = Text.add(1);
  in(code, 1, 120, 360, 495, 315);
  code.maxLength = 2;
  code.setText("FR");
  auto& number = TextNb.add(1);
  in(number, 1, 720, 360, 1815, 315);
  number.maxLength = 10;
  // Panel 2: work number.
  auto& work = TextNb.add(2);
  in(work, 2, 120, 360, 1215, 315);
  work.maxLength = 4;
  // Panel 3: a name.
  auto& name = Text.add(3);
  in(name, 3, 120, 360, 3375, 315);
  // Panel 4: sex.
  for (int i = 0; i < 8; ++i) {
    auto& o = Option4.add(i);
    in(o, 4, 240, 300 + 330 * i, 1095, 255);
    o.setCaption(store::SexCodes[static_cast<std::size_t>(i)]);
  }
  Option4(0).setValue(true);
  // Panel 5: pick list.
  in(ListeRecherches, 5, 120, 300, 2655, 3420);
  ListeRecherches.multiSelect = true;
  // Panels 6 and 7: destination and herd type.
  const char* destinations[] = {"Reproduction", "Engraissement"};
  const char* herdTypes[] = {"Laitier", "Allaitant"};
  for (int i = 0; i < 2; ++i) {
    auto& d = Option6.add(i);
    in(d, 6, 240, 360 + 420 * i, 1695, 255);
    d.setCaption(destinations[i]);
    auto& h = Option7.add(i);
    in(h, 7, 240, 360 + 420 * i, 1695, 255);
    h.setCaption(herdTypes[i]);
  }
  Option6(0).setValue(true);
  Option7(0).setValue(true);
  // Panel 8: period, each box followed by its calendar button.
  const char* periodLabels[] = {" Du", " au"};
  for (int i = 0; i < 2; ++i) {
    auto& l = LabelRecherche.add(i);
    in(l, 8, 120 + 2160 * i, 420, 375, 255);
    l.setCaption(periodLabels[i]);
    auto& box = MaskEdBoxDate.add(i);
    in(box, 8, 480 + 2160 * i, 360, 1215, 315);
    ui::setupDateBox(box);
    box.onLostFocus = [this, i] { MaskEdBoxDate_LostFocus(i); };
    box.onKeyDown = [this, i](int& k, int s) { MaskEdBoxDate_KeyDown(i, k, s); };
    box.onKeyPress = [this, i](int& k) { MaskEdBoxDate_KeyPress(i, k); };
    auto& button = CommandDate8.add(i);
    in(button, 8, 1740 + 2160 * i, 360, 315, 315);
    button.setCaption("...");
    button.onClick = [this, i] { CommandDate8_Click(i); };
  }
  // Panel 9: age bounds and unit.
  const char* ageLabels[] = {" De", " à"};
  for (int i = 0; i < 2; ++i) {
    auto& l = LabelRecherche.add(2 + i);
    in(l, 9, 120 + 1320 * i, 420, 375, 255);
    l.setCaption(ageLabels[i]);
    auto& box = TextNb.add(9 + i);
    in(box, 9, 480 + 1320 * i, 360, 735, 315);
    box.maxLength = 4;
  }
  const char* units[] = {"Années", "Mois", "Jours"};
  for (int i = 0; i < 3; ++i) {
    auto& o = Option9.add(i);
    in(o, 9, 240 + 1200 * i, 960, 1095, 255);
    o.setCaption(units[i]);
  }
  Option9(2).setValue(true);
  // Panel 10: the lots.
  in(Grid10, 10, 120, 300, 11055, 3120);
  Grid10.setCols(8);

  // Each panel's "Chercher" and "X" (X's index: the panel's number, 0 for panel 9, 9 for 10).
  for (int p = 1; p <= 10; ++p) {
    const int x = p <= 8 ? p : p == 9 ? 0 : 9;
    ui::AddSearchButtons(FrameRecherche, CommandChercher, CommandFermer, p, x,
                         [this, p] { CommandChercher_Click(p); },
                         [this, x] { CommandFermer_Click(x); });
  }

  // Focus colours, Enter to the next field and the key filters of the boxes.
  for (int i : Text.indexes()) {
    auto& t = Text(i);
    t.onGotFocus = [this, i] { Text_GotFocus(i); };
    t.onLostFocus = [this, i] { Text_LostFocus(i); };
    t.onKeyPress = [this, i](int& k) { Text_KeyPress(i, k); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  }
  for (int i : TextNb.indexes()) {
    auto& t = TextNb(i);
    t.onGotFocus = [this, i] { TextNb_GotFocus(i); };
    t.onLostFocus = [this, i] { TextNb_LostFocus(i); };
    t.onKeyPress = [this, i](int& k) { TextNb_KeyPress(i, k); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  }
}

void Identification::buildMenus() {
  // "MENU GENERAL": the module navigation every module window carries.
  ui::ModuleMenu(*this, MenuGen);

  MenuNotification.setEnabled(registered("Ident_Notification"));
  MenuNotification.onClick = [this] { MenuNotification_Click(); };
  MenuEntrée.setEnabled(registered("Ident_Entrées"));
  MenuEntrée.onClick = [this] { MenuEntrée_Click(); };
  MenuEtatTroupeau.setEnabled(registered("PropExplAnim"));
  MenuEtatTroupeau.onClick = [this] { MenuEtatTroupeau_Click(); };
  MenuAgenda.setEnabled(registered("Ident_Agenda"));
  MenuAgenda.onClick = [this] { MenuAgenda_Click(); };
  MenuImpression.onClick = [this] { MenuImpression_Click(); };
  ui::CalculatorMenu(MenuCalcul);
  MenuAide.onClick = [this] { MenuAide_Click(); };
  MenuAffichage.setEnabled(registered("Ident_Paramètres"));
  MenuAffichage.onClick = [this] { MenuAffichage_Click(); };

  // The pop-up menu of the grid.
  MenuFlot.setVisible(false);
  MenuFlotConsEntrée = &MenuFlot.add("MenuFlotConsEntrée", "Voir la Fiche d'Entrée");
  MenuFlotConsEntrée->setEnabled(registered("Ident_Entrées_Cons"));
  MenuFlotConsEntrée->onClick = [this] { MenuFlotConsEntrée_Click(); };
  MenuFlotConsCarrière = &MenuFlot.add("MenuFlotConsCarrière", "Voir le dossier de carrière");
  MenuFlotConsCarrière->setEnabled(registered("Carrières"));
  MenuFlotConsCarrière->onClick = [this] { MenuFlotConsCarrière_Click(); };
  MenuFlot.add("MenuSepar0", "-");
  MenuFlotEnrSortie = &MenuFlot.add("MenuFlotEnrSortie", "Enregistrer la sortie");
  MenuFlotEnrSortie->setEnabled(registered("Ident_Sorties"));
  MenuFlotEnrSortie->onClick = [this] { MenuFlotEnrSortie_Click(); };
  MenuFlotConsSortie = &MenuFlot.add("MenuFlotConsSortie", "Voir la Fiche de Sortie");
  MenuFlotConsSortie->setEnabled(false);
  MenuFlotConsSortie->onClick = [this] { MenuFlotConsSortie_Click(); };
  MenuFlot.add("MenuSepar1", "-");
  MenuFlotEffacer = &MenuFlot.add("MenuFlotEffacer", "Effacer l'enregistrement");
  MenuFlotEffacer->onClick = [this] { MenuFlotEffacer_Click(); };
  MenuFlot.add("MenuSeparx", "-");
  MenuTitresTriPlus = &MenuFlot.add("MenuTitresTriPlus", "Tri croissant");
  MenuTitresTriPlus->onClick = [this] { MenuTitresTriPlus_Click(); };
  MenuTitresTriMoins = &MenuFlot.add("MenuTitresTriMoins", "Tri décroissant");
  MenuTitresTriMoins->onClick = [this] { MenuTitresTriMoins_Click(); };
  MenuFlot.add("MenuSepar2", "-");
  MenuTitresRecherche = &MenuFlot.add("MenuTitresRecherche", "Recherche");
  MenuTitresRecherche->onClick = [this] { MenuTitresRecherche_Click(); };
  MenuFlot.add("MenuSepar3", "-");
  MenuTitresEnsemble = &MenuFlot.add("MenuTitresEnsemble", "Ensemble du Troupeau");
  MenuTitresEnsemble->onClick = [this] { MenuTitresEnsemble_Click(); };
}

// ---- load, activation, unload -----------------------------------------------------------------

void Identification::Form_Load() {
  setCaption(caption() + session::g_CaptionSuffix);
  session::g_CurAnimalNo = 0;
  WeekdayNumber = ui::weekdayOf(session::g_RefDate);
  JourComplet = ui::fullDayName(JourSemaine());
  ui::HerdFilterLoad(Option1, &Check1);
}

void Identification::Form_Activate() { Recharge(); }

void Identification::Form_Unload(int& cancel) {
  (void)cancel;
  session::g_CurAnimalNo = 0;
  for (const char* name : kUnloadedWithRegister) ui::CloseIfOpen(name);
}

std::string Identification::JourSemaine() const { return ui::JourSemaine(WeekdayNumber); }

void Identification::Timer1_Timer() { ui::CaptionClock(*this, ClockTitle, JourComplet); }

// ---- the grid --------------------------------------------------------------------------------

void Identification::resetGrid() {
  Grid1.clear();
  Grid1.setRows(2);
  applyAnimalListDefaultWidths(Grid1);
  writeAnimalListTitles(Grid1);
}

void Identification::applyHiddenColumns() {
  if (hideColumns(Grid1, readIdentSettings())) Label0.setBackColor(MarkerRed);
}

void Identification::Recharge() {
  setMousePointer(11);
  resetGrid();
  applyHiddenColumns();

  const std::int32_t count = store::readCounter(store::AnimalsCounterFile);
  List0.clear();
  List0Bis.clear();
  List0ter.clear();

  AnimalListRecords& records = records_;
  records.read(count);
  std::vector<int> listed;
  listed.reserve(static_cast<std::size_t>(records.count()));
  for (int n = 1; n <= records.count(); ++n) {
    const AnimalListSlots a = records.slots(n);
    if (!a.listedNationalNo()) continue;
    if (a.hasLeft() && session::g_ShowExited == 0) continue;
    if (!ui::herdFilterPasses(a.herdType())) continue;
    const std::string shown = a.shownNationalNo();
    List0.addItem(shown);
    List0.setItemData(List0.newIndex(), n);
    List0Bis.addItem(shown);
    List0Bis.setItemData(List0Bis.newIndex(), n);
    listed.push_back(n);
  }

  Grid1.setRows(std::max<int>(2, static_cast<int>(listed.size()) + 1));
  AnimalListCells cells(session::g_RefDate);
  int row = 0;
  for (int n : listed) {
    ++row;
    cells.fillRow(Grid1, row, records.slots(n));
    if (row % 2 == 0) ui::GridRowShading(Grid1, row);
  }
  Grid1.setRow(1);
  Grid1.setCol(1);
  setMousePointer(0);
}

void Identification::MenuTitresEnsemble_Click() {
  // Every listed animal, present or exited, of both herd types; the filters stay as they are.
  resetGrid();
  applyHiddenColumns();
  const std::int32_t count = store::readCounter(store::AnimalsCounterFile);
  List0.clear();
  AnimalListRecords& records = records_;
  records.read(count);
  int row = 0;
  for (int n = 1; n <= records.count(); ++n) {
    const auto& a = records.animal(n);
    if (!store::isListedNationalNo(a.NationalNo)) continue;
    List0.addItem(store::shownNationalNo(a));
    List0.setItemData(List0.newIndex(), n);
    ++row;
    if (row >= Grid1.rows()) Grid1.setRows(row + 1);
    fillAnimalListRow(Grid1, row, a, records.genealogy(n), records.exit(n), session::g_RefDate);
  }
  ui::shadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

void Identification::CommandEns_Click() { Recharge(); }

void Identification::Check1_Click() { ui::HerdFilterExited(Check1); }

void Identification::Option1_Click(int index) { ui::HerdFilterOption(index); }

void Identification::CommandDétails_Click() {
  if (Label0.backColor() == MarkerGreen) {
    Label0.setBackColor(MarkerRed);
    hideColumns(Grid1, readIdentSettings());
  } else {
    Label0.setBackColor(MarkerGreen);
    applyAnimalListDefaultWidths(Grid1);
  }
}

void Identification::applyColumnSettings(const std::array<int, IdentSettingsCount + 1>& values) {
  applyAnimalListDefaultWidths(Grid1);
  // The settings window shows "Etat" at the ordinary width until the next load hides it again.
  Grid1.setColWidth(15, 1300);
  Label0.setBackColor(MarkerGreen);
  if (hideColumns(Grid1, values)) Label0.setBackColor(MarkerRed);
}

void Identification::Grid1_DblClick() {
  SearchColumn = Grid1.col();
  const int row = Grid1.row();
  session::g_CurAnimalNo = base::valAs<int>(Grid1.textMatrix(row, 0));
  if (session::g_CurAnimalNo == 0) return;
  session::g_CurAnimalShownNo = Grid1.textMatrix(row, 1);
  const bool exited = base::val(Grid1.textMatrix(row, 29)) > 0;
  MenuFlotConsSortie->setEnabled(exited && registered("Ident_Sorties_Cons"));
  MenuFlotEnrSortie->setEnabled(!exited && registered("Ident_Sorties"));
  PopupMenu(MenuFlot);
}

void Identification::sortGrid(bool descending) {
  AnimalListRecords& records = records_;
  const int col = SearchColumn;
  AnimalListCells cells(session::g_RefDate);
  ui::SortRequest rq;
  rq.grid = &Grid1;
  rq.list = &List1;
  rq.descending = descending;
  rq.lastCol = AnimalListLastCol;
  rq.prepare = [&](const std::vector<int>& recNos) {
    int highest = 0;
    for (int n : recNos) highest = std::max(highest, n);
    records.read(highest);
  };
  rq.key = [&](int n) { return cells.key(col, records.slots(n)); };
  rq.writeTitles = [&] { writeAnimalListTitles(Grid1); };
  rq.fillRow = [&](int row, int n) { cells.fillRow(Grid1, row, records.slots(n)); };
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

void Identification::MenuEntrée_Click() {
  session::g_CurAnimalNo = 0;
  openSecondary("Ident_Entrées");
}

void Identification::MenuNotification_Click() { openSecondary("Ident_Notification"); }

void Identification::MenuFlotConsEntrée_Click() { openSecondary("Ident_Entrées_Cons"); }

void Identification::MenuFlotEnrSortie_Click() { openSecondary("Ident_Sorties"); }

void Identification::MenuFlotConsSortie_Click() { openSecondary("Ident_Sorties_Cons"); }

void Identification::MenuFlotConsCarrière_Click() { forms::rt().form("Carrières").Show(); }

void Identification::MenuEtatTroupeau_Click() { forms::rt().form("PropExplAnim").Show(); }

void Identification::MenuAgenda_Click() { forms::rt().form("Ident_Agenda").Show(); }

void Identification::MenuAide_Click() { ui::HelpMenu(); }

// ---- the search panels ---------------------------------------------------------------------------
// "Recherche" opens the panel of the double-clicked column. Its "Chercher" stays inert until the
// search criteria are built.

// "X" of a search panel: every panel is hidden.
void Identification::CommandFermer_Click(int) { ui::HideSearchPanels(FrameRecherche); }

void Identification::MenuTitresRecherche_Click() {
  ListeRecherches.clear();
  Grid1.setRow(0);
  Grid1.setCol(SearchColumn);
  const std::string title = Grid1.textMatrix(0, SearchColumn);
  auto open = [&](int panel, bool withTitle) -> forms::Frame& {
    auto& f = FrameRecherche(panel);
    if (withTitle) f.setCaption(title);
    f.setVisible(true);
    return f;
  };
  switch (SearchColumn) {
    case 1: case 7: case 10:
      open(1, true);
      Text(1).SetFocus();
      break;
    case 2:
      open(2, false).setCaption("N° de Travail");
      TextNb(2).SetFocus();
      break;
    case 3: case 8: case 11:
      open(3, true);
      Text(3).SetFocus();
      break;
    case 4: open(4, false); break;
    case 5: case 9: case 12:
      open(5, true);
      ui::FillSearchPickList(ListeRecherches, "Propos/Animaux/Races.fic");
      break;
    case 6:
      open(5, true);
      ui::FillSearchPickList(ListeRecherches, "Propos/Animaux/Catégories.fic");
      break;
    case 19:
      open(5, true);
      ui::FillSearchPickList(ListeRecherches, "Propos/Animaux/Entrées.fic");
      break;
    case 28:
      open(5, true);
      ui::FillSearchPickList(ListeRecherches, "Propos/Animaux/Sorties.fic");
      break;
    case 21:
      open(5, true);
      fillPickListFromBook(store::AnimalSuppliersBook);
      break;
    case 30:
      open(5, true);
      fillPickListFromBook(store::AnimalBuyersBook);
      break;
    case 13: open(6, false); break;
    case 14: open(7, false); break;
    case 16: case 17: case 18:
      open(10, false);
      ui::FillLotGrid(Grid10);
      break;
    case 20: case 23: case 24: case 29: case 31: case 32:
      open(8, true);
      MaskEdBoxDate(1).setText(session::g_RefDate);
      MaskEdBoxDate(0).SetFocus();
      break;
    case 27:
      open(9, false);
      TextNb(9).SetFocus();
      break;
    default: break;  // no panel for this column
  }
}

void Identification::fillPickListFromBook(const store::AddressBookFiles& book) {
  for (const auto& card : store::listAddressCards(book)) ListeRecherches.addItem(base::trim(card.Title));
}

// ---- the search boxes ---------------------------------------------------------------------------

void Identification::Text_GotFocus(int index) { ui::FocusColoursIn(Text(index)); }

void Identification::Text_LostFocus(int index) {
  if (index == 1)
    ui::CountryCodeCheck(Text(1));
  else
    ui::FocusColoursOut(Text(index));
}

void Identification::Text_KeyPress(int index, int& keyAscii) {
  ui::LetterCodeBox(keyAscii, index == 1);
}

void Identification::TextNb_GotFocus(int index) { ui::FocusColoursIn(TextNb(index)); }

void Identification::TextNb_LostFocus(int index) { ui::FocusColoursOut(TextNb(index)); }

void Identification::TextNb_KeyPress(int index, int& keyAscii) {
  ui::DigitBox(TextNb(index), keyAscii);
}

void Identification::MaskEdBoxDate_LostFocus(int index) {
  ui::DateBoxValidate(MaskEdBoxDate(index));
}

void Identification::MaskEdBoxDate_KeyDown(int index, int& keyCode, int shift) {
  ui::DateBoxEnterToTab(MaskEdBoxDate(index), keyCode, shift);
}

void Identification::MaskEdBoxDate_KeyPress(int index, int& keyAscii) {
  ui::DateBoxBackspaceReset(MaskEdBoxDate(index), keyAscii);
}

void Identification::CommandDate8_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Identification::MonthView_DateClick(const base::Date& day) {
  if (MaskEdBoxDate.exists(session::g_CalendarTarget))
    ui::CalendarFrameDay(Calendar, MaskEdBoxDate(session::g_CalendarTarget), day);
}

void Identification::MonthViewCommand_Click() {
  if (MaskEdBoxDate.exists(session::g_CalendarTarget))
    ui::CalendarFrameToday(Calendar, MaskEdBoxDate(session::g_CalendarTarget));
}

// The register's "X" closes its calendar too, as every other window's does.
void Identification::CommandCalend_Click() { ui::CalendarFrameClose(Calendar); }

FORMS_REGISTER(Identification);

}  // namespace herd
