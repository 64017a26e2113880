// The printed career dossiers: the dossier shown, or the dossiers of every animal number in one
// job, each beginning on a new page under its header block, 80 lines a page, portrait, in
// Courier New 8 points so that the columns of the dossier stay in line on paper.
#include <exception>
#include <stdexcept>

#include "forms/runtime.h"
#include "register/carrieres.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/records.h"
#include "ui/print_header.h"

namespace herd {

namespace {

constexpr const char* kTitle = "Registre Identification     - ";

std::vector<std::string> gridLines(const forms::FlexGrid& g) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(g.rows()));
  for (int r = 0; r < g.rows(); ++r) lines.push_back(g.textMatrix(r, 0));
  return lines;
}

void setUp(forms::Printer& p, int copies) {
  p.copies = copies;
  p.orientation = 1;
  p.font = forms::Font{"Courier New", 8, false, false, false};
}

void finish(forms::Printer& p) {
  p.endDoc();
  p.font = forms::Font{"Times New Roman", 12, false, false, false};
}

}  // namespace

void printDossier(forms::Printer& p, const std::vector<std::string>& lines, const std::string& farmLine,
                  const std::string& title) {
  p.font.bold = false;
  p.font.italic = false;
  p.font.underline = false;
  p.currentX = 0;
  p.font.bold = true;
  p.print(" ");
  p.font.bold = false;
  p.print("Kelvane - Gestion de Troupeau ");
  p.font.bold = true;
  p.print(" ");
  p.print(farmLine);
  p.print(title);
  p.print("");
  p.print("");
  for (std::size_t r = 0; r < lines.size(); ++r) {
    if (r > 0 && r % DossierLinesPerPage == 0) p.newPage();
    p.print(lines[r]);
  }
}

void Carrières::MenuImprIndiv_Click() {
  forms::Printer& p = forms::rt().printer();
  try {
    if (!CommonDialog1.showPrinter()) throw std::runtime_error("cancelled");
    const std::string farmLine = ui::FarmLine();
    setUp(p, CommonDialog1.copies);
    setMousePointer(11);
    printDossier(p, gridLines(Grid1), farmLine, kTitle + session::g_RefDate);
    Grid1.setRow(Grid1.rows() - 1);
    setMousePointer(0);
    finish(p);
  } catch (const std::exception&) {
    forms::Beep();
    p.killDoc();
    setMousePointer(0);
  }
}

void Carrières::MenuImprTout_Click() {
  forms::Printer& p = forms::rt().printer();
  try {
    if (!CommonDialog1.showPrinter()) throw std::runtime_error("cancelled");
    // A dossier for each animal on file: a counter beyond the file prints no empty dossiers.
    const std::int32_t count = dossierCount();
    const std::string farmLine = ui::FarmLine();
    const std::string title = kTitle + session::g_RefDate;
    if (count <= 0) return;
    session::g_CurAnimalNo = 0;
    setUp(p, CommonDialog1.copies);
    setMousePointer(11);
    std::vector<std::string> lines;
    // Every file read once, its records grouped by animal.
    forEachCareerDossier(count, session::g_RefDate,
                         [&](std::int32_t n, const std::string& shown, const Dossier& d) {
                           session::g_CurAnimalNo = n;
                           session::g_CurAnimalShownNo = shown;
                           showDossier(d);
                           lines.clear();
                           for (const auto& l : d) lines.push_back(l.text);
                           printDossier(p, lines, farmLine, title);
                           if (n < count) p.newPage();
                         });
    setMousePointer(0);
    finish(p);
  } catch (const std::exception&) {
    forms::Beep();
    p.killDoc();
    setMousePointer(0);
    forms::Beep();
    forms::MsgBox("Erreur d'impression", forms::mb::Critical, "Dossiers de Carrières");
  }
}

}  // namespace herd
