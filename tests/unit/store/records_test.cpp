/*
 * Checks how lists of fixed 88-byte records are read and written, and which texts count as
 * deleted. Reading tests put raw bytes under a temporary root and compare the labels that come
 * back; writing tests go through writeList, then look at the file or read it again. The two
 * readers stop on different rules: readList at a label whose first character is below '0',
 * readEarTagList at one whose number is below 1. Accented letters are single bytes in the file and
 * come back in the encoding of the literals here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/records.h"
#include "temp_root.h"

using namespace store;

namespace {

ReferenceListRecord item(const std::string& label, std::int16_t number = 1) {
  ReferenceListRecord r;
  r.Label = label;
  r.Number = number;
  return r;
}

// Only the label matters to these tests: the padding to 88 bytes also fills the number fields with
// blanks, so they do not hold zero.
std::string rawRecord(const std::string& labelBytes) {
  std::string b = labelBytes;
  b.resize(88, ' ');
  return b;
}

std::vector<std::string> labels(const std::vector<ReferenceListRecord>& items) {
  std::vector<std::string> out;
  // Labels come back padded to their field width, so trailing blanks are cut and leading ones
  // kept. For an all-blank label, find_last_not_of gives npos, and npos + 1 wraps to 0, which
  // yields an empty string.
  for (const auto& r : items) out.push_back(r.Label.substr(0, r.Label.find_last_not_of(' ') + 1));
  return out;
}

}  // namespace

TEST(DeletedMarker, OnlyALeadingMarkerCounts) {
  EXPECT_TRUE(isDeleted("@@@"));
  EXPECT_TRUE(isDeleted("@@@FR1234"));
  EXPECT_FALSE(isDeleted(" @@@"));
  EXPECT_FALSE(isDeleted("@@"));
  EXPECT_FALSE(isDeleted(""));
  EXPECT_FALSE(isDeleted("FR@@@"));
}

using Lists = store_test::TempRoot;

TEST_F(Lists, TheListEndsAtTheFirstLabelBelowZero) {
  struct Case {
    const char* name;
    std::string third;
  };
  // Each third label starts with a byte below '0' (0x30), from 0x00 up to '/' (0x2F), the last
  // value before the bound.
  const Case cases[] = {
      {"blank", rawRecord(" Taureaux")},
      {"zero-filled", std::string(88, '\0')},
      {"open parenthesis", rawRecord("(Autres)")},
      {"minus", rawRecord("- fin -")},
      {"control", rawRecord("\x1F"
                            "Vaches")},
      {"slash", rawRecord("/")},
  };
  for (const auto& c : cases) {
    // The fourth record would be a valid item by itself, so a reader that skipped the third
    // instead of stopping there would return three labels.
    put("Propos/Animaux/Catégories.fic",
        rawRecord("Vaches laiti\xE8res") + rawRecord("G\xE9nisses") + c.third + rawRecord("Apr\xE8s"));
    EXPECT_EQ(labels(readList("\\Propos\\Animaux\\Catégories.fic")),
              (std::vector<std::string>{"Vaches laitières", "Génisses"}))
        << c.name;
  }
}

TEST_F(Lists, LowercaseAccentedAndDigitLabelsAreItems) {
  // "0 jour" sits exactly on the bound and is kept. The byte \xE9 is above '0' only when taken as
  // unsigned; as a signed char it would be negative and end the list.
  put("Propos/Sanitaire/Unités.fic", rawRecord("cc") + rawRecord("ml") + rawRecord("\xE9levage") +
                                         rawRecord("0 jour") + rawRecord("IMU  Intra-musculaire") +
                                         rawRecord("Z"));
  EXPECT_EQ(labels(readList("\\Propos\\Sanitaire\\Unités.fic")),
            (std::vector<std::string>{"cc", "ml", "élevage", "0 jour", "IMU  Intra-musculaire", "Z"}));
}

TEST_F(Lists, AMissingOrEmptyFileIsAnEmptyList) {
  EXPECT_TRUE(readList("\\Propos\\Sanitaire\\Batiments.fic").empty());
  put("Propos/Sanitaire/Batiments.fic", "");
  EXPECT_TRUE(readList("\\Propos\\Sanitaire\\Batiments.fic").empty());
}

TEST_F(Lists, AnIncompleteRecordAtTheEndIsNotAnItem) {
  // The last 50 bytes hold a complete 40-byte label, yet a record short of its 88 bytes is
  // dropped.
  put("L.fic", rawRecord("Un") + rawRecord("Deux") + rawRecord("Trois").substr(0, 50));
  EXPECT_EQ(labels(readList("L.fic")), (std::vector<std::string>{"Un", "Deux"}));
}

TEST_F(Lists, ItemsKeepTheirFields) {
  ReferenceListRecord r = item("38 Charolaise", 38);
  r.Code = "38";
  r.Number2 = -5;
  ASSERT_TRUE(writeList("L.fic", {item("00 Inconnu", 0), r}));
  auto items = readList("L.fic");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Number, 0);
  EXPECT_EQ(items[1].Code, "38  ");
  EXPECT_EQ(items[1].Number, 38);
  EXPECT_EQ(items[1].Number2, -5);
}

TEST_F(Lists, TheEarTagListEndsAtTheFirstLabelBelowOne) {
  // These tags exceed 2147483647, the largest signed 32-bit value, so the comparison with 1 needs
  // a wider type. Leading blanks do not stop a label from being read as a number.
  put("Propos/Animaux/Boucles.fic",
      rawRecord("2512345678") + rawRecord("  2512345679") + rawRecord("0") + rawRecord("2512345680"));
  EXPECT_EQ(labels(readEarTagList("\\Propos\\Animaux\\Boucles.fic")),
            (std::vector<std::string>{"2512345678", "  2512345679"}));

  struct Case {
    const char* name;
    std::string first;
  };
  const Case cases[] = {
      {"blank label (the installed list)", std::string(40, ' ')},
      {"letters", "FR2512345678"},
      {"fraction", "0.5"},
      {"negative", "-3"},
      {"zero-filled", std::string(40, '\0')},
  };
  for (const auto& c : cases) {
    put("Propos/Animaux/Boucles.fic", rawRecord(c.first) + rawRecord("2512345678"));
    EXPECT_TRUE(readEarTagList("\\Propos\\Animaux\\Boucles.fic").empty()) << c.name;
  }
  EXPECT_TRUE(readEarTagList("\\Propos\\Animaux\\Missing.fic").empty());
}

TEST_F(Lists, WriteRewritesTheWholeFileWithNothingAfterTheLastItem) {
  ASSERT_TRUE(makeFolder("Propos/Agendas"));
  // The old file is longer (440 bytes against 264) and its 'x' labels would pass as items, so
  // leftovers would show up in the list.
  put("Propos/Agendas/Ident.fic", std::string(88 * 5, 'x'));
  ASSERT_TRUE(writeList("\\Propos\\Agendas\\Ident.fic", {item("Entrée"), item("Sortie"), item("Divers")}));
  std::string b = get("Propos/Agendas/Ident.fic");
  ASSERT_EQ(b.size(), 3u * 88);
  // The 88 bytes are a label of 6 + 34, a blank code of 4, the number 1 with its low byte first, a
  // blank second label of 40 and a zero number. The literal is split after \xE9 because the
  // following "e" would be read as another hex digit.
  std::string first =
      "Entr\xE9"
      "e" +
      std::string(34, ' ') + std::string(4, ' ') + std::string("\x01\x00", 2) + std::string(40, ' ') +
      std::string("\0\0", 2);
  EXPECT_EQ(b.substr(0, 88), first);
  EXPECT_EQ(labels(readList("\\Propos\\Agendas\\Ident.fic")),
            (std::vector<std::string>{"Entrée", "Sortie", "Divers"}));
  // The folder holds the list alone, so no temporary file remains after the write.
  EXPECT_EQ(listFiles("Propos/Agendas"), std::vector<std::string>{"Ident.fic"});

  // An empty list leaves a file of zero bytes rather than removing it.
  ASSERT_TRUE(writeList("\\Propos\\Agendas\\Ident.fic", {}));
  EXPECT_EQ(get("Propos/Agendas/Ident.fic"), "");
}

TEST_F(Lists, WriteFailsWithoutItsFolder) {
  EXPECT_FALSE(writeList("\\Propos\\Nowhere\\X.fic", {item("A")}));
}
