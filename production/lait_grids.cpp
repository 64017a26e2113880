#include "production/lait_grids.h"

#include "base/convert.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/files.h"
#include "store/repro_records.h"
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

constexpr Column RegisterColumns[RegisterCols] = {
    {"", 0},          {"N° national", 1800}, {"N° travail", 500}, {"Nom", 1800},
    {"Age", 700},     {"Lot", 1800},         {"Vêlage", 1000},    {"N°Lact", 500},
    {"Durée", 500},   {"Sanitaire", 1000},   {"N°Ctrl", 700},     {"Date Ctrl", 1000},
    {"Prod/J", 500},  {"TB", 500},           {"TP", 500},         {"Germes", 500},
    {"Cell.", 500},   {"Spores", 500},       {"Lipo", 500},       {"Inhib", 500},
    {"Observation", 4000}};

constexpr Column HerdColumns[HerdCols] = {
    {"", 0},              {"N° national", 1800}, {"N° travail", 500}, {"Nom", 1800},
    {"Age", 700},         {"Lot", 1800},         {"Vêlage", 1000},    {"N°Lact.", 700},
    {"Dur.Lact.", 700},   {"Sanitaire", 1500},   {"Déb.Sanit", 1000}, {"Fin Sanit", 1000},
    {"N°Ctrl", 700},      {"Date Ctrl", 1000},   {"Prod/J", 700},     {"TB", 700},
    {"TP", 700},          {"Germes", 700},       {"Cell.", 700},      {"Spores", 700},
    {"Lipo", 700},        {"Inhib", 700},        {"Observation", 4000}};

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
  const std::string cells[RegisterCols] = {
      std::to_string(r.RecNo),        base::trim(r.ShownNationalNo), std::to_string(r.WorkNo),
      base::trim(r.Name),             base::trim(r.Age),             base::trim(r.Lot),
      base::trim(r.CalvingDate),      std::to_string(r.LactationNo), std::to_string(r.PeriodDays),
      base::trim(r.MastitisDate),     std::to_string(r.ControlNo),   base::trim(r.ControlDate),
      base::trim(r.DailyYield),       base::trim(r.FatRate),         base::trim(r.ProteinRate),
      base::trim(r.Germs),            base::trim(r.CellCount),       base::trim(r.Spores),
      base::trim(r.Lipolysis),        base::trim(r.Inhibitors),      base::trim(r.Observation)};
  for (int c = 0; c < RegisterCols; ++c) grid.setTextMatrix(row, c, cells[c]);
}

ui::SortKey registerSortKey(int col, const store::MilkControlRecord& r) {
  auto text = [](const std::string& s) { return ui::SortKey{base::trim(s)}; };
  auto number = [](double x) { return ui::SortKey{base::format(x, "0000")}; };
  auto date = [](const std::string& s) {
    if (base::val(s) > 0) return ui::SortKey{ui::periodKey(base::trim(s))};
    return ui::SortKey{"", true};
  };
  switch (col) {
    case 1: return text(r.ShownNationalNo);
    case 2: return number(r.WorkNo);
    case 3: return text(r.Name);
    case 4: return number(base::val(r.Age));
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

double lactationDays() {
  return store::readValues("Propos/Animaux/PropLait.fic", 8)[6].asNumber();
}

// ---- search panels ------------------------------------------------------------------------------

void buildSearchPanels(forms::Form& form, const SearchPanelControls& c, const SearchPanelHandlers& h) {
  ui::AddSearchPanel(c.frames, 1, 1320, 960, 3855, 975);
  ui::AddSearchPanel(c.frames, 2, 2160, 1200, 3855, 975);
  ui::AddSearchPanel(c.frames, 3, 3000, 1440, 4815, 975);
  ui::AddSearchPanel(c.frames, 8, 5760, 3960, 4575, 1455);
  ui::AddSearchPanel(c.frames, 10, 960, 2280, 11295, 3975);
  ui::AddModuleSearchBoxes(c.frames, c.text, c.textNb, nullptr);
  auto in = [&c](forms::Control& control, int panel, int left, int top, int width, int height) {
    ui::PlaceInPanel(control, c.frames(panel), left, top, width, height);
  };
  const char* periodLabels[] = {" Du", " au"};
  for (int i = 0; i < 2; ++i) {
    auto& l = form.add<forms::Label>("LabelRecherche", i);
    in(l, 8, 120 + 2160 * i, 420, 375, 255);
    l.setCaption(periodLabels[i]);
    auto& box = c.dates.add(i);
    in(box, 8, 480 + 2160 * i, 360, 1215, 315);
    ui::setupDateBox(box);
    box.onGotFocus = [&box] { ui::DateBoxFocusIn(box); };
    box.onLostFocus = [h, i] { h.dateLeft(i); };
    box.onKeyDown = [&box](int& k, int s) { ui::DateBoxEnterToTab(box, k, s); };
    box.onKeyPress = [&box](int& k) { ui::DateBoxBackspaceReset(box, k); };
    auto& button = c.calendarButtons.add(i);
    in(button, 8, 1740 + 2160 * i, 360, 315, 315);
    button.setCaption("...");
    button.onClick = [h, i] { h.calendar(i); };
  }
  in(c.lots, 10, 120, 300, 11055, 3120);
  c.lots.setCols(8);
  for (int p : {1, 2, 3, 8, 10}) {
    const int x = p == 10 ? 9 : p;
    ui::AddSearchButtons(c.frames, c.search, c.close, p, x, [h, p] { h.search(p); }, [h, x] { h.close(x); });
  }
  for (int i : c.text.indexes()) {
    auto& t = c.text(i);
    t.onGotFocus = [&t] { ui::FocusColoursIn(t); };
    t.onLostFocus = [&t, i] {
      if (i == 1 && !ui::CountryCodeCheck(t)) return;
      ui::FocusColoursOut(t);
    };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  }
  for (int i : c.textNb.indexes()) {
    auto& t = c.textNb(i);
    t.onGotFocus = [&t] { ui::FocusColoursIn(t); };
    t.onLostFocus = [&t] { ui::FocusColoursOut(t); };
    t.onKeyPress = [&t](int& k) { ui::DigitBox(t, k); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  }
}

void openSearchPanel(const SearchPanelControls& c, int panel, const std::string& caption) {
  forms::Frame& frame = c.frames(panel);
  if (panel == 1 || panel == 3 || panel == 8) frame.setCaption(caption);
  frame.setVisible(true);
  switch (panel) {
    case 1: c.text(1).SetFocus(); break;
    case 2: c.textNb(2).SetFocus(); break;
    case 3: c.text(3).SetFocus(); break;
    case 8:
      c.dates(1).setText(session::g_RefDate);
      c.dates(0).SetFocus();
      break;
    case 10: ui::FillLotGrid(c.lots); break;
    default: break;
  }
}

bool searchPanelCheck(const SearchPanelControls& c, int panel) {
  switch (panel) {
    case 1: return ui::NationalNoSearchCheck(c.textNb(1));
    case 2: return ui::WorkNoSearchCheck(c.textNb(2));
    case 8: return ui::PeriodSearchCheck(c.dates(0), c.dates(1), "Consultations - Dates Début et Fin");
    default: return true;
  }
}

void periodBoxLeft(forms::ControlArray<forms::MaskEdBox>& dates, int index, const char* title) {
  auto& box = dates(index);
  if (box.text() == store::UnsetDate) {
    ui::FocusColoursOut(box);
    return;
  }
  ui::DateBoxValidate(box);
  if (ui::periodKey(dates(0).text()) > ui::periodKey(dates(1).text())) {
    forms::MsgBox("Dates non concordantes", forms::mb::Critical, title);
    ui::DateBoxReset(box);
  }
}

}  // namespace milk
