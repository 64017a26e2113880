#include "production/lait_liste_troupeau.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/convert.h"
#include "base/date_keys.h"
#include "production/lait_grids.h"
#include "production/milk_rules.h"
#include "ui/animal_list.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/slot_block.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/codec.h"
#include "store/column.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/grid_shading.h"
#include "ui/herd_rows.h"
#include "ui/narrowing_search.h"
#include "ui/search_panels.h"
#include "ui/shared_window.h"
#include "ui/sorted_list_sort.h"

namespace milk {

namespace {

constexpr forms::Color Red = forms::RGB(255, 0, 0);

// The records of the cows a list shows (or a search examines), each cow's newest control and the
// herd's lactation length, read once.
struct HerdFiles {
  std::unordered_map<int, store::AnimalRecord> animals;
  std::unordered_map<int, store::EtatRecord> states;
  NewestControls controls;
  double lactationDays = 0;
  std::int32_t count = 0;  // animals on file

  static HerdFiles read(const std::vector<int>& cows) {
    HerdFiles f;
    f.count = store::countedRecords(store::AnimalsCounterFile,
                                    store::SlotFile(store::AnimalsFile, store::AnimalRecord::SlotLength));
    // The cows' records decoded in one pass over each file.
    std::vector<char> wanted(static_cast<std::size_t>(f.count) + 1, 0);
    int last = 0;
    for (int n : cows)
      if (n >= 1 && n <= f.count) wanted[static_cast<std::size_t>(n)] = 1, last = std::max(last, n);
    auto decodeWanted = [&](const char* file, std::size_t slot, auto& into) {
      const store::SlotFile slots(file, slot);
      slots.scan(1, last, [&](std::int32_t n, store::Slot bytes) {
        if (wanted[static_cast<std::size_t>(n)]) store::decodeInto(into[n], bytes);
      });
    };
    decodeWanted(store::AnimalsFile, store::AnimalRecord::SlotLength, f.animals);
    decodeWanted(store::EtatFile, store::EtatRecord::SlotLength, f.states);
    f.controls = NewestControls::read(store::readCounter(store::MilkControlCounter));
    f.lactationDays = milk::lactationDays();
    return f;
  }
  bool has(int n) const { return animals.contains(n); }
  const store::AnimalRecord& animal(int n) const { return animals.at(n); }
  const store::EtatRecord& state(int n) const { return states.at(n); }
  // `use` given cow n's row on the reference date.
  template <class Use>
  auto with(int n, Use use) const {
    const store::AnimalRecord& a = animal(n);
    return use(HerdRow{n, a, state(n), controls.of(store::shownNationalNo(a)), session::g_RefDate});
  }
};

// Slot `n` (from 1) of a block of slots of `length` bytes.
store::Slot slotIn(const store::SlotBytes& block, std::size_t length, std::size_t n) {
  return store::SlotBlock(block, length).slot(static_cast<std::int32_t>(n));
}

// The cows in lactation read for one load of the list: the animal and state bytes kept for the
// rows, written when first shown, and what the load itself shows at once (the numbers of the
// hidden lists, the head counts, the red marks), taken from the bytes in one pass over each file.
struct LactatingHerd {
  store::SlotBytes animals, states;  // slots 1.. of each file
  std::vector<int> cows;             // present dairy cows in lactation, by animal number
  std::vector<std::string> shown;
  // Each cow's newest live control (its slot), `hasControl` when she has one.
  std::vector<store::SlotBytes> controls;
  std::vector<char> hasControl;
  std::vector<char> nearDry, treated;
  int dry = 0, inTreatment = 0, mastitis = 0;

  static LactatingHerd read();
  void findNewestControls();
};

LactatingHerd LactatingHerd::read() {
  using A = store::AnimalRecord;
  using E = store::EtatRecord;
  static const store::Column<A> number("NationalNo");
  static const store::Column<A> country("CountryCode");
  static const store::Column<A> exit("ExitMarker");
  static const store::Column<A> herdType("HerdType");
  static const store::Column<E> lactation("LactationState");
  LactatingHerd h;
  // The present dairy cows, in one pass over the animal bytes.
  const store::SlotFile animalSlots(store::AnimalsFile, A::SlotLength);
  const std::int32_t count = store::countedRecords(store::AnimalsCounterFile, animalSlots);
  h.animals = animalSlots.readBlock(1, count);
  std::vector<int> dairy;
  for (int n = 1; n <= count; ++n) {
    const store::Slot bytes = slotIn(h.animals, A::SlotLength, static_cast<std::size_t>(n));
    if (base::val(number.raw(bytes)) == 0) continue;
    if (exit.raw(bytes).front() != ' ' || herdType.int16(bytes) != 0) continue;
    dairy.push_back(n);
  }
  if (dairy.empty()) return h;
  // Of those, the cows in lactation and the number dried off, in one pass over the state bytes;
  // animals beyond the end of the state file read as not in lactation.
  h.states = store::SlotFile(store::EtatFile, E::SlotLength).readBlock(1, dairy.back());
  for (int n : dairy) {
    const std::int16_t state = lactation.int16(slotIn(h.states, E::SlotLength, static_cast<std::size_t>(n)));
    if (state == store::LactationState::DriedOff) ++h.dry;
    if (state >= 1) h.cows.push_back(n);
  }
  const std::size_t cows = h.cows.size();
  h.shown.resize(cows);
  h.nearDry.assign(cows, 0);
  h.treated.assign(cows, 0);
  const double days = lactationDays();
  std::string code, no;
  E e;
  for (std::size_t i = 0; i < cows; ++i) {
    const auto n = static_cast<std::size_t>(h.cows[i]);
    const store::Slot a = slotIn(h.animals, A::SlotLength, n);
    country.textInto(a, code);
    number.textInto(a, no);
    h.shown[i] = store::shownNationalNo(code, no);
    store::decodeInto(e, slotIn(h.states, E::SlotLength, n));
    if (const auto inMilk = daysInMilk(e.LactationDate, session::g_RefDate);
        inMilk && nearDryingOff(*inMilk, days))
      h.nearDry[i] = 1;
    if (underTreatment(session::g_RefDate, e.HealthDate, e.MilkWithdrawalEnd)) {
      h.treated[i] = 1;
      ++h.inTreatment;
      if (isMastitis(e.HealthSubject)) ++h.mastitis;
    }
  }
  h.findNewestControls();
  return h;
}

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The controls are read from the newest backwards, a block at a time: the first live control met
// with a cow's number is her newest, and the pass stops once every cow has hers.
void LactatingHerd::findNewestControls() {
  using M = store::MilkControlRecord;
  static const store::Column<M> key("ShownNationalNo");
  const std::size_t cowCount = cows.size();
  controls.assign(cowCount, store::SlotBytes());
  hasControl.assign(cowCount, 0);
  // Cows sharing a number share its control.
  std::unordered_map<std::string, std::vector<std::size_t>, KeyHash, std::equal_to<>> waiting;
  for (std::size_t i = 0; i < cowCount; ++i) waiting[shown[i]].push_back(i);
  const store::SlotFile file(store::MilkControlFile, M::SlotLength);
  std::int32_t next = store::countedRecords(store::MilkControlCounter, file);
  constexpr std::int32_t PerBlock = 2048;
  std::string text;
  while (next >= 1 && !waiting.empty()) {
    const std::int32_t first = std::max(1, next - PerBlock + 1);
    const store::SlotBytes bytes = file.readBlock(first, next - first + 1);
    const store::SlotBlock block(bytes, M::SlotLength, first);
    for (std::int32_t n = next; n >= first && !waiting.empty(); --n) {
      const store::Slot slot = block.slot(n);
      if (key.marksDeleted(slot)) continue;
      const std::string_view trimmed = key.trimmed(slot, text);
      if (trimmed.empty()) continue;
      const auto it = waiting.find(trimmed);
      if (it == waiting.end()) continue;
      for (std::size_t i : it->second) {
        controls[i] = store::slotCopy(slot, M::SlotLength);
        hasControl[i] = 1;
      }
      waiting.erase(it);
    }
    next = first - 1;
  }
}

}  // namespace

Lait_ListeTroupeau::Lait_ListeTroupeau()
    : forms::Form(FormName),
      Grid1(add<forms::FlexGrid>("Grid1")),
      List0(add<forms::ListBox>("List0")),
      List0Bis(add<forms::ListBox>("List0Bis")),
      List0ter(add<forms::ListBox>("List0ter")),
      List1(add<forms::ListBox>("List1")),
      Grid10(add<forms::FlexGrid>("Grid10")),
      CommonDialog1(add<forms::CommonDialog>("CommonDialog1")),
      MenuImpression(addMenu("MenuImpression", "Impression")),
      MenuFlot(addMenu("MenuFlot", "MenuFlottant")) {
  setCaption(Title);
  // The list keeps itself on top of the milk register, which opens it: it lies over the register's
  // controls and leaves its entry modes, its "Troupeau" button and the animals chosen in view.
  move(0, 0, 15615, 6600);
  const char* labels[] = {
      "En lactation :", "Exclues pour traitement en cours :", "dont Mammites :", "Taries :"};
  const int left[] = {120, 2640, 7200, 10200};
  const int width[] = {1335, 3135, 1695, 855};
  for (int i = 0; i < 4; ++i) {
    auto& l = Label1.add(i);
    l.setCaption(labels[i]);
    l.move(left[i], 150, width[i], 255);
    auto& t = Text1.add(i);
    t.move(left[i] + width[i] + 60, 90, 735, 315);
    t.locked = true;
    t.setAlignment(forms::Align::Right);
  }
  Grid1.move(0, 480, 15495, 6120);
  resetHerdGrid(Grid1);
  Grid1.onDblClick = [this] { Grid1_DblClick(); };
  // The animals chosen are rows: the rows dragged over show whole as chosen.
  Grid1.selectionMode = forms::FlexGrid::ByRow;
  Grid1.onMouseDown = [this](int b, int s, double x, double y) { Grid1_MouseDown(b, s, x, y); };
  for (forms::ListBox* l : {&List0, &List0Bis, &List0ter, &List1}) l->setVisible(false);
  List1.sorted = true;
  CommonDialog1.setVisible(false);

  MenuImpression.onClick = [this] { MenuImpression_Click(); };
  MenuFlotItems = ui::BuildRegisterPopup(*this, MenuFlot, "MenuFlotSepar",
                                         {.sheet = [this] { MenuFlotSuivi_Click(); },
                                          .sheetItem = "MenuFlotSuivi",
                                          .sheetCaption = "Suivi Animal"});

  buildSearchPanels(
      *this, searchControls(),
      {[this](int i) { CommandChercher_Click(i); }, [this](int i) { CommandFermer_Click(i); },
       [this](int i) { MaskEdBoxDate_LostFocus(i); }, [this](int i) { CommandDate8_Click(i); }});
  Calendar = ui::BuildCalendarFrame(*this, 9240, 1200);
  ui::WireCalendarFrame(Calendar, MaskEdBoxDate);
}

SearchPanelControls Lait_ListeTroupeau::searchControls() {
  return {FrameRecherche, Text, TextNb, MaskEdBoxDate, CommandDate8, CommandChercher, CommandFermer, Grid10};
}

void Lait_ListeTroupeau::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  session::g_RefDate = base::formatDate(forms::rt().today());
  if (const auto ref = base::parseDate(session::g_RefDate)) {
    Calendar.view->setValue(*ref);
    MaskEdBoxDate(1).setText(session::g_RefDate);
    MaskEdBoxDate(0).setText(base::formatDate(base::addDays(*ref, -364)));
  }
}

void Lait_ListeTroupeau::Form_Unload(int& cancel) {
  (void)cancel;
  ui::HideSearchPanels(FrameRecherche);
}

void Lait_ListeTroupeau::Form_Activate() { LoadLactatingHerd(); }

void Lait_ListeTroupeau::LoadLactatingHerd() {
  resetHerdGrid(Grid1);
  auto h = std::make_shared<const LactatingHerd>(LactatingHerd::read());
  const std::size_t listed = h->cows.size();
  List0.clear();
  List0Bis.clear();
  for (std::size_t i = 0; i < listed; ++i) {
    for (forms::ListBox* l : {&List0, &List0Bis}) {
      l->addItem(h->shown[i]);
      l->setItemData(l->newIndex(), h->cows[i]);
    }
  }
  if (listed == 0) {
    forms::MsgBox("AUCUN ANIMAL EN LACTATION\r(Pas de vêlage enregistré)", forms::mb::Critical);
    Unload();
    return;
  }
  // The newest cow first; each row decoded from the kept bytes when it is first shown.
  const int rows = static_cast<int>(listed);
  Grid1.setRows(rows + 1);
  Grid1.deferRows(1, rows, [this, h, listed, refDate = session::g_RefDate](int row) {
    const std::size_t i = listed - static_cast<std::size_t>(row);
    const auto n = static_cast<std::size_t>(h->cows[i]);
    const auto a = store::decode<store::AnimalRecord>(slotIn(h->animals, store::AnimalRecord::SlotLength, n));
    const auto e = store::decode<store::EtatRecord>(slotIn(h->states, store::EtatRecord::SlotLength, n));
    std::optional<store::MilkControlRecord> c;
    if (h->hasControl[i]) c = store::decode<store::MilkControlRecord>(h->controls[i]);
    fillHerdRow(Grid1, row, {h->cows[i], a, e, c ? &*c : nullptr, refDate});
    if (h->nearDry[i]) Grid1.setCellFore(row, HerdDaysInMilk, Red);
    if (h->treated[i]) {
      Grid1.setCellFore(row, HerdHealthDate, Red);
      Grid1.setCellFore(row, HerdWithdrawalEnd, Red);
    }
  });
  ui::ShadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
  const int counts[] = {rows, h->inTreatment, h->mastitis, h->dry};
  for (int i = 0; i < 4; ++i) Text1(i).setText(std::to_string(counts[i]));
}

void Lait_ListeTroupeau::MenuFlotEnsemble_Click() { LoadLactatingHerd(); }

void Lait_ListeTroupeau::Grid1_DblClick() {
  ChosenColumn = Grid1.colSel();
  const int row = Grid1.rowSel();
  Grid1.setRow(row);
  session::g_CurAnimalNo = base::valAs<std::int16_t>(Grid1.textMatrix(row, 0));
  if (session::g_CurAnimalNo == 0) return;
  ui::ReshadeAlternateRows(Grid1);
  Grid1.setCellBack(row, ChosenColumn, forms::RGB(0, 0, 100));
  Grid1.setCellFore(row, ChosenColumn, forms::RGB(255, 255, 255));
  Grid1.setCol(ChosenColumn);
  PopupMenu(MenuFlot);
}

void Lait_ListeTroupeau::Grid1_MouseDown(int button, int shift, double x, double y) {
  (void)shift, (void)x, (void)y;
  if (button != 2) return;
  forms::Form* register_ = forms::rt().find("Lait");
  if (!register_) return;
  auto* target = dynamic_cast<forms::FlexGrid*>(register_->findControl("Grid2"));
  if (!target) return;
  ui::CopyHerdRows(Grid1, *target, static_cast<int>(herdColumns().size()));
  // The days in milk of the selection turn red near the drying off, whatever the row.
  const double limit = lactationDays();
  for (int r = 1; r < target->rows(); ++r) {
    const std::string& days = target->textMatrix(r, HerdDaysInMilk);
    if (!base::trim(days).empty() && nearDryingOff(static_cast<std::int64_t>(base::val(days)), limit))
      target->setCellFore(r, HerdDaysInMilk, Red);
  }
}

void Lait_ListeTroupeau::MenuFlotSuivi_Click() {
  try {
    MenuImpression.setVisible(false);
    // A cow without control: the follow-up says so while it loads and closes at once.
    forms::Form& followUp = forms::rt().form("Lait_Lactations");
    if (forms::rt().isLoaded("Lait_Lactations")) followUp.Show();
  } catch (const std::exception&) {
  }
}

void Lait_ListeTroupeau::sortList(bool descending) {
  const int col = ChosenColumn;
  const auto columns = herdColumns();
  std::optional<HerdFiles> f;
  ui::SortRequest rq;
  rq.grid = &Grid1;
  rq.list = &List1;
  rq.descending = descending;
  rq.lastCol = static_cast<int>(columns.size()) - 1;
  rq.prepare = [&](const std::vector<int>& cows) { f.emplace(HerdFiles::read(cows)); };
  rq.key = [&](int n) -> std::optional<ui::SortKey> {
    if (!f->has(n)) return std::nullopt;
    return f->with(n, [&](const HerdRow& cow) { return ui::ColumnSortKey(columns, col, cow); });
  };
  rq.writeTitles = [&] { resetHerdGrid(Grid1); };
  rq.fillRow = [&](int row, int n) { f->with(n, [&](const HerdRow& cow) { fillHerdRow(Grid1, row, cow); }); };
  ui::SortedListBoxSort(rq);
}

void Lait_ListeTroupeau::MenuFlotTriPlus_Click() { sortList(false); }

void Lait_ListeTroupeau::MenuFlotTriMoins_Click() { sortList(true); }

// ---- search -------------------------------------------------------------------------------------

void Lait_ListeTroupeau::MenuFlotRecherche_Click() {
  Grid1.setRow(0);
  Grid1.setCol(ChosenColumn);
  if (const int panel = ui::ColumnSearchPanel(herdColumns(), ChosenColumn))
    openSearchPanel(searchControls(), panel, Grid1.textMatrix(0, ChosenColumn));
}

void Lait_ListeTroupeau::CommandChercher_Click(int index) {
  if (!searchPanelCheck(searchControls(), index)) return;
  // Only a cow with a date in the period is found by a date.
  const auto columns = herdColumns();
  const int col = ChosenColumn;
  const ui::ColumnSearch<HerdRow>* searched = ui::SearchOfColumn(columns, col);
  ui::SearchAsked asked;
  switch (searched ? searched->panel : 0) {
    case 1: asked.criterion = Text(1).text() + " " + base::trim(TextNb(1).text()); break;
    case 2: asked.criterion = TextNb(2).text(); break;
    case 3: asked.criterion = Text(3).text(); break;
    case 10: asked.criterion = ui::LotGridCriterion(Grid10); break;
    default: break;
  }
  asked.startKey = base::periodKey(MaskEdBoxDate(0).text());
  asked.endKey = base::periodKey(MaskEdBoxDate(1).text());
  const ui::SearchTest meets(searched ? searched->meets : ui::Meets::Text, asked);
  const std::vector<int> listed = ui::ListedNumbers(List0Bis);
  const HerdFiles f = HerdFiles::read(listed);
  const auto found = ui::Narrow(listed, ui::Examine::LastToFirst, [&](int n) -> std::optional<std::string> {
    if (!f.has(n)) return std::nullopt;
    if (!searched) return std::string();  // a column without a search keeps every cow
    return f.with(n, [&](const HerdRow& cow) { return meets.found(ui::SearchedValue(columns, col, cow)); });
  });
  if (!found.empty()) resetHerdGrid(Grid1);
  ui::ShowFound(
      found, {.grid = Grid1,
              .fillRow = [&](int row,
                             int n) { f.with(n, [&](const HerdRow& cow) { fillHerdRow(Grid1, row, cow); }); },
              .lists = {{&List0ter}, {&List0Bis}},
              .itemText = [&](const ui::Found& hit) { return store::shownNationalNo(f.animal(hit.n)); },
              .said = asked.criterion,
              .whenNothing = [this] { LoadLactatingHerd(); },
              .hidePanels = &FrameRecherche});
}

void Lait_ListeTroupeau::CommandFermer_Click(int) { ui::HideSearchPanels(FrameRecherche); }

void Lait_ListeTroupeau::MaskEdBoxDate_LostFocus(int index) {
  periodBoxLeft(MaskEdBoxDate, index, "Production de Lait - Dates Début et Fin");
}

void Lait_ListeTroupeau::CommandDate8_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

FORMS_REGISTER(Lait_ListeTroupeau);

}  // namespace milk
