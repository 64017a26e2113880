#pragma once
// The entry form of an animal, shared by the entry of a new animal (Ident_Entrées) and the
// consultation and correction of an entry (Ident_Entrées_Cons): both have the same controls in
// the same places, the same box rules, pick lists, "+" buttons and calendar.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/forms.h"
#include "register/animal_saves.h"
#include "store/animal_records.h"
#include "ui/calendar_frame.h"
#include "store/files.h"
#include "store/address_books.h"

namespace herd {

// What a save of the entry form reads from its boxes, checked and ready for the records.
struct EntryValues {
  std::string countryCode;  // Text(0) as typed
  std::string nationalNo;   // TextNb(1) as typed
  std::string shownNo;      // "FR 1234567890"
  std::string workNoText;   // TextNb(2) trimmed
  std::int16_t workNo = 0;
  std::string nameText;  // Text(1) trimmed
};

class EntryFormBase : public forms::Form {
 public:
  // Where the destination stands in the tab order: right after the breed when the animal is
  // entered, among the option groups after "Suite (Généalogie)" when its entry is consulted.
  enum class DestinationStop { AfterBreed, WithOptions };
  explicit EntryFormBase(std::string name, DestinationStop destination = DestinationStop::AfterBreed);

  // ---- controls ------------------------------------------------------------------------
  forms::ControlArray<forms::Label> Label1{*this, "Label1"};
  forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};
  forms::ControlArray<forms::CommandButton> CommandPlus{*this, "CommandPlus"};
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::CommandButton> CommandDate{*this, "CommandDate"};
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxHeure{*this, "MaskEdBoxHeure"};
  forms::ControlArray<forms::TextBox> Text{*this, "Text"};
  forms::ControlArray<forms::TextBox> TextNb{*this, "TextNb"};
  forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
  forms::ControlArray<forms::RichTextBox> RichTextBox{*this, "RichTextBox"};
  forms::ControlArray<forms::OptionButton> Option0{*this, "Option0"};
  forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
  forms::ControlArray<forms::OptionButton> Option2{*this, "Option2"};
  forms::ControlArray<forms::OptionButton> Option3{*this, "Option3"};
  forms::Frame* IdentFrame1 = nullptr;
  forms::Frame* NaissanceFrame1 = nullptr;
  forms::Frame* MvtFrame1 = nullptr;
  forms::Frame* LotFrame1 = nullptr;
  forms::Frame* Frame1 = nullptr;  // calving ease
  forms::Frame* Frame2 = nullptr;  // "Sexe"
  forms::Frame* Frame3 = nullptr;  // herd type
  forms::ControlArray<forms::CommandButton> Command1{*this, "Command1"};
  ui::CalendarFrame calendar;

  // ---- handlers shared by both windows ---------------------------------------------------
  void Form_Unload(int& cancel) override;
  void Form_Activate() override;
  void Combo1_Click(int index);
  void CommandPlus_Click(int index);
  void TextNb_GotFocus(int index);
  void TextNb_LostFocus(int index);
  virtual void Command1_Click(int index) = 0;

 protected:
  // ---- pick lists ----------------------------------------------------------------------
  // Entry types (item data: the list number); labels trimmed, or as stored on a reload.
  void fillEntryTypes(bool asStored);
  // Breeds; chooses every label whose code equals the default breed code (the last one stays).
  void fillBreeds(int defaultBreedCode, bool asStored);
  // Health contacts into Combo1(2).
  void fillBirthAttendants();
  // Animal suppliers into Combo1(3) and Combo1(4): "reference title", or the title alone.
  void fillSuppliers(bool withReference);
  // Other suppliers into Combo1(5).
  void fillCarriers();
  // Categories, labels as stored (40 characters).
  void fillCategories();
  // Lots: "0000 name", item data the lot number.
  void fillLots();

  // The lot frame from lot record `lotNo`: locations, date and observation; the date is the day
  // the animal enters the lot, never before it came on the farm (store::lotEntryDate). False when
  // that lot cannot be read (then the frame is left as it was).
  bool fillLotFrame(int lotNo);
  // The lot frame with no lot: empty locations, date and observation.
  void clearLotFrame();

  // The lists a window reloads when it becomes active again after a "+" (the pending name).
  // Returns true when a list of this window was reloaded. A window that keeps what its boxes
  // showed passes keepChoices.
  bool reloadPendingList(bool keepChoices);

  // ---- the save --------------------------------------------------------------------------
  // The first checks of both saves, in order: sex, category, country code, national number,
  // name, then the 16-bit work number. Shows the refusal and returns false on the first failure.
  bool checkEntry(EntryValues& v);
  // The numbers a new animal takes: after every record on file, each within its 16-bit field.
  // Shows the refusal and returns false when a file is full.
  bool numberNewAnimal(NewAnimalNumbers& n);
  // The questions on a missing birth date or weight, then the animals already on file: the same
  // national number is refused, the same work number or name asked about. True to go on.
  bool confirmNewAnimal(const EntryValues& v);
  // The creation of the animal once every check has passed: its animal, state, genealogy and
  // exit records, its lot history and first weighing, the writes `alongside` made with them (the
  // calving of a calf), then their counters and the current-animal file, as one save; false when
  // a file could not be written (nothing of it is then kept, and `notSaved` follows the failure).
  // `words` say what the save is.
  bool createAnimal(const EntryValues& v, const NewAnimalNumbers& n, const store::SaveWords& words,
                    const AlongsideWrites& alongside = {},
                    const std::string& notSaved = "L'animal n'est pas enregistré.");
  // The national number as the window's number box holds it.
  virtual std::string nationalNoText() const { return TextNb(1).text(); }
  // The kind of the lot-history record of the animal's arrival.
  const char* lotHistoryKind_ = store::AnimalLotEnters;
  // The caption of the chosen sex option ("" when none).
  std::string chosenSex() const;
  // The index of the chosen calving-ease option (-1 when none).
  int chosenCalvingEase() const;
  // The destination and herd-type flags of the chosen options.
  std::int16_t chosenDestination() const;
  std::int16_t chosenHerdType() const;
  // The breeding-male catalogue, for a bull, with the animal's identity filled in.
  void openMaleCatalogue();
  // The animal record as the boxes give it. The record number, the exit marker and the calving
  // ease when no option is chosen are taken from `kept`.
  store::AnimalRecord animalFromBoxes(const EntryValues& v, const store::AnimalRecord& kept);
  // The lot-history record of the animal's entry into the lot of the boxes.
  store::AnimalLotRecord lotEntryFromBoxes(const EntryValues& v, std::int16_t recNo);
  // The current-animal file naming animal `animalNo` of `v`; the session's last animal taken from it.
  static store::CurrentAnimalFile currentAnimalOf(int animalNo, const EntryValues& v);
  static void rememberInSession(const store::CurrentAnimalFile& current);
  // The configured national-number length read at load.
  int nationalNoDigits_ = 10;
  // When set, leaving the national-number box proposes its last four digits as the work number
  // only when the number was changed there (a stored work number is not replaced by a look).
  bool proposeOnlyWhenChanged_ = false;
  std::string numberOnFocus_;

 private:
  // The day the animal enters a lot whose stay began on `staySince`.
  std::string lotDateFor(std::string_view staySince) const;
  // The day the animal enters its lot, as the save stores it: the date of the lot frame, or, while
  // that is still the one the choice of the lot showed, the start of the lot's stay again; never
  // before the day the animal came on the farm (store::lotEntryDate, with the entry and birth
  // dates the boxes hold now). The lot frame is set to it.
  std::string settleLotDate();
  // The start of the stay of the lot chosen here, and the date its choice showed ("" when none).
  std::string lotStaySince_, lotDateShown_;
  void build();
  void layoutTabOrder(DestinationStop destination);
  void wireEvents();
  forms::Label& label(forms::Control* container, const std::string& caption, int left, int top, int width);
  int nextLabel_ = 0;
};

// One live card of an address book (Propos/Admin): its number, title and reference.
struct BookCard {
  std::int16_t recNo = 0;
  std::string title, reference;
};
// The book's live cards in card order (texts as stored).
std::vector<BookCard> readBook(const store::AddressBookFiles& book);

// The register's grid (Grid1 of Identification) when the register is open, else nullptr.
forms::FlexGrid* registerGrid();
// Writes an animal's cells into a row of the register grid, every text trimmed: columns 0 to 27
// (the age only when both the birth date and the reference date are dates), and "*" in column 34
// when the animal has a photo; the exit columns keep their text. The work number is written
// without leading zeros and the sex as its first character.
void writeRegisterRow(forms::FlexGrid& grid, int row, int animalNo, const store::AnimalRecord& a,
                      const store::GenealogyRecord& g);
// A stored date or time shown in its masked box, trimmed; blanks or a text the mask cannot take
// leave the box empty ("__/__/____", "__:__"), never another date.
void showStoredMasked(forms::MaskEdBox& box, const std::string& stored, bool isTime);

// A refusal of the entry and exit windows: the message with the error icon, an OK button and the
// application's title.
void entryRefusal(const std::string& text);
// What follows a data file that could not be written: the file, the system's reason, `detail`.
void entryWriteFailure(const store::WriteResult& failure, const std::string& detail = {});

// The application's own refusal of a value that does not fit its record field.
inline constexpr const char* WorkNoRefusal =
    "NUMERO DE TRAVAIL\rLe numéro de travail doit être compris entre -32768 et 32767\r"
    "Enregistrement impossible";

}  // namespace herd
