#include "app/bloc_notes.h"

#include "session/agenda.h"
#include "store/agenda_records.h"
#include "base/convert.h"
#include "store/files.h"
#include "ui/save_failure.h"
#include "ui/window_common.h"
#include "store/commit.h"

namespace app {

using forms::RGB;

namespace {
constexpr forms::Color Colours[4] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)};
constexpr forms::Color TitleBack = RGB(255, 128, 0);
}  // namespace

BlocNotes::BlocNotes()
    : forms::Form(FormName),
      Label1(add<forms::Label>("Label1")),
      Label2(add<forms::Label>("Label2")),
      Label3(add<forms::Label>("Label3")),
      MaskEdBoxDate(add<forms::MaskEdBox>("MaskEdBoxDate")),
      Grid1(add<forms::FlexGrid>("Grid1")),
      Texte(add<forms::RichTextBox>("Texte")),
      Command1(add<forms::CommandButton>("Command1")),
      StatusBar1(add<forms::StatusBar>("StatusBar1")) {
  setCaption("Kelvane - TELMARO - Bloc-Notes - Agenda");
  setBackColor(RGB(250, 240, 220));
  move(0, 0, 4500, 5205);

  struct Toggle {
    forms::Label& label;
    const char* caption;
    int left;
    bool bold, italic, underline;
  };
  for (const Toggle& t :
       {Toggle{Label1, "G", 120, true, false, false}, Toggle{Label2, "I", 720, true, true, false},
        Toggle{Label3, "S", 1320, false, false, true}}) {
    t.label.setCaption(t.caption);
    t.label.move(t.left, 120, 375, 375);
    t.label.setFont(forms::Font{"Times New Roman", 12, t.bold, t.italic, t.underline});
    t.label.setAlignment(forms::Align::Center);
  }
  for (int i = 0; i < 4; ++i) {
    auto& l = Labelcolor.add(i);
    l.move(2040 + 480 * i, 120, 255, 255);
    l.setBackColor(Colours[i]);
  }
  for (int i : {1, 2}) {
    auto& l = LabelTitre.add(i);
    l.setCaption(i == 1 ? " Date" : " Alerte");
    l.move(0, i == 1 ? 600 : 3120, i == 1 ? 615 : 735, 255);
    l.setForeColor(forms::White);
    l.setBackColor(TitleBack);
  }
  MaskEdBoxDate.setMask("##/##/####");
  MaskEdBoxDate.promptChar = '_';
  MaskEdBoxDate.move(600, 600, 1095, 285);

  Grid1.move(120, 960, 4260, 2010);
  Grid1.setCols(2);
  Grid1.setRows(2);
  Grid1.setFixedRows(1);
  Grid1.setFixedCols(0);

  Texte.move(120, 3360, 4215, 975);
  // The note is written in the font its file keeps (Arial 10 for a new note).
  Texte.setFont(forms::Font{"Arial", 10});
  Command1.setCaption("Enregistrer");
  Command1.move(2880, 4440, 1455, 375);
  // The key-state panels. The state of Caps Lock and Num Lock cannot be read on every desktop,
  // so those panels stay empty rather than show a state that may be wrong; the boxes always
  // insert what is typed, so the insert panel always shows "INS".
  StatusBar1.panels = {"", "", "INS"};
  StatusBar1.move(0, 4950, 4500, 255);

  Label1.onClick = [this] { Label1_Click(); };
  Label2.onClick = [this] { Label2_Click(); };
  Label3.onClick = [this] { Label3_Click(); };
  for (int i = 0; i < 4; ++i) Labelcolor(i).onClick = [this, i] { Labelcolor_Click(i); };
  Command1.onClick = [this] { Command1_Click(); };
  Grid1.onKeyDown = [this](int& k, int shift) { Grid1_KeyDown(k, shift); };
}

void BlocNotes::Form_Load() {
  ui::KeepOnTop(*this);
  Grid1.setColWidth(0, 1);
  Grid1.setColWidth(1, 4000);
  Grid1.setRowHeight(0, 0);
  LoadDayEvents();
}

void BlocNotes::LoadDayEvents() {
  day_ = session::g_AgendaDate;
  try {
    MaskEdBoxDate.setText(day_);
  } catch (const forms::RunTimeError&) {
    MaskEdBoxDate.setText("");  // no day to show
  }

  int row = 0;
  Grid1.setRow(0);
  const auto records = store::readAgenda();
  for (std::size_t k = 0; k < records.size(); ++k) {
    const auto& rec = records[k];
    if (day_.empty() || rec.Date != day_ || !store::isLiveAgenda(rec)) continue;
    if (row + 1 >= Grid1.rows()) Grid1.setRows(row + 2);
    ++row;
    Grid1.setTextMatrix(row, 0, std::to_string(k + 1));
    Grid1.setRowHeight(row, 1000);
    std::string text;
    for (const std::string* f : {&rec.Module, &rec.Subject, &rec.Animal, &rec.Lot, &rec.Note})
      text += base::trim(*f) + "\r\n";
    Grid1.setTextMatrix(row, 1, text);
  }

  try {
    if (auto bytes = store::readFile(store::dayNotePath(day_))) Texte.setTextRTF(*bytes);
  } catch (...) {
    // A note that cannot be read leaves the note box empty.
  }
}

void BlocNotes::Command1_Click() {
  // The note belongs to the day the notepad was opened for, whatever the date box now shows.
  // A failure is said, and the window stays open with its note.
  if (!ui::Saved(store::makeFolder("Agendas"))) return;
  if (!ui::Saved(store::replaceFile(store::dayNotePath(day_), forms::writeRtf(Texte.doc())))) return;
  Unload();
}

void BlocNotes::Grid1_KeyDown(int& keyCode, int /*shift*/) {
  if (keyCode != forms::key::Delete && keyCode != forms::key::Back && keyCode != 3) return;
  forms::Beep();
  const int r = Grid1.rowSel();
  Grid1.setRow(r);
  const auto recNo = base::valAs<std::int32_t>(Grid1.textMatrix(r, 0));
  Grid1.setCol(1);
  if (r < 1 || recNo <= 0) return;

  if (Grid1.textMatrix(r, 1).compare(0, 5, "Repro") == 0) {
    forms::MsgBox(
        "Suppression d'un événement de Reproduction\rVous devez passer par le module "
        "REPRO\rSuppression impossible",
        forms::mb::OKOnly + forms::mb::Critical);
    return;
  }
  if (forms::MsgBox("CONFIRMATION DE LA SUPPRESSION ?",
                    forms::mb::YesNo + forms::mb::Exclamation + forms::mb::DefaultButton2,
                    "Suppression d'un élément de la liste") != forms::mb::Yes)
    return;
  const store::AgendaRecord note = store::RecordFile<store::AgendaRecord>(store::AgendaPath).read(recNo);
  const store::SaveWords words("la suppression du rendez-vous « " + base::trim(note.Subject) + " » du " +
                               base::trim(note.Date));
  if (!ui::SavedWhole(
          words, [&](store::Commit& c) { return store::markAgendaDeleted(c, recNo); },
          "Suppression impossible"))
    return;
  // The window stays open, so a note being typed is not lost; the last entry leaves one empty
  // row, as a day without entries shows.
  if (Grid1.rows() > 2) {
    Grid1.removeItem(r);
  } else {
    Grid1.setTextMatrix(r, 0, "");
    Grid1.setTextMatrix(r, 1, "");
    Grid1.setRowHeight(r, Grid1.defaultRowHeight);
  }
}

bool BlocNotes::toggle(forms::Label& button) {
  button.border = !button.border;
  button.touch();
  return button.border;
}

// The look chosen applies to the note's selection, or to what is typed next: the note takes
// the keyboard back for it.
void BlocNotes::Label1_Click() {
  Texte.setSelBold(toggle(Label1));
  backToNote();
}
void BlocNotes::Label2_Click() {
  Texte.setSelItalic(toggle(Label2));
  backToNote();
}
void BlocNotes::Label3_Click() {
  Texte.setSelUnderline(toggle(Label3));
  backToNote();
}

void BlocNotes::backToNote() {
  if (Texte.canFocus()) Texte.SetFocus();
}

void BlocNotes::Labelcolor_Click(int index) {
  auto& clicked = Labelcolor(index);
  if (clicked.border) {
    clicked.border = false;
    clicked.touch();
    Texte.setSelColor(forms::Black);
    backToNote();
    return;
  }
  for (int i = 0; i < 4; ++i) {
    Labelcolor(i).border = false;
    Labelcolor(i).touch();
  }
  clicked.border = true;
  clicked.touch();
  Texte.setSelColor(Colours[index]);
  backToNote();
}

FORMS_REGISTER(BlocNotes);

}  // namespace app
