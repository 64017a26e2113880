/*
 * Checks that encode lays a record out as fixed-width bytes, numbers low byte first and texts as
 * one code-page byte per character padded with blanks, and that decode turns those bytes back into
 * a record. The record type's field table sets the places and widths, and the later tests ask that
 * same table for them by field name or by member. One test goes through a RecordFile on disk,
 * where slots are numbered from 1 and can be longer than the encoded record.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "store/codec.h"
#include "store/element_width.h"
#include "store/animal_records.h"
#include "store/records.h"
#include "tests/unit/support/committed.h"
#include "temp_root.h"

using namespace store;

namespace {

// A record with one field of every kind, to exercise the codec beyond the reference lists.
struct AllKinds {
  std::int16_t Small = 0;
  std::int32_t Big = 0;
  float Weight = 0;
  double Amount = 0;
  std::string Name;
  // The fields start at 0, 2, 6, 10 and 18, in the order of the table's calls below, and end at
  // 24.
  static constexpr std::size_t Length = 2 + 4 + 4 + 8 + 6;
  // Six bytes more than Length, so the file test can tell the two apart: two slots take 60 bytes,
  // not 48.
  static constexpr std::size_t SlotLength = 30;
  static const FieldTable<AllKinds>& fields() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    // Reordering the calls would move the fields' bytes and break the offsets expected below.
    static const FieldTable<AllKinds> table = TableBuilder<AllKinds>()
                                                  .int16("Small", &AllKinds::Small)
                                                  .int32("Big", &AllKinds::Big)
                                                  .single("Weight", &AllKinds::Weight)
                                                  .dbl("Amount", &AllKinds::Amount)
                                                  .text("Name", 6, &AllKinds::Name)
                                                  .done();
    return table;
  }
};

// Takes ints because a value above 0x7F would not fit a signed char inside braces. Appending one
// at a time also keeps zero bytes, where a string made from a plain literal would stop.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x);
  return s;
}

}  // namespace

TEST(Codec, ReferenceListRecordRoundTripWithAccents) {
  ReferenceListRecord r;
  r.Label = "Génisses 1 à 2 ans";
  r.Code = "0.6";
  r.Number = 4;
  r.Label2 = "";
  r.Number2 = 1000;
  std::string b = encode(r);
  // 40 + 4 + 2 + 40 + 2, the widths of the five fields in order.
  ASSERT_EQ(b.size(), 88u);
  // One code-page byte per accented letter, blanks up to the width.
  EXPECT_EQ(b.substr(0, 40), "G\xE9nisses 1 \xE0 2 ans" + std::string(22, ' '));
  EXPECT_EQ(b.substr(40, 4), "0.6 ");
  EXPECT_EQ(b.substr(44, 2), bytes({4, 0}));
  EXPECT_EQ(b.substr(46, 40), std::string(40, ' '));
  // 1000 is 0x03E8, stored low byte first.
  EXPECT_EQ(b.substr(86, 2), bytes({0xE8, 0x03}));

  ReferenceListRecord back = decode<ReferenceListRecord>(b);
  EXPECT_EQ(back.Label, "Génisses 1 à 2 ans" + std::string(22, ' '));  // blanks kept as stored
  EXPECT_EQ(back.Code, "0.6 ");
  EXPECT_EQ(back.Number, 4);
  EXPECT_EQ(back.Label2, std::string(40, ' '));
  EXPECT_EQ(back.Number2, 1000);
  EXPECT_EQ(encode(back), b);
}

TEST(Codec, ATextLongerThanItsWidthIsCutAtItsWidthInCharacters) {
  ReferenceListRecord r;
  r.Label = std::string(30, 'a') + "éééééééééééééé";  // 44 characters, 58 UTF-8 bytes
  r.Code = "ABCDEF";
  std::string b = encode(r);
  ASSERT_EQ(b.size(), 88u);
  // The cut counts characters: 30 + 10 fill the 40. Counted in UTF-8 bytes it would keep only five
  // accented letters.
  EXPECT_EQ(b.substr(0, 40), std::string(30, 'a') + std::string(10, '\xE9'));
  EXPECT_EQ(b.substr(40, 4), "ABCD");
  EXPECT_EQ(decode<ReferenceListRecord>(b).Label, std::string(30, 'a') + "éééééééééé");
}

TEST(Codec, NegativeAndExtremeIntegers) {
  ReferenceListRecord r;
  r.Number = -2;
  r.Number2 = -32768;
  std::string b = encode(r);
  // -2 is 0xFFFE, and -32768, the lowest value 16 bits hold, is 0x8000.
  EXPECT_EQ(b.substr(44, 2), bytes({0xFE, 0xFF}));
  EXPECT_EQ(b.substr(86, 2), bytes({0x00, 0x80}));
  auto back = decode<ReferenceListRecord>(b);
  EXPECT_EQ(back.Number, -2);
  EXPECT_EQ(back.Number2, -32768);
}

TEST(Codec, EveryKindIsLittleEndian) {
  AllKinds r;
  r.Small = -1;
  r.Big = -100000;  // 0xFFFE7960
  r.Weight = 1.5f;  // 0x3FC00000
  r.Amount = -2.0;  // 0xC000000000000000
  // Six characters but twelve UTF-8 bytes: each euro sign takes three there and the single byte
  // 0x80 in the code page, so the name exactly fills its width.
  r.Name = "€uro€€";
  std::string b = encode(r);
  ASSERT_EQ(b.size(), AllKinds::Length);
  EXPECT_EQ(b.substr(0, 2), bytes({0xFF, 0xFF}));
  EXPECT_EQ(b.substr(2, 4), bytes({0x60, 0x79, 0xFE, 0xFF}));
  EXPECT_EQ(b.substr(6, 4), bytes({0x00, 0x00, 0xC0, 0x3F}));
  EXPECT_EQ(b.substr(10, 8), bytes({0, 0, 0, 0, 0, 0, 0, 0xC0}));
  EXPECT_EQ(b.substr(18, 6), "\x80uro\x80\x80");
  AllKinds back = decode<AllKinds>(b);
  EXPECT_EQ(back.Small, -1);
  EXPECT_EQ(back.Big, -100000);
  // 1.5 and -2.0 have exact binary forms, so comparing with plain equality is sound here.
  EXPECT_EQ(back.Weight, 1.5f);
  EXPECT_EQ(back.Amount, -2.0);
  EXPECT_EQ(back.Name, "€uro€€");
}

TEST(Codec, ShortOrZeroBytesDecodeAsZerosAndLongerSlotsAreIgnored) {
  // No bytes at all still gives a record. Its text is six zero bytes, unlike an empty name that
  // went through encode, which comes back as six blanks.
  AllKinds z = decode<AllKinds>("");
  EXPECT_EQ(z.Small, 0);
  EXPECT_EQ(z.Big, 0);
  EXPECT_EQ(z.Amount, 0.0);
  EXPECT_EQ(z.Name, std::string(6, '\0'));  // zero bytes in a text read as they are
  // Small takes the first two bytes; Big gets only its lowest one, 0x01, and its three missing
  // bytes count as zero.
  AllKinds partial = decode<AllKinds>(bytes({0x34, 0x12, 0x01}));
  EXPECT_EQ(partial.Small, 0x1234);
  EXPECT_EQ(partial.Big, 1);
  // A slot longer than the record: the tail is ignored.
  std::string slot = encode(AllKinds{}) + "junkjunk";
  // The extra bytes start at 24, right after Name, so a decode that read too far would show them
  // here.
  EXPECT_EQ(decode<AllKinds>(slot).Name, "      ");
}

TEST(Codec, ACharacterTheCodePageCannotHoldBecomesAQuestionMark) {
  ReferenceListRecord r;
  r.Label = "Vache → pré";
  // The arrow is three UTF-8 bytes but one character, so a single question mark replaces it and
  // the text after it keeps its place.
  EXPECT_EQ(encode(r).substr(0, 11), "Vache ? pr\xE9");
}

using RecordFiles = store_test::TempRoot;

TEST_F(RecordFiles, WriteReadAndReadAll) {
  RecordFile<AllKinds> f("\\Data.fic");
  EXPECT_EQ(f.slotCount(), 0);
  AllKinds a;
  a.Small = 7;
  a.Name = "Rose";
  // Writing slot 2 of an empty file also brings slot 1 into being, which is why the count goes
  // from 0 to 2.
  ASSERT_TRUE(committedWrite(f, 2, a));
  EXPECT_EQ(f.slotCount(), 2);
  EXPECT_EQ(get("Data.fic").size(), 2 * AllKinds::SlotLength);
  EXPECT_EQ(f.read(2).Small, 7);
  EXPECT_EQ(f.read(2).Name, "Rose  ");
  // Asks for one slot more than the file holds: the answer still has three records, the last one
  // zero. Slot n is at index n - 1.
  auto all = f.readAll(3);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].Small, 0);
  EXPECT_EQ(all[1].Name, "Rose  ");
  EXPECT_EQ(all[2].Small, 0);
  EXPECT_TRUE(f.readAll(0).empty());
}

TEST(Codec, AFieldIsFoundByItsNameAndAnUnknownNameIsAnError) {
  // After Small, Big and Weight: 2 + 4 + 4.
  EXPECT_EQ(fieldNamed<AllKinds>("Amount").offset, 10u);
  EXPECT_EQ(fieldNamed<AllKinds>("Name").width, 6u);
  // The sire's name: slot 1 of the ancestors starts at 160, its name after breed, flag and number.
  EXPECT_EQ(fieldNamed<GenealogyRecord>("Ancestors[1].Name").offset, 160u + 40 + 2 + 20);
  // Slot 0 starts at 56 and slot 1 at 160, so one ancestor takes 104 bytes.
  EXPECT_EQ(fieldNamed<GenealogyRecord>("Ancestors[0].Breed").offset, 56u);
  EXPECT_THROW(fieldNamed<AllKinds>("Amont"), std::out_of_range);
  EXPECT_THROW(fieldNamed<GenealogyRecord>("Ancestors[14].Name"), std::out_of_range);
}

TEST(Codec, ATextFitsItsFieldWhenTheCodecStoresItWhole) {
  // Name is 6 code-page characters wide: an accented letter counts one, trailing blanks nothing.
  const struct {
    const char* text;
    bool fits;
  } cases[] = {{"", true},          {"123456", true},   {"1234567", false},
               {"123456   ", true}, {"  1234", true},   {"  123456", false},
               {"épée12", true},    {"épée123", false}, {"9999999999", false}};
  // Leading blanks count, unlike trailing ones: two blanks and six digits make eight characters
  // and do not fit.
  for (const auto& c : cases) EXPECT_EQ(fitsField(&AllKinds::Name, c.text), c.fits) << '"' << c.text << '"';
}

namespace {
// A record type whose table leaves one text member out.
struct Partial {
  // Both members have the same type, so only the member itself, not its type, can tell that Left
  // has no entry.
  std::string Kept, Left;
  static const FieldTable<Partial>& fields() {
    static const FieldTable<Partial> table = TableBuilder<Partial>().text("Kept", 3, &Partial::Kept).done();
    return table;
  }
};
}  // namespace

// A box's maximum length is asked of the table by the field's member: each member its own width,
// and a member the table lacks is an error rather than some other field's width.
TEST(Codec, ATextFieldsWidthIsAskedByItsMember) {
  EXPECT_EQ(textWidth(&ReferenceListRecord::Label), 40u);
  EXPECT_EQ(textWidth(&ReferenceListRecord::Code), 4u);
  EXPECT_EQ(textWidth(&AgendaRecord::Subject), 40u);
  EXPECT_EQ(textWidth(&AgendaRecord::Note), 120u);
  EXPECT_EQ(textWidth(&GenealogyRecord::Note), 200u);
  EXPECT_EQ(textWidth(&Partial::Kept), 3u);
  EXPECT_THROW((void)textWidth(&Partial::Left), std::out_of_range);
  // An ancestor's texts, the same in the pedigree and in the breeders' catalogue.
  EXPECT_EQ(textWidth(&GenealogyRecord::Ancestors, &AncestorEntry::NationalNo), 20u);
  // The first member picks the array and the second the text inside an entry; no index is given,
  // the width being asked for the array as a whole.
  EXPECT_EQ(textWidth(&GenealogyRecord::Ancestors, &AncestorEntry::Name), 40u);
  EXPECT_EQ(textWidth(&ReproducerRecord::Ancestors, &AncestorEntry::Name), 40u);
  EXPECT_EQ(textWidth(&GenealogyRecord::Ancestors, &AncestorEntry::Breed), 40u);
}

TEST(Codec, TheFirstFieldThatWouldBeCutIsNamed) {
  ReferenceListRecord r;
  r.Label = std::string(40, '9');
  r.Code = "12345";  // 4 wide
  r.Label2 = std::string(41, 'x');
  // Label fills its 40 exactly and passes. Code and Label2 are both too long, and the one listed
  // first is returned.
  EXPECT_EQ(firstCutField(
                r, {&ReferenceListRecord::Label, &ReferenceListRecord::Code, &ReferenceListRecord::Label2}),
            &ReferenceListRecord::Code);
  // Code is still too long here, but only the listed members are looked at.
  EXPECT_EQ(firstCutField(r, {&ReferenceListRecord::Label2}), &ReferenceListRecord::Label2);
  r.Code = "1234";
  r.Label2 = "x";
  EXPECT_EQ(firstCutField(
                r, {&ReferenceListRecord::Label, &ReferenceListRecord::Code, &ReferenceListRecord::Label2}),
            nullptr);
}
