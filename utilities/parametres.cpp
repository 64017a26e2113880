/*
 * Edits a file of nine settings in a window that shows some of them. loadSettings keeps the values
 * as read in loaded_ and fills the controls from them; saving copies loaded_, replaces the four
 * values the person can change and writes the whole list back. A value is known by its position
 * alone, so loading and saving must agree on the indexes. The breeds come from a second file, read
 * again when the window is activated after its breed list was opened.
 */
#include "utilities/parametres.h"

#include "base/convert.h"
#include "store/records.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"

namespace utilities {

namespace {

constexpr const char* kSettingsFile = "Propos/Paramètres/Affichages.fic";
constexpr const char* kBreedsFile = "Propos/Animaux/Races.fic";
// loadSettings reads as far as loaded_[8], so the count cannot go below nine.
constexpr int SettingsCount = 9;

// "FR " and at most 17 digits fill the 20 characters of a shown national number.
constexpr int MaxNationalDigits = 17;

// Enter and the digits pass; any other key empties the box.
void digitsOnly(forms::TextBox& box, int& keyAscii) {
  // 13 is Enter. Backspace is not let through, so it empties the box like a letter does; setting
  // the key to 0 keeps it from being typed into the emptied box.
  if (keyAscii == 13 || (keyAscii >= '0' && keyAscii <= '9')) return;
  keyAscii = 0;
  box.setText("");
}

}  // namespace

Paramètres::Paramètres()
    : forms::Form(FormName),
      Frame1(add<forms::Frame>("Frame1")),
      Label1(add<forms::Label>("Label1")),
      Text1(add<forms::TextBox>("Text1")),
      Check1(add<forms::CheckBox>("Check1")),
      Check2(add<forms::CheckBox>("Check2")),
      Check3(add<forms::CheckBox>("Check3")),
      Frame2(add<forms::Frame>("Frame2")),
      Option4(add<forms::OptionButton>("Option4")),
      Option5(add<forms::OptionButton>("Option5")),
      Frame4(add<forms::Frame>("Frame4")),
      Frame3(add<forms::Frame>("Frame3")),
      Label2(add<forms::Label>("Label2")),
      List1(add<forms::ListBox>("List1")),
      Command2(add<forms::CommandButton>("Command2")),
      Command1(add<forms::CommandButton>("Command1")),
      Frame5(add<forms::Frame>("Frame5")),
      Text2(add<forms::TextBox>("Text2")),
      Label3(add<forms::Label>("Label3")) {
  setCaption("Kelvane - TELMARO - Paramètres de configuration du logiciel");
  move(0, 0, 7575, 3495);
  minButton = false;
  maxButton = false;

  Frame1.setCaption("Préférences d'affichage et de recherche");
  Frame1.move(120, 120, 3735, 1095);
  Label1.setContainer(&Frame1);
  Label1.setCaption("Nb chifres du N° national");
  Label1.move(240, 480, 2535, 255);
  Text1.setContainer(&Frame1);
  Text1.move(2880, 420, 495, 315);
  Text1.maxLength = 2;
  Text1.onKeyPress = [this](int& k) { Text1_KeyPress(k); };
  // The display preferences are kept as they are: the window does not show them.
  const char* checks[] = {"N° national", "N° travail", "Nom"};
  int at = 0;
  for (forms::CheckBox* c : {&Check1, &Check2, &Check3}) {
    c->setContainer(&Frame1);
    c->setCaption(checks[at]);
    c->move(240 + 1200 * at, 1200, 1095, 255);
    c->setVisible(false);
    ++at;
  }

  Frame2.setCaption("Destination par défaut");
  Frame2.move(120, 1335, 3735, 1335);
  Option4.setContainer(&Frame2);
  Option4.setCaption("Reproduction");
  Option4.move(240, 360, 1695, 255);
  Option5.setContainer(&Frame2);
  Option5.setCaption("Engraissement");
  Option5.move(1920, 360, 1695, 255);
  Frame4.setContainer(&Frame2);
  Frame4.border = false;
  Frame4.move(120, 780, 3495, 375);
  const char* herds[] = {"Laitier", "Allaitant"};
  // The index of each option is also the number saved for it in values[7]: 0 for "Laitier", 1 for
  // "Allaitant".
  for (int i = 0; i < 2; ++i) {
    auto& o = OptionLait.add(i);
    o.setContainer(&Frame4);
    o.setCaption(herds[i]);
    o.move(120 + 1680 * i, 60, 1575, 255);
  }

  Frame3.setCaption("Race par défaut");
  Frame3.move(3975, 120, 3480, 2550);
  Label2.setContainer(&Frame3);
  Label2.move(120, 300, 3240, 255);
  Label2.setAlignment(forms::Align::Center);
  Label2.setForeColor(forms::RGB(255, 0, 0));
  List1.setContainer(&Frame3);
  List1.move(120, 660, 2760, 1755);
  List1.onClick = [this] { List1_Click(); };
  Command2.setContainer(&Frame3);
  Command2.setCaption("+");
  Command2.move(2985, 660, 375, 375);
  Command2.onClick = [this] { Command2_Click(); };

  Command1.setCaption("Enregistrer");
  Command1.move(3975, 2790, 3480, 495);
  Command1.onClick = [this] { Command1_Click(); };

  // The milk-recording period is kept as it is: the window does not show it.
  Frame5.setCaption("Périodicité des enregistrements laitiers");
  Frame5.move(120, 2790, 3735, 615);
  Frame5.setVisible(false);
  Text2.setContainer(&Frame5);
  Text2.move(240, 240, 495, 315);
  Text2.maxLength = 2;
  Text2.onKeyPress = [this](int& k) { Text2_KeyPress(k); };
  Label3.setContainer(&Frame5);
  Label3.setCaption("Jours");
  Label3.move(840, 300, 735, 255);
}

void Paramètres::loadSettings() {
  loaded_ = store::readValues(kSettingsFile, SettingsCount);
  // k counts the settings from 1 and loaded_ from 0, so flag(7) reads loaded_[6], the place that
  // saving fills as values[6].
  const auto flag = [this](int k) { return static_cast<int>(loaded_[std::size_t(k - 1)].asNumber()); };
  // A value a check box cannot hold shows as ticked; it is written back as it was read.
  const auto box = [&flag](int k) { return flag(k) >= 0 && flag(k) <= 2 ? flag(k) : 1; };
  // Setting 2 is missing from this series because it is the digit count, shown in Text1. A stored
  // 2 reaches its check box unchanged, while 5 or -1 shows as 1.
  Check1.setValue(box(1));
  Check2.setValue(box(3));
  Check3.setValue(box(4));
  Text1.setText(loaded_[1].text);
  Text2.setText(loaded_[8].text);
  (flag(7) == 0 ? Option4 : Option5).setValue(true);
  // Any value other than 0 selects the second option, as for the pair above, and saving then
  // writes it as 1.
  OptionLait(flag(8) == 0 ? 0 : 1).setValue(true);

  // The setting holds the breed's code as a number, and codes are compared by value, so "012"
  // matches 12. When no code matches, Label2 keeps the caption it had.
  const double breed = loaded_[4].asNumber();
  // The list is emptied first because Form_Activate can load again in the same window, which would
  // otherwise show the breeds twice.
  List1.clear();
  for (const auto& r : store::readList(kBreedsFile)) {
    List1.addItem(r.Label);
    // The last breed of that code is the one shown.
    if (base::val(r.Code) == breed) Label2.setCaption(base::trim(r.Label));
  }
}

void Paramètres::Form_Load() { loadSettings(); }

// The flag limits the reload to a return from the breed list. Without it, any other activation
// would put the saved settings back over choices not yet saved.
void Paramètres::Form_Activate() {
  if (!BreedListOpened) return;
  loadSettings();
  BreedListOpened = false;
}

// The choice is held in Label2's caption alone until it is saved. A negative index means that no
// row is selected.
void Paramètres::List1_Click() {
  if (List1.listIndex() >= 0) Label2.setCaption(List1.list(List1.listIndex()));
}

void Paramètres::Text1_KeyPress(int& keyAscii) { digitsOnly(Text1, keyAscii); }
void Paramètres::Text2_KeyPress(int& keyAscii) { digitsOnly(Text2, keyAscii); }

void Paramètres::Command2_Click() {
  ui::OpenListWindow("PropAnimRaces");
  BreedListOpened = true;
}

void Paramètres::Command1_Click() {
  // An empty or zero digit count would refuse every national number typed afterwards.
  const double digits = base::val(Text1.text());
  // Two characters allow anything up to 99, so the range has to be tested here; an empty box reads
  // as 0 and is refused as well.
  if (digits < 1 || digits > MaxNationalDigits) {
    forms::MsgBox("Veuillez renseigner le nombre de chiffres du N° national (de 1 à 17)", forms::mb::Critical,
                  "Enregistrement");
    Text1.SetFocus();
    return;
  }
  // What the window does not show goes back as it was read.
  std::vector<store::Value> values = loaded_;
  // Makes sure that the indexes below exist even if fewer values were read.
  values.resize(SettingsCount);
  values[1] = store::Value::number(digits);
  // The code is taken back from the caption as its leading number, so a breed's label has to begin
  // with its code: one starting with "12 " saves 12.
  values[4] = store::Value::number(base::val(Label2.caption()));
  values[6] = store::Value::number(Option4.value() ? 0 : 1);
  values[7] = store::Value::number(OptionLait(0).value() ? 0 : 1);
  // After a failed write loaded_ keeps the earlier values and the controls keep the person's
  // choices, so the button can be pressed again.
  if (!ui::Saved(store::writeValues(kSettingsFile, values))) return;
  loaded_ = values;
}

FORMS_REGISTER(Paramètres);

}  // namespace utilities
