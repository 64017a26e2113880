#pragma once
// A book of address cards in a window of its own: the cards sorted by title in a grid, one card
// shown in boxes and an observation box, "Enregistrer" adds a card or rewrites the card a double
// click loaded, the Delete key marks that card deleted. Each book is one row of a table (window
// name, captions, files, position, what a save requires) over one design of the window (its
// boxes, its grid columns, its places); the farm's parcels and buildings are the same window on a
// design of their own.
#include <cstdint>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "store/address_books.h"
#include "store/commit.h"

namespace propositions {

// What a box of a card lets through when typed into.
enum class CardKeys {
  Any,
  DigitsAndBlank,  // digits and blanks
  Decimal,         // digits, blanks and a point; a comma enters a point
};

// One box of the card: Text(index), its label, the card field it shows and writes.
struct CardBox {
  int index;
  const char* label;
  int maxLength;  // a box that keeps fewer characters than its field (a post code's digits); 0: the field's
                  // width
  CardKeys keys;
  std::string store::AddressCardRecord::*field;
  int labelLeft, top, labelWidth, boxWidth;  // twips, in the frame
  bool shownOnly = false;                    // grey, never typed into, out of the tab order
  bool rightAligned = false;
};

// One grid column after the hidden card number: its title, width and the field it lists.
struct CardColumn {
  const char* title;
  int width;
  std::string store::AddressCardRecord::*field;
};

// What a save requires before anything is written.
enum class CardRequired {
  Title,              // a title
  TitleAndReference,  // a title and a reference (the animal suppliers' farm number)
  TitleBlockAndArea,  // a parcel: a name, a block number and an area that read as numbers
};

struct CardLayout {
  std::vector<CardBox> boxes;  // in tab order
  std::vector<CardColumn> columns;
  int width, height;  // the window
  int gridHeight;
  int obsLabelLeft, obsTop, obsLeft, obsWidth, obsHeight;
  int saveLeft, saveTop;
  CardRequired required;
  const char* missingText;  // said when a required box is empty
  const char* missingTitle;
};

// The design of the seven books of third parties.
extern const CardLayout AddressCardLayout;
// The animal suppliers' book: a save needs the farm number too.
extern const CardLayout AnimalSupplierLayout;

struct AddressBookKind {
  const char* window;   // class name; also the name a "+" leaves in g_PropListToReload
  const char* caption;  // the caption suffix is appended at load
  const char* frameCaption;
  store::AddressBookFiles files;
  int left, top;  // the window's place, twips
  const CardLayout* layout;
};

class AddressBookWindow : public forms::Form {
 public:
  explicit AddressBookWindow(const AddressBookKind& kind);

  void Form_Load() override;

  void Grid1_Click();
  void Grid1_DblClick();
  void Grid1_KeyDown(int& keyCode, int shift);
  void Command1_Click();
  void Text_KeyPress(int index, int& keyAscii);
  virtual void Text_LostFocus(int index);

  forms::Frame& Frame1;
  forms::FlexGrid& Grid1;
  forms::ListBox& List0;  // hidden, sorted: the titles as stored, the card number attached
  forms::ControlArray<forms::Label> PropTiersLabel1;
  forms::ControlArray<forms::TextBox> Text;
  forms::RichTextBox& RichText;
  forms::CommandButton& Command1;

  // A title may not begin with this: it marks a deleted card.
  static constexpr const char* ReservedTitleStart = "@@@";

 protected:
  enum class Rebuild { Load, Save, Delete };
  // Fills the grid from the book; false when a deletion left no live card (the window closed).
  bool rebuild(Rebuild variant);
  void emptyBoxes();
  void colourRows(int selected);
  store::AddressCardRecord cardFromBoxes() const;
  // After a card was written and the grid rebuilt: back to a new card, boxes emptied, and a
  // window opened to pick closes.
  virtual void afterSave(bool newCard);
  // Marks the card being corrected deleted.
  virtual store::WriteResult deleteCard();
  // A save of the card titled `title` as the start that took it back names it: `action`
  // ("l'ajout"), the card and its book.
  store::SaveWords cardWords(const std::string& action, const std::string& title) const;
  // The same for the card being corrected, its title read from the book.
  store::SaveWords curCardWords(const std::string& action) const;
  // The grid's titles and widths.
  void setUpGrid();

  const AddressBookKind& kind_;
  const CardLayout& layout_;
  std::int32_t curCardNo_ = 0;  // the card last clicked, double-clicked or added
  bool enModif_ = false;        // correcting the card a double click loaded
};

}  // namespace propositions
