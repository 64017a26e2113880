#pragma once
// A book of address cards in a window of its own: the cards sorted by title in a grid, one card
// shown in eleven boxes and an observation box, "Enregistrer" adds a card or rewrites the card a
// double click loaded, the Delete key marks that card deleted. Each book is one row of a table
// (window name, captions, files, position, what a save requires); the farm's parcels and
// buildings reuse the same cycle.
#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "store/address_books.h"

namespace propositions {

struct AddressBookKind {
  const char* window;        // class name; also the name a "+" leaves in g_PropListToReload
  const char* caption;       // the caption suffix is appended at load
  const char* frameCaption;
  store::AddressBookFiles files;
  int left, top;             // the window's place, twips
  bool referenceRequired;    // the animal suppliers: a save needs the farm number too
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

  forms::Frame& Frame1;
  forms::FlexGrid& Grid1;
  forms::ListBox& List0;  // hidden, sorted: the titles as stored, the card number attached
  forms::ControlArray<forms::Label> PropTiersLabel1;
  forms::ControlArray<forms::TextBox> Text;
  forms::RichTextBox& RichText;
  forms::CommandButton& Command1;

  // A title may not begin with this: it marks a deleted card.
  static constexpr const char* ReservedTitleStart = "@@@";

 private:
  enum class Rebuild { Load, Save, Delete };
  // Fills the grid from the book; false when a deletion left no live card (the window closed).
  bool rebuild(Rebuild variant);
  void emptyBoxes();
  void colourRows(int selected);
  store::AddressCardRecord cardFromBoxes() const;

  const AddressBookKind& kind_;
  std::int32_t curCardNo_ = 0;  // the card last clicked, double-clicked or added
  bool enModif_ = false;        // correcting the card a double click loaded
};

}  // namespace propositions
