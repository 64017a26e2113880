#include "repro/repro.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "base/convert.h"
#include "base/date_keys.h"
#include "forms/runtime.h"
#include "session/health.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/column.h"
#include "store/slot_block.h"
#include "ui/caption_clock.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/herd_filter.h"
#include "ui/module_menu.h"
#include "ui/register_controls.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"
#include "ui/sorted_list_sort.h"

namespace repro {

namespace {

constexpr forms::Color Red = forms::RGB(255, 0, 0);
constexpr forms::Color HighlightBack = forms::RGB(0, 0, 100);
constexpr forms::Color White = forms::RGB(255, 255, 255);
constexpr forms::Color Black = forms::RGB(0, 0, 0);

// The windows of the event entry chain, in the order the register closes them.
constexpr std::array<const char*, 11> kChildWindows{
    "Repro_Interventions", "Repro_ListeTaureaux",      "Repro_Prescriptions", "Repro_Saisie",
    "Repro_Entrées",       "Repro_Généalogie",         "Repro_Paramètres",    "Repro_Interventions_Cons",
    "Repro_ListeTaureaux", "Repro_Prescriptions_Cons", "Repro_Saisie_Cons"};
// The windows a double click closes.
constexpr std::array<const char*, 6> kEntryChain{"Repro_Interventions", "Repro_ListeTaureaux",
                                                 "Repro_Prescriptions", "Repro_Saisie",
                                                 "Repro_Entrées",       "Repro_Généalogie"};

// While a calf's pedigree waits for its save, the calving it ends stays open with it: the event
// entry, the calf registration and the pedigree itself.
bool calvingPending() { return forms::rt().isLoaded("Repro_Généalogie"); }
bool inCalvingRoad(const char* name) {
  const std::string n = name;
  return n == "Repro_Saisie" || n == "Repro_Entrées" || n == "Repro_Généalogie";
}
// The intervention that goes with an event just saved waits for its entry: whichever window the
// desktop makes active meanwhile (the register, once the event entry or the calf's pedigree has
// closed), the intervention and its prescription line stay open until they are saved or closed.
bool linkedInterventionPending() {
  return session::g_WithHealthIntervention == -1 && forms::rt().isLoaded("Repro_Interventions");
}
bool inLinkedIntervention(const char* name) {
  const std::string n = name;
  return n == "Repro_Interventions" || n == "Repro_Prescriptions";
}
void closeChildren(const char* const* first, const char* const* last) {
  const bool keepRoad = calvingPending();
  const bool keepIntervention = linkedInterventionPending();
  for (auto it = first; it != last; ++it) {
    if (keepRoad && inCalvingRoad(*it)) continue;
    if (keepIntervention && inLinkedIntervention(*it)) continue;
    ui::CloseIfOpen(*it);
  }
}

Filter currentFilter() { return {session::g_HerdFilter, session::g_ShowExited != 0}; }

// Empties a grid to its columns: each one's width, alignment and title (centred).
template <class Row>
void layout(forms::FlexGrid& grid, ui::GridColumns<Row> columns) {
  grid.clear();
  grid.setCols(static_cast<int>(columns.size()));
  for (int c = 0; c < grid.cols(); ++c) {
    const ui::GridColumn<Row>& column = columns[static_cast<std::size_t>(c)];
    grid.setColAlignment(c, column.align);
    grid.setCellAlign(0, c, forms::Align::Center);
    grid.setColWidth(c, column.width);
    if (*column.title) grid.setTextMatrix(0, c, column.title);
  }
}

}  // namespace

Repro::Repro()
    : forms::Form(FormName),
      Label1(add<forms::Label>("Label1")),
      Label2(add<forms::Label>("Label2")),
      Command1(add<forms::CommandButton>("Command1")),
      Frame1(add<forms::Frame>("Frame1")),
      Check1(add<forms::CheckBox>("Check1")),
      Label0(add<forms::Label>("Label0")),
      CommandDétails(add<forms::CommandButton>("CommandDétails")),
      Grid1(add<forms::FlexGrid>("Grid1")),
      Label3(add<forms::Label>("Label3")),
      Command0(add<forms::CommandButton>("Command0")),
      Grid2(add<forms::FlexGrid>("Grid2")),
      Timer1(add<forms::Timer>("Timer1")),
      List0(add<forms::ListBox>("List0")),
      List0Bis(add<forms::ListBox>("List0Bis")),
      List0ter(add<forms::ListBox>("List0ter")),
      List1(add<forms::ListBox>("List1")),
      List2(add<forms::ListBox>("List2")),
      List2bis(add<forms::ListBox>("List2bis")),
      List2ter(add<forms::ListBox>("List2ter")),
      Grid1bis(add<forms::FlexGrid>("Grid1bis")),
      CommonDialog1(add<forms::CommonDialog>("CommonDialog1")),
      ListeRecherches(add<forms::ListBox>("ListeRecherches")),
      Grid10(add<forms::FlexGrid>("Grid10")),
      List10(add<forms::ListBox>("List10")),
      MenuGen(addMenu("MenuGen", "MENU GENERAL")),
      MenuAffichage(addMenu("MenuAffichage", "Affichage")),
      MenuImpression(addMenu("MenuImpression", "Impression")),
      MenuCalcul(addMenu("MenuCalcul", "Calculatrice")),
      MenuAide(addMenu("MenuAide", "Aide")),
      MenuFlot(addMenu("MenuFlot", "MenuFlottant")),
      MenuFlot2(addMenu("MenuFlot2", "MenuFlottant2")) {
  setCaption(Title);
  move(0, 0, 14520, 9780);

  // The period: "Du" and " au", each box followed by its calendar button.
  Label1.setCaption("Du");
  Label1.move(120, 150, 255, 255);
  Label2.setCaption(" au");
  Label2.move(2280, 150, 375, 255);
  const int boxLeft[] = {420, 2700};
  for (int k = 0; k < 2; ++k) {
    const int i = 2 + k;
    auto& box = MaskEdBoxDate.add(i);
    auto& button = CommandDate.add(i);
    ui::BuildPeriodBox(box, {boxLeft[k], 90, 1215, 315}, button, {boxLeft[k] + 1260, 90, 315, 315});
    ui::WireDateBox(box);
    button.onClick = [this, i] { CommandDate_Click(i); };
  }
  Command1.setCaption("Consulter");
  Command1.move(4500, 60, 1215, 375);
  Command1.onClick = [this] { Command1_Click(); };

  // The herd filter.
  ui::BuildHerdFilterFrame(
      Frame1, Check1, Option1, {{5880, 0, 4575, 495}, {120, 180, 855, 255}, {1080, 180, 1095, 255}, 1140},
      [this] { Check1_Click(); }, [this](int i) { Option1_Click(i); });

  ui::BuildDetailsMarker(Label0, {12960, 60, 210, 330}, CommandDétails, {13260, 60, 855, 330},
                         [this] { CommandDétails_Click(); });

  Grid1.move(0, 600, 14400, 4800);
  Grid1.setCols(EventCols);
  Grid1.setRows(2);
  Grid1.onDblClick = [this] { Grid1_DblClick(); };

  Label3.setCaption("  Reproduction - Animal concerné (choix) :");
  Label3.move(0, 5520, 4095, 255);
  Command0.setCaption("Troupeau");
  Command0.move(4200, 5460, 1215, 375);
  Command0.onClick = [this] { Command0_Click(); };

  Grid2.move(0, 5880, 14400, 3000);
  Grid2.setCols(HerdCols);
  Grid2.setRows(2);
  Grid2.onDblClick = [this] { Grid2_DblClick(); };
  Grid2.onMouseDown = [this](int b, int s, double x, double y) { Grid2_MouseDown(b, s, x, y); };

  for (forms::ListBox* l : {&List0, &List0Bis, &List0ter, &List1, &List2, &List2bis, &List2ter})
    l->setVisible(false);
  Grid1bis.setVisible(false);
  CommonDialog1.setVisible(false);

  Timer1.interval = 1000;
  Timer1.onTimer = [this] { Timer1_Timer(); };

  Calendar = ui::BuildCalendarFrame(*this, 5160, 1200);
  Calendar.view->onDateClick = [this](const base::Date& d) { MonthView_DateClick(d); };
  Calendar.today->onClick = [this] { MonthViewCommand_Click(); };
  Calendar.close->onClick = [this] { CommandCalend_Click(); };
  buildSearchFrames();
  buildMenus();
}

void Repro::buildMenus() {
  ui::ModuleMenu(*this, MenuGen);
  MenuAffichage.onClick = [this] { MenuAffichage_Click(); };
  MenuImpression.onClick = [this] { MenuImpression_Click(); };
  ui::CalculatorMenu(MenuCalcul);
  MenuAide.onClick = [this] { MenuAide_Click(); };

  MenuFlotItems = ui::BuildRegisterPopup(*this, MenuFlot, "MenuFlotSepar",
                                         {.erase = [this] { MenuFlotEffacer_Click(); }});

  MenuFlot2.setVisible(false);
  MenuFlotTriPlus2 = &MenuFlot2.add("MenuFlotTriPlus2", "Tri croissant");
  MenuFlotTriPlus2->onClick = [this] { MenuFlotTriPlus2_Click(); };
  MenuFlotTriMoins2 = &MenuFlot2.add("MenuFlotTriMoins2", "Tri décroissant");
  MenuFlotTriMoins2->onClick = [this] { MenuFlotTriMoins2_Click(); };
  MenuFlot2.add("MenuFlotSepar12", "-");
  MenuFlotRecherche2 = &MenuFlot2.add("MenuFlotRecherche2", "Recherche");
  MenuFlotRecherche2->onClick = [this] { MenuFlotRecherche2_Click(); };
}

// ---- load, activation, unload -----------------------------------------------------------------

void Repro::Form_Load() {
  setCaption(caption() + session::g_CaptionSuffix);
  WeekdayNumber = ui::WeekdayOf(session::g_RefDate);
  JourComplet = ui::FullDayName(JourSemaine());
  const auto ref = base::parseDate(session::g_RefDate);
  if (ref) Calendar.view->setValue(*ref);
  MaskEdBoxDate(3).setText(session::g_RefDate);
  if (ref) MaskEdBoxDate(2).setText(base::formatDate(base::addDays(*ref, -364)));
  ui::HerdFilterLoad(Option1, &Check1);
  // The activation that follows the load reloads the register again when it is empty (it is said
  // once, by that reload) or when what it was made from changed in between.
  QuietReload = true;
  Recharge();
  QuietReload = false;
  loadedFrom_ = LoadedFrom{PeriodStartKey, PeriodEndKey, session::g_RefDate, currentFilter(), loadedStamps_};
}

void Repro::Form_Activate() {
  SearchTarget = 0;
  if (unchangedSinceLoad()) return;
  Recharge();
}

bool Repro::unchangedSinceLoad() {
  const std::optional<LoadedFrom> loaded = std::exchange(loadedFrom_, std::nullopt);
  // An empty register is said by the activation's reload.
  if (!loaded || reloadedEvents_ == 0) return false;
  const Filter f = currentFilter();
  if (base::dateKey(MaskEdBoxDate(2).text()) != loaded->startKey ||
      base::dateKey(MaskEdBoxDate(3).text()) != loaded->endKey || session::g_RefDate != loaded->refDate ||
      f.herd != loaded->filter.herd || f.showExited != loaded->filter.showExited)
    return false;
  return loaded->stamps.current();
}

void Repro::Form_Unload(int& cancel) {
  (void)cancel;
  for (const char* name : kChildWindows) ui::CloseIfOpen(name);
  files_.release();
}

std::string Repro::JourSemaine() const { return ui::JourSemaine(WeekdayNumber); }

void Repro::Timer1_Timer() { ui::CaptionClock(*this, ClockTitle, JourComplet); }

// ---- the reload ------------------------------------------------------------------------------

void Repro::layoutGrid1() { layout(Grid1, eventColumns()); }

void Repro::layoutGrid2() { layout(Grid2, herdColumns()); }

void Repro::applyColumnSettings(const ColumnSettings& s) {
  for (const ui::GovernedColumn& c : EventSettingsColumns) {
    if (s.shown[static_cast<std::size_t>(c.col)]) continue;
    Grid1.setColWidth(c.col, 0);
    Label0.setBackColor(Red);
  }
}

void Repro::fillEventRow(int row, const EventCells& cells) {
  for (int c = 0; c < EventCols; ++c) {
    const auto& t = cells.text[static_cast<std::size_t>(c)];
    if (t.empty()) continue;
    Grid1.setTextMatrix(row, c, t);
    if (cells.red[static_cast<std::size_t>(c)]) Grid1.setCellFore(row, c, Red);
  }
}

void Repro::Recharge() {
  setMousePointer(11);
  layoutGrid1();
  applyColumnSettings(readColumnSettings());
  PeriodStartKey = base::dateKey(MaskEdBoxDate(2).text());
  PeriodEndKey = base::dateKey(MaskEdBoxDate(3).text());
  List0.clear();
  List0Bis.clear();
  List0ter.clear();

  // The rows are written when first shown: the load lists the records, and a row's records are
  // read when it is first shown.
  const RegisterBytes data = readRegister(PeriodStartKey, PeriodEndKey, currentFilter());
  loadedStamps_ = data.stamps;
  const auto eventCount = static_cast<int>(data.events->periodEvents.size());
  reloadedEvents_ = eventCount;
  Grid1.setRows(std::max(2, eventCount + 1));
  {
    using R = store::ReproRecord;
    static const store::Column<R> shownField("ShownNationalNo");
    static const store::Column<R> recNoField("RecNo");
    std::vector<int> recNos = data.events->periodRecNos;
    // The hidden lists: each row's national number and record number, written when first read.
    const auto eventItem = [events = data.events](int i, std::string& text, std::int32_t& recNo) {
      const store::SlotBytes bytes = events->slot(events->periodEvents[static_cast<std::size_t>(i)]);
      shownField.textInto(bytes.slot(), text);
      recNo = recNoField.int16(bytes.slot());
    };
    List0.deferItems(eventCount, eventItem);
    List0Bis.deferItems(eventCount, eventItem);
    Grid1.deferRows(1, eventCount, [this, herd = data.herd, events = data.events](int row) {
      const store::ReproRecord e = events->event(events->periodEvents[static_cast<std::size_t>(row - 1)]);
      fillEventRow(row, eventCells(e, herd->animal(e.AnimalKey)));
    });
    ui::ShadeAlternateRows(Grid1, 2);
    if (eventCount > 0) keptEvents_.keep(Grid1, std::move(recNos));
  }
  Grid1.setRow(1);
  Grid1.setCol(1);
  if (eventCount == 0) {
    if (!QuietReload) ui::NothingInFile("\r Rien en fichier pour cette période");
    if (const auto ref = base::parseDate(session::g_RefDate)) {
      Calendar.view->setValue(*ref);
      MaskEdBoxDate(3).setText(session::g_RefDate);
      MaskEdBoxDate(2).setText(base::formatDate(base::addDays(*ref, -364)));
    }
  }

  // The herd status.
  layoutGrid2();
  List2.clear();
  List2bis.clear();
  List2ter.clear();
  const HerdBytes& herd = *data.herd;
  const auto femaleCount = static_cast<int>(herd.herdOrder.size());
  Grid2.setRows(std::max(2, femaleCount + 1));
  std::vector<int> animalNos;
  animalNos.reserve(herd.herdOrder.size());
  for (const int i : herd.herdOrder) animalNos.push_back(herd.females[static_cast<std::size_t>(i)].animalNo);
  // The hidden lists of the females, in the grid's order and in the file's, written when first read.
  List2.deferItems(femaleCount, [herd = data.herd](int row, std::string& text, std::int32_t& animalNo) {
    const auto& female =
        herd->females[static_cast<std::size_t>(herd->herdOrder[static_cast<std::size_t>(row)])];
    text = female.item;
    animalNo = female.animalNo;
  });
  Grid2.deferRows(1, femaleCount, [this, herd = data.herd, refDate = session::g_RefDate](int row) {
    const int i = herd->herdOrder[static_cast<std::size_t>(row - 1)];
    const int a = herd->females[static_cast<std::size_t>(i)].animalNo;
    const auto last = herd->lastEvent(a);
    const auto cells = herdCells(a, herd->animal(a), last ? &*last : nullptr, refDate);
    for (int c = 0; c < HerdCols; ++c)
      if (!cells[static_cast<std::size_t>(c)].empty())
        Grid2.setTextMatrix(row, c, cells[static_cast<std::size_t>(c)]);
  });
  ui::ShadeAlternateRows(Grid2, 2);
  if (femaleCount > 0) keptFemales_.keep(Grid2, std::move(animalNos));
  List2bis.deferItems(static_cast<int>(herd.females.size()),
                      [herd = data.herd](int i, std::string& text, std::int32_t& animalNo) {
                        const auto& female = herd->females[static_cast<std::size_t>(i)];
                        text = female.item;
                        animalNo = female.animalNo;
                      });
  Grid2.setRow(1);
  Grid2.setCol(1);

  closeChildren(kChildWindows.data(), kChildWindows.data() + kChildWindows.size());
  setMousePointer(0);
}

// ---- buttons, filter, calendar -----------------------------------------------------------------

void Repro::Command0_Click() { Recharge(); }

void Repro::Command1_Click() {
  if (base::val(MaskEdBoxDate(3).text()) == 0) {
    forms::Beep();
    return;
  }
  PeriodStartKey = base::dateKey(MaskEdBoxDate(2).text());
  PeriodEndKey = base::dateKey(MaskEdBoxDate(3).text());
  if (PeriodStartKey <= PeriodEndKey) {
    Recharge();
    return;
  }
  forms::MsgBox("Dates non concordantes", forms::mb::Critical, "Mouvements - Dates Début et Fin");
  ui::DateBoxReset(MaskEdBoxDate(2));
}

void Repro::CommandDétails_Click() {
  ui::ToggleDetailsMarker(
      Label0, [this] { applyColumnSettings(readColumnSettings()); }, [this] { standardColumns(); });
}

void Repro::standardColumns() {
  const auto columns = eventColumns();
  for (int c = 0; c < EventCols; ++c) {
    Grid1.setColAlignment(c, columns[static_cast<std::size_t>(c)].align);
    Grid1.setCellAlign(0, c, forms::Align::Center);
    Grid1.setColWidth(c, columns[static_cast<std::size_t>(c)].width);
  }
}

void Repro::Option1_Click(int index) { ui::HerdFilterOption(index); }
void Repro::Check1_Click() { ui::HerdFilterExited(Check1); }

void Repro::CommandDate_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Repro::MonthView_DateClick(const base::Date& day) {
  ui::CalendarFrameDayToTarget(Calendar, MaskEdBoxDate, day);
}

void Repro::MonthViewCommand_Click() { ui::CalendarFrameTodayToTarget(Calendar, MaskEdBoxDate); }

void Repro::CommandCalend_Click() { ui::CalendarFrameClose(Calendar); }

// ---- row actions -----------------------------------------------------------------------------

bool Repro::gridDblClick(forms::FlexGrid& grid, int target) {
  SearchTarget = target;
  ClickedColumn = grid.colSel();
  const int r = grid.rowSel();
  if (ClickedColumn == 10 || ClickedColumn > 15) return false;
  grid.setRow(r);
  grid.setCol(0);
  session::g_CurMedicRec = base::valAs<std::int16_t>(grid.textMatrix(r, 0));
  if (session::g_CurMedicRec == 0) return false;
  for (int row = 1; row < grid.rows(); ++row)
    for (int c = 0; c < grid.cols(); ++c) {
      grid.setCellBack(row, c, White);
      grid.setCellFore(row, c, Black);
    }
  ui::ShadeAlternateRows(grid, 1);
  grid.setRow(r);
  grid.setCol(ClickedColumn);
  grid.setCellBack(r, ClickedColumn, HighlightBack);
  grid.setCellFore(r, ClickedColumn, White);
  closeEntryChain();
  return true;
}

void Repro::closeEntryChain() { closeChildren(kEntryChain.data(), kEntryChain.data() + kEntryChain.size()); }

void Repro::Grid1_DblClick() {
  if (gridDblClick(Grid1, 1)) PopupMenu(MenuFlot);
}

void Repro::Grid2_DblClick() {
  if (gridDblClick(Grid2, 2)) PopupMenu(MenuFlot2);
}

void Repro::Grid2_MouseDown(int button, int shift, double x, double y) {
  (void)shift, (void)x, (void)y;
  if (button != 2) return;
  // No other event is entered before the calf's pedigree is saved or closed.
  if (calvingPending()) return;
  // The row under the pointer is the one the entry opens on; it becomes the selected row.
  const int r = Grid2.mouseRow;
  if (r < 1 || r >= Grid2.rows()) return;
  Grid2.setRow(r);
  Grid2.setCol(0);
  if (base::trim(Grid2.textMatrix(r, 0)).empty()) return;
  if (r != 1)
    for (int c = 0; c < HerdCols; ++c) Grid2.setTextMatrix(1, c, Grid2.textMatrix(r, c));
  Grid2.setRows(2);
  forms::Form& entry = forms::rt().form("Repro_Saisie");
  entry.Show();
  Grid2.setRow(1);
  if (auto* frame = dynamic_cast<forms::Frame*>(entry.findControl("Frame1"))) {
    std::string caption = frame->caption();
    for (int c : {HerdNationalNo, HerdWorkNo, HerdName}) caption += "  " + base::trim(Grid2.textMatrix(1, c));
    frame->setCaption(caption);
  }
}

// ---- menus -----------------------------------------------------------------------------------

void Repro::MenuAffichage_Click() { forms::rt().form("Repro_Paramètres").Show(); }
void Repro::MenuAide_Click() { ui::HelpMenu(); }
void Repro::MenuFlotEnsemble_Click() { Recharge(); }

// ---- sorts -----------------------------------------------------------------------------------

void Repro::sortGrid1(bool descending) {
  const int col = ClickedColumn;
  // The event file in one block, as the last load or sort read it while it is unchanged; the keys
  // are read from its slots, and a row's event is decoded from them when the row is first shown.
  const auto eventBytes = files_.events.slots();
  const auto animalBytes = files_.animals.slots();
  auto slotOf = [eventBytes](int recNo) {
    static const store::SlotBytes noEvent = store::SlotBytes::zeros(store::ReproRecord::SlotLength);
    const store::Slot slot = store::SlotBlock(*eventBytes, store::ReproRecord::SlotLength).slot(recNo);
    return slot.empty() ? noEvent.slot() : slot;
  };
  // The animals of the rows' events, each decoded when a key or a row first needs it.
  auto herd = std::make_shared<HerdSlots>(animalBytes);
  // Only the columns of the animal read her (the national and work numbers and the name).
  const bool animalColumn = col >= EventNationalNo && col <= EventName;
  ui::SortRequest rq;
  rq.grid = &Grid1;
  rq.list = &List1;
  rq.descending = descending;
  rq.key = [&](int recNo) -> std::optional<ui::SortKey> {
    if (recNo == 0) return std::nullopt;
    const store::ReproRecord e = eventFieldsFor(col, slotOf(recNo));
    // A row whose animal is not in the herd is left blank; only the animal's columns read her.
    static const std::string blank;
    static const HerdAnimal unread;
    if (!herd->holds(e.AnimalKey)) return eventRowKey(col, EventRow{e, unread, &blank});
    return eventRowKey(col, EventRow{e, animalColumn ? *herd->at(e.AnimalKey) : unread});
  };
  rq.writeTitles = [this] {
    layoutGrid1();
    applyColumnSettings(readColumnSettings());
  };
  rq.fillRow = [this, herd, slotOf](int row, int recNo) {
    const auto e = store::decode<store::ReproRecord>(slotOf(recNo));
    if (const HerdAnimal* a = herd->at(e.AnimalKey)) fillEventRow(row, eventCells(e, *a));
  };
  rq.fillWhenShown = true;
  rq.kept = &keptEvents_;
  ui::SortedListBoxSort(rq);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

void Repro::sortGrid2(bool descending) {
  const int col = ClickedColumn;
  const std::string refDate = session::g_RefDate;
  // The animal and event files in one block each, as the last load or sort read them while they
  // are unchanged. A key reads only the fields its column shows (the events are passed over only
  // for a column of the last event); a row's female and her last event are decoded when the row
  // is first shown.
  auto herd = std::make_shared<HerdSlots>(files_.animals.slots());
  auto last = std::make_shared<LastEventSlots>(files_.events.slots(), herd->count());
  const bool lastEventColumn = col >= HerdRank && col <= 13;  // "Rang" to "Ordo": her last event
  ui::SortRequest rq;
  rq.grid = &Grid2;
  rq.list = &List2;
  rq.descending = descending;
  rq.key = [&](int recNo) -> std::optional<ui::SortKey> {
    if (!herd->holds(recNo)) return std::nullopt;
    const HerdAnimal a = herdFieldsFor(col, herd->slot(recNo));
    return herdRowKey(col, HerdRow{recNo, a, lastEventColumn ? last->of(recNo) : nullptr, refDate});
  };
  rq.writeTitles = [this] { layoutGrid2(); };
  rq.fillRow = [this, herd, last, refDate](int row, int a) {
    static const HerdAnimal unread;
    const HerdAnimal* animal = herd->at(a);
    const auto t = herdCells(a, animal ? *animal : unread, last->of(a), refDate);
    for (int c = 0; c < HerdCols; ++c)
      if (!t[static_cast<std::size_t>(c)].empty())
        Grid2.setTextMatrix(row, c, t[static_cast<std::size_t>(c)]);
  };
  rq.fillWhenShown = true;
  rq.kept = &keptFemales_;
  ui::SortedListBoxSort(rq);
  Grid2.setRow(1);
  Grid2.setCol(1);
}

void Repro::MenuFlotTriPlus_Click() { sortGrid1(false); }
void Repro::MenuFlotTriMoins_Click() { sortGrid1(true); }
void Repro::MenuFlotTriPlus2_Click() { sortGrid2(false); }
void Repro::MenuFlotTriMoins2_Click() { sortGrid2(true); }

FORMS_REGISTER(Repro);

}  // namespace repro
