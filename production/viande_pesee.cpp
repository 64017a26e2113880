/*
 * Runs the weighing window: it works out a group's weighing figures, estimates a target weight or
 * date, saves one record per animal and charts the first animal's past weighings. LoadWeighingForm
 * fills everything from the selection grid of the "Viande" form and the data files; it runs on
 * opening and again after a save or a deletion. Edits then go through the event handlers, which
 * recompute from the text of the boxes, so the boxes themselves hold the working values. The
 * loading_ flag keeps list selections made by code from starting a calculation. Saving checks
 * every value first, then writes records and counter as one commit.
 */
#include "production/viande_pesee.h"

#include <limits>
#include <optional>
#include <vector>

#include "base/convert.h"
#include "production/meat_calc.h"
#include "production/meat_grid.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/animal_records.h"
#include "store/codec.h"
#include "store/column.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/field_limit.h"
#include "ui/focus_colours.h"
#include "ui/input_boxes.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"
#include "store/commit.h"

namespace production {

namespace {

constexpr forms::Color Grey = forms::RGB(224, 224, 224);
constexpr const char* GrowthCurveFile = "Propos/Animaux/CroissViande.fic";
constexpr const char* MeatAptitudesFile = "Propos/Animaux/PerfViande.fic";
// Upper bound on the curve points loaded. TypeWeights and TypeDailyGains are indexed by the same
// counter, so both need at least this many entries.
constexpr int MaxCurvePoints = 12;
// The history grid's column holding each weighing's record number (hidden).
constexpr int HistoryRecordNo = 0;

// A number as the boxes show it, in its own precision: a single (the mean birth weight, the gain)
// keeps its 7 significant digits, as 40.67 is written "40.67" and not as the double it widens to.
template <class T>
std::string num(T x) {
  return base::numberText(x);
}

// Tells whether x can be stored in a signed 16-bit field, both ends (-32768 and 32767) included. A
// NaN fails the comparisons and is refused too. Call it before any narrowing cast, since a cast
// from a double out of range is undefined behaviour.
bool fits16(double x) {
  return x >= std::numeric_limits<std::int16_t>::min() && x <= std::numeric_limits<std::int16_t>::max();
}

// Looks the grid up afresh at each call, because the other window can be closed while this one
// stays open. Null means the "Viande" form was not found or has no FlexGrid called "Grid2", and
// both callers test for it.
forms::FlexGrid* selectionGrid() {
  forms::Form* meat = forms::rt().find("Viande");
  return meat ? dynamic_cast<forms::FlexGrid*>(meat->findControl("Grid2")) : nullptr;
}

// The rows of the selection grid that hold an animal (a national number). "Troupeau"
// in the register empties the grid to one blank row while this window may stay open: that row is
// no animal, to be neither counted in the group nor weighed.
std::vector<int> animalRows(const forms::FlexGrid& grid) {
  // The result holds grid row indexes in display order, starting from 1 because row 0 carries the
  // titles. The first entry is the animal whose identity and history the window shows.
  std::vector<int> rows;
  for (int r = 1; r < grid.rows(); ++r)
    if (!base::trim(grid.textMatrix(r, MeatNationalNo)).empty()) rows.push_back(r);
  return rows;
}

// The age in days of a selection-grid row: a herd-list row shows the age as "45 jours" or
// "5 mois" and carries the animal number, so its age counts from the animal's birth date; a
// register row holds the weighing's bare day count.
double rowAge(const forms::FlexGrid& grid, int row, const std::vector<store::AnimalRecord>& animals) {
  // The unit word is what tells the two kinds of row apart. Without the test, "5 mois" would be
  // read as the bare number 5 and count as five days.
  const std::string shown = base::trim(grid.textMatrix(row, MeatAge));
  const bool herdRow = shown.ends_with("jours") || shown.ends_with("mois");
  if (!herdRow) return base::val(shown);
  // Record numbers start at 1 while the vector starts at 0, hence n - 1 below. A number outside
  // the animals read gives an age of 0 instead of an access past the end.
  const auto n = base::valAs<std::int32_t>(grid.textMatrix(row, MeatRecordNo));
  if (n < 1 || n > static_cast<std::int32_t>(animals.size())) return 0;
  return static_cast<double>(
      ageFromBirth(animals[static_cast<std::size_t>(n - 1)].BirthDate, session::g_RefDate));
}

}  // namespace

// Creates the controls, places them and ties their events to the handlers; no data is read here.
// The array indexes given here are the ones the rest of the code relies on, for example TextNb 0
// for the total weight, 1 for the target gain, 2 for the target weight and 3 for the level.
Viande_Pesée::Viande_Pesée()
    : forms::Form(FormName),
      Frame0(add<forms::Frame>("Frame0")),
      Frame1(add<forms::Frame>("Frame1")),
      Frame2(add<forms::Frame>("Frame2")),
      EstimationsLabel(add<forms::Label>("EstimationsLabel")),
      Grid1(add<forms::FlexGrid>("Grid1")),
      Graph1(add<forms::Chart>("Graph1")) {
  setCaption(Title);
  move(0, 0, 14655, 9435);
  // The four heading labels start blank; LoadWeighingForm puts the first animal's lot, national
  // number, work number and name in them.
  const char* titles[] = {"", "", "", ""};
  for (int i = 0; i < 4; ++i) {
    auto& l = LabelTitre.add(i);
    l.setCaption(titles[i]);
    l.move(120 + 3000 * i, 60, 2900, 300);
  }
  Frame0.setCaption("Enregistrement Pesée");
  Frame0.move(120, 480, 5400, 6300);
  Frame1.setCaption("Croissance Type");
  Frame1.move(5640, 480, 4200, 1700);
  Frame2.setCaption("Estimations");
  Frame2.move(5640, 2280, 4200, 3000);

  // One running index shared by the captions of all three frames: the lambda increments it by
  // reference, so each label gets its own number in Legende.
  int legend = 0;
  auto caption = [&](forms::Frame& f, const char* text, int top, int width) {
    auto& l = Legende.add(legend++);
    l.setContainer(&f);
    l.setCaption(text);
    l.move(120, top + 30, width, 285);
  };
  auto place = [](forms::Control& c, forms::Frame& f, int left, int top, int width) {
    c.setContainer(&f);
    c.move(left, top, width, 315);
  };
  // Adds a result box: disabled and out of the tab order, so its text comes from code. The
  // calculations and the save read these texts back, so what is written in them must stay a
  // readable number or be empty.
  auto grey = [&](forms::ControlArray<forms::TextBox>& array, int index, forms::Frame& f, int left, int top) {
    auto& t = array.add(index);
    place(t, f, left, top, 1095);
    t.setBackColor(Grey);
    t.setEnabled(false);
    t.setTabStop(false);
    return &t;
  };
  // Adds a date box and, on request, its calendar button under the same index, which is how
  // CommandDate_Click knows the box it serves. The handlers capture index by value because they
  // run long after this lambda has returned.
  auto dateBox = [&](int index, forms::Frame& f, int left, int top, bool withButton) {
    auto& box = MaskEdBoxDate.add(index);
    place(box, f, left, top, 1215);
    ui::SetupDateBox(box);
    box.onGotFocus = [&box] { ui::DateBoxFocusIn(box); };
    box.onLostFocus = [this, index] { MaskEdBoxDate_LostFocus(index); };
    box.onKeyDown = [&box](int& k, int s) { ui::DateBoxEnterToTab(box, k, s); };
    box.onKeyPress = [&box](int& k) { ui::DateBoxBackspaceReset(box, k); };
    box.onChange = [this, index] { MaskEdBoxDate_Change(index); };
    if (!withButton) return;
    auto& button = CommandDate.add(index);
    place(button, f, left + 1215, top, 315);
    button.setCaption("...");
    button.onClick = [this, index] { CommandDate_Click(index); };
  };
  // Adds a box for a typed number. Its value is taken up when the focus leaves it, in
  // TextNb_LostFocus, and not at each key.
  auto number = [&](int index, forms::Frame& f, int left, int top) {
    auto& t = TextNb.add(index);
    place(t, f, left, top, 1095);
    t.onGotFocus = [this, index] { TextNb_GotFocus(index); };
    t.onLostFocus = [this, index] { TextNb_LostFocus(index); };
    t.onKeyPress = [this, index](int& k) { TextNb_KeyPress(index, k); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  };

  // The weighing.
  constexpr int L = 2640;
  auto row = [](int k) { return 300 + 400 * k; };
  caption(Frame0, " Date", row(0), 2400);
  dateBox(0, Frame0, L, row(0), true);
  caption(Frame0, " Age", row(1), 2400);
  grey(TextGris0, 0, Frame0, L, row(1));
  caption(Frame0, " Pds Naiss", row(2), 2400);
  grey(TextGris0, 7, Frame0, L, row(2));
  caption(Frame0, " Poids total (kg)", row(3), 2400);
  number(0, Frame0, L, row(3));
  caption(Frame0, " Nombre d'animaux", row(4), 2400);
  grey(TextGris0, 1, Frame0, L, row(4));
  caption(Frame0, " Poids individuel (kg)", row(5), 2400);
  grey(TextGris0, 2, Frame0, L, row(5));
  caption(Frame0, " GMQ", row(6), 2400);
  grey(TextGris0, 3, Frame0, L, row(6));
  caption(Frame0, " Ecart", row(7), 2400);
  grey(TextGris0, 4, Frame0, L, row(7));
  caption(Frame0, " Gain", row(8), 2400);
  grey(TextGris0, 5, Frame0, L, row(8));
  caption(Frame0, " Ecart", row(9), 2400);
  grey(TextGris0, 6, Frame0, L, row(9));
  caption(Frame0, " Aptitude", row(10), 2400);
  auto& aptitudes = Combo1.add(1);
  place(aptitudes, Frame0, L, row(10), 2200);
  aptitudes.sorted = true;
  aptitudes.style = forms::ComboBox::DropDownList;
  aptitudes.onClick = [this] { Combo1_Click(1); };
  auto& plus0 = CommandPlus.add(0);
  place(plus0, Frame0, L + 2250, row(10), 315);
  plus0.setCaption("+");
  plus0.onClick = [this] { CommandPlus_Click(0); };
  caption(Frame0, " Niveau", row(11), 2400);
  number(3, Frame0, L, row(11));
  caption(Frame0, " Observation", row(12), 2400);
  auto& note = RichTextBox.add(0);
  note.setContainer(&Frame0);
  note.move(L, row(12), 2640, 900);
  ui::LimitToField(note, &store::WeighingRecord::Observation);

  // The standard curve.
  caption(Frame1, " Ages pesées (jours)", 300, 2500);
  auto& ages = Combo1.add(0);
  place(ages, Frame1, 2700, 300, 900);
  ages.sorted = true;
  ages.style = forms::ComboBox::DropDownList;
  ages.onClick = [this] { Combo1_Click(0); };
  auto& plus1 = CommandPlus.add(1);
  place(plus1, Frame1, 3660, 300, 315);
  plus1.setCaption("+");
  plus1.onClick = [this] { CommandPlus_Click(1); };
  caption(Frame1, " Poids type à cet âge (kg)", 720, 2500);
  grey(TextGris1, 0, Frame1, 2700, 720);
  caption(Frame1, " GMQ type à cet âge (gr)", 1140, 2500);
  grey(TextGris1, 1, Frame1, 2700, 1140);

  // The estimates.
  caption(Frame2, "  Objectif Date", 300, 2200);
  dateBox(1, Frame2, 2400, 300, true);
  caption(Frame2, "avec GMQ (gr)", 720, 2200);
  number(1, Frame2, 2400, 720);
  caption(Frame2, "-----> Poids (kg)", 1140, 2200);
  grey(TextGris2, 0, Frame2, 2400, 1140);
  EstimationsLabel.setContainer(&Frame2);
  EstimationsLabel.setCaption("OU");
  EstimationsLabel.move(1800, 1560, 495, 285);
  caption(Frame2, " Objectif Poids (kg)", 1980, 2200);
  number(2, Frame2, 2400, 1980);
  // The total weight and the two targets go as typed into their fields of the weighing.
  ui::LimitToField(TextNb(0), &store::WeighingRecord::TotalWeight);
  ui::LimitToField(TextNb(1), &store::WeighingRecord::TargetDailyGain);
  ui::LimitToField(TextNb(2), &store::WeighingRecord::TargetWeight);
  caption(Frame2, "-----> Date", 2400, 2200);
  // Box 2 receives the date worked out by dateForTargetWeight, so it gets no calendar button and
  // takes the grey of the result boxes.
  dateBox(2, Frame2, 2400, 2400, false);
  MaskEdBoxDate(2).setBackColor(Grey);

  auto& save = Command1.add(0);
  save.setCaption("Enregistrer");
  save.move(5640, 5400, 1400, 375);
  save.onClick = [this] { Command1_Click(0); };

  Graph1.move(9960, 480, 4560, 6300);
  Graph1.kind = forms::Chart::Line;
  Graph1.xTitle = "Age (jours)";
  Graph1.yTitle = "Poids (kg)";

  Grid1.move(120, 6900, 14400, 2400);
  Grid1.setCols(15);
  Grid1.setRows(2);
  Grid1.onKeyDown = [this](int& k, int s) { Grid1_KeyDown(k, s); };

  // A single calendar frame serves the date boxes; the box to fill is found through
  // session::g_CalendarTarget when a day is clicked.
  Calendar = ui::BuildCalendarFrame(*this, 5640, 2280);
  Calendar.view->onDateClick = [this](const base::Date& d) { MonthView_DateClick(d); };
  Calendar.today->onClick = [this] { MonthViewCommand_Click(); };
  Calendar.close->onClick = [this] { CommandCalend_Click(); };
}

void Viande_Pesée::Form_Load() {
  ui::KeepOnTop(*this);
  // The suffix is appended here and not in LoadWeighingForm, which runs again after each save or
  // deletion and would add it another time.
  setCaption(caption() + session::g_CaptionSuffix);
  // If the session's reference date is not a readable date, the calendar keeps the day it already
  // shows.
  if (const auto ref = base::parseDate(session::g_RefDate)) Calendar.view->setValue(*ref);
  AgeReferenceDate = session::g_RefDate;
  LoadWeighingForm();
}

// ---- the load -----------------------------------------------------------------------------------

void Viande_Pesée::LoadWeighingForm() {
  // Set for the whole load: selecting a type age below may call Combo1_Click, which must not
  // compute figures from boxes that are only partly filled. It is cleared as the last step, so an
  // early return added to this method would have to clear it too.
  loading_ = true;
  for (int i = 0; i <= 7; ++i) TextGris0(i).setText("");
  for (int i = 0; i <= 1; ++i) TextGris1(i).setText("");
  TextGris2(0).setText("");
  for (int i = 0; i <= 3; ++i) TextNb(i).setText("");
  RichTextBox(0).setText("");
  ui::DateBoxReset(MaskEdBoxDate(1));
  ui::DateBoxReset(MaskEdBoxDate(2));
  // The weighing date and AgeReferenceDate start on the same day, the one to which ages are
  // counted from birth dates below. MaskEdBoxDate_Change later shifts the age by the days between
  // the two, so they have to agree here.
  MaskEdBoxDate(0).setText(session::g_RefDate);
  AgeReferenceDate = session::g_RefDate;

  // The history grid's layout.
  Grid1.clear();
  Grid1.setRows(2);
  for (int c = 0; c < 15; ++c) {
    Grid1.setColWidth(c, 700);
    Grid1.setColAlignment(c, forms::Align::Center);
  }
  // Columns that differ from the general width of 700. Width 0 hides column 0, whose record number
  // Grid1_KeyDown needs to delete a weighing.
  constexpr std::pair<int, int> widths[] = {{0, 0},     {1, 1000}, {2, 500},   {3, 1800},
                                            {10, 1800}, {11, 500}, {12, 2000}, {13, 1000}};
  for (const auto& [c, w] : widths) Grid1.setColWidth(c, w);
  constexpr const char* titles[] = {"",         "Date",  "Grp",         "Lot",       "Pds Naiss",
                                    "Age",      "Poids", "Ecart",       "GMQ",       "Ecart",
                                    "Aptitude", "Niv.",  "Observation", "Date Prév", "Pds Prév"};
  for (int c = 0; c < 15; ++c) Grid1.setTextMatrix(0, c, titles[c]);
  for (int i = 0; i < 4; ++i) LabelTitre(i).setCaption("");

  // The group, from the selection grid.
  AnimalCount = 0;
  // Values kept when no animal is selected. The age starts at 1, the same floor as is applied to a
  // mean of 0 further down.
  MeanAgeDays = 1;
  MeanBirthWeight = 0;
  std::string firstAnimal;
  const forms::FlexGrid* grid = selectionGrid();
  // A missing grid and a grid without animals both end as an empty list, so inside the block grid
  // is known not to be null and rows.front() exists.
  if (const std::vector<int> rows = grid ? animalRows(*grid) : std::vector<int>{}; !rows.empty()) {
    // The count is capped to what a 16-bit integer holds, so 40000 rows would be recorded as 32767
    // instead of wrapping to a negative number.
    AnimalCount = static_cast<std::int16_t>(std::min<std::size_t>(rows.size(), 32767));
    store::RecordFile<store::AnimalRecord> file(store::AnimalsFile);
    const auto animals = file.readAll(store::countedRecords(store::AnimalsCounterFile, file.slots()));
    std::vector<double> ages, birthWeights;
    // Ages and birth weights are gathered one entry per animal row; a birth weight cell is read as
    // a number whatever text it holds.
    for (int r : rows) {
      ages.push_back(rowAge(*grid, r, animals));
      birthWeights.push_back(base::val(grid->textMatrix(r, MeatBirthWeight)));
    }
    const std::int16_t mean = meanAgeDays(ages).value_or(0);
    TextGris0(0).setText(num(mean));
    // The box shows the mean as it is, even 0, while MeanAgeDays is raised to 1. With a mean of 0
    // the box reads "0" and the nearest type age is looked up for day 1.
    MeanAgeDays = mean == 0 ? std::int16_t{1} : mean;
    MeanBirthWeight = meanBirthWeight(birthWeights).value_or(0.0f);
    TextGris0(7).setText(num(MeanBirthWeight));
    // The first row stands for the whole group: it gives the headings, and its national number
    // selects the weighings listed in the history and drawn in the chart.
    const int first = rows.front();
    LabelTitre(0).setCaption(grid->textMatrix(first, MeatLot));
    LabelTitre(1).setCaption(grid->textMatrix(first, MeatNationalNo));
    LabelTitre(2).setCaption(grid->textMatrix(first, MeatWorkNo));
    LabelTitre(3).setCaption(grid->textMatrix(first, MeatName));
    firstAnimal = base::trim(grid->textMatrix(first, MeatNationalNo));
  }
  TextGris0(1).setText(num(AnimalCount));

  // The standard growth curve and the meat aptitudes.
  Combo1(0).clear();
  // Clearing both arrays matters when the new curve is shorter than the one loaded before, whose
  // last values would otherwise remain.
  TypeWeights.fill(0);
  TypeDailyGains.fill(0);
  std::vector<double> typeAges;
  int k = 0;
  for (const auto& point : store::readList(GrowthCurveFile)) {
    if (k >= MaxCurvePoints) break;
    Combo1(0).addItem(point.Label);
    TypeWeights[static_cast<std::size_t>(k)] = point.Number;
    TypeDailyGains[static_cast<std::size_t>(k)] = point.Number2;
    typeAges.push_back(base::val(point.Label));
    ++k;
  }
  // Chooses the type age from the group's mean age, so MeanAgeDays must be set before this point.
  // With an empty curve nothing is selected, and showTypeValues leaves the two boxes blank as
  // cleared above.
  selectNearestTypeAge();
  showTypeValues();
  Combo1(1).clear();
  for (const auto& item : store::readList(MeatAptitudesFile)) {
    Combo1(1).addItem(item.Label);
    // The list is sorted, so a new entry need not land at the end: newIndex() gives the place it
    // really took, and the number is attached there.
    Combo1(1).setItemData(Combo1(1).newIndex(), item.Number);
  }

  // The first animal's weighings, newest record first, in one pass over the file.
  std::vector<store::WeighingRecord> history;
  {
    // The read stops at the smaller of the counter and the slots present, so a counter ahead of
    // the file does not lead past its end. The empty test on firstAnimal is needed too: with no
    // animal selected, records with a blank national number would otherwise match.
    const std::int32_t count = store::readCounter(store::WeighingCounter);
    store::RecordFile<store::WeighingRecord> file(store::WeighingFile);
    for (auto& w : file.readAll(std::min(count, file.slotCount())))
      if (!firstAnimal.empty() && !store::isDeleted(w.ShownNationalNo) &&
          base::trim(w.ShownNationalNo) == firstAnimal)
        history.push_back(std::move(w));
  }
  std::vector<PastWeighing> past;
  int row = 0;
  // Records were collected in file order, so walking them backwards puts the highest record number
  // at the top.
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    const auto& w = *it;
    ++row;
    // The grid starts with the titles and one blank row, which takes the first weighing. The
    // second one has row = 2 with 2 rows present, so the grid grows to 3.
    if (row >= Grid1.rows()) Grid1.setRows(row + 1);
    // The order must follow the titles set above, with the record number first in the hidden
    // column.
    const std::string cells[] = {std::to_string(w.RecNo),     base::trim(w.WeighingDate),
                                 std::to_string(w.GroupSize), base::trim(w.Lot),
                                 base::trim(w.BirthWeight),   std::to_string(w.AgeDays),
                                 base::trim(w.Weight),        base::trim(w.WeightDeviation),
                                 base::trim(w.DailyGain),     base::trim(w.DailyGainDeviation),
                                 base::trim(w.Aptitude),      std::to_string(w.Level),
                                 base::trim(w.Observation),   base::trim(w.TargetWeightDate),
                                 base::trim(w.TargetWeight)};
    for (int c = 0; c < 15; ++c) Grid1.setTextMatrix(row, c, cells[c]);
    past.push_back({static_cast<double>(w.AgeDays), base::val(w.Weight), base::val(w.DailyGain)});
  }

  // The growth chart: "Type" at every standard age, "Animal" where a weighing is carried to it.
  Graph1.labels.clear();
  Graph1.series.assign(2, {});
  Graph1.series[0].legend = "Type";
  Graph1.series[1].legend = "Animal";
  Graph1.missing.assign(2, {});
  const auto animal = animalSeries(typeAges, past);
  // Labels, values and missing flags are pushed together so that index i means the same age in
  // each. An age with no animal value gets a placeholder 0 and is flagged missing, which
  // distinguishes it from a weight of 0.
  for (std::size_t i = 0; i < typeAges.size(); ++i) {
    Graph1.labels.push_back(num(typeAges[i]));
    Graph1.series[0].values.push_back(TypeWeights[i]);
    Graph1.series[1].values.push_back(animal[i].value_or(0));
    Graph1.missing[1].push_back(!animal[i].has_value());
  }
  Graph1.touch();
  loading_ = false;
}

// Reads the ages back from the list itself, so the index found is a position in the list as
// displayed. If no age is found, the current selection stays.
void Viande_Pesée::selectNearestTypeAge() {
  std::vector<double> ages;
  ages.reserve(static_cast<std::size_t>(Combo1(0).listCount()));
  for (int i = 0; i < Combo1(0).listCount(); ++i) ages.push_back(base::val(Combo1(0).list(i)));
  if (const auto index = nearestTypeAge(ages, MeanAgeDays)) Combo1(0).setListIndex(*index);
}

// Without a selection the index is negative and the boxes keep their text; the upper test guards
// the array access.
void Viande_Pesée::showTypeValues() {
  const int i = Combo1(0).listIndex();
  if (i < 0 || i >= static_cast<int>(TypeWeights.size())) return;
  TextGris1(0).setText(num(TypeWeights[static_cast<std::size_t>(i)]));
  TextGris1(1).setText(num(TypeDailyGains[static_cast<std::size_t>(i)]));
}

void Viande_Pesée::Combo1_Click(int index) {
  showTypeValues();
  // A new type age brings the figures up to date when a total weight is typed.
  if (index == 0 && !loading_) weighingFigures();
}

// ---- the calculations --------------------------------------------------------------------------------

void Viande_Pesée::weighingFigures() {
  // The inputs are taken from the boxes as shown, apart from the head count and the mean birth
  // weight kept as members. When the calculation returns nothing, the figures already displayed
  // stay as they are.
  WeighingInput in;
  in.totalWeight = base::val(TextNb(0).text());
  in.animalCount = AnimalCount;
  in.meanBirthWeight = MeanBirthWeight;
  in.ageDays = base::val(TextGris0(0).text());
  in.typeAge = base::val(Combo1(0).text());
  in.typeWeight = base::val(TextGris1(0).text());
  in.typeDailyGain = base::val(TextGris1(1).text());
  const auto f = production::weighingFigures(in);
  if (!f) return;
  TextGris0(2).setText(num(f->individualWeight));
  TextGris0(5).setText(num(f->gain));
  // The daily gain and the two deviations are optional: one that could not be computed empties its
  // box, so an old figure does not remain beside new ones.
  TextGris0(3).setText(f->dailyGain ? num(*f->dailyGain) : "");
  TextGris0(4).setText(f->dailyGainDeviation ? signedText(*f->dailyGainDeviation) : "");
  TextGris0(6).setText(f->weightDeviation ? signedText(static_cast<double>(*f->weightDeviation)) : "");
  // Carries the gain just computed into the estimates as the starting gain, replacing one typed by
  // hand. An empty gain empties that box as well.
  TextNb(1).setText(TextGris0(3).text());
}

// Projects the individual weight to the target date with the gain in TextNb(1). The flag tells
// where the call comes from: leaving the gain box with 0 or nothing in it does nothing, whereas a
// change of target date goes on even with a gain of 0.
void Viande_Pesée::weightAtTargetDate(bool fromDailyGainBox) {
  if (base::val(MaskEdBoxDate(0).text()) == 0 || base::val(MaskEdBoxDate(1).text()) == 0) return;
  if (fromDailyGainBox && base::val(TextNb(1).text()) == 0) return;
  const auto weight = weightAtDate(base::val(TextGris0(2).text()), base::val(TextNb(1).text()),
                                   MaskEdBoxDate(0).text(), MaskEdBoxDate(1).text());
  if (!weight) {
    // A missing result can have several causes, so the dates are compared again and the message
    // appears only when the target is before the weighing. In the other cases the result is just
    // cleared.
    const auto from = base::parseDate(MaskEdBoxDate(0).text());
    const auto to = base::parseDate(MaskEdBoxDate(1).text());
    if (from && to && *to < *from)
      forms::MsgBox("Dates non concordantes", forms::mb::Critical, "Estimations de croissance");
    TextGris2(0).setText("");
    return;
  }
  TextGris2(0).setText(num(static_cast<double>(*weight)));
}

// The opposite estimate: from the individual weight, the gain and a target weight to a date, shown
// in box 2. With no weighing date or target weight the box is left alone; if no date can be found
// it is reset, so an earlier answer does not linger.
void Viande_Pesée::dateForTargetWeight() {
  if (base::val(MaskEdBoxDate(0).text()) == 0 || base::val(TextNb(2).text()) == 0) return;
  const auto date = dateForWeight(base::val(TextGris0(2).text()), base::val(TextNb(1).text()),
                                  base::val(TextNb(2).text()), MaskEdBoxDate(0).text());
  if (date)
    MaskEdBoxDate(2).setText(*date);
  else
    ui::DateBoxReset(MaskEdBoxDate(2));
}

void Viande_Pesée::MaskEdBoxDate_Change(int index) {
  const auto day = base::parseDate(MaskEdBoxDate(index).text());
  if (!day) return;  // a date being typed, or no real day: nothing yet
  if (index == 0) {
    // Shifts the age by the days between the last date counted and the new one. With an age of 100
    // on 1 March, choosing 11 March gives d = 10 and 110 days; going back to 6 March then gives d
    // = -5 and 105. If the reference is unreadable, the new date becomes the reference and the age
    // is unchanged.
    const auto from = base::parseDate(AgeReferenceDate);
    if (!from) {
      AgeReferenceDate = MaskEdBoxDate(0).text();
      return;
    }
    const std::int64_t d = base::daysBetween(*from, *day);
    if (d == 0) return;
    const double age = base::val(TextGris0(0).text()) + static_cast<double>(d);
    TextGris0(0).setText(num(age));
    // The reference moves along with the age. Left at the old date, the next change would add the
    // same days a second time.
    AgeReferenceDate = MaskEdBoxDate(0).text();
    // The box keeps an age outside the 16-bit range, but MeanAgeDays then stays at its former
    // value and so does the basis for choosing the type age.
    if (fits16(age)) MeanAgeDays = static_cast<std::int16_t>(base::roundEven(age));
    // Selecting the type age by code may raise Combo1_Click; the flag keeps that from computing,
    // so the figures are worked out once, at the end, with the type values up to date.
    loading_ = true;
    selectNearestTypeAge();
    loading_ = false;
    showTypeValues();
    // The figures follow the new age when a total weight is typed.
    weighingFigures();
  } else if (index == 1) {
    // A complete target date is used at once, without waiting for the box to lose the focus.
    weightAtTargetDate(false);
  }
}

void Viande_Pesée::MaskEdBoxDate_LostFocus(int index) { ui::DateBoxValidate(MaskEdBoxDate(index)); }

void Viande_Pesée::TextNb_GotFocus(int index) { ui::FocusColoursIn(TextNb(index)); }

// Each box starts the calculation that depends on it: the total weight the figures, the gain the
// projected weight, the target weight the date. The level, index 3, feeds none.
void Viande_Pesée::TextNb_LostFocus(int index) {
  ui::FocusColoursOut(TextNb(index));
  if (index == 0) weighingFigures();
  if (index == 1) weightAtTargetDate(true);
  if (index == 2) dateForTargetWeight();
}

void Viande_Pesée::TextNb_KeyPress(int index, int& keyAscii) { ui::DigitBox(TextNb(index), keyAscii); }

// ---- saving and deleting ----------------------------------------------------------------------------

void Viande_Pesée::Command1_Click(int) {
  // Saves in two stages: all the checks come first and leave without writing, then the commit
  // writes everything. The grid is read again here, since it belongs to another window; if that
  // window is gone, the method ends without a message.
  forms::FlexGrid* grid = selectionGrid();
  if (!grid) return;
  const std::vector<int> animalsWeighed = animalRows(*grid);
  if (animalsWeighed.empty()) {
    forms::MsgBox("Veuillez choisir les animaux de la pesée", forms::mb::Exclamation, "Croissance - Pesées");
    return;
  }
  const int rows = static_cast<int>(animalsWeighed.size());
  // Every 16-bit value is checked before the first write.
  const double values[] = {base::val(TextNb(3).text()), base::val(TextGris0(0).text()),
                           base::val(TextGris0(1).text())};
  bool fit = true;
  // The test applies the same rounding as the casts that follow, because rounding can cross the
  // limit: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768 and is refused.
  for (double v : values) fit = fit && fits16(static_cast<double>(base::roundEven(v)));
  for (int r : animalsWeighed)
    fit = fit && fits16(static_cast<double>(base::roundEven(base::val(grid->textMatrix(r, MeatWorkNo)))));
  store::SlotFile slots(store::WeighingFile, store::WeighingRecord::SlotLength);
  const std::int32_t first = store::nextRecordNo(store::WeighingCounter, slots);
  // One record serves for the whole group: the shared fields are filled here, and the loop further
  // down replaces the number, identity, category and lot before each write.
  store::WeighingRecord w;
  w.Aptitude = Combo1(1).text();
  w.Level = static_cast<std::int16_t>(base::roundEven(values[0]));
  w.WeighingDate = MaskEdBoxDate(0).text();
  w.AgeDays = static_cast<std::int16_t>(base::roundEven(values[1]));
  w.BirthWeight = TextGris0(7).text();
  w.TotalWeight = TextNb(0).text();
  w.GroupSize = static_cast<std::int16_t>(base::roundEven(values[2]));
  w.Weight = TextGris0(2).text();
  w.DailyGain = TextGris0(3).text();
  w.DailyGainDeviation = TextGris0(4).text();
  w.GainSinceBirth = TextGris0(5).text();
  w.WeightDeviation = TextGris0(6).text();
  w.Observation = RichTextBox(0).text();
  w.TargetDailyGain = TextNb(1).text();
  w.TargetDate = MaskEdBoxDate(1).text();
  w.WeightAtTargetDate = TextGris2(0).text();
  w.TargetWeight = TextNb(2).text();
  w.TargetWeightDate = MaskEdBoxDate(2).text();
  // A weight or a figure worked out from it that its field would not hold whole is refused, as
  // a number too large for a whole-number field is: nothing is written.
  using W = store::WeighingRecord;
  const bool cut =
      store::firstCutField(w, {&W::BirthWeight, &W::TotalWeight, &W::Weight, &W::DailyGain,
                               &W::DailyGainDeviation, &W::GainSinceBirth, &W::WeightDeviation,
                               &W::TargetDailyGain, &W::WeightAtTargetDate, &W::TargetWeight}) != nullptr;
  if (!fit || cut) {
    forms::MsgBox("Nombre incorrect", forms::mb::Critical, "Croissance - Pesées");
    return;
  }
  // Asks for room for as many new records as there are animals, up to the 16-bit record number
  // limit. The cast to RecNo in the loop depends on this check.
  if (!ui::Saved(store::roomFor(store::WeighingCounter, slots, store::MaxRecNo16, rows), {},
                 "Croissance - Pesées"))
    return;
  store::RecordFile<store::WeighingRecord> file(store::WeighingFile);
  // Every animal's weighing and the counter, as one save: all of them or none. The folder, the
  // file's length and the counter go into the journal's one write.
  const std::size_t weighed = animalsWeighed.size();
  // One animal is named, a group counted.
  const int one = animalsWeighed.front();
  store::Commit commit(store::SaveWords(
      "la pesée du " + w.WeighingDate + " de " +
      (weighed > 1
           ? std::to_string(weighed) + " animaux"
           : store::animalInWords(grid->textMatrix(one, MeatNationalNo), grid->textMatrix(one, MeatName)))));
  if (!ui::Saved(commit.refusal(), {}, "Croissance - Pesées")) return;
  commit.keepAhead(file.slots(), {});
  commit.keepAhead({store::WeighingCounter});
  if (!ui::Saved(commit, commit.makeFolder("Production"), {}, "Croissance - Pesées")) return;
  // Starts one below the first free number because the loop increments before use, and so ends on
  // the last number written. With first = 41 and three animals, the records are 41, 42 and 43 and
  // the counter is written as 43.
  std::int32_t n = first - 1;
  for (int r : animalsWeighed) {
    w.RecNo = static_cast<std::int16_t>(++n);
    w.ShownNationalNo = grid->textMatrix(r, MeatNationalNo);
    w.WorkNo = static_cast<std::int16_t>(base::roundEven(base::val(grid->textMatrix(r, MeatWorkNo))));
    w.Name = grid->textMatrix(r, MeatName);
    w.Category = grid->textMatrix(r, MeatCategory);
    w.Lot = grid->textMatrix(r, MeatLot);
    // A failed write leaves the method at once, before the counter is written and before finish()
    // is reached.
    if (!ui::Saved(commit, file.write(commit, n, w))) return;
  }
  if (!ui::Saved(commit, commit.writeCounter(store::WeighingCounter, n))) return;
  if (!ui::Saved(commit, commit.finish())) return;
  // Clears the entry boxes for the next weighing and reads the history again, so the records just
  // saved show up if the first animal is still selected.
  LoadWeighingForm();
}

// Deletes the weighing of the selected history row. The confirmation has "No" as its default
// button, so pressing Enter straight away deletes nothing.
void Viande_Pesée::Grid1_KeyDown(int& keyCode, int shift) {
  (void)shift;
  if (keyCode != forms::key::Back && keyCode != forms::key::Delete && keyCode != 3) return;
  const int answer = forms::MsgBox("CONFIRMATION DE LA SUPPRESSION ?",
                                   forms::mb::YesNo + forms::mb::Exclamation + forms::mb::DefaultButton2);
  if (answer != forms::mb::Yes) return;
  const int row = Grid1.rowSel();
  Grid1.setRow(row);
  // The title row and a blank row carry no record number, which gives 0 and ends the method before
  // any file is touched.
  const auto n = base::valAs<std::int32_t>(Grid1.textMatrix(row, HistoryRecordNo));
  if (n <= 0) return;
  // The deleted slot: the marker in the national number, every other byte zero.
  using W = store::WeighingRecord;
  const store::SlotFile file(store::WeighingFile, W::SlotLength);
  // The record is read before it is overwritten, because its date and animal are needed for the
  // words that describe this deletion.
  const W weighing = store::RecordFile<W>(store::WeighingFile).read(n);
  const store::SaveWords words("la suppression de la pesée du " + base::trim(weighing.WeighingDate) + " de " +
                               store::animalInWords(weighing.ShownNationalNo, weighing.Name));
  if (!ui::SavedWhole(words, [&](store::Commit& c) {
        // The slot is overwritten in place and the counter left alone, so the other weighings keep
        // their numbers. The reload then skips the marked slot through isDeleted.
        return c.write(file, n, store::deletedSlot<W>("ShownNationalNo", W::SlotLength));
      }))
    return;
  LoadWeighingForm();
}

// ---- calendar and "+" -----------------------------------------------------------------------------------

void Viande_Pesée::CommandDate_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Viande_Pesée::CommandCalend_Click() { ui::CalendarFrameClose(Calendar); }

// The target index belongs to the session and not to this window, so it is checked against the
// date boxes existing here before one is accessed. MonthViewCommand_Click needs the same test.
void Viande_Pesée::MonthView_DateClick(const base::Date& day) {
  if (MaskEdBoxDate.exists(session::g_CalendarTarget))
    ui::CalendarFrameDay(Calendar, MaskEdBoxDate(session::g_CalendarTarget), day);
}

void Viande_Pesée::MonthViewCommand_Click() {
  if (MaskEdBoxDate.exists(session::g_CalendarTarget))
    ui::CalendarFrameToday(Calendar, MaskEdBoxDate(session::g_CalendarTarget));
}

// Both "+" buttons, aptitudes and type ages, open the same list window. This handler reloads
// neither list; they are filled by LoadWeighingForm.
void Viande_Pesée::CommandPlus_Click(int) { ui::KeepOnTop(ui::OpenListWindow("PropAnimViande")); }

FORMS_REGISTER(Viande_Pesée);

}  // namespace production
