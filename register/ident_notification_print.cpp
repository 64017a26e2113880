// The notification document printed onto the official pre-printed form: landscape, bold
// Courier New, each value at the place of its box, every row printed (empty ones too) so that the
// lines always fall in the form's boxes, and the reference date in the date box at the foot. A
// value wider than its box is printed smaller, so that it stays in its box whole; one still too
// wide in the smallest type goes on over the lines its box has room for. No value is cut: only
// the name and the work number are shortened, to their first ten characters.
#include <exception>
#include <iterator>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "forms/runtime.h"
#include "register/ident_notification.h"
#include "session/program.h"

namespace herd {

namespace {

constexpr double kBirthsTop = 4000, kMovementsTop = 6400;
constexpr double kBirthDetails[] = {4400, 4800, 5450, 5900, 6450, 7000, 7590};  // columns 2 to 8
constexpr double kBirthBoxes[] = {13670, 14070, 14420, 14970, 15370, 15850};    // columns 11 to 16
constexpr double kMovementBoxes[] = {4350, 4780, 5300,  5800,  6400,  6900, 7400,
                                     8000, 9500, 10100, 10650, 11200, 11500};  // columns 2 to 14
constexpr int kDateColumn = 14;  // the reference date begins in this character position

// Smallest size a value is shrunk to on one line.
constexpr double kSmallest = 6;

// The text broken into lines no wider than `room` twips in the printer's font: at blanks, a word
// wider than a line broken where it fills it; `atBlanks` false breaks every line where it is full.
std::vector<std::string> broken(const forms::Printer& p, const std::string& text, double room,
                                bool atBlanks) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (!rest.empty()) {
    const std::size_t count = base::charCount(rest);
    if (p.textWidth(rest) <= room) {
      lines.push_back(rest);
      break;
    }
    std::size_t n = 1;  // at least one character a line, so that the text always ends
    while (n < count && p.textWidth(base::leftChars(rest, n + 1)) <= room) ++n;
    std::size_t cut = n;
    if (atBlanks) {
      const std::string head = base::leftChars(rest, n + 1);
      if (const auto blank = head.find_last_of(' '); blank != std::string::npos && blank > 0)
        cut = base::charCount(head.substr(0, blank));
    }
    std::string line = base::leftChars(rest, cut);
    lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    rest = base::midChars(rest, cut);
    const auto next = rest.find_first_not_of(' ');
    rest = next == std::string::npos ? std::string() : rest.substr(next);
  }
  return lines;
}

// The value at (x, y) in `size` points, whole: smaller when that is wider than `room` twips, and
// over two or more lines, each as high as the value's own line allows, when it is still too wide.
void at(forms::Printer& p, double x, double y, double size, const std::string& text, double room) {
  const std::string ink = text.substr(0, text.find_last_not_of(' ') + 1);  // trailing blanks
  p.font.size = size;
  const double height = p.textHeight();
  std::vector<std::string> lines{ink};
  while (p.font.size > kSmallest && p.textWidth(ink) > room) p.font.size -= 1;
  if (p.textWidth(ink) > room) {
    // The largest type whose lines, broken at blanks or else where full, fit the value's height.
    bool fitted = false;
    for (double s = size; s >= kSmallest && !fitted; s -= 1) {
      p.font.size = s;
      for (const bool atBlanks : {true, false}) {
        lines = broken(p, ink, room, atBlanks);
        if (double(lines.size()) * p.textHeight() <= height + 1) {
          fitted = true;
          break;
        }
      }
    }
    if (!fitted) {
      p.font.size = kSmallest;
      lines = broken(p, ink, room, false);
    }
  }
  const double lineHeight = p.textHeight();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    p.currentX = x;
    p.currentY = y + double(i) * lineHeight;
    p.print(lines[i], true);
  }
}

// The end of a form row: a blank in 16 points, then the line ends (down one 16-point line).
void endRow(forms::Printer& p, double y) {
  p.currentY = y + 50;
  p.font.size = 16;
  p.print(" ");
}

// Where each value's box ends: the next value's position, the printable width for the last.
double boxEnd(const double* positions, std::size_t count, std::size_t i, double last) {
  return i + 1 < count ? positions[i + 1] : last;
}

void printBirthRow(forms::Printer& p, const forms::FlexGrid& g, int r) {
  const double y = p.currentY;
  // The birth weight's box, last of the line, is 500 twips wide on the form.
  const double right = kBirthBoxes[std::size(kBirthBoxes) - 1] + 500;
  at(p, 140, y, 18, "  " + g.textMatrix(r, 0), 2860 - 140);
  at(p, 2860, y + 150, 8, base::leftChars(g.textMatrix(r, 1), 10), kBirthDetails[0] - 2860);
  for (std::size_t c = 2; c <= 8; ++c)
    at(p, kBirthDetails[c - 2], y + 50, 14, g.textMatrix(r, int(c)),
       boxEnd(kBirthDetails, std::size(kBirthDetails), c - 2, 8000) - kBirthDetails[c - 2]);
  at(p, 8000, y, 18, g.textMatrix(r, 9), 10800 - 8000);
  at(p, 10800, y, 18, g.textMatrix(r, 10), kBirthBoxes[0] - 10800);
  for (std::size_t c = 11; c <= 16; ++c)
    at(p, kBirthBoxes[c - 11], y + 50, 14, g.textMatrix(r, int(c)),
       boxEnd(kBirthBoxes, std::size(kBirthBoxes), c - 11, right) - kBirthBoxes[c - 11]);
  endRow(p, y);
}

void printMovementRow(forms::Printer& p, const forms::FlexGrid& g, int r) {
  const double y = p.currentY;
  at(p, 140, y, 18, g.textMatrix(r, 0), 3000 - 140);
  at(p, 3000, y + 50, 14, base::leftChars(g.textMatrix(r, 1), 10), kMovementBoxes[0] - 3000);
  for (std::size_t c = 2; c <= 14; ++c)
    at(p, kMovementBoxes[c - 2], y + 50, 14, g.textMatrix(r, int(c)),
       boxEnd(kMovementBoxes, std::size(kMovementBoxes), c - 2, 11850) - kMovementBoxes[c - 2]);
  at(p, 11850, y + 100, 10, g.textMatrix(r, 15), p.scaleWidth() - 11850);
  endRow(p, y);
}

}  // namespace

void Ident_Notification::MenuImprimer_Click() {
  forms::Printer& p = forms::rt().printer();
  if (!CommonDialog1.showPrinter()) return;  // cancelled: nothing printed, nothing said
  try {
    p.copies = CommonDialog1.copies;
    p.orientation = 2;
    p.font = forms::Font{"Courier New", 12, true, false, false};
    p.currentY = kBirthsTop;
    for (int r = 0; r < BirthRows; ++r) printBirthRow(p, Grid1, r);
    p.currentY = kMovementsTop;
    for (int r = 0; r < MovementRows; ++r) printMovementRow(p, Grid2, r);
    p.currentX = 0;
    p.font.size = 10;
    for (int i = 0; i < 3; ++i) p.print(" ");
    p.font.size = 12;
    p.currentX = (kDateColumn - 1) * p.textWidth("0");
    p.print(session::g_RefDate);
    p.font.bold = false;
    p.endDoc();
    DocumentPrinted = 1;
  } catch (const std::exception&) {
    p.killDoc();
    p.font.bold = false;
  }
}

}  // namespace herd
