#pragma once
// The printed registers: the printer dialog and page set-up, the heading of every page (farm
// line, title with the reference date, page number) and a grid printed as a ruled table on
// landscape pages, with the column titles again at the top of every page.
#include <functional>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/printer.h"

namespace ui {

// The farm line of the farm identity (ExplAdmin.fic): name, " - N° exploitation : ", farm
// number, two blanks, address, postal code and town separated by blanks, each value trimmed.
// A missing or short file reads its missing values as empty.
std::string FarmLine();

// One printed register: its heading and its table.
struct PrintTable {
  std::string farmLine;
  std::string title;                           // the title line, reference date included
  std::vector<int> widths;                     // width of each print column, twips
  std::vector<std::vector<std::string>> rows;  // row 0: the column titles
  int tableWidth = 0;                          // T, the total the column shares are taken of
  bool skipFirstColumn = false;                // column 0 lays out the edges but is not printed
  std::string fontName;                        // the printout's font, when it names one
  bool wideCellsFromEdge = false;              // a cell wider than its column starts at the
                                               // column's edge, without the leading blank
};

// Rows of table rows per page: a new page starts before rows 50, 100, 150, ...
inline constexpr int RowsPerPage = 50;
// Print column of "Page " on the title line, in average character widths of the font.
inline constexpr int PageNumberColumn = 100;

// Left edges X(0)..X(n) of the columns on a page of usable width `usable` (the page width less
// 400 twips): X(0) = 200, X(c+1) = X(c) + usable * share(c) / 100 - 100, share(c) the column's
// percentage of the table width, both rounded half to even.
std::vector<double> ColumnPositions(const std::vector<int>& widths, int tableWidth, double usable);

// The edges the table is printed with: the proportional edges above, each column widened to hold
// its widest text (titles in bold, rows in regular type, in `font`) and the others moved right,
// within the usable width from X(0). When the texts need more than the page holds, the columns
// with room to spare give it up first, then the widest ones share what is left equally, and
// their longest texts are cut at print. A column of width 0 stays hidden.
std::vector<double> FittedColumnPositions(const PrintTable& table, const forms::Font& font, double usable);

// The printer dialog, then size 8 and landscape. False when the user cancelled: nothing is
// printed and nothing is said.
bool PrintPageHeaderSetup(forms::CommonDialog& dialog, forms::Printer& printer);
// The heading of a page from y = 200: the farm line, the title with "Page " and the number, an
// empty line, then the rule over the table from X(0) to X(n). Returns that rule's y.
double PrintPageHeader(forms::Printer& printer, const PrintTable& table, int page,
                       const std::vector<double>& x);

// Prints the table as a ruled grid: the dialog first (false when cancelled), then every page with
// its heading, the column titles in bold and the rows in regular type. A failure of the printer
// abandons the job silently (false).
bool GridPrintout(forms::CommonDialog& dialog, const PrintTable& table);
// The same, the rows taken by `fill` once the dialog was accepted (a register whose printing
// changes its grid leaves it as it was when the dialog is cancelled).
bool GridPrintout(forms::CommonDialog& dialog, const PrintTable& table, const std::function<void()>& fill);

}  // namespace ui
