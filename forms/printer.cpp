#include "forms/printer.h"

#include <algorithm>

#include "forms/runtime.h"

namespace forms {

namespace {
// The printable area: the A4 sheet less a quarter inch (360 twips) on every side, the usual
// unprintable border of a laser printer. currentX/currentY and the shapes' coordinates are
// measured from its top left corner; the page model keeps coordinates from the sheet's corner.
constexpr double kMargin = 360;
constexpr double kA4Width = 11906, kA4Height = 16838;
}  // namespace

double Printer::scaleWidth() const {
  bool landscape = started_ ? job_.landscape : orientation == 2;
  return (landscape ? kA4Height : kA4Width) - 2 * kMargin;
}

double Printer::scaleHeight() const {
  bool landscape = started_ ? job_.landscape : orientation == 2;
  return (landscape ? kA4Width : kA4Height) - 2 * kMargin;
}

void Printer::ensureStarted() {
  if (started_) return;
  job_ = PrintJob{};
  job_.landscape = orientation == 2;
  job_.width = job_.landscape ? kA4Height : kA4Width;
  job_.height = job_.landscape ? kA4Width : kA4Height;
  job_.copies = std::max(1, copies);
  job_.pages.emplace_back();
  started_ = true;
}

void Printer::print(const std::string& text, bool stayOnLine) {
  ensureStarted();
  double h = forms::textHeight(font);
  // Text that would run past the bottom goes to a new page, as the printer driver does.
  if (currentY > 0 && currentY + h > scaleHeight()) newPage();
  if (!text.empty()) {
    TextRun r;
    r.x = kMargin + currentX;
    r.y = kMargin + currentY;
    r.text = text;
    r.font = font;
    r.color = foreColor;
    job_.pages.back().texts.push_back(std::move(r));
  }
  if (stayOnLine) {
    currentX += forms::textWidth(font, text);
  } else {
    currentX = 0;
    currentY += h;
  }
}

void Printer::line(double x1, double y1, double x2, double y2) {
  ensureStarted();
  LineShape s;
  s.x1 = kMargin + x1, s.y1 = kMargin + y1, s.x2 = kMargin + x2, s.y2 = kMargin + y2;
  s.width = drawWidth;
  s.color = foreColor;
  job_.pages.back().lines.push_back(s);
  currentX = x2, currentY = y2;
}

void Printer::box(double x1, double y1, double x2, double y2, bool filled) {
  ensureStarted();
  LineShape s;
  s.x1 = kMargin + x1, s.y1 = kMargin + y1, s.x2 = kMargin + x2, s.y2 = kMargin + y2;
  s.width = drawWidth;
  s.color = foreColor;
  s.box = true;
  s.filled = filled;
  job_.pages.back().lines.push_back(s);
  currentX = x2, currentY = y2;
}

double Printer::textWidth(const std::string& text) const { return forms::textWidth(font, text); }

double Printer::textHeight(const std::string& text) const {
  // Each line of the text counts once.
  int lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
      ++lines;
  return lines * forms::textHeight(font);
}

void Printer::newPage() {
  ensureStarted();
  job_.pages.emplace_back();
  currentX = currentY = 0;
}

void Printer::endDoc() {
  if (started_) {
    PrintJob job = std::move(job_);
    job_ = PrintJob{};
    started_ = false;
    currentX = currentY = 0;
    rt().finishJob(std::move(job));
    return;
  }
  currentX = currentY = 0;
}

void Printer::killDoc() {
  job_ = PrintJob{};
  started_ = false;
  currentX = currentY = 0;
}

int Printer::page() const { return started_ ? int(job_.pages.size()) : 1; }

}  // namespace forms
