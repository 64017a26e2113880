#include "production/lait_grids.h"

#include "base/convert.h"
#include "base/date_keys.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/files.h"
#include "store/repro_records.h"
#include "ui/animal_list.h"
#include "ui/date_box.h"
#include "ui/focus_colours.h"
#include "ui/input_boxes.h"
#include "ui/search_panels.h"

namespace milk {

namespace {

struct Column {
  const char* title;
  int width;
};

constexpr Column RegisterColumns[RegisterCols] = {{"", 0},
                                                  {"N° national", 1800},
                                                  {"N° travail", 500},
                                                  {"Nom", 1800},
                                                  {"Age", 700},
                                                  {"Lot", 1800},
                                                  {"Vêlage", 1000},
                                                  {"N°Lact", 500},
                                                  {"Durée", 500},
                                                  {"Sanitaire", 1000},
                                                  {"N°Ctrl", 700},
                                                  {"Date Ctrl", 1000},
                                                  {"Prod/J", 500},
                                                  {"TB", 500},
                                                  {"TP", 500},
                                                  {"Germes", 500},
                                                  {"Cell.", 500},
                                                  {"Spores", 500},
                                                  {"Lipo", 500},
                                                  {"Inhib", 500},
                                                  {"Observation", 4000}};

constexpr Column HerdColumns[HerdCols] = {{"", 0},
                                          {"N° national", 1800},
                                          {"N° travail", 500},
                                          {"Nom", 1800},
                                          {"Age", 700},
                                          {"Lot", 1800},
                                          {"Vêlage", 1000},
                                          {"N°Lact.", 700},
                                          {"Dur.Lact.", 700},
                                          {"Sanitaire", 1500},
                                          {"Déb.Sanit", 1000},
                                          {"Fin Sanit", 1000},
                                          {"N°Ctrl", 700},
                                          {"Date Ctrl", 1000},
                                          {"Prod/J", 700},
                                          {"TB", 700},
                                          {"TP", 700},
                                          {"Germes", 700},
                                          {"Cell.", 700},
                                          {"Spores", 700},
                                          {"Lipo", 700},
                                          {"Inhib", 700},
                                          {"Observation", 4000}};

template <int N>
void layOut(forms::FlexGrid& grid, const Column (&columns)[N]) {
  grid.clear();
  grid.setCols(N);
  grid.setRows(2);
  for (int c = 0; c < N; ++c) {
    grid.setColWidth(c, columns[c].width);
    grid.setTextMatrix(0, c, columns[c].title);
  }
}

}  // namespace

void resetRegisterGrid(forms::FlexGrid& grid) {
  layOut(grid, RegisterColumns);
  for (int c = 0; c < RegisterCols; ++c)
    grid.setColAlignment(c, c >= 7 && c <= 19 ? forms::Align::Right : forms::Align::Left);
}

void fillRegisterRow(forms::FlexGrid& grid, int row, const store::MilkControlRecord& r) {
  const std::string cells[RegisterCols] = {std::to_string(r.RecNo),
                                           base::trim(r.ShownNationalNo),
                                           std::to_string(r.WorkNo),
                                           base::trim(r.Name),
                                           base::trim(r.Age),
                                           base::trim(r.Lot),
                                           base::trim(r.CalvingDate),
                                           std::to_string(r.LactationNo),
                                           std::to_string(r.PeriodDays),
                                           base::trim(r.MastitisDate),
                                           std::to_string(r.ControlNo),
                                           base::trim(r.ControlDate),
                                           base::trim(r.DailyYield),
                                           base::trim(r.FatRate),
                                           base::trim(r.ProteinRate),
                                           base::trim(r.Germs),
                                           base::trim(r.CellCount),
                                           base::trim(r.Spores),
                                           base::trim(r.Lipolysis),
                                           base::trim(r.Inhibitors),
                                           base::trim(r.Observation)};
  for (int c = 0; c < RegisterCols; ++c) grid.setTextMatrix(row, c, cells[c]);
}

ui::SortKey registerSortKey(int col, const store::MilkControlRecord& r) {
  auto text = [](const std::string& s) { return ui::SortKey{base::trim(s)}; };
  auto number = [](double x) { return ui::SortKey{base::format(x, "0000")}; };
  auto date = [](const std::string& s) {
    if (base::val(s) > 0) return ui::SortKey{base::periodKey(base::trim(s))};
    return ui::SortKey{"", true};
  };
  switch (col) {
    case 1: return text(r.ShownNationalNo);
    case 2: return number(r.WorkNo);
    case 3: return text(r.Name);
    case 4: return ui::AgeSortKey(ui::AgeTextDays(r.Age));  // the age on the control date
    case 5: return text(r.Lot);
    case 6: return date(r.CalvingDate);
    case 7: return number(r.LactationNo);
    case 8: return number(r.PeriodDays);
    case 9: return date(r.MastitisDate);
    case 10: return number(r.ControlNo);
    case 11: return date(r.ControlDate);
    case 12: return number(base::val(r.DailyYield));
    case 13: return number(base::val(r.FatRate));
    case 14: return number(base::val(r.ProteinRate));
    case 15: return number(base::val(r.Germs));
    case 16: return number(base::val(r.CellCount));
    case 17: return number(base::val(r.Spores));
    case 18: return number(base::val(r.Lipolysis));
    case 19: return number(base::val(r.Inhibitors));
    case 20: return text(r.Observation);
    default: return ui::SortKey{"", true};
  }
}

void resetHerdGrid(forms::FlexGrid& grid) { layOut(grid, HerdColumns); }

double lactationDays() { return store::readValues("Propos/Animaux/PropLait.fic", 8)[6].asNumber(); }

// ---- search panels ------------------------------------------------------------------------------

void buildSearchPanels(forms::Form& form, const SearchPanelControls& c, const SearchPanelHandlers& h) {
  ui::AddSearchPanels(c.frames, {{1, 1320, 960, 3855, 975},
                                 {2, 2160, 1200, 3855, 975},
                                 {3, 3000, 1440, 4815, 975},
                                 {8, 5760, 3960, 4575, 1455},
                                 {10, 960, 2280, 11295, 3975}});
  ui::AddModuleSearchBoxes(c.frames, c.text, c.textNb, nullptr);
  ui::AddPeriodBoxes(
      c.frames(8), [&form](int i) -> forms::Label& { return form.add<forms::Label>("LabelRecherche", i); },
      c.dates, c.calendarButtons, h.calendar);
  ui::WirePeriodBoxes(c.dates, h.dateLeft);
  ui::PlaceLotGrid(c.frames(10), c.lots);
  ui::AddSearchButtons(c.frames, c.search, c.close, {1, 2, 3, 8, 10}, true, h.search, h.close);
  ui::WireSearchTextBoxes(c.text);
  ui::WireSearchNumberBoxes(c.textNb);
}

namespace {

ui::SearchPanelSet panelSet(const SearchPanelControls& c) {
  return {.frames = c.frames,
          .text = c.text,
          .textNb = c.textNb,
          .dates = &c.dates,
          .lots = {c.lots, ui::LotOrder::HighestFirst},
          .periodTitle = "Consultations - Dates Début et Fin"};
}

}  // namespace

void openSearchPanel(const SearchPanelControls& c, int panel, const std::string& caption) {
  ui::OpenSearchPanel(panelSet(c), panel, caption);
}

bool openColumnSearch(const SearchPanelControls& c, forms::FlexGrid& grid, int column) {
  grid.setRow(0);
  grid.setCol(column);
  switch (column) {
    case 1: openSearchPanel(c, 1, "N° national"); return true;
    case 2: openSearchPanel(c, 2, ""); return true;
    case 3: openSearchPanel(c, 3, "Nom"); return true;
    case 5: openSearchPanel(c, 10, ""); return true;
    default: return false;
  }
}

bool searchPanelCheck(const SearchPanelControls& c, int panel) {
  return ui::SearchPanelCheck(panelSet(c), panel);
}

void periodBoxLeft(forms::ControlArray<forms::MaskEdBox>& dates, int index, const char* title) {
  auto& box = dates(index);
  if (box.text() == store::UnsetDate) {
    ui::FocusColoursOut(box);
    return;
  }
  ui::DateBoxValidate(box);
  if (base::periodKey(dates(0).text()) > base::periodKey(dates(1).text())) {
    forms::MsgBox("Dates non concordantes", forms::mb::Critical, title);
    ui::DateBoxReset(box);
  }
}

}  // namespace milk
