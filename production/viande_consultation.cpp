/*
 * Lays out a window with two grids on the left and two captioned frames on the right, and fills in
 * nothing but headings. The constructor sets positions, captions and the shape of the grids;
 * Form_Load then adds the caption suffix, the column widths and the titles, so it depends on the
 * columns and the title row already being there. Closing and opening the weighing entry are the
 * two menu actions wired.
 */
#include "production/viande_consultation.h"

#include "session/program.h"
#include "ui/shared_window.h"

namespace production {

Viande_Consultation::Viande_Consultation()
    : forms::Form(FormName),
      Viande_ConsLabel1(add<forms::Label>("Viande_ConsLabel1")),
      ViandePeséeMSFlexGrid1(add<forms::FlexGrid>("ViandePeséeMSFlexGrid1")),
      Viande_ConsLabel2(add<forms::Label>("Viande_ConsLabel2")),
      ViandeAptitudesMSFlexGrid1(add<forms::FlexGrid>("ViandeAptitudesMSFlexGrid1")),
      ViandeGraphiqueFrame1(add<forms::Frame>("ViandeGraphiqueFrame1")),
      ViandeGraphiqueFrame2(add<forms::Frame>("ViandeGraphiqueFrame2")),
      MenuFermer(addMenu("MenuFermer", "Fermer")),
      MenuPesée(addMenu("MenuPesée", "Enregistrer Pesée")),
      MenuAptitude(addMenu("MenuAptitude", "Enregistrer Aptitude")),
      MenuAide(addMenu("MenuAide", "Aide")) {
  setCaption(Title);
  move(0, 0, 14520, 8760);
  Viande_ConsLabel1.setCaption("Pesées");
  Viande_ConsLabel1.move(120, 120, 2000, 255);
  ViandePeséeMSFlexGrid1.move(120, 420, 7200, 3600);
  Viande_ConsLabel2.setCaption("Aptitudes et Performances");
  Viande_ConsLabel2.move(120, 4200, 3000, 255);
  ViandeAptitudesMSFlexGrid1.move(120, 4500, 7200, 3600);
  // Two rows with one fixed give a title row and a single row under it.
  for (forms::FlexGrid* g : {&ViandePeséeMSFlexGrid1, &ViandeAptitudesMSFlexGrid1}) {
    g->setCols(6);
    g->setRows(2);
    g->setFixedRows(1);
    g->setFixedCols(0);
  }
  ViandeGraphiqueFrame1.setCaption("Graphique de croissance");
  ViandeGraphiqueFrame1.move(7560, 120, 6720, 3900);
  ViandeGraphiqueFrame2.setCaption("Graphique Aptitudes et Performances");
  ViandeGraphiqueFrame2.move(7560, 4200, 6720, 3900);
  MenuFermer.onClick = [this] { MenuFermer_Click(); };
  MenuPesée.onClick = [this] { MenuPesée_Click(); };
  // "Enregistrer Aptitude" and "Aide" open nothing here.
}

void Viande_Consultation::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  move(0, 0);
  auto& weighings = ViandePeséeMSFlexGrid1;
  for (int c = 0; c <= 5; ++c) weighings.setColWidth(c, 1000);
  // Must follow the loop, which would set this column back to 1000.
  weighings.setColWidth(5, 2000);
  const char* weighingTitles[] = {"Date", "Poids", "Ecart", "GMQ", "Ecart", "Observation"};
  for (int c = 0; c <= 5; ++c) weighings.setTextMatrix(0, c, weighingTitles[c]);
  auto& aptitudes = ViandeAptitudesMSFlexGrid1;
  // The grid has six columns, but widths and titles are given to 0 to 3.
  for (int c = 0; c <= 3; ++c) aptitudes.setColWidth(c, 1000);
  aptitudes.setColWidth(1, 2000);
  aptitudes.setColWidth(3, 2000);
  const char* aptitudeTitles[] = {"Date", "Aptitude", "Niveau", "Observation"};
  for (int c = 0; c <= 3; ++c) aptitudes.setTextMatrix(0, c, aptitudeTitles[c]);
}

void Viande_Consultation::MenuFermer_Click() { ui::CloseWindowMenu(*this); }

// The form is found by its name, so its header is not needed here.
void Viande_Consultation::MenuPesée_Click() { forms::rt().form("Viande_Pesée").Show(); }

FORMS_REGISTER(Viande_Consultation);

}  // namespace production
