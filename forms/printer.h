#pragma once
// The printer: a page model that print routines fill (positioned text runs, lines, page breaks),
// measured with the metrics of the fonts it names. The front end turns a finished job into paper
// or a PDF file; the journey runner keeps it for checks.
#include <string>
#include <vector>

#include "forms/controls.h"

namespace forms {

struct TextRun {
  double x = 0, y = 0;  // twips from the page's top left corner
  std::string text;
  Font font;
  Color color = Black;
};

struct LineShape {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // twips
  double width = 1;                       // pixels of the platform's DrawWidth
  Color color = Black;
  bool box = false, filled = false;  // a rectangle from (x1,y1) to (x2,y2)
};

struct Page {
  std::vector<TextRun> texts;
  std::vector<LineShape> lines;
};

struct PrintJob {
  bool landscape = false;
  double width = 11906, height = 16838;  // A4 in twips, swapped in landscape
  std::vector<Page> pages;
  int copies = 1;
};

// Text metrics of the named fonts in twips (Courier New, Times New Roman, Arial and the default
// sans font), from width tables of metric-compatible fonts. Unknown names measure as Arial.
double textWidth(const Font& font, const std::string& text);
double textHeight(const Font& font);

// What spoils a printed page, one sentence per fault: a text run drawn over another, a text run
// crossed by a vertical rule, a text run running off the sheet. A run counts by its ink, from
// its first to its last character that is not a blank, over the height of one line of its font.
std::vector<std::string> pageFaults(const PrintJob& job);

class Printer {
 public:
  // Page setup of the job to come (or of the current one, before its first output).
  int orientation = 1;        // 1 portrait, 2 landscape
  double scaleWidth() const;  // printable width and height in twips
  double scaleHeight() const;
  double currentX = 0, currentY = 0;
  Font font{"Arial", 10};
  Color foreColor = Black;
  double drawWidth = 1;
  int copies = 1;  // copies of the job to come

  // Printer.Print: the text at (currentX, currentY); then currentY moves down one line and
  // currentX back to 0 unless `stayOnLine` (the platform's trailing ";").
  void print(const std::string& text = "", bool stayOnLine = false);
  void line(double x1, double y1, double x2, double y2);
  void box(double x1, double y1, double x2, double y2, bool filled = false);
  double textWidth(const std::string& text) const;
  double textHeight(const std::string& text = "A") const;
  void newPage();
  void endDoc();     // hands the job to the run time (and the front end) and starts afresh
  void killDoc();    // abandons the current job: nothing is printed
  int page() const;  // number of the current page, 1 for the first
  bool busy() const { return started_; }

 private:
  void ensureStarted();
  PrintJob job_;
  bool started_ = false;
};

}  // namespace forms
