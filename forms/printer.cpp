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
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++lines;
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

namespace {

struct Ink {
  double x0, x1, y0, y1;
  const TextRun* run;
};

// Overlaps smaller than this (rounding of positions) do not count.
constexpr double kTolerance = 2;

bool crosses(double a0, double a1, double b0, double b1) {
  return std::min(a1, b1) - std::max(a0, b0) > kTolerance;
}

std::string quoted(const TextRun& r) {
  std::string t = r.text;
  const auto first = t.find_first_not_of(' ');
  const auto last = t.find_last_not_of(' ');
  return "\"" + (first == std::string::npos ? t : t.substr(first, last - first + 1)) + "\"";
}

}  // namespace

std::vector<std::string> pageFaults(const PrintJob& job) {
  std::vector<std::string> faults;
  for (std::size_t n = 0; n < job.pages.size(); ++n) {
    const Page& page = job.pages[n];
    const std::string where = "page " + std::to_string(n + 1) + ": ";
    std::vector<Ink> inks;
    inks.reserve(page.texts.size());
    for (const TextRun& r : page.texts) {
      const auto first = r.text.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      const auto last = r.text.find_last_not_of(' ');
      const double x0 = r.x + textWidth(r.font, r.text.substr(0, first));
      const double x1 = x0 + textWidth(r.font, r.text.substr(first, last - first + 1));
      inks.push_back({x0, x1, r.y, r.y + textHeight(r.font), &r});
    }
    // Sorted by their left edge, each run is compared only with the runs that start before it
    // ends: a page of a thousand cells stays fast.
    std::sort(inks.begin(), inks.end(), [](const Ink& a, const Ink& b) { return a.x0 < b.x0; });
    for (std::size_t i = 0; i < inks.size(); ++i) {
      const Ink& a = inks[i];
      if (a.x1 > job.width + kTolerance || a.x0 < -kTolerance)
        faults.push_back(where + quoted(*a.run) + " runs off the sheet");
      for (std::size_t j = i + 1; j < inks.size() && inks[j].x0 < a.x1 - kTolerance; ++j)
        if (crosses(a.y0, a.y1, inks[j].y0, inks[j].y1))
          faults.push_back(where + quoted(*a.run) + " runs into " + quoted(*inks[j].run));
      for (const LineShape& l : page.lines) {
        if (l.box || l.x1 != l.x2) continue;
        if (l.x1 > a.x0 + kTolerance && l.x1 < a.x1 - kTolerance &&
            crosses(a.y0, a.y1, std::min(l.y1, l.y2), std::max(l.y1, l.y2)))
          faults.push_back(where + "a rule crosses " + quoted(*a.run));
      }
    }
  }
  return faults;
}

int Printer::page() const { return started_ ? int(job_.pages.size()) : 1; }

}  // namespace forms
