/*
 * Pins the on-disk form of a reproducer entry: where each field sits, how text and numbers become
 * bytes, and how a deleted entry looks. Literal offsets are checked first, then encode and decode
 * are held to them. The same record is next stored through RecordFile, whose slots are longer than
 * the encoded entry, so file positions count in SlotLength while field positions count inside the
 * entry. An entry whose name starts with "@@@" is what isDeletedEntry reports as deleted.
 */
#include <gtest/gtest.h>

#include <string>

#include "layout.h"
#include "store/records.h"
#include "tests/unit/support/committed.h"
#include "temp_root.h"

using namespace store;

TEST(ReproducerRecordLayout, FieldsSitAtTheirOffsets) {
  // Each row gives a field, its byte offset and its byte length. An ancestor takes 40 + 2 + 20 +
  // 40 = 102 bytes, but the two-byte CalvingRank lies between ancestors 0 and 1. The array is
  // therefore not contiguous: ancestor n, from 1 on, starts at 329 + 102 * (n - 1). Ancestor 13
  // starts at 1553 and ends at 1655, where Obs begins.
  store_test::expectLayout<ReproducerRecord>({{"RecNo", 0, 2},
                                              {"Name", 2, 40},
                                              {"Country", 42, 2},
                                              {"NationalNo", 44, 15},
                                              {"Breed", 59, 40},
                                              {"HerdBook", 99, 2},
                                              {"Origin", 101, 40},
                                              {"Spare1", 141, 2},
                                              {"Spare2", 143, 2},
                                              {"Spare3", 145, 40},
                                              {"Spare4", 185, 40},
                                              {"Ancestors[0].Breed", 225, 40},
                                              {"Ancestors[0].HerdBookFlag", 265, 2},
                                              {"Ancestors[0].NationalNo", 267, 20},
                                              {"Ancestors[0].Name", 287, 40},
                                              {"CalvingRank", 327, 2},
                                              {"Ancestors[1].Breed", 329, 40},
                                              {"Ancestors[1].HerdBookFlag", 369, 2},
                                              {"Ancestors[2].Breed", 431, 40},
                                              {"Ancestors[13].Breed", 329 + 102 * 12, 40},
                                              {"Ancestors[13].Name", 329 + 102 * 12 + 62, 40},
                                              {"Obs", 1655, 200},
                                              {"Spare5", 1855, 2},
                                              {"Spare6", 1857, 2},
                                              {"Spare7", 1859, 10},
                                              {"Spare8", 1869, 10},
                                              {"Spare9", 1879, 40},
                                              {"Spare10", 1919, 40}});
  EXPECT_EQ(ReproducerRecord::Length, 1959u);
  // A slot has 108 bytes more than the 1959 of the entry.
  EXPECT_EQ(ReproducerRecord::SlotLength, 2067u);
}

TEST(ReproducerRecordCodec, EncodedEntryPutsItsFieldsAtTheirOffsets) {
  ReproducerRecord r;
  r.RecNo = 3;
  r.Name = "Mamie";
  r.Country = "FR";
  r.NationalNo = "1111111111";
  r.Breed = "46 Montbéliarde";
  r.HerdBook = 1;
  r.Ancestors[0].Breed = " 68 Frisonne Holstein";
  r.Ancestors[0].HerdBookFlag = 1;
  r.Ancestors[0].NationalNo = "FR 2222222222";
  r.Ancestors[0].Name = "Rosette";
  r.CalvingRank = -2;
  r.Ancestors[13].Name = "Vieux";
  r.Obs = "Bonne laitière";
  const std::string bytes = encode(r);
  // Stops the test here on a wrong size, since substr throws when its start lies past the end.
  ASSERT_EQ(bytes.size(), 1959u);
  // Numbers are stored low byte first; the explicit length 2 keeps the zero byte, which would
  // otherwise end the literal.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x03\x00", 2));
  EXPECT_EQ(bytes.substr(2, 6), "Mamie ");
  // Country and number are adjacent: 2 bytes, then 10 digits padded with 5 blanks to 15.
  EXPECT_EQ(bytes.substr(42, 17), "FR1111111111     ");
  EXPECT_EQ(bytes.substr(59, 16), "46 Montb\xE9liarde ");  // one code-page byte for the accent
  EXPECT_EQ(bytes.substr(99, 2), std::string("\x01\x00", 2));
  // The leading blank is part of the text and is kept.
  EXPECT_EQ(bytes.substr(225, 22), " 68 Frisonne Holstein ");
  EXPECT_EQ(bytes.substr(265, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(bytes.substr(267, 14), "FR 2222222222 ");
  EXPECT_EQ(bytes.substr(287, 8), "Rosette ");
  // -2 in 16-bit two's complement is 0xFFFE, low byte first.
  EXPECT_EQ(bytes.substr(327, 2), std::string("\xFE\xFF", 2));
  EXPECT_EQ(bytes.substr(329 + 102 * 12 + 62, 6), "Vieux ");
  EXPECT_EQ(bytes.substr(1655, 15), "Bonne laiti\xE8re ");

  // A whole slot decodes back, the slot's unused tail ignored; texts keep their blanks.
  const auto back = decode<ReproducerRecord>(bytes + std::string(108, 'x'));
  EXPECT_EQ(back.RecNo, 3);
  // The padding counts code-page bytes: 15 characters and 25 blanks fill the 40, although the
  // decoded accent takes two bytes in UTF-8.
  EXPECT_EQ(back.Breed, "46 Montbéliarde" + std::string(25, ' '));
  EXPECT_EQ(back.CalvingRank, -2);
  EXPECT_EQ(back.Ancestors[0].Name, "Rosette" + std::string(33, ' '));
  EXPECT_EQ(back.Ancestors[13].Name, "Vieux" + std::string(35, ' '));
  // The shown form puts one blank after the country and drops the number's padding.
  EXPECT_EQ(shownNationalNo(back), "FR 1111111111");
  EXPECT_FALSE(isDeletedEntry(back));
}

class ReproducerCatalogueFile : public store_test::TempRoot {};

TEST_F(ReproducerCatalogueFile, EntriesTakeWholeSlotsAndAShortFileReadsAsZeroEntries) {
  // STREQ compares the characters; EXPECT_EQ on C strings would compare pointers.
  EXPECT_STREQ(catalogueFile(Catalogue::Females), "Propos/Animaux/PropReproFem.fic");
  EXPECT_STREQ(catalogueCounterFile(Catalogue::Females), "Propos/Animaux/PropAnimReproFem.fic");
  EXPECT_STREQ(catalogueFile(Catalogue::Males), "Propos/Animaux/PropReproMâles.fic");
  EXPECT_STREQ(catalogueCounterFile(Catalogue::Males), "Propos/Animaux/PropAnimReproMâles.fic");

  ASSERT_TRUE(makeFolder("Propos/Animaux"));
  RecordFile<ReproducerRecord> file(BreedingMalesFile);
  ReproducerRecord bull;
  bull.RecNo = 2;
  bull.Name = "@@@";
  ASSERT_TRUE(committedWrite(file, 2, bull));
  const std::string raw = get(BreedingMalesFile);
  ASSERT_EQ(raw.size(), 2u * 2067u);  // slot 1 never written: zeros
  EXPECT_EQ(raw.substr(0, 2067), std::string(2067, '\0'));
  // Slot n starts at (n - 1) * 2067, and Name is 2 bytes into the entry.
  EXPECT_EQ(raw.substr(2067 + 2, 4), "@@@ ");
  EXPECT_TRUE(isDeletedEntry(file.read(2)));

  // A file cut inside entry 2 reads entry 1 whole and the rest as zero bytes.
  put(BreedingMalesFile, raw.substr(0, 2067 + 10));
  const auto cut = file.read(2);
  EXPECT_EQ(cut.RecNo, 2);
  EXPECT_EQ(cut.Name.substr(0, 3), "@@@");
  // The 10 bytes left of entry 2 are RecNo's 2 and Name's first 8, so the other 32 bytes of Name
  // read as zeros.
  EXPECT_EQ(cut.Name.substr(8), std::string(32, '\0'));
  // Slot 3 lies wholly past the end.
  EXPECT_EQ(file.read(3).RecNo, 0);
}

TEST(ReproducerDeletion, TheMarkedEntryKeepsItsIdentityAndZeroBytesFromTheFirstAncestorOn) {
  const std::string bytes = deletedEntryBytes(7, "FR", "5555555555", "68 Frisonne Holstein", "Marché");
  ASSERT_EQ(bytes.size(), ReproducerRecord::Length);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x07\x00", 2));
  EXPECT_EQ(bytes.substr(2, 40), "@@@" + std::string(37, ' '));
  EXPECT_EQ(bytes.substr(42, 17), "FR5555555555     ");
  EXPECT_EQ(bytes.substr(59, 40), "68 Frisonne Holstein" + std::string(20, ' '));
  EXPECT_EQ(bytes.substr(99, 2), std::string(2, '\0'));                  // not in the herd book
  EXPECT_EQ(bytes.substr(101, 40), "March\xE9" + std::string(34, ' '));  // code page
  // Spare1 and Spare2 are numbers, so they hold zeros, while the text spares 3 and 4 after them
  // are blank-filled.
  EXPECT_EQ(bytes.substr(141, 4), std::string(4, '\0'));
  EXPECT_EQ(bytes.substr(145, 80), std::string(80, ' '));
  // Ancestors, rank, note and the last spares: zero bytes, not blanks.
  EXPECT_EQ(bytes.substr(225), std::string(ReproducerRecord::Length - 225, '\0'));
  EXPECT_TRUE(isDeletedEntry(decode<ReproducerRecord>(bytes)));
}
