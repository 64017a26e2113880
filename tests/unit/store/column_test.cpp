#include "store/column.h"

#include <gtest/gtest.h>

#include <string>

#include "store/animal_records.h"

namespace {

using store::AnimalRecord;
using store::Column;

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
  for (const auto& c : cases) EXPECT_EQ(store::trimBlanks(c.text), c.kept) << '[' << c.text << ']';
}

// A slot as the file holds it: the codec's bytes padded to the slot's length.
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
  EXPECT_EQ(recNo.int16(slot), -12);
  std::string scratch;
  EXPECT_EQ(number.trimmed(slot, scratch), "4401234567");
  EXPECT_EQ(breed.trimmed(slot, scratch), "Prim'Holstein");
  EXPECT_TRUE(breed.plain(slot));
  // A text with accents is stored in the code page and read back as UTF-8.
  EXPECT_FALSE(name.plain(slot));
  EXPECT_EQ(name.trimmed(slot, scratch), "Génisse d'été");
  EXPECT_EQ(name.text(slot), store::decode<AnimalRecord>(slot).Name);
  EXPECT_EQ(name.raw(slot).size(), name.width());
  EXPECT_EQ(number.raw(slot.data()), number.raw(slot));
  EXPECT_FALSE(number.marksDeleted(slot));
  a.NationalNo = "@@@";
  EXPECT_TRUE(number.marksDeleted(slotOf(a)));
}

TEST(Column, PatchesOneFieldAndLeavesTheOthers) {
  AnimalRecord a;
  a.RecNo = 7;
  a.Name = "Bella";
  a.Lot = "Génisses";
  std::string slot = slotOf(a);

  const Column<AnimalRecord> lot("Lot"), recNo("RecNo"), name("Name");
  lot.patch(slot, std::string("Prairie été"));
  recNo.patch(slot, std::int16_t{-300});
  const AnimalRecord b = store::decode<AnimalRecord>(slot);
  EXPECT_EQ(store::trimBlanks(b.Lot), "Prairie été");
  EXPECT_EQ(b.RecNo, -300);
  EXPECT_EQ(store::trimBlanks(b.Name), "Bella");

  // A text longer than the field is cut to its width, never beyond.
  lot.patch(slot, std::string(lot.width() + 5, 'x'));
  EXPECT_EQ(store::decode<AnimalRecord>(slot).Lot, std::string(lot.width(), 'x'));
  EXPECT_EQ(store::trimBlanks(store::decode<AnimalRecord>(slot).Name), "Bella");
}

TEST(Column, AnUnknownNameIsRefusedWhenTheColumnIsMade) {
  EXPECT_THROW(Column<AnimalRecord>("NoSuchField"), std::out_of_range);
}

TEST(Column, TwoSlotsAreTheSameElsewhereWhenOnlyTheFieldDiffers) {
  AnimalRecord a;
  a.RecNo = 3;
  a.Name = "Étoile";
  a.Lot = "Génisses";
  const std::string slot = slotOf(a);
  const Column<AnimalRecord> name("Name");
  const std::size_t from = static_cast<std::size_t>(name.raw(slot).data() - slot.data());
  const std::size_t to = from + name.width();
  auto flipped = [&](std::size_t at) {
    std::string s = slot;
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
    EXPECT_EQ(name.sameElsewhere(slot, c.other), c.same) << c.what;
    EXPECT_EQ(name.sameElsewhere(c.other, slot), c.same) << c.what;
  }
  // Slots cut inside the field are compared whole.
  const std::string cut = slot.substr(0, from + 1);
  EXPECT_TRUE(name.sameElsewhere(cut, cut));
  EXPECT_FALSE(name.sameElsewhere(cut, flipped(from).substr(0, from + 1)));
}

}  // namespace
