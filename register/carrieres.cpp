/*
 * Shows the dossier of one animal at a time in a one-column grid and steps through the register by
 * animal number. The number lives in session::g_CurAnimalNo: the two buttons change it by one, and
 * BuildCareerDossier then reads it again, has the dossier made and passes it to showDossier.
 * Loading the window takes the same path, so it opens on whichever animal the session holds. A
 * number outside the register gives a dossier with its title only.
 */
#include "register/carrieres.h"

#include "forms/runtime.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/records.h"

namespace herd {

namespace {

constexpr int DossierWidth = 11900;  // the dossier's one column, twips

// An empty fore leaves the cell's text colour as the grid has it, as for the pale yellow milk
// title.
struct TitleColours {
  forms::Color back;
  std::optional<forms::Color> fore;
};

TitleColours coloursOf(DossierTitle t) {
  const forms::Color white = forms::RGB(255, 255, 255);
  switch (t) {
    case DossierTitle::Location: return {forms::RGB(0, 160, 160), white};
    case DossierTitle::Reproduction: return {forms::RGB(255, 0, 255), white};
    case DossierTitle::Health: return {forms::RGB(160, 160, 160), white};
    case DossierTitle::Milk: return {forms::RGB(255, 255, 150), std::nullopt};
    case DossierTitle::Meat: return {forms::RGB(255, 0, 0), white};
    case DossierTitle::None: break;
  }
  return {forms::RGB(255, 255, 255), std::nullopt};
}

}  // namespace

Carrières::Carrières()
    : forms::Form(FormName),
      Grid1(add<forms::FlexGrid>("Grid1")),
      CommonDialog1(add<forms::CommonDialog>("CommonDialog1")),
      MenuFermer(addMenu("MenuFermer", "Fermer")),
      MenuImprIndiv(addMenu("MenuImprIndiv", "Impression Dossier individuel")),
      MenuImprTout(addMenu("MenuImprTout", "Impression Tous Dossiers")) {
  setCaption("Kelvane - TELMARO - Dossiers de Carrières");
  move(0, 0, 15960, 11000);
  setBackColor(forms::RGB(179, 200, 227));
  auto& previous = Command1.add(0);
  previous.setCaption("<<  Animal précédent");
  previous.move(2040, 240, 1695, 375);
  auto& next = Command1.add(1);
  next.setCaption("Animal suivant  >>");
  next.move(12240, 240, 1695, 375);
  for (int i = 0; i < 2; ++i) Command1(i).onClick = [this, i] { Command1_Click(i); };
  Grid1.move(2000, 735, 11910, 10000);
  Grid1.setFont(forms::Font{"Courier New", 8.25, false, false, false});
  Grid1.setCols(1);
  Grid1.setFixedCols(0);
  Grid1.setFixedRows(1);
  Grid1.setColWidth(0, DossierWidth);
  Grid1.highLight = false;
  MenuFermer.onClick = [this] { MenuFermer_Click(); };
  MenuImprIndiv.onClick = [this] { MenuImprIndiv_Click(); };
  MenuImprTout.onClick = [this] { MenuImprTout_Click(); };
}

void Carrières::Form_Load() { BuildCareerDossier(); }

void Carrières::showDossier(const Dossier& d) {
  Grid1.clear();
  // The grid has one fixed row, so at least two rows are kept: a one-line dossier gives max(2, 1)
  // = 2, and a 40-line one gives 40.
  Grid1.setRows(std::max<int>(2, static_cast<int>(d.size())));
  Grid1.setColWidth(0, DossierWidth);
  for (std::size_t r = 0; r < d.size(); ++r) {
    const int row = static_cast<int>(r);
    Grid1.setTextMatrix(row, 0, d[r].text);
    if (d[r].title == DossierTitle::None) continue;
    const TitleColours c = coloursOf(d[r].title);
    Grid1.setCellBack(row, 0, c.back);
    if (c.fore) Grid1.setCellFore(row, 0, *c.fore);
  }
  Grid1.setRow(Grid1.rows() - 1);
}

void Carrières::BuildCareerDossier() {
  const std::int32_t count = dossierCount();
  const int n = session::g_CurAnimalNo;
  if (n < 1 || n > count) {
    // No animal of the register: the dossier shows its title only.
    showDossier(Dossier{{"  IDENTITE", DossierTitle::None}});
    return;
  }
  std::string shown;
  const Dossier d = careerDossierOf(n, session::g_RefDate, &shown);
  // Set only once the dossier is built, so an exception in careerDossierOf leaves the previous
  // shown number in the session.
  session::g_CurAnimalShownNo = shown;
  showDossier(d);
}

void Carrières::Command1_Click(int index) {
  const std::int32_t count = dossierCount();
  // A reference, so that the steps below change the session's own number, which BuildCareerDossier
  // reads. With 5 animals, "next" on number 5 beeps and changes nothing.
  int& n = session::g_CurAnimalNo;
  if (index == 0) {
    if (n <= 1) {
      forms::Beep();
      return;
    }
    --n;
  } else {
    if (n >= count) {
      forms::Beep();
      return;
    }
    ++n;
  }
  BuildCareerDossier();
}

void Carrières::MenuFermer_Click() { Unload(); }

FORMS_REGISTER(Carrières);

}  // namespace herd
