/*
 * Runs a window that lists the cards of one book and adds, corrects or deletes them. The
 * constructor builds the controls from the layout, then Form_Load fills the grid through rebuild,
 * which runs again after each successful write. The hidden column 0 carries the card number and
 * ties a grid row to its record. A double click loads a card and sets enModif_; with curCardNo_
 * this decides whether Command1_Click rewrites that card or appends a new one, and whether the
 * delete key acts at all. Writes go through a store commit, and the boxes are emptied once the
 * card is saved.
 */
#include "propositions/address_book_window.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "base/convert.h"
#include "session/program.h"
#include "store/records.h"
#include "ui/field_limit.h"
#include "ui/save_failure.h"
#include "ui/window_common.h"
#include "store/commit.h"

namespace propositions {

using namespace forms;

namespace {

constexpr Color WindowBack = RGB(255, 192, 128);
constexpr Color LabelBack = RGB(255, 128, 0);
constexpr Color SelectedBack = RGB(0, 0, 100);
constexpr Color White = RGB(255, 255, 255);
constexpr Color Black = RGB(0, 0, 0);

using R = store::AddressCardRecord;

// Text made only of blanks counts as not filled in.
bool blank(const std::string& s) { return base::trim(s).empty(); }

}  // namespace

// The places follow from one another: the title's label starts at 120 and is 1200 wide, so with
// the gap of 60 its box starts at 1380, is 3600 wide and ends at 4980, just before the next label
// at 5040. Changing a label's width therefore moves its box too.
const CardLayout AddressCardLayout{
    {
        {0, " *** Libellé", 0, CardKeys::Any, &R::Title, 120, 2520, 1200, 3600},
        {1, " Référence", 0, CardKeys::Any, &R::Reference, 5040, 2520, 1050, 1200},
        {2, " Nom", 0, CardKeys::Any, &R::Name, 7410, 2520, 600, 4200},
        {3, " Adresse", 0, CardKeys::Any, &R::Address, 120, 2940, 1200, 3600},
        {4, " Code postal", 5, CardKeys::DigitsAndBlank, &R::PostCode, 5040, 2940, 1050, 720},
        {5, " Ville", 0, CardKeys::Any, &R::Town, 6960, 2940, 600, 4200},
        {6, " Tél 1", 0, CardKeys::DigitsAndBlank, &R::Phone1, 120, 3360, 600, 1500},
        {7, " Tél 2", 0, CardKeys::DigitsAndBlank, &R::Phone2, 2340, 3360, 600, 1500},
        {8, " Mobile", 0, CardKeys::DigitsAndBlank, &R::Mobile, 4560, 3360, 720, 1500},
        {9, " Fax", 0, CardKeys::DigitsAndBlank, &R::Fax, 6900, 3360, 480, 1500},
        {10, " Courriel", 0, CardKeys::Any, &R::Email, 9000, 3360, 900, 1800},
    },
    {
        {"Libellé", 4000, &R::Title},
        {"Nom", 4000, &R::Name},
        {"C P", 800, &R::PostCode},
        {"Ville", 4000, &R::Town},
    },
    13470,
    5790,
    2160,
    120,
    3780,
    780,
    12450,
    1380,
    11880,
    3330,
    CardRequired::Title,
    "Veuillez renseigner l'Intitulé",
    "Enregistrement",
};

// Copies the layout above, which is initialised first because it is defined first in the same
// file. Placed before it, this would copy empty lists of boxes and columns.
const CardLayout AnimalSupplierLayout = [] {
  CardLayout l = AddressCardLayout;
  l.required = CardRequired::TitleAndReference;
  return l;
}();

// The kind and its layout are kept by reference, not copied, so both must outlive the window.
AddressBookWindow::AddressBookWindow(const AddressBookKind& kind)
    : Form(kind.window),
      Frame1(add<Frame>("Frame1")),
      Grid1(add<FlexGrid>("Grid1")),
      List0(add<ListBox>("List0")),
      PropTiersLabel1(*this, "PropTiersLabel1"),
      Text(*this, "Text"),
      RichText(add<RichTextBox>("RichText")),
      Command1(add<CommandButton>("Command1")),
      kind_(kind),
      layout_(*kind.layout) {
  const CardLayout& L = layout_;
  setCaption(kind.caption);
  move(kind.left, kind.top, L.width, L.height);
  maxButton = false;
  setBackColor(WindowBack);

  Frame1.setCaption(kind.frameCaption);
  Frame1.move(0, 0, L.width - 120, L.height - 480);
  Frame1.setBackColor(WindowBack);
  Frame1.setForeColor(RGB(192, 0, 0));
  Frame1.setFontBold(true);

  Grid1.setContainer(&Frame1);
  Grid1.move(120, 240, L.width - 360, L.gridHeight);
  // One column more than the layout lists, for the card number in column 0: four listed columns
  // make five.
  Grid1.setCols(static_cast<int>(L.columns.size()) + 1);
  Grid1.setRows(2);
  Grid1.setFixedRows(1);
  Grid1.setFixedCols(0);
  List0.setContainer(&Frame1);
  List0.sorted = true;
  List0.setVisible(false);

  const auto label = [this](int i, const char* text) -> Label& {
    Label& l = PropTiersLabel1.add(i);
    l.setContainer(&Frame1);
    l.setCaption(text);
    l.setBackColor(LabelBack);
    l.setForeColor(White);
    l.setFontBold(true);
    return l;
  };
  // Counts the boxes to give the observation label the next free index: eleven boxes numbered 0 to
  // 10 leave 11. This holds as long as a layout numbers its boxes from 0 without gaps.
  int n = 0;
  for (const CardBox& b : L.boxes) {
    label(b.index, b.label).move(b.labelLeft, b.top + 30, b.labelWidth, 255);
    TextBox& t = Text.add(b.index);
    t.setContainer(&Frame1);
    ui::LimitToField(t, b.field);
    // Set after the field's own limit so that the shorter length wins, as with the five characters
    // of the post code.
    if (b.maxLength > 0) t.maxLength = b.maxLength;
    t.move(b.labelLeft + b.labelWidth + 60, b.top, b.boxWidth, 315);
    if (b.rightAligned) t.setAlignment(Align::Right);
    if (b.shownOnly) {
      t.setBackColor(RGB(192, 192, 192));
      t.setEnabled(false);
      t.setTabStop(false);
    }
    const int i = b.index;
    t.onGotFocus = [&t] { ui::FocusColoursIn(t); };
    // Goes through the virtual method, so a derived window can add its own work when a box is
    // left.
    t.onLostFocus = [this, i] { Text_LostFocus(i); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
    t.onKeyPress = [this, i](int& k) { Text_KeyPress(i, k); };
    ++n;
  }
  label(n, " Obs").move(L.obsLabelLeft, L.obsTop + 30, L.obsLeft - L.obsLabelLeft - 60, 255);
  RichText.setContainer(&Frame1);
  RichText.move(L.obsLeft, L.obsTop, L.obsWidth, L.obsHeight);
  ui::LimitToField(RichText, &store::AddressCardRecord::Obs);
  Command1.setContainer(&Frame1);
  Command1.setCaption("Enregistrer");
  Command1.move(L.saveLeft, L.saveTop, 1350, 375);

  // Tab runs through the boxes in layout order, then the observations, the save button and last
  // the grid.
  int tab = 0;
  for (const CardBox& b : L.boxes) Text(b.index).setTabIndex(tab++);
  for (Control* c : std::initializer_list<Control*>{&RichText, &Command1, &Grid1}) c->setTabIndex(tab++);

  Grid1.onClick = [this] { Grid1_Click(); };
  Grid1.onDblClick = [this] { Grid1_DblClick(); };
  Grid1.onKeyDown = [this](int& k, int s) { Grid1_KeyDown(k, s); };
  Command1.onClick = [this] { Command1_Click(); };
}

void AddressBookWindow::setUpGrid() {
  // Zero width hides the card number while its text stays readable to the click handlers.
  Grid1.setColWidth(0, 0);
  Grid1.setTextMatrix(0, 0, "");
  int c = 1;
  for (const CardColumn& col : layout_.columns) {
    Grid1.setColWidth(c, col.width);
    Grid1.setTextMatrix(0, c, col.title);
    Grid1.setCellAlign(0, c, Align::Center);
    ++c;
  }
}

void AddressBookWindow::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  setUpGrid();
  rebuild(Rebuild::Load);
  enModif_ = false;
}

// Load stops early on a book whose counter is still zero, Save refills the grid, and Delete closes
// the window when no card is left. Only Delete can return false.
bool AddressBookWindow::rebuild(Rebuild variant) {
  List0.clear();
  // A book never written to opens on its title row and one plain empty row.
  if (variant == Rebuild::Load && store::readCounter(kind_.files.counter) <= 0) return true;
  if (variant != Rebuild::Load) Grid1.setRows(2);
  if (variant == Rebuild::Delete)
    for (int c = 0; c < Grid1.cols(); ++c) Grid1.setTextMatrix(1, c, "");
  const auto cards = store::listAddressCards(kind_.files);
  if (variant == Rebuild::Delete && cards.empty()) {
    Unload();
    return false;
  }
  // At least two rows, the title and one more, even without cards; five cards make six rows.
  Grid1.setRows(std::max<int>(2, static_cast<int>(cards.size()) + 1));
  for (const auto& card : cards) {
    List0.addItem(card.Title);
    // The list sorts as it is filled, so newIndex tells where the title landed and the number is
    // attached to the right line.
    List0.setItemData(List0.newIndex(), card.RecNo);
  }
  for (int k = 0; k < List0.listCount(); ++k) {
    const std::int32_t no = List0.itemData(k);
    // The cards come in the file's order and the list in title order, so each is found again by
    // number; two cards with the same title stay distinct. The search cannot fail, since the
    // numbers in the list were taken from these cards.
    const auto it = std::find_if(cards.begin(), cards.end(),
                                 [no](const store::AddressCardRecord& c) { return c.RecNo == no; });
    const int row = k + 1;
    Grid1.setTextMatrix(row, 0, std::to_string(no));
    int c = 1;
    for (const CardColumn& col : layout_.columns) Grid1.setTextMatrix(row, c++, base::trim((*it).*col.field));
  }
  colourRows(0);
  Grid1.setRow(1);
  Grid1.setCol(1);
  return true;
}

// Row 0 is the title row and is never coloured, so passing 0 means that no row is selected.
void AddressBookWindow::colourRows(int selected) {
  for (int r = 1; r < Grid1.rows(); ++r)
    for (int c = 0; c < Grid1.cols(); ++c) {
      const bool shaded = r % 2 == 1;
      Grid1.setCellBack(r, c, r == selected ? SelectedBack : shaded ? ui::ShadeColour : White);
      Grid1.setCellFore(r, c, r == selected ? White : Black);
    }
}

void AddressBookWindow::emptyBoxes() {
  for (const CardBox& b : layout_.boxes) Text(b.index).setText("");
  RichText.setText("");
}

// A single click selects without loading: it ends any correction under way, so the next save adds
// a card and the delete key does nothing until a double click.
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
  const std::int32_t no = row >= 1 ? static_cast<std::int32_t>(base::val(Grid1.textMatrix(row, 0))) : 0;
  // The empty row of a book without live cards names no card: nothing to correct.
  if (no < 1) {
    enModif_ = false;
    curCardNo_ = 0;
    return;
  }
  enModif_ = true;
  curCardNo_ = no;
  colourRows(row);
  // Read from the file because the grid shows only some of the card's fields.
  const auto card = store::readAddressCard(kind_.files, no);
  for (const CardBox& b : layout_.boxes) Text(b.index).setText(base::trim(card.*b.field));
  RichText.setText(base::trim(card.Obs));
}

void AddressBookWindow::Grid1_KeyDown(int& keyCode, int) {
  if (keyCode != 46 && keyCode != 8 && keyCode != 3) return;
  // A card must have been loaded by a double click; being selected is not enough.
  if (!enModif_ || curCardNo_ < 1) return;
  Beep();
  // The second button is the default, so pressing Enter by reflex answers No.
  if (MsgBox("CONFIRMATION DE LA SUPPRESSION ?", mb::YesNo | mb::DefaultButton2 | mb::Exclamation,
             "Suppression d'un élément de la liste") != mb::Yes)
    return;
  const store::WriteResult deleted = deleteCard();
  emptyBoxes();
  if (!ui::Saved(deleted)) return;
  // False means the window has been unloaded, so nothing below may touch its controls.
  if (!rebuild(Rebuild::Delete)) return;
  enModif_ = false;
  emptyBoxes();
}

// Filters what is typed by the box's key rule; setting keyAscii to 0 discards the character. In a
// Decimal box "12,5" is entered as "12.5", while a DigitsAndBlank box drops the comma. An index
// the layout does not know is left unfiltered.
void AddressBookWindow::Text_KeyPress(int index, int& keyAscii) {
  CardKeys keys = CardKeys::Any;
  for (const CardBox& b : layout_.boxes)
    if (b.index == index) keys = b.keys;
  if (keys == CardKeys::Any) return;
  if (keys == CardKeys::Decimal && keyAscii == ',') keyAscii = '.';
  const bool passes = (keyAscii >= '0' && keyAscii <= '9') || keyAscii == ' ' || keyAscii == 13 ||
                      keyAscii == 8 || (keys == CardKeys::Decimal && keyAscii == '.');
  if (!passes) keyAscii = 0;
}

void AddressBookWindow::Text_LostFocus(int index) { ui::FocusColoursOut(Text(index)); }

// Takes the texts as typed, untrimmed, and leaves the card number for the caller to settle. Boxes
// that are only shown are read back too, so their content is written again.
store::AddressCardRecord AddressBookWindow::cardFromBoxes() const {
  store::AddressCardRecord card;
  for (const CardBox& b : layout_.boxes) card.*b.field = Text(b.index).text();
  card.Obs = RichText.text();
  return card;
}

void AddressBookWindow::Command1_Click() {
  // Whichever box is at fault, the focus returns to the title.
  const auto refuse = [this](const char* text, const char* title) {
    Beep();
    MsgBox(text, mb::Critical, title);
    Text(0).SetFocus();
  };
  const char* missing = nullptr;
  switch (layout_.required) {
    case CardRequired::TitleAndReference:
      if (blank(Text(0).text()) || blank(Text(1).text()))
        missing = "Veuillez renseigner l'Intitulé et la référence (N° exploitation)";
      break;
    case CardRequired::TitleBlockAndArea:
      // Block and area are tested as numbers, so an empty box and a typed 0 are refused alike.
      if (blank(Text(0).text()) || base::val(Text(1).text()) == 0 || base::val(Text(3).text()) == 0)
        missing = layout_.missingText;
      break;
    case CardRequired::Title:
      if (blank(Text(0).text())) missing = layout_.missingText;
      break;
  }
  if (missing) return refuse(missing, layout_.missingTitle);
  // A title beginning with "@@@" would read as a deleted card: gone at once, beyond correction.
  if (Text(0).text().rfind(ReservedTitleStart, 0) == 0)
    return refuse("Un Libellé ne peut pas commencer par @@@", "Enregistrement");

  auto card = cardFromBoxes();
  // Settled before writing, because an append changes curCardNo_, and afterSave still has to know
  // which case it was.
  const bool newCard = !(enModif_ && curCardNo_ >= 1);
  if (!newCard) {
    card.RecNo = static_cast<std::int16_t>(curCardNo_);
    // On failure the method leaves before the boxes are emptied, so the typed card can be saved
    // again.
    if (!ui::SavedWhole(cardWords("la correction", card.Title),
                        [&](store::Commit& c) { return store::rewriteAddressCard(c, kind_.files, card); }))
      return;
  } else {
    // The card and its counter together: a cut between them would leave the card uncounted.
    store::Commit commit(cardWords("l'ajout", card.Title));
    // r carries the first failure onward: the append runs only if the commit was accepted, and
    // finish only if the append succeeded.
    store::WriteResult r = commit.refusal();
    if (commit) r = store::appendAddressCard(commit, kind_.files, card);
    if (r) r = commit.finish();
    if (r.full()) Beep();
    if (!ui::Saved(commit, r, {}, "Enregistrement")) return;
    curCardNo_ = card.RecNo;
  }
  // The result can be ignored here, since only a deletion closes the window.
  rebuild(Rebuild::Save);
  afterSave(newCard);
}

store::SaveWords AddressBookWindow::cardWords(const std::string& action, const std::string& title) const {
  return store::SaveWords(action + " de la fiche « " + base::trim(title) + " » du carnet « " +
                          kind_.frameCaption + " »");
}

store::SaveWords AddressBookWindow::curCardWords(const std::string& action) const {
  // The title comes from the book, not from the box, which may hold an unsaved change.
  return cardWords(action, store::readAddressCard(kind_.files, curCardNo_).Title);
}

store::WriteResult AddressBookWindow::deleteCard() {
  // The words are built before the deletion because they read the card's title, and the start of
  // the title is what marks a card deleted.
  store::Commit commit(curCardWords("la suppression"));
  if (auto w = store::deleteAddressCard(commit, kind_.files, curCardNo_); !w) return w;
  return commit.finish();
}

// This version treats new and corrected cards alike; the argument serves overrides. Closing comes
// last, after the boxes have been reset.
void AddressBookWindow::afterSave(bool) {
  enModif_ = false;
  emptyBoxes();
  ui::CloseAfterSave(*this);
}

}  // namespace propositions
