#pragma once
// The fourteen ancestor slots every pedigree window carries (the pedigree of a new animal, its
// correction, and the breeding-animal catalogue windows): the tree of slot frames with their
// number and name pick boxes, herd-book boxes and hidden breed lists, the dam's calving rank,
// the "+" beside the dam and the sire, and the breed panel.
//
// Slot s (0..13, slot 0 the dam, slot 1 the sire, the parents of slot s in slots 2s+2 and 2s+3)
// is shown by the controls at index c = 2s: Frame(c), Combo(c) (national number), Combo(c+1)
// (name), CheckInscr(c) and ListRace(c). An index that is a multiple of 4 is a female slot.
// The window holding the slots wires the controls' events to its own handlers (WirePedigreeSlots)
// and calls the matching operation here.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/forms.h"
#include "store/records.h"

namespace ui {

inline constexpr int PedigreeControls = 28;  // Combo(0) .. Combo(27)

// Female exactly when the control index is a multiple of 4.
constexpr bool IsFemaleIndex(int controlIndex) { return controlIndex % 4 == 0; }
// The frame caption's prefix once a breed is known: "Mère  " or "Père  " (the word, two blanks).
const char* SlotPrefix(int controlIndex);
// The catalogue a slot's pick lists come from.
store::Catalogue SlotCatalogue(int controlIndex);

// Where the recorded ancestors of an animal picked in slot `slot` go: pairs (ancestor entry of
// its record, window slot), in copy order. Its parents and grandparents, as far as the window's
// three generations reach.
std::vector<std::pair<int, int>> GraftTargets(int slot);

// The breed kept in a slot's caption: everything after its first five characters.
std::string BreedOfCaption(const std::string& caption);

// A calving rank as typed: its numeric value rounded half to even, or nothing when it lies outside
// the 16-bit range the records keep.
std::optional<std::int16_t> CalvingRankOf(const std::string& text);

struct PedigreeSlotsStyle {
  std::vector<int> plusIndexes{0, 2};                 // the "+" buttons (dam's, sire's); none in some windows
  std::string designWordTail;                         // after "Mère"/"Père" in a fresh window ("" or " ")
  forms::Color back = forms::RGB(216, 226, 245);      // the slot frames' background
  forms::Color treeBack = forms::RGB(216, 226, 245);  // the frame holding the tree
};

class PedigreeSlots {
 public:
  PedigreeSlots(forms::Form& form, const PedigreeSlotsStyle& style = {});

  forms::Frame& GénéalogieFrame1;  // holds the tree
  forms::ControlArray<forms::Frame> Frame;
  forms::ControlArray<forms::ComboBox> Combo;
  forms::ControlArray<forms::CheckBox> CheckInscr;
  forms::ControlArray<forms::ListBox> ListRace;
  forms::ControlArray<forms::CommandButton> CommandPlus;
  forms::ControlArray<forms::Label> GénéalogieLabel2;
  forms::ControlArray<forms::Label> LineTree;
  forms::TextBox& Text;  // the dam's calving rank
  forms::Frame& Frame2;  // "Races bovines"
  forms::ListBox& List1;
  forms::CommandButton& CommandFermer;

  // ---- loading --------------------------------------------------------------------------
  // Every box empty, tab order slot by slot (number before name).
  void prepareCombos();
  // Appends the live entries of a catalogue to the pick lists of the slots of its sex (all seven,
  // or the one slot `only`). One pass over the catalogue.
  void loadPickLists(store::Catalogue catalogue, std::optional<int> only = std::nullopt);
  // One live entry into the pick lists of every slot of its sex (for a window that scans a
  // catalogue itself).
  void addToPickLists(int controlIndex, const store::ReproducerRecord& r);
  // The same into the seven slots of the catalogue's sex.
  void addToPickLists(store::Catalogue catalogue, const store::ReproducerRecord& r);
  // The breed panel's list: the labels of the breed list as stored.
  void loadBreeds();
  // Empties a slot: bare prefix, unticked, both boxes without items or text.
  void resetSlot(int controlIndex);
  void resetAllSlots();  // every slot, female ones first

  // ---- handlers' bodies --------------------------------------------------------------------
  // An item chosen in Combo(i): the pair kept in step, the slot and its ancestors' slots filled
  // from the catalogue entry.
  void pick(int i);
  // Backspace, Delete or Cancel leave Combo(i) without selection (and its partner with it).
  void keyDown(int i, int keyCode);
  void frameClick(int i);
  void breedChosen();  // List1 double click
  void closeBreedPanel();
  // A "+": remembers the slot for the reload at the next activation; returns the catalogue the
  // window to open keeps.
  store::Catalogue plusClicked(int index);
  // At an activation: the remembered slot's pick lists reloaded (its boxes emptied) once.
  void reloadPending();
  int pendingPlus() const { return pending_; }

  // ---- the record ---------------------------------------------------------------------------
  // A recorded pedigree into the slots: the caption `word` ("Mère " / "Mère  ") and the trimmed
  // breed, the flag, the trimmed number and name.
  using Ancestors = std::array<store::AncestorEntry, store::AncestorCount>;
  void show(const Ancestors& a, bool oneBlankCaption);
  // The slots as the records keep them: the breed after the caption's first five characters,
  // number and name as they stand.
  Ancestors ancestors() const;
  // The parents and grandparents of a recorded pedigree into the slots of the ancestors of slot
  // `slot`, as a pick of that animal copies them (caption, flag, number and name of each).
  void graftAncestors(int slot, const Ancestors& a);

 private:
  PedigreeSlotsStyle style_;
  int pending_ = -1;
  int breedFrame_ = 0;
  bool picking_ = false;  // a pick changing its partner's selection runs once
  void layout();
};

// Wires the slot controls' events to the window's handlers of the same names.
template <class W>
void WirePedigreeSlots(W& w, PedigreeSlots& s) {
  for (int i = 0; i < PedigreeControls; ++i) {
    s.Combo(i).onClick = [&w, i] { w.Combo_Click(i); };
    s.Combo(i).onKeyDown = [&w, i](int& keyCode, int shift) { w.Combo_KeyDown(i, keyCode, shift); };
  }
  for (int c = 0; c < PedigreeControls; c += 2) s.Frame(c).onClick = [&w, c] { w.Frame_Click(c); };
  for (int i : s.CommandPlus.indexes()) s.CommandPlus(i).onClick = [&w, i] { w.CommandPlus_Click(i); };
  s.List1.onDblClick = [&w] { w.List1_DblClick(); };
  s.CommandFermer.onClick = [&w] { w.CommandFermer_Click(); };
}

}  // namespace ui
