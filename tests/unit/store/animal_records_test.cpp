// The byte layout of the animal, exit, pedigree and lot-history records, and the codes stored in
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "layout.h"
#include "store/animal_records.h"
#include "base/codepage.h"

namespace {

using store_test::expectLayout;

// The table lists 48 of the 51 fields. The other three lie in the 30 bytes between the end of
// PurchaseHeadCount (622 + 10 = 632) and PurchaseUnitPrice at 662, so the list may leave fields
// out and the field count below covers them.
TEST(AnimalRecords, AnimalLayout) {
  expectLayout<store::AnimalRecord>({{"RecNo", 0, 2},
                                     {"CountryCode", 2, 2},
                                     {"NationalNo", 4, 20},
                                     {"WorkNo", 24, 2},
                                     {"Name", 26, 40},
                                     {"Breed", 66, 40},
                                     {"Destination", 106, 2},
                                     {"HerdType", 108, 2},
                                     {"EntryType", 110, 40},
                                     {"ExitMarker", 150, 1},
                                     {"EntryDate", 151, 10},
                                     {"EntryTime", 161, 5},
                                     {"EntryWeight", 166, 10},
                                     {"IdentNotifEntrée", 176, 2},
                                     {"NotificationDate", 178, 10},
                                     {"PassportFlag", 188, 2},
                                     {"PassportDate", 190, 10},
                                     {"BirthDate", 200, 10},
                                     {"BirthTime", 210, 5},
                                     {"BirthWeight", 215, 10},
                                     {"BirthAttendant", 225, 40},
                                     {"BirthNote", 265, 200},
                                     {"BirthReserved", 465, 2},
                                     {"BirthOrigin", 467, 40},
                                     {"Sex", 507, 3},
                                     {"CalvingEase", 510, 2},
                                     {"PurchaseOrigin", 512, 40},
                                     {"Carrier", 552, 40},
                                     {"Vehicle", 592, 15},
                                     {"Invoice", 607, 15},
                                     {"PurchaseHeadCount", 622, 10},
                                     {"PurchaseUnitPrice", 662, 10},
                                     {"EntryNote", 672, 200},
                                     {"Category", 872, 40},
                                     {"State", 912, 2},
                                     {"Lot", 914, 40},
                                     {"Location1", 954, 40},
                                     {"Location2", 994, 40},
                                     {"LotSince", 1034, 10},
                                     {"LotUntil", 1044, 10},
                                     {"LotNote", 1054, 80},
                                     {"PhotoRef", 1134, 40},
                                     {"Reserved1", 1174, 2},
                                     {"Reserved2", 1176, 2},
                                     {"Reserved3", 1178, 10},
                                     {"Reserved4", 1188, 10},
                                     {"Reserved5", 1198, 40},
                                     {"Reserved6", 1238, 40}});
  EXPECT_EQ(store::AnimalRecord::fields().size(), 51u);
  EXPECT_EQ(store::AnimalRecord::Length, 1278u);
  // A slot is ten bytes longer than its record, so record n begins at (n - 1) * 1288. Stepping
  // through the file by Length would drift ten bytes further with each animal.
  EXPECT_EQ(store::AnimalRecord::SlotLength, 1288u);
}

// Bytes 264 to 283 and 555 to 616 are not described here, so a change to the fields inside them
// shows up only if it moves a later offset or the total, 617 + 40 = 657.
TEST(AnimalRecords, ExitLayout) {
  expectLayout<store::ExitRecord>({{"RecNo", 0, 2},
                                   {"ShownNationalNo", 2, 20},
                                   {"WorkNo", 22, 2},
                                   {"Name", 24, 40},
                                   {"Breed", 64, 40},
                                   {"ExitType", 104, 40},
                                   {"ExitDestination", 144, 40},
                                   {"ExitDate", 184, 10},
                                   {"ExitTime", 194, 5},
                                   {"Carrier", 199, 40},
                                   {"Vehicle", 239, 15},
                                   {"HeadCount", 254, 10},
                                   {"TotalPrice", 284, 10},
                                   {"Invoice", 294, 15},
                                   {"CarcassGrade", 309, 10},
                                   {"Score", 319, 10},
                                   {"ExitNotified", 329, 2},
                                   {"ExitNotificationDate", 331, 10},
                                   {"PassportFlag", 341, 2},
                                   {"PassportDate", 343, 10},
                                   {"Note", 353, 200},
                                   {"Reserved1", 553, 2},
                                   {"Reserved6", 617, 40}});
  EXPECT_EQ(store::ExitRecord::Length, 657u);
}

// An ancestor block takes 40 + 2 + 20 + 40 = 102 bytes. Block 0 starts at 56 and ends at 158,
// where the two-byte rank pushes the later blocks along: for i of 1 or more, block i starts at 160
// + 102 * (i - 1). Block 13 thus starts at 1384 and ends at 1486, where Note begins. Code that
// treats the blocks as one even array from 56 would be two bytes off from block 1 onwards.
TEST(AnimalRecords, GenealogyLayoutPutsTheDamsCalvingRankBetweenDamAndSire) {
  expectLayout<store::GenealogyRecord>({{"RecNo", 0, 2},
                                        {"ShownNationalNo", 2, 10},
                                        {"WorkNo", 12, 2},
                                        {"Name", 14, 40},
                                        {"Reserved0", 54, 2},
                                        {"Ancestors[0].Breed", 56, 40},
                                        {"Ancestors[0].HerdBookFlag", 96, 2},
                                        {"Ancestors[0].NationalNo", 98, 20},
                                        {"Ancestors[0].Name", 118, 40},
                                        {"DamCalvingRank", 158, 2},
                                        {"Ancestors[1].Breed", 160, 40},
                                        {"Ancestors[1].NationalNo", 202, 20},
                                        {"Ancestors[1].Name", 222, 40},
                                        {"Ancestors[13].Breed", 160 + 102 * 12, 40},
                                        {"Ancestors[13].Name", 160 + 102 * 12 + 62, 40},
                                        {"Note", 1486, 200},
                                        {"Reserved1", 1686, 2},
                                        {"Reserved3", 1690, 10},
                                        {"Reserved6", 1750, 40}});
  EXPECT_EQ(store::GenealogyRecord::Length, 1790u);
  // Four bytes follow each record in its slot, against ten for an animal.
  EXPECT_EQ(store::GenealogyRecord::SlotLength, 1794u);
  // The grandparents sit after the two parents: the dam's dam is in slot 2 and the sire's sire in
  // slot 5.
  EXPECT_EQ(store::damOf(store::DamSlot), 2);
  EXPECT_EQ(store::sireOf(store::SireSlot), 5);
}

// These fields leave no gap, 165 + 40 = 205. The animal deletion finds the shown number of this
// record by its offset 2 and width 20, so moving that field also affects the table behind
// animalActsFiles().
TEST(AnimalRecords, LotHistoryLayout) {
  expectLayout<store::AnimalLotRecord>({{"RecNo", 0, 2},
                                        {"ShownNationalNo", 2, 20},
                                        {"Lot", 22, 40},
                                        {"Kind", 62, 1},
                                        {"Date", 63, 10},
                                        {"Location1", 73, 40},
                                        {"Location2", 113, 40},
                                        {"Reserved1", 153, 2},
                                        {"Reserved2", 155, 10},
                                        {"Reserved3", 165, 40}});
  EXPECT_EQ(store::AnimalLotRecord::Length, 205u);
}

// Fields left unset here are still encoded, which is why a record with a few values gives the full
// length.
TEST(AnimalRecords, EncodedAnimalPutsItsFieldsAtTheirOffsets) {
  store::AnimalRecord a;
  a.RecNo = 3;
  a.CountryCode = "FR";
  a.NationalNo = "1234567890";
  a.WorkNo = 12;
  a.Name = "Étoile";
  a.HerdType = 1;
  a.ExitMarker = " ";
  const std::string bytes = store::encode(a);
  // encode() produces the record without the ten extra bytes of the slot.
  ASSERT_EQ(bytes.size(), 1278u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x03\x00", 2));
  // Two fields are read as one run: the country code (2) and the number, ten digits padded with
  // ten blanks to 20. No separator is stored; the blank seen after "FR" on screen is added by
  // shownNationalNo().
  EXPECT_EQ(bytes.substr(2, 22), "FR1234567890          ");
  EXPECT_EQ(bytes.substr(24, 2), std::string("\x0c\x00", 2));
  EXPECT_EQ(bytes.substr(26, 7), "\xC9toile ");  // one code-page byte for the accented letter
  EXPECT_EQ(bytes.substr(108, 2), std::string("\x01\x00", 2));
  // A full slot decodes back, the slot's last ten bytes ignored.
  const auto back = store::decode<store::AnimalRecord>(bytes + std::string(10, 'x'));
  // Eight bytes are compared for seven characters, since the accented letter takes two bytes in
  // UTF-8. A decoded text can thus be longer in bytes than its field is wide, so field widths must
  // not be used to cut it.
  EXPECT_EQ(back.Name.substr(0, 8), "Étoile ");  // UTF-8 inside the program
  EXPECT_EQ(back.WorkNo, 12);
}

// The shown form is the country, one blank and the number with its trailing blanks removed. In the
// second case the two inner blanks follow the separator, which makes three. With no number the
// separator goes too, so "BE" stands alone.
TEST(AnimalRecords, ShownNationalNumber) {
  struct Case {
    const char* country;
    const char* number;
    const char* shown;
  } cases[] = {
      {"FR", "1234567890          ", "FR 1234567890"},
      {"FR", "  12                ", "FR   12"},  // inner blanks kept
      {"  ", "1234                ", "1234"},     // no country code: trimmed whole
      {"BE", "                    ", "BE"},
  };
  for (const auto& c : cases) EXPECT_EQ(store::shownNationalNo(c.country, c.number), c.shown) << c.number;
  // The pedigree record gives the shown number ten bytes, not the 20 of the exit and lot records,
  // so the 13-character form is cut to its first ten. A comparison with that field must use this
  // cut form, as the full one cannot match.
  EXPECT_EQ(store::genealogyShownNationalNo("FR 1234567890"), "FR 1234567");
}

// Each code has one text for 0 and another for the non-zero values tried, so an unexpected 7 or 5
// still shows a text instead of failing or coming out empty.
TEST(AnimalRecords, CodesAsTheRegisterShowsThem) {
  EXPECT_EQ(store::destinationText(0), "Reproduction");
  EXPECT_EQ(store::destinationText(1), "Engraissement");
  EXPECT_EQ(store::destinationText(7), "Engraissement");
  EXPECT_EQ(store::herdTypeText(0), "Laitier");
  EXPECT_EQ(store::herdTypeText(1), "Allaitant");
  EXPECT_EQ(store::herdTypeText(5), "Allaitant");
  store::AnimalRecord a;
  // A blank marker means the animal is still present. It is set explicitly here rather than left
  // at the default, as the stored field holds a blank.
  a.ExitMarker = " ";
  EXPECT_FALSE(store::hasLeft(a));
  a.ExitMarker = "B";
  EXPECT_TRUE(store::hasLeft(a));
}

// The test is on the leading number, not on the text being filled. Letters in front, as in
// "AB1234", give no number, and "0000" gives zero, so both are left out. The same rule drops the
// deletion marker, a blank field and an empty string without a separate check for each.
TEST(AnimalRecords, OnlyNumbersBeginningWithANonZeroNumberAreListed) {
  struct Case {
    const char* number;
    bool listed;
  } cases[] = {
      {"1234567890          ", true},  {"@@@                 ", false}, {"                    ", false},
      {"AB1234              ", false}, {"0000                ", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(store::isListedNationalNo(c.number), c.listed) << c.number;
}

}  // namespace
