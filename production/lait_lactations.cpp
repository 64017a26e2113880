/*
 * Shows one cow's lactation, doing all its work while the window loads. The cow is the row chosen
 * in the list of the cows in lactation, whose grid supplies her number and part of the header. Her
 * controls and the herd's figures come from one reading of the control file through `followUp`,
 * and then fill the grid, the labels and both charts. The list must therefore be loaded first, and
 * a cow without a control closes the window before anything is shown.
 */
#include "production/lait_lactations.h"

#include <optional>

#include "base/convert.h"
#include "production/lait_grids.h"
#include "production/milk_rules.h"
#include "session/program.h"
#include "store/records.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace milk {

namespace {

// In the order of `Label3` and of `herdValues` in `Form_Load`; the three must change together.
constexpr const char* HerdCaptions[] = {
    "Ensemble du troupeau - Total lactation : ", "Moyenne / Jour :", "TB : ", "TP : ", "Cell : "};
constexpr const char* Separator = "      - ";

// The lactation the header speaks of: the cow's lactation begun on the calving of the controls
// shown, else her newest one.
std::optional<store::LactationRecord> headerLactation(const std::string& key, const std::string& calving) {
  // Read from the last record back, so the first match on the cow's number is her newest
  // lactation. If records 3 and 8 are hers and the calving is that of 3, `newest` takes 8 and the
  // loop goes on to 3, which is returned; without a match on the calving, 8 is. The result is
  // empty when she has no record.
  store::RecordFile<store::LactationRecord> file(store::LactationFile);
  const std::int32_t count = store::countedRecords(store::LactationCounter, file.slots());
  std::optional<store::LactationRecord> newest, same;
  for (std::int32_t n = count; n >= 1 && !same; --n) {
    store::LactationRecord l = file.read(n);
    if (base::trim(l.ShownNationalNo) != key) continue;
    if (!newest) newest = l;
    if (base::trim(l.CalvingDate) == calving) same = l;
  }
  return same ? same : newest;
}

void setChart(forms::Chart& chart, const char* title, const ChartSeries& s,
              std::initializer_list<const char*> legends) {
  // The legends name the series in order, so `s.values` must hold at least as many series as there
  // are legends. The old series are cleared first, and `touch` comes last, once the new data is in
  // place.
  chart.kind = forms::Chart::Line;
  chart.title = title;
  chart.xTitle = "N° Contrôle";
  chart.labels = s.labels;
  chart.series.clear();
  std::size_t i = 0;
  for (const char* legend : legends) chart.series.push_back({legend, s.values[i++]});
  chart.touch();
}

}  // namespace

Lait_Lactations::Lait_Lactations()
    : forms::Form(FormName),
      Frame1(add<forms::Frame>("Frame1")),
      Grid2(add<forms::FlexGrid>("Grid2")),
      Graph1(add<forms::Chart>("Graph1")),
      Graph2(add<forms::Chart>("Graph2")) {
  setCaption(Title);
  move(0, 0, 15360, 9900);
  Frame1.setCaption("");
  Frame1.move(0, 0, 15240, 9360);
  Frame1.setBackColor(forms::RGB(255, 255, 220));
  // Kept hidden until `Form_Load` has found controls to show.
  Frame1.setVisible(false);
  for (int i = 0; i < 3; ++i) {
    auto& l = Label2.add(i);
    l.setContainer(&Frame1);
    l.setBackColor(forms::RGB(255, 255, 220));
    l.move(120, 120 + 300 * i, 8880, 255);
  }
  // The herd's labels stand to the right of the cow's, two on the first line and three on the
  // second.
  const int left[] = {9120, 12600, 9120, 10800, 12600};
  const int width[] = {3435, 2520, 1635, 1755, 2520};
  for (int i = 0; i < 5; ++i) {
    auto& l = Label3.add(i);
    l.setContainer(&Frame1);
    l.setCaption(HerdCaptions[i]);
    l.setFontItalic(true);
    l.setBackColor(forms::RGB(255, 255, 220));
    l.move(left[i], i < 2 ? 120 : 420, width[i], 255);
  }
  Grid2.setContainer(&Frame1);
  Grid2.move(120, 1080, 15000, 3255);
  for (forms::Chart* g : {&Graph1, &Graph2}) {
    g->setContainer(&Frame1);
    g->xTitle = "N° Contrôle";
  }
  // The charts share the grid's width: the first ends at 7575, the second runs from 7665 to 15120,
  // where the grid ends too.
  Graph1.move(120, 4440, 7455, 4815);
  Graph2.move(7665, 4440, 7455, 4815);
}

void Lait_Lactations::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  Grid2.clear();
  Grid2.setCols(15);
  Grid2.setRows(2);
  const char* titles[] = {"",   "N° Lact", "N°Ctrl", "Déb Ctrl", "Fin Ctrl", "Prod/Ctrl", "Prod/J",     "TB",
                          "TP", "Germes",  "Cell.",  "Spores",   "Lipo",     "Inhib",     "Observation"};
  for (int c = 0; c < 15; ++c) {
    // Column 0 holds the record number and is hidden; 3 and 4 are dates and 14 is the observation.
    // The widths add up to 14700, within the grid's 15000.
    Grid2.setColWidth(c, c == 0 ? 0 : c == 3 || c == 4 ? 1000 : c == 14 ? 5000 : 700);
    Grid2.setTextMatrix(0, c, titles[c]);
  }

  // The cow of the row chosen in the list of the cows in lactation.
  forms::Form* list = forms::rt().find("Lait_ListeTroupeau");
  // Null when the list is not loaded or has no such grid; each `cell` below then gives an empty
  // text.
  auto* listGrid = list ? dynamic_cast<forms::FlexGrid*>(list->findControl("Grid1")) : nullptr;
  auto cell = [listGrid](int col) {
    return listGrid ? base::trim(listGrid->textMatrix(listGrid->rowSel(), col)) : std::string();
  };
  const std::string key = cell(HerdNationalNo);
  Label2(0).setCaption(key);

  store::RecordFile<store::MilkControlRecord> file(store::MilkControlFile);
  const std::int32_t count = store::countedRecords(store::MilkControlCounter, file.slots());
  std::vector<store::MilkControlRecord> controls = file.readAll(count);
  const FollowUp f = followUp(controls, key);
  // The return must follow the unloading, since the code below takes the first row. The menu that
  // opens this window checks that it is still loaded before showing it.
  if (f.rows.empty()) {
    ui::NothingInFile("Production laitière\r Rien en fichier pour cet animal");
    Unload();
    return;
  }
  // One row more than the controls, for the titles: 8 controls make 9 rows.
  Grid2.setRows(static_cast<int>(f.rows.size()) + 1);
  int row = 0;
  for (const FollowUpRow& r : f.rows) {
    const store::MilkControlRecord& c = r.control;
    // In the order of `titles`, the record number going to the hidden column.
    const std::string texts[15] = {
        std::to_string(r.recNo),   std::to_string(c.LactationNo), std::to_string(c.ControlNo),
        base::trim(c.PeriodStart), base::trim(c.ControlDate),     base::trim(c.Quantity),
        base::trim(c.DailyYield),  base::trim(c.FatRate),         base::trim(c.ProteinRate),
        base::trim(c.Germs),       base::trim(c.CellCount),       base::trim(c.Spores),
        base::trim(c.Lipolysis),   base::trim(c.Inhibitors),      base::trim(c.Observation)};
    ++row;
    for (int col = 0; col < 15; ++col) Grid2.setTextMatrix(row, col, texts[col]);
  }
  const std::string herdValues[] = {base::numberText(f.herd.quantity), std::to_string(f.herd.dailyMean),
                                    std::to_string(f.herd.fat), std::to_string(f.herd.protein),
                                    std::to_string(f.herd.cells)};
  for (int i = 0; i < 5; ++i) Label3(i).setCaption(std::string(HerdCaptions[i]) + base::trim(herdValues[i]));

  Frame1.setVisible(true);
  // The calving of the first row picks the lactation, so the total and the projection belong to
  // the controls on screen when that lactation is on file.
  const std::optional<store::LactationRecord> lactation =
      headerLactation(key, base::trim(f.rows.front().control.CalvingDate));
  const std::string calving = lactation ? base::trim(lactation->CalvingDate) : std::string();
  const std::string total = lactation ? base::trim(lactation->CumulatedQuantity) : std::string();
  const FollowUpHeader h =
      followUpHeader(calving, base::trim(f.rows.front().control.ControlDate), total, lactationDays());
  // Replaces the bare number set earlier. The identity, age and lot are the texts of the list's
  // row, not a new reading of the animal.
  Label2(0).setCaption(key + Separator + cell(HerdWorkNo) + Separator + cell(HerdName) + Separator +
                       "Age : " + cell(HerdAge) + Separator + "Lot : " + cell(HerdLot));
  // The calving and the rank come from the list's row, the duration from `followUpHeader` and the
  // drying off from the lactation record, blank without one.
  Label2(1).setCaption("Vêlage : " + cell(HerdCalving) + Separator + "N° lact. : " + cell(HerdLactationNo) +
                       Separator + "Durée : " + h.duration + " jours" + Separator + "à tarir le : " +
                       (lactation ? base::trim(lactation->PlannedDryOffDate) : std::string()));
  Label2(2).setCaption("Total lactation : " + total + Separator + "Moyenne/jour : " + h.dailyMean +
                       Separator + "Total prév/lactation : " + base::trim(h.projection));

  // The legends must keep the order in which each function gives its series.
  setChart(Graph1, "Lait par Jour", yieldSeries(f), {"Animal", "Troupeau"});
  setChart(Graph2, "Taux butyreux, Taux protéique, Cellules x 10000", ratesSeries(f), {"TB", "TP", "Cell"});
}

// Registered so that the list can open the window by its name.
FORMS_REGISTER(Lait_Lactations);

}  // namespace milk
