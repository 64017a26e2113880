/*
 * Builds two card windows on the shared AddressBookWindow, each described by a constant that names
 * its files, its place on screen and its layout. Both layouts point into the same record type, so
 * a box caption says what a field holds here, whatever the field is called. The buildings window
 * adds nothing to the base. The parcels window starts afresh at each activation and passes the
 * current card to the crop rotation window, either from its "+" button or right after a new card
 * is saved.
 */
#include "propositions/prop_expl_cards.h"

#include "base/convert.h"
#include "propositions/prop_expl_parc_cultures.h"
#include "store/records.h"
#include "ui/window_common.h"
#include "store/commit.h"

namespace propositions {

using namespace forms;
using R = store::AddressCardRecord;

namespace {

// Captions and record fields do not match by name: the area is kept in PostCode and the note in
// Town. Pointing a box or a column at another member would show the cards already stored under the
// wrong caption.
const CardLayout BuildingsLayout{
    {
        {0, " Nom", 0, CardKeys::Any, &R::Title, 120, 2520, 600, 3600},
        {1, " Référence", 0, CardKeys::Any, &R::Reference, 4560, 2520, 1050, 1200},
        {2, " Situation 1", 0, CardKeys::Any, &R::Name, 7050, 2520, 1200, 4200},
        {3, " Situation 2", 0, CardKeys::Any, &R::Address, 120, 2940, 1200, 3600},
        {4, " Surface", 5, CardKeys::Decimal, &R::PostCode, 5160, 2940, 900, 720, false, true},
        {5, " Note", 0, CardKeys::Any, &R::Town, 7050, 2940, 600, 4200},
    },
    {
        {"Nom", 3000, &R::Title},
        {"Réf", 800, &R::Reference},
        {"Situation 1", 3000, &R::Name},
        {"Situation 2", 3000, &R::Address},
        {"Surface", 800, &R::PostCode},
        {"Note", 3000, &R::Town},
        {"Observation", 12000, &R::Obs},
    },
    13470,
    5790,
    2160,
    120,
    3360,
    780,
    10900,
    1380,
    11880,
    3360,
    CardRequired::Title,
    "Veuillez compléter la fiche",
    "Enregistrement",
};

// PropExplParc addresses these boxes by index: 0 parcel, 1 block, 3 area, 5 crop. Renumbering them
// means changing CommandPlus_Click, deleteCard and handOver too. The crop lies in Address, the
// field the rotation window rewrites when it saves.
const CardLayout ParcelsLayout{
    {
        {0, " Parcelle", 0, CardKeys::Any, &R::Title, 120, 2520, 900, 3600},
        {1, " N°  Ilôt", 3, CardKeys::Decimal, &R::Reference, 4860, 2520, 900, 600},
        {2, " Situation", 0, CardKeys::Any, &R::Name, 6600, 2520, 1050, 4200},
        {3, " Hectares", 5, CardKeys::Decimal, &R::PostCode, 5160, 2940, 1000, 720},
        {4, " Note", 0, CardKeys::Any, &R::Town, 7050, 2940, 600, 4200},
        {5, " Culture", 0, CardKeys::Any, &R::Address, 120, 2940, 900, 3600, true},
    },
    {
        {"Parcelle", 3000, &R::Title},
        {"Ilôt", 800, &R::Reference},
        {"Situation", 3000, &R::Name},
        {"Culture", 3000, &R::Address},
        {"Superficie", 800, &R::PostCode},
        {"Note", 3000, &R::Town},
        {"Observation", 3000, &R::Obs},
    },
    13470,
    5790,
    2160,
    120,
    3360,
    780,
    10900,
    1380,
    11880,
    3360,
    CardRequired::TitleBlockAndArea,
    "Veuillez compléter la fiche",
    "Enregistrement d'une parcelle",
};

}  // namespace

const AddressBookKind BuildingsKind{"PropExplBat",
                                    "Kelvane - TELMARO -  Bâtiments d'élevage",
                                    "Bâtiments d'élevage",
                                    store::BuildingsBook,
                                    600,
                                    1200,
                                    &BuildingsLayout};
const AddressBookKind ParcelsKind{"PropExplParc",
                                  "Kelvane - TELMARO - Kelvane - Herbolane - Assolement fourrager",
                                  "Assolement fourrager",
                                  store::ParcelsBook,
                                  300,
                                  900,
                                  &ParcelsLayout};

PropExplBat::PropExplBat() : AddressBookWindow(BuildingsKind) {}

PropExplParc::PropExplParc()
    : AddressBookWindow(ParcelsKind), CommandPlus(add<CommandButton>("CommandPlus")) {
  CommandPlus.setContainer(&Frame1);
  CommandPlus.setCaption("+");
  CommandPlus.move(4740, 2940, 315, 315);
  CommandPlus.onClick = [this] { CommandPlus_Click(); };
}

void PropExplParc::Recharge() {
  emptyBoxes();
  // A correction does not survive a visit to another window: the boxes it filled are gone, and a
  // save would overwrite the card with whatever is typed next.
  enModif_ = false;
  // With no current card, "+" refuses until there is one again.
  curCardNo_ = 0;
  List0.clear();
  // Row 1 survives the cut with its old text, so it is blanked cell by cell.
  Grid1.setRows(2);
  for (int c = 0; c < Grid1.cols(); ++c) Grid1.setTextMatrix(1, c, "");
  colourRows(0);
  setUpGrid();
  rebuild(Rebuild::Load);
}

void PropExplParc::Form_Activate() { Recharge(); }

// Pads the block number to three digits before the base handles the box: "7" becomes "007". Text
// that begins with neither a digit nor a point stays as typed.
void PropExplParc::Text_LostFocus(int index) {
  if (index == 1) {
    const std::string t = base::trim(Text(1).text());
    if (!t.empty() && ((t[0] >= '0' && t[0] <= '9') || t[0] == '.'))
      Text(1).setText(base::format(base::val(t), "000"));
  }
  AddressBookWindow::Text_LostFocus(index);
}

// A parcel can be handed over only as a card that has a number, with parcel, block and area filled
// in. The crop may be blank.
void PropExplParc::CommandPlus_Click() {
  const auto blankBox = [this](int i) { return base::trim(Text(i).text()).empty(); };
  if (curCardNo_ == 0 || blankBox(0) || blankBox(1) || blankBox(3)) {
    MsgBox("Veuillez compléter les données\r(Parcelle, Ilôt, Superficie)", mb::Critical, "Assolement");
    return;
  }
  handOver();
}

// A new card goes straight to the rotation window, so the base's own follow-up runs only after a
// correction. handOver reads the card number and the boxes, which must still be those of the saved
// card here.
void PropExplParc::afterSave(bool newCard) {
  if (newCard) {
    handOver();
    return;
  }
  AddressBookWindow::afterSave(newCard);
}

// The card is rewritten under its own number with the deletion marker as its title. A failed write
// is returned at once, and the commit is finished only after a good one.
store::WriteResult PropExplParc::deleteCard() {
  store::AddressCardRecord card;
  card.RecNo = static_cast<std::int16_t>(curCardNo_);
  card.Title = store::DeletedMarker;
  card.Address = Text(5).text();
  store::Commit commit(curCardWords("la suppression"));
  if (auto w = store::rewriteAddressCard(commit, kind_.files, card); !w) return w;
  return commit.finish();
}

void PropExplParc::handOver() {
  Form& window = rt().form(PropExplParc_Cultures::FormName);
  // Shown first, so that the default dates set by the window's Form_Load come before the parcel's
  // own period and do not replace it.
  window.Show();
  if (auto* rotation = dynamic_cast<PropExplParc_Cultures*>(&window))
    rotation->receiveParcel(curCardNo_, Text(1).text(), Text(0).text(), Text(3).text(), Text(5).text());
}

FORMS_REGISTER(PropExplBat);
FORMS_REGISTER(PropExplParc);

}  // namespace propositions
