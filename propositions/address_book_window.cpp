#include "propositions/address_book_window.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "base/convert.h"
#include "session/program.h"
#include "store/records.h"
#include "ui/save_failure.h"
#include "ui/window_common.h"

namespace propositions {

using namespace forms;

namespace {

constexpr Color WindowBack = RGB(255, 192, 128);
constexpr Color LabelBack = RGB(255, 128, 0);
constexpr Color SelectedBack = RGB(0, 0, 100);
constexpr Color White = RGB(255, 255, 255);
constexpr Color Black = RGB(0, 0, 0);

struct Box {
  const char* label;
  int maxLength;
  bool digitsOnly;  // digits and blanks only
  std::string store::AddressCardRecord::*field;
};
using R = store::AddressCardRecord;
const std::array<Box, 11> kBoxes{{
    {" *** Libellé", 40, false, &R::Title},
    {" Référence", 10, false, &R::Reference},
    {" Nom", 40, false, &R::Name},
    {" Adresse", 40, false, &R::Address},
    {" Code postal", 5, true, &R::PostCode},
    {" Ville", 40, false, &R::Town},
    {" Tél 1", 15, true, &R::Phone1},
    {" Tél 2", 15, true, &R::Phone2},
    {" Mobile", 15, true, &R::Mobile},
    {" Fax", 15, true, &R::Fax},
    {" Courriel", 30, false, &R::Email},
}};
// Label and box places in the frame (twips): four lines under the grid.
struct Place {
  int labelLeft, top, labelWidth, boxWidth;
};
const std::array<Place, 11> kPlaces{{
    {120, 2520, 1200, 3600},  {5040, 2520, 1050, 1200}, {7410, 2520, 600, 4200},
    {120, 2940, 1200, 3600},  {5040, 2940, 1050, 720},  {6960, 2940, 600, 4200},
    {120, 3360, 600, 1500},   {2340, 3360, 600, 1500},  {4560, 3360, 720, 1500},
    {6900, 3360, 480, 1500},  {9000, 3360, 900, 1800},
}};

bool blank(const std::string& s) { return base::trim(s).empty(); }

}  // namespace

AddressBookWindow::AddressBookWindow(const AddressBookKind& kind)
    : Form(kind.window),
      Frame1(add<Frame>("Frame1")),
      Grid1(add<FlexGrid>("Grid1")),
      List0(add<ListBox>("List0")),
      PropTiersLabel1(*this, "PropTiersLabel1"),
      Text(*this, "Text"),
      RichText(add<RichTextBox>("RichText")),
      Command1(add<CommandButton>("Command1")),
      kind_(kind) {
  setCaption(kind.caption);
  move(kind.left, kind.top, 13470, 5790);
  maxButton = false;
  setBackColor(WindowBack);

  Frame1.setCaption(kind.frameCaption);
  Frame1.move(0, 0, 13350, 5310);
  Frame1.setBackColor(WindowBack);
  Frame1.setForeColor(RGB(192, 0, 0));
  Frame1.setFontBold(true);

  Grid1.setContainer(&Frame1);
  Grid1.move(120, 240, 13110, 2160);
  Grid1.setCols(5);
  Grid1.setRows(2);
  Grid1.setFixedRows(1);
  Grid1.setFixedCols(0);
  List0.setContainer(&Frame1);
  List0.sorted = true;
  List0.setVisible(false);

  for (int i = 0; i < 11; ++i) {
    Label& l = PropTiersLabel1.add(i);
    l.setContainer(&Frame1);
    l.setCaption(kBoxes[i].label);
    l.setBackColor(LabelBack);
    l.setForeColor(White);
    l.setFontBold(true);
    const Place& p = kPlaces[i];
    l.move(p.labelLeft, p.top + 30, p.labelWidth, 255);
    TextBox& t = Text.add(i);
    t.setContainer(&Frame1);
    t.maxLength = kBoxes[i].maxLength;
    t.move(p.labelLeft + p.labelWidth + 60, p.top, p.boxWidth, 315);
    t.onGotFocus = [&t] { ui::FocusColoursIn(t); };
    t.onLostFocus = [&t] { ui::FocusColoursOut(t); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
    t.onKeyPress = [this, i](int& k) { Text_KeyPress(i, k); };
  }
  Label& obs = PropTiersLabel1.add(11);
  obs.setContainer(&Frame1);
  obs.setCaption(" Obs");
  obs.setBackColor(LabelBack);
  obs.setForeColor(White);
  obs.setFontBold(true);
  obs.move(120, 3810, 600, 255);
  RichText.setContainer(&Frame1);
  RichText.move(780, 3780, 12450, 1380);
  Command1.setContainer(&Frame1);
  Command1.setCaption("Enregistrer");
  Command1.move(11880, 3330, 1350, 375);

  int tab = 0;
  for (int i = 0; i < 11; ++i) Text(i).setTabIndex(tab++);
  for (Control* c : std::initializer_list<Control*>{&RichText, &Command1, &Grid1}) c->setTabIndex(tab++);

  Grid1.onClick = [this] { Grid1_Click(); };
  Grid1.onDblClick = [this] { Grid1_DblClick(); };
  Grid1.onKeyDown = [this](int& k, int s) { Grid1_KeyDown(k, s); };
  Command1.onClick = [this] { Command1_Click(); };
}

void AddressBookWindow::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  constexpr int widths[] = {0, 4000, 4000, 800, 4000};
  constexpr const char* titles[] = {"", "Libellé", "Nom", "C P", "Ville"};
  for (int c = 0; c < 5; ++c) {
    Grid1.setColWidth(c, widths[c]);
    Grid1.setTextMatrix(0, c, titles[c]);
    if (c > 0) Grid1.setCellAlign(0, c, Align::Center);
  }
  rebuild(Rebuild::Load);
  enModif_ = false;
}

bool AddressBookWindow::rebuild(Rebuild variant) {
  List0.clear();
  // A book never written to opens on its title row and one plain empty row.
  if (variant == Rebuild::Load && store::readCounter(kind_.files.counter) <= 0) return true;
  if (variant != Rebuild::Load) Grid1.setRows(2);
  if (variant == Rebuild::Delete)
    for (int c = 0; c < 5; ++c) Grid1.setTextMatrix(1, c, "");
  const auto cards = store::listAddressCards(kind_.files);
  if (variant == Rebuild::Delete && cards.empty()) {
    Unload();
    return false;
  }
  Grid1.setRows(std::max<int>(2, static_cast<int>(cards.size()) + 1));
  for (const auto& card : cards) {
    List0.addItem(card.Title);
    List0.setItemData(List0.newIndex(), card.RecNo);
  }
  for (int k = 0; k < List0.listCount(); ++k) {
    const std::int32_t no = List0.itemData(k);
    const auto it = std::find_if(cards.begin(), cards.end(),
                                 [no](const store::AddressCardRecord& c) { return c.RecNo == no; });
    const int row = k + 1;
    Grid1.setTextMatrix(row, 0, std::to_string(no));
    Grid1.setTextMatrix(row, 1, base::trim(it->Title));
    Grid1.setTextMatrix(row, 2, base::trim(it->Name));
    Grid1.setTextMatrix(row, 3, base::trim(it->PostCode));
    Grid1.setTextMatrix(row, 4, base::trim(it->Town));
  }
  colourRows(0);
  Grid1.setRow(1);
  Grid1.setCol(1);
  return true;
}

void AddressBookWindow::colourRows(int selected) {
  for (int r = 1; r < Grid1.rows(); ++r)
    for (int c = 0; c < Grid1.cols(); ++c) {
      const bool shaded = r % 2 == 1;
      Grid1.setCellBack(r, c, r == selected ? SelectedBack : shaded ? ui::ShadeColour : White);
      Grid1.setCellFore(r, c, r == selected ? White : Black);
    }
}

void AddressBookWindow::emptyBoxes() {
  for (int i = 0; i < 11; ++i) Text(i).setText("");
  RichText.setText("");
}

void AddressBookWindow::Grid1_Click() {
  enModif_ = false;
  const int row = Grid1.rowSel();
  curCardNo_ = row >= 1 ? static_cast<std::int32_t>(base::val(Grid1.textMatrix(row, 0))) : 0;
  colourRows(row);
  emptyBoxes();
}

void AddressBookWindow::Grid1_DblClick() {
  emptyBoxes();
  const int row = Grid1.rowSel();
  const std::int32_t no =
      row >= 1 ? static_cast<std::int32_t>(base::val(Grid1.textMatrix(row, 0))) : 0;
  // The empty row of a book without live cards names no card: nothing to correct.
  if (no < 1) {
    enModif_ = false;
    curCardNo_ = 0;
    return;
  }
  enModif_ = true;
  curCardNo_ = no;
  colourRows(row);
  const auto card = store::readAddressCard(kind_.files, no);
  for (int i = 0; i < 11; ++i) Text(i).setText(base::trim(card.*kBoxes[i].field));
  RichText.setText(base::trim(card.Obs));
}

void AddressBookWindow::Grid1_KeyDown(int& keyCode, int) {
  if (keyCode != 46 && keyCode != 8 && keyCode != 3) return;
  if (!enModif_ || curCardNo_ < 1) return;
  Beep();
  if (MsgBox("CONFIRMATION DE LA SUPPRESSION ?", mb::YesNo | mb::DefaultButton2 | mb::Exclamation,
             "Suppression d'un élément de la liste") != mb::Yes)
    return;
  emptyBoxes();
  if (!ui::Saved(store::deleteAddressCard(kind_.files, curCardNo_))) return;
  if (!rebuild(Rebuild::Delete)) return;
  enModif_ = false;
  emptyBoxes();
}

void AddressBookWindow::Text_KeyPress(int index, int& keyAscii) {
  if (!kBoxes[static_cast<std::size_t>(index)].digitsOnly) return;
  const bool passes = (keyAscii >= '0' && keyAscii <= '9') || keyAscii == ' ' || keyAscii == 13 ||
                      keyAscii == 8;
  if (!passes) keyAscii = 0;
}

store::AddressCardRecord AddressBookWindow::cardFromBoxes() const {
  store::AddressCardRecord card;
  for (int i = 0; i < 11; ++i) card.*kBoxes[i].field = Text(i).text();
  card.Obs = RichText.text();
  return card;
}

void AddressBookWindow::Command1_Click() {
  const auto refuse = [this](const char* text) {
    Beep();
    MsgBox(text, mb::Critical, "Enregistrement");
    Text(0).SetFocus();
  };
  if (kind_.referenceRequired) {
    if (blank(Text(0).text()) || blank(Text(1).text()))
      return refuse("Veuillez renseigner l'Intitulé et la référence (N° exploitation)");
  } else if (blank(Text(0).text())) {
    return refuse("Veuillez renseigner l'Intitulé");
  }
  // A title beginning with "@@@" would read as a deleted card: gone at once, beyond correction.
  if (Text(0).text().rfind(ReservedTitleStart, 0) == 0)
    return refuse("Un Libellé ne peut pas commencer par @@@");

  auto card = cardFromBoxes();
  if (enModif_ && curCardNo_ >= 1) {
    card.RecNo = static_cast<std::int16_t>(curCardNo_);
    if (!ui::Saved(store::rewriteAddressCard(kind_.files, card))) return;
  } else {
    const auto r = store::appendAddressCard(kind_.files, card);
    if (r.outcome == store::AddressAppend::Full) {
      Beep();
      MsgBox("Le carnet est plein (32767 fiches), enregistrement impossible", mb::Critical,
             "Enregistrement");
      return;
    }
    if (!ui::Saved(r.written)) return;
    curCardNo_ = card.RecNo;
  }
  rebuild(Rebuild::Save);
  enModif_ = false;
  emptyBoxes();
  ui::closeAfterSave(*this);
}

}  // namespace propositions
