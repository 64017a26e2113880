// The state, weighing and current-animal records that the creation of an animal writes: their
// byte layouts, the content of a new animal's records and the current-animal file's line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "layout.h"
#include "store/codec.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "temp_root.h"

namespace {

using store_test::expectLayout;

// Each offset is the one before plus its length, so a field resized or moved shifts all those
// after it and makes existing files unreadable. The last field ends at 206 + 40 = 246, the
// record's length.
TEST(EntryRecords, EtatLayout) {
  expectLayout<store::EtatRecord>({{"RecNo", 0, 2},
                                   {"ShownNationalNo", 2, 20},
                                   {"WorkNo", 22, 2},
                                   {"Name", 24, 40},
                                   {"Destination", 64, 2},
                                   {"HerdType", 66, 2},
                                   {"LactationState", 68, 2},
                                   {"LactationRank", 70, 2},
                                   {"LactationDate", 72, 10},
                                   {"HealthSubject", 82, 40},
                                   {"HealthDate", 122, 10},
                                   {"MilkWithdrawalEnd", 132, 10},
                                   {"Reserved1", 142, 2},
                                   {"Reserved2", 144, 2},
                                   {"Reserved3", 146, 10},
                                   {"Reserved4", 156, 10},
                                   {"Reserved5", 166, 40},
                                   {"Reserved6", 206, 40}});
  EXPECT_EQ(store::EtatRecord::Length, 246u);
  EXPECT_EQ(store::EtatRecord::SlotLength, 246u);
}

// Name takes 20 bytes here against 40 in the state record, so the same animal's name may be cut in
// one and whole in the other. The last field ends at 784 + 40 = 824.
TEST(EntryRecords, WeighingLayout) {
  expectLayout<store::WeighingRecord>({{"RecNo", 0, 2},
                                       {"ShownNationalNo", 2, 20},
                                       {"WorkNo", 22, 2},
                                       {"Name", 24, 20},
                                       {"Category", 44, 40},
                                       {"Lot", 84, 40},
                                       {"Aptitude", 124, 40},
                                       {"Level", 164, 2},
                                       {"Reserved1", 166, 200},
                                       {"Reserved2", 366, 20},
                                       {"WeighingDate", 386, 10},
                                       {"AgeDays", 396, 2},
                                       {"BirthWeight", 398, 10},
                                       {"TotalWeight", 408, 10},
                                       {"GroupSize", 418, 2},
                                       {"Weight", 420, 10},
                                       {"DailyGain", 430, 10},
                                       {"DailyGainDeviation", 440, 10},
                                       {"GainSinceBirth", 450, 10},
                                       {"WeightDeviation", 460, 10},
                                       {"Observation", 470, 200},
                                       {"TargetDailyGain", 670, 10},
                                       {"TargetDate", 680, 10},
                                       {"WeightAtTargetDate", 690, 10},
                                       {"TargetWeight", 700, 10},
                                       {"TargetWeightDate", 710, 10},
                                       {"Reserved3", 720, 2},
                                       {"Reserved4", 722, 2},
                                       {"Reserved5", 724, 10},
                                       {"Reserved6", 734, 10},
                                       {"Reserved7", 744, 40},
                                       {"Reserved8", 784, 40}});
  EXPECT_EQ(store::WeighingRecord::Length, 824u);
  EXPECT_EQ(store::WeighingRecord::SlotLength, 824u);
}

TEST(EntryRecords, NewAnimalStateIsNotLactatingWithBlankHealth) {
  const auto r = store::EtatRecord::forNewAnimal(3, "FR 1234567890", 7890,
                                                 "Une vache au nom bien plus long que vingt", 1, 1);
  const std::string bytes = store::encode(r);
  ASSERT_EQ(bytes.size(), 246u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x03\x00", 2));
  EXPECT_EQ(bytes.substr(2, 20), "FR 1234567890       ");
  // 7890 is 0x1ED2, stored low byte first.
  EXPECT_EQ(bytes.substr(22, 2), std::string("\xD2\x1E", 2));
  // The state keeps the whole name, 40 characters.
  EXPECT_EQ(bytes.substr(24, 40), "Une vache au nom bien plus long que ving");
  // Four 16-bit numbers in a row: destination 1, herd type 1, then lactation state and rank, both
  // 0.
  EXPECT_EQ(bytes.substr(64, 8), std::string("\x01\x00\x01\x00\x00\x00\x00\x00", 8));
  EXPECT_EQ(bytes.substr(72, 70), std::string(70, ' '));  // lactation date and health fields
  EXPECT_EQ(bytes.substr(142, 4), std::string(4, '\0'));
  // The text fields among the reserved ones are filled with blanks up to the record's end, whereas
  // the two numeric ones before them hold zeros.
  EXPECT_EQ(bytes.substr(146), std::string(100, ' '));
  EXPECT_EQ(r.LactationState, store::LactationState::NotLactating);
}

TEST(EntryRecords, BirthWeighing) {
  struct Case {
    const char* name;
    const char* birthWeight;
    const char* storedName;  // 20 characters
  };
  // The cases cover a name padded to 20 characters, one cut at 20, and one whose accent takes two
  // bytes in UTF-8 but a single byte in the file, which leaves 13 blanks after its 7 characters.
  // The second also has no birth weight.
  const Case cases[] = {
      {"Belle", "40", "Belle               "},
      {"Une vache au nom bien plus long", "", "Une vache au nom bie"},
      {"Génisse", "38.5", "G\xE9nisse             "},
  };
  for (const auto& c : cases) {
    const auto w = store::WeighingRecord::birthWeighing(5, "FR 1234567890", 12, c.name, "Vaches laitières",
                                                        "0003 Prés", "01/03/2020", c.birthWeight);
    const std::string bytes = store::encode(w);
    ASSERT_EQ(bytes.size(), 824u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x05\x00", 2));
    EXPECT_EQ(bytes.substr(24, 20), c.storedName) << c.name;
    // A \x escape takes in every hexadecimal digit that follows it; the literal works unsplit
    // because "r" is not one. The 16 characters and 24 blanks make up the 40 of the category.
    EXPECT_EQ(bytes.substr(44, 40), "Vaches laiti\xE8res" + std::string(24, ' '));
    EXPECT_EQ(bytes.substr(84, 9), "0003 Pr\xE9s");
    EXPECT_EQ(bytes.substr(124, 40), std::string(40, ' '));  // no aptitude
    EXPECT_EQ(bytes.substr(164, 2), std::string(2, '\0'));
    EXPECT_EQ(bytes.substr(386, 10), "01/03/2020");
    // The age written for a birth weighing is 1 day, not 0.
    EXPECT_EQ(bytes.substr(396, 2), std::string("\x01\x00", 2));
    std::string weight = c.birthWeight;
    // Brings the expected weight to its field's width: "40" gains eight blanks, and a missing
    // weight becomes ten blanks rather than a zero.
    weight.resize(10, ' ');
    // BirthWeight and TotalWeight are adjacent and hold the same text: the group counts one
    // animal, so its total is that animal's weight.
    EXPECT_EQ(bytes.substr(398, 20), weight + weight);
    EXPECT_EQ(bytes.substr(418, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(bytes.substr(420, 10), weight);
    // One slice from DailyGain at 430 up to Reserved3 at 720: none of these fields is given a
    // value at birth, and blanks, not zeros, show it.
    EXPECT_EQ(bytes.substr(430, 290), std::string(290, ' '));  // gains, observation, estimates
    EXPECT_EQ(bytes.substr(720, 4), std::string(4, '\0'));
    EXPECT_EQ(bytes.substr(724), std::string(100, ' '));
    // Read back, a birth weighing is recognised by its weight equal to its birth weight, blank
    // weights included.
    EXPECT_TRUE(store::decode<store::WeighingRecord>(bytes).isBirthWeighing()) << c.name;
  }
  auto later = store::WeighingRecord::birthWeighing(6, "FR 1", 1, "A", "", "", "", "40");
  // Only the weight changes; the birth weight stays "40", and this difference alone makes the
  // record an ordinary weighing.
  later.Weight = "250";
  EXPECT_FALSE(later.isBirthWeighing());
}

class CurrentAnimal : public store_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    std::filesystem::create_directories(dir_ / "Identite");
  }
  std::string bytes() { return get("Identite/CourAnimal.fic"); }
  // Hides the two-argument put of the base class, so tests here name only the content; another
  // file would need the qualified TempRoot::put.
  void put(const std::string& content) { TempRoot::put("Identite/CourAnimal.fic", content); }
};

TEST_F(CurrentAnimal, CreationLineEndsWithAnEmptyFifthValue) {
  store::CurrentAnimalFile f{"12", "FR 1234567890", "7890", "Reine des Prés", ""};
  ASSERT_TRUE(f.write());
  // The empty Spare is written as nothing at all after the last comma, not as a pair of quotes,
  // and the accented letter becomes one byte. Reading the line back must still give five values,
  // the last one empty.
  EXPECT_EQ(bytes(), "\"12\",\"FR 1234567890\",\"7890\",\"Reine des Pr\xE9s\",\r\n");
  const auto back = store::CurrentAnimalFile::read();
  EXPECT_EQ(back.AnimalNo, "12");
  EXPECT_EQ(back.ShownNationalNo, "FR 1234567890");
  EXPECT_EQ(back.WorkNo, "7890");
  EXPECT_EQ(back.Name, "Reine des Prés");
  EXPECT_EQ(back.Spare, "");
}

TEST_F(CurrentAnimal, EmptyFileOfFirstStart) {
  ASSERT_TRUE(store::CurrentAnimalFile::writeEmpty());
  // Here the fifth value is quoted like the others, unlike the line written at a creation, so the
  // two forms must not be merged into one.
  EXPECT_EQ(bytes(), "\"\",\"\",\"\",\"\",\"\"\r\n");
  EXPECT_EQ(store::CurrentAnimalFile::read().AnimalNo, "");
}

TEST_F(CurrentAnimal, ShortOrMissingFileReadsEmptyValues) {
  // No file has been put yet, so this read finds none and must give empty values instead of
  // failing.
  const auto missing = store::CurrentAnimalFile::read();
  EXPECT_EQ(missing.AnimalNo, "");
  EXPECT_EQ(missing.Name, "");
  // The text has neither a closing quote nor a line end: the second value runs to the end of the
  // file and keeps its "FR 12", and the values never reached read as empty.
  put("\"4\",\"FR 12");  // cut in the middle of its second value
  const auto cut = store::CurrentAnimalFile::read();
  EXPECT_EQ(cut.AnimalNo, "4");
  EXPECT_EQ(cut.ShownNationalNo, "FR 12");
  EXPECT_EQ(cut.WorkNo, "");
  EXPECT_EQ(cut.Name, "");
}

}  // namespace
