#pragma once
// The list-editing core of every reference-list window: a list box of items, each with its number
// attached (above 0: an official item), perhaps a hidden twin list holding each item's code, a
// label box (and perhaps a code box) and a save button. The core reads the list when the window
// opens, inserts a new item (before the item last pressed, or at the end), replaces the item
// double-clicked, deletes the pressed item with an erase key after a question, and writes the list
// whole when the window closes, saying when it could not. The window keeps what is its own: the
// checks of what is typed, the boxes a double click fills, the keys of its boxes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/forms.h"
#include "store/commit.h"
#include "store/records.h"

namespace ui {

// The lists of several list windows opened or closed together (a menu window opening or closing
// the windows it holds) saved as one: while one of these is alive, a list editor that opens on a
// missing file creates it, and one that closes writes its list, by handing it to this one instead
// of writing it alone; finish() writes them all or none, their old bytes in one journal write, and
// says a failure once. Destroyed without finish(), nothing of them is written. One made while
// another is alive joins it: the first finishes them. `words` say what the lists are, should a
// power cut stop their save.
class ListsSavedTogether {
 public:
  explicit ListsSavedTogether(store::SaveWords words);
  ListsSavedTogether(const ListsSavedTogether&) = delete;
  ListsSavedTogether& operator=(const ListsSavedTogether&) = delete;
  ~ListsSavedTogether();
  // True when every list was written (joined to another: true, the first one writes them).
  bool finish();

 private:
  friend class ListEditor;
  friend void CreateMissingList(std::string_view file);
  // Kept until finish(); a list handed twice is written once, as it was handed last.
  void hand(std::string_view file, const std::vector<store::ReferenceListRecord>& records);
  std::vector<std::pair<std::string, std::vector<store::ReferenceListRecord>>> lists_;
  store::SaveWords words_;
  bool joined_;
};

// Shows the windows named, in this order (a closed one loaded, an open one brought forward; one
// that fails to open left alone), the missing lists of those loaded now created as one save, said
// as `words`.
void ShowTogether(std::span<const char* const> windows, const store::SaveWords& words);

// Creates the list file `file` empty when there is none: among lists saved together, through their
// commit; alone, at once, a failure left to be said by the window that writes the list.
void CreateMissingList(std::string_view file);

class ListEditor {
 public:
  // What official items (number above 0) allow.
  enum class Official { Free, Locked, LockedWithBeep };
  // What a list window's list is like: its file, and what differs from the plain list (set
  // one by one: ListEditor::Setup("Propos/Animaux/Races.fic").withCodes(List2, Text2)).
  struct Setup {
    explicit Setup(std::string path) : file(std::move(path)) {}
    std::string file;                   // relative to the data folder
    forms::ListBox* codes = nullptr;    // the hidden twin holding each item's code, if any
    forms::TextBox* codeBox = nullptr;  // the code box, emptied with the label box, if any
    bool earTags = false;               // read by the ear-tag rule, labels trimmed
    bool upToZero = false;              // read up to a label beginning with a zero byte only
    bool officialModification = true;   // false: an official item cannot be modified
    Official officialDeletion = Official::Free;
    bool numberedByPosition = false;  // written as numbers 1..n instead of each item's own
    std::string codeOnFile;           // the code written for every item when there is no twin
    bool focusAfterReplace = true;    // the label box takes the focus after a replacement

    Setup& withCodes(forms::ListBox& twin, forms::TextBox& box) {
      codes = &twin;
      codeBox = &box;
      return *this;
    }
    Setup& asEarTags() {
      earTags = true;
      return *this;
    }
    Setup& readUpToZero() {
      upToZero = true;
      return *this;
    }
    Setup& officialItems(bool modifiable, Official deletion) {
      officialModification = modifiable;
      officialDeletion = deletion;
      return *this;
    }
    Setup& numberedByPlace() {
      numberedByPosition = true;
      return *this;
    }
    Setup& withCodeOnFile(std::string code) {
      codeOnFile = std::move(code);
      return *this;
    }
    Setup& noFocusAfterReplace() {
      focusAfterReplace = false;
      return *this;
    }
  };

  ListEditor(forms::Form& window, forms::ListBox& items, forms::TextBox& label, Setup setup);

  // The state of an edit, as the windows name it: -1 after a double click (the next save replaces
  // the item), -1 after a press on an item (the next save inserts before it).
  std::int16_t EnModif = 0;
  std::int16_t EnSelection = 0;

  // Form_Load: the list boxes hold the list of the file (an empty file is created when there is
  // none, among lists opened together as one of their save). Returns the records read.
  std::vector<store::ReferenceListRecord> load();

  // The save button, after the window's own checks. A modification of an official item is
  // refused (true when it was); a new label already listed (blanks aside) is refused and the boxes
  // emptied (true when it was).
  bool refusedAsOfficial();
  bool refusedAsDuplicate(const std::string& label);
  // The label as it is stored: `typed` without its leading blanks. An empty one, or one whose
  // first character would end the list when it is read back (it and every later item would be
  // lost at the next closing), is refused with "Veuillez renseigner l'Intitulé" and the label box
  // takes the focus: "" then.
  std::string labelToStore(const std::string& typed);
  // The save of a window whose only box is the label: the label checked as above, a duplicate
  // refused, then saved. True when the item was saved.
  bool saveLabel();
  // Replaces the double-clicked item after confirmation, or inserts a new one (then a window
  // opened to pick an item closes, see ui::closeAfterSave).
  void save(const std::string& label, const std::string& code = {});

  // A press on the list: the boxes are emptied and the next save inserts before the item.
  void press();
  // A double click: `fill` puts the item at the given index into the boxes, then the label box
  // takes the focus and the next save replaces it. Nothing without a selected item.
  template <class Fill>
  void edit(Fill fill) {
    const int sel = items_.listIndex();
    if (sel < 0) return;
    fill(sel);
    EnModif = -1;
    EnSelection = 0;
    label_.SetFocus();
  }
  // A key on the list: an erase key deletes the pressed item after confirmation.
  void keyDown(int keyCode);

  // The list boxes as records, as they are written.
  std::vector<store::ReferenceListRecord> records() const;
  // Writes the list whole; a failure is said (file and reason). True when written. Among lists
  // saved together, written through their commit, the failure said once by its finish().
  bool write(const std::vector<store::ReferenceListRecord>& records) const;
  bool write() const { return write(records()); }
  // The list whole as one write of a save (store/commit.h); the save says a failure.
  store::WriteResult write(store::Commit& commit) const;

 private:
  void emptyBoxes();
  forms::Form& window_;
  forms::ListBox& items_;
  forms::TextBox& label_;
  Setup setup_;
};

}  // namespace ui
