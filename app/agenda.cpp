#include "app/agenda.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "app/first_run.h"
#include "session/program.h"
#include "app/agenda_leaving.h"
#include "app/agenda_planner.h"
#include "app/program.h"
#include "app/agenda_resets.h"
#include "store/agenda_records.h"
#include "base/codepage.h"
#include "base/convert.h"
#include "store/files.h"
#include "ui/window_common.h"

namespace app {

using forms::RGB;

namespace {

constexpr int DayRows = 31;
constexpr int FirstYear = 1900, LastYear = 2100;  // the years the year box accepts
constexpr forms::Color Shade = RGB(255, 255, 225);
constexpr forms::Color Red = RGB(255, 0, 0);
constexpr forms::Color WithdrawalColour = RGB(0, 200, 255);  // the "Rémanence" days of column "S"

// One alert column: its letter in the title strips, its legend and colour.
struct AlertColumn {
  int column;
  const char* letter;
  const char* legend;
  forms::Color colour;
  bool blackText;
};
constexpr AlertColumn Alerts[12] = {
    {2, "I", "  I  Entrée/Sortie", RGB(0, 255, 255), true},
    {3, "M", "  M  Déplacement de lot", RGB(0, 0, 255), false},
    {4, "C", "  C  Chaleurs prévues", RGB(255, 0, 0), false},
    {5, "R", "  R  Retour à surveiller", RGB(255, 0, 255), false},
    {6, "V", "  V  Vêlage prévu", RGB(0, 255, 0), true},
    {7, "T", "  T  Tarissement", RGB(0, 0, 0), false},
    {8, "P", "  P  Prophylaxie", RGB(0, 160, 160), false},
    {9, "S", "  S  Traitement en cours", RGB(0, 0, 160), false},
    {10, "S", "  S  Intervention sanitaire", RGB(160, 160, 160), false},
    {11, "", "  Production Lait", RGB(255, 255, 150), true},
    {12, "", "  Production Viande", RGB(255, 0, 0), false},
    {13, "D", "  D Rendez-vous divers", RGB(0, 180, 0), false},
};

// The legend: a label for each alert column, and one more for the withdrawal days the column
// "S" of the treatments shows in its own colour. Seven labels on the first line, six on the
// second, where the withdrawal follows the treatment.
constexpr int LegendLabels = 13;
constexpr int WithdrawalLegend = 12;
constexpr int LegendSlot[LegendLabels] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 8};
constexpr int LegendStep = 2200, LegendWidth = 2100;

const char* const MonthNames[14] = {"Janvier",  "Février",  "Mars",     "Avril",     "Mai",
                                    "Juin",     "Juillet",  "Aôut",     "Septembre", "Octobre",
                                    "Novembre", "Décembre", "Décembre", "Janvier"};

const char* const Buttons[6] = {"Rendez-vous Identification", "Rendez-vous Mouvements",
                                "Rendez-vous Sanitaire",      "Rendez-vous Lait",
                                "Rendez-vous Viande",         "Rendez-vous Divers"};

std::string twoDigits(int n) { return base::format(n, "00"); }

}  // namespace

std::optional<AlertPaint> alertFor(std::string_view module, std::string_view subject) {
  if (module == "Identification") return AlertPaint{2, RGB(0, 255, 255)};
  if (module == "Mouvements") return AlertPaint{3, RGB(0, 0, 255)};
  if (module == "Repro") {
    if (subject == "Chaleurs") return AlertPaint{4, RGB(255, 0, 0)};
    if (subject == "Retour") return AlertPaint{5, RGB(255, 0, 255)};
    if (subject == "Vêlage") return AlertPaint{6, RGB(0, 255, 0)};
    if (subject == "Tarissement") return AlertPaint{7, RGB(0, 0, 0)};
    return std::nullopt;
  }
  if (module == "Sanitaire") {
    if (subject == "Prophylaxie") return AlertPaint{8, RGB(0, 160, 160)};
    if (subject == "Rémanence") return AlertPaint{9, WithdrawalColour};
    if (subject == "Traitement") return AlertPaint{9, RGB(0, 0, 160)};
    if (subject == "Intervention sanitaire" || subject == "Divers" || subject == "Rappel")
      return AlertPaint{10, RGB(160, 160, 160)};
    return std::nullopt;
  }
  if (module == "Lait") return AlertPaint{11, RGB(255, 255, 150)};
  if (module == "Viande") return AlertPaint{12, RGB(255, 0, 0)};
  if (module == "Divers") return AlertPaint{13, RGB(0, 180, 0)};
  return std::nullopt;
}

namespace {

// A "dd/mm/yyyy" text as one number, the same for the same text only; -1 for any other text.
int dayNumber(std::string_view text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return -1;
  int number = 0;
  for (const std::size_t at : {6u, 7u, 8u, 9u, 3u, 4u, 0u, 1u}) {
    const char c = text[at];
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

Agenda::Agenda()
    : forms::Form(FormName),
      Image1(add<forms::Picture>("Image1")),
      Label3(add<forms::Label>("Label3")),
      Label2(add<forms::Label>("Label2")),
      Image2(add<forms::Picture>("Image2")),
      Année(add<forms::TextBox>("Année")),
      Image3(add<forms::Picture>("Image3")),
      HScroll1(add<forms::HScrollBar>("HScroll1")),
      Frame1(add<forms::Frame>("Frame1")),
      Timer1(add<forms::Timer>("Timer1")),
      RichTextBox1(add<forms::RichTextBox>("RichTextBox1")),
      RichTextBox2(add<forms::RichTextBox>("RichTextBox2")) {
  for (int i = 0; i < 6; ++i) Command1.add(i);
  for (int i = 0; i < 3; ++i) GridTitre.add(i);
  for (int i = 0; i < 14; ++i) {
    Label1.add(i);
    Grid1.add(i);
    Grid2.add(i);  // in front of its day grid
  }
  for (int i = 0; i < LegendLabels; ++i) LabelTitre.add(i).setContainer(&Frame1);

  setCaption("Kelvane - TELMARO - Agenda");
  move(0, 0, 15720, 11430);
  buildMainMenu();

  Image1.picture = "exit.png";
  Image1.move(120, 60, 480, 480);
  Label3.setCaption("QUITTER ");
  Label3.move(600, 180, 735, 255);
  Label2.move(1440, 100, 2535, 375);

  Image2.picture = "previous.png";
  Image2.move(4005, 120, 375, 375);
  Image3.picture = "next.png";
  Image3.move(5520, 120, 375, 375);
  Année.move(4600, 120, 735, 405);
  Année.setFont(forms::Font{"Arial", 12, true});

  for (int i = 0; i < 6; ++i) {
    Command1(i).setTabIndex(i);  // the first button has the focus at start, not the year box
    Command1(i).setCaption(Buttons[i]);
    Command1(i).move(8160 + 1200 * i, 0, 1200, 615);
  }

  for (int i = 0; i < 3; ++i) {
    auto& g = GridTitre(i);
    g.setFixedRows(0);
    g.setFixedCols(0);
    g.setRows(1);
    g.move(i == 0 ? 0 : i == 1 ? 5040 : 10200, 960, MonthWidth, 330);
    g.setBackColor(RGB(255, 255, 240));
    g.setForeColor(forms::White);
    g.scrollBars = false;
  }

  for (int i = 0; i < 14; ++i) {
    const int home = i < 12 ? 0 : i == 12 ? 0 : 2 * MonthWidth;
    auto& title = Label1(i);
    title.setCaption(MonthNames[i]);
    title.move(i < 12 ? i * MonthWidth : home, 600, MonthWidth, 330);
    title.setForeColor(forms::White);
    title.setBackColor(RGB(0, 130, 190));
    title.setAlignment(forms::Align::Center);

    auto& days = Grid1(i);
    days.setFixedRows(0);
    days.setFixedCols(0);
    days.setRows(DayRows);
    days.move(home, 1200, MonthWidth, 8850);
    days.scrollBars = false;  // a month's days always fit its grid

    auto& notes = Grid2(i);
    notes.setFixedRows(0);
    notes.setFixedCols(0);
    notes.setRows(DayRows);
    notes.setCols(1);
    notes.move(home + 3200, 1250, 1800, 8850);
    notes.scrollBars = false;
  }

  HScroll1.move(0, 10050, 3 * MonthWidth, 255);
  HScroll1.min = 0;
  HScroll1.max = 4590;
  HScroll1.smallChange = 510;
  HScroll1.largeChange = 1530;

  Frame1.move(120, 10320, 15500, 495);
  Frame1.border = false;
  for (int i = 0; i < LegendLabels; ++i) {
    auto& l = LabelTitre(i);
    const int slot = LegendSlot[i];
    l.move((slot % 7) * LegendStep, slot < 7 ? 0 : 300, LegendWidth, 200);
    l.setFont(forms::Font{"Arial", 8.25, true});
  }

  Timer1.interval = 10;
  RichTextBox1.setVisible(false);
  RichTextBox2.setVisible(false);

  HScroll1.onChange = [this] { HScroll1_Change(); };
  Image2.onClick = [this] { Image2_Click(); };
  Image3.onClick = [this] { Image3_Click(); };
  Année.onGotFocus = [this] { Année_GotFocus(); };
  Année.onKeyPress = [this](int& k) { Année_KeyPress(k); };
  Année.onLostFocus = [this] { Année_LostFocus(); };
  Timer1.onTimer = [this] { Timer1_Timer(); };
  for (int i : Grid1.indexes())
    Grid1(i).onMouseDown = [this, i](int button, int, double, double) { Grid1_MouseDown(i, button); };
  for (int i : Grid2.indexes()) Grid2(i).onClick = [this, i] { Grid2_Click(i); };
  for (int i = 0; i < 6; ++i) {
    Command1(i).onClick = [this, i] { Command1_Click(i); };
  }
  Image1.onClick = [this] { Image1_Click(); };
  Label3.onClick = [this] { Label3_Click(); };
}

// ---- start sequence ------------------------------------------------------------------------

void Agenda::Form_Load() {
  setCaption(caption() + "  -  Version " + Version);

  // The folder was set up, when its first-run flag asked for it, before this window opened
  // (StartFolder): a set-up that fails is said and never opens the program on the folder.

  session::g_CaptionSuffix = readCaptionSuffix();
  setCaption(caption() + session::g_CaptionSuffix);

  layOutPlanner();

  session::g_RefDate = base::formatDate(forms::rt().today());

  Année.setText(session::g_RefDate.substr(6, 4));
  PlannerYear = base::valAs<int>(Année.text());
  int m = 0, d = 0;
  Affichage(PlannerYear, m, d);

  WeekdayNumber = base::weekday(forms::rt().today());
  WeekdayText = JourSemaine();
  Label2.setCaption(WeekdayText + " " + session::g_RefDate + "    " + base::formatTime(forms::rt().now()));

  scrollToCurrentMonth();
}

void Agenda::Form_Activate() { Recharge(); }

void Agenda::Form_Click() {
  RichTextBox1.setText("");
  RichTextBox1.setVisible(false);
}

void Agenda::MenuManuel_Click() { ui::HelpMenu(); }

// ---- layout ---------------------------------------------------------------------------------

void Agenda::layOutPlanner() {
  for (int i = 0; i < 3; ++i) {
    auto& g = GridTitre(i);
    g.setCols(16);
    for (int c = 2; c < 16; ++c) {
      g.setColWidth(c, 200);
      g.setColAlignment(c, forms::Align::Center);
    }
    g.setColWidth(0, 1);
    g.setColWidth(14, 1);
    g.setColWidth(15, 2000);
    for (const auto& a : Alerts) {
      g.setTextMatrix(0, a.column, a.letter);
      g.setCellBack(0, a.column, a.colour);
      g.setCellFore(0, a.column, a.blackText ? forms::Black : forms::White);
    }
    g.setTextMatrix(0, 15, "Alerte");
    g.setCellFore(0, 15, forms::Black);
  }

  for (int i = 0; i < 12; ++i) {
    auto& l = LabelTitre(i);
    l.setBackColor(Alerts[i].colour);
    l.setCaption(Alerts[i].legend);
    l.setForeColor(Alerts[i].blackText ? forms::Black : forms::White);
  }
  auto& withdrawal = LabelTitre(WithdrawalLegend);
  withdrawal.setBackColor(WithdrawalColour);
  withdrawal.setCaption("  S  Rémanence");
  withdrawal.setForeColor(forms::Black);

  for (int i = 0; i < 14; ++i) {
    auto& days = Grid1(i);
    days.setCols(15);
    days.setBackColor(forms::White);
    days.setTop(1200);
    if (i >= 1 && i <= 11) days.setLeft(i * MonthWidth);
    auto& notes = Grid2(i);
    notes.move(days.left() + 3200, 1250, 1800);
    notes.setColWidth(0, 1850);
    days.setColWidth(0, 1);
    days.setColWidth(1, 750);
    for (int c = 2; c < 14; ++c) days.setColWidth(c, 200);
    days.setColWidth(14, 1);
  }
  GridTitre(0).setColWidth(1, 770);
  GridTitre(1).setColWidth(1, 830);
  GridTitre(2).setColWidth(1, 770);

  for (int i = 0; i < 12; ++i) {
    const auto month = static_cast<std::size_t>(i);
    MonthHomeLeft[0][month] = Grid1(i).left();
    MonthHomeLeft[1][month] = Grid2(i).left();
    MonthHomeLeft[2][month] = Label1(i).left();
  }
}

void Agenda::placeMonths() {
  for (int i = 0; i < 12; ++i) {
    // The window is a little wider than the three months in view (its legend and buttons need
    // it): a month that begins where they end goes one column further, out of the window, so
    // no strip of a fourth month shows at the right edge.
    const auto month = static_cast<std::size_t>(i);
    const int left = MonthHomeLeft[0][month] - PlannerOffset;
    const int beyond = left >= 3 * MonthWidth ? MonthWidth : 0;
    Grid1(i).setLeft(left + beyond);
    Grid2(i).setLeft(MonthHomeLeft[1][month] - PlannerOffset + beyond);
    Label1(i).setLeft(MonthHomeLeft[2][month] - PlannerOffset + beyond);
  }
}

void Agenda::showExtraColumn(int index, int year, int month) {
  Grid1(index).setVisible(true);
  Grid2(index).setVisible(true);
  Label1(index).setVisible(true);
  Label1(index).setCaption(std::string(MonthNames[index]) + " " + std::to_string(year));
  for (int d = 1; d <= DayRows; ++d) writeDay(Grid1(index), d - 1, year, month, d);
}

void Agenda::scrollToCurrentMonth() {
  const int m = base::valAs<int>(session::g_RefDate.substr(3, 2));
  PlannerOffset = MonthWidth * m - 2 * MonthWidth;
  placeMonths();
  const int year = base::valAs<int>(session::g_RefDate.substr(6, 4));

  EdgeMonth = 0;
  if (PlannerOffset < 0) {
    PlannerOffset = -1;
    EdgeMonth = -1;
    showExtraColumn(12, year - 1, 12);
  } else {
    Grid1(12).setVisible(false);
    Grid2(12).setVisible(false);
    Label1(12).setVisible(false);
  }
  if (PlannerOffset <= 45900) {
    Grid1(13).setVisible(false);
    Grid2(13).setVisible(false);
    Label1(13).setVisible(false);
  } else {
    PlannerOffset = 45901;
    EdgeMonth = -2;
    showExtraColumn(13, year + 1, 1);
  }
}

// ---- days -----------------------------------------------------------------------------------

std::string Agenda::JourSemaine() const {
  static const char* const names[7] = {"Dim", "Lun", "Mar", "Mer", "Jeu", "Ven", "Sam"};
  if (WeekdayNumber < 1 || WeekdayNumber > 7) return "";
  return names[WeekdayNumber - 1];
}

void Agenda::writeDay(forms::FlexGrid& grid, int row, int year, int month, int day) {
  const base::Date date{year, month, day};
  if (!base::isValid(date)) {  // a day the month does not have (29 February of 2025, 31 April)
    grid.setTextMatrix(row, 0, "");
    grid.setTextMatrix(row, 1, "");
    return;
  }
  WeekdayNumber = base::weekday(date);
  grid.setTextMatrix(row, 0, base::formatDate(date) + " " + std::to_string(WeekdayNumber));
  grid.setTextMatrix(row, 1, twoDigits(day) + " " + JourSemaine());
}

void Agenda::Affichage(int year, int& month, int& day) {
  // February follows the calendar: 1900 and 2100 have no 29 February, 2000 has one.
  for (month = 1; month <= 12; ++month)
    for (day = 1; day <= DayRows; ++day) writeDay(Grid1(month - 1), day - 1, year, month, day);
  shownYear_ = year;
}

// ---- repaint --------------------------------------------------------------------------------

void Agenda::Recharge() {
  setMousePointer(11);
  for (int i = 0; i < 14; ++i) {
    Grid1(i).setVisible(false);
    Grid2(i).setVisible(false);
  }

  // The note files present, listed once.
  std::unordered_set<std::string> notes;
  for (auto& name : store::listFiles("Agendas")) notes.insert(std::move(name));

  // Each day key to its rows in the planner (a day shown twice, in the extra December column and
  // in the year before's December, is painted in both). A "dd/mm/yyyy" key is found by its
  // number among the days shown (most entries of a large agenda fall outside them and are left at
  // once); any other key by its text.
  struct CellRef {
    forms::FlexGrid* grid;
    int row;
  };
  struct DayHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view day) const { return std::hash<std::string_view>{}(day); }
  };
  std::unordered_map<std::string, std::vector<CellRef>, DayHash, std::equal_to<>> otherKeys;
  std::vector<std::pair<int, CellRef>> numbered;
  numbered.reserve(std::size_t{14} * DayRows);
  auto addCell = [&](const std::string& key, CellRef cell) {
    if (const int n = dayNumber(key); n >= 0)
      numbered.emplace_back(n, cell);
    else
      otherKeys[key].push_back(cell);
  };

  for (int i = 0; i < 14; ++i) {
    auto& days = Grid1(i);
    auto& noteGrid = Grid2(i);
    for (int r = 0; r < DayRows; ++r) {
      for (int c = 2; c < 14; ++c) days.setCellBack(r, c, forms::White);
      const std::string key = days.textMatrix(r, 0).substr(0, 10);
      // Only the reference day's label is red: a row that now holds another day turns black.
      days.setCellFore(r, 1, !key.empty() && key == session::g_RefDate ? Red : forms::Black);

      noteGrid.setTextMatrix(r, 0, "");
      if (key.size() == 10 && notes.count(store::dayNoteName(key))) {
        RichTextBox2.setText("");
        if (auto bytes = store::readFile(store::dayNotePath(key))) {
          RichTextBox2.setTextRTF(*bytes);
          noteGrid.setTextMatrix(r, 0, base::leftChars(RichTextBox2.text(), 15));
        }
      }
      if (r % 2 == 0) {
        days.setCellBack(r, 1, Shade);
        noteGrid.setCellBack(r, 0, Shade);
      }
      if (!key.empty()) addCell(key, {&days, r});
    }
  }

  // The numbered days as a table from the first day shown to the last: each day's cells.
  int firstDay = 0;
  std::vector<std::vector<CellRef>> byDay;
  if (!numbered.empty()) {
    const auto [low, high] = std::minmax_element(
        numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    firstDay = low->first;
    byDay.resize(static_cast<std::size_t>(high->first - firstDay) + 1);
    for (const auto& [n, cell] : numbered) byDay[static_cast<std::size_t>(n - firstDay)].push_back(cell);
  }
  auto cellsOf = [&](std::string_view date) -> const std::vector<CellRef>* {
    if (const int n = dayNumber(date); n >= 0) {
      if (n < firstDay || static_cast<std::size_t>(n - firstDay) >= byDay.size()) return nullptr;
      const auto& cells = byDay[static_cast<std::size_t>(n - firstDay)];
      return cells.empty() ? nullptr : &cells;
    }
    const auto it = otherKeys.find(date);
    return it == otherKeys.end() ? nullptr : &it->second;
  };

  // Every live entry once, in file order; a colour once set stays for the day, and in column 9
  // the last entry decides.
  store::scanAgendaMarks([&](const store::AgendaMark& mark) {
    const std::vector<CellRef>* cells = cellsOf(mark.date());
    if (!cells) return;
    const auto paint = alertFor(mark.module(), mark.subject());
    if (!paint) return;
    for (const auto& cell : *cells) {
      cell.grid->setCellBack(cell.row, paint->column, paint->back);
      if (paint->column == 6) cell.grid->setCellFore(cell.row, 6, forms::Black);
    }
  });

  for (int i = 0; i < 12; ++i) {
    Grid1(i).setVisible(true);
    Grid2(i).setVisible(true);
  }
  if (PlannerOffset < 0) {
    Grid1(12).setVisible(true);
    Grid2(12).setVisible(true);
  }
  if (PlannerOffset > 45900) {
    Grid1(13).setVisible(true);
    Grid2(13).setVisible(true);
  }
  setMousePointer(0);
}

// ---- scrolling ------------------------------------------------------------------------------

void Agenda::HScroll1_Change() {
  if (EdgeMonth < 0) EdgeMonth = -EdgeMonth;
  if (EdgeMonth > 0) {
    for (int i : {12, 13}) {
      Grid1(i).setVisible(false);
      Grid2(i).setVisible(false);
      Label1(i).setVisible(false);
    }
    const int value = EdgeMonth == 1 ? 0 : 4590;
    EdgeMonth = 0;
    HScroll1.setValue(value);  // runs this handler again when the value changes
  }
  PlannerOffset = HScroll1.value() * 10;
  placeMonths();
}

// ---- year -----------------------------------------------------------------------------------

void Agenda::changeYear(int year) {
  PlannerYear = year;
  int m = 0, d = 0;
  Affichage(PlannerYear, m, d);
  Recharge();
}

void Agenda::Image2_Click() {
  if (PlannerYear <= 1) return;  // no calendar day before year 1
  Année.setText(std::to_string(PlannerYear - 1));
  HScroll1.setValue(0);
  changeYear(PlannerYear - 1);
}

void Agenda::Image3_Click() {
  if (PlannerYear >= 9999) return;  // nor after 9999
  Année.setText(std::to_string(PlannerYear + 1));
  HScroll1.setValue(0);
  changeYear(PlannerYear + 1);
}

void Agenda::Année_GotFocus() {
  Année.setForeColor(forms::White);
  Année.setBackColor(RGB(0, 0, 128));
}

void Agenda::Année_KeyPress(int& keyAscii) {
  const double typed = base::val(Année.text());
  if (keyAscii == 13) {
    keyAscii = 0;
    if (typed < FirstYear || typed > LastYear) {
      Année.setText(std::to_string(PlannerYear));
      Année.SetFocus();
      return;
    }
  } else if (keyAscii < '0' || keyAscii > '9') {
    keyAscii = 0;
    Année.setText("");
    return;
  }
  // The year in the box before this key: shown and painted at once when it is a year of the
  // box's range and not the one on screen.
  const int year = base::saturating<int>(typed);
  if (year >= FirstYear && year <= LastYear && year != shownYear_) changeYear(year);
}

void Agenda::Année_LostFocus() {
  const double typed = base::val(Année.text());
  if (typed >= FirstYear && typed <= LastYear) {
    Année.setForeColor(Red);
    Année.setBackColor(forms::White);
    const int year = base::saturating<int>(typed);
    if (year != shownYear_)
      changeYear(year);
    else
      PlannerYear = year;
  } else {
    Année.setText("");
    Année.SetFocus();
  }
}

// ---- clock ----------------------------------------------------------------------------------

void Agenda::Timer1_Timer() {
  static const char* const full[][2] = {{"Lun", "Lundi "},   {"Mar", "Mardi "},    {"Mer", "Mercredi "},
                                        {"Jeu", "Jeudi "},   {"Ven", "Vendredi "}, {"Sam", "Samedi "},
                                        {"Dim", "Dimanche "}};
  for (const auto& f : full)
    if (WeekdayText == f[0]) WeekdayText = f[1];
  // The clock ticks a hundred times a second; its line changes once: the ticks in between have
  // nothing to write, unless the line was written over since.
  const base::Time now = forms::rt().now();
  if (clockLine_ && now == clockLine_->time && WeekdayText == clockLine_->weekday &&
      session::g_RefDate == clockLine_->date && Label2.caption() == clockLine_->line)
    return;
  Label2.setCaption(WeekdayText + " " + session::g_RefDate + "    " + base::formatTime(now));
  clockLine_ = ClockLine{now, WeekdayText, session::g_RefDate, Label2.caption()};
}

FORMS_REGISTER(Agenda);

}  // namespace app
