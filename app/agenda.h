#pragma once
// The main window: the start of the program and the year planner of the agenda.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/convert.h"
#include "forms/forms.h"

namespace app {

// What an agenda entry paints in its day row: the alert column and its background.
struct AlertPaint {
  int column = 0;
  forms::Color back = forms::White;
  friend bool operator==(const AlertPaint&, const AlertPaint&) = default;
};
// The alert column an entry of that module and object paints (both already without their
// surrounding blanks; compared exactly); none for any other entry.
std::optional<AlertPaint> alertFor(std::string_view module, std::string_view subject);

class Agenda : public forms::Form {
 public:
  static constexpr const char* FormName = "Agenda";
  static constexpr int MonthWidth = 5100;  // twips of one month column
  Agenda();

  // ---- controls (menus: buildMainMenu) ----------------------------------------------------
  forms::Picture& Image1;  // leaving the program
  forms::Label& Label3;    // "QUITTER "
  forms::Label& Label2;    // clock line
  forms::Picture& Image2;  // previous year
  forms::TextBox& Année;   // planner year
  forms::Picture& Image3;  // next year
  forms::ControlArray<forms::CommandButton> Command1{*this, "Command1"};
  forms::ControlArray<forms::FlexGrid> GridTitre{*this, "GridTitre"};
  forms::ControlArray<forms::Label> Label1{*this, "Label1"};
  forms::ControlArray<forms::FlexGrid> Grid1{*this, "Grid1"};
  forms::ControlArray<forms::FlexGrid> Grid2{*this, "Grid2"};
  forms::HScrollBar& HScroll1;
  forms::Frame& Frame1;
  forms::ControlArray<forms::Label> LabelTitre{*this, "LabelTitre"};
  forms::Timer& Timer1;
  forms::RichTextBox& RichTextBox1;
  forms::RichTextBox& RichTextBox2;  // reads the day notes

  // ---- planner ------------------------------------------------------------------------------
  // Writes the day keys and labels of `year` into day grids 0 to 11; `month` and `day` are the
  // caller's scratch counters.
  void Affichage(int year, int& month, int& day);
  // Abbreviation of WeekdayNumber: "Dim" .. "Sam"; "" for any other value.
  std::string JourSemaine() const;
  // Repaints the planner from the agenda file and the day notes.
  void Recharge();

  int PlannerYear = 0;
  int PlannerOffset = 0;  // -1: January start, extra December in view; 45901: December start
  int EdgeMonth = 0;      // -1 / -2 after a January / December start, until the first scroll
  int WeekdayNumber = 0;
  std::string WeekdayText;
  std::array<std::array<int, 12>, 3> MonthHomeLeft{};  // day grid, note grid, title

  // ---- handlers -------------------------------------------------------------------------------
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Click();
  void HScroll1_Change();
  void Image2_Click();
  void Image3_Click();
  void Année_GotFocus();
  void Année_KeyPress(int& keyAscii);
  void Année_LostFocus();
  void Timer1_Timer();
  void MenuManuel_Click();
  // The planner's answers (agenda_planner.cpp): a right button pressed on day grid `index` lists
  // the selected days; a click on note grid `index` opens the notepad of the clicked day;
  // appointment button `index` (0 "Rendez-vous Identification" .. 5 "Rendez-vous Divers").
  void Grid1_MouseDown(int index, int button);
  void Grid2_Click(int index);
  void Command1_Click(int index);
  // Leaving the program (agenda_leaving.cpp): the exit picture and "QUITTER ".
  void Image1_Click();
  void Label3_Click();
  // The two resets of "Initialisation" (agenda_resets.cpp).
  void MenuInitFic_Click();
  void MenuInitProp_Click();

 private:
  // Creates the menu items of the window and wires them (agenda_menu.cpp).
  void buildMainMenu();
  void layOutPlanner();
  void scrollToCurrentMonth();
  void placeMonths();
  void writeDay(forms::FlexGrid& grid, int row, int year, int month, int day);
  void changeYear(int year);
  void showExtraColumn(int index, int year, int month);
  int shownYear_ = 0;  // the year the day grids 0 to 11 hold
  // The clock line the last tick wrote and what it was written from.
  struct ClockLine {
    base::Time time;
    std::string weekday, date, line;
  };
  std::optional<ClockLine> clockLine_;
};

}  // namespace app
