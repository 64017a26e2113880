/*
 * Checks Column, which reads or patches one field directly in a slot's bytes, against what the
 * codec gives for the whole record. A column is made from a field name, and an unknown name throws
 * at that point. Most tests encode an AnimalRecord, pad it to a full slot, then read through the
 * column or compare slots; the patch test changes a slot and decodes it again to see that the
 * other fields kept their values. The last tests cover slots cut short and the comparison of two
 * slots outside one field.
 */
#include "store/column.h"

#include <gtest/gtest.h>

#include <string>

#include "store/animal_records.h"
#include "tests/unit/support/slot_peek.h"

namespace {

using store::AnimalRecord;
using store::Column;
using test::peek;
using Bytes = std::string;
// The slot refers to the string's own bytes, as the pointer differences below rely on, so the
// string must outlive its use. A temporary serves only within one full expression.
store::Slot in(const Bytes& bytes) { return test::slotOf(bytes); }

TEST(TrimBlanks, CutsBlanksAtBothEndsWhateverTheirRun) {
  struct Case {
    std::string text, kept;
  } cases[] = {
      {"", ""},
      {"        ", ""},
      {"A", "A"},
      {"  A B  ", "A B"},
      {"Marguerite" + std::string(7, ' '), "Marguerite"},
      {"Marguerite" + std::string(8, ' '), "Marguerite"},
      {"Marguerite" + std::string(9, ' '), "Marguerite"},
      {"Marguerite" + std::string(30, ' '), "Marguerite"},
      {std::string(17, ' ') + "x", "x"},
      {"a\tb\t", "a\tb\t"},  // blanks only, not tabs
  };
  // The brackets make leading and trailing blanks visible in a failure message.
  for (const auto& c : cases) EXPECT_EQ(store::trimBlanks(c.text), c.kept) << '[' << c.text << ']';
}

// A slot's bytes as the file holds them: the codec's bytes padded to the slot's length.
std::string slotOf(const AnimalRecord& a) {
  std::string slot = store::encode(a);
  slot.resize(AnimalRecord::SlotLength, '\0');
  return slot;
}

TEST(Column, ReadsTheFieldsOfASlotAsTheCodecDoes) {
  AnimalRecord a;
  a.RecNo = -12;
  a.CountryCode = "FR";
  a.NationalNo = "  4401234567";
  a.Name = "Génisse d'été";
  a.Breed = "Prim'Holstein";
  const std::string slot = slotOf(a);

  const Column<AnimalRecord> recNo("RecNo"), number("NationalNo"), name("Name"), breed("Breed");
  EXPECT_EQ(recNo.int16(in(slot)), -12);
  // Passed to each trimmed call in turn, so every result is compared before the next call can
  // reuse it.
  std::string scratch;
  EXPECT_EQ(number.trimmed(in(slot), scratch), "4401234567");
  EXPECT_EQ(breed.trimmed(in(slot), scratch), "Prim'Holstein");
  EXPECT_TRUE(breed.plain(in(slot)));
  // A text with accents is stored in the code page and read back as UTF-8.
  EXPECT_FALSE(name.plain(in(slot)));
  EXPECT_EQ(name.trimmed(in(slot), scratch), "Génisse d'été");
  // text keeps the padding blanks, as decode does; only trimmed drops them.
  EXPECT_EQ(name.text(in(slot)), store::decode<AnimalRecord>(std::string_view(slot)).Name);
  // The raw bytes are the field's full width in the code page, blanks included, whatever the
  // length of the name in UTF-8.
  EXPECT_EQ(name.raw(in(slot)).size(), name.width());
  EXPECT_FALSE(number.marksDeleted(in(slot)));
  a.NationalNo = "@@@";
  // Encoded afresh, because the slot above still holds the earlier number.
  EXPECT_TRUE(number.marksDeleted(in(slotOf(a))));
}

TEST(Column, PatchesOneFieldAndLeavesTheOthers) {
  AnimalRecord a;
  a.RecNo = 7;
  a.Name = "Bella";
  a.Lot = "Génisses";
  store::SlotBytes slot = test::slotBytes(slotOf(a));

  const Column<AnimalRecord> lot("Lot"), recNo("RecNo"), name("Name");
  lot.patch(slot, std::string("Prairie été"));
  // The value is typed so that it is patched as a 16-bit field. -300 is 0xFED4 and the old 7 is
  // 0x0007, so both bytes have to change.
  recNo.patch(slot, std::int16_t{-300});
  const AnimalRecord b = store::decode<AnimalRecord>(slot);
  EXPECT_EQ(store::trimBlanks(b.Lot), "Prairie été");
  EXPECT_EQ(b.RecNo, -300);
  EXPECT_EQ(store::trimBlanks(b.Name), "Bella");

  // A text longer than the field is cut to its width, never beyond.
  lot.patch(slot, std::string(lot.width() + 5, 'x'));
  // A text five characters too long would spill into the bytes after the field if the patch did
  // not stop at the width.
  EXPECT_EQ(store::decode<AnimalRecord>(slot).Lot, std::string(lot.width(), 'x'));
  EXPECT_EQ(store::trimBlanks(store::decode<AnimalRecord>(slot).Name), "Bella");
}

TEST(Column, AnUnknownNameIsRefusedWhenTheColumnIsMade) {
  EXPECT_THROW(Column<AnimalRecord>("NoSuchField"), std::out_of_range);
}

// The last slot of a file cut short: a field keeps the bytes the slot holds of it, none past its
// end, and nothing when the slot ends before it.
TEST(Column, RawWithinASlotCutShortKeepsWhatTheSlotHolds) {
  AnimalRecord a;
  a.Name = "Marguerite";
  a.Lot = "Prairie";
  const std::string slot = slotOf(a);
  const Column<AnimalRecord> name("Name"), lot("Lot");
  EXPECT_EQ(name.rawWithin(in(slot), slot.size()), name.raw(in(slot)));

  // raw points into the slot itself, so the difference of the two pointers is the field's offset.
  const std::size_t nameAt = static_cast<std::size_t>(name.raw(in(slot)).data() - slot.data());
  struct Case {
    std::size_t length;
    std::string kept;
  } cases[] = {
      {nameAt + 5, "Margu"},
      {nameAt + 1, "M"},
      {nameAt, ""},
      {0, ""},
  };
  for (const auto& c : cases) {
    // The slot passed in is always the full one; only the length says where it is cut. The bytes
    // past it are really there, and rawWithin must still leave them out.
    EXPECT_EQ(name.rawWithin(in(slot), c.length), c.kept) << c.length;
    EXPECT_LE(name.rawWithin(in(slot), c.length).size(), name.width());
  }
  // A field wholly past the cut gives nothing, whatever lies beyond it in memory.
  const std::size_t lotAt = static_cast<std::size_t>(lot.raw(in(slot)).data() - slot.data());
  EXPECT_EQ(lot.rawWithin(in(slot), lotAt), "");
  EXPECT_EQ(lot.rawWithin(in(slot), lotAt + 3), "Pra");
}

TEST(Column, TwoSlotsAreTheSameElsewhereWhenOnlyTheFieldDiffers) {
  AnimalRecord a;
  a.RecNo = 3;
  a.Name = "Étoile";
  a.Lot = "Génisses";
  const std::string slot = slotOf(a);
  const Column<AnimalRecord> name("Name");
  const std::size_t from = static_cast<std::size_t>(name.raw(in(slot)).data() - slot.data());
  // One past the field's last byte, so flipping the byte at this offset already touches something
  // outside the field.
  const std::size_t to = from + name.width();
  auto flipped = [&](std::size_t at) {
    std::string s = slot;
    // Inverting one bit changes the byte whatever it held, and the length stays the same.
    s[at] = static_cast<char>(s[at] ^ 0x40);
    return s;
  };
  struct Case {
    const char* what;
    std::string other;
    bool same;
  } cases[] = {
      {"the same bytes", slot, true},
      {"the field's first byte", flipped(from), true},
      {"the field's last byte", flipped(to - 1), true},
      {"the byte before the field", flipped(from - 1), false},
      {"the byte after the field", flipped(to), false},
      {"the slot's last byte", flipped(slot.size() - 1), false},
      {"one byte shorter", slot.substr(0, slot.size() - 1), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(name.sameElsewhere(in(slot), in(c.other)), c.same) << c.what;
    // Asked both ways round, since the answer must not depend on which slot comes first.
    EXPECT_EQ(name.sameElsewhere(in(c.other), in(slot)), c.same) << c.what;
  }
  // Slots cut inside the field are compared whole.
  const std::string cut = slot.substr(0, from + 1);
  EXPECT_TRUE(name.sameElsewhere(in(cut), in(cut)));
  // The cut slots hold only the field's first byte. The same flip is ignored in a full slot, as in
  // the second case above, but counts here because the field is not whole.
  EXPECT_FALSE(name.sameElsewhere(in(cut), in(flipped(from).substr(0, from + 1))));
}

}  // namespace
