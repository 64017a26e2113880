/*
 * Builds the controls of a three-generation ancestor tree and moves pedigrees between those
 * controls, the catalogues and the records. One numbering carries it all: slot s has its controls
 * from index 2s, and the slots of its ancestors are computed from s, so layout, picks and copies
 * agree without a lookup table. The pick lists of a slot are filled in parallel, one item per
 * catalogue entry at the same position, and a pick turns that position into a record number, reads
 * the record and fills the slot and its ancestors' slots. The "+" buttons and the breed panel work
 * in two steps: the first remembers an index, the second uses it.
 */
#include "ui/pedigree_slots.h"

#include <algorithm>
#include <limits>

#include "base/codepage.h"
#include "base/convert.h"
#include "ui/field_limit.h"

namespace ui {

using namespace forms;

namespace {

constexpr Color DamColour = RGB(0, 0, 255), SireColour = RGB(255, 0, 0);
constexpr Color LabelBack = RGB(0, 130, 190);

// The three columns of the tree: parents, grandparents, great-grandparents (twips, inside the
// tree's frame). Each column splits the tree's height among its frames.
struct Column {
  // The pitch runs from the top of one frame to the top of the next, so pitch less height is the
  // gap between them. Pitch times frames is the same in the three columns (2 x 2880, 4 x 1440, 8 x
  // 720, each 5760), which keeps a frame level with the pair holding its parents; change one pitch
  // and the others must follow.
  int left, width, pitch, height;
};
constexpr Column kColumns[3] = {{120, 3840, 2880, 2760}, {4200, 3480, 1440, 1320}, {7920, 5280, 720, 660}};
constexpr int kTreeTop = 240;

// Slots are numbered generation by generation: 0 and 1, then 2 to 5, then 6 to 13.
int ColumnOf(int slot) { return slot < 2 ? 0 : slot < 6 ? 1 : 2; }
int RowOf(int slot) { return slot < 2 ? slot : slot < 6 ? slot - 2 : slot - 6; }

struct Box {
  int left, top, width, height;
};
// Slot 3, for example, is row 1 of column 1: left 4200, top 240 + 1440 = 1680, size 3480 by 1320.
Box FrameBox(int slot) {
  const Column& c = kColumns[ColumnOf(slot)];
  return {c.left, kTreeTop + RowOf(slot) * c.pitch, c.width, c.height};
}

}  // namespace

// Both words have four letters, so the prefix is six characters long, one more than BreedOfCaption
// drops.
const char* SlotPrefix(int controlIndex) { return IsFemaleIndex(controlIndex) ? "Mère  " : "Père  "; }

store::Catalogue SlotCatalogue(int controlIndex) {
  return IsFemaleIndex(controlIndex) ? store::Catalogue::Females : store::Catalogue::Males;
}

// Slot 0 receives entries 0 to 5 in slots 2, 3 and 6 to 9; slot 1 receives them in 4, 5 and 10 to
// 13. For slot 2 only the parents fit (6 and 7), since its grandparents would start at 3 * 4 + 2 =
// 14. From slot 6 on the result is empty.
std::vector<std::pair<int, int>> GraftTargets(int slot) {
  std::vector<std::pair<int, int>> out;
  // The entry's ancestor t at depth d (its parents 0 and 1, its grandparents 2 to 5) stands in
  // window slot (slot + 1) * 2^d + t.
  for (int t = 0; t < 6; ++t) {
    const int depth = t < 2 ? 1 : 2;
    const int target = (slot + 1) * (1 << depth) + t;
    if (target < store::AncestorCount) out.emplace_back(t, target);
  }
  return out;
}

// A caption with one blank after the word gives the bare breed; one with two blanks gives the
// breed with a leading blank, which show and graftAncestors trim when they display it.
std::string BreedOfCaption(const std::string& caption) { return base::midChars(caption, 5); }

std::optional<std::int16_t> CalvingRankOf(const std::string& text) {
  // The range is tested on 64 bits before the narrowing cast, so 40000 gives nothing instead of
  // wrapping to a negative rank. Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
  const std::int64_t n = base::roundEven(base::val(text));
  if (n < std::numeric_limits<std::int16_t>::min() || n > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<std::int16_t>(n);
}

PedigreeSlots::PedigreeSlots(Form& form, const PedigreeSlotsStyle& style)
    : GénéalogieFrame1(form.add<forms::Frame>("GénéalogieFrame1")),
      Frame(form, "Frame"),
      Combo(form, "Combo"),
      CheckInscr(form, "CheckInscr"),
      ListRace(form, "ListRace"),
      CommandPlus(form, "CommandPlus"),
      GénéalogieLabel2(form, "GénéalogieLabel2"),
      LineTree(form, "LineTree"),
      Text(form.add<TextBox>("Text")),
      Frame2(form.add<forms::Frame>("Frame2")),
      List1(form.add<ListBox>("List1")),
      CommandFermer(form.add<CommandButton>("CommandFermer")),
      style_(style) {
  // Called from the body because layout reads style_ and adds to the control arrays, which must
  // all be constructed first.
  layout();
}

void PedigreeSlots::layout() {
  GénéalogieFrame1.setCaption("");
  GénéalogieFrame1.setBackColor(style_.treeBack);
  // The height covers the eight great-grandparent rows, the tallest stack: 240 + 8 * 720 + 60 =
  // 6060.
  GénéalogieFrame1.move(60, 60, 13320, kTreeTop + 8 * kColumns[2].pitch + 60);

  auto label = [&](forms::Frame& in, const char* text, int left, int top, int width) {
    // Captions take the next free index, as no other code here looks them up by number.
    Label& l = GénéalogieLabel2.add(GénéalogieLabel2.ubound() + 1);
    l.setContainer(&in);
    l.setCaption(text);
    l.setBackColor(LabelBack);
    l.setForeColor(White);
    l.move(left, top, width, 255);
  };
  auto check = [&](int c, forms::Frame& in, int left, int top) {
    CheckBox& b = CheckInscr.add(c);
    b.setContainer(&in);
    b.setCaption("Inscr");
    b.setBackColor(style_.back);
    b.move(left, top, 750, 255);
  };

  // Controls exist at even indexes only, except Combo, which also uses c + 1 for the name. The
  // frame is added first because the slot's other controls are placed inside it.
  for (int s = 0; s < store::AncestorCount; ++s) {
    const int c = 2 * s;
    const Box box = FrameBox(s);
    forms::Frame& f = Frame.add(c);
    f.setContainer(&GénéalogieFrame1);
    f.setCaption(std::string(IsFemaleIndex(c) ? "Mère" : "Père") + style_.designWordTail);
    f.setForeColor(IsFemaleIndex(c) ? DamColour : SireColour);
    f.setBackColor(style_.back);
    f.move(box.left, box.top, box.width, box.height);
    ComboBox& number = Combo.add(c);
    ComboBox& name = Combo.add(c + 1);
    number.setContainer(&f);
    name.setContainer(&f);
    LimitToField(number, &store::GenealogyRecord::Ancestors, &store::AncestorEntry::NationalNo);
    LimitToField(name, &store::GenealogyRecord::Ancestors, &store::AncestorEntry::Name);
    ListBox& breeds = ListRace.add(c);
    breeds.setContainer(&f);
    // Never shown: the list only holds the breed of each pick-list entry, at the entry's own
    // position, for pick to read.
    breeds.setVisible(false);
    breeds.move(120, 240, 600, 255);
    switch (ColumnOf(s)) {
      case 0: {
        label(f, " N° national", 120, 240, 2400);
        number.move(120, 510, 2400, 315);
        const int plusIndex = s == 0 ? 0 : 1;
        // plusIndexes is read by position, the dam's button first and the sire's second; an empty
        // or shorter list simply leaves out the missing buttons. Its values become the indexes
        // that plusClicked receives.
        if (plusIndex < static_cast<int>(style_.plusIndexes.size())) {
          CommandButton& plus = CommandPlus.add(style_.plusIndexes[static_cast<std::size_t>(plusIndex)]);
          plus.setContainer(&f);
          plus.setCaption("+");
          plus.move(2580, 510, 315, 315);
        }
        check(c, f, 2970, 540);
        label(f, " Nom", 120, 960, 2400);
        name.move(120, 1230, 3600, 315);
        if (s == 0) {
          label(f, " Rang vêlage", 120, 1800, 1500);
          Text.setContainer(&f);
          Text.move(1680, 1770, 900, 315);
        }
        break;
      }
      case 1:
        number.move(120, 240, 2400, 315);
        check(c, f, 2580, 270);
        name.move(120, 660, 3240, 315);
        break;
      default:
        number.move(120, 240, 2040, 315);
        name.move(2220, 240, 2220, 315);
        check(c, f, 4500, 270);
        break;
    }
  }

  // The lines joining each parent and grandparent frame to the frames of its own parents.
  auto line = [&](int left, int top, int width, int height) {
    Label& l = LineTree.add(LineTree.ubound() + 1);
    l.setContainer(&GénéalogieFrame1);
    l.setBackColor(Black);
    // Lines are thin black labels; neither side goes under 15 twips, one pixel at 96 dpi, so none
    // disappears.
    l.move(left, top, std::max(width, 15), std::max(height, 15));
  };
  // Only slots 0 to 5 have parents in the tree. For slot 0 the stub leaves x = 3960 at y = 1620,
  // the upright stands at 4080 from y = 900 to 2340, and two short lines run from it to the frames
  // of slots 2 and 3.
  for (int s = 0; s < 6; ++s) {
    const Box from = FrameBox(s), dam = FrameBox(store::damOf(s)), sire = FrameBox(store::sireOf(s));
    const int right = from.left + from.width, mid = (right + dam.left) / 2;
    const int y = from.top + from.height / 2;
    const int y1 = dam.top + dam.height / 2, y2 = sire.top + sire.height / 2;
    line(right, y, mid - right, 15);
    line(mid, y1, 15, y2 - y1);
    line(mid, y1, dam.left - mid, 15);
    line(mid, y2, sire.left - mid, 15);
  }

  Frame2.setContainer(&GénéalogieFrame1);
  Frame2.setCaption("Races bovines");
  Frame2.move(3000, 360, 4320, 3240);
  Frame2.setVisible(false);
  List1.setContainer(&Frame2);
  List1.move(120, 600, 4080, 2520);
  CommandFermer.setContainer(&Frame2);
  CommandFermer.setCaption("X");
  CommandFermer.move(3840, 200, 360, 315);
}

void PedigreeSlots::prepareCombos() {
  for (int i = 0; i < PedigreeControls; ++i) {
    Combo(i).setText("");
    Combo(i).setTabIndex(i);
  }
}

// The three lists must grow together: pick uses one position for number, name and breed. Only the
// number box carries the record number as item data. Here c is the slot's even control index.
void PedigreeSlots::addToPickLists(int c, const store::ReproducerRecord& r) {
  Combo(c).addItem(store::shownNationalNo(r));
  Combo(c).setItemData(Combo(c).newIndex(), r.RecNo);
  Combo(c + 1).addItem(base::trim(r.Name));
  ListRace(c).addItem(base::trim(r.Breed));
}

void PedigreeSlots::addToPickLists(store::Catalogue catalogue, const store::ReproducerRecord& r) {
  for (int c = catalogue == store::Catalogue::Females ? 0 : 2; c < PedigreeControls; c += 4)
    addToPickLists(c, r);
}

// Items are appended, so a caller that wants a fresh list must clear the boxes and ListRace first,
// as resetSlot and reloadPending do. When given, only is a control index such as 0 or 2, not a
// slot number, and must belong to the catalogue's sex.
void PedigreeSlots::loadPickLists(store::Catalogue catalogue, std::optional<int> only) {
  std::vector<int> slots;
  if (only) {
    slots.push_back(*only);
  } else {
    // Female slots start at control 0 and male ones at 2, each four apart, which gives seven of
    // either sex.
    for (int c = catalogue == store::Catalogue::Females ? 0 : 2; c < PedigreeControls; c += 4)
      slots.push_back(c);
  }
  const store::RecordFile<store::ReproducerRecord> file(store::catalogueFile(catalogue));
  const std::int32_t count = store::countedRecords(store::catalogueCounterFile(catalogue), file.slots());
  store::ReproducerRecord r;
  file.slots().scan(1, count, [&](std::int32_t, store::Slot bytes) {
    store::decodeInto(r, bytes);
    // Deleted entries are never offered, nor a slot the counter covers that was never written.
    if (r.RecNo == 0 || store::isDeletedEntry(r)) return;
    for (int c : slots) addToPickLists(c, r);
  });
}

void PedigreeSlots::loadBreeds() {
  List1.clear();
  for (const auto& r : store::readList("Propos/Animaux/Races.fic")) List1.addItem(r.Label);
}

// ListRace is cleared along with the boxes; left behind, its old breeds would shift the positions
// of those added next.
void PedigreeSlots::resetSlot(int c) {
  Frame(c).setCaption(SlotPrefix(c));
  CheckInscr(c).setValue(0);
  Combo(c).clear();
  Combo(c).setText("");
  Combo(c + 1).clear();
  Combo(c + 1).setText("");
  ListRace(c).clear();
}

void PedigreeSlots::resetAllSlots() {
  for (int c = 0; c < PedigreeControls; c += 4) resetSlot(c);
  for (int c = 2; c < PedigreeControls; c += 4) resetSlot(c);
}

void PedigreeSlots::pick(int i) {
  if (picking_) return;  // the partner's selection set below
  // Changing the partner's selection can bring control back here through its click handler. Done
  // lowers the flag on each way out, the early returns included.
  picking_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{picking_};

  // Either box of the pair may be the one clicked: 4 and 5 both give c = 4, which is slot 2.
  const int c = i - i % 2;
  ComboBox& number = Combo(c);
  ComboBox& name = Combo(c + 1);
  // A position past the end of the other list becomes no selection.
  auto follow = [](ComboBox& to, int k) { to.setListIndex(k < to.listCount() ? k : -1); };
  if (i % 2)
    follow(number, name.listIndex());
  else
    follow(name, number.listIndex());

  const int k = number.listIndex();
  auto nothing = [&] {
    if (number.listIndex() != -1) number.setListIndex(-1);
    if (name.listIndex() != -1) name.setListIndex(-1);
    Frame(c).setCaption(SlotPrefix(c));
  };
  if (k < 0) {
    nothing();
    return;
  }
  // The list may be older than the file, so the record number is checked against the file's
  // present size before reading; out of range, a blank record stands in and the test below rejects
  // it.
  const std::int32_t recNo = number.itemData(k);
  const store::RecordFile<store::ReproducerRecord> file(store::catalogueFile(SlotCatalogue(c)));
  const store::ReproducerRecord r =
      recNo >= 1 && recNo <= file.slotCount() ? file.read(recNo) : store::ReproducerRecord{};
  // An entry deleted since the list was filled (or a file cut short) gives nothing to copy:
  // the pick is undone rather than filling the pedigree with a deleted entry's empty slots.
  if (r.RecNo != recNo || store::isDeletedEntry(r)) {
    nothing();
    return;
  }

  // The breed comes from the list filled earlier, the other values from the record just read.
  Frame(c).setCaption(SlotPrefix(c) + (k < ListRace(c).listCount() ? ListRace(c).list(k) : std::string()));
  CheckInscr(c).setValue(r.HerdBook != 0 ? 1 : 0);
  name.setText(base::trim(r.Name));
  // Only the dam's slot has a calving rank box.
  if (c == 0) Text.setText(std::to_string(r.CalvingRank));
  // Ancestors come from the record itself and go in as plain text, so they need not be in the pick
  // lists. Blank entries are copied too and overwrite what the slot held.
  for (const auto& [e, t] : GraftTargets(c / 2)) {
    const store::AncestorEntry& a = r.Ancestors[static_cast<std::size_t>(e)];
    const int u = 2 * t;
    Frame(u).setCaption(SlotPrefix(u) + base::trim(a.Breed));
    CheckInscr(u).setValue(a.HerdBookFlag != 0 ? 1 : 0);
    Combo(u).setText(base::trim(a.NationalNo));
    Combo(u + 1).setText(base::trim(a.Name));
  }
}

void PedigreeSlots::keyDown(int i, int keyCode) {
  // Only this box is changed here; its partner and the caption follow when the click handler calls
  // pick, which finds no selection.
  if (keyCode == key::Back || keyCode == key::Delete || keyCode == 3) Combo(i).setListIndex(-1);
}

// Keeps the frame's control index until breedChosen writes the caption, so this must run before
// the panel is used.
void PedigreeSlots::frameClick(int i) {
  breedFrame_ = i;
  Frame2.setVisible(true);
}

void PedigreeSlots::breedChosen() {
  Frame(breedFrame_).setCaption(SlotPrefix(breedFrame_) + List1.text());
  Frame2.setVisible(false);
}

void PedigreeSlots::closeBreedPanel() { Frame2.setVisible(false); }

store::Catalogue PedigreeSlots::plusClicked(int index) {
  pending_ = index;
  return SlotCatalogue(index);
}

// Does nothing unless a "+" was clicked since the last reload, so it can be called at each
// activation.
void PedigreeSlots::reloadPending() {
  if (pending_ < 0) return;
  // The "+" of the sire may carry index 1 or 2: its slot is the sire's.
  const int c = IsFemaleIndex(pending_) ? 0 : 2;
  // Forgotten before the reload, so that a later activation does not empty the boxes again.
  pending_ = -1;
  Combo(c).clear();
  Combo(c).setText("");
  Combo(c + 1).clear();
  Combo(c + 1).setText("");
  ListRace(c).clear();
  loadPickLists(SlotCatalogue(c), c);
}

// The number of blanks matters on the way back: ancestors() cuts five characters, so only the
// one-blank form returns the breed without a leading blank.
void PedigreeSlots::show(const Ancestors& a, bool oneBlankCaption) {
  for (int s = 0; s < store::AncestorCount; ++s) {
    const int c = 2 * s;
    const store::AncestorEntry& e = a[static_cast<std::size_t>(s)];
    const std::string word = IsFemaleIndex(c) ? "Mère" : "Père";
    Frame(c).setCaption(word + (oneBlankCaption ? " " : "  ") + base::trim(e.Breed));
    CheckInscr(c).setValue(e.HerdBookFlag != 0 ? 1 : 0);
    Combo(c).setText(base::trim(e.NationalNo));
    Combo(c + 1).setText(base::trim(e.Name));
  }
}

// The breed has no control of its own: it is read back out of the frame's caption, so whatever
// writes a caption must keep the four-letter word and at least one blank before the breed.
PedigreeSlots::Ancestors PedigreeSlots::ancestors() const {
  Ancestors out;
  for (int s = 0; s < store::AncestorCount; ++s) {
    const int c = 2 * s;
    store::AncestorEntry& e = out[static_cast<std::size_t>(s)];
    e.Breed = BreedOfCaption(Frame(c).caption());
    e.HerdBookFlag = CheckInscr(c).value() != 0 ? 1 : 0;
    e.NationalNo = Combo(c).text();
    e.Name = Combo(c + 1).text();
  }
  return out;
}

// Same copy as at the end of pick, but from a pedigree already in memory; the slot itself is left
// untouched.
void PedigreeSlots::graftAncestors(int slot, const Ancestors& a) {
  for (const auto& [e, t] : GraftTargets(slot)) {
    const store::AncestorEntry& from = a[static_cast<std::size_t>(e)];
    const int u = 2 * t;
    Frame(u).setCaption(SlotPrefix(u) + base::trim(from.Breed));
    CheckInscr(u).setValue(from.HerdBookFlag != 0 ? 1 : 0);
    Combo(u).setText(base::trim(from.NationalNo));
    Combo(u + 1).setText(base::trim(from.Name));
  }
}

}  // namespace ui
